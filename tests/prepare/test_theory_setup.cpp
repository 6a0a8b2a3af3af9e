// The theory exam set-up on its real pages: the subjects with theory papers (the learner's first),
// the row text, the dialog's papers and counts, a random paper drawn from the injected random
// source, the preparation page that shows only the timer, loads questions only for subjects that
// carry none, starts once however often it is pressed, and says when loading fails.
#include "screenshots.h"
#include "drop_down_wheel.h"
#include "empty_reader.h"
#include "prepare_test_support.h"
#include "../storage/database/db_test_support.h"
#include "test_registry.h"
#include "test_wait.h"

#include "core/lists/row_list_model.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/theory/theory_exam.h"
#include "prepare/theory/prepare_theory_exam_page_controller.h"
#include "prepare/theory/select_theory_exam_course_controller.h"
#include "qml_items.h"
#include "support/random_source.h"

#include <QSignalSpy>
#include <QTest>

using namespace preparetest;

// A named namespace: the test class holds a member of one of its types.
namespace theorysetuptest {

// theoryQuestions serves twice: it is the count the paper states when listed, and the number of
// questions the reader makes when the paper is loaded, so the two agree.
struct TheoryPaper
{
    qint64 id;
    QString session;
    int theoryQuestions;
};
struct TheorySubject
{
    qint64 id;
    QString code;
    std::vector<TheoryPaper> papers;
};

// A reader over subjects whose papers hold only theory questions (ids paper * 100 + 1, + 2, ...).
// It counts the reads of theory questions and their answers (or failures); failing makes listings
// or question reads throw.
class TheoryBankReader final : public EmptyReader
{
public:
    // The test owns this and the readers only point to it. A change made in the middle of a test,
    // such as turning a failure off, therefore reaches readers that already exist, and the counts
    // add up over all of them.
    struct Shared
    {
        std::vector<TheorySubject> subjects;
        // Raised when a read begins, while theoryAnswers is raised after its delay. One tells how
        // many loads were started, the other that a load has run its course.
        int theoryReads = 0;
        int theoryAnswers = 0;
        bool failListing = false;
        bool failQuestions = false;
        int questionDelayMs = 1;
    };
    TheoryBankReader(qint64 examContentId, Shared *shared)
        : EmptyReader(examContentId)
        , _shared(shared)
    {
    }

    // As this is a coroutine, the exception is kept in the task and thrown where the task is
    // awaited, as it would be from a real reader that fails.
    QCoro::Task<std::vector<Course>> listCourses() override
    {
        if (_shared->failListing)
            throw std::runtime_error("unreadable courses file");
        std::vector<Course> courses;
        for (const TheorySubject &subject : _shared->subjects)
            courses.emplace_back(subject.id, subject.code);
        co_return courses;
    }
    // Gives no value for an unknown id. failListing does not affect it, so a test can break the
    // list of subjects alone.
    QCoro::Task<std::optional<Course>> getCourse(qint64 id) override
    {
        for (const TheorySubject &subject : _shared->subjects)
            if (subject.id == id)
                co_return Course(subject.id, subject.code);
        co_return std::nullopt;
    }
    // Papers with no theory questions are listed too, so it is left to the page to drop them. An
    // unknown subject gives an empty list.
    QCoro::Task<std::vector<CourseSession>> listCourseSessions(qint64 courseId) override
    {
        std::vector<CourseSession> papers;
        for (const TheorySubject &subject : _shared->subjects) {
            if (subject.id != courseId)
                continue;
            for (const TheoryPaper &paper : subject.papers) {
                CourseSession session(paper.id, courseId, paper.session);
                // Every paper states 40 ordinary questions, also those with no theory questions. A
                // page that looked at this count by mistake would show BIO.
                session.questions_count = 40;
                session.theory_questions_count = paper.theoryQuestions;
                papers.push_back(session);
            }
        }
        co_return papers;
    }
    QCoro::Task<std::vector<TheoryQuestion>> listTheoryQuestions(qint64 paperId) override
    {
        ++_shared->theoryReads;
        // The wait hands control back to the event loop, so a test can look at the page while it
        // is loading, press again or leave. The lines after it use the reader's own member, so the
        // reader has to live until the wait is over.
        co_await QCoro::sleepFor(std::chrono::milliseconds(_shared->questionDelayMs));
        // Counted before the failure is thrown, so a failed read counts as answered too.
        ++_shared->theoryAnswers;
        if (_shared->failQuestions)
            throw std::runtime_error("unreadable theory questions");
        std::vector<TheoryQuestion> questions;
        // The ids come from the paper and the position: the first question of paper 3102 is 3102 *
        // 100 + 1 = 310201. A test can thus tell from an id which paper a question belongs to and
        // where it stood. An unknown paper gives no questions.
        for (const TheorySubject &subject : _shared->subjects)
            for (const TheoryPaper &paper : subject.papers)
                if (paper.id == paperId)
                    for (int i = 1; i <= paper.theoryQuestions; ++i)
                        questions.emplace_back(paper.id * 100 + i, paper.id, i, QStringLiteral("Q%1").arg(i),
                                               QStringLiteral("A%1").arg(i));
        co_return questions;
    }

private:
    Shared *_shared;
};

// CHM has three theory papers with 12 + 15 + 18 = 45 questions. BIO has papers but no theory
// question, so it must be hidden. PHY mixes both: its 2017 paper must be dropped and its 2021
// paper, with 7, kept.
std::vector<TheorySubject> theorySubjects()
{
    return {
        { 31, "CHM", { { 3101, "2018", 12 }, { 3102, "2019", 15 }, { 3103, "2020", 18 } } },
        { 32, "BIO", { { 3201, "2018", 0 }, { 3202, "2019", 0 } } },
        { 33, "PHY", { { 3301, "2017", 0 }, { 3302, "2021", 7 } } },
    };
}

// Makes the argument the preparation page takes, with a single subject, so tests can open that
// page without going through the list and its dialog.
std::shared_ptr<ExamPrepareDto> theoryDtoOf(ExamCourse subject)
{
    std::vector<ExamCourse> subjects;
    subjects.push_back(std::move(subject));
    return std::make_shared<ExamPrepareDto>(3, std::move(subjects), QStringLiteral("Ada"));
}

// count is how many questions the learner asked for, theoryCount how many the paper has. With 10
// and 15, the exam must hold the first 10.
ExamCourse paperSubject(qint64 paperId, const QString &session, qint64 count, qint64 theoryCount)
{
    CourseSession paper(paperId, 31, session);
    paper.theory_questions_count = theoryCount;
    return ExamCourse::required(count, Course(31, QStringLiteral("CHM")), paper);
}

}

using namespace theorysetuptest;

// Tests reach the pages through openList and openPrepare and steer the reader through _bank, which
// init fills afresh for every test. Some start at the subject list and go through its dialog;
// others open the preparation page directly with a subject made by paperSubject.
class TestTheorySetup : public QObject
{
    Q_OBJECT

    std::unique_ptr<dbtest::TempUserDb> _db;
    std::unique_ptr<MemoryPackageStores> _stores;
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;
    // The readers hold the address of this member, so init assigns a new value to it in place. It
    // is declared before _readers and so is destroyed after them.
    TheoryBankReader::Shared _bank;
    std::optional<InstalledReaders<PrepareReaders>> _readers;

    // Returns null when the wrong page is on top or loading takes more than 20 seconds; a helper
    // that returns a pointer cannot use QVERIFY itself, so the caller checks. Loading also ends
    // when the listing fails, which is why the error test can use this too.
    SelectTheoryExamCourseController *openList()
    {
        Router::instance().push(QStringLiteral("/select-theory-exam-course-page"), 3);
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("selectTheoryExamCoursePage"))
            return nullptr;
        auto *controller = page->property("controller").value<SelectTheoryExamCourseController *>();
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }, 20000))
            return nullptr;
        return controller;
    }
    // Does not wait for anything: the tests that follow want to see the page before and during a
    // load.
    PrepareTheoryExamPageController *openPrepare(const std::shared_ptr<ExamPrepareDto> &dto)
    {
        Router::instance().push(QStringLiteral("/prepare-theory-exam-page"), QVariant::fromValue(dto));
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("prepareTheoryExamPage"))
            return nullptr;
        return page->property("controller").value<PrepareTheoryExamPageController *>();
    }
    // With BP_SCREENSHOT_DIR set (under Xvfb) a picture of the window.
    void shoot(const QString &name)
    {
        if (!screenshots::wanted())
            return;
        // A failure here is recorded but leaves only this helper, not the test that called it.
        QVERIFY(waitSettled(_root->root()));
        screenshots::save(*_root, name + screenshots::themeSuffix());
    }
    // The type is checked first, so another page on top gives null instead of an exam.
    std::shared_ptr<TheoryExam> examOnTop()
    {
        const QVariant argument = topArgument();
        return argument.canConvert<std::shared_ptr<TheoryExam>>() ? argument.value<std::shared_ptr<TheoryExam>>()
                                                                  : nullptr;
    }

private slots:
    void init()
    {
        _db = std::make_unique<dbtest::TempUserDb>();
        _stores = std::make_unique<MemoryPackageStores>();
        // Clears the counts, failures and delay that the last test left, before a reader can see
        // them.
        _bank = TheoryBankReader::Shared {};
        _bank.subjects = theorySubjects();
        // Each reader is made new for the exam content asked for, but all of them share the one
        // _bank.
        _readers.emplace([this](qint64 id) { return std::make_unique<TheoryBankReader>(id, &_bank); });
        _state = std::make_unique<AppState>();
        _state->package = makePackage({ 3 }, true, true);
        AppState::setInstance(_state.get());
        Theme::instance().setMode(Theme::Light);
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The pages go before the state, the readers and the stores they work with.
        _root.reset();
        AppState::setInstance(nullptr);
        _state.reset();
        _readers.reset();
        _stores.reset();
        // The subject list that the list page caches without waiting reaches the database first.
        drainDatabase(_db->db());
        _db.reset();
        // Two tests install a random source that is a local variable of theirs. It no longer
        // exists once the test has returned, so the next test must not draw from it.
        RandomSource::setInstance(nullptr);
    }

    // Papers without theory questions are left out, subjects without any are hidden, and the
    // learner's subjects come first.
    void subjectsWithTheoryPapers()
    {
        // The learner has chosen PHY for exam content 3, the one openList opens. The bank lists
        // CHM first, so PHY in row 0 shows that the choice decides the order.
        _stores->subjects[3] = SubjectChoices { { QStringLiteral("33"), QStringLiteral("PHY") } };
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        // Two of the bank's three subjects: BIO has no theory question in either of its papers.
        QCOMPARE(list->courseList()->count(), 2);
        QCOMPARE(list->courses()[0].course_code, QStringLiteral("PHY"));
        QCOMPARE(list->courses()[1].course_code, QStringLiteral("CHM"));
        QCOMPARE(list->courseList()->row(0).value(QStringLiteral("courseCode")).toString(), QStringLiteral("PHY"));
        QCOMPARE(list->courseList()->row(1).value(QStringLiteral("supportingText")).toString(),
                 QStringLiteral("3 sessions - 45 theory questions"));
        // One session, because the paper of 2017 without theory questions is not counted. The
        // wording stays "sessions" for one as well.
        QCOMPARE(list->courseList()->row(0).value(QStringLiteral("supportingText")).toString(),
                 QStringLiteral("1 sessions - 7 theory questions"));
        // The model has its rows before the tiles for them are made, so the tile is waited for.
        QTRY_VERIFY(itemNamed(Router::instance().currentItem(), QStringLiteral("theorySubjectTile_CHM")));
        QCOMPARE(itemNamed(itemNamed(Router::instance().currentItem(), QStringLiteral("theorySubjectTile_CHM")),
                           QStringLiteral("supportingText"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("3 sessions - 45 theory questions"));
    }

    // While the subjects are read the page shows its loading state alone; the tiles follow.
    void loadingStateWhileTheSubjectsAreRead()
    {
        // While the database is held the page cannot finish reading its subjects, so the loading
        // state lasts as long as the test needs and does not hang on timing.
        dbtest::HeldDatabase held;
        QVERIFY(held.holding());
        // Opened directly, since openList would wait for the loading to end, which cannot happen
        // before the release below.
        QQuickItem *page = Router::instance().push(QStringLiteral("/select-theory-exam-course-page"), 3);
        QVERIFY(page);
        auto *list = page->property("controller").value<SelectTheoryExamCourseController *>();
        QVERIFY(list);
        QVERIFY(list->loading());
        // All four parts are on the page throughout and only their visibility changes, so the test
        // asks whether each is visible and not whether it exists.
        const auto shown = [page](const char *name) { return itemNamed(page, QLatin1String(name))->isVisible(); };
        QVERIFY(shown("theorySubjectsLoading"));
        QVERIFY(!shown("theorySubjectsError"));
        QVERIFY(!shown("theorySubjectsEmpty"));
        QVERIFY(!shown("theorySubjectList"));
        QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("theory_subjects_loading")));
        held.release();
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theorySubjectTile_CHM"), ItemVisibility::VisibleOnly));
        QVERIFY(!list->loading());
        QVERIFY(!shown("theorySubjectsLoading"));
        QVERIFY(!shown("theorySubjectsEmpty"));
        QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("theory_subjects_list")));
    }

    void noTheorySubjectsShowsTheEmptyState()
    {
        // Changed before the page is opened, because the subjects are read when it opens.
        _bank.subjects = { { 32, "BIO", { { 3201, "2018", 0 } } } };
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        QVERIFY(list->empty());
        QVERIFY(itemNamed(Router::instance().currentItem(), QStringLiteral("theorySubjectsEmpty"))->isVisible());
    }

    void failedListingOffersTryAgain()
    {
        _bank.failListing = true;
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        QCOMPARE(list->errorText(), SelectTheoryExamCourseController::failedText);
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *error = itemNamed(page, QStringLiteral("theorySubjectsError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("actionLabel").toString(), QStringLiteral("Try again"));
        QVERIFY(!itemNamed(page, QStringLiteral("theorySubjectList"))->isVisible());
        QVERIFY(!itemNamed(page, QStringLiteral("theorySubjectsEmpty"))->isVisible());
        QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("theory_subjects_error")));
        // The cause is removed before the click, so the second attempt can succeed; the page is
        // the same one, which shows that it recovers without being opened again.
        _bank.failListing = false;
        // Looked up within the error part, so no button of the hidden empty state can be taken by
        // mistake.
        QVERIFY(clickItem(itemNamed(error, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly)));
        QTRY_COMPARE(list->courseList()->count(), 2);
        QVERIFY(list->errorText().isEmpty());
        QVERIFY(!error->isVisible());
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theorySubjectTile_CHM"), ItemVisibility::VisibleOnly));
    }

    // The dialog starts from the first theory paper and its whole count every time; a paper of 7
    // offers 5 and 7; "Random" offers 5 to 30.
    void dialogPapersAndCounts()
    {
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        list->openSubject(0); // CHM
        QObject *dialog = Router::instance().currentItem()->property("dialog").value<QObject *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(list->dialogCourseCode(), QStringLiteral("CHM"));
        // "Random" comes after the real papers, so with three papers its index is 3, the value
        // passed to choosePaper below.
        QCOMPARE(list->paperLabels(), (QStringList { "2018", "2019", "2020", "Random" }));
        QCOMPARE(list->paperIndex(), 0);
        // The choices go up in fives and end with the paper's own size: 12 gives 5, 10 and 12. The
        // last one is chosen at the start.
        QCOMPARE(list->countOptionsValue(), intList({ 5, 10, 12 }));
        QCOMPARE(list->questionCount(), 12);
        shoot(QStringLiteral("theory_setup_dialog"));
        list->choosePaper(3);
        QCOMPARE(list->countOptionsValue(), intList({ 5, 10, 15, 20, 25, 30 }));
        // Switching to "Random" takes its highest count, 30, in place of the 12 chosen for the
        // paper before.
        QCOMPARE(list->questionCount(), 30);
        list->chooseCount(20);
        QCOMPARE(list->questionCount(), 20);
        // Opening again starts afresh.
        list->openSubject(0);
        QCOMPARE(list->paperIndex(), 0);
        QCOMPARE(list->questionCount(), 12);
        // No learner's choice is set in this test, so the subjects stand in the bank's order and
        // index 1 is PHY.
        list->openSubject(1); // PHY: its one theory paper of 7
        QCOMPARE(list->paperLabels(), (QStringList { "2021", "Random" }));
        QCOMPARE(list->countOptionsValue(), intList({ 5, 7 }));
        QCOMPARE(list->questionCount(), 7);
    }

    // "Random" draws a real paper from the injected source at "Continue"; the count falls to the
    // drawn paper's size. The preparation page opens with the subject and shows only the timer.
    void randomPaperIsDrawnAndClamped_data()
    {
        QTest::addColumn<quint64>("seed");
        // Several seeds, so that the check does not rest on one lucky draw; each row is named
        // after its seed and can be repeated alone.
        for (quint64 seed : { 1ull, 2ull, 7ull, 42ull })
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomPaperIsDrawnAndClamped()
    {
        QFETCH(quint64, seed);
        SeededRandom random(seed);
        // Installed before the list opens, so the draw at "Continue" uses it.
        RandomSource::setInstance(&random);
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        list->openSubject(0);
        QPointer<QObject> dialog = Router::instance().currentItem()->property("dialog").value<QObject *>();
        QTRY_VERIFY(dialog->property("visible").toBool());
        list->choosePaper(3);
        list->chooseCount(15);
        list->continueToSetup();
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-theory-exam-page"));
        const auto dto = topArgument().value<std::shared_ptr<ExamPrepareDto>>();
        QVERIFY(dto);
        QCOMPARE(int(dto->examCourses.size()), 1);
        const ExamCourse &subject = dto->examCourses.front();
        // A second source with the same seed repeats the draw. This holds as long as the page
        // takes its paper with a first nextBelow(3) and draws nothing before it; an extra draw in
        // the page would break this comparison.
        SeededRandom expected(seed);
        const std::vector<int> counts { 12, 15, 18 };
        const std::size_t drawn = std::size_t(expected.nextBelow(3));
        QCOMPARE(subject.course_session->id, qint64(3101 + drawn));
        // With 15 asked for, the first paper lowers the count to 12, while the papers of 15 and 18
        // leave it at 15.
        QCOMPARE(subject.num_of_questions, qint64(std::min(15, counts[drawn])));
        QVERIFY(subject.isRandom);
        QCOMPARE(dto->username, QStringLiteral("User"));
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(itemNamed(page, QStringLiteral("examTimerSection"))->isVisible());
        // The items exist on this page but are hidden, so the lookups succeed and visibility is
        // what is tested.
        QVERIFY(!itemNamed(page, QStringLiteral("shuffleSwitch"))->isVisible());
        QVERIFY(!itemNamed(page, QStringLiteral("examModeTile"))->isVisible());
        QVERIFY(!itemNamed(page, QStringLiteral("candidateNameField"))->isVisible());
        if (seed == 1)
            shoot(QStringLiteral("theory_prepare_page"));
    }

    // A paper drawn at random with 12 questions lowers a count of 30 to 12.
    void drawnTwelveQuestionPaperClampsTheCount()
    {
        // The scripted draw picks the first paper (12 questions).
        struct First final : RandomSource
        {
            std::uint64_t next64() override { return 0; }
            // Zero is within any bound, so whatever number of papers is drawn from, the first one
            // is taken.
            std::uint64_t nextBelow(std::uint64_t) override { return 0; }
        } first;
        RandomSource::setInstance(&first);
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        list->openSubject(0);
        list->choosePaper(3);
        // The count is still 30 here: the paper is not yet drawn, so it can be lowered only at
        // "Continue".
        QCOMPARE(list->questionCount(), 30);
        list->continueToSetup();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-theory-exam-page"));
        const ExamCourse &subject = topArgument().value<std::shared_ptr<ExamPrepareDto>>()->examCourses.front();
        QCOMPARE(subject.course_session->id, 3101);
        QCOMPARE(subject.num_of_questions, 12);
    }

    // "Start theory exam" loads the paper's first questions once, however often it is pressed,
    // and replaces the page with the theory exam.
    void startLoadsOnceAndOpensTheExam()
    {
        // Long enough for the first load to be still under way during the second press and the
        // checks of the busy page.
        _bank.questionDelayMs = 100;
        PrepareTheoryExamPageController *prepare = openPrepare(theoryDtoOf(paperSubject(3102, "2019", 10, 15)));
        QVERIFY(prepare);
        QCOMPARE(prepare->options()->duration(), 120);
        prepare->start();
        // The second press comes before the event loop runs again, so the page has to be marked
        // busy within the first call, not later.
        prepare->start();
        QVERIFY(prepare->loading());
        QQuickItem *bar = itemNamed(Router::instance().currentItem(), QStringLiteral("prepareTheoryActionBar"));
        QCOMPARE(bar->property("label").toString(), QStringLiteral("Preparing theory exam"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        QCOMPARE(_bank.theoryReads, 1);
        const auto exam = examOnTop();
        QVERIFY(exam);
        QCOMPARE(int(exam->questions.size()), 10);
        // Paper 3102 times 100 plus 1: the exam starts with the first question of the right paper.
        QCOMPARE(exam->questions.front().id, 310201);
        QCOMPARE(exam->duration, 120);
        QCOMPARE(exam->mode, QStringLiteral("exam"));
        // The preparation page has left the stack, so going back from the exam does not lead to
        // it.
        QCOMPARE(Router::instance().routeNames().count(QStringLiteral("/prepare-theory-exam-page")), 0);
    }

    // A subject that arrives with its questions chosen keeps exactly those, in that order.
    void subjectWithQuestionsIsNotReloaded()
    {
        ExamCourse subject = paperSubject(3103, "2020", 3, 18);
        // Positions 9, 2 and 5 are neither sorted nor the paper's first three. Sorting them or
        // loading them anew, which would give 310301 to 310303, would show in the ids below.
        subject.theoryQuestions = std::vector<TheoryQuestion> {
            TheoryQuestion(310309, 3103, 9, QStringLiteral("Q9"), QStringLiteral("A9")),
            TheoryQuestion(310302, 3103, 2, QStringLiteral("Q2"), QStringLiteral("A2")),
            TheoryQuestion(310305, 3103, 5, QStringLiteral("Q5"), QStringLiteral("A5")),
        };
        PrepareTheoryExamPageController *prepare = openPrepare(theoryDtoOf(subject));
        QVERIFY(prepare);
        prepare->options()->setDuration(45);
        prepare->start();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        QCOMPARE(_bank.theoryReads, 0);
        const auto exam = examOnTop();
        QVERIFY(exam);
        QCOMPARE(exam->duration, 45);
        QCOMPARE(exam->questions.size(), std::size_t(3));
        QCOMPARE(exam->questions[0].id, 310309);
        QCOMPARE(exam->questions[1].id, 310302);
        QCOMPARE(exam->questions[2].id, 310305);
    }

    void zeroMinutesIsRefused()
    {
        PrepareTheoryExamPageController *prepare = openPrepare(theoryDtoOf(paperSubject(3101, "2018", 5, 12)));
        QVERIFY(prepare);
        prepare->options()->setDuration(0);
        QCOMPARE(prepare->startHint(), QStringLiteral("Choose at least 1 minute"));
        // Set up before the press, so it would catch even a short change to busy and back, which
        // looking at loading() afterwards would miss.
        QSignalSpy busyChanges(prepare, &PrepareTheoryExamPageController::loadingChanged);
        prepare->start();
        // Refused before it began: a start marks the page busy at once.
        QCOMPARE(busyChanges.count(), 0);
        QVERIFY(!prepare->loading());
        QCOMPARE(_bank.theoryReads, 0);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-theory-exam-page"));
    }

    // A failed load says so and frees the button; "Try again" starts again.
    void failedLoadCanBeTriedAgain()
    {
        _bank.failQuestions = true;
        PrepareTheoryExamPageController *prepare = openPrepare(theoryDtoOf(paperSubject(3101, "2018", 5, 12)));
        QVERIFY(prepare);
        prepare->start();
        QTRY_VERIFY(!prepare->errorText().isEmpty());
        QVERIFY(!prepare->loading());
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(itemNamed(page, QStringLiteral("prepareTheoryRetry"))->isVisible());
        QVERIFY(itemNamed(page, QStringLiteral("prepareTheoryActionBar"))->property("actionEnabled").toBool());
        // The reader sees this at its next read, so the same page can now succeed.
        _bank.failQuestions = false;
        QMetaObject::invokeMethod(itemNamed(page, QStringLiteral("prepareTheoryRetry")), "clicked");
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/theory-exam-page"));
        // Five questions, as asked for, out of the 12 the paper has.
        QCOMPARE(int(examOnTop()->questions.size()), 5);
    }

    void leavingWhileLoadingOpensNothing()
    {
        _bank.questionDelayMs = 200;
        // Puts the list beneath the preparation page, so that there is a page to go back to and a
        // route to compare at the end.
        QVERIFY(openList());
        PrepareTheoryExamPageController *prepare = openPrepare(theoryDtoOf(paperSubject(3101, "2018", 5, 12)));
        QVERIFY(prepare);
        prepare->start();
        // Leaves during the 200 ms in which the reader is still waiting, so the answer comes when
        // nobody should use it any more.
        QVERIFY(Router::instance().pop());
        // The questions arrive after the page has gone; the exam would open as they do.
        QTRY_COMPARE(_bank.theoryAnswers, 1);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-theory-exam-course-page"));
    }

    // The wheel over the dialog's open drop-down scrolls its long list of sessions and nothing
    // else: the subject list beneath (long enough to scroll) keeps its place, and the drop-down
    // and the dialog stay open.
    void theWheelOverAnOpenDropDownLeavesThePage()
    {
        // Thirty sessions, 1990 to 2019, join CHM's three. With "Random" that makes the 34 labels
        // checked below. The ids start at 3110, clear of 3101 to 3103.
        for (int i = 0; i < 30; ++i)
            _bank.subjects[0].papers.push_back({ 3110 + i, QString::number(1990 + i), 9 });
        for (int i = 0; i < 24; ++i)
            _bank.subjects.push_back({ 40 + i, QStringLiteral("S%1").arg(i), { { 4000 + i, "2019", 9 } } });
        SelectTheoryExamCourseController *list = openList();
        QVERIFY(list);
        QQuickItem *page = Router::instance().currentItem();
        QTRY_VERIFY(itemNamed(page, QStringLiteral("theorySubjectTile_CHM")));
        // The positions are recorded only once the page is at rest; otherwise its own settling
        // could pass for scrolling.
        QVERIFY(waitSettled(page));
        const QList<qreal> resting = scrollPositions(page);
        // A page too short to scroll would keep its place whatever the wheel did, and the
        // comparison at the end would prove nothing.
        QVERIFY2(!resting.isEmpty(), "the subject list does not scroll");
        list->openSubject(0); // CHM
        auto *dialog = page->property("dialog").value<QObject *>();
        QVERIFY(dialog);
        // "opened" turns true only when the dialog has finished its opening transition, later than
        // "visible", so the drop-down is not opened over a dialog still moving.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(list->paperLabels().size(), 34);
        // A popup's content is not among the page's child items, so the search starts from the
        // dialog's own content item.
        QQuickItem *box =
            itemNamed(dialog->property("contentItem").value<QQuickItem *>(), QStringLiteral("theoryPaperChoice"));
        QQuickItem *choices = openDropDownList(box);
        QVERIFY(choices);
        QVERIFY2(choices->property("contentHeight").toReal() > choices->height(), "the list of sessions fits");
        QVERIFY2(wheelScrollsList(choices), "the wheel did not move the list of sessions");
        QVERIFY(turnWheelDownOver(choices));
        // The wheel has now been turned over the choices again, and the subject list must still be
        // exactly where it was before the dialog opened.
        QCOMPARE(scrollPositions(page), resting);
        QVERIFY(dropDownOpen(box));
        QVERIFY(dialog->property("opened").toBool());
    }
};

BP_TEST_MAIN(TestTheorySetup)
#include "test_theory_setup.moc"
