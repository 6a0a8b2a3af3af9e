/*
 * Holds one question hit and hands its parts to the page, stores it as a bookmark and opens an
 * error report for it. Everything rests on _result, which setResult() fills only with a hit that
 * has both a question and a paper, so the other methods test _result alone before they dereference
 * the two. Until then the getters give empty values and the actions do nothing.
 */
#include "search_question_preview_controller.h"

#include "core/dialogs/error_report_controller.h"
#include "core/util/message_service.h"
#include "model/exam/exam_course.h"
#include "model/page_args/question_search_result.h"
#include "model/practice/bookmarked_question.h"
#include "storage/practice/bookmarked_question_db.h"
#include "prepare/study/route_argument.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

SearchQuestionPreviewController::SearchQuestionPreviewController(QObject *parent)
    : QObject(parent)
{
}

SearchQuestionPreviewController::~SearchQuestionPreviewController() = default;

QVariant SearchQuestionPreviewController::result() const
{
    // Wraps the shared pointer, so whoever takes the variant shares the hit and does not get a
    // copy.
    return QVariant::fromValue(_result);
}

void SearchQuestionPreviewController::setResult(const QVariant &result)
{
    auto value = routeArgument<QuestionSearchResult>(result);
    // A topic hit fails here: the earlier result stays and no signal is sent.
    if (!value || !value->question || !value->courseSession)
        return;
    _result = std::move(value);
    emit resultChanged();
}

QString SearchQuestionPreviewController::subtitle() const
{
    if (!_result)
        return {};
    return _result->course.course_code + QLatin1Char(' ') + _result->courseSession->session;
}

QVariant SearchQuestionPreviewController::course() const
{
    return _result ? QVariant::fromValue(_result->course) : QVariant();
}

QVariant SearchQuestionPreviewController::paper() const
{
    return _result ? QVariant::fromValue(*_result->courseSession) : QVariant();
}

QVariant SearchQuestionPreviewController::question() const
{
    return _result ? QVariant::fromValue(*_result->question) : QVariant();
}

// A double holds whole numbers exactly only up to 2^53.
double SearchQuestionPreviewController::examContentId() const
{
    return _result ? double(_result->examContentId) : 0;
}

// Starts the work and returns at once; bookmarkNow() is the form that can be awaited.
void SearchQuestionPreviewController::bookmark()
{
    spawn(bookmarkNow());
}

QCoro::Task<void> SearchQuestionPreviewController::bookmarkNow()
{
    if (!_result)
        co_return;
    // Built before the await, from the hit shown at this moment.
    BookmarkedQuestion bookmark = BookmarkedQuestion::fromExamCourse(_result->examContentId, _result->course,
                                                                     _result->courseSession, *_result->question);
    // A storage failure reaches the error log through spawn().
    const Res<> answer = co_await guarded(this, BookmarkedQuestionDb().create(std::move(bookmark)));
    // Reached only when the store answers: an exception from the await skips both the message and
    // the signal.
    MessageService::instance().showGlobal(answer.message);
    emit bookmarked(answer.message);
}

void SearchQuestionPreviewController::report()
{
    if (!_result)
        return;
    ExamCourse examCourse = ExamCourse::required(1, _result->course, _result->courseSession);
    // The report's course carries just this one question.
    examCourse.questions = std::vector<Question> { *_result->question };
    ErrorReportController::show(examCourse, *_result->question);
}
