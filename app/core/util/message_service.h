#pragma once

#include "support/qml_singleton.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>

#include <functional>

// Every message to the learner goes through here, as a snack bar or as a message dialog. Anyone may
// ask for one; the root view's snack-bar host (SnackBarHost.qml) shows the snack bars one at a time,
// the dialog host (DialogHost.qml, through DialogService) the dialogs.
//   - a global message: title "Notification", the message, on FF303030 at the bottom edge, for 1500 ms,
//     or until the learner dismisses it ("Dismiss") for what may come while nobody looks;
//   - a page message: the message, with an optional "Here" action that keeps it up until pressed or
//     dismissed; without an action it hides after the usual 4 s, or after the duration asked for;
//   - a message dialog (dialogs/MessageDialog.qml): a title, the message and a continue button,
//     with a cancel button and actions when asked for.
class MessageService : public QObject, public QmlSingleton<MessageService>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    Q_INVOKABLE void showGlobal(const QString &message);
    // A global message that stays until the learner dismisses it.
    void showGlobalUntilDismissed(const QString &message);
    void showPage(const QString &message, std::function<void()> action = {});
    // From QML: action is a function or undefined.
    Q_INVOKABLE void showPageMessage(const QString &message, const QJSValue &action = QJSValue());
    // A page message without action that hides after durationMs.
    Q_INVOKABLE void showPageFor(const QString &message, int durationMs);

    // A message dialog with a title and the message; gives the dialog's id (-1 without a dialog host).
    int showDialog(const QString &title, const QString &message);
    // From QML: properties of the message dialog (title, message, continueLabel, continueAction,
    // cancelLabel, cancelAction, content, isDestructive, ...).
    Q_INVOKABLE int showDialog(const QJSValue &properties, bool dismissible = true);
    static QString dialogUrl();

    // Called by the host when the action button of message id was pressed, or when the message went
    // away (the action is then forgotten).
    Q_INVOKABLE void runAction(int id);
    Q_INVOKABLE void dismissed(int id);

    // The last message asked for (for tests and the error log).
    Q_INVOKABLE QVariantMap lastMessage() const { return _last; }

signals:
    // kind: "global" or "page"; keys: id, kind, title, message, actionText, durationMs (0 = until dismissed).
    void messageRequested(const QVariantMap &message);

private:
    friend QmlSingleton<MessageService>;
    explicit MessageService(QObject *parent = nullptr);
    void emitMessage(QVariantMap message);

    int _nextId = 1;
    QHash<int, std::function<void()>> _actions;
    QVariantMap _last;
};
