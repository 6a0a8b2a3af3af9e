#include "progress_report_repository.h"

#include "content/readers/file_reader.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"
#include "model/practice/question_attempt.h"
#include "progress/progress_log.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "storage/packages/package_service.h"
#include "storage/practice/question_attempt_db.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <map>

namespace {

using Sources = ProgressReportRepository::TitleSources;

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

QDateTime dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0, 0));
}

QDateTime dayEnd(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59));
}

// The calendar day of a stored "yyyy-MM-dd HH:mm:ss" time.
QDate dayOf(const std::optional<QString> &createdAt)
{
    if (!createdAt || createdAt->size() < 10)
        return {};
    const QString &text = *createdAt;
    bool okYear = false, okMonth = false, okDay = false;
    const int year = QStringView(text).left(4).toInt(&okYear);
    const int month = QStringView(text).mid(5, 2).toInt(&okMonth);
    const int day = QStringView(text).mid(8, 2).toInt(&okDay);
    if (!okYear || !okMonth || !okDay)
        return {};
    return QDate(year, month, day);
}

bool isCorrect(const QuestionAttempt &attempt)
{
    return attempt.is_correct > 0;
}

double accuracyOf(qint64 correct, qint64 attempts)
{
    return attempts == 0 ? 0.0 : double(correct) / double(attempts) * 100.0;
}

// Each result's score is out of 100 per subject: it counts as its mean subject score, so the
// readiness stays a percentage.
double resultScore(const ExamResult &result)
{
    return result.score_percent / double(result.num_of_courses > 0 ? result.num_of_courses : 1);
}

double readinessOf(const std::vector<ExamResult> &results)
{
    if (results.empty())
        return 0;
    double sum = 0;
    for (const ExamResult &result : results)
        sum += resultScore(result);
    return ReportText::round1(sum / double(results.size()));
}

double accuracyOfAttempts(const std::vector<QuestionAttempt> &attempts)
{
    if (attempts.empty())
        return 0;
    qint64 correct = 0;
    for (const QuestionAttempt &attempt : attempts)
        correct += isCorrect(attempt) ? 1 : 0;
    return ReportText::round1(accuracyOf(correct, qint64(attempts.size())));
}

struct Tally
{
    QString title;
    qint64 attempts = 0;
    qint64 correct = 0;
    double accuracy() const { return accuracyOf(correct, attempts); }
};

// Entries in the order their keys first occur.
template <typename Key>
struct Tallies
{
    std::vector<Tally> entries;
    std::vector<Key> keys;
    QHash<Key, qsizetype> index;

    template <typename Title>
    Tally &entry(const Key &key, const Title &title)
    {
        const auto it = index.constFind(key);
        if (it != index.cend())
            return entries[*it];
        index.insert(key, qsizetype(entries.size()));
        keys.push_back(key);
        entries.push_back(Tally { title(), 0, 0 });
        return entries.back();
    }
    const Tally *find(const Key &key) const
    {
        const auto it = index.constFind(key);
        return it == index.cend() ? nullptr : &entries[*it];
    }
};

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

QCoro::Task<Titles> courseTitles(Sources sources, QSet<qint64> wanted)
{
    Titles titles;
    auto give = [&titles, &wanted](qint64 id, const QString &title) {
        if (!wanted.contains(id) || titles.course.contains(id))
            return;
        const QString clean = cleanTitle(title);
        if (!clean.isEmpty())
            titles.course.insert(id, clean);
    };
    auto complete = [&titles, &wanted] {
        for (qint64 id : wanted)
            if (!titles.course.contains(id) || !titles.contentOf.contains(id))
                return false;
        return true;
    };
    const std::shared_ptr<Package> package = sources.activePackage();

    // 1. The learner's chosen subjects of the active package.
    if (package) {
        try {
            const std::vector<std::pair<QString, QString>> chosen = co_await sources.userSubjects(package);
            for (const auto &[key, name] : chosen) {
                bool ok = false;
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
                if (wanted.contains(status.id) && !titles.contentOf.contains(status.id))
                    titles.contentOf.insert(status.id, content.id);
            }
        }
    }
    // 3. The subjects of every stored package.
    bool titled = true;
    for (qint64 id : wanted)
        titled = titled && titles.course.contains(id);
    if (!titled) {
        try {
            const std::vector<std::shared_ptr<Package>> all = co_await sources.allPackages();
            for (const auto &stored : all) {
                if (!stored)
                    continue;
                for (const ExamContent &content : stored->exam_contents)
                    for (const CourseStatus &status : content.courses)
                        give(status.id, status.course_code);
            }
        } catch (const std::exception &error) {
            qCWarning(lcProgress) << "Progress report: the stored packages cannot be read:" << error.what();
        }
    }
    // 4. The content readers of the active package's exam contents (skipped once every subject has
    // its title and its exam content).
    if (package && !complete()) {
        for (const ExamContent &content : package->exam_contents) {
            try {
                std::unique_ptr<FileReader> reader = sources.makeReader(content.id);
                if (!reader)
                    continue;
                const std::vector<Course> courses = co_await reader->listCourses();
                for (const Course &course : courses) {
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
    // 5. The newest stored subject result of a subject still without a title.
    for (qint64 id : wanted) {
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
    co_return titles;
}

// Topic titles by "course:topic", read from the exam content that holds each subject (the first
// exam content of the active package when none is known).
QCoro::Task<QHash<TopicKey, QString>> topicTitles(Sources sources, Titles titles, QList<qint64> courseIds)
{
    QHash<TopicKey, QString> result;
    const std::shared_ptr<Package> package = sources.activePackage();
    if (!package || package->exam_contents.empty())
        co_return result;
    const qint64 firstContent = package->exam_contents.front().id;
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

Tallies<qint64> subjectStats(const std::vector<QuestionAttempt> &attempts, const Titles &titles)
{
    Tallies<qint64> stats;
    for (const QuestionAttempt &attempt : attempts) {
        Tally &tally = stats.entry(attempt.course_id, [&] {
            return titles.course.value(attempt.course_id, QStringLiteral("Unknown subject"));
        });
        ++tally.attempts;
        tally.correct += isCorrect(attempt) ? 1 : 0;
    }
    return stats;
}

Tallies<TopicKey> topicStats(const std::vector<QuestionAttempt> &attempts, const Titles &titles,
                             const QHash<TopicKey, QString> &topics)
{
    Tallies<TopicKey> stats;
    for (const QuestionAttempt &attempt : attempts) {
        if (!attempt.topic_id)
            continue;
        const TopicKey key = topicKey(attempt.course_id, *attempt.topic_id);
        Tally &tally = stats.entry(key, [&] {
            const auto it = topics.constFind(key);
            if (it != topics.cend())
                return *it;
            return titles.course.value(attempt.course_id, QStringLiteral("Subject")) + QStringLiteral(" topic");
        });
        ++tally.attempts;
        tally.correct += isCorrect(attempt) ? 1 : 0;
    }
    return stats;
}

QString withPercent(const Tally &tally)
{
    return tally.title + QStringLiteral(" (") + ReportText::percent(tally.accuracy()) + QLatin1Char(')');
}

const QString kNoSubjectActivity = QStringLiteral("No subject activity yet");

QString strongest(const Tallies<qint64> &stats)
{
    const Tally *best = nullptr;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0 && (!best || tally.accuracy() > best->accuracy()))
            best = &tally;
    return best ? withPercent(*best) : kNoSubjectActivity;
}

QString weakest(const Tallies<qint64> &stats)
{
    const Tally *worst = nullptr;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0 && (!worst || tally.accuracy() < worst->accuracy()))
            worst = &tally;
    return worst ? withPercent(*worst) : kNoSubjectActivity;
}

QString biggestImprovement(const Tallies<qint64> &current, const Tallies<qint64> &previous)
{
    QString text = QStringLiteral("Keep practicing to unlock improvement trends");
    double best = 0;
    for (qsizetype i = 0; i < qsizetype(current.entries.size()); ++i) {
        const Tally &now = current.entries[i];
        const qint64 courseId = current.keys[i];
        const Tally *before = previous.find(courseId);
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
    std::vector<const Tally *> topics;
    for (const Tally &tally : stats.entries)
        if (tally.attempts > 0)
            topics.push_back(&tally);
    if (topics.empty())
        return { QStringLiteral("Attempt more topic practice to get focus recommendations") };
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

// The figures of each bucket, from the period's rows (the buckets lie inside the period).
void fillBuckets(std::vector<ProgressReportPeriod> &buckets, const std::vector<QuestionAttempt> &attempts,
                 const std::vector<ExamResult> &results)
{
    auto bucketOf = [&buckets](const QDate &day) -> ProgressReportPeriod * {
        if (!day.isValid())
            return nullptr;
        const auto it =
            std::lower_bound(buckets.begin(), buckets.end(), day,
                             [](const ProgressReportPeriod &bucket, const QDate &d) { return bucket.lastDay < d; });
        return it != buckets.end() && it->firstDay <= day ? &*it : nullptr;
    };
    std::vector<qint64> correct(buckets.size(), 0);
    for (const QuestionAttempt &attempt : attempts) {
        ProgressReportPeriod *bucket = bucketOf(dayOf(attempt.created_at));
        if (!bucket)
            continue;
        ++bucket->questions;
        bucket->studySeconds += attempt.time_spent.count();
        correct[bucket - buckets.data()] += isCorrect(attempt) ? 1 : 0;
    }
    std::vector<double> scoreSums(buckets.size(), 0);
    std::vector<qint64> resultCounts(buckets.size(), 0);
    for (const ExamResult &result : results) {
        ProgressReportPeriod *bucket = bucketOf(dayOf(result.created_at));
        if (!bucket)
            continue;
        const auto i = bucket - buckets.data();
        scoreSums[i] += resultScore(result);
        ++resultCounts[i];
    }
    for (size_t i = 0; i < buckets.size(); ++i) {
        buckets[i].accuracy = ReportText::round1(accuracyOf(correct[i], buckets[i].questions));
        buckets[i].readiness = resultCounts[i] == 0 ? 0 : ReportText::round1(scoreSums[i] / double(resultCounts[i]));
    }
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

std::vector<ProgressReportPeriod> ProgressReportRepository::comparisonBuckets(const QDate &firstDay,
                                                                              const QDate &lastDay)
{
    std::vector<ProgressReportPeriod> buckets;
    if (!firstDay.isValid() || !lastDay.isValid() || lastDay < firstDay)
        return buckets;
    const qint64 days = firstDay.daysTo(lastDay) + 1;
    if (!ProgressReport::isMonthlyRange(days)) {
        QDate from = firstDay;
        for (int n = 1; from <= lastDay && n <= maxWeeks; ++n) {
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
        const QDate nextMonth = QDate(from.year(), from.month(), 1).addMonths(1);
        const QDate to = std::min(nextMonth.addDays(-1), lastDay);
        ProgressReportPeriod month;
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
    if (last < first)
        std::swap(first, last);
    // The previous period: as many calendar days, just before.
    const qint64 days = first.daysTo(last) + 1;
    const QDate previousFirst = first.addDays(-days);
    const QDate previousLast = first.addDays(-1);

    const QuestionAttemptDb attemptsDb;
    const ExamResultDb resultsDb;
    const std::vector<QuestionAttempt> attempts = co_await attemptsDb.fetchByDateRange(dayStart(first), dayEnd(last));
    const std::vector<QuestionAttempt> previousAttempts =
        co_await attemptsDb.fetchByDateRange(dayStart(previousFirst), dayEnd(previousLast));
    const std::vector<ExamResult> results = co_await resultsDb.fetchByDateRange(dayStart(first), dayEnd(last));
    const std::vector<ExamResult> previousResults =
        co_await resultsDb.fetchByDateRange(dayStart(previousFirst), dayEnd(previousLast));

    QSet<qint64> courseIds;
    QList<qint64> topicCourses;
    for (const QuestionAttempt &attempt : attempts) {
        courseIds.insert(attempt.course_id);
        if (attempt.topic_id && !topicCourses.contains(attempt.course_id))
            topicCourses.append(attempt.course_id);
    }
    for (const QuestionAttempt &attempt : previousAttempts)
        courseIds.insert(attempt.course_id);

    const Titles titles = co_await courseTitles(_sources, courseIds);
    // Topics only of the subjects with a title and with topic attempts in the period.
    QList<qint64> titledTopicCourses;
    for (qint64 id : topicCourses)
        if (titles.course.contains(id))
            titledTopicCourses.append(id);
    const QHash<TopicKey, QString> topics = co_await topicTitles(_sources, titles, titledTopicCourses);

    const Tallies<qint64> subjects = subjectStats(attempts, titles);
    const Tallies<qint64> previousSubjects = subjectStats(previousAttempts, titles);
    const Tallies<TopicKey> topicTallies = topicStats(attempts, titles, topics);

    ProgressReport report;
    report.firstDay = first;
    report.lastDay = last;
    report.questionsAnswered = qint64(attempts.size());
    for (const QuestionAttempt &attempt : attempts)
        report.studySeconds += attempt.time_spent.count();
    report.accuracy = accuracyOfAttempts(attempts);
    report.previousAccuracy = accuracyOfAttempts(previousAttempts);
    report.strongestSubject = strongest(subjects);
    report.weakestSubject = weakest(subjects);
    report.biggestImprovement = biggestImprovement(subjects, previousSubjects);
    report.topicsToFocus = topicsToFocus(topicTallies);
    report.previousReadiness = readinessOf(previousResults);
    report.readiness = readinessOf(results);
    report.comparisonPeriods = comparisonBuckets(first, last);
    fillBuckets(report.comparisonPeriods, attempts, results);
    co_return report;
}
