/*
 * Builds the snapshot the study coach answers from. buildContext() starts two reads, the learner's
 * records through StudyCoachReads and the installed subjects and topics through FileReader, waits
 * for both and hands them to summarize(), which tallies the answers per topic and per subject. A
 * std::exception from either read or from the summary is logged and gives the empty context. The
 * installed content and the parsed times are kept behind shared pointers, so that later questions
 * can reuse them and a running coroutine can hold on to them.
 */
#include "study_coach_repository.h"

#include "study_coach_reads.h"
#include "../progress_log.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"
#include "model/practice/question_attempt.h"
#include "storage/database/exam_result_db.h"
#include "storage/practice/bookmarked_question_db.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/practice/streak_count_db.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>

namespace {

// The default reads, each going to its table. The temporary table object lives until its co_await
// expression ends, and so for the whole read.
class DatabaseCoachReads final : public StudyCoachReads
{
public:
    QCoro::Task<std::vector<QuestionAttempt>> attempts() override { co_return co_await QuestionAttemptDb().fetchAll(); }
    QCoro::Task<std::vector<ExamResult>> examResults(int limit) override
    {
        co_return co_await ExamResultDb().fetchAll(limit);
    }
    QCoro::Task<int> bookmarkCount(int limit) override
    {
        // The rows are fetched and then counted, so the result cannot tell how many bookmarks
        // exist beyond the limit.
        const std::vector<BookmarkedQuestion> bookmarks = co_await BookmarkedQuestionDb().fetchAll(limit);
        co_return int(bookmarks.size());
    }
    QCoro::Task<qint64> currentStreak() override
    {
        const std::optional<StreakCount> run = co_await StreakCountDb().currentStreakCount();
        co_return run ? run->count : 0;
    }
};

// The time of an answer as stored ("yyyy-MM-dd HH:mm:ss", else ISO with milliseconds); none when
// unreadable. Each text is parsed once into times: a local time costs the C library a look at the
// time-zone file.
std::optional<QDateTime> coachParseTime(const QString &text, StudyCoachRepository::ParsedTimes &times)
{
    // Unreadable texts are remembered too, as an empty value, so a hit may return none without
    // parsing again.
    const auto known = times.constFind(text);
    if (known != times.cend())
        return *known;
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!time.isValid())
        time = QDateTime::fromString(text, Qt::ISODateWithMs);
    const std::optional<QDateTime> parsed = time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
    // The whole map is dropped when it is full, which bounds its growth and costs no more than
    // parsing some texts again. Results are handed out by value, so no caller is left with a stale
    // reference.
    if (times.size() >= StudyCoachRepository::parsedTimesLimit)
        times.clear();
    times.insert(text, parsed);
    return parsed;
}

// Passing no topic id finds the entry of the subject itself, since two empty optionals compare
// equal. The first match wins when a course is listed under several exam contents. The pointer
// refers into contents and holds only while that vector is unchanged.
const StudyCoachLocalContent *coachFindEntry(const std::vector<StudyCoachLocalContent> &contents, qint64 courseId,
                                             std::optional<qint64> topicId)
{
    for (const StudyCoachLocalContent &content : contents) {
        if (content.courseId == courseId && content.topicId == topicId)
            return &content;
    }
    return nullptr;
}

// A text of exactly the stored form "yyyy-MM-dd HH:mm:ss" with a valid date and time, as a number
// that orders as its wall-clock time; none for any other text.
std::optional<qint64> coachStoredClock(const QString &text)
{
    // In this pattern 'd' stands for a digit and every other character for itself. The length
    // comparison leaves out the terminating zero.
    static constexpr char form[] = "dddd-dd-dd dd:dd:dd";
    if (text.size() != qsizetype(sizeof(form) - 1))
        return std::nullopt;
    qint64 clock = 0;
    int fields[6] = {};
    int field = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Each separator moves on to the next field. The pattern has five of them, so the index
        // stays within the six fields.
        if (form[i] != 'd') {
            if (c != char16_t(form[i]))
                return std::nullopt;
            ++field;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        fields[field] = fields[field] * 10 + int(c - u'0');
        // All digits are appended in order, so "2024-03-05 08:07:09" becomes 20240305080709. With
        // the most significant field first and fixed widths, comparing the numbers compares the
        // times.
        clock = clock * 10 + int(c - u'0');
    }
    // The digit pattern alone would accept a month 13. Such a text gets no number, and
    // coachLatestTime() passes it to the general parser instead.
    if (!QDate::isValid(fields[0], fields[1], fields[2]) || !QTime::isValid(fields[3], fields[4], fields[5]))
        return std::nullopt;
    return clock;
}

// The latest of the times of a topic's wrong answers. Local times of the stored form follow the
// order of their wall-clock, so of those only the latest that parses is parsed; any other text is
// parsed on its own.
std::optional<QDateTime> coachLatestTime(const std::vector<const QString *> &texts,
                                         StudyCoachRepository::ParsedTimes &times)
{
    std::vector<std::pair<qint64, const QString *>> stored;
    std::optional<QDateTime> latest;
    // Keeps the later of the two times and ignores an unreadable one, so the texts can be offered
    // in any order.
    const auto consider = [&latest](const std::optional<QDateTime> &at) {
        if (at && (!latest || *at > *latest))
            latest = at;
    };
    for (const QString *text : texts) {
        if (const std::optional<qint64> clock = coachStoredClock(*text))
            stored.emplace_back(*clock, text);
        else
            consider(coachParseTime(*text, times));
    }
    // Newest first, so the loop below can stop at the first text that parses. It moves on to the
    // next one when a text has the stored form but still gives no valid local time.
    std::stable_sort(stored.begin(), stored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[clock, text] : stored) {
        const std::optional<QDateTime> at = coachParseTime(*text, times);
        if (at) {
            consider(at);
            break;
        }
    }
    return latest;
}

// A topic's running tally. order is the position at which the topic was first seen and serves as
// the last tie-breaker. wrongTimes points into the attempts being tallied, so that vector must not
// change while the tally is in use.
struct CoachTopicTally
{
    WeakTopicSummary summary;
    int order = 0;
    std::vector<const QString *> wrongTimes; // the texts of the wrong answers' times
};

// Groups the answers by course and topic in one pass, keeps the topics that count as weak and
// sorts them. Names are looked up once per topic, at its first answer.
std::vector<WeakTopicSummary> coachWeakTopics(const std::vector<QuestionAttempt> &attempts,
                                              const std::vector<StudyCoachLocalContent> &contents,
                                              StudyCoachRepository::ParsedTimes &times)
{
    std::vector<CoachTopicTally> tallies;
    // Holds positions and not pointers, because tallies may move its elements when it grows.
    std::map<std::pair<qint64, qint64>, std::size_t> byKey;
    for (const QuestionAttempt &attempt : attempts) {
        // An answer without a topic is left out here, though it still counts in the subject
        // tallies and in the overall figures.
        if (!attempt.topic_id)
            continue;
        const std::pair<qint64, qint64> key { attempt.course_id, *attempt.topic_id };
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            const StudyCoachLocalContent *topic = coachFindEntry(contents, attempt.course_id, attempt.topic_id);
            const StudyCoachLocalContent *subject = coachFindEntry(contents, attempt.course_id, std::nullopt);
            CoachTopicTally tally;
            tally.order = int(tallies.size());
            WeakTopicSummary &summary = tally.summary;
            summary.courseId = attempt.course_id;
            summary.topicId = *attempt.topic_id;
            // The topic's own entry is preferred, then the subject's. With neither installed the
            // exam content id stays empty and the names become placeholders such as "Subject 12"
            // and "Topic 34".
            if (topic)
                summary.examContentId = topic->examContentId;
            else if (subject)
                summary.examContentId = subject->examContentId;
            summary.subjectName = topic
                ? topic->subjectName
                : (subject ? subject->subjectName : QStringLiteral("Subject %1").arg(attempt.course_id));
            summary.topicName =
                topic && topic->topicName ? *topic->topicName : QStringLiteral("Topic %1").arg(*attempt.topic_id);
            // The size before push_back is the index the new tally is about to get, so these two
            // lines must stay in this order.
            found = byKey.emplace(key, tallies.size()).first;
            tallies.push_back(std::move(tally));
        }
        WeakTopicSummary &summary = tallies[found->second].summary;
        ++summary.attempts;
        // Values of 1 and above are correct and everything below is wrong. summarize() and
        // coachSubjectPerformances() split at the same point, which keeps their counts consistent.
        if (attempt.is_correct >= 1) {
            ++summary.correct;
        } else {
            ++summary.wrong;
            if (attempt.created_at)
                tallies[found->second].wrongTimes.push_back(&*attempt.created_at);
        }
    }
    // Only a weak topic shows when it was last answered wrongly.
    std::vector<CoachTopicTally> weak;
    for (CoachTopicTally &tally : tallies) {
        // A topic needs at least 3 answers and less than 60% correct. Two answers, both wrong, are
        // too few, 2 correct of 4 is weak, and exactly 60% is not.
        if (tally.summary.attempts >= 3 && tally.summary.accuracy() < 60.0) {
            tally.summary.lastWrongAt = coachLatestTime(tally.wrongTimes, times);
            weak.push_back(std::move(tally));
        }
    }
    // A wrong answer weighs twice as much as a correct one, so volume counts: 6 wrong and 2
    // correct give 10 and come before 3 wrong and 0 correct, which give 6, despite the better
    // accuracy. Equal topics fall back to first-seen order, so the outcome is fixed without a
    // stable sort.
    std::sort(weak.begin(), weak.end(), [](const CoachTopicTally &a, const CoachTopicTally &b) {
        const int weaknessA = 2 * a.summary.wrong - a.summary.correct;
        const int weaknessB = 2 * b.summary.wrong - b.summary.correct;
        if (weaknessA != weaknessB)
            return weaknessA > weaknessB;
        if (a.summary.accuracy() != b.summary.accuracy())
            return a.summary.accuracy() < b.summary.accuracy();
        return a.order < b.order;
    });
    std::vector<WeakTopicSummary> out;
    out.reserve(weak.size());
    for (CoachTopicTally &tally : weak)
        out.push_back(std::move(tally.summary));
    return out;
}

// Tallies the answers per course, including those without a topic. There is no minimum number of
// answers, so one answer is enough for a course to appear.
std::vector<SubjectPerformanceSummary> coachSubjectPerformances(const std::vector<QuestionAttempt> &attempts,
                                                                const std::vector<StudyCoachLocalContent> &contents)
{
    std::vector<SubjectPerformanceSummary> subjects;
    std::map<qint64, std::size_t> byCourse;
    for (const QuestionAttempt &attempt : attempts) {
        auto found = byCourse.find(attempt.course_id);
        if (found == byCourse.end()) {
            const StudyCoachLocalContent *subject = coachFindEntry(contents, attempt.course_id, std::nullopt);
            SubjectPerformanceSummary summary;
            summary.subjectName = subject ? subject->subjectName : QStringLiteral("Subject %1").arg(attempt.course_id);
            // As with the topics, the index is taken before the new summary is appended.
            found = byCourse.emplace(attempt.course_id, subjects.size()).first;
            subjects.push_back(std::move(summary));
        }
        SubjectPerformanceSummary &summary = subjects[found->second];
        ++summary.attempts;
        if (attempt.is_correct >= 1)
            ++summary.correct;
        else
            ++summary.wrong;
    }
    // Subjects of equal accuracy keep the order in which the answers first mention them.
    std::stable_sort(subjects.begin(), subjects.end(),
                     [](const SubjectPerformanceSummary &a, const SubjectPerformanceSummary &b) {
                         return a.accuracy() < b.accuracy();
                     });
    return subjects;
}

QString coachSubjectName(const Course &course)
{
    // A title made up of blanks counts as missing, and the course code is used in its place.
    const QString title = course.course_title ? course.course_title->trimmed() : QString();
    return title.isEmpty() ? course.course_code : title;
}

struct CoachRecords
{
    std::vector<QuestionAttempt> attempts;
    std::vector<ExamResult> results;
    int bookmarks = 0;
    qint64 streak = 0;
};

// Reads the four kinds of records one after another from the same StudyCoachReads. An exception
// from one of them ends the whole read, so the caller gets either complete records or none.
QCoro::Task<CoachRecords> readCoachRecords()
{
    StudyCoachReads &reads = StudyCoachReads::instance();
    CoachRecords records;
    records.attempts = co_await reads.attempts();
    records.results = co_await reads.examResults(StudyCoachRepository::examResultLimit);
    records.bookmarks = co_await reads.bookmarkCount(StudyCoachRepository::bookmarkLimit);
    records.streak = co_await reads.currentStreak();
    co_return records;
}

}

StudyCoachReads &StudyCoachReads::processDefault()
{
    // Created on first use and kept until the process ends, so the returned reference stays valid.
    static DatabaseCoachReads reads;
    return reads;
}

StudyCoachRepository::StudyCoachRepository()
    : _localContents(std::make_shared<std::optional<std::vector<StudyCoachLocalContent>>>())
    , _times(std::make_shared<ParsedTimes>())
{
}

StudyCoachContext StudyCoachRepository::summarize(const std::vector<QuestionAttempt> &attempts,
                                                  const std::vector<ExamResult> &results, int bookmarkCount,
                                                  qint64 streakDays, std::vector<StudyCoachLocalContent> localContents,
                                                  ParsedTimes *times)
{
    // Stands in when the caller passes no map; it then saves repeated parsing within this one call
    // only.
    ParsedTimes ownTimes;
    StudyCoachContext context;
    context.attemptCount = int(attempts.size());
    for (const QuestionAttempt &attempt : attempts) {
        if (attempt.is_correct < 1)
            ++context.wrongAttemptCount;
    }
    // Saved results set the accuracy only when there are no answers at all. With 20 answers, 5 of
    // them wrong, it is 75.
    if (!attempts.empty()) {
        context.accuracy =
            double(context.attemptCount - context.wrongAttemptCount) / double(context.attemptCount) * 100.0;
    } else if (!results.empty()) {
        // A saved result's percentage adds up its subjects' (k subjects score out of k x 100):
        // each result counts with its mean per subject.
        double sum = 0;
        // A result of 240 percent over 4 subjects counts as 60. Without a positive number of
        // subjects the percentage is taken as it stands, which also avoids dividing by zero.
        for (const ExamResult &result : results)
            sum +=
                result.num_of_courses > 0 ? result.score_percent / double(result.num_of_courses) : result.score_percent;
        context.accuracy = sum / double(results.size());
    }
    // Both tallies look names up in localContents and must run before it is moved into the context
    // below.
    context.weakTopics = coachWeakTopics(attempts, localContents, times ? *times : ownTimes);
    context.subjectPerformances = coachSubjectPerformances(attempts, localContents);
    context.bookmarkCount = bookmarkCount;
    context.examResultCount = int(results.size());
    // A negative streak is raised to 0 before it is narrowed to int.
    context.streakDays = int(std::max<qint64>(0, streakDays));
    context.localContents = std::move(localContents);
    return context;
}

QCoro::Task<StudyCoachContext> StudyCoachRepository::buildContext()
{
    // This copy keeps the map alive across the waits, so summarize() can be given a plain pointer
    // to it.
    const std::shared_ptr<ParsedTimes> times = _times;
    // The records (on the database's thread) and the installed content (deciphered on worker
    // threads) are read at the same time; both are awaited whatever happens to the other.
    auto recordsRead = readCoachRecords();
    // QCoro tasks start running when they are called, so both reads are under way before the first
    // co_await.
    auto contentsRead = loadLocalContents();
    std::optional<CoachRecords> records;
    std::optional<std::vector<StudyCoachLocalContent>> contents;
    try {
        records = co_await std::move(recordsRead);
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study coach could not read the learner's records:"
                                        << QString::fromUtf8(error.what());
    }
    try {
        contents = co_await std::move(contentsRead);
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study coach could not list the installed content:"
                                        << QString::fromUtf8(error.what());
    }
    // One missing half discards the other, so no reply is built from records without content or
    // from content without records.
    if (!records || !contents)
        co_return StudyCoachContext::empty();
    try {
        co_return summarize(records->attempts, records->results, records->bookmarks, records->streak,
                            std::move(*contents), times.get());
    } catch (const std::exception &error) {
        qCWarning(lcProgress).noquote() << "The study coach could not summarise the learner's records:"
                                        << QString::fromUtf8(error.what());
    }
    co_return StudyCoachContext::empty();
}

QCoro::Task<std::vector<StudyCoachLocalContent>> StudyCoachRepository::loadLocalContents()
{
    // Copied before anything suspends, so the list can be stored at the end without going through
    // the repository object.
    const auto kept = _localContents;
    if (kept->has_value()) {
        // A copy: QCoro's co_return moves from a non-const lvalue, which would empty the kept list.
        std::vector<StudyCoachLocalContent> copy = **kept;
        co_return copy;
    }
    const std::shared_ptr<Package> package = FileReader::activePackage();
    // Nothing is kept in this case, so the next question looks for an active package again.
    if (!package)
        co_return std::vector<StudyCoachLocalContent> {};
    const std::vector<ExamContent> examContents = package->exam_contents;
    // Every list is asked for as soon as it is known (each read starts on the pool when asked),
    // and the answers are taken in order: exam contents, their subjects, each subject's topics.
    struct ContentRead
    {
        qint64 examContentId;
        // Declared ahead of the tasks it creates and therefore destroyed after them.
        std::unique_ptr<FileReader> reader;
        std::optional<QCoro::Task<std::vector<Course>>> courses;
        std::vector<Course> courseList;
        // Runs parallel to courseList: topics[i] is the read for courseList[i], and the last loop
        // relies on it.
        std::vector<QCoro::Task<std::vector<Topic>>> topics;
    };
    std::vector<ContentRead> reads;
    reads.reserve(examContents.size());
    for (const ExamContent &examContent : examContents) {
        ContentRead read { examContent.id, nullptr, std::nullopt, {}, {} };
        // A failure affects one exam content only. Its entry is still appended, and the next loop
        // skips it because it has no courses task.
        try {
            read.reader = FileReader::make(examContent.id);
            read.courses = read.reader->listCourses();
        } catch (const std::exception &error) {
            qCWarning(lcProgress).noquote() << "The study coach skips the rest of exam content" << examContent.id << ":"
                                            << QString::fromUtf8(error.what());
        }
        reads.push_back(std::move(read));
    }
    for (ContentRead &read : reads) {
        if (!read.courses)
            continue;
        // When the subjects cannot be read, topics stays empty and this exam content adds nothing
        // to the result.
        try {
            read.courseList = co_await std::move(*read.courses);
        } catch (const std::exception &error) {
            qCWarning(lcProgress).noquote() << "The study coach skips the rest of exam content" << read.examContentId
                                            << ":" << QString::fromUtf8(error.what());
            continue;
        }
        read.topics.reserve(read.courseList.size());
        for (const Course &course : read.courseList)
            read.topics.push_back(read.reader->getTopics(course.id));
    }
    std::vector<StudyCoachLocalContent> contents;
    for (ContentRead &read : reads) {
        // Counts the topic reads, of which there is one per subject.
        for (std::size_t i = 0; i < read.topics.size(); ++i) {
            const Course &course = read.courseList[i];
            const QString subjectName = coachSubjectName(course);
            // The subject's own entry has no topic and is added before its topics are awaited, so
            // it stays in the list when they cannot be read. coachFindEntry() needs it to name a
            // subject.
            contents.push_back({ read.examContentId, course.id, subjectName, std::nullopt, std::nullopt });
            std::vector<Topic> topics;
            try {
                topics = co_await std::move(read.topics[i]);
            } catch (const std::exception &error) {
                qCWarning(lcProgress).noquote() << "The study coach skips the topics of subject" << course.id << ":"
                                                << QString::fromUtf8(error.what());
            }
            for (const Topic &topic : topics)
                contents.push_back({ read.examContentId, course.id, subjectName, topic.id, topic.title });
        }
    }
    *kept = contents;
    // The kept list received its own copy on the line above, so moving this local out on return
    // does not empty it.
    co_return contents;
}
