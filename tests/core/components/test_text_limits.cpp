// Every field the learner types into ends at its maximum length, for typing and for a paste: the
// form field (a text area of its own), the search bar (a one-line field) and the theory answer.
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTest>

namespace {

void typeInto(QWindow *window, const QString &text)
{
    for (const QChar letter : text)
        QTest::keyClick(window, letter.toLatin1());
}

}

class TestTextLimits : public QObject
{
    Q_OBJECT

private slots:
    void typingAndPastingStopAtTheLimit_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("limit");

        QTest::newRow("form field, limit given") << "qrc:/BrightPath/Core/components/OutlinedTextField.qml"
                                                 << QVariantMap { { "maximumLength", 5 } } << "fieldInput" << 5;
        QTest::newRow("form field, default limit")
            << "qrc:/BrightPath/Core/components/OutlinedTextField.qml" << QVariantMap {} << "fieldInput" << 250;
        QTest::newRow("search bar") << "qrc:/BrightPath/Core/components/GenericSearchBar.qml" << QVariantMap {}
                                    << "searchField" << 200;
        QTest::newRow("theory answer") << "qrc:/BrightPath/Exam/theory/TheoryAnswerField.qml" << QVariantMap {}
                                       << "theoryAnswerInput_0" << 10000;
    }
    void typingAndPastingStopAtTheLimit()
    {
        QFETCH(QString, url);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, input);
        QFETCH(int, limit);

        QmlView view;
        QVERIFY2(view.load(url, properties), qPrintable(view.errors()));
        view.root()->setWidth(600);
        auto *field = qobject_cast<QQuickItem *>(view.find(input));
        QVERIFY(field);
        QVERIFY(clickItem(field));
        QTRY_VERIFY(field->hasActiveFocus());

        // A paste of more than fits keeps what fits.
        const QString pasted = QString(limit - 2, QLatin1Char('a')) + QStringLiteral("bcdef");
        QVERIFY(QMetaObject::invokeMethod(field, "insert", Q_ARG(int, 0), Q_ARG(QString, pasted)));
        QCOMPARE(field->property("text").toString(), pasted.left(limit));

        // Typing at the end adds nothing; typing in the middle drops what was typed, not the end.
        QVERIFY(field->setProperty("cursorPosition", field->property("length")));
        typeInto(&view.window(), QStringLiteral("xyz"));
        QCOMPARE(field->property("text").toString(), pasted.left(limit));
        QVERIFY(field->setProperty("cursorPosition", 1));
        typeInto(&view.window(), QStringLiteral("Q"));
        QCOMPARE(field->property("text").toString(), pasted.left(limit));

        // Room made by a deletion is filled by typing.
        QVERIFY(field->setProperty("cursorPosition", field->property("length")));
        QTest::keyClick(&view.window(), Qt::Key_Backspace);
        typeInto(&view.window(), QStringLiteral("Z"));
        QCOMPARE(field->property("text").toString(), pasted.left(limit - 1) + QStringLiteral("Z"));
    }
};

BP_TEST_GUI_MAIN(TestTextLimits)
#include "test_text_limits.moc"
