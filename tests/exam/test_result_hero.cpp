/*
 * Checks the figures and wording at the top of the result page from two inputs, the whole score
 * and the number of subjects. Each subject counts for 100, so the total is 100 times the subjects,
 * and the average decides the word, the accent and the progress. The rows sit on both sides of the
 * limits where the accent changes and at the first average of the higher bands.
 */
#include "exam/result_overview/result_hero.h"
#include "test_registry.h"

#include <QTest>

class TestResultHero : public QObject
{
    Q_OBJECT

private slots:
    void hero_data()
    {
        QTest::addColumn<qint64>("scoreGiven"); // the whole score (ExamResult::wholeScore)
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("successAccent");
        QTest::addColumn<double>("progress");
        QTest::newRow("just below the middle band") << qint64(40) << 1 << "40 / 100"
                                                    << "Poor \u2022 40% average" << false << 0.40;
        QTest::newRow("middle band from 41") << qint64(41) << 1 << "41 / 100"
                                             << "Good \u2022 41% average" << false << 0.41;
        QTest::newRow("high band from 71") << qint64(71) << 1 << "71 / 100"
                                           << "Excellent \u2022 71% average" << true << 0.71;
        // The word and the accent change at different limits: "Good" starts at 41, but the success
        // accent only at 50, so 49 is "Good" without it.
        QTest::newRow("warning accent at 49") << qint64(49) << 1 << "49 / 100"
                                              << "Good \u2022 49% average" << false << 0.49;
        QTest::newRow("success accent from 50") << qint64(50) << 1 << "50 / 100"
                                                << "Good \u2022 50% average" << true << 0.5;
        QTest::newRow("one subject: score and average agree") << qint64(90) << 1 << "90 / 100"
                                                              << "Excellent \u2022 90% average" << true << 0.9;
        // 90 / 2 = 45 gives "Good"; judging by the score of 90 would wrongly give "Excellent".
        QTest::newRow("two subjects") << qint64(90) << 2 << "90 / 200"
                                      << "Good \u2022 45% average" << false << 0.45;
        // 200 / 3 is 66.67, shown as 67, while the progress keeps the unrounded 200 / 300.
        QTest::newRow("three subjects: the average rounded") << qint64(200) << 3 << "200 / 300"
                                                             << "Good \u2022 67% average" << true << 200.0 / 300.0;
        // With no subjects the total is 0, and both average and progress must be 0 instead of a
        // division by zero.
        QTest::newRow("no subjects") << qint64(0) << 0 << "0 / 0"
                                     << "Poor \u2022 0% average" << false << 0.0;
    }
    void hero()
    {
        QFETCH(qint64, scoreGiven);
        QFETCH(int, subjects);
        QFETCH(QString, score);
        QFETCH(QString, line);
        QFETCH(bool, successAccent);
        QFETCH(double, progress);
        const ResultHero hero = ResultHero::make(scoreGiven, subjects);
        QCOMPARE(hero.scoreText(), score);
        QCOMPARE(hero.averageLine(), line);
        QCOMPARE(hero.successAccent, successAccent);
        // QCOMPARE allows doubles a tiny relative difference, so the last bits of a division need
        // not match.
        QCOMPARE(hero.progress(), progress);
    }

    void accessibleLabel()
    {
        QCOMPARE(ResultHero::make(90, 2).accessibleLabel(),
                 QStringLiteral("Overall score 90 out of 200. Good, 45 percent average."));
    }
};

BP_TEST_APPLESS_MAIN(TestResultHero)
#include "test_result_hero.moc"
