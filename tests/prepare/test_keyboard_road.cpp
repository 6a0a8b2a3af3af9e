// The learner's road from an exam tile to a running exam with the keyboard alone: Tab to move,
// Enter or Space to press, the arrow keys to change a drop-down.

#include "prepare_test_support.h"
#include "test_registry.h"

#include "../storage/database/db_test_support.h"
#include "core/state/app_state.h"
#include "exam/session/pending_exam_store.h"
#include "model/page_args/exam_page_args.h"
#include "prepare/exam_course/select_exam_course_controller.h"
#include "prepare/tiles/exam_content_buttons.h"
#include "focus_shown.h"
#include "qml_items.h"

#include <QTest>

using namespace preparetest;

class TestKeyboardRoad : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlView> _root;

    // Presses Tab until the item of that name on the current page has the focus.
    bool tabTo(const QString &name, int limit = 60)
    {
        if (tabUntilFocused(
                _root->window(),
                [&] { return itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly); }, limit))
            return true;
        qWarning() << "Tab never reached" << name;
        return false;
    }
    void press(Qt::Key key) { QTest::keyClick(&_root->window(), key); }

private slots:
    void fromTileToExam()
    {
        dbtest::TempUserDb db;
        MemoryPackageStores stores;
        SubjectContent<PrepareReaders> reader({
            { 1, "English", "English title", { { 101, 12, "2019", {} } }, {} },
            { 2, "Mathematics", "Mathematics title", { { 201, 30, "2018", {} }, { 202, 20, "2019", {} } }, {} },
        });
        AppState state;
        state.package = makePackage({ 1, 2, 3, 4 }, true);
        AppState::setInstance(&state);
        _root = openAppRoot();
        QVERIFY(_root->root());

        ExamContentButtons().getMoreButton().onTap();
        QVERIFY(tabTo("tile_practice-1"));
        press(Qt::Key_Return);
        QCOMPARE(Router::instance().currentRouteName(), QString("/select-practice-type-page"));

        QVERIFY(tabTo("practiceByYear"));
        press(Qt::Key_Return);
        QCOMPARE(Router::instance().currentRouteName(), QString("/select-exam-course-page"));
        auto *subjects = Router::instance().currentItem()->property("controller").value<SelectExamCourseController *>();
        QTRY_COMPARE(subjects->selectedCount(), 1); // English, preset for exam content 1

        QVERIFY(tabTo("subjectHeader_Mathematics"));
        press(Qt::Key_Space);
        QCOMPARE(subjects->selectedCount(), 2);
        QVERIFY(tabTo("paperChoice_Mathematics"));
        press(Qt::Key_Down);
        QVERIFY(tabTo("countChoice_Mathematics"));
        press(Qt::Key_Up);
        QVERIFY(tabTo("continueButton"));
        press(Qt::Key_Return);
        QCOMPARE(Router::instance().currentRouteName(), QString("/prepare-exam-page"));

        QVERIFY(tabTo("studyModeTile"));
        press(Qt::Key_Space);
        QVERIFY(tabTo("examModeTile"));
        press(Qt::Key_Return);
        QVERIFY(tabTo("startExamButton"));
        press(Qt::Key_Space);
        QTRY_COMPARE(Router::instance().currentRouteName(), QString("/exam-page"));

        const std::shared_ptr<Exam> exam = topArgument().value<ExamPageDto>().exam;
        QVERIFY(exam);
        QCOMPARE(exam->exam_courses.size(), std::size_t(2));
        QCOMPARE(exam->exam_courses[0].questions->size(), std::size_t(12));
        QCOMPARE(exam->exam_courses[1].course_session->id, 202);
        QCOMPARE(exam->exam_courses[1].num_of_questions, 10); // 20 shown, one step up: 10
        QCOMPARE(exam->mode, QString("exam"));

        _root.reset();
        AppState::setInstance(nullptr);
        // The exam's pending copy and the subject list the subject page caches are written before
        // the stores go.
        QTRY_VERIFY(PendingExamStore::instance().isIdle());
        drainDatabase(db.db());
    }
};

BP_TEST_MAIN(TestKeyboardRoad)
#include "test_keyboard_road.moc"
