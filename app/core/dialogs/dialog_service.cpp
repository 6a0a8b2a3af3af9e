/*
 * Keeps the list of open dialogs by id and turns requests into signals for the host to act on; no
 * dialog object is touched here. The opening calls go through start(), which records an id and
 * emits openRequested. Each ending goes through close(), which emits closeRequested, then closed,
 * and then finishes the promise if a coroutine waits on that id. _open is in order of opening, so
 * closeTop() and answerBack() take its last element.
 */
#include "dialog_service.h"

#include "core/core_log.h"

#include <QPromise>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

DialogService::DialogService(QObject *parent)
    : QObject(parent)
{
}

void DialogService::attachHost(QObject *host)
{
    if (!host || _hosts.contains(host))
        return;
    _hosts.append(host);
    emit hostChanged();
}

void DialogService::detachHost(QObject *host)
{
    if (_hosts.removeAll(host) > 0)
        emit hostChanged();
}

int DialogService::start(const QString &url, const QVariant &properties, bool dismissible)
{
    if (_hosts.isEmpty()) {
        qCWarning(lcCore) << "No dialog host is shown; the dialog" << url << "was not opened.";
        return -1;
    }
    const int id = _nextId++;
    // Recorded before the signals go out, so that a slot run by openRequested can already close
    // this id; close() ignores ids that are not in _open.
    _open.append(id);
    if (!dismissible)
        _buttonsOnly.insert(id);
    emit openDialogsChanged();
    emit openRequested(id, url, properties, dismissible);
    return id;
}

QCoro::Task<QVariant> DialogService::showForValue(QString url, QVariantMap properties, bool dismissible)
{
    const int id = start(url, QVariant(properties), dismissible);
    // A slot may have closed the dialog inside start(). close() then found no promise under this
    // id, and one stored now would never finish and would leave the caller suspended.
    if (id < 0 || !_open.contains(id))
        co_return QVariant();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    _waiting.insert(id, promise);
    QFuture<QVariant> future = promise->future();
    const QVariant result = co_await future;
    co_return result;
}

QCoro::Task<std::optional<bool>> DialogService::show(QString url, QVariantMap properties, bool dismissible)
{
    QCoro::Task<QVariant> shown = showForValue(std::move(url), std::move(properties), dismissible);
    const QVariant result = co_await std::move(shown);
    co_return resultOf(result);
}

QVariantMap Confirmation::properties() const
{
    return {
        { QStringLiteral("title"), title },
        { QStringLiteral("message"), message },
        { QStringLiteral("continueLabel"), continueLabel },
        { QStringLiteral("cancelLabel"), cancelLabel },
        { QStringLiteral("isDestructive"), isDestructive },
    };
}

QCoro::Task<std::optional<bool>> DialogService::confirm(Confirmation question)
{
    return show(confirmDialogUrl, question.properties());
}

int DialogService::open(const QString &url, const QJSValue &properties, bool dismissible)
{
    return start(url, QVariant::fromValue(properties), dismissible);
}

int DialogService::openFor(const QString &url, const QVariantMap &properties, bool dismissible)
{
    return start(url, QVariant(properties), dismissible);
}

void DialogService::close(int id, const QVariant &result)
{
    // Leaving the list first makes a second close of the same id, even from a slot called below,
    // return here, so closed goes out once and the first result stands.
    if (!_open.removeOne(id))
        return;
    _buttonsOnly.remove(id);
    emit closeRequested(id);
    emit openDialogsChanged();
    emit closed(id, result);
    if (const auto waiting = _waiting.take(id)) {
        waiting->addResult(result);
        waiting->finish();
    }
}

void DialogService::closeTop(const QVariant &result)
{
    if (!_open.isEmpty())
        close(_open.last(), result);
}

bool DialogService::answerBack()
{
    if (_open.isEmpty())
        return false;
    if (!_buttonsOnly.contains(_open.last()))
        close(_open.last());
    return true;
}

std::optional<bool> DialogService::resultOf(const QVariant &result)
{
    if (result.typeId() == QMetaType::Bool)
        return result.toBool();
    // A JavaScript boolean can arrive wrapped in a QJSValue. Nothing is converted by truthiness:
    // the number 1 or the text "true" gives none.
    if (result.typeId() == qMetaTypeId<QJSValue>()) {
        const QJSValue value = result.value<QJSValue>();
        if (value.isBool())
            return value.toBool();
    }
    return std::nullopt;
}
