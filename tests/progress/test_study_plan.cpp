/*
 * Checks the study plan from its stored settings to the tasks of one day: the JSON form of the
 * settings, their storage per user, the generator's choice of tasks, and the card controller that
 * brings these together. The generator is handed only the settings; the fakes put themselves in
 * place of its other sources on construction and withdraw on destruction, so a test declares them
 * before it builds a plan. The clock starts each test on a Monday at 10:00, and the weekday
 * decides both whether there is study and which subject is read. Expected tasks are written as
 * text lines, so that order, wording, ids and minutes are compared together.
 */
#include "../storage/database/db_test_support.h"
#include "test_registry.h"

#include "progress/study_plan/study_plan_card_controller.h"
#include "core/state/app_state.h"
#include "fake_file_reader.h"
#include "fake_time.h"
#include "model/practice/cache.h"
#include "model/practice/question_attempt.h"
#include "progress/performance/performance_sources.h"
#include "progress/study_plan/study_plan_generator.h"
#include "progress/study_plan/study_plan_reads.h"
#include "progress/study_plan/study_plan_repository.h"
#include "storage/practice/cache_db.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QQmlEngine>

using namespace dbtest;

namespace {

// Day number 1 for Qt, where Sunday is 7. Other weekdays in the tables are reached from here with
// addDays.
const QDate monday(2026, 3, 16);

// Topic tallies from a table ("11:5/4" = topic 11, 5 answers, 4 correct; others untouched).
class TopicScores final : public PerformanceSources
{
public:
    // Takes the place of the performance source for as long as the object lives. The generator
    // gets no source as an argument, so this has to exist before build is called.
    TopicScores() { setInstance(this); }
    ~TopicScores() override { setInstance(nullptr); }

    // Topic id to answers and correct answers. Reading with [] adds a pair of zeros for an id not
    // in the table, which is how an untouched topic comes to have 0 answers.
    std::map<qint64, std::pair<qint64, qint64>> topics;
    // Course ids in the order their topics were asked for, which shows the order of the search for
    // the weakest topic.
    QList<qint64> analysedCourses;

    void read(const QString &table)
    {
        // Empty parts are skipped so that the empty table gives no entry at all; otherwise the
        // split would yield one empty text without the second and third part used below.
        for (const QString &entry : table.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "11:5/4" splits at both signs into 11, 5 and 4, stored as topics[11] = { 5, 4 }. An
            // entry must have all three numbers, as their presence is not checked.
            const QStringList parts = entry.split(QRegularExpression(QStringLiteral("[:/]")));
            topics[parts[0].toLongLong()] = { parts[1].toLongLong(), parts[2].toLongLong() };
        }
    }

    // Totals per course stay at 0; the tallies in the tables are per topic.
    QCoro::Task<qint64> attemptsByCourse(qint64) override { co_return 0; }
    QCoro::Task<qint64> correctAttemptsByCourse(qint64) override { co_return 0; }
    QCoro::Task<qint64> attemptsByCourseTopic(qint64 courseId, qint64 topicId) override
    {
        // A course is noted once for a block of calls: topics 11 and 12 of course 1 give a single
        // 1. Coming back to a course after another one would add it again, so a search that jumps
        // about is noticed.
        if (analysedCourses.isEmpty() || analysedCourses.last() != courseId)
            analysedCourses << courseId;
        co_return topics[topicId].first;
    }
    QCoro::Task<qint64> correctAttemptsByCourseTopic(qint64, qint64 topicId) override
    {
        co_return topics[topicId].second;
    }
    // No analysis is ever cached here, so a result cannot come from an earlier one.
    QCoro::Task<std::optional<IdMap<UserPerformance>>> cachedAnalysis() override { co_return std::nullopt; }
    QCoro::Task<void> cacheAnalysis(IdMap<UserPerformance>) override { co_return; }
    QCoro::Task<SubjectChoices> userSubjects() override { co_return SubjectChoices {}; }
};

// The review queue and the streak, counted.
class FakePlanReads final : public StudyPlanReads
{
public:
    // Registers like TopicScores. The counters below belong to this object, so each test that
    // makes a new one starts from 0.
    FakePlanReads() { setInstance(this); }
    ~FakePlanReads() override { setInstance(nullptr); }

    std::vector<QuestionAttempt> due;
    qint64 streak = 0;
    int dueFetches = 0;
    int dueCounts = 0;
    int streakReads = 0;

    // n due questions, the first in the subject and topic given (topic 0: none).
    void setDue(int n, qint64 courseId, qint64 topicId)
    {
        // Replaces the earlier queue. A count of 0 leaves it empty, whatever subject and topic are
        // given.
        due.clear();
        for (int i = 0; i < n; ++i) {
            // Only the first attempt takes the subject given; the others are in course 1. The
            // number 1000 + i keeps the attempts apart.
            QuestionAttempt attempt(i == 0 ? courseId : 1, 90, 1000 + i, QStringLiteral("B"), std::chrono::seconds(20),
                                    0);
            // Topic 0 leaves the first attempt without a topic, while later ones have topic 11. So
            // setDue(5, 9, 0) gives one attempt in course 9 with no topic and four in course 1
            // with topic 11.
            if (i > 0 || topicId != 0)
                attempt.topic_id = i == 0 ? topicId : 11;
            due.push_back(attempt);
        }
    }

    QCoro::Task<std::vector<QuestionAttempt>> dueQuestionAttempts() override
    {
        // Fetching is counted apart from dueCount, because plans() expects the count on every day
        // but the questions only on a study day.
        ++dueFetches;
        // Hands out at most 100 attempts; std::min also keeps the end iterator inside a shorter
        // queue, so 30 due give 30.
        co_return std::vector<QuestionAttempt>(due.begin(),
                                               due.begin() + std::ptrdiff_t(std::min<std::size_t>(100, due.size())));
    }
    QCoro::Task<int> dueCount() override
    {
        ++dueCounts;
        // The whole size, without the limit of 100 that applies to the fetch.
        co_return int(due.size());
    }
    QCoro::Task<qint64> currentStreak() override
    {
        ++streakReads;
        co_return streak;
    }
};

Course plannedCourse(qint64 id, const char *code, std::optional<const char *> title,
                     std::optional<std::vector<Topic>> topics)
{
    // The id and the code are required. A title or topic list given as nullopt stays unset, which
    // is different from an empty list such as the one CHM has.
    Course made(id, QString::fromLatin1(code));
    made.exam_content_id = 7;
    if (title)
        made.course_title = QString::fromLatin1(*title);
    made.topics = std::move(topics);
    return made;
}

// Exam content 7: MTH (Algebra, Geometry), PHY (Motion), Eng without a title (Comprehension),
// CHM with an empty topic list, BIO (Cells). Exam content 8 holds nothing.
void fillContent(FakeContent &content)
{
    // The order of this list matters: it decides which subject counts as first or second in the
    // expectations below, even where the settings select them in another order. Topic ids start
    // with the id of their course, so 21 belongs to course 2.
    content.courses[7] = {
        plannedCourse(1, "MTH", "Mathematics",
                      std::vector<Topic> { Topic(11, 1, "Algebra"), Topic(12, 1, "Geometry") }),
        plannedCourse(2, "PHY", "Physics", std::vector<Topic> { Topic(21, 2, "Motion") }),
        plannedCourse(3, "Eng", std::nullopt, std::vector<Topic> { Topic(31, 3, "Comprehension") }),
        plannedCourse(4, "CHM", "Chemistry", std::vector<Topic> {}),
        plannedCourse(5, "BIO", "Biology", std::vector<Topic> { Topic(51, 5, "Cells") }),
    };
}

// Builds settings in code, without going through JSON. Target exam, exam date and time of change
// are fixed, since the rows vary only the six arguments.
StudyPlanSettings planSettings(qint64 examContentId, const QString &style, int minutes, const QList<qint64> &selected,
                               const QList<qint64> &weak, const QList<int> &days)
{
    StudyPlanSettings made;
    made.examContentId = examContentId;
    made.targetExam = QStringLiteral("UTME");
    made.examDate = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
    // Goes through the same names as the stored form, so a row can write its style as text.
    made.practiceStyle = studyPracticeStyleFromName(style);
    made.dailyMinutes = minutes;
    // These saved titles differ on purpose from those in fillContent: the plans are expected to
    // show "MTH" or "Mathematics", taken from the content, never "Subject 1".
    for (const qint64 id : selected)
        made.selectedSubjects.insert(id, QStringLiteral("Subject %1").arg(id));
    made.weakSubjectIds.assign(weak.begin(), weak.end());
    made.studyDays.assign(days.begin(), days.end());
    made.updatedAt = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    return made;
}

// "title|description|subject|topic|minutes", "-" for none.
QStringList describeTasks(const std::vector<StudyPlanTask> &tasks)
{
    // Makes one comparable line per task, in task order. A failing row then shows the whole
    // difference as text.
    QStringList lines;
    // An unset id becomes "-", so that it cannot be mistaken for an id of 0.
    const auto id = [](const std::optional<qint64> &value) {
        return value ? QString::number(*value) : QStringLiteral("-");
    };
    // The call with four texts fills %1 to %4 in one pass; the minutes then take the marker that
    // is left, %5.
    for (const StudyPlanTask &task : tasks)
        lines << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(task.title, task.description, id(task.subjectId), id(task.topicId))
                     .arg(task.minutes);
    return lines;
}

// Settings with every key the tests use, written exactly as they should be stored. Tests that need
// unreadable settings change a single key of a copy, so a failure can only come from that key.
Json goldenSettings()
{
    return Json { { "examContentId", 7 },
                  { "targetExam", "UTME" },
                  { "examDate", "2026-06-01T09:00:00.000" },
                  { "targetScore", 280 },
                  { "selectedSubjects", Json { { "12", "English" }, { "3", "MTH" } } },
                  { "studyDays", Json { 1, 3, 5 } },
                  { "dailyMinutes", 45 },
                  { "weakSubjectIds", Json { 3 } },
                  { "practiceStyle", "flashcards" },
                  { "updatedAt", "2026-03-01T08:15:30.250" } };
}

// Expected when no question is due and there is no streak; with either of them the drill has
// another text.
const QString drillNothingDue = QStringLiteral("Keep speed and recall active with a timed mixed practice.");
// This description also marks the reading task in readingSubject, where the task is searched for
// by it.
const QString reading = QStringLiteral("Build topic understanding before practicing.");

}

class TestStudyPlan : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;

private slots:
    // Runs before every test and every data row, so a clock moved by one row is back on Monday for
    // the next.
    void init() { clock = std::make_unique<FakeClock>(QDateTime(monday, QTime(10, 0))); }
    void cleanup() { clock.reset(); }

    // --- settings ---

    void settingsRoundTripGolden()
    {
        const StudyPlanSettings read = StudyPlanSettings::fromJson(goldenSettings());
        // The subjects keep the order of the stored keys, 12 before 3, instead of being sorted by
        // number.
        QCOMPARE(read.selectedSubjects.keys(), (std::vector<qint64> { 12, 3 }));
        QCOMPARE(*read.selectedSubjects.find(12), QStringLiteral("English"));
        QCOMPARE(read.practiceStyle, StudyPracticeStyle::flashcards);
        QCOMPARE(read.updatedAt, QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30, 250)));
        // Compared as text, so key names, their order, the types of the values and the
        // milliseconds all have to come back unchanged.
        QCOMPARE(QString::fromUtf8(jsonText(read.toJson())), QString::fromUtf8(jsonText(goldenSettings())));
    }

    void settingsReadMissingOptionalKeys()
    {
        // Only examContentId and examDate hold values in a usable form. The rest is absent, of
        // another type or unknown, and must still give settings.
        const StudyPlanSettings read = StudyPlanSettings::fromJson(Json { { "examContentId", 7.9 },
                                                                          { "examDate", "2026-06-01" },
                                                                          { "targetExam", 5 },
                                                                          { "practiceStyle", "speedRuns" } });
        // The fraction is cut off, not rounded: 7.9 gives 7.
        QCOMPARE(read.examContentId, qint64(7));
        // A date without a time is read as the start of that day.
        QCOMPARE(read.examDate, QDateTime(QDate(2026, 6, 1), QTime(0, 0)));
        QCOMPARE(read.targetExam, QStringLiteral("5"));
        QCOMPARE(read.targetScore, qint64(0));
        QCOMPARE(read.dailyMinutes, qint64(60));
        QVERIFY(read.selectedSubjects.empty());
        QVERIFY(read.studyDays.empty());
        QVERIFY(read.weakSubjectIds.empty());
        // An unknown style falls back to mixed instead of making the settings unreadable.
        QCOMPARE(read.practiceStyle, StudyPracticeStyle::mixed);
        // An absent time of change becomes the present moment. The comparison can be exact because
        // the fake clock stands still.
        QCOMPARE(read.updatedAt, clock->now());
    }

    void unreadableSettingsGiveNone_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value"); // JSON text; "" removes the key
        QTest::newRow("no examContentId") << "examContentId"
                                          << "";
        QTest::newRow("examContentId as text") << "examContentId"
                                               << "\"7\"";
        QTest::newRow("no examDate") << "examDate"
                                     << "";
        QTest::newRow("unreadable examDate") << "examDate"
                                             << "\"next June\"";
        QTest::newRow("non-decimal subject key") << "selectedSubjects"
                                                 << "{\"eng\":\"English\"}";
        // The key has to be a number as a whole: reading only the leading digits of "12a" would
        // give 12 and hide the error.
        QTest::newRow("subject key with a sign and text") << "selectedSubjects"
                                                          << "{\"12a\":\"English\"}";
        // One wrong element makes the settings unreadable; it is not dropped while the 1 is kept.
        QTest::newRow("text among the study days") << "studyDays"
                                                   << "[1,\"2\"]";
        QTest::newRow("null among the weak subjects") << "weakSubjectIds"
                                                      << "[null]";
    }
    void unreadableSettingsGiveNone()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        Json json = goldenSettings();
        // The empty value stands for removal because it is not a JSON text, so no row could need
        // it as a real value.
        if (value.isEmpty())
            json.erase(key.toStdString());
        else
            json[key.toStdString()] = parseJson(value);
        QVERIFY_THROWS_EXCEPTION(AppError, StudyPlanSettings::fromJson(json));

        TempUserDb database;
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // Written straight to the cache under the repository's own key. saveSettings takes
        // finished settings and could not store a broken form.
        awaitTask(CacheDb().create(Cache(StudyPlanRepository::cacheKey(), QString::fromUtf8(jsonText(json))),
                                   CacheScope::user));
        // The same content that makes fromJson throw above must come out of the repository as no
        // settings, without an exception.
        QVERIFY(!awaitTask(StudyPlanRepository().getSettings()));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    void repositoryKeepsProfilesApart()
    {
        TempUserDb database;
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // Nothing has been stored for this user yet, and that too gives an empty result.
        QVERIFY(!awaitTask(StudyPlanRepository().getSettings()));
        awaitTask(StudyPlanRepository().saveSettings(StudyPlanSettings::fromJson(goldenSettings())));
        // Reads the raw row instead of going through getSettings, to pin down the key, the user
        // scope and the exact text that saveSettings writes.
        const std::optional<Cache> row =
            awaitTask(CacheDb().fetchByKey(StudyPlanRepository::cacheKey(), CacheScope::user));
        QCOMPARE(row->value, QString::fromUtf8(jsonText(goldenSettings())));

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        QVERIFY(!awaitTask(StudyPlanRepository().getSettings()));
        // The text is valid JSON but an array. It goes under the same key as usr_a's settings, so
        // the read after the switch back also shows that the two rows do not overwrite each other.
        awaitTask(CacheDb().create(Cache(StudyPlanRepository::cacheKey(), QStringLiteral("[1,2]")), CacheScope::user));
        QVERIFY(!awaitTask(StudyPlanRepository().getSettings())); // not an object

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        const std::optional<StudyPlanSettings> back = awaitTask(StudyPlanRepository().getSettings());
        QVERIFY(back);
        QCOMPARE(back->targetScore, qint64(280));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }

    void studyTodayFollowsTheClock_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<bool>("studies");
        // Sunday is day 7 in the list as it is in Qt.
        QTest::newRow("Sunday with 7") << QDate(2026, 3, 15) << QList<int> { 1, 7 } << true;
        // All other days are listed, so a Sunday taken for one of its neighbours would be noticed.
        QTest::newRow("Sunday without 7") << QDate(2026, 3, 15) << QList<int> { 1, 2, 3, 4, 5, 6 } << false;
        QTest::newRow("Monday with 1") << monday << QList<int> { 1 } << true;
        QTest::newRow("no study days") << monday << QList<int> {} << false;
    }
    void studyTodayFollowsTheClock()
    {
        QFETCH(QDate, day);
        QFETCH(QList<int>, days);
        QFETCH(bool, studies);
        // One second before midnight still belongs to the day under test.
        clock->set(QDateTime(day, QTime(23, 59, 59)));
        QCOMPARE(planSettings(7, "mixed", 60, {}, {}, days).hasStudyToday(), studies);
    }

    void dashboardStateReadableFromQml()
    {
        StudyPlanDashboardState state;
        state.settings = StudyPlanSettings::fromJson(goldenSettings());
        StudyPlanTask task;
        // The task gets no subject, which QML has to see as null. The script compares with ===, so
        // undefined would not do.
        task.title = QStringLiteral("Rest day");
        task.minutes = 10;
        state.tasks = { task };
        state.dueReviewCount = 4;
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // The bindings read s and e as soon as the object exists, so both are handed over as
        // initial properties rather than set afterwards.
        component.setData(
            "import QtQml\nQtObject {\n property var s\n property var e\n"
            " property string first: s.tasks[0].title + ' ' + s.tasks[0].minutes + ' ' + s.continueTask.title\n"
            " property bool noSubject: s.tasks[0].subjectId === null\n"
            " property string exam: s.settings.targetExam + ' ' + s.dueReviewCount\n"
            " property bool emptyHasNothing: e.continueTask === null && e.tasks.length === 0 && !e.hasSettings"
            " && e.weakestTopicTitle === null\n}",
            QUrl());
        // The caller owns the created object. If the script cannot be compiled or created the
        // pointer is null, and the component's error text is shown.
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            { { "s", QVariant::fromValue(state) }, { "e", QVariant::fromValue(StudyPlanDashboardState::empty()) } }));
        QVERIFY2(object, qPrintable(component.errorString()));
        // The title appears twice because the first task is also the one to continue with.
        QCOMPARE(object->property("first").toString(), QStringLiteral("Rest day 10 Rest day"));
        QVERIFY(object->property("noSubject").toBool());
        QCOMPARE(object->property("exam").toString(), QStringLiteral("UTME 4"));
        QVERIFY(object->property("emptyHasNothing").toBool());
    }

    // --- generator ---

    void noSettingsGiveTheEmptyState()
    {
        FakeContent content;
        FakePlanReads reads;
        // Without settings the state has to be empty before a source is asked: no content call and
        // no count of due questions.
        const StudyPlanDashboardState state = awaitTask(StudyPlanGenerator().build(std::nullopt));
        QVERIFY(!state.settings);
        QVERIFY(state.tasks.empty());
        QVERIFY(content.calls.isEmpty());
        QCOMPARE(reads.dueCounts, 0);
    }

    void plans_data()
    {
        QTest::addColumn<qint64>("examContentId");
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<QList<int>>("days");
        QTest::addColumn<QList<qint64>>("dueAt"); // count, subject, topic of the first due question
        QTest::addColumn<QStringList>("tasks");
        // Written as "topic title/subject title", or empty if no weakest topic is expected.
        QTest::addColumn<QString>("weakest");

        const QList<int> weekdays { 1, 2, 3, 4, 5 };
        // Subject 1, topic 11, 20 minutes. With no tallies, Algebra counts as the weakest topic
        // because it is the first of the equal ones.
        const QString practiceMth = QStringLiteral("Practice 20 MTH questions|Focus on Algebra.|1|11|20");
        const QString readMotion =
            QStringLiteral("Read Motion, then answer 10 related questions|") + reading + QStringLiteral("|2|21|20");
        QTest::newRow("study day, nothing due")
            << qint64(7) << "mixed" << 60 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> {}
            << QStringList { practiceMth, readMotion,
                             "Take a 30-minute mixed MTH speed drill|" + drillNothingDue + "|2|-|30" }
            << "Algebra/Mathematics";
        // Saturday and Sunday only, so Monday gives a single 10-minute task although 3 questions
        // are due. The weakest topic is still worked out.
        QTest::newRow("rest day") << qint64(7) << "mixed" << 60 << QList<qint64> { 1, 2 } << QList<int> { 6, 7 }
                                  << QList<qint64> { 3, 2, 21 }
                                  << QStringList { "Rest day|No study session is scheduled for today. You can still "
                                                   "continue with a light review.|-|-|10" }
                                  << "Algebra/Mathematics";
        // The review task stops at 12 questions although 30 are due, and its subject and topic are
        // those of the first due question.
        QTest::newRow("30 due at 60 minutes")
            << qint64(7) << "quickDrills" << 60 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> { 30, 2, 21 }
            << QStringList { "Review 12 missed PHY questions|Review missed questions from Motion.|2|21|15", practiceMth,
                             readMotion }
            << "Algebra/Mathematics";
        // One minute more per day than in the row above lifts the review from 15 to 25 minutes;
        // the other two tasks stay the same.
        QTest::newRow("30 due at 61 minutes")
            << qint64(7) << "quickDrills" << 61 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> { 30, 2, 21 }
            << QStringList { "Review 12 missed PHY questions|Review missed questions from Motion.|2|21|25", practiceMth,
                             readMotion }
            << "Algebra/Mathematics";
        // Exam content 8 has no courses, so the review names no subject or topic although the
        // first due question has both. Practice and reading drop out.
        QTest::newRow("due without plan subjects")
            << qint64(8) << "mixed" << 60 << QList<qint64> { 1 } << weekdays << QList<qint64> { 30, 2, 21 }
            << QStringList { "Review 12 missed questions|Retry recent missed questions and check the "
                             "explanations.|-|-|15" }
            << "";
        QTest::newRow("nothing due without plan subjects")
            << qint64(8) << "mixed" << 60 << QList<qint64> {} << weekdays << QList<qint64> {}
            << QStringList { "Take a 30-minute mixed mixed speed drill|" + drillNothingDue + "|-|-|30" } << "";
        // The due question's subject 9 is not in the plan, so the review goes to MTH, without a
        // topic. Flashcards take 15 minutes where practice questions take 20.
        QTest::newRow("due in no plan subject, without topic")
            << qint64(7) << "flashcards" << 60 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> { 5, 9, 0 }
            << QStringList { "Review 5 missed MTH questions|Retry recent missed questions and check the "
                             "explanations.|1|-|15",
                             "Revise MTH with flashcards|Focus on Algebra.|1|11|15", readMotion }
            << "Algebra/Mathematics";
        // The full practice takes the place of the topic practice and lasts 60 minutes.
        QTest::newRow("fullCbt: three tasks, no drill")
            << qint64(7) << "fullCbt" << 60 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> { 2, 1, 12 }
            << QStringList { "Review 2 missed MTH questions|Review missed questions from Geometry.|1|12|15",
                             "Take a full MTH CBT practice|Use this to improve exam stamina and timing.|1|-|60",
                             readMotion }
            << "Algebra/Mathematics";
        // Due questions as in the fullCbt row. Here the drill is added, and its text gives the
        // number of waiting reviews.
        QTest::newRow("mixed: the drill as a fourth task")
            << qint64(7) << "mixed" << 60 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> { 2, 1, 12 }
            << QStringList { "Review 2 missed MTH questions|Review missed questions from Geometry.|1|12|15",
                             practiceMth, readMotion,
                             "Take a 30-minute mixed MTH speed drill|2 reviews are waiting. Add a timed drill after "
                             "review.|2|-|30" }
            << "Algebra/Mathematics";
        // The first task becomes a reading of the weakest topic, with a description that differs
        // from the ordinary reading task.
        QTest::newRow("topicStudy") << qint64(7) << "topicStudy" << 60 << QList<qint64> { 1, 2 } << weekdays
                                    << QList<qint64> {}
                                    << QStringList { "Read Algebra, then answer 10 related questions|This is currently "
                                                     "your weakest topic.|1|11|20",
                                                     readMotion,
                                                     "Take a 30-minute mixed MTH speed drill|" + drillNothingDue
                                                         + "|2|-|30" }
                                    << "Algebra/Mathematics";
        // Reading shrinks from 20 to 10 minutes compared with the 60-minute plan, while the drill
        // still lasts 30.
        QTest::newRow("45 minutes")
            << qint64(7) << "mixed" << 45 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> {}
            << QStringList { practiceMth, "Read Motion, then answer 10 related questions|" + reading + "|2|21|10",
                             "Take a 30-minute mixed MTH speed drill|" + drillNothingDue + "|2|-|30" }
            << "Algebra/Mathematics";
        // Together with the row above this places the change of the drill between 40 and 45
        // minutes a day: 40 gives 15, 45 gives 30.
        QTest::newRow("40 minutes: a 15-minute drill")
            << qint64(7) << "mixed" << 40 << QList<qint64> { 1, 2 } << weekdays << QList<qint64> {}
            << QStringList { practiceMth, "Read Motion, then answer 10 related questions|" + reading + "|2|21|10",
                             "Take a 15-minute mixed MTH speed drill|" + drillNothingDue + "|2|-|15" }
            << "Algebra/Mathematics";
        // The first four subjects of the content; Monday picks the second for reading; the drill
        // names the subject whose code holds "eng".
        QTest::newRow("no selected subject in the content")
            << qint64(7) << "mixed" << 60 << QList<qint64> { 99 } << weekdays << QList<qint64> {}
            << QStringList { practiceMth, readMotion,
                             "Take a 30-minute mixed Eng speed drill|" + drillNothingDue + "|2|-|30" }
            << "Algebra/Mathematics";
    }
    void plans()
    {
        QFETCH(qint64, examContentId);
        QFETCH(QString, style);
        QFETCH(int, minutes);
        QFETCH(QList<qint64>, selected);
        QFETCH(QList<int>, days);
        QFETCH(QList<qint64>, dueAt);
        QFETCH(QStringList, tasks);
        QFETCH(QString, weakest);
        // The three fakes are declared before the build and live until the end of the row, so the
        // generator meets no other source of content, reads or tallies.
        FakeContent content;
        fillContent(content);
        FakePlanReads reads;
        TopicScores scores;
        // A row has either no entry or all three. Without this test the indexes below would run
        // past the end of an empty list.
        if (!dueAt.isEmpty())
            reads.setDue(int(dueAt[0]), dueAt[1], dueAt[2]);

        const StudyPlanDashboardState state =
            awaitTask(StudyPlanGenerator().build(planSettings(examContentId, style, minutes, selected, {}, days)));

        QCOMPARE(describeTasks(state.tasks), tasks);
        // The state reports every due question, for example 30, even where the review task asks
        // for only 12.
        QCOMPARE(state.dueReviewCount, int(reads.due.size()));
        // The slash appears only with a subject, so a plan without a weakest topic compares equal
        // to the empty text.
        QCOMPARE(state.weakestTopicTitle.value_or(QString())
                     + (state.weakestTopicSubject ? "/" + *state.weakestTopicSubject : QString()),
                 weakest);
        QCOMPARE(state.continueTask().has_value(), !tasks.isEmpty());
        QCOMPARE(state.settings->examContentId, examContentId);
        for (const StudyPlanTask &task : state.tasks)
            QCOMPARE(task.examContentId, examContentId);
        // Each source once; the due questions only on a study day.
        QCOMPARE(content.calls,
                 QStringList { QStringLiteral("listCoursesWithTopicsAndSessions %1").arg(examContentId) });
        QCOMPARE(reads.dueCounts, 1);
        QCOMPARE(reads.streakReads, 1);
        // The clock is still on Monday, so the rest-day row, with days 6 and 7, must not fetch the
        // questions, while dueCounts above is 1 there too.
        QCOMPARE(reads.dueFetches, days.contains(monday.dayOfWeek()) ? 1 : 0);
    }

    void weakestTopic_data()
    {
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<QList<qint64>>("weak");
        QTest::addColumn<QString>("tallies");
        QTest::addColumn<QString>("weakest");
        QTest::addColumn<QList<qint64>>("searchOrder");
        // Algebra scores 4 of 5, so 80. Geometry is untouched and counts 101, and untouched Motion
        // counts 71 because its subject is weak, so Motion is lowest. The weak subject is also
        // searched first.
        QTest::newRow("80 vs untouched weak (71) vs untouched (101)")
            << QList<qint64> { 1, 2, 3 } << QList<qint64> { 2 } << "11:5/4"
            << "Motion/Physics" << QList<qint64> { 2, 1, 3 };
        // Algebra and Geometry both have 80 and untouched Motion 101; Comprehension wins with 71.
        // Subject 3 moves to the front of the search and the others keep their order.
        QTest::newRow("the same with the weak subject last")
            << QList<qint64> { 1, 2, 3 } << QList<qint64> { 3 } << "11:5/4,12:10/8"
            << "Comprehension/Eng" << QList<qint64> { 3, 1, 2 };
        // Geometry has 7 of 10, so 70, just below the 71 of the untouched weak topic. Being weak
        // therefore does not win against every measured result.
        QTest::newRow("70 beats an untouched weak topic") << QList<qint64> { 1, 2 } << QList<qint64> { 2 } << "12:10/7"
                                                          << "Geometry/Mathematics" << QList<qint64> { 2, 1 };
        // Both topics stand at 50, from 1 of 2 and 2 of 4. An equal score does not replace the one
        // found earlier, so the search order decides.
        QTest::newRow("equal scores: weak subject met first")
            << QList<qint64> { 1, 2 } << QList<qint64> { 2 } << "11:2/1,21:4/2"
            << "Motion/Physics" << QList<qint64> { 2, 1 };
        // The tallies of the row above, but no weak subject: course 1 is now searched first and
        // Algebra stays.
        QTest::newRow("equal scores: list order") << QList<qint64> { 1, 2 } << QList<qint64> {} << "11:2/1,21:4/2"
                                                  << "Algebra/Mathematics" << QList<qint64> { 1, 2 };
        QTest::newRow("all untouched: the first topic") << QList<qint64> { 2, 5 } << QList<qint64> {} << ""
                                                        << "Motion/Physics" << QList<qint64> { 2, 5 };
        // CHM has an empty topic list, so no topic is asked for and the result stays empty, even
        // though the subject is marked weak.
        QTest::newRow("subjects without topics are skipped") << QList<qint64> { 4 } << QList<qint64> { 4 } << ""
                                                             << "" << QList<qint64> {};
    }
    void weakestTopic()
    {
        QFETCH(QList<qint64>, selected);
        QFETCH(QList<qint64>, weak);
        QFETCH(QString, tallies);
        QFETCH(QString, weakest);
        QFETCH(QList<qint64>, searchOrder);
        FakeContent content;
        fillContent(content);
        FakePlanReads reads;
        TopicScores scores;
        scores.read(tallies);
        const StudyPlanDashboardState state =
            awaitTask(StudyPlanGenerator().build(planSettings(7, "mixed", 60, selected, weak, { 1 })));
        QCOMPARE(state.weakestTopicTitle.value_or(QString())
                     + (state.weakestTopicSubject ? "/" + *state.weakestTopicSubject : QString()),
                 weakest);
        // Also guards the order where the winner would not reveal it, as in the row where Geometry
        // wins from the second subject searched.
        QCOMPARE(scores.analysedCourses, searchOrder);
    }

    void readingSubject_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<QList<qint64>>("weak");
        QTest::addColumn<QString>("reading");
        // A weak subject is read regardless of the weekday; the Tuesday row gives the same result.
        // Only without one does the rotation decide.
        QTest::newRow("weak B on Monday") << monday << QList<qint64> { 1, 2 } << QList<qint64> { 2 } << "Motion";
        QTest::newRow("weak B on Tuesday")
            << monday.addDays(1) << QList<qint64> { 1, 2 } << QList<qint64> { 2 } << "Motion";
        // The three rotation rows fit the weekday number modulo the number of subjects, counted
        // from 0: Monday 1 gives the second, Tuesday 2 the third, Wednesday 3 modulo 3 = 0 the
        // first.
        QTest::newRow("rotation, Monday: second")
            << monday << QList<qint64> { 1, 2, 5 } << QList<qint64> {} << "Motion";
        QTest::newRow("rotation, Tuesday: third")
            << monday.addDays(1) << QList<qint64> { 1, 2, 5 } << QList<qint64> {} << "Cells";
        QTest::newRow("rotation, Wednesday: first")
            << monday.addDays(2) << QList<qint64> { 1, 2, 5 } << QList<qint64> {} << "Algebra";
        // The weak subject is chosen but has nothing to read. The task is left out instead of
        // passing to another subject.
        QTest::newRow("next subject without topics: no reading")
            << monday << QList<qint64> { 1, 4 } << QList<qint64> { 4 } << "";
    }
    void readingSubject()
    {
        QFETCH(QDate, day);
        QFETCH(QList<qint64>, selected);
        QFETCH(QList<qint64>, weak);
        QFETCH(QString, reading);
        clock->set(QDateTime(day, QTime(7, 0)));
        FakeContent content;
        fillContent(content);
        FakePlanReads reads;
        TopicScores scores;
        // All seven days are study days, so moving the clock changes only the subject and never
        // leads to a rest day.
        const StudyPlanDashboardState state = awaitTask(
            StudyPlanGenerator().build(planSettings(7, "quickDrills", 60, selected, weak, { 1, 2, 3, 4, 5, 6, 7 })));
        QString read;
        for (const StudyPlanTask &task : state.tasks) {
            // The fetched column hides the constant of the same name, hence the leading ::. From
            // "Read Motion, then answer 10 related questions" the part before the comma is kept,
            // and dropping its first five characters leaves "Motion".
            if (task.description == ::reading)
                read = task.title.section(QLatin1Char(','), 0, 0).mid(5);
        }
        QCOMPARE(read, reading);
    }

    void speedDrill_data()
    {
        QTest::addColumn<QList<qint64>>("selected");
        QTest::addColumn<int>("due");
        QTest::addColumn<qint64>("streak");
        QTest::addColumn<QString>("drill");
        // "Eng" is found whatever its case and although it stands second in the plan.
        QTest::newRow("eng in any case, second")
            << QList<qint64> { 1, 3 } << 0 << qint64(0) << "Take a 30-minute mixed Eng speed drill|" + drillNothingDue;
        // Subject 2 is selected first, yet MTH is named: the order is that of the content, not of
        // the selection.
        QTest::newRow("no eng: the first")
            << QList<qint64> { 2, 1 } << 0 << qint64(0) << "Take a 30-minute mixed MTH speed drill|" + drillNothingDue;
        QTest::newRow("a streak")
            << QList<qint64> { 1, 2 } << 0 << qint64(5)
            << "Take a 30-minute mixed MTH speed drill|Keep your 5-day streak active with a timed mixed practice.";
        // With 3 due and a streak of 5 the text speaks of the reviews and does not mention the
        // streak.
        QTest::newRow("due beats the streak")
            << QList<qint64> { 1, 2 } << 3 << qint64(5)
            << "Take a 30-minute mixed MTH speed drill|3 reviews are waiting. Add a timed drill after review.";
    }
    void speedDrill()
    {
        QFETCH(QList<qint64>, selected);
        QFETCH(int, due);
        QFETCH(qint64, streak);
        QFETCH(QString, drill);
        FakeContent content;
        fillContent(content);
        FakePlanReads reads;
        TopicScores scores;
        // For the rows with 0 due this leaves the queue empty, so the subject and topic play no
        // part.
        reads.setDue(due, 1, 11);
        reads.streak = streak;
        const StudyPlanDashboardState state =
            awaitTask(StudyPlanGenerator().build(planSettings(7, "mixed", 60, selected, {}, { 1 })));
        // The drill is the last task of a mixed plan. Only title and description are kept, as ids
        // and minutes are covered by plans().
        QCOMPARE(describeTasks(state.tasks).last().section(QLatin1Char('|'), 0, 1), drill);
    }

    void failingReadFailsTheBuild()
    {
        FakeContent content;
        // The error has to come out of the build with its own message, not turn into an empty plan
        // that looks like a day without tasks.
        content.failing[7] = true;
        FakePlanReads reads;
        QCOMPARE(failureOf(StudyPlanGenerator().build(planSettings(7, "mixed", 60, {}, {}, { 1 }))),
                 QStringLiteral("The content cannot be read"));
    }

    // --- the home page's study-plan card ---

    void cardShowsTodaysPlan()
    {
        TempUserDb database;
        FakeContent content;
        fillContent(content);
        AppState appState;
        User a(QStringLiteral("usr_a"), QStringLiteral("0801"), QStringLiteral("A"));
        a.localUserId = QStringLiteral("usr_a");
        User b(QStringLiteral("usr_b"), QStringLiteral("0802"), QStringLiteral("B"));
        b.localUserId = QStringLiteral("usr_b");
        // The active profile and the user id of the service are set together, here and in the
        // switch further down, so that both name the same learner.
        appState.activeProfile = a;
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        awaitTask(StudyPlanRepository().saveSettings(planSettings(7, "mixed", 60, { 1, 2 }, {}, { 1 })));

        StudyPlanCardController card;
        card.setAppState(&appState);
        awaitTask(card.loadPlan());
        const StudyPlanDashboardState state = card.planState();
        QCOMPARE(describeTasks(state.tasks).first(),
                 QStringLiteral("Practice 20 MTH questions|Focus on Algebra.|1|11|20"));
        // Practice, reading and drill. The new database holds no due questions, so there is no
        // review task.
        QCOMPARE(state.tasks.size(), std::size_t(3));

        // Another learner becomes active while the plan is being built (as its content is read):
        // nothing of the first learner's plan is shown.
        StudyPlanCardController second;
        second.setAppState(&appState);
        // The switch happens inside the content read, after loadPlan has begun for usr_a, so the
        // controller must notice the change before it shows what it has built.
        content.onCall = [&](const QString &) {
            appState.activeProfile = b;
            ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        };
        awaitTask(second.loadPlan());
        // Removes the hook, which refers to local objects, so that later content reads do not
        // switch the user again.
        content.onCall = {};
        // Makes sure the hook really ran; without the switch the empty plan below would say
        // nothing about a change of learner.
        QCOMPARE(ActiveUserService::instance().localUserId(), std::optional<QString>(QStringLiteral("usr_b")));
        QVERIFY(!second.planState().hasSettings());
        QVERIFY(second.planState().tasks.empty());

        // init and cleanup handle only the clock in this class, so the active user is cleared
        // here.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
};

// The include below brings in the meta-object code, which is needed because the Q_OBJECT class is
// declared in a source file and not in a header.
BP_TEST_MAIN(TestStudyPlan)
#include "test_study_plan.moc"
