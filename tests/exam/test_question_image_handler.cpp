/*
 * Checks how a question's picture reference, given as a src and an alt text, becomes a file name,
 * a lookup key or the bytes of an inline image. Rows from a _data slot feed the slot of the same
 * name. The name rows go through both getImageUrl and resolve, because a name can be found while
 * its key is still refused. The inline rows carry data URIs, mostly built from a tiny picture,
 * which resolve tags and dataImageBytes then decodes or rejects.
 */
#include "declared_pictures.h"
#include "exam/questions/question_image_handler.h"
#include "test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

namespace {

// The bytes "AB" with the type "image/png" give "data:image/png;base64,QUI=". The type is pasted
// in as given, so a row can label PNG bytes as something else.
QString dataUri(const QByteArray &mime, const QByteArray &bytes)
{
    return QStringLiteral("data:") + QString::fromLatin1(mime) + QStringLiteral(";base64,")
        + QString::fromLatin1(bytes.toBase64());
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    // The buffer writes through a pointer into bytes, so bytes has to be declared first and
    // outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}

class TestQuestionImageHandler : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this slot first and then names() once per row. A src whose last path part or
    // filename parameter is an accepted image name wins; otherwise alt is taken as it stands, even
    // when it is empty.
    void names_data()
    {
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("alt");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key"); // of paper 7; empty when the image is missing
        QTest::newRow("path") << "images/q12.png"
                              << ""
                              << "q12.png"
                              << "session7_q12.png";
        QTest::newRow("filename query") << "viewer?id=3&filename=fig2.gif&x=1"
                                        << ""
                                        << "fig2.gif"
                                        << "session7_fig2.gif";
        // The parameter's own folders are cut as well: a/b/fig3.jpg leaves fig3.jpg, and the value
        // may end without an ampersand.
        QTest::newRow("filename query at the end") << "http://h/viewer?filename=a/b/fig3.jpg"
                                                   << ""
                                                   << "fig3.jpg"
                                                   << "session7_fig3.jpg";
        QTest::newRow("no image, alt") << "abc"
                                       << "fig.png"
                                       << "fig.png"
                                       << "session7_fig.png";
        // Extensions are matched by case, so a.PNG is turned down and alt takes over.
        QTest::newRow("upper-case extension") << "a.PNG"
                                              << "fig.png"
                                              << "fig.png"
                                              << "session7_fig.png";
        QTest::newRow("four characters") << "x.gi"
                                         << "fig.png"
                                         << "fig.png"
                                         << "session7_fig.png";
        QTest::newRow("empty source") << ""
                                      << "fig.png"
                                      << "fig.png"
                                      << "session7_fig.png";
        QTest::newRow("empty both") << ""
                                    << ""
                                    << ""
                                    << "";
        QTest::newRow("jpeg") << "diagram.jpeg"
                              << ""
                              << "diagram.jpeg"
                              << "session7_diagram.jpeg";
        QTest::newRow("web source") << "https://cdn.example/a/b/c.gif"
                                    << "x"
                                    << "c.gif"
                                    << "session7_c.gif";
        // A back-slash does not split the path, so the climb survives in the name and resolve has
        // to refuse it.
        QTest::newRow("back-slash climb") << "..\\secret.png"
                                          << ""
                                          << "..\\secret.png"
                                          << "";
        // Unlike src, alt is not cut down to its last part. The ../ stays in the name, and resolve
        // must answer missing instead of building a key from it.
        QTest::newRow("climbing alt") << "abc"
                                      << "../../secret.png"
                                      << "../../secret.png"
                                      << "";
    }
    void names()
    {
        QFETCH(QString, src);
        QFETCH(QString, alt);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(QuestionImageHandler::getImageUrl(src, alt), name);
        const auto source = QuestionImageHandler::resolve(7, src, alt);
        QCOMPARE(source.value, key);
        // An empty key means a missing picture, so the expected kind follows from the key without
        // a column of its own.
        QCOMPARE(source.kind,
                 key.isEmpty() ? QuestionImageHandler::Source::Kind::missing
                               : QuestionImageHandler::Source::Kind::content);
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("png") << "a.png" << true;
        // No dot is required before jpeg, so the ending alone makes this name valid.
        QTest::newRow("jpeg without dot") << "xjpeg" << true;
        QTest::newRow("upper case") << "a.JPG" << false;
        QTest::newRow("too short") << ".gi" << false;
        // The data: prefix is enough here; whether a picture can be had from the URI is settled
        // later by dataImageBytes.
        QTest::newRow("data") << "data:x" << true;
        QTest::newRow("svg") << "a.svg" << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(QuestionImageHandler::isValidImage(name), valid);
    }

    void inlineImages_data()
    {
        // The unequal sides let the size check in inlineImages() notice a swapped width and
        // height.
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        QTest::addColumn<QString>("uri");
        QTest::addColumn<bool>("shown");
        QTest::newRow("png") << dataUri("image/png", encoded(image, "PNG")) << true;
        QTest::newRow("jpeg") << dataUri("image/jpeg", encoded(image, "JPEG")) << true;
        QTest::newRow("bmp") << dataUri("image/bmp", encoded(image, "BMP")) << false;
        QTest::newRow("not base64") << QStringLiteral("data:image/png,abc") << false;
        QTest::newRow("broken base64") << QStringLiteral("data:image/png;base64,@@@@") << false;
        // The bytes are a real PNG, so the refusal rests on the declared type.
        QTest::newRow("text") << dataUri("text/plain", encoded(image, "PNG")) << false;
        // A PNG padded past the limit with a trailing chunk of zeros.
        QTest::newRow("over 2 MB") << dataUri("image/png", encoded(image, "PNG") + QByteArray(2 * 1024 * 1024, '\0'))
                                   << false;
        // 5792 x 5792 comes to 33,547,264 pixels, and the expected answer is empty bytes.
        QTest::newRow("a JPEG declaring 5792 x 5792 pixels")
            << dataUri("image/jpeg", jpegDeclaring(QSize(5792, 5792), true)) << false;
    }
    void inlineImages()
    {
        QFETCH(QString, uri);
        QFETCH(bool, shown);
        // An inline image in content HTML arrives through the img element as a whole.
        const auto source = QuestionImageHandler::resolve(7, uri, QStringLiteral("fig.png"));
        // This holds for the refused rows too: a data URI stays inline data and does not fall back
        // to fig.png. The refusal shows below, as empty bytes.
        QCOMPARE(source.kind, QuestionImageHandler::Source::Kind::inlineData);
        // The picture's bytes, decoded later at the size a view draws them.
        QByteArray bytes = QuestionImageHandler::dataImageBytes(source.value);
        QCOMPARE(!bytes.isEmpty(), shown);
        if (shown) {
            QBuffer buffer(&bytes);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QCOMPARE(QImageReader(&buffer).size(), QSize(3, 2));
        }
    }

    void inlineImageUpToAmpersand()
    {
        // The value runs from data: to the ampersand, and the slash in image/png must not cut it
        // as a path slash would.
        QCOMPARE(QuestionImageHandler::getUrlLastPath(QStringLiteral("viewer?img=data:image/png;base64,AAAA&x=1")),
                 QStringLiteral("data:image/png;base64,AAAA"));
    }
};

BP_TEST_GUILESS_MAIN(TestQuestionImageHandler)
#include "test_question_image_handler.moc"
