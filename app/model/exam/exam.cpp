/*
 * Builds exams from the preparation page, an event, a stored result or JSON, readies them for
 * sitting, and marks them. The factories fill Args and go through the one constructor, which
 * supplies the reference, remaining seconds and display properties that were not given; some then
 * overwrite parts of the new exam. Before a sitting, prepareForStart adds the activities and
 * shuffles; calculate later turns the subjects into an ExamResult. The mode and examProperty
 * belong together, so a change of mode should go through setMode.
 */
#include "exam.h"

#include "model/json/json_fields.h"
#include "model/learner/user.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/page_args/prepare_exam_options.h"
#include "model/record_helpers.h"

#include <cmath>
#include <utility>

namespace {

QString newExamReference()
{
    return QStringLiteral("exam-") + generateReference();
}

}

// Without a given time left, a duration of 45 minutes becomes 2700 seconds. A given value wins
// even when it is 0, since the test is for presence. The properties are derived from the mode
// member, which has to be declared before examProperty because the argument has been moved from by
// then.
Exam::Exam(qint64 duration_, qint64 exam_content_id_, std::vector<ExamCourse> exam_courses_, QString username_,
           Args args)
    : id(args.id)
    , event_id(args.event_id)
    , reference(args.reference ? std::move(*args.reference) : newExamReference())
    , exam_no(std::move(args.exam_no))
    , duration(duration_)
    , timeRemaining(args.timeRemaining ? *args.timeRemaining : duration_ * 60)
    , event(std::move(args.event))
    , exam_courses(std::move(exam_courses_))
    , username(std::move(username_))
    , mode(std::move(args.mode))
    , exam_content_id(exam_content_id_)
    , examType(std::move(args.examType))
    , shuffle(args.shuffle)
    , examProperty(ExamProperty::fromExamMode(mode))
{
    // Inherited from Model, so it can't be set in the initialiser list.
    created_at = std::move(args.created_at);
}

Exam Exam::fromExamPrepareDto(const ExamPrepareDto &dto)
{
    Args args;
    args.reference = dto.reference;
    // A linked exam gets a reference of its own, the server's followed by "-" and a generated
    // part, so that several sittings can share one server reference. The plain server reference is
    // kept as exam_no.
    if (dto.serverReference) {
        args.reference = *dto.serverReference + QLatin1Char('-') + generateReference();
        args.exam_no = dto.serverReference;
    }
    Exam exam(dto.controller.duration, dto.exam_content_id, dto.examCourses, dto.username, std::move(args));
    // Applies the chosen mode and shuffle, which were not put in Args, and sets the time left
    // again from the duration.
    exam.updateFromController(dto.controller);
    return exam;
}

Exam Exam::fromEvent(const Event &event, std::vector<ExamCourse> exam_courses, const User &user,
                     const QString &examType)
{
    Args args;
    args.event_id = event.id;
    args.event = event;
    args.examType = examType;
    args.shuffle = true;
    // For event 7 and the type "event-mock" the reference starts with "1event-event-mock-7-",
    // followed by the generated part.
    args.reference = QStringLiteral("1event-") + examType + QLatin1Char('-') + QString::number(event.id)
        + QLatin1Char('-') + generateReference();
    return Exam(event.duration.count(), event.exam_content_id, std::move(exam_courses), user.name, std::move(args));
}

Exam Exam::fromExamResult(const ExamResult &examResult, std::vector<ExamCourse> exam_courses)
{
    Args args;
    args.event_id = examResult.event_id;
    args.exam_no = examResult.exam_no;
    args.reference = examResult.reference;
    args.examType = examResult.exam_type;
    args.mode = QStringLiteral("review");
    Exam exam(examResult.duration, examResult.exam_content_id, std::move(exam_courses), examResult.username,
              std::move(args));
    // The stored result is attached as it is; nothing is marked again for a review.
    exam.examResult = examResult;
    return exam;
}

void Exam::updateFromController(const PrepareExamOptions &options)
{
    username = options.username;
    setMode(options.mode);
    duration = options.duration;
    timeRemaining = options.duration * 60;
    shuffle = options.shuffle;
}

void Exam::setMode(const QString &newMode)
{
    mode = newMode;
    examProperty.setDisplayOptions(newMode);
}

void Exam::prepareForStart(RandomSource &random)
{
    for (ExamCourse &subject : exam_courses) {
        subject.prepareActivities();
        if (!shuffle || !subject.questions)
            continue;
        auto &questions = *subject.questions;
        // Fisher-Yates shuffle, from the last place down. With three questions, place 2 is swapped
        // with one of 0 to 2, then place 1 with 0 or 1. The draw must lie below i to stay inside
        // the list, and the condition i > 1 also lets lists of no or one question pass untouched.
        // Activities are keyed by question id, so the new order doesn't disturb them.
        for (std::size_t i = questions.size(); i > 1; --i)
            std::swap(questions[i - 1], questions[random.nextBelow(i)]);
    }
}

void Exam::calculate()
{
    examResult = ExamResult::fromExam(*this);
}

Exam Exam::cloneForSave() const
{
    std::vector<ExamCourse> subjects;
    subjects.reserve(exam_courses.size());
    for (const ExamCourse &subject : exam_courses)
        subjects.push_back(subject.cloneForSave());
    Args args;
    // Must be passed on, or the constructor would give the copy its full time again. Reference,
    // mode and shuffle are left to their defaults on purpose.
    args.timeRemaining = timeRemaining;
    args.event = event;
    args.event_id = event_id;
    args.examType = examType;
    args.exam_no = exam_no;
    return Exam(duration, exam_content_id, std::move(subjects), username, std::move(args));
}

Exam Exam::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("Exam"));
    const auto duration = r.required<qint64>("duration");
    const auto examContentId = r.required<qint64>("exam_content_id");
    auto subjects = r.required<std::vector<ExamCourse>>("exam_courses");
    auto username = r.required<QString>("username");
    const auto property = r.required<ExamProperty>("examProperty");

    Args args;
    args.id = r.optional<qint64>("id");
    args.event_id = r.optional<qint64>("event_id");
    args.timeRemaining = r.optional<qint64>("timeRemaining");
    args.exam_no = r.optional<QString>("exam_no");
    args.reference = r.optional<QString>("reference");
    args.created_at = r.optional<QString>("created_at");
    args.event = r.optional<Event>("event");
    args.examType = r.value<QString>("examType", QStringLiteral("normal"));
    args.mode = r.value<QString>("mode", QStringLiteral("exam"));
    args.shuffle = r.value<bool>("shuffle", false);
    auto result = r.optional<ExamResult>("examResult");

    Exam exam(duration, examContentId, std::move(subjects), std::move(username), std::move(args));
    exam.examResult = std::move(result);
    // Replaces the properties the constructor derived from the mode, so that the saved ones
    // survive loading.
    exam.examProperty = property;
    return exam;
}

Json Exam::toJson() const
{
    return JsonWriter()
        .put("id", id)
        .put("event_id", event_id)
        .put("reference", reference)
        .put("exam_no", exam_no)
        .put("created_at", created_at)
        .put("duration", duration)
        .put("timeRemaining", timeRemaining)
        .put("event", event)
        .put("exam_courses", exam_courses)
        .put("username", username)
        .put("mode", mode)
        .put("exam_content_id", exam_content_id)
        .put("examType", examType)
        .put("shuffle", shuffle)
        .put("examResult", examResult)
        .put("examProperty", examProperty)
        .take();
}

// The marking of an exam into its result, beside Exam::calculate.

ExamResult ExamResult::fromExam(const Exam &exam, bool withTotals)
{
    // An exam without an event shows its result; otherwise the event decides.
    ExamResult result(exam.duration, exam.event_id, exam.exam_content_id, exam.exam_no, exam.examType, exam.mode,
                      static_cast<qint64>(exam.exam_courses.size()), exam.reference,
                      exam.event ? exam.event->show_result : true, exam.username);
    if (withTotals)
        result.calculateTotals(exam.exam_courses);
    return result;
}

qint64 ExamResult::wholeScore() const
{
    // Without subject results the stored percentage is rounded, halves away from zero: 62.5 gives
    // 63. Otherwise the subjects' whole figures are added, so the total matches its parts.
    if (examCourseResults.empty())
        return std::llround(score_percent);
    qint64 total = 0;
    for (const ExamCourseResult &subject : examCourseResults)
        total += subject.wholePercent();
    return total;
}

void ExamResult::calculateTotals(const std::vector<ExamCourse> &subjects)
{
    // Starts from zero so that a repeated call doesn't count subjects twice.
    examCourseResults.clear();
    score = 0;
    num_of_questions = 0;
    double percentSum = 0;
    for (const ExamCourse &subject : subjects) {
        ExamCourseResult subjectResult = ExamCourseResult::fromExamCourse(*this, subject);
        score += subjectResult.score;
        num_of_questions += subjectResult.num_of_questions;
        percentSum += subjectResult.scorePercent();
        examCourseResults.push_back(std::move(subjectResult));
    }
    // This is the sum of the subjects' percentages, not their average: subjects at 50 and 70 give
    // 120.
    score_percent = roundToDecimal(percentSum);
}
