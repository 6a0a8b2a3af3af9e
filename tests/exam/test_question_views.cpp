// The small question views on their own, loaded from their real QML.
#include "qml_items.h"
#include "qml_view.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

class TestQuestionViews : public QObject
{
    Q_OBJECT

private slots:
    // The round navigation button: pointer, Space and Enter press it; without a handler (disabled)
    // it does nothing; the label is its spoken name.
    void navButton()
    {
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/questions/QuestionNavButton.qml"),
                           { { "iconName", "chevron_right" }, { "label", "Next question" } }),
                 qPrintable(view.errors()));
        QQuickItem *button = view.root();
        button->setSize(QSizeF(54, 54));
        QSignalSpy clicked(button, SIGNAL(clicked()));
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(27, 27));
        QCOMPARE(clicked.count(), 1);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view.window(), Qt::Key_Space);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 3);
        QCOMPARE(button->property("label").toString(), QStringLiteral("Next question"));
        button->setEnabled(false);
        QTest::mouseClick(&view.window(), Qt::LeftButton, {}, QPoint(27, 27));
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 3);
    }

    // The marker: its icon and spoken name by kind; nothing for no kind.
    void marker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("none") << "" << "" << "";
        QTest::newRow("correct") << "correct" << "check" << "Correct answer";
        QTest::newRow("incorrect") << "incorrect" << "close" << "Incorrect answer";
        QTest::newRow("unanswered") << "unanswered" << "radio_button_unchecked" << "Unanswered";
    }
    void marker()
    {
        QFETCH(QString, kind);
        QFETCH(QString, icon);
        QFETCH(QString, spoken);
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/questions/AttemptMarker.qml"), { { "kind", kind } }),
                 qPrintable(view.errors()));
        QCOMPARE(view.root()->isVisible(), !kind.isEmpty());
        if (kind.isEmpty())
            return;
        QCOMPARE(view.root()->property("name").toString(), icon);
        QObject *accessible = nullptr;
        for (QObject *child : view.root()->children())
            if (QByteArray(child->metaObject()->className()) == "QQuickAccessibleAttached")
                accessible = child;
        QVERIFY(accessible);
        QCOMPARE(accessible->property("name").toString(), spoken);
    }
};

QTEST_MAIN(TestQuestionViews)
#include "test_question_views.moc"
