// Page turns with formulas: a page of 20 formulas (HtmlDisplay with the real TeX renderer) opened
// for the FIRST time, from making the view to its first frame, each run with a fresh renderer (no
// formula in its caches), against the floor of the same page whose formula pictures are already
// made and shown as plain images (the same rich text, without the renderer). Three first openings:
//   shipped   - a fresh install: the formulas come with the content (read as the content build
//               writes them, enciphered), the script engine is not needed;
//   engine    - formulas not shipped, the script engine already loaded (the program loads it after
//               its first frame);
//   cold      - formulas not shipped and the engine not loaded yet (a page opened at once).
// The cases and the floor alternate within each run; median, min and max over the runs. Then the
// second opening (every formula already drawn). Also checks that each formula was typeset once
// per renderer and never with shipped formulas.
//   tex_page_bench [runs]          (QT_QPA_PLATFORM=offscreen, or under Xvfb; 5 runs by default)
#include "content/cipher/m_crypt.h"
#include "content/content_install.h"
#include "content/display/html_display_controller.h"
#include "content/tex/tex_renderer.h"
#include "model/json/json_fields.h"
#include "support/asset_folder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const char *const page = R"(
import QtQuick
import BrightPath.Content
Flickable {
    id: scroller
    property string html
    width: 900
    height: 700
    contentHeight: display.implicitHeight
    HtmlDisplay { id: display; objectName: "display"; width: scroller.width; html: scroller.html }
}
)";

const char *const floorPage = R"(
import QtQuick
Flickable {
    id: scroller
    property var blocks: []
    property color textColor
    width: 900
    height: 700
    contentHeight: column.implicitHeight
    Column {
        id: column
        width: scroller.width
        Repeater {
            model: scroller.blocks
            delegate: TextEdit {
                required property string modelData
                width: column.width
                textFormat: TextEdit.RichText
                text: modelData
                readOnly: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: 19
                color: scroller.textColor
            }
        }
    }
}
)";

QString formulaPage()
{
    const QStringList formulas {
        "\\frac{a}{b}",
        "x^{2}+y^{2}=r^{2}",
        "\\sqrt{b^{2}-4ac}",
        "\\frac{-b\\pm\\sqrt{b^{2}-4ac}}{2a}",
        "\\int_{0}^{3}2x\\,dx",
        "\\sum_{k=1}^{n}k=\\frac{n(n+1)}{2}",
        "\\sin^{2}\\theta+\\cos^{2}\\theta=1",
        "27^{\\frac{2}{3}}",
        "\\frac{x^{2}-4}{x+2}",
        "2.4\\times10^{5}",
        "\\log_{10}1000=3",
        "v=u+at",
        "s=ut+\\frac{1}{2}at^{2}",
        "\\frac{1}{R}=\\frac{1}{R_1}+\\frac{1}{R_2}",
        "E=mc^{2}",
        "p_1V_1=p_2V_2",
        "\\frac{360}{n}",
        "(n-2)\\times180",
        "\\ce{2H2 + O2 -> 2H2O}",
        "\\bar{x}=\\frac{\\sum fx}{\\sum f}",
    };
    QString html;
    for (int i = 0; i < formulas.size(); ++i)
        html += QStringLiteral(
                    "<p>Step %1: <math><annotation encoding=\"application/x-tex\">%2</annotation></math> as shown.</p>")
                    .arg(i + 1)
                    .arg(formulas[i].toHtmlEscaped());
    return html;
}

// Makes the view, shows it and waits for its first frame after the content is ready; gives the
// milliseconds from making it to that frame.
double openToFirstFrame(QQuickWindow &window, QQmlEngine &engine, const QByteArray &source,
                        const QVariantMap &properties, bool waitForDisplay, QList<QPointer<QQuickItem>> &made,
                        QImage *firstFrame = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/bench/Page.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(properties));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    item->setParentItem(window.contentItem());
    made.append(item);
    if (waitForDisplay) {
        QObject *display = item->findChild<QObject *>(QStringLiteral("display"));
        QEventLoop loop;
        if (!display->property("ready").toBool()) {
            QObject::connect(display, SIGNAL(readyChanged()), &loop, SLOT(quit()));
            loop.exec();
        }
    }
    QEventLoop frame;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &frame, &QEventLoop::quit);
    window.update();
    frame.exec();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    // What that frame showed (grabbing draws the scene as it stands, nothing loaded since).
    if (firstFrame)
        *firstFrame = window.grabWindow();
    return elapsed;
}

void close(QList<QPointer<QQuickItem>> &made)
{
    for (const QPointer<QQuickItem> &item : made)
        delete item.data();
    made.clear();
    QCoreApplication::processEvents();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

void line(const char *name, const QList<double> &values, double floorMs)
{
    const double m = median(values);
    std::printf("  %-44s median %7.1f ms  min %7.1f  max %7.1f  ratio to the floor %.2f\n", name, m,
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                floorMs > 0 ? m / floorMs : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const AssetFolder assets(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    AssetFolder::setInstance(&assets);
    const QString script = AssetFolder::filePath(QStringLiteral("tex/tex_svg.js"));
    QTemporaryDir dir;

    QQuickWindow window;
    window.resize(900, 700);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installContentImageProviders(&engine);
    QList<QPointer<QQuickItem>> made;
    const QString html = formulaPage();

    // Once beforehand: the page's formulas, their pictures for the floor, and the shipped file the
    // content build would write for them.
    static const QRegularExpression texSource(QStringLiteral("src=\"image://tex/([^\"]*)\""));
    QStringList blocks;
    QColor textColor;
    const QString shippedFile = dir.filePath(QStringLiteral("course_1_formulas.json"));
    {
        TexRenderer maker(script, QString());
        TexRenderer::setInstance(&maker);
        openToFirstFrame(window, engine, page, { { "html", html } }, true, made);
        QObject *display = made.first()->findChild<QObject *>(QStringLiteral("display"));
        textColor = display->property("textColor").value<QColor>();
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        for (const HtmlBlockModel::Block &block : controller->blocks()->blocks())
            blocks.append(block.html);
        close(made);
        Json shipped = Json::object();
        int pictures = 0;
        for (QString &block : blocks) {
            QString out;
            qsizetype last = 0;
            for (auto it = texSource.globalMatch(block); it.hasNext();) {
                const QRegularExpressionMatch match = it.next();
                const QStringList parts = match.captured(1).split(QLatin1Char('/'));
                const QString tex = QUrl::fromPercentEncoding(parts.mid(2).join(QLatin1Char('/')).toUtf8());
                const QColor colour(QUrl::fromPercentEncoding(parts.value(1).toUtf8()));
                const TexSvg svg = *maker.cached(tex);
                shipped[tex.toStdString()] = svg.svg.toStdString();
                const QImage image = maker.image(tex, svg, parts.value(0).toDouble(), colour, 1);
                const QString file = dir.filePath(QStringLiteral("formula%1.png").arg(pictures++));
                image.save(file);
                out += block.mid(last, match.capturedStart() - last) + QStringLiteral("src=\"")
                    + QUrl::fromLocalFile(file).toString() + QLatin1Char('"');
                last = match.capturedEnd();
            }
            block = out + block.mid(last);
        }
        QFile file(shippedFile);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(MCrypt::instance().encryptData(QByteArray::fromStdString(shipped.dump()))) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(shippedFile));
            return 1;
        }
        TexRenderer::setInstance(nullptr);
    }

    QList<double> shippedMs;
    QList<double> engineMs;
    QList<double> coldMs;
    QList<double> secondMs;
    QList<double> floor;
    QImage shippedFrame;
    QImage floorFrame;
    bool onceEach = true;
    bool shippedUntypeset = true;
    const auto floorRun = [&](QImage *frame) {
        floor.append(openToFirstFrame(window, engine, floorPage, { { "blocks", blocks }, { "textColor", textColor } },
                                      false, made, frame));
        close(made);
    };
    for (int run = 0; run < runs; ++run) {
        {
            // A fresh install: the shipped formulas are read when the subject is installed.
            TexRenderer renderer(script, dir.filePath(QStringLiteral("cache-shipped-%1").arg(run)));
            TexRenderer::setInstance(&renderer);
            renderer.addShippedFormulas({ shippedFile }).waitForFinished();
            shippedMs.append(openToFirstFrame(window, engine, page, { { "html", html } }, true, made,
                                              run == 0 ? &shippedFrame : nullptr));
            close(made);
            secondMs.append(openToFirstFrame(window, engine, page, { { "html", html } }, true, made));
            close(made);
            shippedUntypeset = shippedUntypeset && renderer.typesetCount() == 0;
            TexRenderer::setInstance(nullptr);
        }
        floorRun(run == 0 ? &floorFrame : nullptr);
        {
            TexRenderer renderer(script, dir.filePath(QStringLiteral("cache-engine-%1").arg(run)));
            TexRenderer::setInstance(&renderer);
            // The engine loaded, as the program has it after its first frame.
            renderer.request(QStringLiteral("x")).waitForFinished();
            engineMs.append(openToFirstFrame(window, engine, page, { { "html", html } }, true, made));
            close(made);
            onceEach = onceEach && renderer.typesetCount() == 21;
            TexRenderer::setInstance(nullptr);
        }
        floorRun(nullptr);
        {
            TexRenderer renderer(script, dir.filePath(QStringLiteral("cache-cold-%1").arg(run)));
            TexRenderer::setInstance(&renderer);
            coldMs.append(openToFirstFrame(window, engine, page, { { "html", html } }, true, made));
            close(made);
            onceEach = onceEach && renderer.typesetCount() == 20;
            TexRenderer::setInstance(nullptr);
        }
        floorRun(nullptr);
    }
    if (!qEnvironmentVariableIsEmpty("BP_BENCH_FRAMES")) {
        shippedFrame.save(qEnvironmentVariable("BP_BENCH_FRAMES") + QStringLiteral("/first_shipped.png"));
        floorFrame.save(qEnvironmentVariable("BP_BENCH_FRAMES") + QStringLiteral("/floor.png"));
    }
    // The shipped first opening's first frame against the floor's: the same picture when every
    // formula was drawn at once.
    qsizetype differing = 0;
    if (shippedFrame.size() == floorFrame.size()) {
        const QImage a = shippedFrame.convertToFormat(QImage::Format_ARGB32);
        const QImage b = floorFrame.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
    } else {
        differing = -1;
    }
    const double floorMs = median(floor);
    std::printf("page of 20 formulas, first opening with a fresh renderer, %d runs, %s\n", runs,
                qPrintable(QGuiApplication::platformName()));
    line("FIRST opening, fresh install (shipped):", shippedMs, floorMs);
    line("first opening, not shipped, engine loaded:", engineMs, floorMs);
    line("first opening, not shipped, engine cold:", coldMs, floorMs);
    line("second opening:", secondMs, floorMs);
    line("floor, formulas as plain images:", floor, floorMs);
    std::printf("  pixels of the shipped first opening's first frame unlike the floor's: %lld\n",
                static_cast<long long>(differing));
    std::printf("  formulas typeset: %s; with shipped formulas: %s\n", onceEach ? "each once" : "NOT once each",
                shippedUntypeset ? "none" : "SOME");
    return onceEach && shippedUntypeset ? 0 : 1;
}
