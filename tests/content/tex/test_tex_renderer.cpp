// The TeX renderer with the bundled typesetter script: formulas become pictures of positive size,
// a TeX error comes back as the typesetter's message, each formula is typeset once (memory cache,
// then the disk cache after a restart), and pictures take the asked colour and size.
#include "await_task.h"
#include "content/cipher/m_crypt.h"
#include "content/html/html_dom.h"
#include "content/html/mathml_to_tex.h"
#include "model/json/json_fields.h"
#include "content/tex/tex_renderer.h"
#include "test_registry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJSEngine>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <random>
#include <thread>

#include <unistd.h>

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

// An n by n matrix of numbers that differ with the seed: slow to typeset for large n.
QString texMatrix(int n, int seed)
{
    QString tex = QStringLiteral("\\begin{matrix}");
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            tex += QString::number((row * n + column + seed) % 10);
            tex += column + 1 < n ? QStringLiteral("&") : QString();
        }
        tex += row + 1 < n ? QStringLiteral("\\\\") : QString();
    }
    return tex + QStringLiteral("\\end{matrix}");
}

// The threads of this process named as the renderer's thread, with the processor time each has
// spent (ms).
QList<double> rendererThreads()
{
    QList<double> found;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "TeX renderer")
            continue;
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // After the name in parentheses: utime and stime are the 12th and 13th fields.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        found.append(fields.size() < 13
                         ? 0
                         : (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
    }
    return found;
}

bool rendererThreadRuns()
{
    return !rendererThreads().isEmpty();
}

double rendererThreadCpuMs()
{
    const QList<double> threads = rendererThreads();
    return threads.isEmpty() ? 0 : *std::max_element(threads.cbegin(), threads.cend());
}

// The processor time (ms) the renderer's thread spends from `cpuAtReturn` until it leaves the
// process, once the renderer has been destroyed; infinite when it never leaves. The system removes
// a thread a moment after its QThread has finished (it unwinds its own storage), so the thread may
// still be listed when the destructor returns, but it does no further work.
double cpuUntilTheThreadLeaves(double cpuAtReturn)
{
    double last = cpuAtReturn;
    QDeadlineTimer giveUp(60000);
    while (rendererThreadRuns()) {
        if (giveUp.hasExpired())
            return qInf();
        last = std::max(last, rendererThreadCpuMs());
        QThread::yieldCurrentThread();
    }
    return last - cpuAtReturn;
}

// The bytes of the files in the folder.
qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files))
        bytes += info.size();
    return bytes;
}

} // namespace

class TestTexRenderer : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    void initTestCase() { QVERIFY2(QFile::exists(scriptPath()), qPrintable(scriptPath())); }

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
        QTest::newRow("determinant bars")
            << "\\left|\\begin{matrix}1 & 2 \\\\ 3 & 4\\end{matrix}\\right|" << true << QString();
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

    // A TeX past the length limit is not typeset: its message comes back at once, and it is not
    // kept on disk.
    void anOverLongFormulaGetsAMessage()
    {
        TexRenderer renderer(scriptPath(), _dir.filePath(QStringLiteral("long")));
        QString tex;
        while (tex.size() <= TexRenderer::Limits().maxTexLength)
            tex += QStringLiteral("x+");
        tex += QStringLiteral("x");
        const TexSvg svg = typesetNow(renderer, tex);
        QVERIFY(!svg.ok());
        QCOMPARE(svg.error, TexRenderer::tooLongMessage());
        QCOMPARE(renderer.typesetCount(), 0);
        QVERIFY(!QFile::exists(renderer.diskCacheFile(tex)));
        QVERIFY(typesetNow(renderer, QStringLiteral("x")).ok());
    }

    // A formula that runs past its time is stopped with its message; the formula queued behind it
    // is typeset (by a fresh engine). The stopped one is not kept on disk, so that a later run tries
    // it again. (tools/bench/tex_quit_bench times the stop against the limit.)
    void aSlowFormulaIsStoppedAtItsTimeLimit()
    {
        TexRenderer renderer(scriptPath(), _dir.filePath(QStringLiteral("slow")));
        QVERIFY(typesetNow(renderer, QStringLiteral("x")).ok()); // the engine is loaded
        const QString slow = texMatrix(40, 0);
        QVERIFY(slow.size() <= TexRenderer::Limits().maxTexLength);
        const QString behind = QStringLiteral("\\frac{a}{b}");
        QFuture<TexSvg> first = renderer.request(slow);
        QFuture<TexSvg> second = renderer.request(behind);
        const TexSvg stopped = awaitTask(first, std::chrono::seconds(60));
        QVERIFY2(!stopped.ok(), "the slow formula was typeset");
        QCOMPARE(stopped.error, TexRenderer::timedOutMessage());
        QVERIFY(!second.isFinished() || second.result().ok());
        QVERIFY(awaitTask(second, std::chrono::seconds(60)).ok());
        QVERIFY(!QFile::exists(renderer.diskCacheFile(slow)));
        QVERIFY(QFile::exists(renderer.diskCacheFile(behind)));
    }

    // The typesetter's engine may be interrupted at any moment of a formula (its time limit, the
    // renderer stopping) and the program stands: an engine of this process runs the typesetter and
    // is interrupted at random moments, then used again.
    void anInterruptAtAnyMomentIsSafe()
    {
        QFile file(scriptPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJSEngine engine;
        engine.evaluate(QString::fromUtf8(file.readAll()));
        QJSValue texToSvg = engine.globalObject().property(QStringLiteral("texToSvg"));
        QVERIFY(texToSvg.isCallable());
        std::mt19937 random(20261216);
        int interrupts = 0;
        for (int round = 0; round < 200; ++round) {
            const std::chrono::microseconds moment(std::uniform_int_distribution<int>(0, 60000)(random));
            std::atomic<bool> done = false;
            std::thread interrupter([&engine, &done, moment] {
                std::this_thread::sleep_for(moment);
                if (!done)
                    engine.setInterrupted(true);
            });
            for (int i = 0; i < 40 && !engine.isInterrupted(); ++i) {
                texToSvg.call(
                    { QJSValue(QStringLiteral("\\frac{%1}{y^{%2}} + \\sqrt{x_%3}").arg(round).arg(i).arg(round + i)) });
            }
            done = true;
            interrupter.join();
            if (engine.isInterrupted()) {
                ++interrupts;
                engine.setInterrupted(false);
            }
        }
        // Most rounds were cut short part-way through a formula.
        QVERIFY2(interrupts > 150, qPrintable(QString::number(interrupts)));
    }

    // Destroying the renderer with a long queue stops the running formula and drops the queued
    // ones with a message; every one is answered before the destructor returns, and the renderer's
    // thread does no further work after it. (tools/bench/tex_quit_bench times it.)
    void destroyingTheRendererDropsItsQueue()
    {
        auto renderer = std::make_unique<TexRenderer>(scriptPath(), QString());
        QVERIFY(typesetNow(*renderer, QStringLiteral("x")).ok());
        QVERIFY(rendererThreadRuns());
        QList<QFuture<TexSvg>> queued;
        for (int i = 0; i < 20; ++i)
            queued.append(renderer->request(texMatrix(14, i)));
        renderer.reset();
        const double cpuAtReturn = rendererThreadCpuMs();
        const double cpuAfter = cpuUntilTheThreadLeaves(cpuAtReturn);
        QVERIFY2(cpuAfter < 100, qPrintable(QStringLiteral("the renderer's thread worked on for %1 ms").arg(cpuAfter)));
        int dropped = 0;
        for (const QFuture<TexSvg> &future : queued) {
            QVERIFY(future.isFinished());
            dropped += future.result().error == TexRenderer::stoppedMessage() ? 1 : 0;
        }
        // The first may have been typeset before the stop reached it; none after it was.
        QVERIFY2(dropped >= 19, qPrintable(QString::number(dropped)));
        for (int i = 1; i < queued.size(); ++i)
            QCOMPARE(queued[i].result().error, TexRenderer::stoppedMessage());
    }

    // The script engine cannot be interrupted while it compiles the typesetter's script: a renderer
    // destroyed then waits for the compile, so that no thread of it runs on (beside the process's
    // exit handlers, at quit). Its formula waiting for the load gets the stopped message.
    void destroyingTheRendererDuringItsLoadWaitsForItsThread()
    {
        // A script that takes seconds of processor time to compile (longer than the bounded wait
        // the renderer once had), and defines the typesetter's function.
        const QString script = _dir.filePath(QStringLiteral("slow-to-compile.js"));
        {
            QFile out(script);
            QVERIFY(out.open(QIODevice::WriteOnly));
            for (int i = 0; i < 50000; ++i)
                out.write(QStringLiteral("function f%1(a, b) { var c = a * %1 + b; return c > 3 ? c - 1 : c + 1; }\n")
                              .arg(i)
                              .toUtf8());
            out.write("function texToSvg(tex) { return '<svg viewBox=\"0 -500 1000 1000\"></svg>'; }\n");
        }
        auto renderer = std::make_unique<TexRenderer>(script, QString());
        QFuture<TexSvg> waiting = renderer->request(QStringLiteral("y"));
        // The compile is under way once the renderer's thread has spent some processor time.
        QTRY_VERIFY_WITH_TIMEOUT(rendererThreadCpuMs() > 200, 60000);
        QVERIFY(!waiting.isFinished());
        renderer.reset();
        const double cpuAtReturn = rendererThreadCpuMs();
        QVERIFY(waiting.isFinished());
        const double cpuAfter = cpuUntilTheThreadLeaves(cpuAtReturn);
        QVERIFY2(cpuAfter < 100, qPrintable(QStringLiteral("the renderer's thread worked on for %1 ms").arg(cpuAfter)));
        QCOMPARE(waiting.result().error, TexRenderer::stoppedMessage());
    }
    // Past its size the disk cache removes its oldest files: it stays within its bound and keeps
    // the newest formulas.
    void theDiskCacheStaysWithinItsSize()
    {
        TexRenderer::Limits limits;
        limits.diskCacheBytes = 40 * 1024;
        TexRenderer renderer(scriptPath(), _dir.filePath(QStringLiteral("bounded")), limits);
        QStringList texts;
        for (int i = 0; i < 40; ++i) {
            texts.append(QStringLiteral("x_{%1}+\\frac{%1}{y+%1}").arg(i));
            QVERIFY(typesetNow(renderer, texts.last()).ok());
            const QString folder = QFileInfo(renderer.diskCacheFile(texts.last())).absolutePath();
            QVERIFY2(folderBytes(folder) <= limits.diskCacheBytes, qPrintable(QString::number(folderBytes(folder))));
        }
        QVERIFY(QFile::exists(renderer.diskCacheFile(texts.last())));
        QVERIFY(QFile::exists(renderer.diskCacheFile(texts[texts.size() - 2])));
        QVERIFY(!QFile::exists(renderer.diskCacheFile(texts.first())));
    }

    // A picture that would be huge keeps its logical size with fewer pixels.
    void largePicturesStayWithinTheirBound()
    {
        TexRenderer renderer(scriptPath(), QString());
        const QString tex = QStringLiteral("x+y+z+w");
        const TexSvg svg = typesetNow(renderer, tex);
        QVERIFY(svg.ok());
        const TexRenderer::Layout layout = TexRenderer::imageLayout(svg, 1000);
        const QImage image = renderer.image(tex, svg, 1000, Qt::black, 2);
        QVERIFY(!image.isNull());
        QVERIFY2(image.width() <= TexRenderer::maxImageSide && image.height() <= TexRenderer::maxImageSide,
                 qPrintable(QStringLiteral("%1 x %2").arg(image.width()).arg(image.height())));
        QVERIFY(double(image.width()) * image.height() <= TexRenderer::maxImagePixels * 1.01);
        QVERIFY(qAbs(image.width() / image.devicePixelRatio() - layout.width) <= 1);
        QVERIFY(qAbs(image.height() / image.devicePixelRatio() - layout.height) <= 1);
        QVERIFY(hasPixelLike(image, Qt::black));
    }

    // The pictures kept in memory stay within their bytes: past them the oldest is drawn again
    // when asked for, the newest is not.
    void thePictureCacheStaysWithinItsBytes()
    {
        const QString tex = QStringLiteral("\\frac{a+b}{c}");
        TexSvg svg;
        qint64 pictureBytes = 0;
        {
            TexRenderer probe(scriptPath(), QString());
            svg = typesetNow(probe, tex);
            QVERIFY(svg.ok());
            pictureBytes = probe.image(tex, svg, 40, Qt::black, 1).sizeInBytes();
        }
        TexRenderer::Limits limits;
        limits.imageCacheBytes = pictureBytes * 3;
        TexRenderer renderer(scriptPath(), QString(), limits);
        // Four pictures of one size in four colours: the first no longer fits.
        const QList<QColor> colours { Qt::black, Qt::red, Qt::green, Qt::blue };
        for (const QColor &colour : colours)
            QVERIFY(!renderer.image(tex, svg, 40, colour, 1).isNull());
        QCOMPARE(renderer.imageRenderCount(), 4);
        renderer.image(tex, svg, 40, colours.last(), 1);
        QCOMPARE(renderer.imageRenderCount(), 4);
        renderer.image(tex, svg, 40, colours.first(), 1);
        QCOMPARE(renderer.imageRenderCount(), 5);
        // A picture larger than the whole cache is drawn and not kept.
        const QImage large = renderer.image(tex, svg, 200, Qt::black, 1);
        QVERIFY(large.sizeInBytes() > limits.imageCacheBytes);
        renderer.image(tex, svg, 200, Qt::black, 1);
        QCOMPARE(renderer.imageRenderCount(), 7);
        renderer.image(tex, svg, 40, colours.first(), 1);
        QCOMPARE(renderer.imageRenderCount(), 7);
    }

    // Every entry of the MathML conversion tables, followed by a letter, gives TeX the typesetter
    // knows: no command it would draw as an unknown name.
    void conversionTablesGiveKnownCommands()
    {
        TexRenderer renderer(scriptPath(), QString());
        QStringList unknown;
        for (const MathmlToTex::TableEntry &entry : MathmlToTex::conversionTables()) {
            const std::string key(entry.key);
            const std::string mathml = entry.table == "operator" ? "<math><" + key + "/><ci>x</ci></math>"
                                                                 : "<math><mi>" + key + "</mi><mi>x</mi></math>";
            const HtmlDocument document = HtmlDocument::parse(mathml);
            const QString tex =
                QString::fromStdString(MathmlToTex::mathElementToTex(document.root()->findFirst("math")));
            const TexSvg svg = typesetNow(renderer, tex);
            if (!svg.ok() || svg.svg.contains(QLatin1String("data-mml-node=\"mtext\" fill=\"red\"")))
                unknown.append(tex + QStringLiteral(" (") + QString::fromStdString(key) + QStringLiteral(")"));
        }
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QStringLiteral(", "))));
    }

    // Formulas shipped with content are drawn without the script engine; an entry that is not a
    // readable picture, or a file that cannot be read, leaves the formula to the engine.
    void shippedFormulasNeedNoEngine_data()
    {
        QTest::addColumn<QString>("entry"); // how the formula is shipped
        QTest::addColumn<bool>("engine");   // whether the engine typesets it
        QTest::newRow("picture") << "picture" << false;
        QTest::newRow("typesetter's message") << "message" << false;
        QTest::newRow("picture without a box") << "no box" << true;
        QTest::newRow("not text") << "number" << true;
        QTest::newRow("file not enciphered") << "plain file" << true;
        QTest::newRow("file cut short") << "cut file" << true;
    }

    void shippedFormulasNeedNoEngine()
    {
        QFETCH(QString, entry);
        QFETCH(bool, engine);
        const QString tex = QStringLiteral("\\frac{x+1}{x-1}");
        TexSvg expected;
        {
            TexRenderer typesetter(scriptPath(), QString());
            expected = typesetNow(typesetter, tex);
            QVERIFY(expected.ok());
        }
        const std::string key = tex.toStdString();
        std::string json;
        if (entry == QLatin1String("picture") || entry.endsWith(QLatin1String("file")))
            json = Json { { key, expected.svg.toStdString() } }.dump();
        else if (entry == QLatin1String("message"))
            json = Json { { key, "error:Shipped message" } }.dump();
        else if (entry == QLatin1String("no box"))
            json = Json { { key, "<svg xmlns=\"http://www.w3.org/2000/svg\"><path d=\"M0 0\"/></svg>" } }.dump();
        else
            json = Json { { key, 12 } }.dump();
        QByteArray bytes = entry == QLatin1String("plain file")
            ? QByteArray::fromStdString(json)
            : MCrypt::instance().encryptData(QByteArray::fromStdString(json));
        if (entry == QLatin1String("cut file"))
            bytes.chop(bytes.size() / 2);
        const QString file = _dir.filePath(
            QStringLiteral("shipped-%1.json").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }

        TexRenderer renderer(scriptPath(), QString());
        QFuture<void> read = renderer.addShippedFormulas({ file });
        read.waitForFinished();
        const TexSvg svg = typesetNow(renderer, tex);
        QCOMPARE(renderer.typesetCount(), engine ? 1 : 0);
        if (entry == QLatin1String("message")) {
            QCOMPARE(svg.error, QStringLiteral("Shipped message"));
            return;
        }
        QVERIFY(svg.ok());
        QCOMPARE(svg.svg, expected.svg);
        QVERIFY(!renderer.image(tex, svg, 19, Qt::black, 1).isNull());
    }

    // A formula asked for right after the shipped files are added waits for them, not for the
    // script engine (here there is none to load).
    void aRequestWaitsForTheShippedFiles()
    {
        const QString tex = QStringLiteral("y=mx+c");
        TexSvg expected;
        {
            TexRenderer typesetter(scriptPath(), QString());
            expected = typesetNow(typesetter, tex);
        }
        Json formulas = Json::object();
        formulas[tex.toStdString()] = expected.svg.toStdString();
        // Many more formulas, so that the file takes a while to read.
        for (int i = 0; i < 3000; ++i)
            formulas[QStringLiteral("x_{%1}").arg(i).toStdString()] = expected.svg.toStdString();
        const QString file = _dir.filePath(QStringLiteral("shipped-large.json"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(MCrypt::instance().encryptData(QByteArray::fromStdString(formulas.dump())));
        }
        TexRenderer renderer(_dir.filePath(QStringLiteral("no-such-script.js")), QString());
        renderer.preload();
        renderer.addShippedFormulas({ file });
        const TexSvg svg = typesetNow(renderer, tex);
        QVERIFY2(svg.ok(), qPrintable(svg.error));
        QCOMPARE(svg.svg, expected.svg);
        QCOMPARE(renderer.typesetCount(), 0);
    }

    // A later start opens what an earlier one read from a shipped file: it deciphers nothing (here
    // under another key, which would read nothing), and still draws the shipped formulas without
    // the script engine. A file that changed since (a subject installed again) is read anew.
    void aLaterStartReadsNoShippedFileAgain()
    {
        const QString tex = QStringLiteral("\\frac{m}{n}");
        const QString other = QStringLiteral("\\sqrt{m}");
        TexSvg expected;
        {
            TexRenderer typesetter(scriptPath(), QString());
            expected = typesetNow(typesetter, tex);
            QVERIFY(expected.ok());
        }
        const QString file = _dir.filePath(QStringLiteral("course_7_formulas.json"));
        const QString cache = _dir.filePath(QStringLiteral("restart-shipped"));
        const auto writeShipped = [&file](const Json &formulas, const QDateTime &time) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(MCrypt::instance().encryptData(QByteArray::fromStdString(formulas.dump())));
            QVERIFY(out.setFileTime(time, QFileDevice::FileModificationTime));
        };
        Json formulas = Json::object();
        formulas[tex.toStdString()] = expected.svg.toStdString();
        formulas["x_{1}"] = "error:Shipped message";
        const QDateTime installed = QDateTime::currentDateTime().addSecs(-60);
        writeShipped(formulas, installed);
        const QString noScript = _dir.filePath(QStringLiteral("no-such-script.js"));
        {
            TexRenderer first(noScript, cache);
            first.addShippedFormulas({ file }).waitForFinished();
            QCOMPARE(first.shippedCount(), 2);
        }
        {
            MCrypt otherKey("AnotherKey012345", "AnotherIv0123456");
            MCrypt::setInstance(&otherKey);
            TexRenderer later(noScript, cache);
            later.addShippedFormulas({ file }).waitForFinished();
            MCrypt::setInstance(nullptr);
            QCOMPARE(later.shippedCount(), 2);
            const TexSvg svg = typesetNow(later, tex);
            QVERIFY2(svg.ok(), qPrintable(svg.error));
            QCOMPARE(svg.svg, expected.svg);
            QCOMPARE(svg.width, expected.width);
            QCOMPARE(svg.depth, expected.depth);
            QCOMPARE(typesetNow(later, QStringLiteral("x_{1}")).error, QStringLiteral("Shipped message"));
            QCOMPARE(later.typesetCount(), 0);
        }
        // The file installed again with other formulas.
        formulas = Json::object();
        formulas[other.toStdString()] = expected.svg.toStdString();
        writeShipped(formulas, installed.addSecs(30));
        TexRenderer again(noScript, cache);
        again.addShippedFormulas({ file }).waitForFinished();
        QCOMPARE(again.shippedCount(), 1);
        QVERIFY(again.cached(other).has_value());
        QVERIFY(!again.cached(tex).has_value());
    }

    // Formulas typeset ahead wait behind those a view asks for: a formula asked for while a long
    // queue runs ahead is typeset next, also when it was itself queued ahead.
    void requestsGoBeforeFormulasTypesetAhead()
    {
        TexRenderer renderer(scriptPath(), QString());
        QStringList ahead;
        for (int i = 0; i < 30; ++i)
            ahead << QStringLiteral("\\sqrt{%1}+\\frac{%1}{7}").arg(i);
        renderer.requestAhead(ahead);
        renderer.requestAhead(ahead); // queued once
        // The typesetter's thread may already have taken the first one off the queue.
        QVERIFY2(renderer.queuedCount() <= int(ahead.size()) && renderer.queuedCount() >= int(ahead.size()) - 1,
                 qPrintable(QString::number(renderer.queuedCount())));
        QFuture<TexSvg> asked = renderer.request(QStringLiteral("\\frac{p}{q}"));
        QFuture<TexSvg> promoted = renderer.request(ahead.last());
        QVERIFY(awaitTask(asked, std::chrono::seconds(20)).ok());
        QVERIFY(awaitTask(promoted, std::chrono::seconds(20)).ok());
        // At most the one running when they were asked for went before them.
        QVERIFY2(!renderer.cached(ahead[ahead.size() - 2]).has_value(), "the queue ahead ran first");
        QVERIFY2(renderer.queuedCount() >= int(ahead.size()) - 4, qPrintable(QString::number(renderer.queuedCount())));
        // The rest follows in order without being asked for.
        QTRY_VERIFY_WITH_TIMEOUT(renderer.cached(ahead[ahead.size() - 2]).has_value(), 30000);
        QCOMPARE(renderer.typesetCount(), int(ahead.size()) + 1);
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
