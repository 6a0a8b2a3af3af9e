// The TeX renderer with the bundled typesetter script: formulas become pictures of positive size,
// a TeX error comes back as the typesetter's message, each formula is typeset once (memory cache,
// then the disk cache after a restart), and pictures take the asked colour and size.
#include "await_task.h"
#include "content/tex/tex_renderer.h"
#include "test_registry.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

#include <qcoro/qcorotask.h>

namespace {

QString scriptPath()
{
    return qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data/tex/tex_svg.js");
}

TexSvg typesetNow(TexRenderer &renderer, const QString &tex)
{
    return awaitTask(renderer.typeset(tex), std::chrono::seconds(20));
}

// Whether some pixel of the picture is close to the colour.
bool hasPixelLike(const QImage &image, const QColor &color)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor pixel = QColor::fromRgba(argb.pixel(x, y));
            if (pixel.alpha() > 200 && qAbs(pixel.red() - color.red()) < 30 && qAbs(pixel.green() - color.green()) < 30
                && qAbs(pixel.blue() - color.blue()) < 30)
                return true;
        }
    }
    return false;
}

} // namespace

class TestTexRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(scriptPath()), qPrintable(scriptPath()));
    }

    void typesets_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("typesets");
        QTest::addColumn<QString>("message");
        QTest::newRow("fraction") << "\\frac{a}{b}" << true << QString();
        QTest::newRow("powers and roots") << "x^{2}+\\sqrt[3]{y}=\\pi r^2" << true << QString();
        QTest::newRow("chemistry") << "\\ce{H2SO4 + 2NaOH -> Na2SO4 + 2H2O}" << true << QString();
        QTest::newRow("matrix") << "\\begin{matrix}1 & 2 \\\\ 3 & 4\\end{matrix}" << true << QString();
        // Stretched delimiters arrive as nested pictures.
        QTest::newRow("determinant bars") << "\\left|\\begin{matrix}1 & 2 \\\\ 3 & 4\\end{matrix}\\right|" << true << QString();
        QTest::newRow("vmatrix") << "\\begin{vmatrix}1 & 2 \\\\ 3 & 4\\end{vmatrix}" << true << QString();
        QTest::newRow("unclosed group") << "\\frac{a}{" << false << "Missing close brace";
        QTest::newRow("extra close brace") << "a}" << false << "Extra close brace or missing open brace";
        QTest::newRow("unclosed environment") << "\\begin{matrix}1" << false << "Missing \\end{matrix}";
    }

    void typesets()
    {
        QFETCH(QString, tex);
        QFETCH(bool, typesets);
        QFETCH(QString, message);
        TexRenderer renderer(scriptPath(), QString());
        const TexSvg svg = typesetNow(renderer, tex);
        QCOMPARE(svg.ok(), typesets);
        if (!typesets) {
            QVERIFY2(svg.error.contains(message), qPrintable(svg.error));
            QVERIFY(svg.svg.isEmpty());
            QVERIFY(renderer.image(tex, svg, 19, Qt::black, 1).isNull());
            return;
        }
        QVERIFY(svg.width > 0);
        QVERIFY(svg.ascent + svg.depth > 0);
        const QImage image = renderer.image(tex, svg, 19, Qt::black, 1);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 0 && image.height() > 0);
        QVERIFY(hasPixelLike(image, Qt::black));
    }

    // A fraction reaches below the baseline; its picture is padded so that, placed in the middle
    // of a line, the formula's baseline meets the text's.
    // The bars of a determinant stand beside the numbers, taller than a line of them.
    void stretchedBarsAreDrawn()
    {
        TexRenderer renderer(scriptPath(), QString());
        const QString tex = QStringLiteral("\\begin{vmatrix}1 & 2 \\\\ 3 & 4\\end{vmatrix}");
        const QImage image = renderer.image(tex, typesetNow(renderer, tex), 19, Qt::black, 1);
        QVERIFY(!image.isNull());
        const auto inkRows = [&image](int fromX, int toX) {
            int rows = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = fromX; x < toX; ++x) {
                    if (qAlpha(image.pixel(x, y)) > 128) {
                        ++rows;
                        break;
                    }
                }
            }
            return rows;
        };
        const int edge = std::max(2, image.width() / 10);
        QVERIFY2(inkRows(0, edge) > image.height() / 2, "no left bar");
        QVERIFY2(inkRows(image.width() - edge, image.width()) > image.height() / 2, "no right bar");
    }

    void fractionsReachBelowTheBaseline()
    {
        TexRenderer renderer(scriptPath(), QString());
        const TexSvg fraction = typesetNow(renderer, QStringLiteral("\\frac{a}{b}"));
        const TexSvg letter = typesetNow(renderer, QStringLiteral("x"));
        QVERIFY(fraction.depth > 0.3);
        QVERIFY(letter.depth < 0.05);
        const TexRenderer::Layout layout = TexRenderer::imageLayout(fraction, 19);
        QVERIFY(layout.height >= (fraction.ascent + fraction.depth) * 19);
        QCOMPARE(layout.width, std::ceil(fraction.width * 19));
    }

    void escapesInTextShowAsTheirCharacters()
    {
        TexRenderer renderer(scriptPath(), QString());
        const TexSvg svg = typesetNow(renderer, QStringLiteral("\\text{50\\%}"));
        QVERIFY2(svg.ok(), qPrintable(svg.error));
        // Glyphs carry their code point: the per cent sign (25) and no backslash (5C).
        QVERIFY(svg.svg.contains(QStringLiteral("data-c=\"25\"")));
        QVERIFY(!svg.svg.contains(QStringLiteral("data-c=\"5C\"")));
    }

    void aFormulaIsTypesetOnce()
    {
        TexRenderer renderer(scriptPath(), QString());
        const QString tex = QStringLiteral("\\frac{1}{2}mv^2");
        // Two requests before the first answer share one typesetting.
        QFuture<TexSvg> first = renderer.request(tex);
        QFuture<TexSvg> second = renderer.request(tex);
        QVERIFY(awaitTask(renderer.typeset(tex), std::chrono::seconds(20)).ok());
        first.waitForFinished();
        second.waitForFinished();
        QCOMPARE(renderer.typesetCount(), 1);
        QVERIFY(renderer.cached(tex).has_value());
        QVERIFY(typesetNow(renderer, tex).ok());
        QCOMPARE(renderer.typesetCount(), 1);
        // A failed formula is not typeset again either.
        typesetNow(renderer, QStringLiteral("\\frac{"));
        typesetNow(renderer, QStringLiteral("\\frac{"));
        QCOMPARE(renderer.typesetCount(), 2);
        // Pictures are kept by formula, size, colour and ratio.
        const TexSvg svg = *renderer.cached(tex);
        const QImage small = renderer.image(tex, svg, 19, Qt::black, 1);
        renderer.image(tex, svg, 19, Qt::black, 1);
        QCOMPARE(renderer.imageRenderCount(), 1);
        const QImage large = renderer.image(tex, svg, 38, Qt::black, 1);
        const QImage sharp = renderer.image(tex, svg, 19, Qt::black, 2);
        QCOMPARE(renderer.imageRenderCount(), 3);
        QVERIFY(large.width() > small.width() * 1.8);
        QCOMPARE(sharp.width(), int(std::ceil(TexRenderer::imageLayout(svg, 19).width * 2)));
        QCOMPARE(sharp.devicePixelRatio(), 2.0);
    }

    void theDiskCacheAnswersAfterARestart()
    {
        const QString folder = _dir.filePath(QStringLiteral("restart"));
        const QString tex = QStringLiteral("\\sqrt{b^2-4ac}");
        TexSvg before;
        {
            TexRenderer renderer(scriptPath(), folder);
            before = typesetNow(renderer, tex);
            QVERIFY(before.ok());
            typesetNow(renderer, QStringLiteral("\\frac{a}{"));
            QCOMPARE(renderer.typesetCount(), 2);
            QVERIFY(QFile::exists(renderer.diskCacheFile(tex)));
        }
        TexRenderer renderer(scriptPath(), folder);
        const TexSvg after = typesetNow(renderer, tex);
        QVERIFY(after.ok());
        QCOMPARE(after.svg, before.svg);
        const TexSvg error = typesetNow(renderer, QStringLiteral("\\frac{a}{"));
        QVERIFY(error.error.contains(QStringLiteral("Missing close brace")));
        QCOMPARE(renderer.typesetCount(), 0);
    }

    void picturesTakeTheAskedColour()
    {
        TexRenderer renderer(scriptPath(), QString());
        const QString tex = QStringLiteral("x^2");
        const TexSvg svg = typesetNow(renderer, tex);
        const QImage red = renderer.image(tex, svg, 40, QColor(200, 0, 0), 1);
        QVERIFY(hasPixelLike(red, QColor(200, 0, 0)));
        QVERIFY(!hasPixelLike(red, Qt::black));
    }

    void aMissingScriptGivesAMessage()
    {
        TexRenderer renderer(_dir.filePath(QStringLiteral("no-such-script.js")), QString());
        const TexSvg svg = typesetNow(renderer, QStringLiteral("x"));
        QVERIFY(!svg.ok());
        QVERIFY(!svg.error.isEmpty());
    }
};

BP_TEST_MAIN(TestTexRenderer)
#include "test_tex_renderer.moc"
