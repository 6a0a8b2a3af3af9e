/*
 * Checks the model behind the question tiles against a real exam controller, without any view. The
 * tests drive the controller by turning pages, choosing options, switching subjects and changing
 * the mode, then read the result from the model's signals or its spoken labels. The rig is created
 * anew around each test.
 */
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "exam/course_view/question_tile_model.h"
#include "exam/session/exam_controller.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace examtest;

namespace {

// The rows of a dataChanged spy, in signal order ("0,1").
QString changedRows(const QSignalSpy &spy)
{
    QStringList rows;
    for (const QList<QVariant> &signal : spy) {
        const auto from = signal.at(0).value<QModelIndex>().row();
        const auto to = signal.at(1).value<QModelIndex>().row();
        // A signal can cover a range of rows, so each row in it is listed. Repeats are kept: a
        // tile signalled twice appears twice and fails the comparison.
        for (int r = from; r <= to; ++r)
            rows << QString::number(r);
    }
    return rows.join(QLatin1Char(','));
}

// Joins the spoken labels of all rows with a bar, so one comparison covers their text, order and
// number.
QString labels(const QuestionTileModel &model)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(); ++r)
        out << model.index(r).data(QuestionTileModel::AccessibleLabelRole).toString();
    return out.join(QLatin1Char('|'));
}

}

class TestQuestionTileModel : public QObject
{
    Q_OBJECT
    std::unique_ptr<ExamControllerRig> rig;

private slots:
    void init() { rig = std::make_unique<ExamControllerRig>(); }
    void cleanup() { rig.reset(); }

    // Only the tiles whose state changed are signalled: a page turn in a 40-question subject
    // touches the old and the new current tile, an answer one tile, another subject none.
    void pageTurnChangesTwoTiles()
    {
        auto running = exam({ subject(1, 40, 100), subject(2, 3, 200) });
        ExamController controller(running);
        controller.registerExamTabs();
        QuestionTileModel model;
        model.setController(&controller);
        QCOMPARE(model.rowCount(), 40);
        QVERIFY(model.index(0).data(QuestionTileModel::CurrentRole).toBool());

        // Created after the controller is set, so the signals of the first filling are not
        // counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        controller.next(0);
        QCOMPARE(changedRows(changed), QStringLiteral("0,1"));
        changed.clear();
        controller.selectOption(QStringLiteral("B"));
        QCOMPARE(changedRows(changed), QStringLiteral("1"));
        QCOMPARE(model.answeredCount(), 1);
        changed.clear();
        controller.tabChanged(1);
        // Turns a page in the second subject; the model stays on the first subject's tiles, so
        // nothing may be signalled.
        controller.next(1);
        QCOMPARE(changedRows(changed), QString());
        // A reset would make views rebuild all 40 tiles, so none may occur during these steps.
        QCOMPARE(reset.count(), 0);
    }

    void labelsFollowTheMode()
    {
        // Answers are "A": question 100 right, 101 wrong, 102 unanswered, 101 on screen.
        auto running = exam({ subject(1, 3, 100) });
        ExamController controller(running);
        controller.registerExamTabs();
        QuestionTileModel model;
        model.setController(&controller);
        controller.selectOption(QStringLiteral("A"));
        controller.next(0);
        controller.selectOption(QStringLiteral("C"));
        // The wrong answer to question 2 reads just "answered" until the mode changes.
        QCOMPARE(labels(model), QStringLiteral("Question 1, answered|Question 2, current, answered|Question 3"));
        controller.changeMode();
        QCOMPARE(labels(model),
                 QStringLiteral("Question 1, correct|Question 2, current, incorrect|Question 3, unanswered"));
    }
};

BP_TEST_GUILESS_MAIN(TestQuestionTileModel)
#include "test_question_tile_model.moc"
