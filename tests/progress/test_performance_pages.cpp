// The subject and topic performance pages, the readiness estimate and its invitation: the bands and
// figures in C++, and the real pages loaded in the application root over a content reader in memory
// and the real user database (answers dated by the FakeClock). With BP_SHOT_DIR set, pictures of
// the pages are saved there (run under Xvfb for faithful ones).
#include "asset_folder_fixture.h"
#include "answering_chooser.h"
#include "contrast_ratio.h"
#include "screenshots.h"
#include "../storage/database/db_test_support.h"
#include "installed_readers.h"
#include "test_registry.h"

#include "core/dialogs/dialog_service.h"
#include "shell/home/background_actions_handler.h"
#include "core/platform/platform_folders.h"
#include "core/routes/router.h"
#include "core/theme/app_semantic_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/util/message_service.h"
#include "core_waits.h"
#include "fake_file_reader.h"
#include "fake_time.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "model/page_args/course_performance_dto.h"
#include "model/page_args/list_page_args.h"
#include "model/practice/question_attempt.h"
#include "profile_fixture.h"
#include "progress_pages.h"
#include "progress/analysis/course_performance_controller.h"
#include "progress/analysis/overall_readiness_controller.h"
#include "progress/analysis/performance_card_model.h"
#include "progress/analysis/performance_format.h"
#include "progress/analysis/readiness.h"
#include "progress/analysis/score_prediction.h"
#include "progress/analysis/topic_performance_controller.h"
#include "progress/analysis/topic_performance_detail_controller.h"
#include "progress/progress_install.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "key_walk.h"
#include "storage/practice/cache_handler.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

using namespace dbtest;

namespace {

// What a performance page shows: "loading", "error", "empty" or "ready".
template <typename Controller>
QString performancePageState(const Controller *controller)
{
    // The order decides when several hold: loading hides an earlier error or emptiness, and an
    // error hides emptiness.
    if (controller->loading())
        return QStringLiteral("loading");
    if (!controller->errorText().isEmpty())
        return QStringLiteral("error");
    return controller->empty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QDateTime learnerTime(int y, int m, int d, int h = 12)
{
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}

// Belongs to exam content 7, the one Learner's package holds and the tests fill. With an empty
// list the topics stay as the constructor left them.
Course performanceCourse(qint64 id, const char *code, std::vector<Topic> topics = {})
{
    Course made(id, QString::fromLatin1(code));
    made.exam_content_id = 7;
    if (!topics.empty())
        made.topics = std::move(topics);
    return made;
}

Topic performanceTopic(qint64 id, qint64 courseId, const QString &title, qint64 questions)
{
    Topic made(id, courseId, title);
    made.questions_count = questions;
    return made;
}

// A user database in a temporary folder with the active learner "usr_a", the content of exam
// content 7 in memory, an active package holding it and the learner's chosen subjects.
struct Learner
{
    // The members are constructed before this body runs, so the database, clock and stores are in
    // place when the learner becomes active. The package source comes last.
    Learner()
        : clock(learnerTime(2025, 3, 10, 9))
    {
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        auto made = std::make_shared<Package>();
        made->id = 3;
        ExamContent examContent;
        examContent.id = 7;
        made->exam_contents.push_back(examContent);
        package = made;
        // The provider holds its own shared pointer to the package, so its answer does not hang on
        // the package member.
        packageSource.emplace([made] { return made; });
    }
    // Undoes the constructor in reverse while the members still live: the database is destroyed
    // only after the package source is gone and no learner is active.
    ~Learner()
    {
        packageSource.reset();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
    // Replaces the earlier choice for exam content 7. The ids are stored as decimal text, the form
    // the analysis requires, and in the given order, which the subject page follows.
    void choose(const QList<qint64> &ids)
    {
        SubjectChoices chosen;
        for (qint64 id : ids)
            chosen.push_back({ QString::number(id), QStringLiteral("Subject %1").arg(id) });
        stores.subjects[7] = chosen;
    }
    // correct of total answers (each to its own question) in one subject and topic.
    void answers(qint64 courseId, qint64 topicId, int correct, int total)
    {
        for (int i = 0; i < total; ++i) {
            // The question number keeps counting across calls, so no two answers share a question:
            // 9 answers for one subject take questions 1 to 9, and the next call starts at 10.
            QuestionAttempt attempt(courseId, courseId * 100, ++question, QStringLiteral("A"), std::chrono::seconds(20),
                                    i < correct ? 1 : 0);
            attempt.topic_id = topicId;
            awaitTask(QuestionAttemptDb().create(attempt));
        }
    }

    // Members are destroyed in reverse order of declaration, so the database, declared first, goes
    // last.
    TempUserDb database;
    FakeClock clock;
    FakeContent content;
    MemoryPackageStores stores;
    std::shared_ptr<Package> package;
    std::optional<InstalledActivePackage> packageSource;
    qint64 question = 0;
};

// Searches only the page on top. Dialogs and open menus are looked up from the window's content
// item instead.
QQuickItem *visibleItem(const QString &name)
{
    return itemNamed(topPage(), name, ItemVisibility::VisibleOnly);
}

// Keeps the order in which itemsNamed finds the items; the tests take it as the order of the cards
// when they use first() or an index.
QList<QQuickItem *> visibleItems(const QString &name)
{
    QList<QQuickItem *> shown;
    for (QQuickItem *item : itemsNamed(topPage(), name)) {
        if (item->isVisible())
            shown << item;
    }
    return shown;
}

// A missing item gives a marker text with its name, so a comparison fails with a readable message
// instead of a null pointer. Unlike visibleItem, it also finds items that are not visible.
QString textBelow(QQuickItem *root, const QString &name)
{
    QQuickItem *item = itemNamed(root, name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

// Looks by object name among the children of the page on top, and gives null when there is no page
// or no such controller. A controller of a page lower in the stack is not found, so tests keep its
// pointer before they open the next page.
template <typename T>
T *controllerOf(const QString &name)
{
    return topPage() ? topPage()->findChild<T *>(name) : nullptr;
}

// Clicks the item once it has stopped moving.
void clickShown(QQuickItem *item)
{
    // In a helper, QVERIFY returns from the helper only: the failure is recorded and the calling
    // test goes on to its next line.
    QVERIFY(item && item->isVisible());
    QVERIFY(clickItem(item));
}

// The root item gets its size along with the window, and the layout is awaited, so positions read
// afterwards belong to the new size.
void resizeView(QmlView &view, int width, int height = 720)
{
    view.window().resize(width, height);
    view.root()->setSize(QSizeF(width, height));
    QVERIFY(waitSettled(view.root()));
}

void shootPage(QmlView &view, const QString &name)
{
    QVERIFY(screenshots::save(view, name + QStringLiteral(".png")));
}

// Empty if no message has been shown or the last one carries no text.
QString lastMessage()
{
    return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
}

// The page takes its arguments as a shared pointer in a QVariant; here only the exam content's id
// is filled in.
std::shared_ptr<CoursePerformanceDto> dtoFor(qint64 examContentId)
{
    auto dto = std::make_shared<CoursePerformanceDto>();
    dto->examContentId = examContentId;
    return dto;
}

}

// Tests with stored answers create their Learner before the view. Locals are destroyed in reverse,
// so the pages go while the database, content and active package still exist.
class TestPerformancePages : public QObject
{
    Q_OBJECT

    QTemporaryDir dataRoot;

    // Opens the subject page above the About page and returns when its loading has ended. That may
    // be in any of the other three states, so callers check which one they got. Subjects, choices
    // and answers must be set up before the call, as the page reads them while it opens.
    std::unique_ptr<QmlView> openCoursePage(qint64 examContentId = 7)
    {
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("course-performance-page"), QVariant::fromValue(dtoFor(examContentId)));
        auto *performance = controllerOf<CoursePerformanceController>(QStringLiteral("coursePerformanceController"));
        // Running out of time only warns; the caller's own checks then fail on the page's state.
        if (!performance
            || !QTest::qWaitFor([performance] { return performancePageState(performance) != QLatin1String("loading"); },
                                10000))
            qWarning() << "the subject page did not load";
        return view;
    }
    // Looked up afresh at each call, because the controller belongs to the topics page: it is null
    // until that page is on top and again once another page covers it.
    static TopicPerformanceController *topicController()
    {
        return controllerOf<TopicPerformanceController>(QStringLiteral("topicPerformanceController"));
    }
    // Waits for the controller as well as for its loading, since the page may not be there right
    // after the click that opens it.
    static bool waitForTopics()
    {
        return QTest::qWaitFor(
            [] { return topicController() && performancePageState(topicController()) != QLatin1String("loading"); },
            10000);
    }
    // Accepts the open confirmation dialog.
    static void confirm(QmlView &view)
    {
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QQuickItem *button =
            itemNamed(view.window().contentItem(), QStringLiteral("dialogContinue"), ItemVisibility::VisibleOnly);
        clickShown(button);
    }

private slots:
    // The variable must be set before applyDataRoot is called, and both must precede
    // installProgress and the first page, so that the program's files land in the temporary
    // folder.
    void initTestCase()
    {
        qputenv("BP_DATA_ROOT", dataRoot.filePath(QStringLiteral("root")).toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        installProgress();
    }
    // Runs after each test and each data row, failed ones included. Dialogs, chooser sources and
    // theme are held by singletons that outlive a test, so what one leaves behind would change the
    // next.
    void cleanup()
    {
        // Dialogs can lie on top of each other, so they are closed one by one until none is left.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        ExamContentChooser::setDefaultSources({});
        Theme::instance().setTextScale(1.0);
        Theme::instance().setModeName(QStringLiteral("light"));
    }

    // The band of a tally at its edges: the shown score is rounded, the band is not.
    void bands_data()
    {
        // The score is correct answers over all questions, not over attempts: 496 correct of 1000
        // questions is 49.6 although only 600 were tried. It is shown as "50%" but stays in the
        // band below 50.
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QString>("attempted");
        // With no attempts the status says so, whatever the score's band would be.
        QTest::newRow("no attempts") << 0 << 0 << 40 << "0%"
                                     << "Not started yet" << 0.0 << "0/40";
        QTest::newRow("49.6 shows 50 but needs practice") << 600 << 496 << 1000 << "50%"
                                                          << "Needs more practice" << 0.496 << "600/1000";
        QTest::newRow("exactly 50") << 600 << 500 << 1000 << "50%"
                                    << "Making progress" << 0.5 << "600/1000";
        // Both limits belong to the upper band: exactly 50 is already "Making progress" and
        // exactly 70 already "Strong performance".
        QTest::newRow("exactly 70") << 800 << 700 << 1000 << "70%"
                                    << "Strong performance" << 0.7 << "800/1000";
        // 12 correct of 5 questions would be 240 percent. Score and fill are held at 100 percent
        // and 1.0, while the attempted text keeps the raw 10/5.
        QTest::newRow("over 100: full") << 10 << 12 << 5 << "100%"
                                        << "Strong performance" << 1.0 << "10/5";
    }
    void bands()
    {
        QFETCH(int, attempts);
        QFETCH(int, correct);
        QFETCH(int, questions);
        const QVariantMap card = PerformanceFormat::card(QStringLiteral("MTH"), QStringLiteral("MTH topic performance"),
                                                         UserPerformance(attempts, correct, questions));
        QFETCH(QString, score);
        QCOMPARE(card.value("scoreText").toString(), score);
        QFETCH(QString, status);
        QCOMPARE(card.value("statusText").toString(), status);
        QFETCH(double, fill);
        QCOMPARE(card.value("fill").toDouble(), fill);
        QFETCH(QString, attempted);
        QCOMPARE(card.value("attemptedText").toString(), attempted);
        // The spoken text names the subject, then the status, then the score, so a screen reader
        // gives the meaning before the number; it closes with what a press will open.
        QVERIFY(card.value("spoken").toString().startsWith(QStringLiteral("MTH. ") + card.value("statusText").toString()
                                                           + QStringLiteral(". Score ")));
        QVERIFY(card.value("spoken").toString().endsWith(QStringLiteral("percent. Open MTH topic performance.")));
    }

    // A theme that leaves a semantic colour undefined falls back to its colour scheme.
    void statusColoursFallBack()
    {
        ColorScheme scheme;
        scheme.primary = QColor("#111111");
        scheme.secondary = QColor("#222222");
        scheme.tertiary = QColor("#333333");
        scheme.error = QColor("#444444");
        const AppSemanticColors full = AppSemanticColors::light();
        // The last two arguments are the attempts and the score. With 0 attempts the score is not
        // looked at; otherwise 80, 60 and 10 stand for the three bands.
        QCOMPARE(performanceStatusColor(full, scheme, 0, 0), full.info);
        QCOMPARE(performanceStatusColor(full, scheme, 5, 80), full.success);
        QCOMPARE(performanceStatusColor(full, scheme, 5, 60), full.warning);
        QCOMPARE(performanceStatusColor(full, scheme, 5, 10), full.danger);
        // Value-initialised, so each of its colours is an invalid QColor, which is what
        // "undefined" means here.
        const AppSemanticColors none {};
        QCOMPARE(performanceStatusColor(none, scheme, 0, 0), scheme.primary);
        QCOMPARE(performanceStatusColor(none, scheme, 5, 80), scheme.primary);
        QCOMPARE(performanceStatusColor(none, scheme, 5, 60), scheme.tertiary);
        QCOMPARE(performanceStatusColor(none, scheme, 5, 10), scheme.error);
        // With the tertiary colour undefined too, the middle band falls one step further, to
        // secondary. The readiness band "building" takes the same path.
        scheme.tertiary = QColor();
        QCOMPARE(performanceStatusColor(none, scheme, 5, 60), scheme.secondary);
        QCOMPARE(readinessBandColor(none, scheme, ReadinessBand::building), scheme.secondary);
        QCOMPARE(readinessBandColor(full, scheme, ReadinessBand::reached), full.success);
    }

    void readinessOverview_data()
    {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<double>("coverage");
        QTest::addColumn<double>("attempts");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("fill");
        // Below a coverage of 70 the estimate is the coverage: 69.9 is shown as "70%", yet the
        // status still asks for more coverage, because it goes by the unrounded value.
        QTest::newRow("coverage 69.9 limits 90") << 90.0 << 69.9 << 10.0 << "70%"
                                                 << "More practice coverage needed" << 0.699;
        // From exactly 70 on, the estimate is the accuracy, here 55, even though it is lower than
        // the coverage.
        QTest::newRow("coverage 70 gives accuracy") << 55.0 << 70.0 << 10.0 << "55%"
                                                    << "Coverage target reached" << 0.55;
        // Without attempts the estimate is a dash instead of "0%", which would read as a bad
        // result.
        QTest::newRow("no data") << 0.0 << 0.0 << 0.0 << "—"
                                 << "Not enough practice data yet" << 0.0;
        // A coverage of 150 counts as reached, so the accuracy of 120 is taken and then held at
        // 100 percent with a full bar.
        QTest::newRow("over 100 kept within") << 120.0 << 150.0 << 3.0 << "100%"
                                              << "Coverage target reached" << 1.0;
    }
    void readinessOverview()
    {
        QFETCH(double, accuracy);
        QFETCH(double, coverage);
        QFETCH(double, attempts);
        const QVariantMap shown =
            ReadinessFormat::overview(QStringLiteral("Overall readiness"), accuracy, coverage, attempts);
        QFETCH(QString, estimate);
        QCOMPARE(shown.value("estimateText").toString(), estimate);
        QFETCH(QString, status);
        QCOMPARE(shown.value("statusText").toString(), status);
        QFETCH(double, fill);
        // Compared with a tolerance, since 69.9 divided by 100 need not be the same double as
        // 0.699.
        QVERIFY(qAbs(shown.value("fill").toDouble() - fill) < 1e-9);
        QCOMPARE(ReadinessStrings::getReadinessScore(90, 69.9), 69.9);
        // Only the row without attempts has a fixed sentence; it leaves out the figures
        // altogether.
        if (attempts == 0)
            QCOMPARE(shown.value("spoken").toString(),
                     QStringLiteral("Overall readiness. Not enough practice data yet."));
    }

    // Coverage is attempts over questions and accuracy is correct over attempts. No attempts
    // decides first, then a coverage below 70, and only then the accuracy.
    void nextSteps_data()
    {
        QTest::addColumn<int>("attempts");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("icon");
        QTest::newRow("no attempts") << 0 << 0 << 100 << "Start with a short practice session"
                                     << "play_arrow";
        // 70 of 100 questions tried gives coverage 70, and 35 of 70 correct gives accuracy 50;
        // both are just enough for the step that asks for consistency.
        QTest::newRow("coverage 70, accuracy 50") << 70 << 35 << 100 << "Keep building consistency"
                                                  << "trending_up";
        // 32 of 80 is an accuracy of 40: the coverage suffices, so the missed questions are the
        // advice.
        QTest::newRow("coverage 80, accuracy 40") << 80 << 32 << 100 << "Review missed questions"
                                                  << "replay";
        QTest::newRow("coverage 150 unclamped, accuracy 20") << 150 << 30 << 100 << "Review missed questions"
                                                             << "replay";
        // All 69 answers are correct, but coverage 69 falls short of 70, so a wider range comes
        // before anything about accuracy.
        QTest::newRow("coverage 69, accuracy 100") << 69 << 69 << 100 << "Practise a wider range of questions"
                                                   << "library_books";
    }
    void nextSteps()
    {
        QFETCH(int, attempts);
        QFETCH(int, correct);
        QFETCH(int, questions);
        const QVariantMap step = ReadinessFormat::nextStep(UserPerformance(attempts, correct, questions));
        QFETCH(QString, title);
        QCOMPARE(step.value("title").toString(), title);
        QFETCH(QString, icon);
        QCOMPARE(step.value("icon").toString(), icon);
        QVERIFY(!step.value("advice").toString().isEmpty());
    }

    // Untouched subjects count fully in the means, and the mean takes a coverage above 100 as it is.
    void overallMeans()
    {
        const Course a(1, QStringLiteral("ENG"));
        const Course b(2, QStringLiteral("MTH"));
        // ENG has accuracy 72/90 = 80 and coverage 90/100 = 90, and MTH has 0 for both, so the
        // means are 40 and 45. Each subject weighs the same: pooling the questions would give a
        // coverage of 90/150 = 60 instead.
        const OverallReadinessFigures half =
            overallReadiness({ { a, UserPerformance(90, 72, 100) }, { b, UserPerformance(0, 0, 50) } });
        QCOMPARE(half.accuracy, 40.0);
        QCOMPARE(half.coverage, 45.0);
        QCOMPARE(half.attempts, qint64(90));
        // The mean coverage of 45 is below 70, so it is the estimate, although the mean accuracy
        // of 40 is lower still.
        QCOMPARE(ReadinessFormat::overview(QString(), half.accuracy, half.coverage, double(half.attempts))
                     .value("estimateText")
                     .toString(),
                 QStringLiteral("45%"));

        const UserPerformance over(15, 5, 10); // coverage 150
        const OverallReadinessFigures mean = overallReadiness({ { a, over }, { b, UserPerformance(0, 0, 10) } });
        // (150 + 0) / 2 = 75 reaches the target of 70. Holding the first subject at 100 before
        // taking the mean would give 50 and miss it.
        QCOMPARE(mean.coverage, 75.0);
        const QVariantMap shown =
            ReadinessFormat::overview(QString(), mean.accuracy, mean.coverage, double(mean.attempts));
        QCOMPARE(shown.value("statusText").toString(), QStringLiteral("Coverage target reached"));
        QCOMPARE(shown.value("coverageText").toString(), QStringLiteral("75%"));
        // A single tile does hold the same subject at 100 percent, in its text and in its bar.
        const QVariantMap tile = ReadinessFormat::tile(QStringLiteral("ENG"), over);
        QCOMPARE(tile.value("coverageText").toString(), QStringLiteral("100%"));
        QCOMPARE(tile.value("coverageFill").toDouble(), 1.0);
        QCOMPARE(tile.value("statusText").toString(), QStringLiteral("Coverage target reached"));
        const QVariantMap untouched = ReadinessFormat::tile(QStringLiteral("MTH"), UserPerformance(0, 0, 10));
        QCOMPARE(untouched.value("estimateText").toString(), QStringLiteral("—"));
        QCOMPARE(untouched.value("statusText").toString(), QStringLiteral("Not started"));
        QCOMPARE(untouched.value("spoken").toString(),
                 QStringLiteral("MTH. Not started. Complete practice questions to calculate readiness."));
        // 12 attempts on 10 questions would leave -2 not attempted; the count stops at 0.
        QCOMPARE(PerformanceFormat::topicInsight(UserPerformance(12, 3, 10)).value("notAttempted").toLongLong(),
                 qint64(0));
    }

    // A learner without answers still sees every subject, the chosen ones first.
    void subjectPageWithoutAnswers_data()
    {
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("otherCards");
        // One chosen subject takes the singular form. The three subjects are shared between the
        // two sections, so other cards are three minus the chosen ones.
        QTest::newRow("one chosen") << QList<qint64> { 2 } << "1 selected subject" << 2;
        QTest::newRow("three chosen") << QList<qint64> { 1, 2, 3 } << "3 selected subjects" << 0;
    }
    void subjectPageWithoutAnswers()
    {
        QFETCH(QList<qint64>, chosen);
        Learner learner;
        learner.content.courses[7] = { performanceCourse(1, "ENG"), performanceCourse(2, "MTH"),
                                       performanceCourse(3, "PHY") };
        learner.content.questionCounts = { { 1, 40 }, { 2, 60 }, { 3, 25 } };
        learner.choose(chosen);
        auto view = openCoursePage();
        auto *performance = controllerOf<CoursePerformanceController>(QStringLiteral("coursePerformanceController"));
        QVERIFY(performance);
        QCOMPARE(performancePageState(performance), QStringLiteral("ready"));
        QFETCH(QString, subtitle);
        // The subtitle is looked up below its own section's header, not on the whole page, so that
        // another section's subtitle cannot be taken for it.
        QCOMPARE(textBelow(itemNamed(topPage(), QStringLiteral("mySubjectsHeader")), QStringLiteral("sectionSubtitle")),
                 subtitle);
        const QList<QQuickItem *> cards = visibleItems(QStringLiteral("subjectCard"));
        QCOMPARE(cards.size(), 3);
        QFETCH(int, otherCards);
        QCOMPARE(
            itemsNamed(itemNamed(topPage(), QStringLiteral("otherSubjectsGrid")), QStringLiteral("subjectCard")).size(),
            otherCards);
        // The first card is the first chosen subject.
        QCOMPARE(textBelow(cards.first(), QStringLiteral("cardTitle")),
                 chosen.first() == 2 ? QStringLiteral("MTH") : QStringLiteral("ENG"));
        for (QQuickItem *card : cards) {
            QCOMPARE(textBelow(card, QStringLiteral("cardStatus")), QStringLiteral("Not started yet"));
            // Looked up in two steps because the score and the attempted figure each hold an item
            // named compactValue.
            QCOMPARE(itemNamed(itemNamed(card, QStringLiteral("cardScore")), QStringLiteral("compactValue"))
                         ->property("text")
                         .toString(),
                     QStringLiteral("0%"));
        }
        // The second number is the subject's question total: 60 for MTH, which is first when it
        // alone is chosen, and 40 for ENG, first when all three are.
        QCOMPARE(itemNamed(itemNamed(cards.first(), QStringLiteral("cardAttempted")), QStringLiteral("compactValue"))
                     ->property("text")
                     .toString(),
                 chosen.first() == 2 ? QStringLiteral("0/60") : QStringLiteral("0/40"));
        shootPage(*view, QStringLiteral("subject_page_empty_%1").arg(chosen.size()));
    }

    void subjectPageShowsEachBand()
    {
        Learner learner;
        learner.content.courses[7] = { performanceCourse(1, "ENG"), performanceCourse(2, "MTH"),
                                       performanceCourse(3, "PHY"), performanceCourse(4, "CHM") };
        learner.content.questionCounts = { { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 10 } };
        learner.choose({ 1, 2 });
        // Each subject has 10 questions, so the scores are 80, 50 and 20 percent and the fourth
        // subject has no answers: one subject for each status.
        learner.answers(1, 11, 8, 9); // strong
        learner.answers(2, 21, 5, 8); // making progress
        learner.answers(3, 31, 2, 6); // needs practice
        auto view = openCoursePage();
        resizeView(*view, 1280);
        auto *performance = controllerOf<CoursePerformanceController>(QStringLiteral("coursePerformanceController"));
        QVERIFY(performance);
        // The totals cover chosen and other subjects alike: 9 + 8 + 6 = 23 attempts, 8 + 5 + 2 =
        // 15 correct, and four times 10 questions.
        QCOMPARE(performance->totalAttempts(), qint64(23));
        QCOMPARE(performance->totalCorrect(), qint64(15));
        QCOMPARE(performance->totalQuestions(), qint64(40));
        QStringList statuses;
        for (QQuickItem *card : visibleItems(QStringLiteral("subjectCard")))
            statuses << textBelow(card, QStringLiteral("cardStatus"));
        // The chosen subjects 1 and 2 come first, then 3 and 4 in content order.
        QCOMPARE(statuses,
                 (QStringList { "Strong performance", "Making progress", "Needs more practice", "Not started yet" }));
        // Every bar is a chart whose plot is the whole bar (a chart this low lays out no plot by itself).
        const QList<QQuickItem *> charts = itemsNamed(topPage(), QStringLiteral("scoreBarChart"));
        QCOMPARE(charts.size(), 5);
        for (QQuickItem *chart : charts)
            QTRY_COMPARE(chart->property("plotArea").toRectF(), QRectF(0, 0, chart->width(), chart->height()));
        shootPage(*view, QStringLiteral("subject_page_bands"));
        // The theme changes while the page is open, so the dark picture shows the same cards
        // recoloured.
        Theme::instance().setModeName(QStringLiteral("dark"));
        shootPage(*view, QStringLiteral("subject_page_bands_dark"));
    }

    void subjectPageWithoutSubjectsIsEmpty()
    {
        Learner learner;
        // The subject list is there but empty, which is a valid answer and gives the empty state,
        // not an error.
        learner.content.courses[7] = {};
        auto view = openCoursePage();
        QVERIFY(visibleItem(QStringLiteral("performanceEmpty")));
        learner.content.failing[7] = true;
        auto *performance = controllerOf<CoursePerformanceController>(QStringLiteral("coursePerformanceController"));
        QVERIFY(performance);
        // The same controller loads again, now from content that fails: the error has to replace
        // the empty state it showed before.
        performance->reload();
        QTRY_COMPARE(performancePageState(performance), QStringLiteral("error"));
        QVERIFY(visibleItem(QStringLiteral("performanceError")));
    }

    // Two columns need a width of at least 820 and a text scale below 1.5; each pair of rows
    // stands on the two sides of one limit.
    void columns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("columns");
        QTest::newRow("819 wide") << 819 << 1.0 << 1;
        QTest::newRow("820 wide") << 820 << 1.0 << 2;
        QTest::newRow("820 wide, scale 1.4") << 820 << 1.4 << 2;
        QTest::newRow("820 wide, scale 1.5") << 820 << 1.5 << 1;
    }
    void columns()
    {
        QFETCH(int, width);
        QFETCH(double, scale);
        QFETCH(int, columns);
        // The rule is checked twice: here as a plain function, and further down as the grid
        // applies it.
        QCOMPARE(performanceColumns(width, scale), columns);
        Learner learner;
        learner.content.courses[7] = { performanceCourse(1, "ENG"), performanceCourse(2, "MTH") };
        learner.choose({ 1, 2 });
        // Set before the page opens, so that the cards are laid out at this scale from the start;
        // cleanup puts it back to 1.0.
        Theme::instance().setTextScale(scale);
        auto view = openCoursePage();
        auto *grid = itemNamed(topPage(), QStringLiteral("mySubjectsGrid"));
        QVERIFY(grid);
        // The grid's own width is the body's: set it so the rule is tested at the edge itself.
        grid->setWidth(width);
        QCOMPARE(grid->property("cardColumns").toInt(), columns);
        // Two columns share the width less a gap of 12: at 820 each card is (820 - 12) / 2 = 404
        // wide. A single card takes the whole width.
        QTRY_COMPARE(itemsNamed(grid, QStringLiteral("subjectCard")).first()->width(),
                     columns == 2 ? (width - 12) / 2.0 : double(width));
    }

    // A subject card opens its topics; a topic newer than the cached analysis shows its answers.
    void topicPageRenewsAStaleCache()
    {
        Learner learner;
        std::vector<Topic> topics { performanceTopic(11, 2, QStringLiteral("Algebra"), 20),
                                    performanceTopic(12, 2, QStringLiteral("Geometry"), 10) };
        learner.content.courses[7] = { performanceCourse(2, "MTH", topics) };
        learner.content.questionCounts = { { 2, 30 } };
        learner.choose({ 2 });
        learner.answers(2, 12, 3, 4);
        // A cached analysis from before Geometry was listed.
        IdMap<UserPerformance> stale;
        stale.insert(11, UserPerformance(0, 0, 20));
        // Stored under subject 2 before the page opens. It knows topic 11 only, so its ids no
        // longer match the subject's two topics and it has to be counted again.
        awaitTask(CacheHandler::instance().setCoursePerformanceAnalysis(2, stale));
        auto view = openCoursePage();
        resizeView(*view, 1280);
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/topic-performance-page"));
        QCOMPARE(performancePageState(topicController()), QStringLiteral("ready"));
        QCOMPARE(textBelow(topPage(), QStringLiteral("topicCount")), QStringLiteral("2 topics available"));
        const QList<QQuickItem *> cards = visibleItems(QStringLiteral("topicCard"));
        QCOMPARE(cards.size(), 2);
        // The second topic in content order is the one the stale analysis lacks; without a recount
        // its four answers could not show.
        QCOMPARE(textBelow(cards[1], QStringLiteral("cardTitle")), QStringLiteral("Geometry"));
        QCOMPARE(textBelow(cards[1], QStringLiteral("cardStatus")),
                 QStringLiteral("Needs more practice")); // 3 of its 10 questions right
        QCOMPARE(itemNamed(itemNamed(cards[1], QStringLiteral("cardAttempted")), QStringLiteral("compactValue"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("4/10"));
        // The renewed analysis is cached for the next visit.
        QTRY_VERIFY(awaitTask(CacheHandler::instance().getCoursePerformanceAnalysis(2))
                        .value_or(IdMap<UserPerformance>())
                        .contains(12));
        // The subject was made without a title, so the page is headed by its code.
        QCOMPARE(topPage()->property("title").toString(), QStringLiteral("MTH"));
        shootPage(*view, QStringLiteral("topic_page"));
        clickShown(visibleItem(QStringLiteral("performanceMenuButton")));
        // The open menu is not a part of the page, so its item is searched for from the window's
        // content item.
        QTRY_VERIFY(
            itemNamed(view->window().contentItem(), QStringLiteral("clearHistoryItem"), ItemVisibility::VisibleOnly));
        shootPage(*view, QStringLiteral("topic_page_menu"));
    }

    // The menu button stands on the app bar: its icon reads on the bar at 4.5:1 at least, on the
    // desktop bar and on the narrow one, in both themes.
    void menuButtonReadsOnTheAppBar_data()
    {
        // The width decides which of the two bars is shown, and the expected bar's name guards
        // that choice: a changed layout limit fails the test instead of measuring the wrong bar.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("mode");
        for (const char *mode : { "light", "dark" }) {
            QTest::addRow("desktop %s", mode) << 1280 << "platformLayoutDesktopBar" << QString::fromLatin1(mode);
            QTest::addRow("narrow %s", mode) << 800 << "platformLayoutNarrowBar" << QString::fromLatin1(mode);
        }
    }
    void menuButtonReadsOnTheAppBar()
    {
        QFETCH(int, width);
        QFETCH(QString, bar);
        QFETCH(QString, mode);
        Learner learner;
        learner.content.courses[7] = { performanceCourse(2, "MTH", { performanceTopic(11, 2, "Algebra", 20) }) };
        learner.choose({ 2 });
        Theme::instance().setModeName(mode);
        auto view = openCoursePage();
        resizeView(*view, width);
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        QQuickItem *button = visibleItem(QStringLiteral("performanceMenuButton"));
        QVERIFY(button);
        // The colour measured is that of the button's content item, the glyph itself, not of the
        // button around it.
        QQuickItem *icon = button->property("contentItem").value<QQuickItem *>();
        QQuickItem *toolBar = button->parentItem();
        // Climbs from the button to the tool bar that holds it. If there is none, the loop ends
        // with null and the check below fails.
        while (toolBar && !toolBar->inherits("QQuickToolBar"))
            toolBar = toolBar->parentItem();
        QVERIFY(icon && toolBar);
        QCOMPARE(toolBar->objectName(), bar);
        QQuickItem *fill = toolBar->property("background").value<QQuickItem *>();
        QVERIFY(fill);
        const QColor under = fill->property("color").value<QColor>();
        // Contrast can only be worked out against an opaque fill; through a translucent one the
        // colour beneath would count too.
        QCOMPARE(under.alpha(), 255);
        // The opacities of icon and button multiply, so a faded button lowers the contrast as a
        // paler colour would. An empty text means that it is sufficient; otherwise it says what
        // was measured.
        const QString poor = poorContrast(QStringLiteral("the menu button"), icon->property("color").value<QColor>(),
                                          icon->opacity() * button->opacity(), under);
        QVERIFY2(poor.isEmpty(), qPrintable(poor));
        shootPage(*view, QStringLiteral("topic_page_menu_button_%1_%2").arg(width).arg(mode));
    }

    // The subject page by the keys alone, in a window too low for its cards: each card the Tabs
    // reach comes into view ringed, and Space on the last one opens its topics. There the ⋮ menu
    // opened by Space closes by Back (Escape alike), giving the focus back to its button.
    void subjectCardsByKeys_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("dismissal");
        QTest::newRow("narrow, Back") << 600 << "light" << int(Qt::Key_Back);
        QTest::newRow("narrow, dark, Escape") << 600 << "dark" << int(Qt::Key_Escape);
        QTest::newRow("desktop, Back") << 1280 << "light" << int(Qt::Key_Back);
        QTest::newRow("desktop, dark, Back") << 1280 << "dark" << int(Qt::Key_Back);
    }
    void subjectCardsByKeys()
    {
        QFETCH(int, width);
        QFETCH(QString, mode);
        QFETCH(int, dismissal);
        Learner learner;
        learner.content.courses[7] = { performanceCourse(1, "ENG"), performanceCourse(2, "MTH"),
                                       performanceCourse(3, "PHY"),
                                       performanceCourse(4, "CHM", { performanceTopic(41, 4, "Acids", 20) }) };
        // All four subjects are chosen, so the cards stand in one section and CHM, the only one
        // with a topic, is last.
        learner.content.questionCounts = { { 1, 10 }, { 2, 10 }, { 3, 10 }, { 4, 10 } };
        learner.choose({ 1, 2, 3, 4 });
        Theme::instance().setModeName(mode);
        auto view = openCoursePage();
        resizeView(*view, width, 420);
        const QList<QQuickItem *> cards = visibleItems(QStringLiteral("subjectCard"));
        QCOMPARE(cards.size(), 4);
        // A precondition: if the last card were visible from the start, the test could not show
        // that the focus brings it into view.
        QVERIFY(!itemInView(cards.last()));
        QStringList outOfView;
        QStringList unshown;
        // The callback does two jobs: it notes each card that has the focus without a visible
        // ring, and it ends the walk at the last card. Items out of view when reached are gathered
        // in the other list, so one failure names them together.
        QQuickItem *last = tabTo(
            view->window(),
            [&cards, &unshown](QQuickItem *focused) {
                if (cards.contains(focused) && !focusRingShown(focused))
                    unshown << textBelow(focused, QStringLiteral("cardTitle"));
                return focused == cards.last();
            },
            40, &outOfView);
        QVERIFY(last);
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(QLatin1String(", "))));
        QVERIFY2(unshown.isEmpty(), qPrintable(unshown.join(QLatin1String(", "))));
        QVERIFY(itemInView(last));
        shootPage(*view, QStringLiteral("subject_card_focus_%1_%2").arg(width).arg(mode));
        QTest::keyClick(&view->window(), Qt::Key_Space);
        QVERIFY(waitForTopics());
        // CHM is the subject of the last card, so the key press opened the focused card and not
        // another one.
        QCOMPARE(topicController()->property("courseCode").toString(), QStringLiteral("CHM"));

        QQuickItem *menuButton = visibleItem(QStringLiteral("performanceMenuButton"));
        QVERIFY(menuButton);
        // The Tab reason makes the focus count as given by the keyboard; Qt Quick Controls show a
        // visual focus only for such reasons.
        menuButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view->window(), Qt::Key_Space);
        QObject *menu = findDeep(menuButton, QStringLiteral("performanceMenu"));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
        // The menu must be fully open and hold the focus before the next key is sent, or that key
        // would go to the page beneath it.
        QTRY_VERIFY(focusInOverlay(view->window()));
        QTest::keyClick(&view->window(), Qt::Key(dismissal));
        QTRY_VERIFY(!menu->property("visible").toBool());
        // The focus returns to the button that opened the menu, so a keyboard user goes on from
        // the same place.
        QTRY_COMPARE(view->window().activeFocusItem(), menuButton);
        // The controller is found only while the topics page is on top, so the key closed the menu
        // and did not leave the page as well.
        QVERIFY(topicController());
    }

    void topicCounts_data()
    {
        QTest::addColumn<int>("topics");
        QTest::addColumn<QString>("text");
        // One topic takes the singular form; the second row has enough topics for the grid to need
        // scrolling to its end.
        QTest::newRow("one") << 1 << "1 topic available";
        QTest::newRow("seven") << 7 << "7 topics available";
    }
    void topicCounts()
    {
        QFETCH(int, topics);
        Learner learner;
        std::vector<Topic> list;
        for (int i = 0; i < topics; ++i)
            list.push_back(performanceTopic(100 + i, 2, QStringLiteral("Topic %1").arg(i + 1), 5));
        learner.content.courses[7] = { performanceCourse(2, "MTH", list) };
        learner.choose({ 2 });
        auto view = openCoursePage();
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        QFETCH(QString, text);
        QCOMPARE(textBelow(topPage(), QStringLiteral("topicCount")), text);
        // The model holds the whole list from the start, whether or not cards have been made for
        // it.
        QCOMPARE(topicController()->topics()->count(), topics);
        // The cards are made as they come into view: the last one is there at the end.
        QQuickItem *grid = itemNamed(topPage(), QStringLiteral("topicGrid"));
        QVERIFY(QMetaObject::invokeMethod(grid, "positionViewAtEnd"));
        // Looks for the title of the last topic among the visible cards, since their number says
        // nothing about which topics they show.
        const auto lastShown = [topics] {
            const QList<QQuickItem *> cards = visibleItems(QStringLiteral("topicCard"));
            return std::any_of(cards.cbegin(), cards.cend(), [topics](QQuickItem *card) {
                return textBelow(card, QStringLiteral("cardTitle")) == QStringLiteral("Topic %1").arg(topics);
            });
        };
        QTRY_VERIFY(lastShown());
    }

    // After "Clear history" no page shows the cleared figures.
    void clearShowsFreshFigures()
    {
        Learner learner;
        std::vector<Topic> topics { performanceTopic(11, 2, QStringLiteral("Algebra"), 20) };
        learner.content.courses[7] = { performanceCourse(2, "MTH", topics), performanceCourse(3, "PHY") };
        learner.content.questionCounts = { { 2, 20 }, { 3, 10 } };
        learner.choose({ 2 });
        // 8 answers in MTH and 2 in PHY: the clearing must take the first and leave the second, so
        // the total goes from 10 to 2.
        learner.answers(2, 11, 6, 8);
        learner.answers(3, 31, 1, 2);
        auto view = openCoursePage();
        auto *performance = controllerOf<CoursePerformanceController>(QStringLiteral("coursePerformanceController"));
        QVERIFY(performance);
        QCOMPARE(performance->totalAttempts(), qint64(10));
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        QCOMPARE(topicController()->attempts(), qint64(8));
        // Only asks. The answers are deleted once the dialog is accepted, so the text can be
        // checked while they still exist.
        topicController()->confirmClearHistory();
        auto *dialog =
            itemNamed(view->window().contentItem(), QStringLiteral("dialogMessage"), ItemVisibility::VisibleOnly);
        // Looked up again on each try, because the dialog's text may not exist yet at the first
        // look.
        QTRY_VERIFY((dialog = itemNamed(view->window().contentItem(), QStringLiteral("dialogMessage"),
                                        ItemVisibility::VisibleOnly)));
        QCOMPARE(dialog->property("text").toString(),
                 QStringLiteral("All recorded question attempts for MTH will be permanently removed."));
        confirm(*view);
        QTRY_COMPARE(lastMessage(), QStringLiteral("MTH performance history cleared"));
        // The page loads again, the subject's own tally with it.
        QTRY_COMPARE(performancePageState(topicController()), QStringLiteral("ready"));
        // Awaited, since the message appears before the page has necessarily read its figures
        // again.
        QTRY_COMPARE(topicController()->attempts(), qint64(0));
        QCOMPARE(textBelow(visibleItems(QStringLiteral("topicCard")).first(), QStringLiteral("cardStatus")),
                 QStringLiteral("Not started yet"));
        // PHY keeps its two answers: the deletion is bound to the one subject.
        QCOMPARE(awaitTask(QuestionAttemptDb().getAttemptsByCourse(3)), qint64(2));
        // Back on the subject page: loaded again when shown.
        Router::instance().pop();
        // The pointer taken at the start still holds: the subject page stayed in the stack below
        // the topics page, and returning to it starts a new load.
        QTRY_COMPARE(performancePageState(performance), QStringLiteral("ready"));
        QTRY_COMPARE(performance->totalAttempts(), qint64(2));
    }

    // "Clear history" asks with the focus shown on "Cancel": Return or Enter at once keeps every
    // recorded attempt, from the subject's topics page (its menu) and from a topic's own page
    // (its button, also pressed by the keyboard).
    void returnKeepsTheHistory_data()
    {
        // The confirming dialog is reached by three ways and answered with both enter keys, which
        // Qt reports as different keys: Key_Return on the main block and Key_Enter on the number
        // pad.
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<int>("answerKey");
        QTest::newRow("topics page, Return") << "topics" << false << int(Qt::Key_Return);
        QTest::newRow("topics page, Enter") << "topics" << false << int(Qt::Key_Enter);
        QTest::newRow("topic page, Return") << "topic" << false << int(Qt::Key_Return);
        QTest::newRow("topic page, Enter") << "topic" << false << int(Qt::Key_Enter);
        QTest::newRow("topic page, button by Space, Return") << "topic" << true << int(Qt::Key_Return);
    }
    void returnKeepsTheHistory()
    {
        QFETCH(QString, page);
        QFETCH(bool, byKeyboard);
        QFETCH(int, answerKey);
        Learner learner;
        std::vector<Topic> topics { performanceTopic(11, 2, QStringLiteral("Algebra"), 12) };
        learner.content.courses[7] = { performanceCourse(2, "MTH", topics) };
        learner.content.questionCounts = { { 2, 12 } };
        learner.choose({ 2 });
        learner.answers(2, 11, 6, 8);
        auto view = openCoursePage();
        resizeView(*view, 1280);
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        // Holds the page as well as the menu and the dialog, so items of all three can be found
        // from here.
        QQuickItem *overlay = view->window().contentItem();
        if (page == QLatin1String("topics")) {
            clickShown(visibleItem(QStringLiteral("performanceMenuButton")));
            QQuickItem *clear = nullptr;
            QTRY_VERIFY((clear = itemNamed(overlay, QStringLiteral("clearHistoryItem"), ItemVisibility::VisibleOnly)));
            clickShown(clear);
        } else {
            clickShown(visibleItems(QStringLiteral("topicCard")).first());
            QTRY_VERIFY(controllerOf<TopicPerformanceDetailController>(QStringLiteral("topicDetailController")));
            QQuickItem *clear = nullptr;
            QTRY_VERIFY((clear = visibleItem(QStringLiteral("clearTopicHistoryButton"))));
            // The button stands at the end of the page, below the window: scrolled to.
            QQuickItem *scroller = visibleItem(QStringLiteral("detailScroller"));
            QVERIFY(scroller);
            // The page must have its full height before the end can be worked out; otherwise the
            // difference below would not be positive.
            QTRY_VERIFY(scroller->property("contentHeight").toReal() > scroller->height());
            // The content height less the visible height is the furthest scroll position, which
            // puts the button into the window.
            scroller->setProperty("contentY", scroller->property("contentHeight").toReal() - scroller->height());
            QVERIFY(waitSettled(clear));
            if (byKeyboard) {
                // Focus and Space stand in for the click, so the dialog also has to take the focus
                // over from a button that holds it.
                clear->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(&view->window(), Qt::Key_Space);
            } else {
                clickShown(clear);
            }
        }
        QQuickItem *keep = nullptr;
        QTRY_VERIFY((keep = itemNamed(overlay, QStringLiteral("dialogCancel"), ItemVisibility::VisibleOnly)));
        // The confirming button carries the name of the action, which also shows that the right
        // dialog is open.
        QCOMPARE(itemNamed(overlay, QStringLiteral("dialogContinue"), ItemVisibility::VisibleOnly)
                     ->property("label")
                     .toString(),
                 QStringLiteral("Clear history"));
        // Awaited because the focus arrives while the dialog opens. Sending the key before that
        // would test whatever held the focus earlier.
        QTRY_VERIFY2(keep->hasActiveFocus(), "\"Cancel\" has no focus");
        QVERIFY2(focusRingShown(keep), "the focus is not shown");
        // Remembered so that the later comparison shows that no message of any kind, success or
        // failure, followed the refusal.
        const QString before = lastMessage();
        QTest::keyClick(&view->window(), Qt::Key(answerKey));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QVERIFY(waitPostedEvents()); // the answer has reached the page
        // All 8 answers are still stored; the checks after it make sure that the page's own figure
        // was left alone too.
        QCOMPARE(awaitTask(QuestionAttemptDb().getAttemptsByCourse(2)), qint64(8));
        QCOMPARE(lastMessage(), before);
        if (page == QLatin1String("topics")) {
            QCOMPARE(topicController()->attempts(), qint64(8));
        } else {
            auto *detail = controllerOf<TopicPerformanceDetailController>(QStringLiteral("topicDetailController"));
            // Refusing must also free the controller: a flag left set would keep the page busy
            // although nothing is being deleted.
            QVERIFY(!detail->clearing());
            QCOMPARE(detail->attempts(), qint64(8));
        }
    }

    void detailPage()
    {
        Learner learner;
        std::vector<Topic> topics { performanceTopic(11, 2, QStringLiteral("Algebra"), 12) };
        learner.content.courses[7] = { performanceCourse(2, "MTH", topics) };
        learner.choose({ 2 });
        // Ten of the topic's 12 questions, all answered correctly: nothing to retake, and 12 - 10
        // = 2 not attempted.
        learner.answers(2, 11, 10, 10);
        auto view = openCoursePage();
        resizeView(*view, 1280);
        clickShown(visibleItems(QStringLiteral("subjectCard")).first());
        QVERIFY(waitForTopics());
        clickShown(visibleItems(QStringLiteral("topicCard")).first());
        auto *detail = controllerOf<TopicPerformanceDetailController>(QStringLiteral("topicDetailController"));
        // The click may return before the new page is on top, so the lookup is repeated until it
        // succeeds, and the pointer is assigned in the same step.
        QTRY_VERIFY((detail = controllerOf<TopicPerformanceDetailController>(QStringLiteral("topicDetailController"))));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("topic-performance-detail-page"));
        QCOMPARE(textBelow(topPage(), QStringLiteral("nextActionsText")),
                 QStringLiteral("There are no missed attempts recorded for this topic."));
        QCOMPARE(textBelow(itemNamed(topPage(), QStringLiteral("notAttemptedMetric")), QStringLiteral("insightValue")),
                 QStringLiteral("2"));
        shootPage(*view, QStringLiteral("topic_detail_page"));
        // Nothing wrong to retake: the message, and the button is free again.
        auto *retake = visibleItem(QStringLiteral("retakeButton"));
        // Both spies are set up before the click, so that even a query that ends during the click
        // is counted in full.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        QSignalSpy busy(detail, &TopicPerformanceDetailController::retakingChanged);
        clickShown(retake);
        // Pressed again while the query runs: no second query. (A loaded run can finish the query
        // during the click's own event handling; a press after that is a new, legitimate query.)
        if (detail->retaking())
            detail->retake();
        QTRY_COMPARE(lastMessage(), TopicPerformanceDetailController::kNothingToRetake);
        // A second query would run on the database after the first, which serves its reads in
        // order: once a later read has come back, a second query would have ended too.
        QCOMPARE(awaitTask(QuestionAttemptDb().getAttemptsByCourse(2)), qint64(10));
        QCOMPARE(messages.size(), 1);
        // One query changes the flag twice, to busy and back; a second query would have made it
        // four.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!detail->retaking());
        QVERIFY(retake->isEnabled());
        // A failing query ends the loading with a message.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        // A new spy starts from zero, so the two changes of the first query do not count here.
        QSignalSpy loading(detail, &TopicPerformanceDetailController::retakingChanged);
        detail->retake();
        QTRY_COMPARE(lastMessage(), TopicPerformanceDetailController::kRetakeFailed);
        QCOMPARE(loading.size(), 2); // busy, then free again
        QVERIFY(!detail->retaking());
        QVERIFY(retake->isEnabled());
        // A failing delete ends the clearing with a message and keeps the figures.
        detail->confirmClearHistory();
        // There is still no active learner, so the delete that follows the confirmation fails as
        // the query did.
        confirm(*view);
        QTRY_COMPARE(lastMessage(), TopicPerformanceDetailController::kClearFailed);
        QVERIFY(!detail->clearing());
        // The figures are not cleared in advance: after a failed delete the page still shows the
        // ten answers that are stored.
        QCOMPARE(detail->attempts(), qint64(10));
        // A clear that works reads the topic's figures again.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        detail->confirmClearHistory();
        confirm(*view);
        QTRY_COMPARE(lastMessage(), QStringLiteral("Algebra performance history cleared"));
        QCOMPARE(detail->attempts(), qint64(0));
        // The number of questions comes from the content and not from the answers, so clearing
        // leaves it at 12.
        QCOMPARE(detail->questions(), qint64(12));
        QCOMPARE(textBelow(topPage(), QStringLiteral("insightStatus")), QStringLiteral("Not started yet"));
        // The topic page below loads again when shown.
        Router::instance().pop();
        // The topics page loaded its figures before the clearing, so 0 here shows that it read
        // them again.
        QTRY_COMPARE(topicController()->attempts(), qint64(0));
    }

    void retakePushesTheWrongAnswers()
    {
        Learner learner;
        std::vector<Topic> topics { performanceTopic(11, 2, QStringLiteral("Algebra"), 12) };
        learner.content.courses[7] = { performanceCourse(2, "MTH", topics) };
        learner.choose({ 2 });
        learner.answers(2, 11, 3, 5);
        auto view = openAppRootOnAboutPage();
        // The page is opened directly with a tally made by hand that agrees with the stored
        // answers: 5 attempts, 3 correct, 12 questions. The missed metric comes from this tally as
        // 5 - 3 = 2, while the retake reads the stored answers.
        auto args = std::make_shared<CourseTopicPerformance>(
            CourseTopicPerformance { performanceCourse(2, "MTH"), topics.front(), UserPerformance(5, 3, 12) });
        Router::instance().push(QStringLiteral("topic-performance-detail-page"), QVariant::fromValue(args));
        auto *detail = controllerOf<TopicPerformanceDetailController>(QStringLiteral("topicDetailController"));
        QVERIFY(detail);
        QCOMPARE(textBelow(itemNamed(topPage(), QStringLiteral("missedMetric")), QStringLiteral("insightValue")),
                 QStringLiteral("2"));
        detail->retake();
        // With two wrong answers to be found, the query leads to the page that prepares the
        // retake, where the topic without mistakes only got a message.
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-retake-exam-page"));
    }

    void overallReadinessPage()
    {
        Learner learner;
        learner.content.courses[7] = { performanceCourse(1, "ENG"), performanceCourse(2, "MTH"),
                                       performanceCourse(3, "PHY") };
        learner.content.questionCounts = { { 1, 10 }, { 2, 10 }, { 3, 10 } };
        auto view = openAppRootOnAboutPage();
        resizeView(*view, 1280);
        // No chosen subject.
        openOverallReadiness(7);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/overall-readiness-page"));
        auto *readiness = controllerOf<OverallReadinessController>(QStringLiteral("overallReadinessController"));
        QVERIFY(readiness);
        // Questions exist for three subjects, but the estimate covers chosen ones only, so no
        // choice means an empty page and not an estimate of 0.
        QTRY_COMPARE(performancePageState(readiness), QStringLiteral("empty"));
        QVERIFY(visibleItem(QStringLiteral("readinessEmpty")));
        Router::instance().pop();
        // Two chosen, one untouched, one answer from an unchosen subject that takes no part.
        learner.choose({ 1, 2 });
        // 8 of 9 correct on 10 questions gives subject 1 a coverage of 90 and an accuracy of about
        // 88.9.
        learner.answers(1, 11, 8, 9);
        learner.answers(3, 31, 1, 1);
        // Storing an exam's answers drops the cached analysis.
        awaitTask(CacheHandler::instance().deletePerformanceAnalysis());
        QStringList subtitles;
        // The chooser answers by itself with exam content 7 and writes down the subtitle it was
        // opened with.
        ExamContentChooser::setDefaultSources(answeringChooser(learner.package->exam_contents.front(), &subtitles));
        showScorePredictionPage();
        QCOMPARE(subtitles, QStringList { QStringLiteral("Readiness Checker") });
        // Fetched again: the first readiness page was popped, and its controller belonged to it.
        readiness = controllerOf<OverallReadinessController>(QStringLiteral("overallReadinessController"));
        QVERIFY(readiness);
        QTRY_COMPARE(performancePageState(readiness), QStringLiteral("ready"));
        QCOMPARE(readiness->attempts(), qint64(9));
        // (90 + 0) / 2: the untouched subject 2 counts with 0, while subject 3 has no part in it,
        // nor in the 9 attempts.
        QCOMPARE(readiness->coverage(), 45.0);
        QCOMPARE(visibleItems(QStringLiteral("readinessTile")).size(), 2);
        // The coverage of 45 is below 70 and so becomes the estimate; the mean accuracy of about
        // 44.4 would be shown as "44%".
        QCOMPARE(textBelow(visibleItem(QStringLiteral("overallOverview")), QStringLiteral("estimateText")),
                 QStringLiteral("45%"));
        // The second tile is the untouched subject, which shows a dash although it counts as 0 in
        // the means.
        QCOMPARE(textBelow(visibleItems(QStringLiteral("readinessTile")).at(1), QStringLiteral("tileEstimate")),
                 QStringLiteral("—"));
        shootPage(*view, QStringLiteral("overall_readiness"));
        Theme::instance().setModeName(QStringLiteral("dark"));
        shootPage(*view, QStringLiteral("overall_readiness_dark"));
        Theme::instance().setModeName(QStringLiteral("light"));
        // The subject readiness page from a topic page's tally.
        Router::instance().push(TopicPerformanceController::kReadinessRoute,
                                QVariantMap { { "attempts", 9 }, { "correct", 8 }, { "questions", 10 } });
        // Coverage 90 and accuracy 88.9 pass both limits, so the advice is about consistency, and
        // the estimate is the accuracy, rounded to 89.
        QCOMPARE(textBelow(topPage(), QStringLiteral("nextStepTitle")), QStringLiteral("Keep building consistency"));
        QCOMPARE(textBelow(visibleItem(QStringLiteral("subjectOverview")), QStringLiteral("estimateText")),
                 QStringLiteral("89%"));
        shootPage(*view, QStringLiteral("subject_readiness"));
    }

    // The invitation clears the learner's flag however it ends; "Proceed >>>" opens the chooser.
    void invitationClearsTheFlag_data()
    {
        QTest::addColumn<bool>("proceed");
        QTest::newRow("proceed") << true;
        QTest::newRow("dismissed") << false;
    }
    void invitationClearsTheFlag()
    {
        QFETCH(bool, proceed);
        // The picture from the source tree's assets.
        useAssetFolder(qEnvironmentVariable("BP_SOURCE_DIR"));
        // The guard also runs when a failed check returns early, so later tests do not go on using
        // the source tree's assets.
        const auto restore = qScopeGuard([] { useAssetFolder(QString()); });
        ProfileFixture profiles;
        awaitTask(PrefService::instance().setScorePrediction(true));
        // Confirms that the flag is really set; otherwise the check at the end, that it is
        // cleared, would prove nothing.
        QVERIFY(awaitTask(PrefService::instance().showScorePrediction()));
        auto view = openAppRootOnAboutPage();
        // The chooser is left unanswered: only its opening counts here.
        QStringList chooserOpened;
        // Answers with no exam content, so pressing "Proceed" opens the chooser but leads to no
        // further page.
        ExamContentChooser::setDefaultSources(answeringChooser(std::nullopt, &chooserOpened));
        // The launch actions offer it while the flag is set.
        QVERIFY(awaitTask(BackgroundActionsHandler().showScorePrediction()));
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QQuickItem *heading =
            itemNamed(view->window().contentItem(), QStringLiteral("invitationHeading"), ItemVisibility::VisibleOnly);
        QVERIFY(heading);
        // The words as the learner reads them: one "!", and one sits for an examination.
        QCOMPARE(heading->property("text").toString(), QStringLiteral("Know how ready you are!"));
        QCOMPARE(itemNamed(view->window().contentItem(), QStringLiteral("invitationText"))->property("text").toString(),
                 QStringLiteral("Proceed to know how ready you are to sit for your upcoming examination."));
        shootPage(*view, QStringLiteral("invitation"));
        // The two ways the invitation can end: its own button, or being closed from outside
        // without an answer.
        if (proceed)
            clickShown(
                itemNamed(view->window().contentItem(), QStringLiteral("proceedButton"), ItemVisibility::VisibleOnly));
        else
            DialogService::instance().closeTop();
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        // The chooser opens exactly once when the learner proceeds and not at all after a
        // dismissal.
        QCOMPARE(chooserOpened, proceed ? QStringList { QStringLiteral("Readiness Checker") } : QStringList {});
        // Clearing the flag is a stored write that may end after the dialog has closed, so it is
        // awaited.
        QTRY_VERIFY(!awaitTask(PrefService::instance().showScorePrediction()));
        // Asked again, the launch actions report that they have nothing to offer: the invitation
        // comes once, even if it was dismissed.
        QVERIFY(!awaitTask(BackgroundActionsHandler().showScorePrediction()));
    }
};

BP_TEST_MAIN(TestPerformancePages)
#include "test_performance_pages.moc"
