/*
 * Runs the life of a written-answer exam: creation from the chosen subject, saving, marking and
 * rebuilding for review. saveExam must come before calculate, which needs a held result; an exam
 * rebuilt from a stored result already holds one. Marks are read from the activity map, cleaned up
 * in place, totalled into the result and then sent to the store. Reading and storing are
 * coroutines, so the objects passed by reference must live until the awaited task is done.
 */
#include "theory_exam.h"

#include "theory_content_source.h"
#include "theory_result_store.h"
#include "model/json/json_fields.h"
#include "model/page_args/exam_prepare_dto.h"
#include "support/clock.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>
#include <QMutex>
#include <QSet>

#include <algorithm>
#include <cmath>

// Members are initialised in the order of their declaration: mode is filled from args first, and
// examProperty is then derived from the member, not from the moved-from argument. The time left
// starts at the full length in seconds, so 30 minutes give 1800.
TheoryExam::TheoryExam(Course course_, std::optional<CourseSession> course_session_, qint64 duration_,
                       qint64 exam_content_id_, qint64 num_of_questions_, std::vector<TheoryQuestion> questions_,
                       QString username_, Args args)
    : id(args.id)
    , event_id(args.event_id)
    , exam_content_id(exam_content_id_)
    , course(std::move(course_))
    , course_session(std::move(course_session_))
    , reference(generateReference())
    , mode(std::move(args.mode))
    , duration(duration_)
    , timeRemaining(duration_ * 60)
    , questions(std::move(questions_))
    , username(std::move(username_))
    , num_of_questions(num_of_questions_)
    , attempted_questions(args.attempted_questions)
    , updated_at(std::move(args.updated_at))
    , examProperty(ExamProperty::fromExamMode(mode))
{
    for (const TheoryQuestion &question : questions) {
        // If a question id occurs twice, the first activity stays and both questions share it.
        if (questionActivities->contains(question.id))
            continue;
        QuestionActivity activity = QuestionActivity::blank(question.course_session_id);
        activity.attempt = QString(QLatin1String(""));
        questionActivities->insert(question.id, std::move(activity));
    }
}

QString TheoryExam::generateReference()
{
    // The clock gives milliseconds: an exam made within a millisecond that already gave a
    // reference in this run takes the next free microsecond of it, so the stored rows, keyed by
    // reference, stay apart.
    static QMutex lock;
    // One set for the whole process, which is why access to it is locked. With the clock at
    // millisecond 5, the first exam gets 5000 and a second one in that millisecond gets 5001.
    static QSet<qint64> issued;
    const QMutexLocker locker(&lock);
    const qint64 millis = Clock::instance().now().toMSecsSinceEpoch();
    qint64 micros = millis * 1000;
    while (issued.contains(micros) && micros < millis * 1000 + 999)
        ++micros;
    issued.insert(micros);
    return QStringLiteral("theory-exam-") + QString::number(micros);
}

TheoryExam TheoryExam::fromExamPrepareDto(const ExamPrepareDto &dto)
{
    // Must precede front(), which is undefined on an empty vector.
    if (dto.examCourses.empty())
        throw StateError(QStringLiteral("A theory exam needs a subject."));
    const ExamCourse &subject = dto.examCourses.front();
    if (!subject.theoryQuestions)
        throw StateError(QStringLiteral("The subject has no theory questions."));
    return TheoryExam(subject.course, subject.course_session, dto.controller.duration, dto.exam_content_id,
                      subject.num_of_questions, *subject.theoryQuestions, dto.username);
}

// The result is taken as a shared pointer by value, so it stays alive across the awaits. The
// content source is only a reference and must outlive the task.
QCoro::Task<TheoryExamReview> TheoryExam::fromExamResult(std::shared_ptr<TheoryExamResult> result,
                                                         TheoryContentSource &content)
{
    const qint64 examContentId = result->exam_content_id;
    std::optional<Course> course = co_await content.getCourse(examContentId, result->course_id);
    if (!course)
        co_return TheoryExamReview { std::nullopt, QStringLiteral("Subject data not found") };
    // Stays empty when the result names no paper or the paper is not found; the review is built
    // without it in both cases.
    std::optional<CourseSession> paper;
    if (result->course_session_id)
        paper = co_await content.getCourseSession(examContentId, result->course_id, *result->course_session_id);
    std::vector<TheoryQuestion> questions =
        co_await content.loadTheoryQuestions(examContentId, result->questionActivities, *course);

    Args args;
    args.id = result->id;
    args.event_id = result->event_id;
    args.attempted_questions = result->attempted_questions();
    args.updated_at = result->updated_at;
    args.mode = QStringLiteral("review");
    TheoryExam exam(std::move(*course), std::move(paper), result->duration, examContentId, result->num_of_questions,
                    std::move(questions), result->username, std::move(args));
    // The constructor made blank activities for the loaded questions. Swapping in the stored map
    // brings back the saved answers and lets later marks reach the result.
    exam.questionActivities = result->questionActivities;
    exam.result = std::move(result);
    co_return TheoryExamReview { std::move(exam), QString() };
}

QCoro::Task<std::shared_ptr<TheoryExamResult>> TheoryExam::saveExam(TheoryResultStore &store)
{
    result = std::make_shared<TheoryExamResult>(TheoryExamResult::fromExam(*this));
    // A second owner keeps the result alive during the write, even if the member is replaced
    // meanwhile.
    std::shared_ptr<TheoryExamResult> saved = result;
    co_await store.create(*saved);
    co_return saved;
}

void TheoryExam::changeMode()
{
    mode = QStringLiteral("review");
    // The display options are derived from the mode, so the two must change together.
    examProperty = ExamProperty::fromExamMode(mode);
}

QCoro::Task<> TheoryExam::calculate(TheoryResultStore &store)
{
    if (!result)
        throw StateError(QStringLiteral("The theory exam has no saved result to mark."));
    const std::shared_ptr<TheoryExamResult> marked = result;
    double sum = 0;
    for (auto &entry : *questionActivities) {
        double &mark = entry.second.score;
        // NaN is handled first because std::clamp would pass it through and spoil the sum. The
        // corrected mark is written back into the shared map.
        mark = std::isnan(mark) ? 0.0 : std::clamp(mark, 0.0, 100.0);
        sum += mark / 100.0;
    }
    marked->score = sum;
    // A question count below 1 is treated as 1 to avoid dividing by zero. Marks of 80, 50 and 120
    // count as 0.8 + 0.5 + 1.0 = 2.3, which over 4 questions is 57.5%.
    const qint64 divisor = num_of_questions < 1 ? 1 : num_of_questions;
    marked->score_percent = sum / static_cast<double>(divisor) * 100.0;
    marked->is_evaluated = true;
    // The totals and the evaluated flag are set before this call because the store is given the
    // result itself.
    if (!co_await store.updateScores(*marked))
        throw StateError(QStringLiteral("The saved theory result was not found; its marks were not stored."));
}

// The held result is not among the keys written; the marks appear through the activities.
Json TheoryExam::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("event_id", event_id)
        .put("exam_content_id", exam_content_id)
        .put("course", course)
        .put("course_session", course_session)
        .put("reference", reference)
        .put("mode", mode)
        .put("duration", duration)
        .put("timeRemaining", timeRemaining)
        .put("questions", questions)
        .put("username", username)
        .put("num_of_questions", num_of_questions)
        .put("attempted_questions", attempted_questions)
        .put("updated_at", updated_at)
        .put("questionActivities", questionActivities)
        .put("examProperty", examProperty)
        .take();
}
