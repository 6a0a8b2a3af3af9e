/*
 * Turns one subject of a marked exam into the texts, figures and topic rows a QML page shows. Both
 * classes take the same route argument as a QVariant, open it with argsIn and find the subject's
 * entry with resultOf. The detail object does that lookup once per argument and its getters then
 * read the kept pointer. The table looks the result up afresh on each load, because it waits for
 * topic titles in between and the argument may change meanwhile.
 */
#include "subject_result_detail.h"

#include "content/readers/file_reader.h"
#include "core/util/fixed_colors.h"
#include "exam/exam_log.h"
#include "exam/util/number_text.h"
#include "model/exam/exam.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/my_duration.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

SubjectResultDetail::SubjectResultDetail(QObject *parent)
    : QObject(parent)
{
}

SubjectResultDetail::~SubjectResultDetail() = default;

// The pointer leads into the QVariant's own storage, so it holds only while that variant is
// neither changed nor destroyed. An argument without an exam counts as no argument, which is why
// callers dereference exam without testing it again.
const SubjectResultDetailArgs *SubjectResultDetail::argsIn(const QVariant &argument)
{
    // The cast below is valid only for exactly this type; an empty QVariant fails the test too.
    if (argument.metaType() != QMetaType::fromType<SubjectResultDetailArgs>())
        return nullptr;
    const auto *args = static_cast<const SubjectResultDetailArgs *>(argument.constData());
    return args->exam ? args : nullptr;
}

const ExamCourseResult *SubjectResultDetail::resultOf(const Exam &exam, const ExamCourse &subject)
{
    if (!exam.examResult)
        return nullptr;
    const auto &results = exam.examResult->examCourseResults;
    // The passes run from the strictest match to the loosest. This one is skipped when the subject
    // has no activities, since otherwise two nulls would compare equal and pick an unrelated
    // entry.
    for (const ExamCourseResult &result : results)
        if (subject.questionActivities && result.question_activities == subject.questionActivities)
            return &result;
    // The same subject and paper (or both without a paper).
    const std::optional<CourseSession> &paper = subject.course_session;
    for (const ExamCourseResult &result : results)
        if (result.course_id == subject.course.id
            && (paper ? result.course_session_id == paper->id : !result.course_session_id))
            return &result;
    // Last resort: the subject's first entry whatever its paper. A subject with paper 2 gets the
    // entry of paper 1 when that is the only one of its course.
    for (const ExamCourseResult &result : results)
        if (result.course_id == subject.course.id)
            return &result;
    return nullptr;
}

// The argument is stored before the lookup because the result is a borrowed pointer into the exam
// that the stored argument refers to. An unusable argument resets it to null, and the getters then
// give zeros.
void SubjectResultDetail::setArgument(const QVariant &argument)
{
    _argument = argument;
    const SubjectResultDetailArgs *args = argsIn(_argument);
    _result = args ? resultOf(*args->exam, args->examCourse) : nullptr;
    emit changed();
}

QString SubjectResultDetail::courseCode() const
{
    const SubjectResultDetailArgs *args = argsIn(_argument);
    return args ? args->examCourse.course.course_code : QString();
}

qint64 SubjectResultDetail::courseId() const
{
    const SubjectResultDetailArgs *args = argsIn(_argument);
    return args ? args->examCourse.course.id : 0;
}

double SubjectResultDetail::percent() const
{
    return _result ? _result->scorePercent() : 0.0;
}

QString SubjectResultDetail::percentText() const
{
    return NumberText::shortest(percent());
}

// The high band leaves the switch and shares the final return, so each path returns a text.
QString SubjectResultDetail::bandOf(double percent)
{
    switch (NumberText::band(percent)) {
    case NumberText::PercentBand::low:
        return QStringLiteral("Poor");
    case NumberText::PercentBand::middle:
        return QStringLiteral("Good");
    case NumberText::PercentBand::high:
        break;
    }
    return QStringLiteral("Excellent");
}

QColor SubjectResultDetail::bandColor() const
{
    return FixedColors::performanceColor(percent());
}

qint64 SubjectResultDetail::total() const
{
    return _result ? _result->num_of_questions : 0;
}

qint64 SubjectResultDetail::attempted() const
{
    return _result ? _result->attempted : 0;
}

qint64 SubjectResultDetail::correct() const
{
    return _result ? _result->score : 0;
}

QString SubjectResultDetail::timeSpentText() const
{
    return QStringLiteral("Time spent: ") + MyDuration::secs(_result ? _result->time_spent : 0).durationStringNamed();
}

bool SubjectResultDetail::hasTopics() const
{
    return _result && !_result->topic_results.empty();
}

TopicResultTable::TopicResultTable(QObject *parent)
    : PageController(parent)
{
}

TopicResultTable::~TopicResultTable() = default;

// With 3 correct of 4 this is 3 / 4 * 100 = 75. With no questions the divisor becomes 1, so 0 of 0
// gives 0 instead of a division by zero.
QString TopicResultTable::percentText(qint64 correct, qint64 questions)
{
    return NumberText::shortest(double(correct) / double(questions == 0 ? 1 : questions) * 100);
}

// Before the view is complete only the argument is kept, and the load on completion picks it up.
// Later changes must ask for a reload themselves.
void TopicResultTable::setArgument(const QVariant &argument)
{
    _argument = argument;
    emit argumentChanged();
    if (isComplete())
        reload();
}

bool TopicResultTable::canLoad() const
{
    return SubjectResultDetail::argsIn(_argument) != nullptr;
}

QCoro::Task<void> TopicResultTable::loadPage()
{
    const SubjectResultDetailArgs *args = SubjectResultDetail::argsIn(_argument);
    if (!args)
        co_return;
    // Copied out before the wait: args points into _argument, which setArgument may replace while
    // the topics are being read.
    const qint64 courseId = args->examCourse.course.id;
    // Remembers which load this is, so that it can tell after the wait whether a newer one has
    // taken over.
    const int load = currentLoad();
    std::vector<Topic> topics;
    try {
        std::unique_ptr<FileReader> reader = FileReader::make(args->exam->exam_content_id);
        // The reader is a local of the coroutine, so it lives until this wait ends.
        topics = co_await guarded(this, reader->getTopics(courseId));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        // The table stays, without titles: the figures are the result's own.
        qCWarning(lcExam) << "the topics of subject" << courseId << "could not be read:" << error.what();
    }
    // An overtaken load must not write its rows over those of the newer one.
    if (load != currentLoad())
        co_return;
    // Fetched again because the pointer taken before the wait may no longer be valid.
    args = SubjectResultDetail::argsIn(_argument);
    const ExamCourseResult *result = args ? SubjectResultDetail::resultOf(*args->exam, args->examCourse) : nullptr;
    _rows.clear();
    // The inner list is wrapped in a QVariant so that it is appended as one row; a bare list would
    // be joined on as four separate entries. The header row is there even without a result.
    _rows.append(QVariant(QVariantList { QStringLiteral("Topic"), QStringLiteral("Time"), QStringLiteral("Score"),
                                         QStringLiteral("Percent (%)") }));
    if (result) {
        for (const auto &[topicId, tally] : result->topic_results) {
            QString title = unknownTopicText;
            for (const Topic &topic : topics)
                if (topic.id == topicId)
                    title = topic.title;
            // The score is the number of correct questions recorded for the topic: 2 of 3 gives
            // "2/3" and "66.66666666666666".
            const qint64 correct = qint64(tally.correctQuestions.size());
            _rows.append(QVariant(
                QVariantList { title, MyDuration::secs(tally.totalTimeSpent).durationStringNamed(),
                               QString::number(correct) + QLatin1Char('/') + QString::number(tally.numOfQuestions),
                               percentText(correct, tally.numOfQuestions) }));
        }
    }
    emit rowsChanged();
}
