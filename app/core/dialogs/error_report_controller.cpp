/*
 * Sends what the learner typed about a question by one of two routes and keeps the dialog's state
 * around the request. submit() starts send(), which goes by _courseSessionId: it awaits
 * QuestionCommentHandler::sendComment(), or builds a JSON body and awaits report(). _sending is
 * raised before each request and lowered after it, and both submit() and send() refuse to start
 * while it is up. The question's properties must be set before that, since send() reads them as it
 * starts.
 */
#include "error_report_controller.h"

#include "dialog_service.h"
#include "question_comment_handler.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/state/app.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/exam/exam_course.h"
#include "model/json/json_fields.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

#include <functional>

ErrorReportController::ErrorReportController(QObject *parent)
    : QObject(parent)
{
}

void ErrorReportController::setAppState(AppState *appState)
{
    if (_appState == appState)
        return;
    _appState = appState;
    emit appStateChanged();
}

AppState &ErrorReportController::appState() const
{
    // _appState is a QPointer, so the application's own state is used when none was set and also
    // once the one that was set has been destroyed.
    return _appState ? *_appState : App::appState();
}

void ErrorReportController::setComment(const QString &comment)
{
    if (_comment == comment)
        return;
    _comment = comment;
    emit commentChanged();
}

void ErrorReportController::setSending(bool sending)
{
    if (_sending == sending)
        return;
    _sending = sending;
    emit sendingChanged();
}

void ErrorReportController::closeDialog()
{
    // The id is -1 until the dialog's id has been set; DialogService counts its ids from 1.
    if (_dialogId >= 0)
        DialogService::instance().close(_dialogId);
}

QVariantMap ErrorReportController::propertiesFor(const ExamCourse &examCourse, const Question &question)
{
    // The keys are the names of this class's own properties. Without a course session the session
    // is an invalid QVariant, which send() writes as JSON null.
    return {
        { QStringLiteral("courseCode"), examCourse.course.course_code },
        { QStringLiteral("session"),
          examCourse.course_session ? QVariant(examCourse.course_session->session) : QVariant() },
        { QStringLiteral("questionId"), question.id },
        { QStringLiteral("courseSessionId"), question.course_session_id },
        { QStringLiteral("questionNo"), question.question_no },
    };
}

void ErrorReportController::show(const ExamCourse &examCourse, const Question &question)
{
    DialogService::instance().openFor(QStringLiteral("qrc:/BrightPath/Core/dialogs/ErrorReportDialog.qml"),
                                      propertiesFor(examCourse, question));
}

void ErrorReportController::submit()
{
    if (_sending)
        return;
    spawn(send());
}

QCoro::Task<void> ErrorReportController::send()
{
    if (_sending)
        co_return;
    const std::optional<User> user = appState().user;
    // Id 12 takes the comment route; 0, the value the field starts with, falls through to the
    // error report below.
    if (_courseSessionId >= 1) {
        std::optional<QString> name;
        if (user)
            name = user->name;
        // The dialog closes after the comment, whatever its outcome.
        setSending(true);
        QCoro::Task<ServerResult<Json>> sending =
            QuestionCommentHandler::sendComment(_questionId, _comment, name, this);
        // The result is dropped because sendComment() has already shown the outcome to the
        // learner.
        co_await guarded(this, std::move(sending));
        setSending(false);
        closeDialog();
        co_return;
    }

    Json body = Json::object();
    body["vendor"] = "";
    body["course_name"] = _courseCode.toStdString();
    // A null from QML can arrive as a valid variant holding a null pointer, which isNull()
    // catches. Any other value is sent as text, so a session of 2019 becomes "2019".
    body["session"] =
        _session.isNull() || !_session.isValid() ? Json(nullptr) : Json(_session.toString().toStdString());
    body["course_session_id"] = _courseSessionId;
    body["question_no"] = _questionNo;
    body["comment"] = _comment.toStdString();
    body["phone"] = user ? Json(user->phone.toStdString()) : Json(nullptr);
    body["email"] = user && user->email ? Json(user->email->toStdString()) : Json(nullptr);
    body["question_id"] = _questionId;
    QCoro::Task<void> reporting = report(std::move(body));
    co_await std::move(reporting);
}

QCoro::Task<void> ErrorReportController::report(Json body)
{
    setSending(true);
    // The answer's data is read as any JSON value and not used.
    QCoro::Task<ServerResult<Json>> request =
        NetworkRequest::postFor<Json>(Url::reportError(), std::move(body), NetworkRequest::defaultTimeout, this);
    const ServerResult<Json> result = co_await guarded(this, std::move(request));
    // response is read only on success. After a failure the dialog stays open and _comment is
    // untouched, so another press sends the same text again.
    if (result.ok()) {
        MessageService::instance().showGlobal(result.response->message);
        closeDialog();
    } else {
        MessageService::instance().showGlobal(result.error);
    }
    setSending(false);
}
