// The small question views on their own, loaded from their real QML.
#include "qml_items.h"
#include "qml_view.h"
#include "text_pictures.h"
#include "test_registry.h"

#include "content/display/html_display_controller.h"
#include "content/files/file_handler.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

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
        QVERIFY(clickItem(button));
        QCOMPARE(clicked.count(), 1);
        button->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view.window(), Qt::Key_Space);
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 3);
        QCOMPARE(button->property("label").toString(), QStringLiteral("Next question"));
        button->setEnabled(false);
        QVERIFY(clickItem(button));
        QTest::keyClick(&view.window(), Qt::Key_Return);
        QCOMPARE(clicked.count(), 3);
    }

    // A page turn gives the question's HTML view another text of the same layout: it keeps its
    // block views, shows the new text and loads the new text's pictures (here an inline image
    // decoded by the question's image rule).
    void newTextKeepsBlockViews()
    {
        QImage small(9, 4, QImage::Format_RGB32);
        small.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        const QString inlineSource = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
        ImageSourceRule rule(
            [](const QString &, const QString &) { return QString(); },
            [&](const QString &source, const QString &) { return source == inlineSource ? png : QByteArray(); });

        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/questions/DisplayQuestionHtml.qml"),
                           { { "html", "<p>First question</p>" }, { "imageRule", QVariant::fromValue(&rule) } }),
                 qPrintable(view.errors()));
        view.root()->setWidth(600);
        QTRY_VERIFY(itemNamed(view.root(), "htmlBlockText"));
        QPointer<QQuickItem> block = itemNamed(view.root(), "htmlBlockText");
        view.root()->setProperty("html", QStringLiteral("<p>Second question <img src=\"%1\"></p>").arg(inlineSource));
        QTRY_VERIFY(block && block->property("text").toString().contains("Second question"));
        QCOMPARE(itemNamed(view.root(), "htmlBlockText"), block.data());
        // The text comes first, with the picture's room kept; the picture fills in once decoded.
        QTRY_VERIFY(textPictures(block).size() == 1 && textPictures(block)[0].image.size() != QSize(1, 1));
        const QList<TextPicture> pictures = textPictures(block);
        QCOMPARE(pictures.size(), 1);
        QCOMPARE(pictures[0].image.size(), QSize(9, 4));
        QCOMPARE(pictures[0].image.pixelColor(4, 2), QColor(Qt::green));
        // An empty text takes no room.
        view.root()->setProperty("html", QString());
        QVERIFY(!view.root()->isVisible());
    }

    // A theory question's HTML takes its pictures from its own paper's images; another paper
    // shows that paper's picture.
    void theoryQuestionImages()
    {
        QTemporaryDir dir;
        const QString previous = FileHandler::extractDir;
        FileHandler::extractDir = dir.path();
        QVERIFY(QDir().mkpath(dir.filePath("4/images")));
        QImage picture(12, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QVERIFY(picture.save(dir.filePath("4/images/session55_fig.png")));
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir.filePath("4/images/session56_fig.png")));
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Exam/questions/DisplayTheoryQuestionHtml.qml"),
                           { { "html", "<p>Label the figure <img src=\"images/fig.png\"></p>" },
                             { "examContentId", 4 },
                             { "courseSessionId", 55 } }),
                 qPrintable(view.errors()));
        view.root()->setWidth(600);
        QTRY_VERIFY(itemNamed(view.root(), "htmlBlockText"));
        QQuickItem *block = itemNamed(view.root(), "htmlBlockText");
        const auto shownColour = [block] {
            const QList<TextPicture> pictures = textPictures(block);
            return pictures.size() == 1 ? pictures[0].image.pixelColor(0, 0) : QColor();
        };
        QTRY_COMPARE(shownColour(), QColor(Qt::gray));
        view.root()->setProperty("courseSessionId", 56);
        QTRY_COMPARE(shownColour(), QColor(Qt::darkGreen));
        FileHandler::extractDir = previous;
    }

    // The marker: its icon and spoken name by kind; nothing for no kind.
    void marker_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("none") << ""
                              << ""
                              << "";
        QTest::newRow("correct") << "correct"
                                 << "check"
                                 << "Correct answer";
        QTest::newRow("incorrect") << "incorrect"
                                   << "close"
                                   << "Incorrect answer";
        QTest::newRow("unanswered") << "unanswered"
                                    << "radio_button_unchecked"
                                    << "Unanswered";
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

BP_TEST_MAIN(TestQuestionViews)
#include "test_question_views.moc"
