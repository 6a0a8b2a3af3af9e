// "Prepare Exam" on its real page: the summary, the options (duration split, mode, shuffle,
// candidate name) and the start, which loads the questions, builds and checks the exam and
// replaces the page with "/exam-page" and an ExamPageDto.

#include "prepare_test_support.h"
#include "focus_shown.h"
#include "test_registry.h"

#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/prepare_exam/prepare_exam_page_controller.h"
#include "qml_items.h"
#include "screenshots.h"
#include "support/random_source.h"

#include <QSignalSpy>
#include <QTest>

using namespace preparetest;

namespace {

// The counts serve the tests: English has 25, fewer than the 40 that startBuildsTheExam() asks
// for; Mathematics has 40; Physics has none, so that an exam with it is refused.
std::vector<SubjectSpec> prepareExamSubjects()
{
    return {
        { 1, "English", "English title", { { 101, 25, "2019", {} } }, {} },
        { 2, "Mathematics", "Mathematics title", { { 201, 40, "2018", {} } }, {} },
        { 3, "Physics", "Physics title", { { 301, 0, "2021", {} } }, {} },
    };
}

// A count of 0 asks for the whole paper. "random" sets the flag alone; the paper passed in stays
// the one chosen.
ExamCourse chosenSubject(qint64 courseId, const QString &code, qint64 paperId, const QString &session, qint64 count,
                         bool random = false)
{
    ExamCourse subject = ExamCourse::required(count, Course(courseId, code), CourseSession(paperId, courseId, session));
    subject.isRandom = random;
    return subject;
}

// Gives the ids in the exam's order. The questions must be loaded already, since the list is used
// without a check.
std::vector<qint64> examQuestionIds(const ExamCourse &subject)
{
    std::vector<qint64> ids;
    for (const Question &question : *subject.questions)
        ids.push_back(question.id);
    return ids;
}

}

// Each test opens the real page with an ExamPrepareDto and drives it by its controller or by keys.
// The page works on the same shared DTO, so a test can set an option in it before opening and read
// the learner's changes from it afterwards. A successful start replaces the page, and
// startedExam() then picks the exam from the new page's argument.
class TestPrepareExam : public QObject
{
    Q_OBJECT

    std::unique_ptr<SubjectContent<PrepareReaders>> _reader;
    // AppState holds a raw pointer to it, so it must outlive the pages; cleanup() clears that
    // pointer before the object goes.
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;

    // Pushes "/games" first, so that there is a known page beneath when the exam replaces this
    // one. Gives null if the page did not come up, which the callers check before going on.
    PrepareExamPageController *open(std::shared_ptr<ExamPrepareDto> dto)
    {
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/prepare-exam-page"), QVariant::fromValue(dto));
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("prepareExamPage"))
            return nullptr;
        return page->property("controller").value<PrepareExamPageController *>();
    }
    // Exam content 1 with "User" as the candidate's name, which the exam gets unless a profile or
    // the learner gives another.
    static std::shared_ptr<ExamPrepareDto> dtoOf(std::vector<ExamCourse> subjects)
    {
        return std::make_shared<ExamPrepareDto>(1, std::move(subjects), QStringLiteral("User"));
    }
    // The exam that "/exam-page" was opened with, once it is on top.
    std::shared_ptr<Exam> startedExam()
    {
        // Questions load in the background, so the route is waited for; null after the default
        // wait means that no exam was opened.
        if (!QTest::qWaitFor([] { return Router::instance().currentRouteName() == QLatin1String("/exam-page"); }))
            return nullptr;
        return topArgument().value<ExamPageDto>().exam;
    }
    // Looks in the page on top alone. Once the exam has opened, the preparation page's items are
    // no longer found here, so a test has to fetch them before the start.
    QQuickItem *item(const QString &name) { return itemNamed(Router::instance().currentItem(), name); }

private slots:
    // The content and the state are in place before the root opens. The state has no user yet;
    // candidateName() adds one before it opens the page.
    void init()
    {
        _reader = std::make_unique<SubjectContent<PrepareReaders>>(prepareExamSubjects());
        _state = std::make_unique<AppState>();
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    // The root goes first, while its pages can still reach the state and the readers. The theme
    // and the random source are shared by the whole process, so they are put back here even when a
    // test stopped half way: optionsByKeys() may leave the dark theme, and
    // shuffleKeepsTheQuestions() a pointer to its own local source.
    void cleanup()
    {
        _root.reset();
        Theme::instance().setModeName(QStringLiteral("light"));
        AppState::setInstance(nullptr);
        _state.reset();
        _reader.reset();
        RandomSource::setInstance(nullptr);
    }

    void startBuildsTheExam()
    {
        auto dto =
            dtoOf({ chosenSubject(1, "English", 101, "2019", 40), chosenSubject(2, "Mathematics", 201, "2018", 0) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        // 40 and 0 add up to 40: a subject that takes its whole paper adds nothing to the total
        // before its questions are loaded. The exam itself ends up with 25 + 40 = 65.
        QCOMPARE(controller->totalQuestions(), 40);
        controller->options()->setDuration(45);
        controller->start();
        const std::shared_ptr<Exam> exam = startedExam();
        QVERIFY(exam);
        // 40 asked of 25 gives 25; 0 takes the whole paper.
        QCOMPARE(exam->exam_courses.size(), std::size_t(2));
        QCOMPARE(exam->exam_courses[0].num_of_questions, 25);
        QCOMPARE(exam->exam_courses[0].questions->size(), std::size_t(25));
        QCOMPARE(exam->exam_courses[1].num_of_questions, 40);
        // Without the shuffle the paper's order is kept, so its first question comes first.
        QCOMPARE(examQuestionIds(exam->exam_courses[0]).front(), 101001);
        QCOMPARE(exam->exam_courses[0].questionActivities->size(), std::size_t(25));
        QCOMPARE(exam->duration, 45);
        // The duration is in minutes and the time left in seconds: 45 minutes are 2700 s.
        QCOMPARE(exam->timeRemaining, 45 * 60);
        QCOMPARE(exam->mode, QString("exam"));
        QVERIFY(exam->examProperty.useTimer);
        QCOMPARE(exam->username, QString("User"));
        QVERIFY(exam->reference.startsWith("exam-"));
        // Replaced: going back from the exam leads to the page before the preparation page.
        QCOMPARE(Router::instance().routeNames().mid(Router::instance().depth() - 2),
                 (QStringList { "/games", "/exam-page" }));
    }

    void twoQuickPressesStartOneExam()
    {
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        // Taken with the preparation page on top. The exam replaces that page, so the depth must
        // be the same afterwards; a page pushed on top would make it one more.
        const int depth = Router::instance().depth();
        QQuickItem *button = item("startExamButton");
        QVERIFY(button);
        button->forceActiveFocus();
        QTest::keyClick(&_root->window(), Qt::Key_Space);
        // On a busy machine the questions can be read before the press returns: the exam has
        // started then, and a second press lands on its page.
        if (controller->loading()) {
            QCOMPARE(button->property("label").toString(), QString("Preparing exam"));
            QVERIFY(!button->isEnabled());
            // Called directly, as the disabled button would swallow a second key: this tests the
            // controller's own guard against a second start.
            controller->start();
        }
        QVERIFY(startedExam());
        QCOMPARE(Router::instance().depth(), depth);
        // One read of paper 101 shows that the second start did not load the questions again.
        QCOMPARE(_reader->calls, QStringList { "listQuestions 101" });
    }

    void durationSplit_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("hoursShown");
        QTest::addColumn<int>("minutesShown");
        // 120 minutes are 2 hours and 0 minutes, both on the lists, so the label and the
        // drop-downs agree.
        QTest::newRow("default") << 120 << "2 hrs 0 mins" << 2 << 0;
        // The label keeps the odd minute, but 1 is not among the minutes offered, so that
        // drop-down falls back to 0.
        QTest::newRow("61") << 61 << "1 hr 1 min" << 1 << 0;
        QTest::newRow("45 from a link") << 45 << "0 hrs 45 mins" << 0 << 45;
        QTest::newRow("13 is not on the list") << 13 << "0 hrs 13 mins" << 0 << 0;
        // 660 minutes are 11 hours, more than the hours drop-down offers, so it shows 0 while the
        // label still gives the true length.
        QTest::newRow("longest") << 660 << "11 hrs 0 mins" << 0 << 0;
    }
    // Works on the options controller alone, without a page. The label comes from the exact
    // duration, while the two shown values fall back to 0 when their part is not on the list.
    void durationSplit()
    {
        QFETCH(int, minutes);
        PrepareExamOptions options;
        PrepareExamController controller(options);
        controller.setDuration(minutes);
        QFETCH(QString, label);
        QCOMPARE(controller.durationLabel(), label);
        QFETCH(int, hoursShown);
        QCOMPARE(controller.hoursShown(), hoursShown);
        QFETCH(int, minutesShown);
        QCOMPARE(controller.minutesShown(), minutesShown);
    }

    // 13 minutes shows 00 in the minutes drop-down; choosing 1 hour then gives 60 minutes. Then
    // 60 minutes on top gives 120 again. All on the real drop-downs, by keys.
    void durationDropDowns()
    {
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        // Set before the page opens, so the drop-downs meet a value they do not offer from the
        // start.
        dto->controller.duration = 13;
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        QQuickItem *hours = item("hoursChoice");
        QQuickItem *minutes = item("minutesChoice");
        QVERIFY(hours && minutes);
        QCOMPARE(hours->property("displayText").toString(), QString("00"));
        QCOMPARE(minutes->property("displayText").toString(), QString("00"));
        QCOMPARE(item("durationLabel")->property("text").toString(), QString("0 hrs 13 mins"));

        hours->forceActiveFocus();
        // One step down from 00 chooses 1 hour. The new duration is made of what the drop-downs
        // show, 1 x 60 + 0, so the hidden 13 minutes are dropped and it is not 73.
        QTest::keyClick(&_root->window(), Qt::Key_Down);
        QCOMPARE(dto->controller.duration, 60);
        QCOMPARE(item("durationLabel")->property("text").toString(), QString("1 hr 0 mins"));
        minutes->forceActiveFocus();
        // Twelve steps take the minutes from 00 to 60, and the hour already chosen is kept
        // throughout: 60 + 60 = 120.
        for (int step = 0; step < 12; ++step)
            QTest::keyClick(&_root->window(), Qt::Key_Down);
        // 1 hour and 60 minutes are 2 hours: the drop-downs show 02 and 00.
        QCOMPARE(dto->controller.duration, 120);
        QCOMPARE(hours->property("displayText").toString(), QString("02"));
        QCOMPARE(minutes->property("displayText").toString(), QString("00"));
        QCOMPARE(item("durationLabel")->property("text").toString(), QString("2 hrs 0 mins"));
    }

    void candidateName_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("shown");
        QTest::newRow("profile with username") << "Ada"
                                               << "Ada";
        QTest::newRow("profile without username") << ""
                                                  << "User";
    }
    // The name comes from the profile's username. Without one the page shows "User" and not the
    // full name "Ada Obi", and the exam gets what the field showed.
    void candidateName()
    {
        User user(QStringLiteral("Ada Obi"), QStringLiteral("0802"), QStringLiteral("ada@example.com"));
        QFETCH(QString, username);
        user.username = username;
        // Has to be in the state before the page opens, since the field is compared right after
        // that.
        _state->user = user;
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        QQuickItem *field = item("candidateNameField");
        QFETCH(QString, shown);
        QCOMPARE(field->property("text").toString(), shown);
        controller->start();
        QCOMPARE(startedExam()->username, shown);
    }

    void editedCandidateNameReachesTheExam()
    {
        PrepareExamPageController *controller = open(dtoOf({ chosenSubject(1, "English", 101, "2019", 10) }));
        QVERIFY(controller);
        // The named field wraps the real text input, and the keys must go to the input.
        auto *input = qobject_cast<QQuickItem *>(findDeep(item("candidateNameField"), "fieldInput"));
        input->forceActiveFocus();
        // Selects the name already there, so that typing replaces it instead of adding to it.
        QTest::keyClick(&_root->window(), Qt::Key_A, Qt::ControlModifier);
        for (const char c : QByteArray("Chidi"))
            QTest::keyClick(&_root->window(), c);
        // The options follow the typing, so nothing has to be confirmed or left before the start.
        QCOMPARE(controller->options()->username(), QString("Chidi"));
        controller->start();
        QCOMPARE(startedExam()->username, QString("Chidi"));
    }

    // English could be loaded, but one subject without questions refuses the whole exam, and the
    // message names that subject.
    void subjectWithoutQuestionsRefused()
    {
        PrepareExamPageController *controller =
            open(dtoOf({ chosenSubject(1, "English", 101, "2019", 10), chosenSubject(3, "Physics", 301, "2021", 10) }));
        QVERIFY(controller);
        // Listens before the start, so that a message sent early is counted as well.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        controller->start();
        QTRY_VERIFY(!controller->loading());
        // The refusal is said where the exam would have opened.
        QTRY_COMPARE(messages.count(), 1);
        QCOMPARE(Router::instance().currentRouteName(), QString("/prepare-exam-page"));
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QString("Physics has no questions. Choose another paper or subject."));
    }

    // A duration of 0 blocks the exam mode only.
    void zeroMinutes()
    {
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        controller->options()->setDuration(0);
        QCOMPARE(controller->startHint(), QString("Choose at least 1 minute"));
        QVERIFY(!item("startExamButton")->isEnabled());
        QVERIFY(item("actionHint")->isVisible());
        QSignalSpy busyChanges(controller, &PrepareExamPageController::loadingChanged);
        // Called directly because the button is disabled: the controller has to refuse by itself.
        controller->start();
        // Refused before it began: a start marks the page busy at once.
        QCOMPARE(busyChanges.count(), 0);
        QVERIFY(!controller->loading());
        QCOMPARE(Router::instance().currentRouteName(), QString("/prepare-exam-page"));

        // Study mode by the keyboard: the timer section goes, the start comes back.
        item("studyModeTile")->forceActiveFocus();
        QTest::keyClick(&_root->window(), Qt::Key_Space);
        QCOMPARE(dto->controller.mode, QString("study"));
        QVERIFY(!item("examTimerSection")->isVisible());
        QVERIFY(controller->startHint().isEmpty());
        QVERIFY(item("startExamButton")->isEnabled());
        // The duration is still 0 here. Study mode runs without the timer, so the start goes
        // through.
        controller->start();
        const auto exam = startedExam();
        QVERIFY(exam);
        QCOMPARE(exam->mode, QString("study"));
        QVERIFY(!exam->examProperty.useTimer);
    }

    // Hiding the timer section must not clear its value: 90 minutes are still 1 hr 30 mins when
    // exam mode comes back.
    void modeSwitchKeepsDuration()
    {
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        controller->options()->setDuration(90);
        controller->options()->setMode("study");
        QVERIFY(!item("examTimerSection")->isVisible());
        controller->options()->setMode("exam");
        QVERIFY(item("examTimerSection")->isVisible());
        QCOMPARE(item("durationLabel")->property("text").toString(), QString("1 hr 30 mins"));
    }

    // Checks that the shuffle changes the order and neither repeats a question nor loses the first
    // or last one of the paper.
    void shuffleKeepsTheQuestions()
    {
        SeededRandom random(5);
        // A fixed seed gives the same order on each run, so the check that it differs from the
        // paper's cannot fail by chance. It must be installed before the start, which does the
        // shuffling.
        RandomSource::setInstance(&random);
        auto dto = dtoOf({ chosenSubject(2, "Mathematics", 201, "2018", 40) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        QQuickItem *toggle = item("shuffleSwitch");
        toggle->forceActiveFocus();
        QTest::keyClick(&_root->window(), Qt::Key_Space);
        QVERIFY(dto->controller.shuffle);
        controller->start();
        const auto exam = startedExam();
        QVERIFY(exam);
        std::vector<qint64> ids = examQuestionIds(exam->exam_courses[0]);
        std::vector<qint64> inOrder = ids;
        // Sorted, the ids can be compared with the paper's order, and equal ones would stand side
        // by side for the search below.
        std::sort(inOrder.begin(), inOrder.end());
        QVERIFY(ids != inOrder);
        QCOMPARE(inOrder.front(), 201001);
        QCOMPARE(inOrder.back(), 201040);
        QCOMPARE(std::adjacent_find(inOrder.begin(), inOrder.end()), inOrder.end());
    }

    // The options by the keys alone, in a window too low for the page: Tab (or Shift+Tab round the
    // other way) reaches the shuffle switch and both mode tiles, each in view and showing its focus
    // at 3:1; Space or Return on the one wanted does what its click does. A later click on the
    // switch draws no ring.
    void optionsByKeys_data()
    {
        // The rows mix both themes, three widths, both directions and the keys Space, Return and
        // Enter on the number pad, instead of testing each combination.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("shuffle, Space") << "shuffleSwitch"
                                        << "light" << QSize(1280, 520) << int(Qt::Key_Space) << false;
        QTest::newRow("shuffle, dark, Return") << "shuffleSwitch"
                                               << "dark" << QSize(420, 520) << int(Qt::Key_Return) << false;
        QTest::newRow("shuffle, dark, Shift+Tab, Enter") << "shuffleSwitch"
                                                         << "dark" << QSize(600, 520) << int(Qt::Key_Enter) << true;
        QTest::newRow("study tile, dark, Return") << "studyModeTile"
                                                  << "dark" << QSize(1280, 520) << int(Qt::Key_Return) << false;
        QTest::newRow("exam tile, Space") << "examModeTile"
                                          << "light" << QSize(420, 520) << int(Qt::Key_Space) << true;
    }
    // Walks the focus to the target, takes a picture, then presses the row's key. The options are
    // read from the shared DTO, so the result is what the page really set.
    void optionsByKeys()
    {
        QFETCH(QString, target);
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Theme::instance().setModeName(mode);
        _root->window().resize(size);
        // The root item is sized along with the window, so the page is laid out for the new size
        // without relying on the window's resize to arrive first.
        _root->root()->setSize(QSizeF(size));
        auto dto = dtoOf({ chosenSubject(1, "English", 101, "2019", 10) });
        PrepareExamPageController *controller = open(dto);
        QVERIFY(controller);
        // The exam tile acts once the other one is chosen.
        if (target == QLatin1String("examModeTile"))
            controller->options()->setMode("study");
        // Taken after the preset above: for the exam tile it is "study", so the last check shows
        // that the key changed the mode and did not just find it right.
        const QString before = dto->controller.mode;
        const QStringList checked { "shuffleSwitch", "examModeTile", "studyModeTile" };
        // The first function names the controls whose focus is to be checked on the way and gives
        // an empty text for others, such as the drop-downs. The second ends the walk at the
        // target, and 40 limits it in case the target is never reached.
        const FocusWalk walk = tabShowingFocus(
            _root->window(),
            [&](QQuickItem *focused) {
                return checked.contains(focused->objectName()) ? focused->objectName() : QString();
            },
            [&](QQuickItem *focused) { return focused->objectName() == target; }, 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // Kept because the focus leaves the switch below and the same item is clicked afterwards.
        QQuickItem *reached = walk.reached;
        // Taken before the key is pressed, while the focus is still shown. Target, theme and width
        // together differ in each row, so no picture overwrites another.
        QVERIFY(screenshots::save(*_root,
                                  QStringLiteral("prepare_focus_%1_%2_%3.png").arg(target, mode).arg(size.width())));
        QTest::keyClick(&_root->window(), Qt::Key(key));
        if (target == QLatin1String("shuffleSwitch")) {
            QTRY_VERIFY(dto->controller.shuffle);
            // The focus moved on, then a click: the switch takes the focus without a ring.
            QTest::keyClick(&_root->window(), Qt::Key_Tab);
            QVERIFY(!reached->hasActiveFocus());
            QVERIFY(clickItem(reached));
            // The click switches the shuffle back off, which proves that it landed on the switch
            // and did not just move the focus.
            QTRY_VERIFY(!dto->controller.shuffle);
            QVERIFY(reached->hasActiveFocus());
            QVERIFY(!focusRingShown(reached));
        } else {
            QCOMPARE(dto->controller.mode,
                     target == QLatin1String("studyModeTile") ? QString("study") : QString("exam"));
            QVERIFY(dto->controller.mode != before);
        }
    }

    // The total is 25 + 40. A random subject shows "Random" in place of its session "2019", and
    // positions count from 1, so the second line has 2.
    void summaryLines()
    {
        PrepareExamPageController *controller = open(dtoOf(
            { chosenSubject(1, "English", 101, "2019", 25, true), chosenSubject(2, "Mathematics", 201, "", 40) }));
        QVERIFY(controller);
        QCOMPARE(item("summaryTotal")->property("text").toString(), QString("65 questions"));
        const QVariantList lines = controller->summary();
        QCOMPARE(lines[0].toMap().value("paper").toString(), QString("Random"));
        QCOMPARE(lines[1].toMap().value("paper").toString(), QString("Default session"));
        QCOMPARE(lines[1].toMap().value("position").toInt(), 2);
    }

    // Readers that throw stand in for missing content. The error must end up on the page, with the
    // start usable again, and the retry must work on that same page once the content is back.
    void failedLoadShowsErrorAndTriesAgain()
    {
        PrepareExamPageController *controller = open(dtoOf({ chosenSubject(1, "English", 101, "2019", 10) }));
        QVERIFY(controller);
        // An optional, so that the failing readers can be taken away in the middle of the test and
        // not just at its end.
        std::optional<InstalledReaders<PrepareReaders>> failing;
        failing.emplace(
            [](qint64) -> std::unique_ptr<FileReader> { throw std::runtime_error("content folder missing"); });
        controller->start();
        // The exception is thrown while the questions load; it has to become the page's error text
        // and not leave the page busy.
        QTRY_VERIFY(!controller->errorText().isEmpty());
        QVERIFY(!controller->loading());
        QVERIFY(item("startExamButton")->isEnabled());
        QVERIFY(item("prepareRetry")->isVisible());
        QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("prepare_exam_error")));

        failing.reset();
        // The old content is destroyed before the new is built. Assigning alone would build the
        // new one first and destroy the old one after it, so whatever the old one undoes at its
        // end would come last.
        _reader.reset();
        _reader = std::make_unique<SubjectContent<PrepareReaders>>(prepareExamSubjects());
        // The retry is pressed on the page that failed, without opening it again, so the chosen
        // subject and options must have survived the failure.
        QMetaObject::invokeMethod(item("prepareRetry"), "clicked");
        QVERIFY(startedExam());
    }
};

BP_TEST_MAIN(TestPrepareExam)
#include "test_prepare_exam.moc"
