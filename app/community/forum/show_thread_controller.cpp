/*
 * Drives one thread's page from a shared Thread handed over as a route argument. Loading fills the
 * reply model, while favourite, reply, like and dislike each check their preconditions
 * synchronously and then spawn a coroutine that posts the request. Answers are merged into the
 * held thread or the model in place, without another load. Counters therefore change after the
 * server has answered, not when the button is pressed. A posted reply is also passed on to the
 * shared forum list if one is alive.
 */
#include "show_thread_controller.h"

#include "base_profile_rule.h"
#include "forum_state_manager.h"
#include "core/lists/row_list_model.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/server/paginated_data.h"
#include "model/server/post.h"
#include "model/server/thread.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

namespace {

// The keys must match the role names in the constructor; sendLike() later updates "likes" or
// "dislikes" alone through the same names.
QVariantMap rowOf(const Post &post)
{
    return { { QStringLiteral("postId"), post.id },
             { QStringLiteral("author"), post.userable ? post.userable->username : ShowThreadController::anonymous },
             { QStringLiteral("createdAt"), post.created_at },
             { QStringLiteral("content"), post.content },
             { QStringLiteral("likes"), post.likes_count },
             { QStringLiteral("dislikes"), post.dislikes_count } };
}

}

ShowThreadController::ShowThreadController(QObject *parent)
    : PageController(parent)
    , _model(new RowListModel({ "postId", "author", "createdAt", "content", "likes", "dislikes" }, this))
{
}

ShowThreadController::~ShowThreadController() = default;

QVariant ShowThreadController::threadArgument() const
{
    return _thread ? QVariant::fromValue(_thread) : QVariant();
}

void ShowThreadController::setThread(const QVariant &thread)
{
    // A value of another type clears the thread, after which the header getters return empty texts
    // and zeros.
    if (thread.canConvert<std::shared_ptr<Thread>>())
        _thread = thread.value<std::shared_ptr<Thread>>();
    else
        _thread.reset();
    emit threadChanged();
    // While the page is still being built the load is left to its completion; a thread set
    // afterwards has to start one itself.
    if (isComplete())
        reload();
}

QString ShowThreadController::title() const
{
    return _thread ? _thread->title : QString();
}
QString ShowThreadController::content() const
{
    return _thread ? _thread->content : QString();
}
QString ShowThreadController::author() const
{
    // A thread without a userable gives an empty author here, whereas a reply without one is shown
    // as anonymous.
    return _thread && _thread->userable ? _thread->userable->username : QString();
}
int ShowThreadController::postsCount() const
{
    return _thread ? int(_thread->posts_count) : 0;
}
int ShowThreadController::favouritesCount() const
{
    return _thread ? int(_thread->favourites_count) : 0;
}

QCoro::Task<> ShowThreadController::loadPage()
{
    if (!_thread)
        co_return;
    const QString url = Url::url(Url::forumThreadPosts(), { { QStringLiteral("thread"), QVariant(_thread->id) } });
    QCoro::Task<ServerResult<PaginatedData<Post>>> request =
        NetworkRequest::getFor<PaginatedData<Post>>(url, NetworkRequest::defaultTimeout, this);
    const ServerResult<PaginatedData<Post>> result = co_await guarded(this, std::move(request));
    // Falls back to a general sentence when the failure carries no text, so the error is not
    // blank.
    if (!result.ok())
        throw AppError(result.error.isEmpty() ? QStringLiteral("Check your connection and try again.") : result.error);
    QList<QVariantMap> rows;
    if (const std::optional<PaginatedData<Post>> &page = result.response->data) {
        for (const Post &post : page->data)
            rows.append(rowOf(post));
    }
    // Replaces the rows even when the answer has no page, which leaves an empty list.
    _model->setRows(std::move(rows));
    // Records that a load has succeeded, not that replies exist: hasReplies is true for a thread
    // with none.
    _hasPage = true;
    emit stateChanged();
}

void ShowThreadController::favourite()
{
    if (!_thread)
        return;
    if (!BaseProfileRule::allowsAppUser()) {
        MessageService::instance().showPage(BaseProfileRule::message);
        return;
    }
    spawn(sendFavourite());
}

QCoro::Task<> ShowThreadController::sendFavourite()
{
    _favouriteSending = true;
    emit busyChanged();
    const QString url = Url::url(Url::favouriteForumThread(), { { QStringLiteral("thread"), QVariant(_thread->id) } });
    QCoro::Task<ServerResult<Thread>> request =
        NetworkRequest::postFor<Thread>(url, Json::object(), NetworkRequest::defaultTimeout, this);
    const ServerResult<Thread> result = co_await std::move(request);
    _favouriteSending = false;
    emit busyChanged();
    // An answer can be ok and still carry no thread, so both are tested before the data is
    // dereferenced.
    if (result.ok() && result.response->data) {
        // The server's thread, shown in place of the one the page was given.
        const Thread &updated = *result.response->data;
        // Fields are copied one by one into the held thread, so its id and userable stay as they
        // were whatever the answer contains.
        _thread->favourites_count = updated.favourites_count;
        _thread->posts_count = updated.posts_count;
        _thread->title = updated.title;
        _thread->content = updated.content;
        emit threadChanged();
        co_return;
    }
    MessageService::instance().showPage(result.ok() ? NetworkRequest::connectionText : result.error);
}

bool ShowThreadController::reply(const QString &text)
{
    // One reply at a time: a second call while the first is under way returns false without a
    // message.
    if (!_thread || _replying)
        return false;
    // Blank text is refused before the profile rule is checked, so a blank reply gets the
    // blank-text message whoever the user is.
    const QString content = text.trimmed();
    if (content.isEmpty()) {
        MessageService::instance().showPage(blankReplyText);
        return false;
    }
    if (!BaseProfileRule::allowsAppUser()) {
        MessageService::instance().showPage(BaseProfileRule::message);
        return false;
    }
    spawn(sendReply(content));
    return true;
}

QCoro::Task<> ShowThreadController::sendReply(QString content)
{
    _replying = true;
    emit busyChanged();
    Json params = Json::object();
    params["content"] = content.toStdString();
    // Safe to dereference because reply() has just checked the rule, and the coroutine has not
    // suspended since.
    params["userable_id"] = *AppState::instance().user->id;
    params["userable_type"] = "app-user";
    const QString url = Url::url(Url::forumThreadPosts(), { { QStringLiteral("thread"), QVariant(_thread->id) } });
    QCoro::Task<ServerResult<Post>> request =
        NetworkRequest::postFor<Post>(url, std::move(params), NetworkRequest::defaultTimeout, this);
    const ServerResult<Post> result = co_await std::move(request);
    _replying = false;
    emit busyChanged();
    if (!result.ok() || !result.response->data) {
        // result.error describes a failed request; an ok answer without a post gets the connection
        // text instead.
        MessageService::instance().showPage(result.ok() ? NetworkRequest::connectionText : result.error);
        co_return;
    }
    emit replied();
    // Without a loaded page the reply is not appended, since it would then look like the thread's
    // whole list; a later load sets the rows.
    if (_hasPage)
        _model->append(rowOf(*result.response->data));
    // The page's thread is a separate copy from the forum list's, so each count is raised once:
    // with 3 replies, this one becomes 4 here and the list's becomes 4 in replyPosted().
    _thread->posts_count += 1;
    emit threadChanged();
    emit stateChanged();
    if (ForumStateManager *forum = ForumStateManager::current())
        forum->replyPosted(_thread->id);
    MessageService::instance().showGlobal(result.response->message);
}

void ShowThreadController::like(int row)
{
    if (row < 0 || row >= _model->count())
        return;
    if (!BaseProfileRule::allowsAppUser()) {
        MessageService::instance().showPage(BaseProfileRule::message);
        return;
    }
    // The row is turned into a post id before sending, because row numbers may mean other posts by
    // the time the answer arrives.
    spawn(sendLike(_model->row(row).value(QStringLiteral("postId")).toLongLong(), true));
}

void ShowThreadController::dislike(int row)
{
    if (row < 0 || row >= _model->count())
        return;
    if (!BaseProfileRule::allowsAppUser()) {
        MessageService::instance().showPage(BaseProfileRule::message);
        return;
    }
    spawn(sendLike(_model->row(row).value(QStringLiteral("postId")).toLongLong(), false));
}

QCoro::Task<> ShowThreadController::sendLike(qint64 postId, bool isLike)
{
    // Like and dislike differ in the address and in the counter updated below; both post an empty
    // object.
    const QString url = Url::url(isLike ? Url::likeForumPost() : Url::dislikeForumPost(),
                                 { { QStringLiteral("post"), QVariant(postId) } });
    QCoro::Task<ServerResult<Post>> request =
        NetworkRequest::postFor<Post>(url, Json::object(), NetworkRequest::defaultTimeout, this);
    const ServerResult<Post> result = co_await std::move(request);
    if (!result.ok() || !result.response->data) {
        MessageService::instance().showPage(result.ok() ? NetworkRequest::connectionText : result.error);
        co_return;
    }
    // Only this counter takes the server's value; the other keeps what was loaded.
    for (int row = 0; row < _model->count(); ++row) {
        // Finds the post again by its id, since the rows may have been replaced during the wait;
        // if it is gone, nothing changes.
        if (_model->row(row).value(QStringLiteral("postId")).toLongLong() != postId)
            continue;
        const Post &post = *result.response->data;
        if (isLike)
            _model->update(row, { { QStringLiteral("likes"), post.likes_count } });
        else
            _model->update(row, { { QStringLiteral("dislikes"), post.dislikes_count } });
    }
}
