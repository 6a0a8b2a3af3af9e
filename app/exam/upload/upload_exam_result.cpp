/*
 * Turns one stored exam result into the JSON body for the main server, posts it and records the
 * success on the stored row. run() drives the work: buildParams() assembles the body,
 * MainServerApi posts it, and only an ok reply leads on to marking the row. The steps share
 * _result, which buildParams() may complete with subject results and run() with the upload time.
 * The object must outlive the task, since the steps after an await still use its members.
 */
#include "upload_exam_result.h"

#include "main_server_api.h"

#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

namespace {

// An absent value becomes a JSON null, so its key stays in the body; text that is present but
// empty stays "".
Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

Json intOrNull(const std::optional<qint64> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

}

UploadExamResult::UploadExamResult(ExamResult result, std::optional<User> profile, QString localUserId)
    : _result(std::move(result))
    , _profile(std::move(profile))
    , _localUserId(std::move(localUserId))
{
}

// Anything but the two named types counts as individual, an empty or unknown type included. The
// answer decides which address run() posts to.
bool UploadExamResult::isIndividualExam() const
{
    return _result.exam_type != QLatin1String("event-mock") && _result.exam_type != QLatin1String("challenge");
}

Json UploadExamResult::examCourseParams() const
{
    Json courses = Json::array();
    for (const ExamCourseResult &subject : _result.examCourseResults) {
        Json course = Json::object();
        course["courseId"] = subject.course_id;
        course["title"] = subject.title.toStdString();
        // Both question counts take the subject's one stored number, and the session id likewise
        // goes out under two keys below.
        course["totalNumOfQuestions"] = subject.num_of_questions;
        course["selectedNumOfQuestion"] = subject.num_of_questions;
        course["yearId"] = intOrNull(subject.course_session_id);
        course["course_session_id"] = intOrNull(subject.course_session_id);
        course["score"] = subject.score;
        course["visited"] = subject.visited;
        course["attempted"] = subject.attempted;
        course["timeSpent"] = subject.time_spent;
        course["attempts"] = QuestionActivity::mapToJson(*subject.question_activities);
        courses.push_back(std::move(course));
    }
    return courses;
}

QCoro::Task<Json> UploadExamResult::buildParams()
{
    // Subject results already held are used as they are, together with the stored question total.
    // When they are loaded here the total is summed anew: subjects of 40 and 60 questions give
    // 100. This has to come before the exam object is filled, which reads both.
    if (_result.examCourseResults.empty()) {
        auto fetch = ExamCourseResultDb().fetchByExamReference(_result.reference);
        _result.examCourseResults = co_await std::move(fetch);
        qint64 total = 0;
        for (const ExamCourseResult &subject : _result.examCourseResults)
            total += subject.num_of_questions;
        _result.num_of_questions = total;
    }

    Json user = Json::object();
    if (_profile) {
        user["name"] = _profile->name.toStdString();
        user["username"] = _profile->username.toStdString();
        user["email"] = textOrNull(_profile->email);
        user["phone"] = _profile->phone.toStdString();
        user["reg_no"] = textOrNull(_profile->regno);
    } else {
        // Without a profile the same five keys are sent, with only the candidate name filled.
        user["name"] = _result.username.toStdString();
        user["username"] = nullptr;
        user["email"] = nullptr;
        user["phone"] = nullptr;
        user["reg_no"] = nullptr;
    }

    // The stored creation time wins; the clock stands in only when the result has none, written in
    // the format given here.
    const QString date =
        _result.created_at.value_or(Clock::instance().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    Json exam = Json::object();
    exam["examScore"] = _result.score;
    exam["examTotalQuestions"] = _result.num_of_questions;
    exam["examDuration"] = _result.duration;
    exam["date"] = date.toStdString();
    // A linked exam's attempts are stored under local references of their own; the server knows
    // the exam by its reference, kept as exam_no.
    exam["reference"] =
        (_result.exam_no && !_result.exam_no->isEmpty() ? *_result.exam_no : _result.reference).toStdString();
    exam["eventCode"] = intOrNull(_result.event_id);
    exam["examType"] = _result.exam_type.toStdString();
    exam["examContentId"] = _result.exam_content_id;
    exam["scorePercent"] = _result.score_percent;
    exam["examCourses"] = examCourseParams();

    Json body = Json::object();
    body["user"] = std::move(user);
    body["name"] = _result.username.toStdString();
    // Here a missing registration number is sent as empty text, while user.reg_no above sends null
    // for it.
    body["reg_no"] = (_profile && _profile->regno ? *_profile->regno : QString()).toStdString();
    body["partner"] = PartnerParams::instance().partnerCode().toStdString();
    body["exam"] = std::move(exam);
    co_return body;
}

QCoro::Task<ServerResult<Json>> UploadExamResult::run(bool showFeedback)
{
    auto build = buildParams();
    Json body = co_await std::move(build);
    auto post = MainServerApi::uploadExamResult(std::move(body), isIndividualExam());
    ServerResult<Json> reply = co_await std::move(post);
    // A failed post leaves the row and _result unmarked. Marking comes before the message below,
    // so an exception from it fails the task without a success being shown.
    if (reply.ok()) {
        auto mark = ExamResultDb().markAsUploaded(_result.id, _localUserId, _result.reference);
        // The copy in memory follows the row, so result() shows the upload without another read.
        _result.uploaded_at = co_await std::move(mark);
        _result.is_uploaded = 1;
    }
    if (showFeedback)
        MessageService::instance().showGlobal(reply.ok() ? reply.response->message : reply.error);
    co_return reply;
}
