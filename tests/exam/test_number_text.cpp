/*
 * Pins how numbers become text, how they are rounded or cut, and which band a percentage falls
 * into. Each test function takes its rows from the matching _data function, and one row checks two
 * related functions side by side, so their differences are visible in the table. The functions
 * under test are called directly and share no state.
 */
#include "exam/util/number_text.h"
#include "test_registry.h"

#include <QTest>

#include <limits>

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void texts_data()
    {
        // Both styles use the fewest digits that identify the value, but shortest keeps a ".0" on
        // whole numbers and ecmaScript does not.
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shortest");
        QTest::addColumn<QString>("ecmaScript");
        QTest::newRow("whole") << 12.0 << "12.0"
                               << "12";
        QTest::newRow("zero") << 0.0 << "0.0"
                              << "0";
        // shortest keeps the sign of negative zero, while ecmaScript writes it as a plain 0.
        QTest::newRow("negative zero") << -0.0 << "-0.0"
                                       << "0";
        QTest::newRow("a score percent") << 33.35 << "33.35"
                                         << "33.35";
        QTest::newRow("a third") << 1.0 / 3 << "0.3333333333333333"
                                 << "0.3333333333333333";
        // The sum is not the same double as 0.3, and both texts have to show that by using 17
        // digits.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.30000000000000004"
                                   << "0.30000000000000004";
        QTest::newRow("negative") << -2.5 << "-2.5"
                                  << "-2.5";
        QTest::newRow("large whole") << 123456789012.0 << "123456789012.0"
                                     << "123456789012";
        QTest::newRow("1e21") << 1e21 << "1e+21"
                              << "1e+21";
        // Below 1e21 both styles avoid an exponent, but fill the places differently: shortest
        // writes out the exact stored value, ecmaScript pads the short digits with zeros.
        QTest::newRow("just below 1e21") << 999999999999999900000.0 << "999999999999999868928.0"
                                         << "999999999999999900000";
        // The styles also switch to an exponent at different points. At 0.000001 only shortest
        // uses one, and it writes at least two exponent digits: 1.5e-07 against 1.5e-7.
        QTest::newRow("small") << 0.000001 << "1e-06"
                               << "0.000001";
        QTest::newRow("smaller") << 1.5e-7 << "1.5e-07"
                                 << "1.5e-7";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "Infinity"
                                  << "Infinity";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN"
                                      << "NaN";
    }
    void texts()
    {
        QFETCH(double, value);
        QFETCH(QString, shortest);
        QFETCH(QString, ecmaScript);
        QCOMPARE(NumberText::shortest(value), shortest);
        QCOMPARE(NumberText::ecmaScript(value), ecmaScript);
        // Reading the text back has to give the value again. NaN is left out because it does not
        // equal itself, and infinity is skipped with it.
        if (std::isfinite(value))
            QCOMPARE(NumberText::shortest(value).toDouble(), value);
    }

    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rounded");
        QTest::addColumn<qint64>("truncated");
        QTest::newRow("half up") << 2.5 << 0 << 3.0 << qint64(2);
        // Rounding and cutting go opposite ways for this value: -2.5 rounds away from zero to -3
        // and is cut toward zero to -2.
        QTest::newRow("half away from zero") << -2.5 << 0 << -3.0 << qint64(-2);
        QTest::newRow("below half") << 66.49 << 0 << 66.0 << qint64(66);
        QTest::newRow("two decimals") << 33.335 << 2 << 33.34 << qint64(33);
        // A value just under a whole number: 299.95 rounds up to 300, but cutting gives 299.
        QTest::newRow("percent of 300") << 299.95 << 0 << 300.0 << qint64(299);
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, rounded);
        QFETCH(qint64, truncated);
        QCOMPARE(NumberText::roundedHalfAwayFromZero(value, decimals), rounded);
        QCOMPARE(NumberText::truncated(value), truncated);
    }

    void bands_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("band");
        QTest::newRow("0") << 0.0 << int(NumberText::PercentBand::low);
        // The band is chosen from the unrounded percentage. 40.95 would round to 41, the start of
        // the middle band, yet it stays low; 70.95 stays middle in the same way.
        QTest::newRow("40.95") << 40.95 << int(NumberText::PercentBand::low);
        QTest::newRow("41") << 41.0 << int(NumberText::PercentBand::middle);
        QTest::newRow("70.95") << 70.95 << int(NumberText::PercentBand::middle);
        QTest::newRow("71") << 71.0 << int(NumberText::PercentBand::high);
        QTest::newRow("100") << 100.0 << int(NumberText::PercentBand::high);
    }
    void bands()
    {
        // Bands travel through the table as int, so the enum needs no handling by Qt Test, but a
        // failure shows a number instead of a name.
        QFETCH(double, percent);
        QFETCH(int, band);
        QCOMPARE(int(NumberText::band(percent)), band);
    }
};

BP_TEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
