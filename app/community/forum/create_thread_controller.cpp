/*
 * Carries a new discussion from the form to the server. post() runs its checks in order: no
 * request under way, the base-profile rule, texts that are more than blanks, an active exam
 * content. Then send() starts, with the sending flag raised around the request. Failure and
 * success are both reported through MessageService; success also refreshes the living forum list
 * before posted() is emitted.
 */
#include "create_thread_controller.h"

#include "base_profile_rule.h"
#include "forum_state_manager.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/server/thread.h"
#include "support/async.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

CreateThreadController::CreateThreadController(QObject *parent)
    : QObject(parent)
{
}

void CreateThreadController::setTitle(const QString &title)
{
    // An unchanged text emits nothing, so a two-way binding does not echo.
    if (_title == title)
        return;
    _title = title;
    emit textsChanged();
}

void CreateThreadController::setContent(const QString &content)
{
    if (_content == content)
        return;
    _content = content;
    emit textsChanged();
}

void CreateThreadController::post()
{
    if (_sending)
        return;
    if (!BaseProfileRule::allowsAppUser()) {
        MessageService::instance().showGlobal(BaseProfileRule::message);
        return;
    }
    // The trimmed copies are checked and sent while the fields keep what was typed: "  Hi " goes
    // out as "Hi".
    const QString title = _title.trimmed();
    const QString content = _content.trimmed();
    if (title.isEmpty() || content.isEmpty()) {
        MessageService::instance().showGlobal(blankText);
        return;
    }
    qint64 examContentId = 0;
    try {
        examContentId = AppState::instance().examContentId();
    } catch (const AppError &error) {
        // Threads belong to an exam content: without an active package there is none to name.
        MessageService::instance().showGlobal(error.message());
        return;
    }
    spawn(send(title, content, examContentId));
}

QCoro::Task<> CreateThreadController::send(QString title, QString content, qint64 examContentId)
{
    _sending = true;
    emit sendingChanged();
    Json params = Json::object();
    // Dereferencing user and id relies on the rule checked in post(); nothing suspends between
    // that check and this line.
    params["userable_id"] = *AppState::instance().user->id;
    params["userable_type"] = "app-user";
    params["title"] = title.toStdString();
    params["content"] = content.toStdString();
    params["exam_content_id"] = examContentId;
    QCoro::Task<ServerResult<Json>> request =
        NetworkRequest::postFor<Json>(Url::storeForumThread(), std::move(params), NetworkRequest::defaultTimeout, this);
    const ServerResult<Json> result = co_await std::move(request);
    // Cleared before the result is examined, so a failed post can be tried again.
    _sending = false;
    emit sendingChanged();
    if (!result.ok()) {
        MessageService::instance().showGlobal(result.error);
        co_return;
    }
    MessageService::instance().showGlobal(result.response->message);
    if (ForumStateManager *forum = ForumStateManager::current())
        forum->threadPosted();
    emit posted();
}
