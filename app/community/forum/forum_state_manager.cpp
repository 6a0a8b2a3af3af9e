/*
 * Keeps one thread list for the forum views alive at the same time. Leases hold the manager
 * through shared pointers, while a static weak pointer lets later views and other controllers find
 * it without prolonging its life. Loaded threads are kept twice, as records in _threads and as
 * rows in the model, and both must stay in the same order because a row number indexes either.
 */
#include "forum_state_manager.h"

#include "core/lists/row_list_model.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "model/server/paginated_data.h"
#include "model/server/thread.h"
#include "support/async.h"
#include "support/errors.h"

#include <QJSEngine>
#include <qcoro/qcorotask.h>

namespace {

std::weak_ptr<ForumStateManager> &shared()
{
    static std::weak_ptr<ForumStateManager> manager;
    return manager;
}

// The keys must match the role names given to RowListModel in the constructor.
QVariantMap rowOf(const Thread &thread)
{
    return { { QStringLiteral("threadId"), thread.id },
             { QStringLiteral("title"), thread.title },
             { QStringLiteral("content"), thread.content },
             { QStringLiteral("author"), thread.userable ? thread.userable->username : QString() },
             { QStringLiteral("postsCount"), thread.posts_count },
             { QStringLiteral("favouritesCount"), thread.favourites_count },
             { QStringLiteral("replies"), ForumStateManager::repliesText(thread.posts_count) } };
}

}

ForumStateManager::ForumStateManager()
    : PageController(nullptr)
    , _model(new RowListModel({ "threadId", "title", "content", "author", "postsCount", "favouritesCount", "replies" },
                              this))
{
    // The leases' shared pointers own this parentless object, so the QML engine must not
    // garbage-collect it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

// Defined here, where Thread is a complete type, because destroying the vector needs it.
ForumStateManager::~ForumStateManager() = default;

std::shared_ptr<ForumStateManager> ForumStateManager::acquire()
{
    if (std::shared_ptr<ForumStateManager> living = shared().lock())
        return living;
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<ForumStateManager> made(new ForumStateManager());
    shared() = made;
    made->reload();
    return made;
}

ForumStateManager *ForumStateManager::current()
{
    // The raw pointer does not keep the manager alive, so use it at once and do not store it.
    return shared().lock().get();
}

QString ForumStateManager::repliesText(qint64 count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" reply") : QStringLiteral(" replies"));
}

QCoro::Task<> ForumStateManager::loadPage()
{
    const int load = currentLoad();
    QCoro::Task<ServerResult<PaginatedData<Thread>>> request =
        NetworkRequest::getFor<PaginatedData<Thread>>(Url::forumThreads(), NetworkRequest::defaultTimeout, this);
    const ServerResult<PaginatedData<Thread>> result = co_await guarded(this, std::move(request));
    if (!result.ok())
        throw StateError(failureText);
    // A newer load started during the wait, so this older answer must not overwrite its rows.
    if (load != currentLoad())
        co_return;
    const std::optional<PaginatedData<Thread>> &page = result.response->data;
    show(page ? page->data : std::vector<Thread>());
}

void ForumStateManager::show(std::vector<Thread> threads)
{
    _threads = std::move(threads);
    QList<QVariantMap> rows;
    for (const Thread &thread : _threads)
        rows.append(rowOf(thread));
    _model->setRows(std::move(rows));
}

QVariant ForumStateManager::threadAt(int row) const
{
    if (row < 0 || row >= int(_threads.size()))
        return {};
    // Hands out a copy, so changes made on the thread page do not reach this list; replyPosted()
    // brings the new count over.
    return QVariant::fromValue(std::make_shared<Thread>(_threads.at(std::size_t(row))));
}

void ForumStateManager::threadPosted()
{
    reload();
}

void ForumStateManager::replyPosted(qint64 threadId)
{
    // A thread outside the loaded first page matches nothing, and the list stays as it is.
    for (std::size_t i = 0; i < _threads.size(); ++i) {
        if (_threads[i].id != threadId)
            continue;
        _threads[i].posts_count += 1;
        _model->update(int(i), rowOf(_threads[i]));
    }
}

ForumStateLease::ForumStateLease(QObject *parent)
    : QObject(parent)
    , _manager(ForumStateManager::acquire())
{
}
