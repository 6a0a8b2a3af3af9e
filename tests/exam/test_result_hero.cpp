#include "exam/result_overview/result_hero.h"
#include "test_registry.h"

#include <QTest>

class TestResultHero : public QObject
{
    Q_OBJECT

private slots:
    void hero_data()
    {
        QTest::addColumn<double>("scorePercent");
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("successAccent");
        QTest::addColumn<double>("progress");
        QTest::newRow("just below the middle band") << 40.9 << 1 << "40 / 100" << "Poor \u2022 41% average" << false << 0.409;
        QTest::newRow("middle band from 41") << 41.0 << 1 << "41 / 100" << "Good \u2022 41% average" << false << 0.41;
        QTest::newRow("high band from 71") << 71.0 << 1 << "71 / 100" << "Excellent \u2022 71% average" << true << 0.71;
        QTest::newRow("warning accent at 49") << 49.0 << 1 << "49 / 100" << "Good \u2022 49% average" << false << 0.49;
        QTest::newRow("success accent from 50") << 50.0 << 1 << "50 / 100" << "Good \u2022 50% average" << true << 0.5;
        QTest::newRow("score truncated, average rounded") << 89.95 << 1 << "89 / 100" << "Excellent \u2022 90% average" << true << 0.8995;
        QTest::newRow("two subjects") << 90.0 << 2 << "90 / 200" << "Good \u2022 45% average" << false << 0.45;
        QTest::newRow("no subjects") << 0.0 << 0 << "0 / 0" << "Poor \u2022 0% average" << false << 0.0;
    }
    void hero()
    {
        QFETCH(double, scorePercent);
        QFETCH(int, subjects);
        QFETCH(QString, score);
        QFETCH(QString, line);
        QFETCH(bool, successAccent);
        QFETCH(double, progress);
        const ResultHero hero = ResultHero::make(scorePercent, subjects);
        QCOMPARE(hero.scoreText(), score);
        QCOMPARE(hero.averageLine(), line);
        QCOMPARE(hero.successAccent, successAccent);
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
