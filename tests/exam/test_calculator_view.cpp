// With BP_SCREENSHOT_DIR set (under Xvfb) the calculator is saved as a picture.
#include "screenshots.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"

#include <QDir>

#include <QQuickItem>
#include <QTest>

// The calculator sheet's content worked by pointer and by keyboard.
class TestCalculatorView : public QObject
{
    Q_OBJECT

    static void click(QmlView &view, const QString &label)
    {
        // Keys are found by the label at the end of their object name, so a renamed label breaks
        // the lookup. Comparing the windows makes sure the click lands in the view under test.
        QQuickItem *key = itemNamed(view.root(), QStringLiteral("calculatorKey_") + label);
        QVERIFY2(key, qPrintable(label));
        QCOMPARE(key->window(), &view.window());
        QVERIFY(clickItem(key));
    }
    static QString display(QmlView &view)
    {
        return itemNamed(view.root(), QStringLiteral("calculatorDisplay"))->property("text").toString();
    }

private slots:
    void keysByPointer()
    {
        QmlView view;
        view.window().resize(420, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/calculator/Calculator.qml")),
                 qPrintable(view.errors()));
        // The root gets the window's size explicitly, so the keys are laid out over the same 420
        // by 720 area the pointer works in.
        view.root()->setSize(QSizeF(420, 720));
        for (const char *label : { "1", "2", "+", "3", "x", "2" })
            click(view, QString::fromLatin1(label));
        QCOMPARE(display(view), QStringLiteral("12+3x2"));
        click(view, QStringLiteral("="));
        QCOMPARE(display(view), QStringLiteral("18"));
        // The result 18 stays as the first operand, so these keys make 18/4 and the next "=" gives
        // 4.5.
        for (const char *label : { "/", "4" })
            click(view, QString::fromLatin1(label));
        // Taken before "=" is clicked, so the picture shows the expression 18/4 and not a result.
        if (screenshots::wanted())
            QVERIFY(view.grab(screenshots::path(QStringLiteral("calculator.png"))));
        click(view, QStringLiteral("="));
        QCOMPARE(display(view), QStringLiteral("4.5"));
        click(view, QStringLiteral("<"));
        QCOMPARE(display(view), QStringLiteral("4."));
        click(view, QStringLiteral("AC"));
        QCOMPARE(display(view), QString());
    }

    // Tab walks the keys (the blank one skipped) and Enter or Space works the focused one.
    void keysByKeyboard()
    {
        QmlView view;
        view.window().resize(420, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/calculator/Calculator.qml")),
                 qPrintable(view.errors()));
        view.root()->setSize(QSizeF(420, 720));
        QQuickItem *seven = itemNamed(view.root(), QStringLiteral("calculatorKey_7"));
        QVERIFY(seven);
        // Focus starts on 7, so Return enters 7; one Tab moves to 8 and Space enters it, which
        // gives 78 and shows that both keys work a button.
        seven->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QTest::keyClick(&view.window(), Qt::Key_Tab); // 8
        QTest::keyClick(&view.window(), Qt::Key_Space);
        QCOMPARE(display(view), QStringLiteral("78"));
        QStringList reached;
        QQuickItem *first = itemNamed(view.root(), QStringLiteral("calculatorKey_AC"));
        QVERIFY(first);
        first->forceActiveFocus(Qt::TabFocusReason);
        // There are 19 keys that take focus. Each name is noted before Tab is pressed, so the list
        // starts with AC itself and the last Tab, away from "=", is not recorded.
        for (int i = 0; i < 19; ++i) {
            QVERIFY(view.window().activeFocusItem());
            reached << view.window().activeFocusItem()->objectName().mid(QStringLiteral("calculatorKey_").size());
            QTest::keyClick(&view.window(), Qt::Key_Tab);
        }
        // The walk only moves the focus and presses no key, so the order is checked apart from the
        // display.
        QCOMPARE(reached.join(QLatin1Char(' ')), QStringLiteral("AC < / 7 8 9 x 4 5 6 - 1 2 3 + % 0 . ="));
    }
};

BP_TEST_MAIN(TestCalculatorView)
#include "test_calculator_view.moc"
