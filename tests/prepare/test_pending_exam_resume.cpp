// Resuming an interrupted exam: the copy that a running timed exam leaves in the preference box,
// the launch check that offers it (and drops one whose exam was already submitted), the rebuild
// from the installed content, and the "Pending Exam" dialog with its three answers and failure.

#include "prepare_test_support.h"
#include "test_registry.h"

#include "../storage/database/db_test_support.h"
#include "core/dialogs/dialog_service.h"
#include "shell/home/background_actions_handler.h"
#include "exam/loaders/load_questions.h"
#include "exam/resume/pending_exam_check.h"
#include "exam/resume/pending_exam_dialog_controller.h"
#include "exam/resume/reload_saved_exam.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "fake_time.h"
#include "model/page_args/exam_page_args.h"
#include "qml_items.h"
#include "screenshots.h"
#include "storage/boxes/box_store.h"
#include "storage/database/exam_result_db.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/random_source.h"

#include <QTest>

using namespace preparetest;

namespace {

// The id goes to two places, ActiveUserService and the saved active user id; init() sets both, and
// a test that changes the learner has to change both.
const QString resumeLearner = QStringLiteral("usr_resume_learner");

// The tests lean on these counts and ids. Paper 101 has five questions, which come out with the
// ids 101001 to 101005 (paper id times 1000 plus the position), and unreadableCopy() later cuts
// that paper short.
std::vector<SubjectSpec> resumeSubjects()
{
    return {
        { 1, "English", "English title", { { 101, 5, "2019", "Read the passage and answer questions 1 to 5." } }, {} },
        { 2, "Mathematics", "Mathematics title", { { 201, 4, "2018", {} } }, {} },
    };
}

}

// Each test leaves a copy with interruptedExam(), then reads it back through ReloadSavedExam, the
// dialog or the launch check. The fixture's objects are handed to the services as raw pointers, so
// init() builds them from the storage upwards and cleanup() takes them down from the pages
// downwards; a new member needs its place in both orders.
class TestPendingExamResume : public QObject
{
    Q_OBJECT

    std::unique_ptr<dbtest::TempUserDb> _db;
    // Not reset in cleanup(): the folder stays until the next init() replaces it, when the box
    // store that wrote into it is already gone.
    std::unique_ptr<QTemporaryDir> _boxDir;
    std::unique_ptr<BoxStore> _boxes;
    std::unique_ptr<PrefService> _prefs;
    // Stands for the installed content. A test can edit its subjects after the copy is stored, to
    // act as if the content had changed in between.
    std::unique_ptr<SubjectContent<PrepareReaders>> _reader;
    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<FakeTimerFactory> _timers;
    std::unique_ptr<QmlView> _root;
    // Read by the source set in init() at the moment of asking, so assigning another number here
    // switches the active package at once.
    qint64 _package = 12;

    // A timed, shuffled two-subject exam with three answers, interrupted with 1234 s left; gives
    // the exam as it ran.
    std::shared_ptr<Exam> interruptedExam()
    {
        // The seed is fixed so that the shuffle comes out alike on each run; roundTrip() needs an
        // English order that differs from the paper's.
        SeededRandom random(9);
        std::unique_ptr<FileReader> reader = PrepareReaders::make(1);
        // A count of 0 takes the whole paper, so English runs with five questions and Mathematics
        // with four.
        std::vector<ExamCourse> subjects { ExamCourse::required(0, Course(1, "English"), CourseSession(101, 1, "2019")),
                                           ExamCourse::required(0, Course(2, "Mathematics"),
                                                                CourseSession(201, 2, "2018")) };
        LoadQuestions load(*reader);
        // Fills the subjects in place, so it has to finish before they are moved into the exam
        // below.
        awaitTask(load.applyToExamCourses(subjects));
        Exam::Args args;
        args.shuffle = true;
        auto exam = std::make_shared<Exam>(30, 1, std::move(subjects), QStringLiteral("Ada"), args);
        exam->prepareForStart(random);
        // Set after the preparation and before the controller starts storing. The full 30 minutes
        // would be 1800 s, so 1234 can only come back from the copy.
        exam->timeRemaining = 1234;
        ExamController controller(exam);
        controller.registerExamTabs();
        // The answers by place in the shuffled order: B on the first English question, C on the
        // second after next(0), D on the first Mathematics question. English is thus left at its
        // second question.
        controller.selectOption("B");
        controller.next(0);
        controller.selectOption("C");
        controller.tabChanged(1);
        controller.selectOption("D");
        // The copy is written in the background, so a test must not look for it before the store
        // is idle. QVERIFY returns without a value and cannot stand in a function that gives one;
        // qFail records the failure and the exam is still handed back.
        if (!QTest::qWaitFor([] { return PendingExamStore::instance().isIdle(); }))
            QTest::qFail("the interrupted exam was not stored in time", __FILE__, __LINE__);
        return exam;
    }

    // Gives null if the dialog is not fully open within the default wait. The item is looked up
    // afresh in each round because it may not exist yet in the first, and "opened" turns true once
    // the opening transition has ended, so keys sent afterwards meet a finished dialog.
    QObject *openDialog()
    {
        PendingExamDialogController::open();
        QObject *dialog = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            dialog = findDeep(_root->root()->window()->contentItem(), "notifyPendingExamDialog");
            return dialog && dialog->property("opened").toBool();
        });
        return opened ? dialog : nullptr;
    }
    // The search starts at the parent of the content item, so that items beside the content, such
    // as a footer with buttons, are found too.
    QQuickItem *inDialog(QObject *dialog, const QString &name)
    {
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        return content ? itemNamed(content->parentItem(), name) : nullptr;
    }
    // Answers for the learner and the package active at the time of the call, not for any copy in
    // the box.
    bool hasCopy() { return awaitTask(_prefs->hasPendingExam()); }

private slots:
    void init()
    {
        _db = std::make_unique<dbtest::TempUserDb>();
        _boxDir = std::make_unique<QTemporaryDir>();
        _boxes = std::make_unique<BoxStore>();
        _boxes->init(_boxDir->path());
        // The box store is opened on its folder before it becomes the shared instance, and it is
        // in place before the preference service is made.
        BoxStore::setInstance(_boxes.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
        _package = 12;
        _prefs->setActivePackageSource([this] { return std::optional<qint64>(_package); });
        ActiveUserService::instance().setLocalUserId(resumeLearner);
        awaitTask(_prefs->saveActiveUserId(resumeLearner));
        _reader = std::make_unique<SubjectContent<PrepareReaders>>(resumeSubjects());
        // The dialog rebuilds the exam from the test's readers; cleanup() puts empty sources back
        // so that they do not outlast the test.
        PendingExamDialogController::setDefaultSources(
            { [] { return std::make_unique<ReloadSavedExam>(&PrepareReaders::make); } });
        // Made before any page opens. startNowOpensTheExam() expects exactly 1234 s on the exam
        // page, which a countdown in real time could spoil.
        _clock = std::make_unique<FakeClock>();
        _timers = std::make_unique<FakeTimerFactory>(_clock.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The pages go first, while the stores, the readers and the clock they may still use
        // exist.
        _root.reset();
        // What the closed pages still write ends before the stores go.
        QTRY_VERIFY(PendingExamStore::instance().isIdle());
        drainDatabase(_db->db());
        // The factory was given the clock's raw pointer, so it goes before the clock.
        _timers.reset();
        _clock.reset();
        PendingExamDialogController::setDefaultSources({});
        _reader.reset();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        PackageStores::setInstance(nullptr);
        // The shared pointer is cleared before the object behind it is destroyed, here and for the
        // box store, so that it is not left dangling.
        PrefService::setInstance(nullptr);
        _prefs.reset();
        BoxStore::setInstance(nullptr);
        _boxes.reset();
        _db.reset();
    }

    // Compares the exam as it ran with the one rebuilt from its copy. The two differ in order on
    // purpose, so questions are matched by id and not by place.
    void roundTrip()
    {
        const std::shared_ptr<Exam> ran = interruptedExam();
        QVERIFY(hasCopy());
        // The temporary ReloadSavedExam lives until the end of this statement, so the task has to
        // be awaited within it.
        const std::optional<Exam> back = awaitTask(ReloadSavedExam(&PrepareReaders::make).run());
        QVERIFY(back);
        QCOMPARE(back->reference, ran->reference);
        QCOMPARE(back->timeRemaining, 1234);
        QCOMPARE(back->mode, QString("exam"));
        // The exam ran with the shuffle on, but it comes back with it off.
        QVERIFY(!back->shuffle);
        QCOMPARE(back->exam_courses.size(), std::size_t(2));

        // The order before the shuffle, the answers, and the paper's instructions.
        std::vector<qint64> english;
        for (const Question &question : *back->exam_courses[0].questions)
            english.push_back(question.id);
        QCOMPARE(english, (std::vector<qint64> { 101001, 101002, 101003, 101004, 101005 }));
        std::vector<qint64> shuffled;
        for (const Question &question : *ran->exam_courses[0].questions)
            shuffled.push_back(question.id);
        // Without a real difference in order, the check of the restored order above would prove
        // nothing.
        QVERIFY(shuffled != english);
        // The id must belong to the subject, as the entry found is used without a check; a
        // question without an answer gives an empty text.
        const auto answerOf = [&](int subject, qint64 id) {
            return back->exam_courses[std::size_t(subject)].questionActivities->find(id)->attempt.value_or(QString());
        };
        QCOMPARE(answerOf(0, shuffled[0]), QString("B"));
        QCOMPARE(answerOf(0, shuffled[1]), QString("C"));
        QCOMPARE(answerOf(1, (*ran->exam_courses[1].questions)[0].id), QString("D"));
        QCOMPARE(back->exam_courses[0].questionAttemptHandler.attemptCount, 2);
        const auto &instructions = back->exam_courses[0].course_session->instructions;
        QVERIFY(instructions && instructions->size() == 1);
        QCOMPARE(instructions->front().instruction, QString("Read the passage and answer questions 1 to 5."));

        // Both subjects open at their first question.
        auto resumed = std::make_shared<Exam>(*back);
        resumed->prepareForStart();
        ExamController controller(resumed);
        controller.registerExamTabs();
        // The run had moved on to the second English question; the place is not carried over,
        // while the answers are.
        QCOMPARE(controller.getCurrentQuestionIndex(0), 0);
        QCOMPARE(controller.getCurrentQuestionIndex(1), 0);
    }

    void startNowOpensTheExam()
    {
        const std::shared_ptr<Exam> ran = interruptedExam();
        // The home page's own question (a learner without subjects is asked for them) was open
        // when the exam was offered: it must not stay over the exam, where it takes the keys.
        DialogService::instance().openFor(QStringLiteral("qrc:/BrightPath/Core/dialogs/MessageDialog.qml"),
                                          { { QStringLiteral("title"), QStringLiteral("Under") } });
        QObject *dialog = openDialog();
        QVERIFY(dialog);
        QQuickItem *start = inDialog(dialog, "startNowButton");
        QVERIFY(start);
        start->forceActiveFocus();
        // A real key through the window, so the button's own key handling is tested and not just
        // its signal.
        QTest::keyClick(&_root->window(), Qt::Key_Return);
        QTRY_COMPARE(Router::instance().currentRouteName(), QString("/exam-page"));
        const std::shared_ptr<Exam> exam = topArgument().value<ExamPageDto>().exam;
        QVERIFY(exam);
        QCOMPARE(exam->reference, ran->reference);
        QCOMPARE(exam->timeRemaining, 1234);
        // Two dialogs were open, "Under" and the pending exam, so 0 means that both have closed.
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        // The copy stays until the exam is submitted, cancelled or discarded.
        QVERIFY(hasCopy());
    }

    void laterKeepsDiscardRemoves_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Later") << "laterButton" << true;
        QTest::newRow("No, Discard") << "discardButton" << false;
        // The dialog opens with the focus shown on "Later": Return keeps the copy.
        QTest::newRow("Return at once") << "" << true;
    }
    // A row without a button name presses Return on whatever has the focus; the other rows focus
    // their button and press Space.
    void laterKeepsDiscardRemoves()
    {
        interruptedExam();
        QObject *dialog = openDialog();
        QVERIFY(dialog);
        QFETCH(QString, buttonName);
        if (buttonName.isEmpty()) {
            QQuickItem *later = inDialog(dialog, QStringLiteral("laterButton"));
            QVERIFY(later);
            // The focus may arrive a little after the dialog has opened, so it is waited for
            // before the ring is measured.
            QTRY_VERIFY(later->hasActiveFocus());
            QVERIFY2(focusRingShown(later), "the focus is not shown");
            QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("pending_exam_focus")));
            QTest::keyClick(&_root->window(), Qt::Key_Return);
        } else {
            QQuickItem *button = inDialog(dialog, buttonName);
            QVERIFY(button);
            button->forceActiveFocus();
            QTest::keyClick(&_root->window(), Qt::Key_Space);
        }
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        QFETCH(bool, kept);
        // Removing the copy takes a moment, hence the retry; a copy that is kept passes at the
        // first look.
        QTRY_COMPARE(hasCopy(), kept);
        // No page was opened before the dialog, so an empty route shows that the answer opened
        // none either.
        QCOMPARE(Router::instance().currentRouteName(), QString());
    }

    void unreadableCopy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not an exam") << "malformed";
        QTest::newRow("question no longer installed") << "missing question";
    }
    void unreadableCopy()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("malformed")) {
            // The duration is a word instead of a number and there are no subjects, yet the box
            // holds a copy, so the dialog has something to offer.
            awaitTask(_prefs->saveExam(Json { { "duration", "thirty" }, { "exam_courses", Json::array() } }));
        } else {
            interruptedExam();
            // Cut from five questions to two after the copy was stored: it still names 101003 to
            // 101005, which the paper no longer has.
            _reader->subjects[0].papers[0].questions = 2;
        }
        QObject *dialog = openDialog();
        QVERIFY(dialog);
        QMetaObject::invokeMethod(inDialog(dialog, "startNowButton"), "clicked");
        QQuickItem *failure = inDialog(dialog, "pendingFailure");
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(failure->property("message").toString(), QString("This exam can no longer be resumed."));
        auto *controller = dialog->property("controller").value<PendingExamDialogController *>();
        QVERIFY(!controller->loading());
        // Once the copy has failed, starting is no longer offered, but leaving it for later and
        // discarding it are.
        QVERIFY(!inDialog(dialog, "startNowButton")->isVisible());
        QVERIFY(inDialog(dialog, "laterButton")->isVisible());
        QMetaObject::invokeMethod(inDialog(dialog, "discardButton"), "clicked");
        QTRY_VERIFY(!hasCopy());
    }

    void copyGoneMeanwhile()
    {
        interruptedExam();
        QObject *dialog = openDialog();
        QVERIFY(dialog);
        // Removed while the dialog is already open, so the press on "start" finds nothing to load.
        awaitTask(_prefs->removeExam());
        QMetaObject::invokeMethod(inDialog(dialog, "startNowButton"), "clicked");
        // The message opens on top of the pending exam dialog, which makes two.
        QTRY_COMPARE(DialogService::instance().openCount(), 2);
        QObject *message = findDeep(_root->root()->window()->contentItem(), "messageDialog");
        QVERIFY(message);
        QTRY_VERIFY(message->property("opened").toBool());
        QCOMPARE(message->property("title").toString(), QString("Record not Found"));
        QCOMPARE(message->property("message").toString(), QString("Exam record not found"));
        QVERIFY(_root->shoot(QStringLiteral("record_not_found.png")));
        QQuickItem *ok = itemNamed(_root->window().contentItem(), "dialogContinue", ItemVisibility::VisibleOnly);
        QVERIFY(ok);
        QMetaObject::invokeMethod(ok, "clicked");
        // One press on the message's button closes both dialogs.
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
    }

    // The key holds the learner and the package: another one sees nothing; back again, it is there.
    void boundToLearnerAndPackage()
    {
        interruptedExam();
        QVERIFY(awaitTask(PendingExamCheck::hasOfferablePendingExam()));
        _package = 13;
        QVERIFY(!awaitTask(PendingExamCheck::hasOfferablePendingExam()));
        _package = 12;
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_someone_else"));
        awaitTask(_prefs->saveActiveUserId(QStringLiteral("usr_someone_else")));
        QVERIFY(!awaitTask(PendingExamCheck::hasOfferablePendingExam()));
        ActiveUserService::instance().setLocalUserId(resumeLearner);
        awaitTask(_prefs->saveActiveUserId(resumeLearner));
        // Also shows that the two refused checks left the copy alone instead of dropping it.
        QVERIFY(awaitTask(PendingExamCheck::hasOfferablePendingExam()));
    }

    // Killed between storing the result and removing the copy: the copy is dropped, not offered.
    void submittedCopyIsDropped()
    {
        const std::shared_ptr<Exam> ran = interruptedExam();
        ran->calculate();
        QVERIFY(ran->examResult);
        // The result is stored directly and not by submitting through the controller, so the copy
        // stays behind as it would after a crash.
        awaitTask(ExamResultDb().createExamResultAndChildren(*ran->examResult));
        QVERIFY(hasCopy());
        // The check does the dropping itself: the copy is there before this call and gone after
        // it.
        QVERIFY(!awaitTask(PendingExamCheck::hasOfferablePendingExam()));
        QVERIFY(!hasCopy());
    }

    // Through the launch actions as the shell has them: the pending exam takes the turn and the dialog opens.
    void launchActionsOfferIt()
    {
        interruptedExam();
        BackgroundActionsHandler::Sources sources;
        sources.isFirstLaunch = [] { return false; };
        sources.activePackage = [] { return std::shared_ptr<Package>(); };
        BackgroundActionsHandler handler(sources);
        QCOMPARE(awaitTask(handler.performLaunchActions()), BackgroundActionsHandler::LaunchAction::pendingExam);
        QTRY_VERIFY(findDeep(_root->root()->window()->contentItem(), "notifyPendingExamDialog"));
        // No answer is pressed in this test, so the dialog is closed here before cleanup() takes
        // the window down.
        DialogService::instance().closeTop();
    }
};

BP_TEST_MAIN(TestPendingExamResume)
#include "test_pending_exam_resume.moc"
