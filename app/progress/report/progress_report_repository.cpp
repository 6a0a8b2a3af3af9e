/*
 * Builds the figures and texts of a progress report for a span of days, set against the equally
 * long span just before it. generate has readPeriods tally attempts and exam results in one
 * database job, which leaves a PeriodTally keyed by subject and topic ids. Those ids drive the
 * title search: courseTitles asks several sources in turn, and topicTitles reads topic names
 * through the exam content found for a subject. Titles must be in the tallies before the
 * strongest, weakest, improvement and focus texts are made, because these copy them. Errors while
 * subjects or topics are read are logged and passed over; an error in the database job ends the
 * report.
 */
#include "progress_report_repository.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"
#include "model/practice/question_attempt.h"
#include "progress/progress_log.h"
#include "storage/database/active_package.h"
#include "storage/database/db_connection.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "storage/packages/package_service.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/users/active_user_service.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>

namespace {

using Sources = ProgressReportRepository::TitleSources;

// Fills the sources the caller left empty, so the title functions can call them without a check
// and a caller can replace one source and keep the usual others.
Sources withDefaults(Sources sources)
{
    if (!sources.activePackage)
        sources.activePackage = [] { return FileReader::activePackage(); };
    if (!sources.userSubjects)
        sources.userSubjects = [](std::shared_ptr<Package> package) { return package->userSubjects(); };
    if (!sources.allPackages)
        sources.allPackages = [] { return PackageService::instance().all(); };
    if (!sources.makeReader)
        sources.makeReader = [](qint64 examContentId) { return FileReader::make(examContentId); };
    return sources;
}

// Midnight in local time, as QDateTime takes a date and time without a zone.
QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

// Stored times have whole seconds, so 23:59:59 is the last moment of the day that a row can name.
QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

// The calendar day of a stored "yyyy-MM-dd HH:mm:ss" time.
QDate dayOf(const std::optional<QString> &createdAt)
{
    // A missing or too short time gives a null date, which bucketOf turns away, so the row still
    // counts in the totals but in no bucket.
    if (!createdAt || createdAt->size() < 10)
        return {};
    const QString &text = *createdAt;
    // The digits are read at fixed places: "2024-03-09 14:05:00" gives 2024, 3 and 9, and the time
    // after them is ignored.
    bool okYear = false, okMonth = false, okDay = false;
    const int year = QStringView(text).left(4).toInt(&okYear);
    const int month = QStringView(text).mid(5, 2).toInt(&okMonth);
    const int day = QStringView(text).mid(8, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return {};
    // Numbers that form no real day, such as 30 February, give an invalid QDate, treated like a
    // missing one.
    return QDate(year, month, day);
}

bool isCorrect(const QuestionAttempt &attempt)
{
    // Zero and negative values both count as not correct.
    return attempt.is_correct > 0;
}

double accuracyOf(qint64 correct, qint64 attempts)
{
    // Left unrounded, so that subjects and topics are ranked by their exact share: 3 of 4 gives
    // 75.0. No attempts give 0 instead of a division by zero.
    return attempts == 0 ? 0.0 : double(correct) / double(attempts) * 100.0;
}

// Each result's score is out of 100 per subject: it counts as its mean subject score, so the
// readiness stays a percentage.
double resultScore(const ExamResult &result)
{
    // score_percent is the sum over the subjects: 240 for 4 subjects counts as 60. A subject count
    // of zero or less divides by 1, which leaves the score as it is.
    return result.score_percent / double(result.num_of_courses > 0 ? result.num_of_courses : 1);
}

struct Tally
{
    QString title;
    qint64 attempts = 0;
    qint64 correct = 0;
    double accuracy() const { return accuracyOf(correct, attempts); }
};

// Entries in the order their keys first occur; titles are given once the tallies are made.
template <typename Key>
struct Tallies
{
    // entries[i] belongs to keys[i], and index maps a key to that i. The three grow together in
    // entry and nothing is removed, so a position stays right once given.
    std::vector<Tally> entries;
    std::vector<Key> keys;
    QHash<Key, qsizetype> index;

    // Finds the tally of a key or adds an empty one. The reference points into a vector that may
    // move when a later key is added, so use it up before the next call, as count does.
    Tally &entry(const Key &key)
    {
        const auto it = index.constFind(key);
        if (it != index.cend())
            return entries[*it];
        // The size before the push is the position the new entry is about to take, so this must
        // come ahead of entries.push_back.
        index.insert(key, qsizetype(entries.size()));
        keys.push_back(key);
        entries.push_back(Tally {});
        return entries.back();
    }
    // Calls title once per key and overwrites the title the entry had. The counts stay as they
    // are.
    template <typename Title>
    void giveTitles(const Title &title)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].title = title(keys[i]);
    }
    // Looks a key up without adding it and gives null when it has no tally. The pointer holds
    // until entry adds another key.
    const Tally *find(const Key &key) const
    {
        const auto it = index.constFind(key);
        return it == index.cend() ? nullptr : &entries[*it];
    }
};

// What is known of the subjects by id. An id may be in one map and not in the other, so readers of
// either need a fallback.
struct Titles
{
    QHash<qint64, QString> course;   // only non-empty, cleaned titles
    QHash<qint64, qint64> contentOf; // the exam content that holds the subject
};

// A topic by its subject and id.
using TopicKey = std::pair<qint64, qint64>;

TopicKey topicKey(qint64 courseId, qint64 topicId)
{
    return { courseId, topicId };
}

// Trimmed, with every run of white space one blank.
QString cleanTitle(const QString &title)
{
    return title.simplified();
}

// Looks for a title and an exam content for the wanted ids, from the preferred source down to the
// last resort. The arguments are taken by value because the coroutine still needs them after it
// has been suspended.
QCoro::Task<Titles> courseTitles(Sources sources, QSet<qint64> wanted)
{
    Titles titles;
    // The first usable title wins: an id that has one is skipped, which makes the order of the
    // steps below their order of preference. A blank title is not stored, so a later source can
    // still supply one.
    auto give = [&titles, &wanted](qint64 id, const QString &title) {
        if (!wanted.contains(id) || titles.course.contains(id))
            return;
        const QString clean = cleanTitle(title);
        if (!clean.isEmpty())
            titles.course.insert(id, clean);
    };
    // Both parts are needed: a subject with a title but no exam content keeps the search going,
    // since topicTitles needs the content to pick its reader. With no wanted ids this is true at
    // once.
    auto complete = [&titles, &wanted] {
        for (qint64 id : wanted)
            if (!titles.course.contains(id) || !titles.contentOf.contains(id))
                return false;
        return true;
    };
    const std::shared_ptr<Package> package = sources.activePackage();

    // 1. The learner's chosen subjects of the active package.
    if (package) {
        // Errors are caught source by source, so one that cannot be read costs its own titles and
        // the next is still asked.
        try {
            const std::vector<std::pair<QString, QString>> chosen = co_await sources.userSubjects(package);
            for (const auto &[key, name] : chosen) {
                bool ok = false;
                // The key carries the subject id as text; a key that is no whole number is
                // skipped.
                const qint64 id = key.trimmed().toLongLong(&ok);
                if (ok)
                    give(id, name);
            }
        } catch (const std::exception &error) {
            qCWarning(lcProgress) << "Progress report: the chosen subjects cannot be read:" << error.what();
        }
        // 2. The subjects of the active package's exam contents.
        for (const ExamContent &content : package->exam_contents) {
            for (const CourseStatus &status : content.courses) {
                give(status.id, status.course_code);
                // The first exam content that lists the subject is kept, even if a later one lists
                // it too.
                if (wanted.contains(status.id) && !titles.contentOf.contains(status.id))
                    titles.contentOf.insert(status.id, content.id);
            }
        }
    }
    // 3. The subjects of every stored package, and the exam content that holds each there: a subject
    // of a package used before a switch is read from its own exam content.
    QHash<qint64, qint64> storedContentOf;
    // Matches from stored packages go into their own map, not into titles.contentOf. Otherwise
    // they would make complete() true and keep step 4 from finding the subject in the active
    // package.
    if (!complete()) {
        try {
            const std::vector<std::shared_ptr<Package>> all = co_await sources.allPackages();
            for (const auto &stored : all) {
                if (!stored)
                    continue;
                for (const ExamContent &content : stored->exam_contents) {
                    for (const CourseStatus &status : content.courses) {
                        give(status.id, status.course_code);
                        if (wanted.contains(status.id) && !storedContentOf.contains(status.id))
                            storedContentOf.insert(status.id, content.id);
                    }
                }
            }
        } catch (const std::exception &error) {
            qCWarning(lcProgress) << "Progress report: the stored packages cannot be read:" << error.what();
        }
    }
    // 4. The content readers of the active package's exam contents (skipped once every subject has
    // its title and its exam content).
    if (package && !complete()) {
        // The readers are asked even when a stored package has already named the subject, as long
        // as the active package has not yet given its exam content.
        for (const ExamContent &content : package->exam_contents) {
            try {
                std::unique_ptr<FileReader> reader = sources.makeReader(content.id);
                if (!reader)
                    continue;
                const std::vector<Course> courses = co_await reader->listCourses();
                for (const Course &course : courses) {
                    // A missing or blank course_title falls back to the course code.
                    const QString title = course.course_title && !cleanTitle(*course.course_title).isEmpty()
                        ? *course.course_title
                        : course.course_code;
                    give(course.id, title);
                    if (wanted.contains(course.id) && !titles.contentOf.contains(course.id))
                        titles.contentOf.insert(course.id, content.id);
                }
            } catch (const std::exception &error) {
                qCWarning(lcProgress) << "Progress report: the subjects of exam content" << content.id
                                      << "cannot be read:" << error.what();
            }
        }
    }
    // The active package holds a subject before any stored one does.
    for (auto it = storedContentOf.cbegin(); it != storedContentOf.cend(); ++it)
        if (!titles.contentOf.contains(it.key()))
            titles.contentOf.insert(it.key(), it.value());
    // 5. The newest stored subject result of a subject still without a title.
    for (qint64 id : wanted) {
        // This step can supply a title but no exam content; topicTitles then uses the first
        // content of the active package.
        if (titles.course.contains(id))
            continue;
        try {
            const ExamCourseResultDb courseResults;
            auto task = courseResults.fetchByCourseId(id, 1);
            const std::vector<ExamCourseResult> newest = co_await std::move(task);
            if (!newest.empty())
                give(id, newest.front().title);
        } catch (const std::exception &error) {
            qCWarning(lcProgress) << "Progress report: the results of subject" << id
                                  << "cannot be read:" << error.what();
        }
    }
    // An id that no source could name is simply absent from titles.course. generate leaves out its
    // topic lookup, and giveSubjectTitles puts a fixed text in its place.
    co_return titles;
}

// Topic titles by "course:topic", read from the exam content that holds each subject, in the active
// package or another stored one (the first exam content of the active package when none is known).
QCoro::Task<QHash<TopicKey, QString>> topicTitles(Sources sources, Titles titles, QList<qint64> courseIds)
{
    QHash<TopicKey, QString> result;
    const std::shared_ptr<Package> package = sources.activePackage();
    // Without an active package, or with one that has no exam contents, no topic is looked up and
    // the topics get the fallback names of giveTopicTitles.
    if (!package || package->exam_contents.empty())
        co_return result;
    const qint64 firstContent = package->exam_contents.front().id;
    // One reader per exam content, shared by the subjects it holds. References into a std::map
    // stay valid when other keys are added, so reader can be used across the co_await below.
    std::map<qint64, std::unique_ptr<FileReader>> readers;
    for (qint64 courseId : courseIds) {
        const qint64 contentId = titles.contentOf.value(courseId, firstContent);
        try {
            auto &reader = readers[contentId];
            if (!reader)
                reader = sources.makeReader(contentId);
            if (!reader)
                continue;
            const std::vector<Topic> topics = co_await reader->getTopics(courseId);
            for (const Topic &topic : topics) {
                const QString title = cleanTitle(topic.title);
                // A blank title is left out, so that giveTopicTitles sees the topic as unnamed and
                // uses its fallback.
                if (!title.isEmpty())
                    result.insert(topicKey(courseId, topic.id), title);
            }
        } catch (const std::exception &error) {
            qCWarning(lcProgress) << "Progress report: the topics of subject" << courseId
                                  << "cannot be read:" << error.what();
        }
    }
    co_return result;
}

// Several subjects may end up with the same "Unknown subject" text. Their tallies stay apart,
// because they are keyed by id and not by title.
void giveSubjectTitles(Tallies<qint64> &stats, const Titles &titles)
{
    stats.giveTitles(
        [&titles](qint64 courseId) { return titles.course.value(courseId, QStringLiteral("Unknown subject")); });
}

void giveTopicTitles(Tallies<TopicKey> &stats, const Titles &titles, const QHash<TopicKey, QString> &topics)
{
    stats.giveTitles([&](const TopicKey &key) {
        const auto it = topics.constFind(key);
        if (it != topics.cend())
            return *it;
        // An unnamed topic borrows its subject's title: "Biology topic" where the subject is known
        // as Biology, "Subject topic" where it has no title either.
        return titles.course.value(key.first, QStringLiteral("Subject")) + QStringLiteral(" topic");
    });
}

QString withPercent(const Tally &tally)
{
    return tally.title + QStringLiteral(" (") + ReportText::percent(tally.accuracy()) + QLatin1Char(')');
}

const QString kNoSubjectActivity = QStringLiteral("No subject activity yet");

// The comparison is strict, so on equal accuracy the subject that occurred first in the period is
// kept. With a single subject, strongest and weakest name the same one.
QString strongest(const Tallies<qint64> &stats)
{
    const Tally *best = nullptr;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0 && (!best || tally.accuracy() > best->accuracy()))
            best = &tally;
    return best ? withPercent(*best) : kNoSubjectActivity;
}

// The mirror of strongest, with the same rule for ties: the subject seen first stays.
QString weakest(const Tallies<qint64> &stats)
{
    const Tally *worst = nullptr;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0 && (!worst || tally.accuracy() < worst->accuracy()))
            worst = &tally;
    return worst ? withPercent(*worst) : kNoSubjectActivity;
}

// Gains are in percentage points: from 50 to 62.5 is a gain of 12.5, not of 25 percent. The fixed
// text stays when no subject has gained.
QString biggestImprovement(const Tallies<qint64> &current, const Tallies<qint64> &previous)
{
    QString text = QStringLiteral("Keep practicing to unlock improvement trends");
    // Starting at 0 with a strict comparison below leaves out subjects that fell or stayed level.
    double best = 0;
    for (qsizetype i = 0; i < qsizetype(current.entries.size()); ++i) {
        const Tally &now = current.entries[i];
        const qint64 courseId = current.keys[i];
        const Tally *before = previous.find(courseId);
        // A subject needs attempts in both periods. One that is new would otherwise be measured
        // against an accuracy of 0 and show a gain it never made.
        if (!before || before->attempts == 0 || now.attempts == 0)
            continue;
        const double gain = now.accuracy() - before->accuracy();
        if (gain > best) {
            best = gain;
            text = now.title + QStringLiteral(" (+") + ReportText::percent(gain) + QLatin1Char(')');
        }
    }
    return text;
}

QStringList topicsToFocus(const Tallies<TopicKey> &stats)
{
    // Pointers into stats.entries, so that sorting moves no tallies. They hold because stats is
    // not changed here.
    std::vector<const Tally *> topics;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0)
            topics.push_back(&tally);
    if (topics.empty())
        return { QStringLiteral("Attempt more topic practice to get focus recommendations") };
    // Lowest accuracy first, then more attempts first, as more answers stand behind that figure.
    // Topics at 40% of 5, 40% of 10 and 30% of 8 come out as 30%, 40% of 10, 40% of 5. The stable
    // sort keeps full ties in the order they first occurred.
    std::stable_sort(topics.begin(), topics.end(), [](const Tally *a, const Tally *b) {
        const double accuracyA = a->accuracy();
        const double accuracyB = b->accuracy();
        if (accuracyA != accuracyB)
            return accuracyA < accuracyB;
        return a->attempts > b->attempts;
    });
    QStringList focus;
    for (const Tally *tally : topics) {
        if (focus.size() == ProgressReportRepository::maxFocusTopics)
            break;
        focus << withPercent(*tally);
    }
    return focus;
}

// The figures of a period and of the one just before, tallied row by row on the user database's
// worker as the job reads them: no row is kept, and none reaches the UI thread. Rows come oldest
// first, so entries keep the order their keys first occur in.
class PeriodTally
{
public:
    // buckets: the period's comparison buckets, without figures.
    explicit PeriodTally(std::vector<ProgressReportPeriod> buckets)
        : _buckets(std::move(buckets))
        , _bucketCorrect(_buckets.size(), 0)
        , _bucketScores(_buckets.size(), 0)
        , _bucketResults(_buckets.size(), 0)
    {
    }

    // Totals, subjects and topics take in the attempt whatever its time says. The bucket figures
    // need a day that falls in a bucket, so their sum can be below the totals.
    void addAttempt(const QuestionAttempt &attempt)
    {
        const bool correct = isCorrect(attempt);
        ++_attempts;
        _correct += correct ? 1 : 0;
        _studySeconds += attempt.time_spent.count();
        count(_subjects.entry(attempt.course_id), correct);
        if (attempt.topic_id) {
            // The list is searched before appending to keep it free of repeats while holding the
            // order of first occurrence, which a set would lose.
            if (!_topicCourses.contains(attempt.course_id))
                _topicCourses.append(attempt.course_id);
            count(_topics.entry(topicKey(attempt.course_id, *attempt.topic_id)), correct);
        }
        if (ProgressReportPeriod *bucket = bucketOfTime(attempt.created_at)) {
            ++bucket->questions;
            bucket->studySeconds += attempt.time_spent.count();
            // The distance from the first bucket is its index, which the parallel vectors share.
            // Correct answers are kept as counts here and become a percentage in buckets().
            _bucketCorrect[std::size_t(bucket - _buckets.data())] += correct ? 1 : 0;
        }
    }
    // The earlier period serves for comparison only, so it has no buckets, topics or study time.
    void addPreviousAttempt(const QuestionAttempt &attempt)
    {
        const bool correct = isCorrect(attempt);
        ++_previousAttempts;
        _previousCorrect += correct ? 1 : 0;
        count(_previousSubjects.entry(attempt.course_id), correct);
    }
    void addResult(const ExamResult &result)
    {
        ++_results;
        _scores += resultScore(result);
        if (ProgressReportPeriod *bucket = bucketOfTime(result.created_at)) {
            // Scores are summed and counted per bucket; the mean is taken in buckets(), since a
            // running mean would have to be reweighted with every result.
            const auto i = std::size_t(bucket - _buckets.data());
            _bucketScores[i] += resultScore(result);
            ++_bucketResults[i];
        }
    }
    void addPreviousResult(const ExamResult &result)
    {
        ++_previousResults;
        _previousScores += resultScore(result);
    }

    qint64 questionsAnswered() const { return _attempts; }
    qint64 studySeconds() const { return _studySeconds; }
    double accuracy() const { return percentOf(_correct, _attempts); }
    double previousAccuracy() const { return percentOf(_previousCorrect, _previousAttempts); }
    // Each result counts as its mean subject score.
    double readiness() const { return meanOf(_scores, _results); }
    double previousReadiness() const { return meanOf(_previousScores, _previousResults); }
    // The buckets with their figures.
    std::vector<ProgressReportPeriod> buckets() const
    {
        // Works on a copy, so _buckets keeps its raw counts and a second call gives the same
        // figures. A bucket without questions or results gets 0.
        std::vector<ProgressReportPeriod> buckets = _buckets;
        for (std::size_t i = 0; i < buckets.size(); ++i) {
            buckets[i].accuracy = ReportText::round1(accuracyOf(_bucketCorrect[i], buckets[i].questions));
            buckets[i].readiness = meanOf(_bucketScores[i], _bucketResults[i]);
        }
        return buckets;
    }
    // Handed out by reference and open to change, because the titles are put in after the reading
    // is done.
    Tallies<qint64> &subjects() { return _subjects; }
    Tallies<qint64> &previousSubjects() { return _previousSubjects; }
    Tallies<TopicKey> &topics() { return _topics; }
    // The subjects of both periods.
    QSet<qint64> courseIds() const
    {
        // The earlier period's subjects are included so that its tallies get titles too; an id in
        // both periods is held once.
        QSet<qint64> ids(_subjects.keys.begin(), _subjects.keys.end());
        for (qint64 id : _previousSubjects.keys)
            ids.insert(id);
        return ids;
    }
    // The period's subjects with topic attempts, as they first occur.
    const QList<qint64> &topicCourses() const { return _topicCourses; }

private:
    static void count(Tally &tally, bool correct)
    {
        ++tally.attempts;
        tally.correct += correct ? 1 : 0;
    }
    static double percentOf(qint64 correct, qint64 attempts)
    {
        // Rounding comes last, on the finished share, so no rounding error builds up across rows.
        return attempts == 0 ? 0 : ReportText::round1(accuracyOf(correct, attempts));
    }
    static double meanOf(double sum, qint64 n) { return n == 0 ? 0 : ReportText::round1(sum / double(n)); }
    // The bucket of a stored time inside the period, or none. Rows come in time order, so the
    // day of the row before is looked up again only when the date changes.
    ProgressReportPeriod *bucketOfTime(const std::optional<QString> &createdAt)
    {
        const QStringView date = createdAt ? QStringView(*createdAt).left(10) : QStringView();
        if (_lastDate.isNull() || date != _lastDate) {
            // Kept as a string of its own, because the view points into the row's text, which need
            // not outlive this call. Attempts and results can share the remembered date, as the
            // buckets' days do not change after construction.
            _lastDate = date.toString();
            ProgressReportPeriod *bucket = bucketOf(dayOf(createdAt));
            // An index rather than a pointer, so it stays right when the tally is copied or moved
            // out of the job. -1 stands for no bucket, so a day outside them is remembered as
            // well.
            _lastBucket = bucket ? bucket - _buckets.data() : -1;
        }
        return _lastBucket < 0 ? nullptr : &_buckets[std::size_t(_lastBucket)];
    }
    // The bucket of a day inside the period, or none.
    ProgressReportPeriod *bucketOf(const QDate &day)
    {
        if (!day.isValid())
            return nullptr;
        // Finds the first bucket that does not end before the day, which needs buckets in rising
        // order without overlap, as comparisonBuckets makes them. With weeks of 1 to 7 and 8 to 14
        // March, 8 March passes the first (7 is before 8) and lands in the second.
        const auto it =
            std::lower_bound(_buckets.begin(), _buckets.end(), day,
                             [](const ProgressReportPeriod &bucket, const QDate &d) { return bucket.lastDay < d; });
        // A day after the last bucket gives end(), and a day before the first one fails the
        // firstDay check.
        return it != _buckets.end() && it->firstDay <= day ? &*it : nullptr;
    }

    // This and the three vectors after it run in parallel, one element per bucket. The constructor
    // sizes them together and nothing resizes them later.
    std::vector<ProgressReportPeriod> _buckets;
    std::vector<qint64> _bucketCorrect;
    std::vector<double> _bucketScores;
    std::vector<qint64> _bucketResults;
    qint64 _attempts = 0, _correct = 0, _studySeconds = 0;
    qint64 _previousAttempts = 0, _previousCorrect = 0;
    qint64 _results = 0, _previousResults = 0;
    double _scores = 0, _previousScores = 0;
    Tallies<qint64> _subjects;
    Tallies<qint64> _previousSubjects;
    Tallies<TopicKey> _topics;
    QList<qint64> _topicCourses;
    QString _lastDate;
    std::ptrdiff_t _lastBucket = -1;
};

// Reads the active learner's attempts and results of [first, last] and of [previousFirst,
// previousLast] in one job, tallied as they are read. Results only of the active package's exam
// contents (none while no package is active).
QCoro::Task<PeriodTally> readPeriods(QDate first, QDate last, QDate previousFirst, QDate previousLast)
{
    // The learner and the exam contents are fetched before the job starts and copied into it, so
    // all four reads work on the same learner and contents even if either is switched meanwhile.
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const QList<int> contents = ActivePackage::instance().examContentIds().value_or(QList<int> {});
    const std::vector<ProgressReportPeriod> buckets = ProgressReportRepository::comparisonBuckets(first, last);
    auto job = [=](QSqlDatabase &db) {
        PeriodTally tally(buckets);
        // The callback refers to the tally inside the job, so rows are counted during the read and
        // the finished tally is what leaves the job.
        QuestionAttemptDb::readDateRange(db, learner, dayStart(first), dayEnd(last),
                                         [&tally](const QuestionAttempt &a) { tally.addAttempt(a); });
        QuestionAttemptDb::readDateRange(db, learner, dayStart(previousFirst), dayEnd(previousLast),
                                         [&tally](const QuestionAttempt &a) { tally.addPreviousAttempt(a); });
        // Unlike the attempts, results are narrowed to the given exam contents.
        ExamResultDb::readDateRange(db, learner, contents, dayStart(first), dayEnd(last),
                                    [&tally](const ExamResult &r) { tally.addResult(r); });
        ExamResultDb::readDateRange(db, learner, contents, dayStart(previousFirst), dayEnd(previousLast),
                                    [&tally](const ExamResult &r) { tally.addPreviousResult(r); });
        return tally;
    };
    auto task = DbConnection::userDatabase().run(std::move(job));
    PeriodTally tally = co_await std::move(task);
    co_return tally;
}

}

ProgressReportRepository::ProgressReportRepository()
    : ProgressReportRepository(TitleSources {})
{
}

ProgressReportRepository::ProgressReportRepository(TitleSources sources)
    : _sources(withDefaults(std::move(sources)))
{
}

// Splits the days into buckets that follow each other without gaps, in rising order, with the last
// one cut off at lastDay. bucketOf relies on that order. An invalid or reversed range gives none.
std::vector<ProgressReportPeriod> ProgressReportRepository::comparisonBuckets(const QDate &firstDay,
                                                                              const QDate &lastDay)
{
    std::vector<ProgressReportPeriod> buckets;
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return buckets;
    // Both end days count: 1 to 7 March is 7 days, where daysTo alone gives 6.
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    if (!ProgressReport::isMonthlyRange(days)) {
        QDate from = firstDay;
        for (int n = 1; from <= lastDay && n <= maxWeeks; ++n) {
            // Six days on makes a week of seven, cut short at the end of the range: in weeks, 1 to
            // 10 March gives 1 to 7 and 8 to 10. Weeks start from firstDay, not from a fixed
            // weekday.
            const QDate to = std::min(from.addDays(6), lastDay);
            ProgressReportPeriod week;
            week.label = QStringLiteral("Week ") + QString::number(n);
            week.firstDay = from;
            week.lastDay = to;
            buckets.push_back(week);
            from = to.addDays(1);
        }
        return buckets;
    }
    QDate from = firstDay;
    while (from <= lastDay && int(buckets.size()) < maxMonths) {
        // Counting from the first of the month makes a partial first month end where the calendar
        // month does: 15 January to 10 March gives 15 to 31 January, all of February, and 1 to 10
        // March.
        const QDate nextMonth = QDate(from.year(), from.month(), 1).addMonths(1);
        const QDate to = std::min(nextMonth.addDays(-1), lastDay);
        ProgressReportPeriod month;
        // The C locale keeps the month names English, whatever the system language.
        month.label = QLocale::c().toString(from, QStringLiteral("MMM yyyy"));
        month.firstDay = from;
        month.lastDay = to;
        buckets.push_back(month);
        from = nextMonth;
    }
    return buckets;
}

QCoro::Task<ProgressReport> ProgressReportRepository::generate(QDateTime start, QDateTime end) const
{
    QDate first = start.date();
    QDate last = end.date();
    // Dates given in the wrong order are swapped, so days below is at least 1 for valid dates.
    if (last < first)
        std::swap(first, last);
    // The previous period: as many calendar days, just before.
    const qint64 days = first.daysTo(last) + 1;
    // For 8 to 14 March, days is 7, so the previous period runs from 1 to 7 March and touches the
    // current one without sharing a day.
    const QDate previousFirst = first.addDays(-days);
    const QDate previousLast = first.addDays(-1);

    auto read = readPeriods(first, last, previousFirst, previousLast);
    PeriodTally tally = co_await std::move(read);

    const Titles titles = co_await courseTitles(_sources, tally.courseIds());
    // Topics only of the subjects with a title and with topic attempts in the period.
    QList<qint64> titledTopicCourses;
    // A subject without a title is skipped here, which saves a read; its topics then appear under
    // the plain "Subject topic".
    for (qint64 id : tally.topicCourses())
        if (titles.course.contains(id))
            titledTopicCourses.append(id);
    const QHash<TopicKey, QString> topics = co_await topicTitles(_sources, titles, titledTopicCourses);

    // From here on the tallies carry their titles. The texts below are built from them, so these
    // three calls must stay ahead of the report fields.
    giveSubjectTitles(tally.subjects(), titles);
    giveSubjectTitles(tally.previousSubjects(), titles);
    giveTopicTitles(tally.topics(), titles, topics);

    ProgressReport report;
    report.firstDay = first;
    report.lastDay = last;
    report.questionsAnswered = tally.questionsAnswered();
    report.studySeconds = tally.studySeconds();
    report.accuracy = tally.accuracy();
    report.previousAccuracy = tally.previousAccuracy();
    report.strongestSubject = strongest(tally.subjects());
    report.weakestSubject = weakest(tally.subjects());
    report.biggestImprovement = biggestImprovement(tally.subjects(), tally.previousSubjects());
    report.topicsToFocus = topicsToFocus(tally.topics());
    report.previousReadiness = tally.previousReadiness();
    report.readiness = tally.readiness();
    report.comparisonPeriods = tally.buckets();
    co_return report;
}
