// The "tex" image provider draws only formulas that the serialiser placed, at a bounded font size:
// a source written elsewhere (a rich text from a server) draws nothing, and a huge font size in a
// placed formula's source gives a small picture.
#include "content/html/html_dom.h"
#include "content/html/rich_text_serialiser.h"
#include "content/tex/tex_image_provider.h"
#include "content/tex/tex_renderer.h"
#include "test_registry.h"

#include <QFile>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

QString providerScriptPath()
{
    return qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data/tex/tex_svg.js");
}

// The picture the provider gives for the id (the source without "image://tex/"); null for none.
QImage providerImage(const QString &id)
{
    TexImageProvider provider;
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    if (!finished.wait(30000) && finished.isEmpty())
        return QImage();
    std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
    return factory ? factory->image() : QImage();
}

} // namespace

class TestTexImageProvider : public QObject
{
    Q_OBJECT

    std::unique_ptr<TexRenderer> _renderer;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(providerScriptPath()), qPrintable(providerScriptPath()));
        _renderer = std::make_unique<TexRenderer>(providerScriptPath(), QString());
        TexRenderer::setInstance(_renderer.get());
        // The serialiser places the formula "x" (and not "q+q").
        const HtmlDocument document = HtmlDocument::parse("<p><math><mi>x</mi></math></p>");
        const std::vector<RichTextBlock> blocks = RichTextSerialiser::serialise(document);
        QVERIFY(!blocks.empty());
        QVERIFY(blocks.front().html.find("image://tex/19/-/x") != std::string::npos);
    }

    void cleanupTestCase()
    {
        TexRenderer::setInstance(nullptr);
        _renderer.reset();
    }

    void drawsOnlyPlacedFormulasAtABoundedSize_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<double>("fontSize"); // the size the picture is drawn at
        QTest::newRow("placed formula") << "19/-/x" << true << 19.0;
        QTest::newRow("placed formula, huge font size") << "30000/-/x" << true << MathPlaceholder::maxFontSize;
        QTest::newRow("placed formula, huge font size and a colour")
            << "1e9/%23ff0000/x" << true << MathPlaceholder::maxFontSize;
        QTest::newRow("formula not placed") << "19/-/q%2Bq" << false << 0.0;
        QTest::newRow("formula not placed, huge font size") << "30000/-/q%2Bq" << false << 0.0;
        QTest::newRow("not a source") << "30000" << false << 0.0;
    }

    void drawsOnlyPlacedFormulasAtABoundedSize()
    {
        QFETCH(QString, id);
        QFETCH(bool, drawn);
        QFETCH(double, fontSize);
        const QImage image = providerImage(id);
        QCOMPARE(!image.isNull(), drawn);
        if (!drawn)
            return;
        const std::optional<TexSvg> svg = _renderer->cached(QStringLiteral("x"));
        QVERIFY(svg && svg->ok());
        const TexRenderer::Layout layout = TexRenderer::imageLayout(*svg, fontSize);
        QCOMPARE(image.width() / image.devicePixelRatio(), layout.width);
        QCOMPARE(image.height() / image.devicePixelRatio(), layout.height);
    }
};

BP_TEST_MAIN(TestTexImageProvider)
#include "test_tex_image_provider.moc"
