/*
 * Ties the closed signal of DialogService to one callback per dialog. ask() notes the id in _ids
 * and connects a slot that waits for that id, disconnects itself, forgets the id and passes the
 * result on.
 */
#include "page_dialogs.h"

#include "dialog_service.h"

#include <memory>

PageDialogs::PageDialogs(QObject *owner, std::function<void()> changed)
    : _owner(owner)
    , _changed(std::move(changed))
{
}

void PageDialogs::ask(const QString &url, const QVariantMap &properties, Answer then)
{
    DialogService *service = &DialogService::instance();
    const int id = service->openFor(url, properties);
    // A dialog closed while it was opening has already sent its closed signal, so a slot connected
    // now would wait for ever.
    if (id < 0 || !service->isOpen(id)) {
        then(std::nullopt);
        return;
    }
    _ids.insert(id);
    if (_changed)
        _changed();
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        QObject::connect(service, &DialogService::closed, _owner,
                         [this, id, connection, then = std::move(then)](int closedId, const QVariant &result) {
                             if (closedId != id)
                                 return;
                             QObject::disconnect(*connection);
                             _ids.remove(id);
                             if (_changed)
                                 _changed();
                             // Runs last, so an answer that asks again finds this id already gone.
                             then(DialogService::resultOf(result));
                         });
}

void PageDialogs::confirm(const Confirmation &question, Answer then)
{
    ask(DialogService::confirmDialogUrl, question.properties(), std::move(then));
}

void PageDialogs::closeAll()
{
    // Iterates over a copy because each close() runs a slot that removes its id from _ids.
    const QSet<int> open = _ids;
    for (int id : open)
        DialogService::instance().close(id);
}
