/*
 * Checks the calculator's arithmetic and display text without opening a window. The keys test
 * feeds labels one by one to a fresh CalculatorState and compares the expression left at the end;
 * its rows fix precedence, number format and what becomes of text that cannot be worked out. A
 * second test gives CalculatorExpression text beyond the key labels, and the last one counts the
 * change signal.
 */
#include "exam/calculator/calculator_expression.h"
#include "exam/calculator/calculator_state.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

class TestCalculator : public QObject
{
    Q_OBJECT

private slots:
    // Keys as typed, one label per character except the "AC" key; the display afterwards.
    void keys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("display");
        auto typed = [](const QString &text) {
            QStringList keys;
            for (const QChar c : text)
                keys << QString(c);
            return keys;
        };
        QTest::newRow("products first") << typed("12+3x2=") << "18";
        QTest::newRow("remainder") << typed("10%4=") << "2";
        // In both signed rows the remainder comes out non-negative: -7 = -3 x 3 + 2 gives 2, and 7
        // = -2 x -3 + 1 gives 1. The C++ operator would give -1 for the first.
        QTest::newRow("remainder of a negative") << typed("-7%3=") << "2";
        QTest::newRow("remainder by a negative") << typed("7%-3=") << "1";
        QTest::newRow("subtraction") << typed("2-5=") << "-3";
        QTest::newRow("sign after an operator") << typed("5x-3=") << "-15";
        QTest::newRow("plus sign") << typed("5++3=") << "8";
        QTest::newRow("minus sign") << typed("5--3=") << "8";
        QTest::newRow("remainder before subtraction") << typed("10-7%3=") << "9";
        QTest::newRow("left to right") << typed("8/2/2=") << "2";
        // Remainder and product share one level and go left to right: 20%7 is 6, then 6x2 is 12.
        // Grouped the other way, 20%14 would give 6.
        QTest::newRow("left to right, remainder") << typed("20%7x2=") << "12";
        QTest::newRow("whole division") << typed("8/2=") << "4";
        QTest::newRow("fraction") << typed("7/2=") << "3.5";
        QTest::newRow("third") << typed("1/3=") << "0.3333333333333333";
        QTest::newRow("binary fraction") << typed("0.1+0.2=") << "0.30000000000000004";
        QTest::newRow("divide by zero") << typed("1/0=") << "Infinity";
        QTest::newRow("negative infinity") << typed("-1/0=") << "-Infinity";
        QTest::newRow("zero by zero") << typed("0/0=") << "NaN";
        QTest::newRow("trailing point") << typed("5.+1=") << "6";
        QTest::newRow("exponent form") << typed("1000000000x1000000000x1000=") << "1e+21";
        // An expression that cannot be evaluated stays on the display as typed; "=" neither clears
        // it nor shows an error.
        QTest::newRow("dangling operator") << typed("5+=") << "5+";
        QTest::newRow("two operators") << typed("5x/3=") << "5x/3";
        QTest::newRow("two decimal points") << typed("1.2.3=") << "1.2.3";
        QTest::newRow("lone point") << typed(".+1=") << ".+1";
        QTest::newRow("empty") << typed("=") << "";
        QTest::newRow("infinity stays") << typed("1/0==") << "Infinity";
        // A result is ordinary text to the next calculation. Infinity is not accepted as an
        // operand, so the second "=" leaves Infinity+1 standing.
        QTest::newRow("more keys after infinity") << typed("1/0=+1=") << "Infinity+1";
        QTest::newRow("exponent result is not an operand") << typed("1000000000x1000000000x1000=+1=") << "1e+21+1";
        QTest::newRow("result continues") << typed("7/2=x2=") << "7";
        QTest::newRow("back on a result") << typed("7/2=<") << "3.";
        QTest::newRow("back on empty") << typed("<") << "";
        // The brackets make "AC" one more key in the list; without them it would be taken as the
        // value of the display column.
        QTest::newRow("clear") << (typed("1/0=") << "AC") << "";
        QTest::newRow("blank key") << (typed("12") << "") << "12";
    }
    void keys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, display);
        CalculatorState calculator;
        for (const QString &key : keys)
            calculator.onButtonClick(key);
        QCOMPARE(calculator.expression(), display);
    }

    void textOutsideTheKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("constant") << "_pi";
        QTest::newRow("function") << "sin(1)";
        QTest::newRow("power") << "2^3";
        QTest::newRow("exponent") << "1e5";
        QTest::newRow("brackets") << "(1)";
        QTest::newRow("comparison") << "1<2";
        QTest::newRow("variable") << "a";
        QTest::newRow("space") << "1 + 2";
    }
    void textOutsideTheKeys()
    {
        QFETCH(QString, text);
        QVERIFY(!CalculatorExpression::evaluate(text).has_value());
    }

    void displayChangesAreSignalled()
    {
        CalculatorState calculator;
        QSignalSpy changed(&calculator, &CalculatorState::expressionChanged);
        calculator.onButtonClick(QStringLiteral("="));
        calculator.onButtonClick(QStringLiteral("<"));
        QCOMPARE(changed.count(), 0);
        calculator.onButtonClick(QStringLiteral("5"));
        calculator.onButtonClick(QStringLiteral("+"));
        calculator.onButtonClick(QStringLiteral("="));
        // Only "5" and "+" change the text. The last "=" meets the unfinished 5+ and leaves it, so
        // there is no third signal.
        QCOMPARE(changed.count(), 2);
    }
};

BP_TEST_GUILESS_MAIN(TestCalculator)
#include "test_calculator.moc"
