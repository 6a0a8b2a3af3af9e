// "Select Subject Sessions" on its real page: loading (cache first), the learner's subjects first,
// the preset subject of the UTME, ticking up to four, papers and counts, random papers drawn from
// the injected random source, and the hand-over to the preparation page.

#include "prepare_test_support.h"
#include "test_registry.h"

#include "../storage/database/db_test_support.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/exam_course/select_exam_course_controller.h"
#include "qml_items.h"
#include "storage/practice/cache_handler.h"
#include "support/random_source.h"

#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

using namespace preparetest;

namespace {

// The paper sizes carry the expected values of the tests. English has two papers (101 with 45
// questions, 102 with 60), so a random draw has a real choice. Mathematics has a single paper,
// Physics one with fewer than ten questions, and Economics none at all. Changing a number here
// means changing the checks that use it.
std::vector<SubjectSpec> courseChoiceSubjects()
{
    return {
        { 1, "English", "English title", { { 101, 45, "2019", {} }, { 102, 60, "2020", {} } }, {} },
        { 2, "Mathematics", "Mathematics title", { { 201, 60, "2018", {} } }, {} },
        { 3, "Physics", "Physics title", { { 301, 7, "2021", {} } }, {} },
        { 4, "Chemistry", "Chemistry title", { { 401, 30, "2017", {} } }, {} },
        { 5, "Biology", "Biology title", { { 501, 20, "2016", {} } }, {} },
        { 6, "Economics", "Economics title", {}, {} },
    };
}

// Keeps the order of the list, which is what the test of the learner's subjects compares.
QStringList courseCodes(const std::vector<Course> &courses)
{
    QStringList out;
    for (const Course &course : courses)
        out << course.course_code;
    return out;
}

}

// Each test gets a fresh database, stores, reader, state and window, and enters through open(),
// which hands back the page's controller. The tests then act on the controller or on the real
// items, and read results from the controller, its subjects() model, the last message and the
// argument of the top route. Two kinds of number must be kept apart: toggle(), choosePaper() and
// chooseCount() take a row, while selection() takes a course id.
class TestSelectExamCourse : public QObject
{
    Q_OBJECT

    std::unique_ptr<dbtest::TempUserDb> _db;
    std::unique_ptr<MemoryPackageStores> _stores;
    // The source of the subject list. Tests change it before open() to make the listing fail or
    // come back empty, and read its calls to see whether the content was used.
    std::unique_ptr<SubjectContent<PrepareReaders>> _reader;
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;

    // Opens the page for the exam content and waits until its list is in place.
    SelectExamCourseController *open(int examContentId)
    {
        // Pushing the page starts its loading, so anything a test wants to change in the stores or
        // the reader has to be set before open() is called.
        Router::instance().push(QStringLiteral("/select-exam-course-page"), examContentId);
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("selectExamCoursePage"))
            return nullptr;
        auto *controller = page->property("controller").value<SelectExamCourseController *>();
        // A list in place has its preset subjects ticked next (loaded); a failed one stays as it is.
        QSignalSpy presetsTicked(controller, &SelectExamCourseController::loaded);
        // Waiting for loading() alone would return too early, before the preset subject is ticked.
        // A failed load counts as finished as well, so the error test can use this helper. The spy
        // is created after the push and therefore counts on loaded() coming later, from the event
        // loop.
        if (!QTest::qWaitFor(
                [&] {
                    return !controller->loading() && (presetsTicked.count() > 0 || !controller->errorText().isEmpty());
                },
                20000))
            return nullptr;
        return controller;
    }
    // Rows are looked up by code because the learner's subjects move to the front and shift the
    // others. An unknown code gives -1.
    int rowOf(SelectExamCourseController *controller, const QString &code)
    {
        const auto &courses = controller->courses();
        for (std::size_t i = 0; i < courses.size(); ++i)
            if (courses[i].course_code == code)
                return int(i);
        return -1;
    }
    // Reads through the model's data(), so the checks see the values that the page's delegates are
    // given.
    QVariant role(SelectExamCourseController *controller, int row, int role)
    {
        return controller->subjects()->data(controller->subjects()->index(row), role);
    }

private slots:
    void init()
    {
        _db = std::make_unique<dbtest::TempUserDb>();
        _stores = std::make_unique<MemoryPackageStores>();
        _reader = std::make_unique<SubjectContent<PrepareReaders>>(courseChoiceSubjects());
        _state = std::make_unique<AppState>();
        // The package covers the exam contents 1 and 2, the two that the tests open.
        _state->package = makePackage({ 1, 2 });
        _state->user = User(QStringLiteral("Ada Obi"), QStringLiteral("0802"), QStringLiteral("ada@example.com"));
        // The hand-over is later expected to carry this username, not the full name.
        _state->user->username = QStringLiteral("ada");
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The window goes first, so no page is left to start new work. The state, reader and
        // stores follow, and the database stays until its queue is drained.
        _root.reset();
        AppState::setInstance(nullptr);
        _state.reset();
        _reader.reset();
        _stores.reset();
        // The subject list that a page caches without waiting reaches the database first.
        drainDatabase(_db->db());
        _db.reset();
        // A test installs a random source that lives on its own stack. Unsetting it here also
        // covers a test that ended early on a failed check, so the next one does not draw from a
        // source that is gone.
        RandomSource::setInstance(nullptr);
    }

    void presetSubjectOfTheUtme_data()
    {
        QTest::addColumn<int>("examContent");
        QTest::addColumn<int>("ticked");
        QTest::newRow("exam content 1 ticks subject 1") << 1 << 1;
        QTest::newRow("others tick nothing") << 2 << 0;
    }
    void presetSubjectOfTheUtme()
    {
        QFETCH(int, examContent);
        SelectExamCourseController *controller = open(examContent);
        QVERIFY(controller);
        // The number of ticked subjects is read right after open(), which is enough because open()
        // waits until the presets have been dealt with.
        QFETCH(int, ticked);
        QCOMPARE(controller->selectedCount(), ticked);
        if (controller->selectedCount() == 1) {
            // The argument is the course id of English, not its row. The preset takes the first
            // paper, 101, with its full 45 questions.
            const std::optional<ExamCourse> english = controller->selection(1);
            QVERIFY(english);
            QCOMPARE(english->course_session->id, 101);
            QCOMPARE(english->num_of_questions, 45);
            QCOMPARE(controller->statusText(), QString("1 of 4 subjects selected"));
        } else {
            QCOMPARE(controller->statusText(), QString("Select at least one subject"));
        }
    }

    void learnersSubjectsFirst()
    {
        // Filed under exam content 2, the one opened next, and set before the page loads. Physics
        // and Biology come first in the stored order, and the remaining four keep the order of the
        // content: English, Mathematics, Chemistry, Economics.
        _stores->subjects[2] = { { "3", "Physics" }, { "5", "Biology" } };
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        QCOMPARE(courseCodes(controller->courses()),
                 (QStringList { "Physics", "Biology", "English", "Mathematics", "Chemistry", "Economics" }));
    }

    void fifthSubjectRefused()
    {
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        // Exam content 2 has no preset, so these four fill the limit exactly. With exam content 1,
        // English would already be ticked and this loop would untick it.
        for (const char *code : { "English", "Mathematics", "Physics", "Chemistry" })
            controller->toggle(rowOf(controller, code));
        QCOMPARE(controller->selectedCount(), 4);
        controller->toggle(rowOf(controller, "Biology"));
        QCOMPARE(controller->selectedCount(), 4);
        // The refusal must leave no trace: Biology, id 5, has no selection, and the count stays at
        // 4.
        QVERIFY(!controller->selection(5));
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QString("You cannot select more than 4 subjects(s)"));

        // One out, another in.
        controller->toggle(rowOf(controller, "Physics"));
        controller->toggle(rowOf(controller, "Biology"));
        QCOMPARE(controller->selectedCount(), 4);
        QVERIFY(controller->selection(5));
        QVERIFY(!controller->selection(3));
    }

    void subjectWithoutPaperCannotBeTicked()
    {
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        // Economics has no papers, so toggling it changes nothing and there is no selection
        // without a paper to go with it.
        controller->toggle(rowOf(controller, "Economics"));
        QCOMPARE(controller->selectedCount(), 0);
    }

    void papersAndCounts()
    {
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        const int english = rowOf(controller, "English");
        controller->toggle(english);
        // The random choice follows the real papers, so its index equals their number: 2 for
        // English with its papers at 0 and 1.
        QCOMPARE(role(controller, english, ExamSubjectChoiceModel::PaperLabelsRole).toStringList(),
                 (QStringList { "2019", "2020", "Random" }));
        // The counts go up in tens and end with the full size of the paper: 45 gives 10, 20, 30,
        // 40 and then 45.
        QCOMPARE(role(controller, english, ExamSubjectChoiceModel::CountOptionsRole).toList(),
                 intList({ 10, 20, 30, 40, 45 }));

        // The random choice is not tied to the size of a paper, as none has been drawn yet. It
        // offers up to 100 and starts there, although the larger English paper has 60 questions.
        controller->choosePaper(english, 2);
        QCOMPARE(controller->selection(1)->num_of_questions, 100);
        QVERIFY(controller->selection(1)->isRandom);
        QCOMPARE(role(controller, english, ExamSubjectChoiceModel::CountOptionsRole).toList(),
                 intList({ 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }));
        QCOMPARE(role(controller, english, ExamSubjectChoiceModel::PaperIndexRole).toInt(), 2);

        // Going back to a real paper sets the count to that paper's size again, so the 100 of the
        // random choice does not stay behind on a paper of 45.
        controller->choosePaper(english, 0);
        QCOMPARE(controller->selection(1)->num_of_questions, 45);
        QVERIFY(!controller->selection(1)->isRandom);
        controller->chooseCount(english, 20);
        QCOMPARE(controller->selection(1)->num_of_questions, 20);

        // Unticking and ticking again starts over.
        controller->toggle(english);
        controller->toggle(english);
        QCOMPARE(controller->selection(1)->course_session->id, 101);
        QCOMPARE(controller->selection(1)->num_of_questions, 45);

        const int physics = rowOf(controller, "Physics");
        controller->toggle(physics);
        // Physics has 7 questions, fewer than the first step of ten, so its full size is the one
        // count on offer.
        QCOMPARE(role(controller, physics, ExamSubjectChoiceModel::CountOptionsRole).toList(), intList({ 7 }));
    }

    // A random paper is drawn at "Continue": the only paper of Mathematics (60 questions) brings
    // the asked 100 down to 60, while 30 asked stay 30. English draws one of its two papers by the
    // injected random source.
    void randomPapersDrawnAtContinue_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("asked");
        QTest::addColumn<quint64>("seed");
        // For Mathematics the seed makes no difference to the paper, since a draw among one paper
        // can only give index 0. These two rows test the count: the smaller of 100 and 60 is 60,
        // and the smaller of 30 and 60 is 30.
        QTest::newRow("drawn paper smaller than asked") << "Mathematics" << 100 << quint64(3);
        QTest::newRow("asked fewer than the paper") << "Mathematics" << 30 << quint64(3);
        // Both English papers have fewer than 100 questions, so the count has to become 45 or 60,
        // depending on the paper drawn.
        QTest::newRow("two papers, seed 7") << "English" << 100 << quint64(7);
        QTest::newRow("two papers, seed 11") << "English" << 100 << quint64(11);
    }
    void randomPapersDrawnAtContinue()
    {
        QFETCH(QString, subject);
        QFETCH(int, asked);
        QFETCH(quint64, seed);
        // The source is a local that is installed by address, so it has to stay alive until
        // continueToSetup() has drawn from it. It is installed before the page opens.
        SeededRandom random(seed);
        RandomSource::setInstance(&random);
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        const int row = rowOf(controller, subject);
        controller->toggle(row);
        // The last entry of papersOf() is the random choice. Mathematics has two entries, which
        // gives index 1; English has three, which gives index 2.
        controller->choosePaper(row, int(controller->papersOf(row).size()) - 1);
        controller->chooseCount(row, asked);
        controller->continueToSetup();

        QCOMPARE(Router::instance().currentRouteName(), QString("/prepare-exam-page"));
        const auto dto = topArgument().value<std::shared_ptr<ExamPrepareDto>>();
        QVERIFY(dto);
        QCOMPARE(dto->examCourses.size(), std::size_t(1));
        const ExamCourse &chosen = dto->examCourses[0];
        QVERIFY(chosen.isRandom);
        // A second generator with the same seed repeats the draw, so the test needs no fixed paper
        // id. This holds as long as the page's first draw from the source is one nextBelow() with
        // the number of papers; an extra draw before it would shift the result.
        SeededRandom expected(seed);
        // Taken from course_sessions and not from papersOf(), whose last entry stands for the
        // random choice. The range of the draw has to be the number of real papers.
        const std::vector<CourseSession> papers = controller->courses()[std::size_t(row)].course_sessions.value();
        const CourseSession &drawn = papers[std::size_t(expected.nextBelow(papers.size()))];
        QCOMPARE(chosen.course_session->id, drawn.id);
        // The count is cut to the size of the drawn paper but never raised: asking for 30 of 60
        // leaves 30.
        QCOMPARE(chosen.num_of_questions, std::min<qint64>(asked, drawn.questions_count));
        QCOMPARE(dto->username, QString("ada"));
        QCOMPARE(dto->exam_content_id, 2);
    }

    void continueHandsOverAndClears()
    {
        SelectExamCourseController *controller = open(1);
        QVERIFY(controller);
        // English is already ticked as the preset of exam content 1, so Chemistry becomes the
        // second subject.
        controller->toggle(rowOf(controller, "Chemistry"));
        controller->continueToSetup();
        const auto dto = topArgument().value<std::shared_ptr<ExamPrepareDto>>();
        QVERIFY(dto);
        QStringList chosen;
        // Code, paper and count go into one string per subject, so a single comparison covers all
        // three and the order of the subjects.
        for (const ExamCourse &subject : dto->examCourses)
            chosen << subject.course.course_code + QLatin1Char('/') + subject.course_session->session + QLatin1Char('/')
                    + QString::number(subject.num_of_questions);
        QCOMPARE(chosen, (QStringList { "English/2019/45", "Chemistry/2017/30" }));
        QCOMPARE(dto->controller.duration, 120);
        QCOMPARE(dto->controller.mode, QString("exam"));

        // Back on the subject page: the same list, nothing ticked, the preset not ticked again (the
        // list is not loaded again, after which alone the preset is ticked).
        QSignalSpy presetsTicked(controller, &SelectExamCourseController::loaded);
        // The spy above is set up before the page comes back, so a reload started by the return
        // would be counted.
        Router::instance().pop();
        QVERIFY(!controller->loading());
        QCOMPARE(presetsTicked.count(), 0);
        QCOMPARE(controller->selectedCount(), 0);
        QCOMPARE(int(controller->courses().size()), 6);
    }

    void continueWithoutSubject()
    {
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        controller->continueToSetup();
        // With nothing ticked the route stays the same, so no half-filled set-up reaches the
        // preparation page.
        QCOMPARE(Router::instance().currentRouteName(), QString("/select-exam-course-page"));
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QString("Select at least 1 subject"));
    }

    void cachedListServesWithoutReadingContent()
    {
        // First opening reads the content and caches the list.
        QVERIFY(open(2));
        QVERIFY(!_reader->calls.isEmpty());
        // The page writes the list to the cache without waiting for it. Leaving before it is
        // stored could let the second opening read the content again, so the cache is polled here
        // first.
        QTRY_VERIFY_WITH_TIMEOUT(awaitTask(CacheHandler::instance().getCoursesList(2)).has_value(), 20000);
        Router::instance().pop();

        // The calls of the first opening are dropped, so any entry found later comes from the
        // second one.
        _reader->calls.clear();
        SelectExamCourseController *again = open(2);
        QVERIFY(again);
        QCOMPARE(_reader->calls, QStringList());
        QCOMPARE(int(again->courses().size()), 6);
        // English is in row 0: two papers and the random choice make three. The cached list
        // therefore brings back the papers as well as the subjects.
        QCOMPARE(again->papersOf(0).size(), std::size_t(3));
    }

    void failedLoadShowsErrorAndTriesAgain()
    {
        // Set before the page opens, because the listing is asked for as soon as the page loads.
        _reader->failListing = true;
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        QCOMPARE(controller->errorText(), QString("Subjects could not be loaded from this content package."));
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(itemNamed(page, "subjectsError", ItemVisibility::VisibleOnly));

        _reader->failListing = false;
        controller->retry();
        // Both conditions are needed: loading() alone says nothing about the outcome, and a second
        // failure would leave an error text.
        QTRY_VERIFY(!controller->loading() && controller->errorText().isEmpty());
        QCOMPARE(int(controller->courses().size()), 6);
        // The same page item is used as before the retry, so the list replaces the error in place
        // and no new page is opened.
        QVERIFY(itemNamed(page, "subjectScroller", ItemVisibility::VisibleOnly));
    }

    void emptyContent()
    {
        _reader->subjects.clear();
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        // An empty subject list has a display of its own, separate from the error shown when the
        // listing fails.
        QVERIFY(controller->empty());
        QVERIFY(itemNamed(Router::instance().currentItem(), "subjectsEmpty", ItemVisibility::VisibleOnly));
    }

    // With the keyboard: Tab reaches a subject, Space ticks it, the arrow keys change its paper.
    void keyboard()
    {
        SelectExamCourseController *controller = open(2);
        QVERIFY(controller);
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *header = itemNamed(page, "subjectHeader_English");
        QVERIFY(header);
        QQuickWindow *window = &_root->window();
        // The number of stops before the header is not fixed here, so Tab is pressed until the
        // header has the focus. The limit of 40 ends the loop if it is never reached, and the
        // check after it then fails.
        for (int i = 0; i < 40 && !header->hasActiveFocus(); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(header->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QVERIFY(controller->selection(1));
        // Once the subject is ticked, its paper choice is the next stop after the header.
        QTest::keyClick(window, Qt::Key_Tab);
        QQuickItem *paper = itemNamed(page, "paperChoice_English");
        QVERIFY(paper && paper->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Down);
        // One step down goes from the first paper, 101, to the second, 102. The count follows to
        // that paper's 60 questions.
        QTRY_COMPARE(controller->selection(1)->course_session->id, 102);
        QCOMPARE(controller->selection(1)->num_of_questions, 60);
    }

    // A click on a drop-down that the narrow page shows only in part leaves the list where it is
    // (the list follows the keyboard's focus alone), and a subject's header shows no focus ring
    // after a click; Tab then shows it.
    void aClickLeavesTheListWhereItIs()
    {
        _root->window().resize(360, 640);
        _root->root()->setSize(QSize(360, 640));
        SelectExamCourseController *controller = open(1);
        QVERIFY(controller);
        // English is ticked by the preset, so these three make four open subjects, which gives the
        // small window more drop-downs than it can show.
        for (const char *code : { "Mathematics", "Physics", "Chemistry" })
            controller->toggle(rowOf(controller, QString::fromLatin1(code)));
        QQuickItem *page = Router::instance().currentItem();
        QQuickItem *scroller = itemNamed(page, "subjectScroller");
        QVERIFY(scroller);
        QVERIFY(waitSettled(page));
        // The first drop-down that the bottom of the list cuts in half.
        const qreal bottom = scroller->mapToScene(QPointF(0, scroller->height())).y();
        QQuickItem *cut = nullptr;
        for (const char *code : { "English", "Mathematics", "Physics", "Chemistry" }) {
            for (const QString &kind : { QStringLiteral("paperChoice_"), QStringLiteral("countChoice_") }) {
                QQuickItem *choice = itemNamed(page, kind + QLatin1String(code));
                const qreal top = choice ? choice->mapToScene(QPointF(0, 0)).y() : 0;
                // The drop-down must start more than 4 pixels above the bottom edge and end more
                // than 4 below it. With the edge at 600 and a height of 40, a top of 580 fits (580
                // < 596 and 620 > 604), while a top of 598 does not. The first match is kept.
                if (!cut && choice && top < bottom - 4 && top + choice->height() > bottom + 4)
                    cut = choice;
            }
        }
        // Without such a drop-down the rest would prove nothing, so a changed layout fails here
        // with a message.
        QVERIFY2(cut, "no drop-down stands half below the list's bottom");
        const qreal contentY = scroller->property("contentY").toReal();
        // The click goes 2 pixels below the top edge. More than 4 pixels of the drop-down lie
        // above the list's bottom, so this point is on its visible part.
        const QPointF visible = cut->mapToScene(QPointF(cut->width() / 2, 2));
        QTest::mouseClick(&_root->window(), Qt::LeftButton, {}, visible.toPoint());
        // Lets queued events run first, so a scroll that the click may have set off would already
        // show in contentY.
        waitPostedEvents();
        QCOMPARE(scroller->property("contentY").toReal(), contentY);
        auto *popup = cut->property("popup").value<QObject *>();
        QVERIFY(popup);
        // The open popup is closed before the next click, as it could otherwise take the click
        // meant for the header.
        QTest::keyClick(&_root->window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());

        QQuickItem *header = itemNamed(page, "subjectHeader_Mathematics");
        QVERIFY(header && clickItem(header));
        QVERIFY(header->hasActiveFocus());
        auto *face = header->property("background").value<QObject *>();
        QVERIFY(face);
        // The header has the focus but shows no ring, because the focus came from the mouse. The
        // ring is read as the border width of its background.
        QCOMPARE(QQmlProperty::read(face, QStringLiteral("border.width")).toReal(), 0.0);
        // Tab and back again returns the focus to the same header, this time through the keyboard,
        // and the border goes from 0 to 2.
        QTest::keyClick(&_root->window(), Qt::Key_Tab);
        QTest::keyClick(&_root->window(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(header->hasActiveFocus());
        QCOMPARE(QQmlProperty::read(face, QStringLiteral("border.width")).toReal(), 2.0);
    }
};

BP_TEST_MAIN(TestSelectExamCourse)
#include "test_select_exam_course.moc"
