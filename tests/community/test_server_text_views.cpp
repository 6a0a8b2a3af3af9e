// Texts that a server or another learner wrote, shown by the community's cards: markup in them is
// shown as written, and an image it names is never fetched (neither from an address nor from the
// typesetter's image provider).
#include "pictures_fetched.h"
#include "png_bytes.h"
#include "qml_items.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "test_registry.h"

#include <QAtomicInt>
#include <QBuffer>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QTest>

namespace {

// Stands in for the typesetter's image provider and counts what it is asked for.
class CountingTexProvider final : public QQuickImageProvider
{
public:
    // The Image type makes the engine call requestImage, so counting in that one override is
    // enough.
    CountingTexProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    QImage requestImage(const QString &, QSize *size, const QSize &) override
    {
        // The engine may call requestImage from its image loading thread while the test reads the
        // count on its own thread, so the counter is atomic.
        asked.ref();
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::black);
        // The engine learns the picture's original size through this pointer, here 2 by 2.
        if (size)
            *size = image.size();
        return image;
    }
    QAtomicInt asked;
};

}

// Loads one card per data row with the same markup in its text properties, then checks that the
// labels hold the markup unchanged as plain text and that loading it asked neither the server nor
// the image provider for a picture. The server is started once and shared by the rows, so its list
// of requests is emptied before each card is loaded.
class TestServerTextViews : public QObject
{
    Q_OBJECT

    StandInServer _server;

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        const QByteArray png = pngBytes(QSize(2, 2), Qt::red);
        // The address the markup names gets a working picture as its reply.
        _server.on(QStringLiteral("/x.png"), StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, png });
        // The final check expects this path, and no other, among the pictures fetched.
        _server.on(QStringLiteral("/marker.png"),
                   StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, png });
    }

    void markupIsShownAsWritten_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("markedFields"); // the properties that get the markup
        QTest::addColumn<QVariantMap>("otherFields");
        QTest::addColumn<QStringList>("labels"); // the labels that show them

        // Fields and labels are not paired by position: each label is searched for the whole
        // markup, so their orders may differ.
        QTest::newRow("forum thread") << "qrc:/BrightPath/Community/forum/ThreadItem.qml"
                                      << QStringList { "title", "content", "author" }
                                      << QVariantMap { { "index", 0 },
                                                       { "favouritesCount", 0 },
                                                       { "replies", "1 reply" } }
                                      << QStringList { "threadTitle", "threadStartedBy", "threadContent" };
        QTest::newRow("forum reply") << "qrc:/BrightPath/Community/forum/CommentDisplay.qml"
                                     << QStringList { "author", "content", "createdAt" }
                                     << QVariantMap { { "index", 0 }, { "likes", 0 }, { "dislikes", 0 } }
                                     << QStringList { "commentAuthor", "commentContent", "commentDate" };
        // The message gets plain words and its label is not among those checked; createdAt is
        // passed as text, so it can carry markup too.
        QTest::newRow("announcement") << "qrc:/BrightPath/Community/notifications/NotificationItem.qml"
                                      << QStringList { "title", "createdAt" }
                                      << QVariantMap { { "index", 0 },
                                                       { "message", "Plain words." },
                                                       { "buttons", QVariantList() } }
                                      << QStringList { "notificationTitle", "notificationDate" };
        QTest::newRow("tutorial centre")
            << "qrc:/BrightPath/Community/tutors/CenterCard.qml" << QStringList { "name", "address" }
            << QVariantMap { { "index", 0 }, { "logoUrl", "" }, { "phone", "" }, { "email", "" }, { "website", "" } }
            << QStringList { "centerName", "centerAddress" };
    }
    void markupIsShownAsWritten()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, markedFields);
        QFETCH(QVariantMap, otherFields);
        QFETCH(QStringList, labels);

        // One image points at the server's /x.png and the other at the provider registered as
        // "tex", so both ways of loading a picture are tried.
        const QString markup = QStringLiteral("<b>Hi</b><img src=\"%1\" width=\"900\" height=\"900\">"
                                              "<img src=\"image://tex/30000/-/x\">")
                                   .arg(_server.url(QStringLiteral("/x.png")).toString());
        QVariantMap properties = otherFields;
        for (const QString &field : markedFields)
            properties.insert(field, markup);

        // Requests from an earlier row would otherwise be counted against this card.
        _server.clearRequests();
        // The engine takes ownership in addImageProvider, so nothing deletes the provider here and
        // its count must be read while the view is alive.
        auto *tex = new CountingTexProvider;
        QmlView view;
        // Registered before the card loads, so that a request made during loading is counted too.
        view.engine().addImageProvider(QStringLiteral("tex"), tex);
        QVERIFY2(view.load(url, properties), qPrintable(view.errors()));
        view.root()->setWidth(600);
        QVERIFY(waitSettled(view.root()));

        for (const QString &name : labels) {
            QQuickItem *label = itemNamed(view.root(), name);
            // A missing label ends the test here, before the pointer is used below.
            QVERIFY2(label, qPrintable(name));
            // The label may put words of its own around the value, so this looks for the markup
            // inside the text instead of comparing the whole.
            QVERIFY2(itemText(label).contains(markup), qPrintable(name));
            // A QML Text returns its source string whatever its format, so finding the markup does
            // not prove that it is shown literally; the format is checked as well.
            QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        }
        QCOMPARE(tex->asked.loadRelaxed(), 0);

        // A fetch of /x.png would add a second entry and fail the comparison.
        QCOMPARE(picturesFetched(view.engine(), _server), QStringList { QStringLiteral("/marker.png") });
    }
};

BP_TEST_GUI_MAIN(TestServerTextViews)
#include "test_server_text_views.moc"
