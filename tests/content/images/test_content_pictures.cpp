// The content pictures' sizes and their one budget: a tag's size never lifts the bound on either
// side, a picture is decoded for the screen's density within a bound, one picture at two sizes
// is two pictures and the same bytes under two names one; every decoded picture is held against
// the budget, and one past it is not decoded but logged once; a picture that cannot be allocated
// is logged; a decode asked to stop reads nothing.
#include "declared_pictures.h"
#include "log_capture.h"
#include "png_bytes.h"
#include "content/images/content_pictures.h"
#include "content/images/picture_budget.h"
#include "test_registry.h"

#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

ContentPictures::Decoded decodeInline(const QByteArray &bytes, QSize size, QSize smaller = QSize(),
                                      const std::atomic_bool *stop = nullptr, qsizetype places = 0)
{
    const ContentPictures::Source source { QString(), bytes };
    return ContentPictures::decode(source, ContentPictures::identity(source), size, smaller, places, stop);
}

int budgetLines(const LogCapture &log)
{
    int lines = 0;
    for (const QString &message : log.messages())
        lines += message.contains(QLatin1String("not shown")) ? 1 : 0;
    return lines;
}

} // namespace

class TestContentPictures : public QObject
{
    Q_OBJECT

private slots:
    // The size content draws a picture at (logical pixels): the tag's, else the picture's own,
    // then within the text's width (at most 700) and 1000 high, the proportions kept.
    void drawnSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<double>("width"); // of the tag; 0: none
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("widest"); // the text's width
        QTest::addColumn<QSize>("drawn");
        const QSize square(4096, 4096);
        QTest::newRow("its own size") << QSize(300, 200) << 0.0 << 0.0 << 700.0 << QSize(300, 200);
        QTest::newRow("its own size, wider than 700") << square << 0.0 << 0.0 << 700.0 << QSize(700, 700);
        QTest::newRow("a tag's width, the proportions kept") << square << 300.0 << 0.0 << 700.0 << QSize(300, 300);
        QTest::newRow("a tag's height, the proportions kept") << square << 0.0 << 200.0 << 700.0 << QSize(200, 200);
        QTest::newRow("a tag 700 x 4000") << square << 700.0 << 4000.0 << 700.0 << QSize(175, 1000);
        QTest::newRow("a tag 700 x 4059") << square << 700.0 << 4059.0 << 700.0 << QSize(172, 1000);
        QTest::newRow("a tag's height alone, 4000") << square << 0.0 << 4000.0 << 700.0 << QSize(700, 700);
        QTest::newRow("a tag 5000 x 100") << square << 5000.0 << 100.0 << 700.0 << QSize(700, 14);
        QTest::newRow("a strip of 700 x 23967") << QSize(700, 23967) << 0.0 << 0.0 << 700.0 << QSize(29, 1000);
        QTest::newRow("a text 360 wide") << QSize(600, 400) << 0.0 << 0.0 << 360.0 << QSize(360, 240);
        QTest::newRow("a tag wider than a text 360 wide") << square << 500.0 << 0.0 << 360.0 << QSize(360, 360);
        QTest::newRow("a text wider than 700") << square << 0.0 << 0.0 << 1200.0 << QSize(700, 700);
        QTest::newRow("a text of no width yet") << square << 0.0 << 0.0 << 0.0 << QSize(700, 700);
        QTest::newRow("no picture") << QSize() << 300.0 << 300.0 << 700.0 << QSize();
    }

    void drawnSize()
    {
        QFETCH(QSize, natural);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, widest);
        QFETCH(QSize, drawn);
        QCOMPARE(ContentPictures::drawnSize(natural, width, height, widest), drawn);
    }

    // Decoded at the drawn size times the screen's pixel ratio (sharp at 2 and 3, no more than 3),
    // never past the picture's own pixels.
    void decodedSize_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("ratio 1") << QSize(4096, 4096) << QSize(300, 200) << 1.0 << QSize(300, 200);
        QTest::newRow("ratio 2") << QSize(4096, 4096) << QSize(300, 200) << 2.0 << QSize(600, 400);
        QTest::newRow("ratio 3") << QSize(4096, 4096) << QSize(700, 1000) << 3.0 << QSize(2100, 3000);
        QTest::newRow("ratio 1.25") << QSize(4096, 4096) << QSize(301, 201) << 1.25 << QSize(377, 252);
        QTest::newRow("ratio 4 bounded to 3") << QSize(4096, 4096) << QSize(700, 1000) << 4.0 << QSize(2100, 3000);
        QTest::newRow("past its own pixels") << QSize(500, 300) << QSize(400, 240) << 2.0 << QSize(500, 300);
    }

    void decodedSize()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, drawn);
        QFETCH(qreal, ratio);
        QFETCH(QSize, decoded);
        QCOMPARE(ContentPictures::decodedSize(natural, drawn, ratio), decoded);
    }

    // A picture is named by its bytes and its size: one picture at two sizes has two names, the
    // same bytes under two file names one, other bytes another; so is what is decoded.
    void namesOfPictures()
    {
        QTemporaryDir folder;
        const QByteArray blue = pngBytes(QSize(400, 400), Qt::blue);
        const auto write = [&folder](const QString &name, const QByteArray &bytes) {
            QFile file(folder.filePath(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write(QStringLiteral("a.png"), blue));
        QVERIFY(write(QStringLiteral("b.png"), blue));
        QVERIFY(write(QStringLiteral("c.png"), pngBytes(QSize(400, 400), Qt::red)));
        const ContentPictures::Source a { folder.filePath(QStringLiteral("a.png")), {} };
        const ContentPictures::Source b { folder.filePath(QStringLiteral("b.png")), {} };
        const ContentPictures::Source c { folder.filePath(QStringLiteral("c.png")), {} };
        const ContentPictures::Source inlined { QString(), blue };
        QCOMPARE(ContentPictures::identity(a), ContentPictures::identity(b));
        QCOMPARE(ContentPictures::identity(a), ContentPictures::identity(inlined));
        QVERIFY(ContentPictures::identity(a) != ContentPictures::identity(c));
        const QString same = ContentPictures::identity(a);
        QVERIFY(ContentPictures::key(same, QSize(100, 100)) != ContentPictures::key(same, QSize(200, 200)));
        QVERIFY(ContentPictures::key(same, QSize(100, 200)) != ContentPictures::key(same, QSize(200, 100)));

        PictureBudget budget;
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] { PictureBudget::setInstance(nullptr); });
        const ContentPictures::Decoded small = ContentPictures::decode(a, same, QSize(100, 100));
        const ContentPictures::Decoded large = ContentPictures::decode(b, same, QSize(200, 200));
        QCOMPARE(small.image().size(), QSize(100, 100));
        QCOMPARE(large.image().size(), QSize(200, 200));
        // The same bytes under another name at the same size: the picture held already.
        const ContentPictures::Decoded again = ContentPictures::decode(inlined, same, QSize(100, 100));
        QCOMPARE(again.image().cacheKey(), small.image().cacheKey());
        QCOMPARE(budget.usedBytes(), qint64(100 * 100 + 200 * 200) * 4);
    }

    // Pictures held by views count against the budget; one that does not fit is not decoded (and
    // not logged here: the view that asked says it once for all its pictures); a picture no view holds any more is kept
    // until the room is needed; past the budget at the screen's density, a picture still fits at
    // a smaller size.
    void theBudgetBoundsThePicturesHeld()
    {
        const qint64 picture = qint64(200) * 200 * 4;
        PictureBudget budget(3 * picture + picture / 2, picture);
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] { PictureBudget::setInstance(nullptr); });
        LogCapture log;
        QList<ContentPictures::Decoded> held;
        for (int i = 0; i < 3; ++i) {
            held.append(decodeInline(pngDeclaring(QSize(1000, 1000)) + QByteArray::number(i), QSize(200, 200)));
            QCOMPARE(held.last().outcome, ContentPictures::Outcome::Decoded);
        }
        QCOMPARE(budget.usedBytes(), 3 * picture);
        const QByteArray fourth = pngDeclaring(QSize(1000, 1000)) + "4";
        for (int i = 0; i < 2; ++i) {
            const ContentPictures::Decoded over = decodeInline(fourth, QSize(200, 200));
            QCOMPARE(over.outcome, ContentPictures::Outcome::OverBudget);
            QVERIFY(over.image().isNull());
        }
        QCOMPARE(budgetLines(log), 0);
        QCOMPARE(budget.usedBytes(), 3 * picture);
        // Past the budget at 200 x 200, it fits at 100 x 100.
        const ContentPictures::Decoded smaller = decodeInline(fourth, QSize(200, 200), QSize(100, 100));
        QCOMPARE(smaller.outcome, ContentPictures::Outcome::Decoded);
        QCOMPARE(smaller.image().size(), QSize(100, 100));
        QCOMPARE(budget.usedBytes(), 3 * picture + picture / 4);
        // A view lets its pictures go: one is kept (the kept ones' bound), and gives its room up
        // to a picture a view asks for.
        held.clear();
        QCOMPARE(budget.usedBytes(), picture + picture / 4);
        const ContentPictures::Decoded fifth = decodeInline(fourth + "5", QSize(320, 320));
        QCOMPARE(fifth.outcome, ContentPictures::Outcome::Decoded);
        QCOMPARE(budget.usedBytes(), qint64(320) * 320 * 4 + picture / 4);
    }

    // A picture drawn at places takes the room of the window's copies at each beside its own, and
    // is decoded at the smaller size where the two fit only there; once its views let it go, only
    // the picture is kept. One held already takes only the room of its copies.
    void aDrawnPictureTakesTheRoomOfTheWindowsCopies()
    {
        const qint64 picture = qint64(200) * 200 * 4;
        const qint64 copies = ContentPictures::windowCopies;
        PictureBudget budget((1 + 2 * copies) * picture, picture);
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] { PictureBudget::setInstance(nullptr); });
        const QByteArray bytes = pngDeclaring(QSize(1000, 1000)) + "copies";
        {
            const ContentPictures::Decoded atTwo = decodeInline(bytes, QSize(200, 200), QSize(), nullptr, 2);
            QCOMPARE(atTwo.outcome, ContentPictures::Outcome::Decoded);
            QCOMPARE(budget.usedBytes(), (1 + 2 * copies) * picture);
            // Held in the form the window uploads as it is (no converted copy to draw it).
            QCOMPARE(atTwo.image().format(), QImage::Format_RGBA8888_Premultiplied);
            // Another view of it at one more place: its copies do not fit.
            QCOMPARE(decodeInline(bytes, QSize(200, 200), QSize(), nullptr, 1).outcome,
                     ContentPictures::Outcome::OverBudget);
        }
        QCOMPARE(budget.usedBytes(), picture);
        {
            // Held already: the room of its copies at one place.
            const ContentPictures::Decoded again = decodeInline(bytes, QSize(200, 200), QSize(), nullptr, 1);
            QCOMPARE(again.outcome, ContentPictures::Outcome::Decoded);
            QCOMPARE(budget.usedBytes(), (1 + copies) * picture);
        }
        // At three places it fits only at 100 x 100 (the kept one makes room).
        const ContentPictures::Decoded atThree =
            decodeInline(bytes + "3", QSize(200, 200), QSize(100, 100), nullptr, 3);
        QCOMPARE(atThree.outcome, ContentPictures::Outcome::Decoded);
        QCOMPARE(atThree.image().size(), QSize(100, 100));
        QCOMPARE(budget.usedBytes(), (1 + 3 * copies) * picture / 4);
    }

    // A picture that should decode and cannot be allocated is logged, and nothing is held for it.
    void aPictureThatCannotBeAllocatedIsLogged()
    {
        PictureBudget budget;
        PictureBudget::setInstance(&budget);
        const int limit = QImageReader::allocationLimit();
        const auto restore = qScopeGuard([limit] {
            PictureBudget::setInstance(nullptr);
            QImageReader::setAllocationLimit(limit);
        });
        QImageReader::setAllocationLimit(1); // MiB
        LogCapture log;
        const ContentPictures::Decoded decoded = decodeInline(pngBytes(QSize(1000, 1000), Qt::blue), QSize(1000, 1000));
        QCOMPARE(decoded.outcome, ContentPictures::Outcome::Unreadable);
        QVERIFY2(log.messages().join(QLatin1Char('\n')).contains(QLatin1String("could not be decoded or allocated")),
                 qPrintable(log.messages().join(QLatin1Char('\n'))));
        QCOMPARE(budget.usedBytes(), 0);
    }

    // A decode whose view went reads nothing and holds nothing.
    void aStoppedDecodeReadsNothing()
    {
        PictureBudget budget;
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] { PictureBudget::setInstance(nullptr); });
        const std::atomic_bool stop { true };
        const ContentPictures::Decoded decoded =
            decodeInline(pngDeclaring(QSize(4096, 4096)), QSize(700, 700), QSize(), &stop);
        QCOMPARE(decoded.outcome, ContentPictures::Outcome::Stopped);
        QCOMPARE(budget.usedBytes(), 0);
    }
};

BP_TEST_GUI_MAIN(TestContentPictures)
#include "test_content_pictures.moc"
