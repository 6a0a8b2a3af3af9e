/*
 * Checks the spoken texts of the question panel as plain functions, with no view or running exam
 * behind them. Each test slot runs once for every row of its _data slot, which holds the inputs
 * and the exact text expected. Indexes go in counted from 0 and come out counted from 1, so the
 * fixed index 4 in the tile test reads as "Question 5".
 */
#include "exam/course_view/question_panel_texts.h"
#include "test_registry.h"

#include <QTest>

class TestQuestionPanelTexts : public QObject
{
    Q_OBJECT

private slots:
    void progress_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("value");
        // (2 + 1) / 40 is 7.5 percent, spoken as 8; cutting off the fraction would give 7.
        QTest::newRow("third of 40, half up") << 2 << 40 << "Question 3 of 40"
                                              << "8 percent";
        QTest::newRow("first of 3") << 0 << 3 << "Question 1 of 3"
                                    << "33 percent";
        QTest::newRow("last") << 39 << 40 << "Question 40 of 40"
                              << "100 percent";
        // A count of 0 must give 0 percent instead of a division by zero, while the position still
        // counts from 1.
        QTest::newRow("no questions") << 0 << 0 << "Question 1 of 0"
                                      << "0 percent";
    }
    void progress()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, position);
        QFETCH(QString, value);
        QCOMPARE(QuestionPanelTexts::position(index, count), position);
        QCOMPARE(QuestionPanelTexts::progressValue(index, count), value);
    }

    void tiles_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("correct");
        QTest::addColumn<QString>("label");
        QTest::newRow("review, wrong") << false << true << true << false << "Question 5, incorrect";
        QTest::newRow("review, wrong, on screen") << true << true << true << false << "Question 5, current, incorrect";
        QTest::newRow("review, right") << false << true << true << true << "Question 5, correct";
        QTest::newRow("review, unanswered") << false << true << false << false << "Question 5, unanswered";
        // Outside review an answer that is not correct reads "answered", not "incorrect", so the
        // label gives no verdict away during the exam.
        QTest::newRow("exam, answered, on screen") << true << false << true << false << "Question 5, current, answered";
        QTest::newRow("exam, unanswered") << false << false << false << false << "Question 5";
    }
    void tiles()
    {
        QFETCH(bool, current);
        QFETCH(bool, review);
        QFETCH(bool, answered);
        QFETCH(bool, correct);
        QFETCH(QString, label);
        QCOMPARE(QuestionPanelTexts::tileLabel(4, current, review, answered, correct), label);
    }
};

BP_TEST_APPLESS_MAIN(TestQuestionPanelTexts)
#include "test_question_panel_texts.moc"
