// Switching learners in the running program, again and again: the real entry and start-up over an
// empty data folder, the built-in package, three learners who each have subjects, a saved result, a
// study plan and a reminder, and fifty switches through the profile page to the next learner, each
// tearing the home page down and building it afresh. The program must live through them all.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "../exam/exam_test_fixture.h"
#include "app_entry.h"
#include "await_task.h"
#include "qml_items.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/users/user_profile_service.h"
#include "core/util/helpers.h"
#include "model/packages/package.h"
#include "progress/reminders/reminder_schedule.h"
#include "progress/study_plan/study_plan_settings.h"
#include "progress/study_plan/study_plan_settings_store.h"
#include "storage/database/exam_result_db.h"
#include "storage/prefs/pref_service.h"
#include "support/asset_folder.h"
#include "support/clock.h"
#include "test_registry.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

extern "C" int bp_app_entry(const bp_entry_args *args);

class TestProfileSwitching : public QObject
{
    Q_OBJECT

    QTemporaryDir _root;
    QQuickWindow *_window = nullptr;

    static QQuickItem *top() { return Router::instance().currentItem(); }

    // Waits for the page stack's transition to end and the page on top to stand still.
    void settle()
    {
        QQuickItem *stack = top() ? top()->parentItem() : nullptr;
        QVERIFY(stack && stack->objectName() == QStringLiteral("appStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QVERIFY(waitSettled(top()));
    }

    // Closes what the home page asks at a learner's first visit (the subjects, ...).
    static void closeDialogs()
    {
        while (DialogService::instance().isDialogOpen()) {
            const int shown = DialogService::instance().topId();
            DialogService::instance().closeTop();
            QTRY_VERIFY(DialogService::instance().topId() != shown);
        }
    }

    // Gives the active learner what a learner who has studied has: subjects, a saved result, a
    // study plan and a reminder.
    static void giveData(const QString &reference, const SubjectChoices &subjects)
    {
        const std::shared_ptr<Package> package = AppState::instance().package;
        QVERIFY(package && !package->exam_contents.empty());
        const qint64 examContentId = package->exam_contents.front().id;
        awaitTask(package->saveUserSubjects(subjects, examContentId));

        auto exam = examtest::exam({ examtest::subject(1, 3, 100) });
        ExamCourse &subject = exam->exam_courses[0];
        subject.questionAttemptHandler.setAttempt((*subject.questions)[0], QStringLiteral("A"));
        exam->reference = reference;
        exam->calculate();
        ExamResult result = *exam->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(result));

        StudyPlanSettings plan;
        plan.examContentId = examContentId;
        plan.targetExam = QStringLiteral("UTME");
        plan.examDate = Clock::instance().now().addDays(60);
        plan.targetScore = 280;
        plan.selectedSubjects[1] = QStringLiteral("English");
        plan.studyDays = { 1, 2, 3, 4, 5, 6, 7 };
        awaitTask(StudyPlanSettingsStore::instance().saveSettings(plan));

        ReminderMap reminders;
        QVERIFY(ReminderSchedule::add(reminders, QStringLiteral("0"),
                                      ReminderDto::fromDateTime(Clock::instance().now().addSecs(3600)),
                                      Clock::instance().today()));
        awaitTask(PrefService::instance().setReminders(std::move(reminders)));
    }

    // The name the home page's app bar shows for the active learner.
    static QString shownLearner()
    {
        QQuickItem *profile = itemNamed(top(), QStringLiteral("customAppBarProfile"), ItemVisibility::VisibleOnly);
        return profile ? profile->property("label").toString() : QString();
    }

    // As the learner does it: from home the app bar's profile button, the profile page's "Manage
    // Student Profiles", the other learner's switch button; then home again with that learner.
    void switchTo(const User &learner)
    {
        closeDialogs();
        QCOMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/home") });
        settle();
        QQuickItem *profile = nullptr;
        QTRY_VERIFY((profile = itemNamed(top(), QStringLiteral("customAppBarProfile"), ItemVisibility::VisibleOnly)));
        QVERIFY(clickItem(profile));
        QQuickItem *manage = nullptr;
        QTRY_VERIFY((manage = itemNamed(top(), QStringLiteral("manageProfilesButton"), ItemVisibility::VisibleOnly)));
        QVERIFY(clickItem(manage));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-switcher-page"));
        settle();
        closeDialogs();
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = [&learner]() -> QQuickItem * {
            for (int row = 0; row < 3; ++row) {
                QQuickItem *tile = itemNamed(top(), QStringLiteral("profileTile_") + QString::number(row));
                if (tile && tile->property("name").toString() == learner.name)
                    return itemNamed(tile, QStringLiteral("switchButton"), ItemVisibility::VisibleOnly);
            }
            return nullptr;
        }()));
        QVERIFY(clickItem(button));
        QTRY_VERIFY_WITH_TIMEOUT(
            AppState::instance().user && AppState::instance().user->localUserId == learner.localUserId, 15000);
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/home") });
        settle();
        // The new home page has laid its grids out and names the learner.
        QTRY_VERIFY(itemNamed(top(), QStringLiteral("featureGrid"), ItemVisibility::VisibleOnly));
        QTRY_COMPARE(shownLearner(), learner.name);
    }

    // With BP_SCREENSHOT_DIR set (under Xvfb): the window in the light and the dark theme.
    void shoot(const QString &name)
    {
        if (!screenshots::wanted())
            return;
        for (const char *mode : { "light", "dark" }) {
            Theme::instance().setModeName(QString::fromLatin1(mode));
            QVERIFY(waitSettled(_window->contentItem()));
            QVERIFY(waitSettled(top()));
            QVERIFY(grabSettled(*_window).save(
                screenshots::path(name + QLatin1Char('_') + QLatin1String(mode) + QStringLiteral(".png"))));
        }
        Theme::instance().setModeName(QStringLiteral("light"));
    }

private slots:
    void initTestCase()
    {
        qputenv("BP_DATA_ROOT", _root.path().toUtf8());
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        // Servers nobody answers on.
        qputenv("BP_MAIN_SERVER", "http://127.0.0.1:9/");
        qputenv("BP_CONTENT_SERVER", "http://127.0.0.1:9/");
    }

    // As when the program quits: the databases' worker threads and the boxes close.
    void cleanupTestCase() { QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit")); }

    void fiftySwitchesBetweenLearnersWithData()
    {
        QQuickWindow window;
        _window = &window;
        window.resize(1280, 720);
        const bp_host_channels channels { nullptr, [](void *, const char *, bp_event_fn, void *) { return 0; },
                                          [](void *, const char *) {} };
        const bp_entry_args args { BP_APP_ABI_VERSION, &window, 0, nullptr, &channels };
        QCOMPARE(bp_app_entry(&args), 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY_WITH_TIMEOUT(Router::instance().isAttached(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(AppState::isInstalled() && AppState::instance().setting, 30000);
        // The splash maximizes the window shortly after start; the offscreen screen is narrower
        // than the desktop breakpoint, so the window is given its desktop size back once that
        // happened: the switches go through the desktop app bar's profile button.
        QTRY_VERIFY_WITH_TIMEOUT(window.windowStates().testFlag(Qt::WindowMaximized), 15000);
        window.showNormal();
        window.resize(1280, 720);
        QTRY_COMPARE(window.width(), 1280);

        // The built-in package, then home.
        Helpers::goToHomePage();
        QTRY_COMPARE_WITH_TIMEOUT(top() ? top()->objectName() : QString(), QStringLiteral("selectPackagePage"), 15000);
        // The picker makes its cards again once the server's catalogue has answered (here: failed);
        // a card is looked up only after that.
        QTRY_VERIFY_WITH_TIMEOUT(itemNamed(top(), "packageReadyToChoose", ItemVisibility::VisibleOnly), 15000);
        settle();
        QVERIFY(clickItem(itemNamed(top(), "packageCard_1", ItemVisibility::VisibleOnly)));
        QTRY_COMPARE_WITH_TIMEOUT(Router::instance().currentRouteName(), QStringLiteral("/home"), 30000);
        settle();
        // A learner without subjects is asked for them first.
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        closeDialogs();

        // Three learners, each with subjects of their own, a saved result, a study plan and a
        // reminder.
        const SubjectChoices firstSubjects { { QStringLiteral("1"), QStringLiteral("English") },
                                             { QStringLiteral("2"), QStringLiteral("Mathematics") } };
        const SubjectChoices secondSubjects { { QStringLiteral("3"), QStringLiteral("Physics") },
                                              { QStringLiteral("4"), QStringLiteral("Chemistry") } };
        const SubjectChoices thirdSubjects { { QStringLiteral("5"), QStringLiteral("Biology") } };
        const User first = *AppState::instance().user;
        giveData(QStringLiteral("switch-ref-1"), firstSubjects);
        User second(QStringLiteral("Bola"), QStringLiteral("0802"), QStringLiteral("bola"));
        second = awaitTask(UserProfileService::instance().createProfile(second));
        User third(QStringLiteral("Chidi"), QStringLiteral("0803"), QStringLiteral("chidi"));
        third = awaitTask(UserProfileService::instance().createProfile(third));
        for (const auto &[learner, subjects, reference] : { std::tuple { second, secondSubjects, "switch-ref-2" },
                                                            std::tuple { third, thirdSubjects, "switch-ref-3" } }) {
            switchTo(learner);
            QTRY_VERIFY(DialogService::instance().isDialogOpen());
            closeDialogs();
            giveData(QString::fromLatin1(reference), subjects);
        }

        const std::vector<std::pair<User, SubjectChoices>> order { { first, firstSubjects },
                                                                   { second, secondSubjects },
                                                                   { third, thirdSubjects } };
        for (int round = 0; round < 50; ++round) {
            const auto &[learner, subjects] = order[std::size_t(round % 3)];
            switchTo(learner);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(
                    QStringLiteral("switch %1 (to %2) did not end at home").arg(round + 1).arg(learner.name)));
            // Home shows this learner's subjects and no other's.
            QTRY_VERIFY(!DialogService::instance().isDialogOpen());
            for (const auto &[id, title] : subjects)
                QTRY_VERIFY2(
                    itemNamed(top(), QStringLiteral("subjectChip_") + id, ItemVisibility::VisibleOnly),
                    qPrintable(QStringLiteral("switch %1 to %2: %3 missing").arg(round + 1).arg(learner.name, title)));
            for (const auto &[other, itsSubjects] : order) {
                if (other.localUserId == learner.localUserId)
                    continue;
                for (const auto &[id, title] : itsSubjects)
                    QVERIFY2(!itemNamed(top(), QStringLiteral("subjectChip_") + id, ItemVisibility::VisibleOnly),
                             qPrintable(QStringLiteral("switch %1 to %2: %3 of %4 shown")
                                            .arg(round + 1)
                                            .arg(learner.name, title, other.name)));
            }
        }
        shoot(QStringLiteral("after_50_switches"));
    }
};

BP_TEST_MAIN(TestProfileSwitching)
#include "test_profile_switching.moc"
