/*
 * Checks how the record helpers round to steps of 0.05, build a reference number and write a date
 * and time as text. The rounding cases come from a data table. The other two tests put a fixed
 * clock, and for the reference a seeded random source, in place first, so that helpers called
 * without arguments give repeatable results.
 */
#include "fake_time.h"
#include "model/record_helpers.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

class TestRecordHelpers : public QObject
{
    Q_OBJECT

private slots:
    void roundsToNearestTwentieth_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");

        // Twenty steps make one unit: 72.325 * 20 is 1446.5, which goes up to 1447 and gives
        // 72.35, while 72.324 * 20 is 1446.48 and falls back to 1446, or 72.3.
        QTest::newRow("half up") << 72.325 << 72.35;
        QTest::newRow("below half") << 72.324 << 72.3;
        QTest::newRow("negative half away from zero") << -72.325 << -72.35;
        QTest::newRow("smallest half") << 0.025 << 0.05;
        QTest::newRow("negative smallest half") << -0.025 << -0.05;
        QTest::newRow("a third") << 100.0 / 3.0 << 33.35;
        QTest::newRow("two thirds") << 200.0 / 3.0 << 66.65;
        QTest::newRow("whole") << 100.0 << 100.0;
        QTest::newRow("zero") << 0.0 << 0.0;
    }

    void roundsToNearestTwentieth()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(roundToDecimal(value), rounded);
    }

    void referenceIsMillisecondsThenTenDigitDraw()
    {
        const QDateTime at(QDate(2026, 3, 14), QTime(9, 30, 0, 123));
        FakeClock clock(at);
        SeededRandom random(7);
        RandomSource::setInstance(&random);

        const QString first = generateReference();
        const QString second = generateReference();
        // The source is a local of this test, so it is taken out before the checks: a failing
        // check returns at once and would leave the shared pointer on a dead object.
        RandomSource::setInstance(nullptr);

        const QString millis = QString::number(at.toMSecsSinceEpoch());
        for (const QString &reference : { first, second }) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(reference).hasMatch(), qPrintable(reference));
            QVERIFY(reference.startsWith(millis));
            // The draw starts at 1000000000, so it has ten digits and no leading zero that the
            // conversion to a number would lose.
            const qint64 draw = reference.mid(millis.size()).toLongLong();
            QCOMPARE(reference.size(), millis.size() + 10);
            QVERIFY(draw >= 1000000000 && draw < 1900000000);
        }
        QVERIFY(first != second);

        // The same clock and seed give the same reference.
        SeededRandom again(7);
        RandomSource::setInstance(&again);
        QCOMPARE(generateReference(), first);
        RandomSource::setInstance(nullptr);
    }

    void dateTimeTextUsesOwnFields()
    {
        FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
        QCOMPARE(currentDateTimeText(), QStringLiteral("2024-03-05 07:08:09"));
        // No time-zone conversion: a UTC time gives its own fields.
        const QDateTime utc(QDate(2023, 12, 31), QTime(23, 59, 59, 999), Qt::UTC);
        QCOMPARE(currentDateTimeText(utc), QStringLiteral("2023-12-31 23:59:59"));
        const QDateTime offset(QDate(2025, 1, 2), QTime(13, 0, 0), Qt::OffsetFromUTC, 3600);
        QCOMPARE(currentDateTimeText(offset), QStringLiteral("2025-01-02 13:00:00"));
    }
};

BP_TEST_GUILESS_MAIN(TestRecordHelpers)
#include "test_record_helpers.moc"
