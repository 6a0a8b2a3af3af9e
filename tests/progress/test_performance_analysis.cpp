/*
 * Checks how stored answers become tallies of attempts, correct attempts and questions per subject
 * and per topic. The analyses take no source as an argument: RecordingPerformance and FakeContent
 * put themselves in place while they live, so a test must create them before it runs an analysis.
 * The answer counts come from the first, the question totals of subjects from the second, and
 * describeAnalysis turns the outcome into one line to compare. The loadAndCache tests add the
 * cached row, the content's subject list and the learner's chosen subjects. The last test leaves
 * RecordingPerformance out and counts rows of a real user database.
 */
#include "../storage/database/db_test_support.h"
#include "installed_readers.h"
#include "test_registry.h"

#include "fake_file_reader.h"
#include "log_capture.h"
#include "model/practice/question_attempt.h"
#include "progress/performance/analyze_courses_performance.h"
#include "progress/performance/analyze_topics_performance.h"
#include "progress/performance/performance_sources.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"

#include <optional>

using namespace dbtest;

namespace {

// Counts from tables, a cache row held in memory; every call written down in order.
class RecordingPerformance final : public PerformanceSources
{
public:
    // Becomes the instance the analyses ask. The destructor sets null instead of restoring an
    // earlier instance, so only one of these may live at a time.
    RecordingPerformance() { setInstance(this); }
    ~RecordingPerformance() override { setInstance(nullptr); }

    // Read with operator[], so a subject or topic that a test does not list counts as 0 attempts
    // and 0 correct instead of failing.
    std::map<qint64, std::pair<qint64, qint64>> courseCounts; // subject -> attempts, correct
    std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>> topicCounts;
    // No value means that nothing was cached, which is a different case from a cached analysis
    // without subjects; both are tested.
    std::optional<IdMap<UserPerformance>> cached;
    bool cacheWriteFails = false;
    int cacheWrites = 0;
    SubjectChoices chosen;
    QStringList calls;

    QCoro::Task<qint64> attemptsByCourse(qint64 courseId) override
    {
        calls << QStringLiteral("attempts %1").arg(courseId);
        co_return courseCounts[courseId].first;
    }
    QCoro::Task<qint64> correctAttemptsByCourse(qint64 courseId) override
    {
        calls << QStringLiteral("correct %1").arg(courseId);
        co_return courseCounts[courseId].second;
    }
    QCoro::Task<qint64> attemptsByCourseTopic(qint64 courseId, qint64 topicId) override
    {
        calls << QStringLiteral("attempts %1/%2").arg(courseId).arg(topicId);
        co_return topicCounts[{ courseId, topicId }].first;
    }
    QCoro::Task<qint64> correctAttemptsByCourseTopic(qint64 courseId, qint64 topicId) override
    {
        calls << QStringLiteral("correct %1/%2").arg(courseId).arg(topicId);
        co_return topicCounts[{ courseId, topicId }].second;
    }
    QCoro::Task<std::optional<IdMap<UserPerformance>>> cachedAnalysis() override
    {
        calls << QStringLiteral("read cache");
        co_return std::optional<IdMap<UserPerformance>>(cached); // a copy: QCoro moves from a co_returned lvalue
    }
    QCoro::Task<void> cacheAnalysis(IdMap<UserPerformance> analysis) override
    {
        calls << QStringLiteral("write cache");
        ++cacheWrites;
        // Thrown after the call is recorded and counted but before the row is replaced: a failed
        // write shows in cacheWrites while cached keeps its old value.
        if (cacheWriteFails)
            throw StateError(QStringLiteral("disk full"));
        cached = std::move(analysis);
        co_return;
    }
    QCoro::Task<SubjectChoices> userSubjects() override
    {
        calls << QStringLiteral("subjects");
        // Copied for the same reason as the cached analysis: chosen must still hold its entries
        // after the first read.
        co_return SubjectChoices(chosen);
    }
};

// Exam content 7 is the key under which the tests store the subject list in FakeContent. Passing
// nullopt makes a subject that belongs to no exam content.
Course analysedCourse(qint64 id, const char *code, std::optional<qint64> examContentId = 7)
{
    Course made(id, QString::fromLatin1(code));
    made.exam_content_id = examContentId;
    return made;
}

Topic analysedTopic(qint64 id, qint64 courseId, qint64 questions)
{
    Topic made(id, courseId, QStringLiteral("Topic %1").arg(id));
    made.questions_count = questions;
    return made;
}

// "1:4/3/10 2:0/0/0": id, attempts, correct, questions, in map order.
QString describeAnalysis(const IdMap<UserPerformance> &analysis)
{
    QStringList parts;
    // Expected texts such as "3:6/4/40 1:0/0/0" count on IdMap giving its entries in the order of
    // insertion; a map sorted by id would put 1 first.
    for (const auto &[id, tally] : analysis)
        parts << QStringLiteral("%1:%2/%3/%4")
                     .arg(id)
                     .arg(tally.numOfAttempts)
                     .arg(tally.numOfCorrectAttempts)
                     .arg(tally.numOfQuestions);
    return parts.join(QLatin1Char(' '));
}

// The figures are derived from the id, so subject 2 becomes 102/52/202. They differ from the small
// counts the tests set up, which tells a cached tally from a freshly counted one.
IdMap<UserPerformance> analysisOf(const QList<qint64> &ids)
{
    IdMap<UserPerformance> analysis;
    for (const qint64 id : ids)
        analysis.insert(id, UserPerformance(100 + id, 50 + id, 200 + id));
    return analysis;
}

}

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows for the
// slot of the same name without that ending.
class TestPerformanceAnalysis : public QObject
{
    Q_OBJECT

private slots:
    // Subject 3 is listed before subject 1, so the expected order shows that the list decides, not
    // the id.
    void subjectTalliesInListOrder()
    {
        RecordingPerformance sources;
        FakeContent content;
        sources.courseCounts = { { 3, { 6, 4 } }, { 1, { 0, 0 } } };
        content.questionCounts = { { 3, 40 } }; // subject 1 has no papers
        const auto analysis =
            awaitTask(AnalyzeCoursesPerformance({ analysedCourse(3, "MTH"), analysedCourse(1, "ENG") }).run());
        QCOMPARE(describeAnalysis(analysis), QStringLiteral("3:6/4/40 1:0/0/0"));
        // One query after another: both counts, then the content of the subject's own exam content.
        QCOMPARE(sources.calls, (QStringList { "attempts 3", "correct 3", "attempts 1", "correct 1" }));
        // The exam content comes first and the subject second: "sumQuestions 7 3" asks for the
        // questions of subject 3 within exam content 7.
        QCOMPARE(content.calls, (QStringList { "sumQuestions 7 3", "sumQuestions 7 1" }));
    }

    // The question total is asked per exam content, so a subject without one cannot be tallied:
    // the run fails and names the lack instead of counting 0 questions.
    void subjectWithoutExamContentFails()
    {
        RecordingPerformance sources;
        FakeContent content;
        const QString failure = failureOf(AnalyzeCoursesPerformance({ analysedCourse(3, "MTH", std::nullopt) }).run());
        QVERIFY2(failure.contains(QStringLiteral("exam content")), qPrintable(failure));
    }

    // No FakeContent is installed here: the third figure is the topic's own questions_count. Topic
    // 10 has no counts, so it gives 0/0/8.
    void topicTalliesUseTheTopicsQuestionCount()
    {
        RecordingPerformance sources;
        sources.topicCounts[{ 2, 11 }] = { 5, 2 };
        const auto analysis =
            awaitTask(AnalyzeTopicsPerformance(2, { analysedTopic(11, 2, 30), analysedTopic(10, 2, 8) }).run());
        QCOMPARE(describeAnalysis(analysis), QStringLiteral("11:5/2/30 10:0/0/8"));
        QCOMPARE(sources.calls, (QStringList { "attempts 2/11", "correct 2/11", "attempts 2/10", "correct 2/10" }));
    }

    // A cached analysis is used only if its ids are those of the content's subjects 1 and 2, in
    // either order. {1} lacks subject 2 and {1, 2, 9} has one too many, so both are counted anew.
    void loadAndCacheUsesOrRenewsTheCache_data()
    {
        QTest::addColumn<bool>("hasCache");
        QTest::addColumn<QList<qint64>>("cachedIds");
        QTest::addColumn<bool>("fromCache");
        QTest::newRow("no cached analysis") << false << QList<qint64> {} << false;
        QTest::newRow("same subjects, other order") << true << QList<qint64> { 2, 1 } << true;
        QTest::newRow("a new subject in the content") << true << QList<qint64> { 1 } << false;
        QTest::newRow("made for another exam content") << true << QList<qint64> { 1, 2, 9 } << false;
        QTest::newRow("empty cached analysis") << true << QList<qint64> {} << false;
    }
    void loadAndCacheUsesOrRenewsTheCache()
    {
        QFETCH(bool, hasCache);
        QFETCH(QList<qint64>, cachedIds);
        QFETCH(bool, fromCache);
        RecordingPerformance sources;
        FakeContent content;
        content.courses[7] = { analysedCourse(1, "ENG"), analysedCourse(2, "MTH") };
        content.questionCounts = { { 1, 60 }, { 2, 50 } };
        sources.courseCounts = { { 1, { 3, 1 } }, { 2, { 4, 4 } } };
        if (hasCache)
            sources.cached = analysisOf(cachedIds);
        // Choices are keyed by the subject id as text. Choosing "2" sends subject 2 to userCourses
        // and leaves subject 1 in otherCourses.
        sources.chosen = { { "2", "Mathematics" } };
        const auto reader = FileReader::make(7);

        const AnalyzeCoursesPerformanceResult result = awaitTask(AnalyzeCoursesPerformance::loadAndCache(*reader));

        QCOMPARE(result.courses.size(), std::size_t(2));
        // Subject 1 is in the content in each row, so a recorded count for it shows that the
        // analysis was made anew.
        const bool counted = sources.calls.contains(QStringLiteral("attempts 1"));
        QCOMPARE(counted, !fromCache);
        if (fromCache) {
            QCOMPARE(describeAnalysis(result.userCourses), QStringLiteral("2:102/52/202"));
            QCOMPARE(describeAnalysis(result.otherCourses), QStringLiteral("1:101/51/201"));
            QCOMPARE(sources.cacheWrites, 0);
        } else {
            QCOMPARE(describeAnalysis(result.userCourses), QStringLiteral("2:4/4/50"));
            QCOMPARE(describeAnalysis(result.otherCourses), QStringLiteral("1:3/1/60"));
            QCOMPARE(sources.cacheWrites, 1);
            // The cached row holds both subjects in content order, without the split: the split is
            // made from the chosen subjects at each load, for cached and fresh analyses alike.
            QTRY_COMPARE(describeAnalysis(*sources.cached), QStringLiteral("1:3/1/60 2:4/4/50"));
        }
    }

    void failingCacheWriteLeavesTheResult()
    {
        RecordingPerformance sources;
        FakeContent content;
        LogCapture log;
        content.courses[7] = { analysedCourse(1, "ENG") };
        sources.cacheWriteFails = true;
        const auto reader = FileReader::make(7);
        const AnalyzeCoursesPerformanceResult result = awaitTask(AnalyzeCoursesPerformance::loadAndCache(*reader));
        // Nothing is chosen, so the subject lands among the others, and it has neither answers nor
        // questions set up. The write's error reaches the log, not the caller.
        QCOMPARE(describeAnalysis(result.otherCourses), QStringLiteral("1:0/0/0"));
        QTRY_VERIFY(log.messages().join(QLatin1Char('\n')).contains(QStringLiteral("disk full")));
    }

    // A key that is no decimal id fails the whole load, and the message quotes the key; the entry
    // is not skipped.
    void chosenSubjectKeyMustBeDecimal()
    {
        RecordingPerformance sources;
        FakeContent content;
        content.courses[7] = { analysedCourse(1, "ENG") };
        sources.chosen = { { "eng", "English" } };
        const auto reader = FileReader::make(7);
        QVERIFY(failureOf(AnalyzeCoursesPerformance::loadAndCache(*reader)).contains(QStringLiteral("\"eng\"")));
    }

    void failingContentFailsTheAnalysis()
    {
        RecordingPerformance sources;
        FakeContent content;
        content.failing[7] = true;
        const auto reader = FileReader::make(7);
        QCOMPARE(failureOf(AnalyzeCoursesPerformance::loadAndCache(*reader)),
                 QStringLiteral("The content cannot be read"));
    }

    void noActivePackageFails()
    {
        std::optional<InstalledActivePackage> noPackage;
        // A source of the active package is installed but answers with a null package, which is
        // how "none active" reaches the default sources.
        noPackage.emplace([] { return std::shared_ptr<Package>(); });
        const QString failure = failureOf(PerformanceSources::processDefault().userSubjects());
        noPackage.reset();
        QCOMPARE(failure, QStringLiteral("No package is active."));
    }

    // The chosen ids only select; the analysis gives the order. Choosing {4, 2} still yields 2
    // before 4, and the chosen 9, which the analysis does not hold, adds nothing.
    void splitKeepsAnalysisOrder_data()
    {
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("others");
        QTest::newRow("chosen in another order") << QList<qint64> { 4, 2 } << "2:102/52/202 4:104/54/204"
                                                 << "3:103/53/203";
        QTest::newRow("nothing chosen") << QList<qint64> {} << ""
                                        << "2:102/52/202 3:103/53/203 4:104/54/204";
        QTest::newRow("chosen id not listed") << QList<qint64> { 9, 3 } << "3:103/53/203"
                                              << "2:102/52/202 4:104/54/204";
    }
    void splitKeepsAnalysisOrder()
    {
        QFETCH(QList<qint64>, chosen);
        QFETCH(QString, user);
        QFETCH(QString, others);
        const PerformanceSplit split = AnalyzeCoursesPerformance::splitPerformances(
            analysisOf({ 2, 3, 4 }), std::vector<qint64>(chosen.begin(), chosen.end()));
        QCOMPARE(describeAnalysis(split.userCourses), user);
        QCOMPARE(describeAnalysis(split.otherCourses), others);
    }

    // The stored answers counted through the user database: one row per question, the latest
    // answer deciding whether it is correct.
    void countsTheStoredAnswers()
    {
        TempUserDb database;
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        const QuestionAttemptDb attempts;
        const auto answer = [&](qint64 questionId, qint64 topicId, bool correct) {
            QuestionAttempt attempt(2, 90, questionId, QStringLiteral("A"), std::chrono::seconds(10), correct ? 1 : 0);
            attempt.topic_id = topicId;
            // updateOrCreate replaces the earlier answer to the same question, so four calls leave
            // three rows.
            awaitTask(attempts.updateOrCreate(attempt));
        };
        answer(1, 11, false);
        answer(1, 11, true); // the same question again: still one answer, now correct
        answer(2, 11, false);
        answer(3, 12, true);
        const auto topics = awaitTask(
            AnalyzeTopicsPerformance(2, { analysedTopic(11, 2, 30), analysedTopic(12, 2, 5), analysedTopic(13, 2, 1) })
                .run());
        // Topic 11 has questions 1 and 2 with only the first now correct, so 2/1; topic 12 has
        // question 3, so 1/1; topic 13 has no answers.
        QCOMPARE(describeAnalysis(topics), QStringLiteral("11:2/1/30 12:1/1/5 13:0/0/1"));
        FakeContent content;
        content.questionCounts = { { 2, 35 } };
        // The subject adds up its topics: 3 answers, 2 of them correct, against the 35 questions
        // FakeContent gives for it.
        QCOMPARE(describeAnalysis(awaitTask(AnalyzeCoursesPerformance({ analysedCourse(2, "MTH") }).run())),
                 QStringLiteral("2:3/2/35"));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
};

// The class is defined in this .cpp with Q_OBJECT, so its generated meta-object code has to be
// included below, after the class.
BP_TEST_MAIN(TestPerformanceAnalysis)
#include "test_performance_analysis.moc"
