/*
 * Turns each snack-bar request into one map and sends it out by signal, while message dialogs go
 * straight to DialogService, which gives their id. The snack-bar calls all end in emitMessage,
 * which numbers the map and keeps it as the last one. A page message's callback waits in _actions
 * under that same number until the host reports a press or a dismissal.
 */
#include "message_service.h"

#include "core/dialogs/dialog_service.h"
#include "support/async.h"

#include <QJSValue>

MessageService::MessageService(QObject *parent)
    : QObject(parent)
{
}

void MessageService::showGlobal(const QString &message)
{
    emitMessage({ { QStringLiteral("kind"), QStringLiteral("global") },
                  { QStringLiteral("title"), QStringLiteral("Notification") },
                  { QStringLiteral("message"), message },
                  { QStringLiteral("actionText"), QString() },
                  { QStringLiteral("durationMs"), 1500 } });
}

void MessageService::showGlobalUntilDismissed(const QString &message)
{
    emitMessage({ { QStringLiteral("kind"), QStringLiteral("global") },
                  { QStringLiteral("title"), QStringLiteral("Notification") },
                  { QStringLiteral("message"), message },
                  { QStringLiteral("actionText"), QStringLiteral("Dismiss") },
                  { QStringLiteral("durationMs"), 0 } });
}

void MessageService::showPage(const QString &message, std::function<void()> action)
{
    const bool hasAction = bool(action);
    QVariantMap request { { QStringLiteral("kind"), QStringLiteral("page") },
                          { QStringLiteral("title"), QString() },
                          { QStringLiteral("message"), message },
                          { QStringLiteral("actionText"), hasAction ? QStringLiteral("Here") : QString() },
                          { QStringLiteral("durationMs"), hasAction ? 0 : 4000 } };
    // Stored under the id that emitMessage is about to hand out, and before the signal, so a host
    // that answers at once already finds it. Nothing may use up an id between these two steps.
    if (hasAction)
        _actions.insert(_nextId, std::move(action));
    emitMessage(std::move(request));
}

void MessageService::showPageFor(const QString &message, int durationMs)
{
    // Zero would mean "until dismissed", so zero and negative durations become 4000.
    emitMessage({ { QStringLiteral("kind"), QStringLiteral("page") },
                  { QStringLiteral("title"), QString() },
                  { QStringLiteral("message"), message },
                  { QStringLiteral("actionText"), QString() },
                  { QStringLiteral("durationMs"), durationMs > 0 ? durationMs : 4000 } });
}

void MessageService::showPageMessage(const QString &message, const QJSValue &action)
{
    if (!action.isCallable()) {
        showPage(message);
        return;
    }
    showPage(message, [action]() mutable {
        // An error thrown by the script comes back as the call's result, so it would go unnoticed
        // without this check.
        const QJSValue result = action.call();
        if (result.isError())
            ErrorSink::report(result.toString());
    });
}

QString MessageService::dialogUrl()
{
    return QStringLiteral("qrc:/BrightPath/Core/dialogs/MessageDialog.qml");
}

int MessageService::showDialog(const QString &title, const QString &message)
{
    return DialogService::instance().openFor(
        dialogUrl(), { { QStringLiteral("title"), title }, { QStringLiteral("message"), message } });
}

int MessageService::showDialog(const QJSValue &properties, bool dismissible)
{
    return DialogService::instance().open(dialogUrl(), properties, dismissible);
}

void MessageService::runAction(int id)
{
    // Taken out before it runs: a second press finds an empty function and does nothing, and the
    // action may itself show messages that change _actions.
    const auto action = _actions.take(id);
    if (action)
        action();
}

void MessageService::dismissed(int id)
{
    _actions.remove(id);
}

void MessageService::emitMessage(QVariantMap message)
{
    // Messages without an action use up an id too, so a late call for an old message does not
    // reach a newer one's action.
    message.insert(QStringLiteral("id"), _nextId++);
    _last = message;
    emit messageRequested(message);
}
