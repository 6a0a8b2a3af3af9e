// Page turns with formulas: a page of 20 formulas (HtmlDisplay with the real TeX renderer) opened
// twice; the second opening, from making the view to its first frame, against the floor of the
// same page whose formula pictures are already made and shown as plain images (the same rich text,
// without the renderer). Also checks that each formula was typeset once.
//   tex_page_bench [runs]          (QT_QPA_PLATFORM=offscreen, or under Xvfb)
#include "content/content_install.h"
#include "content/display/html_display_controller.h"
#include "content/tex/tex_renderer.h"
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
        "\\frac{a}{b}", "x^{2}+y^{2}=r^{2}", "\\sqrt{b^{2}-4ac}", "\\frac{-b\\pm\\sqrt{b^{2}-4ac}}{2a}",
        "\\int_{0}^{3}2x\\,dx", "\\sum_{k=1}^{n}k=\\frac{n(n+1)}{2}", "\\sin^{2}\\theta+\\cos^{2}\\theta=1",
        "27^{\\frac{2}{3}}", "\\frac{x^{2}-4}{x+2}", "2.4\\times10^{5}", "\\log_{10}1000=3", "v=u+at",
        "s=ut+\\frac{1}{2}at^{2}", "\\frac{1}{R}=\\frac{1}{R_1}+\\frac{1}{R_2}", "E=mc^{2}", "p_1V_1=p_2V_2",
        "\\frac{360}{n}", "(n-2)\\times180", "\\ce{2H2 + O2 -> 2H2O}", "\\bar{x}=\\frac{\\sum fx}{\\sum f}",
    };
    QString html;
    for (int i = 0; i < formulas.size(); ++i)
        html += QStringLiteral("<p>Step %1: <math><annotation encoding=\"application/x-tex\">%2</annotation></math> as shown.</p>")
                    .arg(i + 1)
                    .arg(formulas[i].toHtmlEscaped());
    return html;
}

// Makes the view, shows it and waits for its first frame after the content is ready; gives the
// milliseconds from making it to that frame.
double openToFirstFrame(QQuickWindow &window, QQmlEngine &engine, const QByteArray &source, const QVariantMap &properties,
                        bool waitForDisplay, QList<QPointer<QQuickItem>> &made, QImage *firstFrame = nullptr)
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    AssetFolder::setRoot(QCoreApplication::applicationDirPath() + QStringLiteral("/../data"));
    QTemporaryDir dir;
    TexRenderer renderer(AssetFolder::filePath(QStringLiteral("tex/tex_svg.js")), dir.filePath(QStringLiteral("tex-cache")));
    TexRenderer::setInstance(&renderer);

    QQuickWindow window;
    window.resize(900, 700);
    window.show();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    installContentImageProviders(&engine);
    QList<QPointer<QQuickItem>> made;
    const QString html = formulaPage();

    // The first opening typesets every formula.
    const double first = openToFirstFrame(window, engine, page, { { "html", html } }, true, made);
    QObject *display = made.first()->findChild<QObject *>(QStringLiteral("display"));
    const QColor textColor = display->property("textColor").value<QColor>();
    auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
    QStringList blocks;
    for (const HtmlBlockModel::Block &block : controller->blocks()->blocks())
        blocks.append(block.html);
    close(made);
    const int typesetAfterFirst = renderer.typesetCount();

    // The floor: the same rich text with the formula pictures made beforehand as plain image files.
    static const QRegularExpression texSource(QStringLiteral("src=\"image://tex/([^\"]*)\""));
    int pictures = 0;
    for (QString &block : blocks) {
        QString out;
        qsizetype last = 0;
        for (auto it = texSource.globalMatch(block); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QStringList parts = match.captured(1).split(QLatin1Char('/'));
            const QString tex = QUrl::fromPercentEncoding(parts.mid(2).join(QLatin1Char('/')).toUtf8());
            const QColor colour(QUrl::fromPercentEncoding(parts.value(1).toUtf8()));
            const QImage image = renderer.image(tex, *renderer.cached(tex), parts.value(0).toDouble(), colour, 1);
            const QString file = dir.filePath(QStringLiteral("formula%1.png").arg(pictures++));
            image.save(file);
            out += block.mid(last, match.capturedStart() - last) + QStringLiteral("src=\"") + QUrl::fromLocalFile(file).toString() + QLatin1Char('"');
            last = match.capturedEnd();
        }
        block = out + block.mid(last);
    }

    QList<double> second;
    QList<double> floor;
    QImage secondFrame;
    QImage floorFrame;
    for (int run = 0; run < runs; ++run) {
        second.append(openToFirstFrame(window, engine, page, { { "html", html } }, true, made, run == 0 ? &secondFrame : nullptr));
        close(made);
        floor.append(openToFirstFrame(window, engine, floorPage, { { "blocks", blocks }, { "textColor", textColor } }, false, made, run == 0 ? &floorFrame : nullptr));
        close(made);
    }
    if (!qEnvironmentVariableIsEmpty("BP_BENCH_FRAMES")) {
        secondFrame.save(qEnvironmentVariable("BP_BENCH_FRAMES") + QStringLiteral("/second.png"));
        floorFrame.save(qEnvironmentVariable("BP_BENCH_FRAMES") + QStringLiteral("/floor.png"));
    }
    // The second opening's first frame against the floor's: the same picture when every formula
    // was drawn at once.
    qsizetype differing = 0;
    if (secondFrame.size() == floorFrame.size()) {
        const QImage a = secondFrame.convertToFormat(QImage::Format_ARGB32);
        const QImage b = floorFrame.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
    } else {
        differing = -1;
    }
    const double secondMs = median(second);
    const double floorMs = median(floor);
    std::printf("page of 20 formulas, median of %d runs, %s\n", runs, qPrintable(QGuiApplication::platformName()));
    std::printf("  first opening (typesets every formula): %.1f ms\n", first);
    std::printf("  second opening, to first frame:          %.1f ms\n", secondMs);
    std::printf("  floor, formulas as plain images:          %.1f ms\n", floorMs);
    std::printf("  ratio second / floor:                     %.2f (%+.1f ms)\n", floorMs > 0 ? secondMs / floorMs : 0.0,
                secondMs - floorMs);
    std::printf("  pixels of the second opening's first frame unlike the floor's: %lld\n", static_cast<long long>(differing));
    std::printf("  formulas typeset: %d after the first opening, %d in all (%s)\n", typesetAfterFirst, renderer.typesetCount(),
                renderer.typesetCount() == 20 ? "each once" : "NOT once each");
    TexRenderer::setInstance(nullptr);
    return renderer.typesetCount() == 20 ? 0 : 1;
}
