/*
 * Turns the server's ranked challenge results into review exams and derives the texts shown for
 * them. A page is read entry by entry; each entry gathers its subjects and their results side by
 * side, builds the exam from the subjects and then attaches the totals. The display functions work
 * only on the finished exam, so they need no JSON, and the percentage shown is worked out from the
 * subject results rather than from the entry's total score.
 */
#include "leaderboard_entry.h"

#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "model/server/paginated_data.h"

#include <QStringList>

#include <cmath>

namespace {

// One subject of an entry with its result: the paper's course and session, the subject's score
// and question count; nothing was visited or answered here, so visited and attempted are 1 and the
// time, title and references are empty.
std::pair<ExamCourse, ExamCourseResult> leaderboardSubject(const Json &json)
{
    const JsonReader r(json, QStringLiteral("exam_courses"));
    CourseSession session = r.required<CourseSession>("course_session");
    // The course is optional within a session, but the subject needs its own copy of it, so a
    // missing one is refused before it is dereferenced below.
    if (!session.course)
        throw JsonTypeError(QStringLiteral("course_session.course"), QStringLiteral("object"),
                            QStringLiteral("nothing"));
    const qint64 questions = r.required<qint64>("num_of_questions");
    const qint64 score = r.required<qint64>("score");

    ExamCourse::Args args;
    args.id = r.optional<qint64>("id");
    args.exam_id = r.optional<qint64>("exam_id");
    // A copy, because the session that owns the course is moved into the subject further down. The
    // ids for the result are also read before that move.
    const Course course = *session.course;
    ExamCourseResult result;
    result.course_id = course.id;
    result.course_session_id = session.id;
    result.score = score;
    result.num_of_questions = questions;
    result.visited = 1;
    result.attempted = 1;
    result.time_spent = 0;
    ExamCourse subject(course, std::move(session), questions, makeActivityMap(), std::move(args));
    return { std::move(subject), std::move(result) };
}

}

namespace LeaderboardEntry {

Exam fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("leaderboard entry"));
    // An empty text counts as absent: a row is never shown without a name.
    QString name = r.optional<QString>("username").value_or(QString());
    if (name.isEmpty())
        name = r.optional<QString>("name").value_or(QString());
    if (name.isEmpty())
        name = fallbackName;

    const qint64 duration = r.required<qint64>("duration");
    const qint64 examContentId = r.required<qint64>("exam_content_id");
    const qint64 score = r.required<qint64>("score");
    const qint64 questions = r.required<qint64>("num_of_questions");
    // Only the key has to be present: an empty list is accepted and gives an entry without
    // subjects, whose mean is 0.
    const Json *courses = r.find("exam_courses");
    if (!courses)
        throw JsonTypeError(QStringLiteral("exam_courses"), QStringLiteral("list"), QStringLiteral("nothing"));
    jsonfields::requireList(*courses, QStringLiteral("exam_courses"));

    std::vector<ExamCourse> subjects;
    std::vector<ExamCourseResult> results;
    subjects.reserve(courses->size());
    results.reserve(courses->size());
    for (std::size_t i = 0; i < courses->size(); ++i) {
        const Json &element = (*courses)[i];
        jsonfields::requireObject(element, QStringLiteral("exam_courses[%1]").arg(i));
        // Both halves are appended in the same pass, so a subject and its result have the same
        // index in the two lists.
        auto [subject, result] = leaderboardSubject(element);
        subjects.push_back(std::move(subject));
        results.push_back(std::move(result));
    }

    Exam::Args args;
    args.event_id = r.optional<qint64>("event_id");
    args.exam_no = r.optional<QString>("exam_no");
    args.examType = QStringLiteral("challenge");
    args.mode = QStringLiteral("review");
    args.reference = QString(); // an entry is no exam of this device: no reference is made up
    Exam exam(duration, examContentId, std::move(subjects), std::move(name), std::move(args));

    ExamResult result = ExamResult::fromExam(exam, false);
    // The totals set from here on replace those from fromExam. Score and question count are the
    // entry's own values, not sums over its subjects.
    result.score = score;
    result.num_of_questions = questions;
    // The count and the percentages must be taken before the results are moved into the exam
    // result below.
    result.num_of_courses = qint64(results.size());
    double percentSum = 0;
    for (const ExamCourseResult &subject : results)
        percentSum += subject.scorePercent();
    // This is the sum over the subjects, not their mean: 60 and 65 give 125. meanPercent does its
    // own division from the subject results.
    result.score_percent = percentSum;
    result.examCourseResults = std::move(results);
    exam.examResult = std::move(result);
    return exam;
}

std::vector<Exam> pageFromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("PaginatedData"));
    const Json *list = r.find("data");
    if (!list)
        throw JsonTypeError(QStringLiteral("data"), QStringLiteral("list"), QStringLiteral("nothing"));
    jsonfields::requireList(*list, QStringLiteral("data"));
    std::vector<Exam> entries;
    entries.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json &element = (*list)[i];
        jsonfields::requireObject(element, QStringLiteral("data[%1]").arg(i));
        // Entries are converted here because PaginatedData::fromJson accepts only text, Thread and
        // Post items. The page's other members are checked afterwards by fromMap, so a bad entry
        // is reported before a bad page member.
        entries.push_back(fromJson(element));
    }
    return PaginatedData<Exam>::fromMap(json, std::move(entries)).data;
}

qint64 meanPercent(const Exam &entry)
{
    // Also keeps the count below from being 0, which would make the division fail.
    if (!entry.examResult || entry.examResult->examCourseResults.empty())
        return 0;
    // Each subject's percentage is a whole number of twentieths (0.05); the mean is rounded in
    // whole numbers so that a half (62.5) is never a hair below itself.
    qint64 twentieths = 0;
    // 60% becomes 1200 twentieths and 65% becomes 1300; a third, 33.33...%, becomes 667, which
    // stands for 33.35%.
    for (const ExamCourseResult &subject : entry.examResult->examCourseResults)
        twentieths += std::llround(subject.scorePercent() * 20.0);
    const qint64 count = qint64(entry.examResult->examCourseResults.size());
    // For 60% and 65% the sum is 2500 and the count 2, so this is 5000 + 40 = 5040, and 5040 / 80
    // = 63 for a mean of 62.5.
    const qint64 twice = 2 * std::llabs(twentieths) + 20 * count; // (|S| / 20n + 1/2) scaled by 40n
    const qint64 rounded = twice / (40 * count);
    // The rounding ran on the absolute value, so restoring the sign here sends negative halves
    // away from zero too: -62.5 gives -63.
    return twentieths < 0 ? -rounded : rounded;
}

QString scoreText(const Exam &entry)
{
    return QString::number(meanPercent(entry)) + QLatin1Char('%');
}

// Codes follow the order of the subjects, and repeated ones are kept. An entry without subjects
// gives an empty text.
QString courseCodes(const Exam &entry)
{
    QStringList codes;
    for (const ExamCourse &subject : entry.exam_courses)
        codes.append(subject.course.course_code);
    return codes.join(QStringLiteral(", "));
}

}
