/*
 * Holds the feedback form and posts it to the server. A send first checks the comment, then starts
 * the request and raises a flag that makes further sends do nothing until the answer is in. The
 * outcome is shown as a page message, and the sent signal follows only on success.
 */
#include "feedback_controller.h"

#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app_state.h"
#include "core/util/field_validator.h"
#include "core/util/message_service.h"
#include "model/learner/user.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

FeedbackController::FeedbackController(QObject *parent)
    : QObject(parent)
{
}

QStringList FeedbackController::categories()
{
    return { QStringLiteral("Feedback"), QStringLiteral("Appreciation"), QStringLiteral("Complaint"),
             QStringLiteral("Enquiry"),  QStringLiteral("Message"),      QStringLiteral("Others") };
}

void FeedbackController::setCategory(const QString &category)
{
    // A category outside the fixed list is ignored, and the form keeps the one it had.
    if (_category == category || !categories().contains(category))
        return;
    _category = category;
    emit formChanged();
}

void FeedbackController::setComment(const QString &comment)
{
    if (_comment == comment)
        return;
    _comment = comment;
    emit formChanged();
}

void FeedbackController::send()
{
    if (_sending)
        return;
    // Only an empty comment fails: one of blanks is sent as typed.
    const FieldValidation check = FieldValidator(_comment).required().getResponse();
    _commentError = check.valid ? QString() : check.message();
    emit formChanged();
    if (!_commentError.isEmpty()) {
        MessageService::instance().showPage(invalidFormText);
        return;
    }
    spawn(post(_category, _comment));
}

// Both texts are taken by value, so they belong to the coroutine and not to form fields that may
// change while it waits.
QCoro::Task<> FeedbackController::post(QString category, QString comment)
{
    _sending = true;
    emit sendingChanged();
    std::optional<User> user;
    if (AppState::isInstalled())
        user = AppState::instance().user;
    Json params = Json::object();
    params["category"] = category.toStdString();
    // Without a learner, or without an email, the keys are still sent, with empty strings.
    params["email"] = user && user->email ? user->email->toStdString() : std::string();
    params["phone"] = user ? user->phone.toStdString() : std::string();
    params["complaint"] = comment.toStdString();
    params["vendor"] = "";
    QCoro::Task<ServerResult<Json>> request =
        NetworkRequest::postFor<Json>(Url::storeFeedback(), std::move(params), NetworkRequest::defaultTimeout, this);
    const ServerResult<Json> result = co_await std::move(request);
    // The flag drops before the result is looked at, so the form can be sent again after a failed
    // request too.
    _sending = false;
    emit sendingChanged();
    if (!result.ok()) {
        MessageService::instance().showPage(result.error);
        co_return;
    }
    MessageService::instance().showPage(result.response->message);
    emit sent();
}
