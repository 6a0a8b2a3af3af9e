// HtmlDisplay loaded from its QML with the real TeX renderer: a fragment of paragraphs, formulas,
// both kinds of table, an image and links renders without a warning at a positive size, tables in
// their 700-wide box, formulas as pictures (or their message as text); links go where they should;
// content images are read only inside the content folders. With BP_SCREENSHOT_DIR set (under Xvfb)
// shipped questions are saved as pictures, light and dark.
#include "declared_pictures.h"
#include "log_capture.h"
#include "png_bytes.h"
#include "resident_memory.h"
#include "text_pictures.h"
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "qml_items.h"
#include "qml_view.h"
#include "recording_link_opener.h"
#include "content/content_install.h"
#include "content/display/html_display_controller.h"
#include "content/files/file_handler.h"
#include "content/images/content_image_provider.h"
#include "content/images/content_pictures.h"
#include "content/images/image_display.h"
#include "content/images/picture_budget.h"
#include "content/tex/tex_renderer.h"
#include "core/util/image_formats.h"
#include "support/asset_folder.h"
#include "test_registry.h"
#include "warning_watch.h"

#include <QBuffer>
#include <QClipboard>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

// The budget of a test's pictures while it lasts; the pictures under way end before it goes.
struct InstalledPictureBudget
{
    PictureBudget budget;
    InstalledPictureBudget() { PictureBudget::setInstance(&budget); }
    ~InstalledPictureBudget()
    {
        HtmlDisplayController::waitForPictureDecodes(60000);
        QThreadPool::globalInstance()->waitForDone();
        PictureBudget::setInstance(nullptr);
    }
    InstalledPictureBudget(const InstalledPictureBudget &) = delete;
    InstalledPictureBudget &operator=(const InstalledPictureBudget &) = delete;
};

const char *const displayScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Content

Pane {
    id: scene
    property bool dark: false
    property string html
    property real displayWidth: 600
    property ImageSourceRule rule: null
    padding: 0
    Material.theme: scene.dark ? Material.Dark : Material.Light
    background: Rectangle { color: Theme.background }
    Component.onCompleted: Theme.setModeName(scene.dark ? "dark" : "light")

    Flickable {
        id: scroller
        objectName: "scroller"
        x: 24
        y: 24
        width: scene.displayWidth
        height: scene.height - 48
        contentWidth: width
        contentHeight: display.implicitHeight
        clip: true
        HtmlDisplay {
            id: display
            objectName: "display"
            width: scroller.width
            html: scene.html
            imageRule: scene.rule
        }
    }
}
)";

QString shippedFixture()
{
    return QStringLiteral(
        "<p id=\"top\">The table shows the extension of a spring. <a href=\"#results\">See the results</a>.</p>"
        "<p>Hooke's law: <math><mi>F</mi><mo>=</mo><mi>k</mi><mi>x</mi></math> and the energy "
        "<math><mfrac><mn>1</mn><mn>2</mn></mfrac><mi>k</mi><msup><mi>x</mi><mn>2</mn></msup></math>.</p>"
        "<table><tr><th>Load (N)</th><th>0</th><th>2</th><th>4</th></tr>"
        "<tr><td>Extension (cm)</td><td>0.0</td><td>0.5</td><td>1.0</td></tr></table>"
        "<table><tr><td><p>A cell that holds a paragraph</p></td><td><p>and another</p></td></tr></table>"
        "<p><img src=\"assets/content/main/images/topic2001_angles.png\" alt=\"angles.png\"></p>"
        "<p id=\"results\">Results: <a href=\"https://example.org/hooke\">read more</a> or "
        "<a href=\"mailto:tutor@example.org\">write</a>.</p>"
        "<p>A broken formula: <math><annotation encoding=\"application/x-tex\">\\frac{a}{</annotation></math></p>");
}

// A picture carried in its source as the tests' rule (testInlineBytes) reads it.
const QString testInlinePrefix = QStringLiteral("data:image/x;base64,");

QString testInlineSource(const QByteArray &bytes)
{
    return testInlinePrefix + QString::fromLatin1(bytes.toBase64());
}

QByteArray testInlineBytes(const QString &src, const QString &)
{
    return src.startsWith(testInlinePrefix) ? QByteArray::fromBase64(src.mid(testInlinePrefix.size()).toLatin1())
                                            : QByteArray();
}

// Writes the pictures into a folder of their own under the extract folder and gives the HTML that
// shows each one in its own paragraph with those size attributes.
QString picturePage(const QString &folderName, const QList<QByteArray> &pictures, const QString &size)
{
    const QString folder = FileHandler::extractDir + QLatin1Char('/') + folderName + QLatin1Char('/');
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QString html;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        QFile file(folder + QStringLiteral("figure%1.png").arg(i));
        if (!file.open(QIODevice::WriteOnly) || file.write(pictures[i]) != pictures[i].size())
            return QString();
        html += QStringLiteral("<p>Figure %1</p><p><img src=\"%2\" %3></p>").arg(i).arg(file.fileName(), size);
    }
    return html;
}

// Whether a text picture is a box that keeps its room (not the picture yet, or never).
bool isPictureBox(const TextPicture &picture)
{
    return picture.image.size() == QSize(1, 1);
}

qsizetype decodedCount(const QList<TextPicture> &pictures)
{
    return std::count_if(pictures.cbegin(), pictures.cend(),
                         [](const TextPicture &picture) { return !picture.image.isNull() && !isPictureBox(picture); });
}

} // namespace

class TestHtmlDisplay : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<TexRenderer> _renderer;

    QString sceneFile()
    {
        const QString path = _dir.filePath("HtmlDisplayScene.qml");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(displayScene);
        return QUrl::fromLocalFile(path).toString();
    }

    bool load(QmlView &view, const QString &html, bool dark = false, qreal width = 600)
    {
        installContentImageProviders(&view.engine());
        if (!view.load(sceneFile(), { { "html", html }, { "dark", dark }, { "displayWidth", width } })) {
            qWarning() << view.errors();
            return false;
        }
        auto *display = view.find<QQuickItem>("display");
        // Ready once every formula is typeset; laid out at the next polish.
        return display && QTest::qWaitFor([display] { return display->property("ready").toBool(); }, 20000)
            && QTest::qWaitFor([display] { return display->implicitHeight() > 0; }, 5000);
    }

    void shoot(QmlView &view, const QString &name) { QVERIFY(screenshots::save(view, name)); }

private slots:
    void initTestCase()
    {
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        FileHandler::extractDir = _dir.filePath(QStringLiteral("extract"));
        QDir().mkpath(FileHandler::extractDir);
        _renderer = std::make_unique<TexRenderer>(AssetFolder::filePath(QStringLiteral("tex/tex_svg.js")),
                                                  _dir.filePath(QStringLiteral("tex-cache")));
        TexRenderer::setInstance(_renderer.get());
    }

    void cleanupTestCase()
    {
        TexRenderer::setInstance(nullptr);
        _renderer.reset();
        useAssetFolder(QString());
    }

    void rendersAMixedFragment()
    {
        WarningWatch warnings;
        QmlView view;
        QVERIFY(load(view, shippedFixture()));
        auto *display = view.find<QQuickItem>("display");
        QVERIFY(display->implicitHeight() > 100);
        QVERIFY(display->implicitWidth() > 0);

        // Both tables stand in their own 700-wide box, 5 below the box's top.
        const QList<QQuickItem *> tables = itemsNamed(display, QStringLiteral("htmlTableText"));
        QCOMPARE(tables.size(), 2);
        for (QQuickItem *table : tables) {
            QCOMPARE(table->width(), 700.0);
            QCOMPARE(table->y(), 5.0);
            QCOMPARE(table->parentItem()->parentItem()->height(), table->implicitHeight() + 10);
            QVERIFY(table->implicitHeight() > 20);
        }
        // The formulas are pictures placed in the middle of the line; the broken one is its message.
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        QVERIFY(controller);
        QString all;
        for (const HtmlBlockModel::Block &block : controller->blocks()->blocks())
            all += block.html;
        QCOMPARE(all.count(QStringLiteral("src=\"image://tex/")), 2);
        QCOMPARE(all.count(QStringLiteral("\" align=\"middle\" />")), 2);
        QVERIFY(all.contains(QStringLiteral("Missing close brace")));
        // Each formula's picture is in its block's text before the first frame.
        int pictures = 0;
        for (QQuickItem *edit : itemsNamed(display, QStringLiteral("htmlBlockText")) + tables) {
            auto *document = edit->property("textDocument").value<QQuickTextDocument *>();
            QVERIFY(document);
            static const QRegularExpression formula(QStringLiteral("src=\"(image://tex/[^\"]*)\""));
            for (auto it = formula.globalMatch(edit->property("text").toString()); it.hasNext();) {
                const QUrl url(it.next().captured(1));
                const QImage image =
                    document->textDocument()->resource(QTextDocument::ImageResource, url).value<QImage>();
                QVERIFY2(!image.isNull() && image.width() > 0, qPrintable(url.toString()));
                ++pictures;
            }
        }
        QCOMPARE(pictures, 2);
        // The image is read from the asset folder at its own size.
        const QImage angles(AssetFolder::filePath(QStringLiteral("assets/content/main/images/topic2001_angles.png")));
        QVERIFY(!angles.isNull() && angles.width() <= ContentPictures::maxImageWidth);
        QCOMPARE(shownPictures(display).size(), 1);
        QTRY_COMPARE(shownPictures(display).value(0).image.size(), angles.size());
        const QList<TextPicture> shown = shownPictures(display);
        QCOMPARE(shown[0].drawn, angles.size());
        QCOMPARE(shown[0].image.convertToFormat(QImage::Format_ARGB32), angles.convertToFormat(QImage::Format_ARGB32));
        // Laid out and drawn: whatever its frames would warn about has been said.
        QVERIFY(waitSettled(display));
        QVERIFY(!view.window().grabWindow().isNull());
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
    }

    void formulasStandOnTheBaselineAtTheirSize()
    {
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>x <math><mfrac><mi>a</mi><mi>b</mi></mfrac></math> y</p>")));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        const QString html = controller->blocks()->blocks().value(0).html;
        const TexSvg svg = *_renderer->cached(QStringLiteral("\\frac{a}{b}"));
        const TexRenderer::Layout layout = TexRenderer::imageLayout(svg, 19);
        QVERIFY(html.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(layout.width).arg(layout.height)));
        // The colour of the text is the formula's.
        const QString colour =
            QUrl::toPercentEncoding(display->property("textColor").value<QColor>().name(QColor::HexArgb));
        QVERIFY2(html.contains(colour), qPrintable(html));
    }

    // A formula too long to typeset shows the renderer's message as text; the formula after it is
    // still drawn.
    void anOverLongFormulaShowsItsMessage()
    {
        QString tex;
        while (tex.size() <= TexRenderer::Limits().maxTexLength)
            tex += QStringLiteral("a+");
        tex += QStringLiteral("a");
        QmlView view;
        QVERIFY(load(view,
                     QStringLiteral("<p>Long: <math><annotation encoding=\"TeX\">%1</annotation></math> then "
                                    "<math><mi>y</mi></math>.</p>")
                         .arg(tex)));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        const QString html = controller->blocks()->blocks().value(0).html;
        QVERIFY2(html.contains(TexRenderer::tooLongMessage()), qPrintable(html.left(300)));
        QCOMPARE(html.count(QStringLiteral("src=\"image://tex/")), 1);
        QVERIFY(waitSettled(display));
        QVERIFY(display->implicitHeight() > 0);
    }

    // Only the formulas the program places (from <math>) are typeset and drawn: an image that the
    // text brings in the formula scheme is neither, whatever the case or spaces of its source.
    void aFormulaImageInTheTextIsNotDrawn()
    {
        QmlView view;
        QVERIFY(load(view,
                     QStringLiteral("<p>a <img src=\"image://tex/19/-/%5Cfrac%7Bq%7D%7Bz%7D\"> b "
                                    "<img src=\" IMAGE://TEX/19/-/%5Csqrt%7Bq%7D\"> c "
                                    "<math><mi>y</mi></math></p>")));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        const QString html = controller->blocks()->blocks().value(0).html;
        QCOMPARE(html.count(QStringLiteral("<img")), 1);
        QVERIFY2(html.contains(QStringLiteral("src=\"image://tex/19/")) && html.contains(QStringLiteral("/y\"")),
                 qPrintable(html));
        QVERIFY(!_renderer->cached(QStringLiteral("\\frac{q}{z}")));
        QVERIFY(!_renderer->cached(QStringLiteral("\\sqrt{q}")));
        QCOMPARE(_renderer->queuedCount(), 0);
    }

    // The heights a table and its cells state: a table 10% of the 700 box is 70 high, a cell
    // stated 60 high makes its row that high, and a table whose rows need more than it states
    // grows to them (nothing is cut); so do the cells and tables nested in a table. They hold
    // when the view first shows the table, when it comes back after another sized table (a page
    // turn gives the view's blocks another text) and when the theme changes.
    void tableHeights_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("most");
        QTest::newRow("table 10% of the box")
            << "<table style=\"height: 10%\"><tr><td>a</td><td>b</td></tr></table>" << 70.0 << 70.0;
        QTest::newRow("a cell's height") << "<table width=\"300\"><tr><td height=\"60\">a</td><td>b</td></tr>"
                                            "<tr><td>c</td><td>d</td></tr></table>"
                                         << 60.0 + 20 << 60.0 + 50;
        QTest::newRow("a cell's height over the table's")
            << "<table height=\"50\"><tr><td style=\"height: 90px\">a</td></tr></table>" << 90.0 << 100.0;
        QTest::newRow("rows taller than the table")
            << "<table height=\"40\"><tr><td>1<br>2<br>3<br>4<br>5<br>6</td></tr></table>" << 100.0 << 400.0;
        QTest::newRow("a nested table's cell height")
            << "<table><tr><td>Readings</td><td><table width=\"200\"><tr><td height=\"90\">a</td><td>b</td></tr>"
               "</table></td></tr></table>"
            << 90.0 << 90.0 + 40;
        QTest::newRow("a nested table after an empty one")
            << "<table><tr><td><table></table><table width=\"200\"><tr><td height=\"90\">a</td></tr></table></td>"
               "</tr></table>"
            << 90.0 << 90.0 + 40;
        QTest::newRow("a nested table's rows taller than it")
            << "<table><tr><td><table height=\"40\"><tr><td>1<br>2<br>3<br>4<br>5<br>6</td></tr></table></td>"
               "</tr></table>"
            << 100.0 << 400.0;
    }

    void tableHeights()
    {
        QFETCH(QString, html);
        QFETCH(double, least);
        QFETCH(double, most);
        WarningWatch warnings;
        QmlView view;
        QVERIFY(load(view, html));
        auto *display = view.find<QQuickItem>("display");
        const auto check = [&] {
            const QList<QQuickItem *> tables = itemsNamed(display, QStringLiteral("htmlTableText"));
            QCOMPARE(tables.size(), 1);
            QTextDocument *document = tables[0]->property("textDocument").value<QQuickTextDocument *>()->textDocument();
            QTextTable *table = nullptr;
            for (QTextFrame *frame : document->rootFrame()->childFrames())
                table = table ? table : qobject_cast<QTextTable *>(frame);
            QVERIFY(table);
            const QRectF box = document->documentLayout()->frameBoundingRect(table);
            QVERIFY2(box.height() >= least && box.height() <= most, qPrintable(QString::number(box.height())));
            // The last line of every table stands inside it, and the table's text inside its block.
            const qreal lastLine =
                document->documentLayout()->blockBoundingRect(table->lastCursorPosition().block()).bottom();
            QVERIFY(lastLine <= box.bottom());
            for (QTextFrame *nested : table->childFrames()) {
                auto *inner = qobject_cast<QTextTable *>(nested);
                QVERIFY(inner);
                const qreal innerLine =
                    document->documentLayout()->blockBoundingRect(inner->lastCursorPosition().block()).bottom();
                QVERIFY(innerLine <= document->documentLayout()->frameBoundingRect(inner).bottom());
            }
            QVERIFY(lastLine <= tables[0]->implicitHeight());
            QVERIFY(waitSettled(display));
            QCOMPARE(tables[0]->parentItem()->parentItem()->height(), tables[0]->implicitHeight() + 10);
            QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.text()));
        };
        check();
        if (QTest::currentTestFailed())
            return;
        // Another sized table in the same view, then this one again.
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        QVERIFY(controller);
        QSignalSpy rendered(controller, &HtmlDisplayController::rendered);
        view.root()->setProperty("html",
                                 QStringLiteral("<table height=\"300\"><tr><td height=\"80\">x</td></tr></table>"));
        QTRY_COMPARE(rendered.count(), 1);
        view.root()->setProperty("html", html);
        QTRY_COMPARE(rendered.count(), 2);
        check();
        if (QTest::currentTestFailed())
            return;
        Theme::instance().setMode(Theme::Dark);
        check();
        Theme::instance().setMode(Theme::Light);
    }

    void links_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("anchor present") << "#far" << QStringList() << true;
        QTest::newRow("anchor absent") << "#nowhere" << QStringList() << false;
        QTest::newRow("web link") << "https://example.org/a?b=1" << QStringList { "https://example.org/a?b=1" }
                                  << false;
        QTest::newRow("plain web link") << "http://example.org/page" << QStringList { "http://example.org/page" }
                                        << false;
        QTest::newRow("mail link") << "mailto:tutor@example.org" << QStringList { "mailto:tutor@example.org" } << false;
        QTest::newRow("empty") << "" << QStringList() << false;
        QTest::newRow("blank") << "  " << QStringList() << false;
        QTest::newRow("script") << "javascript:alert(1)" << QStringList() << false;
    }

    void links()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, opened);
        QFETCH(bool, scrolls);
        RecordingLinkOpener opener;
        QString html = QStringLiteral("<p><a href=\"#far\">Go down</a></p>");
        for (int i = 0; i < 60; ++i)
            html += QStringLiteral("<p>Line %1 of a long note.</p>").arg(i);
        html += QStringLiteral("<p id=\"far\">The far paragraph.</p>");
        for (int i = 0; i < 10; ++i)
            html += QStringLiteral("<p>Tail %1.</p>").arg(i);
        QmlView view;
        QVERIFY(load(view, html));
        auto *display = view.find<QQuickItem>("display");
        auto *scroller = view.find<QQuickItem>("scroller");
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
        QMetaObject::invokeMethod(display, "activateLink", Q_ARG(QString, target));
        QCOMPARE(opener.sent(), opened);
        if (scrolls) {
            // The far paragraph comes to the top of the view.
            const qreal y = scroller->property("contentY").toReal();
            QVERIFY2(y > 60 * 19, qPrintable(QString::number(y)));
        } else {
            QCOMPARE(scroller->property("contentY").toReal(), 0.0);
        }
    }

    void contentImages_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("withRule");
        QTest::addColumn<QString>(
            "expectedFile"); // relative to the extract folder or "asset:..."; empty: nothing shown

        QTest::newRow("extracted file present") << "present.png" << true << "1/images/topic7_present.png";
        QTest::newRow("extracted file absent, asset there")
            << "angles.png" << true << "asset:assets/content/main/images/topic2001_angles.png";
        QTest::newRow("extracted file and asset absent") << "missing.png" << true << QString();
        QTest::newRow("assets source without a rule") << "assets/content/main/images/topic2001_angles.png" << false
                                                      << "asset:assets/content/main/images/topic2001_angles.png";
        QTest::newRow("assets source that climbs") << "assets/../../../etc/passwd" << false << QString();
        QTest::newRow("climbing name through the rule") << "../../secret.png" << true << QString();
        QTest::newRow("absolute path outside both folders") << "/etc/hostname" << false << QString();
        QTest::newRow("relative source without a rule") << "angles.png" << false << QString();
        QTest::newRow("unreadable file") << "broken.png" << true << QString();
        // Only the formats content uses are read, known by their bytes.
        QTest::newRow("a bitmap under a PNG name") << "bitmap.png" << true << QString();
        QTest::newRow("a picture declaring more pixels than a view draws") << "declared.png" << true << QString();
    }

    void contentImages()
    {
        QFETCH(QString, source);
        QFETCH(bool, withRule);
        QFETCH(QString, expectedFile);
        // Exam content 1's extracted folder holds one good and one broken topic image.
        const QString images = FileHandler::getCourseContentDir(1) + QStringLiteral("images/");
        QDir().mkpath(images);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(images + QStringLiteral("topic7_present.png")));
        QFile broken(images + QStringLiteral("topic7_broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        QVERIFY(picture.save(images + QStringLiteral("topic7_bitmap.png"), "BMP"));
        QFile declared(images + QStringLiteral("topic7_declared.png"));
        QVERIFY(declared.open(QIODevice::WriteOnly));
        declared.write(jpegDeclaring(QSize(5792, 5792), true));
        declared.close();
        // The study-note rule: the topic image of exam content 1, extracted first, else the asset.
        ImageSourceRule rule([](const QString &src, const QString &alt) {
            const QString name = src == QLatin1String("angles.png") ? QStringLiteral("topic2001_") + src
                : src.startsWith(QLatin1String(".."))               ? src
                                                                    : QStringLiteral("topic7_") + src;
            Q_UNUSED(alt);
            return ImageDisplay::make(1, name).path();
        });
        HtmlDisplayController controller;
        if (withRule)
            controller.setImageRule(&rule);
        controller.setHtml(
            QStringLiteral("<p>Before <img src=\"%1\" alt=\"figure\"> after</p>").arg(source.toHtmlEscaped()));
        controller.componentComplete();
        QTRY_VERIFY(controller.ready());
        const QString html = controller.blocks()->blocks().value(0).html;
        QVERIFY(html.contains(QStringLiteral("Before")));
        if (expectedFile.isEmpty()) {
            // Nothing is shown and nothing takes room.
            QVERIFY2(!html.contains(QStringLiteral("<img")), qPrintable(html));
            return;
        }
        const QString file = expectedFile.startsWith(QLatin1String("asset:"))
            ? AssetFolder::filePath(expectedFile.mid(6))
            : FileHandler::extractDir + QLatin1Char('/') + expectedFile;
        // The picture of that file, at its own size (the files differ in size).
        const QSize natural = QImage(file).size();
        QVERIFY(!natural.isEmpty());
        QVERIFY2(html.contains(QStringLiteral("<img src=\"content-image:")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("width=\"%1\" height=\"%2\"").arg(natural.width()).arg(natural.height())),
                 qPrintable(html));
    }

    // A page of content pictures, each declaring 4096 x 4096 (64 MiB decoded at that size): every
    // picture is decoded at the size its text draws it (its tag's size, or its own within 700
    // wide) times the screen's pixel ratio, files and inline pictures alike, so that the page
    // holds a few MiB of pictures; a picture shown twenty times at one size is decoded once.
    void picturesDecodedAtTheirDrawnSize_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("size"); // the img elements' size attributes
        QTest::addColumn<QSize>("drawn");
        QTest::addColumn<bool>("oneFile"); // the same file twenty times rather than twenty files
        QTest::addColumn<bool>("inlined"); // carried in the source (a data: image) rather than a file
        const QSize declared(4096, 4096);
        const QString wide = QStringLiteral("width=\"300\"");
        const QByteArray png = pngDeclaring(declared);
        const QByteArray progressive = solidJpeg(declared, true);
        QTest::newRow("PNG drawn 300 wide") << png << wide << QSize(300, 300) << false << false;
        QTest::newRow("JPEG drawn 300 wide") << solidJpeg(declared, false) << wide << QSize(300, 300) << false << false;
        QTest::newRow("progressive JPEG drawn 300 wide") << progressive << wide << QSize(300, 300) << false << false;
        QTest::newRow("GIF drawn 300 wide") << gifDeclaring(declared) << wide << QSize(300, 300) << false << false;
        // Without a size: its own, no wider than the 600 of the text.
        QTest::newRow("PNG without a size") << png << QString() << QSize(600, 600) << false << false;
        // A tag's height never lifts the bound: drawn within 700 x 1000, the tag's proportions kept.
        QTest::newRow("PNG in tags 700 x 4000")
            << png << QStringLiteral("width=\"700\" height=\"4000\"") << QSize(175, 1000) << false << false;
        QTest::newRow("PNG strip of 700 x 23967 without a size")
            << pngDeclaring(QSize(700, 23967)) << QString() << QSize(29, 1000) << false << false;
        QTest::newRow("inline PNG in tags 700 x 4000")
            << png << QStringLiteral("width=\"700\" height=\"4000\"") << QSize(175, 1000) << false << true;
        QTest::newRow("progressive JPEG drawn 200 high")
            << progressive << QStringLiteral("height=\"200\"") << QSize(200, 200) << false << false;
        QTest::newRow("the same JPEG twenty times") << progressive << wide << QSize(300, 300) << true << false;
        QTest::newRow("inline PNG drawn 300 wide") << png << wide << QSize(300, 300) << false << true;
        QTest::newRow("inline progressive JPEG without a size")
            << progressive << QString() << QSize(600, 600) << false << true;
        QTest::newRow("the same inline GIF twenty times")
            << gifDeclaring(declared) << wide << QSize(300, 300) << true << true;
    }

    void picturesDecodedAtTheirDrawnSize()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QString, size);
        QFETCH(QSize, drawn);
        QFETCH(bool, oneFile);
        QFETCH(bool, inlined);
        constexpr int kPictures = 20;
        // The pictures differ by their bytes (after the picture's end, where readers stop) unless
        // the same one is shown twenty times.
        const auto bytesOf = [&](int i) { return oneFile ? picture : picture + QByteArray::number(i); };
        const QString folder = FileHandler::extractDir + QStringLiteral("/drawn-size/");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        QString html;
        for (int i = 0; i < kPictures; ++i) {
            QString source;
            if (inlined) {
                source = testInlineSource(bytesOf(i));
            } else {
                source = folder + QStringLiteral("figure%1.pic").arg(oneFile ? 0 : i);
                QFile file(source);
                if (!file.exists()) {
                    QVERIFY(file.open(QIODevice::WriteOnly));
                    file.write(bytesOf(i));
                }
            }
            html += QStringLiteral("<p>Figure %1 <img src=\"%2\" %3></p>").arg(i).arg(source, size);
        }
        ImageSourceRule rule([](const QString &src, const QString &) { return src; }, testInlineBytes);
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view.find<QQuickItem>("display");
        view.root()->setProperty("rule", QVariant::fromValue(&rule));
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(before > 0 && resetResidentPeak());
        view.root()->setProperty("html", html);
        // The page's text shows every picture, and the document of its text holds each one: the
        // page needs those pictures, and one picture at its declared size while it is read.
        const qreal ratio = qGuiApp->devicePixelRatio();
        const QSize pixels(qCeil(drawn.width() * ratio), qCeil(drawn.height() * ratio));
        const qint64 needed = (oneFile ? 1 : kPictures) * qint64(pixels.width()) * pixels.height() * 4
            + ImageFormats::maxPixels * 4 + qint64(32) * 1024 * 1024;
        settleInBoundedMemory(
            [&] {
                const QList<TextPicture> shown = shownPictures(display);
                return shown.size() == kPictures
                    && std::all_of(shown.cbegin(), shown.cend(),
                                   [&pixels](const TextPicture &p) { return p.image.size() == pixels; });
            },
            before, needed);
        if (QTest::currentTestFailed())
            return;
        QSet<QString> names;
        QSet<qint64> decoded;
        for (const TextPicture &shown : shownPictures(display)) {
            QCOMPARE(shown.drawn, drawn);
            QCOMPARE(shown.image.size(), pixels);
            names.insert(shown.name);
            decoded.insert(shown.image.cacheKey());
        }
        QCOMPARE(names.size(), oneFile ? 1 : kPictures);
        QCOMPARE(decoded.size(), oneFile ? 1 : kPictures);
    }

    // One picture drawn at two sizes on one page (a figure and its thumbnail), or asked of the
    // image provider at two sizes one after the other, is decoded at each size under a name of
    // each: neither size is shown with the picture decoded for the other.
    void onePictureAtTwoSizes_data()
    {
        QTest::addColumn<QString>("through");
        QTest::newRow("a file on a page") << "file";
        QTest::newRow("an inline picture on a page") << "inline";
        QTest::newRow("the image provider") << "provider";
    }

    void onePictureAtTwoSizes()
    {
        QFETCH(QString, through);
        QImage figure(400, 400, QImage::Format_RGB32);
        figure.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        QVERIFY(buffer.open(QIODevice::WriteOnly) && figure.save(&buffer, "PNG"));
        const QList<QSize> sizes { QSize(300, 300), QSize(150, 150) };
        const auto writeFigure = [&png](const QString &path) {
            QFile file(path);
            return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly)
                && file.write(png) == png.size();
        };

        if (through == QLatin1String("provider")) {
            QVERIFY(writeFigure(FileHandler::getCourseContentDir(1) + QStringLiteral("images/topic9_twice.png")));
            ContentImageProvider provider;
            for (const QSize &size : sizes) {
                QSize reported;
                QCOMPARE(provider.requestImage(QStringLiteral("1/topic9_twice.png"), &reported, size).size(), size);
                QCOMPARE(reported, size);
            }
            return;
        }

        QString source;
        if (through == QLatin1String("inline")) {
            source = testInlineSource(png);
        } else {
            source = FileHandler::extractDir + QStringLiteral("/two-sizes/figure.png");
            QVERIFY(writeFigure(source));
        }
        ImageSourceRule rule([](const QString &src, const QString &) { return src; }, testInlineBytes);
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view.find<QQuickItem>("display");
        view.root()->setProperty("rule", QVariant::fromValue(&rule));
        view.root()->setProperty("html",
                                 QStringLiteral("<p>The figure <img src=\"%1\" width=\"%2\"> and its "
                                                "thumbnail <img src=\"%1\" width=\"%3\"></p>")
                                     .arg(source)
                                     .arg(sizes[0].width())
                                     .arg(sizes[1].width()));
        QList<TextPicture> shown;
        QTRY_VERIFY_WITH_TIMEOUT((shown = shownPictures(display)).size() == 2 && decodedCount(shown) == 2, 20000);
        const qreal ratio = qGuiApp->devicePixelRatio();
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(shown[i].drawn, sizes[i]);
            QCOMPARE(shown[i].image.size(), QSize(qCeil(sizes[i].width() * ratio), qCeil(sizes[i].height() * ratio)));
        }
        QVERIFY(shown[0].name != shown[1].name);
    }

    // The text of a page of pictures shows at once, the room of every picture kept at the size
    // it is drawn, before any picture is decoded; the pictures then fill in, those in the window
    // first: scrolled to the end, the last pictures come before those above them.
    void theTextShowsBeforeItsPictures()
    {
        const InstalledPictureBudget installed;
        constexpr int kPictures = 30;
        QList<QByteArray> pictures;
        for (int i = 0; i < kPictures; ++i)
            pictures.append(pngDeclaring(QSize(2000, 2000)) + QByteArray::number(i));
        const QString html = picturePage(QStringLiteral("text-first"), pictures, QStringLiteral("width=\"300\""));
        QVERIFY(!html.isEmpty());
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        QSignalSpy rendered(controller, &HtmlDisplayController::rendered);
        view.root()->setProperty("html", html);
        // Shown already when its pictures' headers were read before the call returned.
        QVERIFY(!rendered.isEmpty() || rendered.wait(60000));
        QVERIFY(controller->ready());
        const QList<TextPicture> shown = shownPictures(display);
        QCOMPARE(shown.size(), kPictures);
        for (const TextPicture &picture : shown) {
            QCOMPARE(picture.drawn, QSize(300, 300));
            QVERIFY2(isPictureBox(picture), qPrintable(picture.name));
        }
        // Scrolled to the end: the last picture is decoded before most of those above it.
        auto *scroller = view.find<QQuickItem>("scroller");
        QTRY_VERIFY(display->implicitHeight() > 300 * kPictures);
        scroller->setProperty("contentY", display->implicitHeight() - scroller->height());
        QTRY_VERIFY_WITH_TIMEOUT(!isPictureBox(shownPictures(display).last()), 30000);
        const QList<TextPicture> first = shownPictures(display).mid(0, kPictures - 3);
        QVERIFY2(decodedCount(first) <= 3, qPrintable(QString::number(decodedCount(first))));
        QTRY_COMPARE_WITH_TIMEOUT(decodedCount(shownPictures(display)), kPictures, 30000);
    }

    // The text of a page of pictures shows while every thread of the shared pool is busy (other
    // pages' pictures, content being read): reading its pictures' headers waits behind none of it.
    void theTextShowsWhileTheSharedPoolIsBusy()
    {
        QList<QByteArray> pictures;
        for (int i = 0; i < 5; ++i)
            pictures.append(pngBytes(QSize(200, 100), QColor::fromHsv(i * 70, 255, 255)));
        const QString html = picturePage(QStringLiteral("busy-pool"), pictures, QString());
        QVERIFY(!html.isEmpty());
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        QThreadPool *shared = QThreadPool::globalInstance();
        QSemaphore held;
        QSemaphore started;
        const int threads = shared->maxThreadCount();
        const auto release = qScopeGuard([&] {
            held.release(threads);
            shared->waitForDone();
        });
        for (int i = 0; i < threads; ++i) {
            shared->start([&] {
                started.release();
                held.acquire();
            });
        }
        QVERIFY(started.tryAcquire(threads, 20000));
        QSignalSpy rendered(controller, &HtmlDisplayController::rendered);
        view.root()->setProperty("html", html);
        QVERIFY2(!rendered.isEmpty() || rendered.wait(60000), "the text waited for the shared pool");
        const QList<TextPicture> shown = shownPictures(display);
        QCOMPARE(shown.size(), 5);
        for (const TextPicture &picture : shown)
            QCOMPARE(picture.drawn, QSize(200, 100));
    }

    // A page that goes, or a text turned to another, stops the decoding of its pictures: at most
    // the one being read when it went is decoded after it.
    void aPageThatGoesStopsItsPictures_data()
    {
        QTest::addColumn<bool>("viewGoes"); // else the text turns to another
        QTest::newRow("the view goes") << true;
        QTest::newRow("another text") << false;
    }

    void aPageThatGoesStopsItsPictures()
    {
        QFETCH(bool, viewGoes);
        InstalledPictureBudget installed;
        PictureBudget &budget = installed.budget;
        constexpr int kPictures = 30;
        QList<QByteArray> pictures;
        for (int i = 0; i < kPictures; ++i)
            pictures.append(pngDeclaring(QSize(2000, 2000)) + QByteArray::number(i));
        const QString html = picturePage(QStringLiteral("page-goes"), pictures, QStringLiteral("width=\"300\""));
        QVERIFY(!html.isEmpty());
        auto view = std::make_unique<QmlView>();
        QVERIFY(load(*view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view->find<QQuickItem>("display");
        view->root()->setProperty("html", html);
        QTRY_VERIFY_WITH_TIMEOUT(decodedCount(shownPictures(display)) >= 1, 20000);
        const qsizetype decodedBefore = decodedCount(shownPictures(display));
        const qint64 picture =
            qint64(qCeil(300 * qGuiApp->devicePixelRatio())) * qCeil(300 * qGuiApp->devicePixelRatio()) * 4;
        if (viewGoes) {
            view.reset();
        } else {
            const QString next =
                picturePage(QStringLiteral("page-next"), { pngBytes(QSize(20, 20), Qt::red) }, QString());
            view->root()->setProperty("html", QStringLiteral("<p>The next question</p>") + next);
            // The next text shown (its one picture, not the page's thirty) and its picture decoded.
            QTRY_VERIFY_WITH_TIMEOUT(shownPictures(display).size() == 1 && decodedCount(shownPictures(display)) == 1,
                                     20000);
        }
        QVERIFY(HtmlDisplayController::waitForPictureDecodes(60000));
        QCoreApplication::processEvents();
        // The next text's picture takes its room and that of the window's copies.
        QVERIFY2(budget.usedBytes()
                     <= (decodedBefore + 1) * picture + 20 * 20 * 4 * (1 + ContentPictures::windowCopies),
                 qPrintable(QStringLiteral("%1 pictures decoded when it went, %2 bytes held after")
                                .arg(decodedBefore)
                                .arg(budget.usedBytes())));
    }

    // Past the budget, a picture keeps its room as a box in the text's colour, stronger than the
    // box of one not decoded yet; the text logs them in one line, and one more when it is shown
    // again (another theme).
    void picturesPastTheBudgetKeepTheirRoom()
    {
        const qreal ratio = qGuiApp->devicePixelRatio();
        // A picture shown takes its own room and that of the window's copies.
        const qint64 picture =
            qint64(qCeil(300 * ratio)) * qCeil(300 * ratio) * 4 * (1 + ContentPictures::windowCopies);
        PictureBudget budget(3 * picture, 0);
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] {
            HtmlDisplayController::waitForPictureDecodes(60000);
            QThreadPool::globalInstance()->waitForDone();
            PictureBudget::setInstance(nullptr);
            Theme::instance().setMode(Theme::Light);
        });
        QList<QByteArray> pictures;
        for (int i = 0; i < 6; ++i)
            pictures.append(pngBytes(QSize(600, 600), QColor::fromHsv(i * 60, 255, 255)));
        const QString html = picturePage(QStringLiteral("past-budget"), pictures, QStringLiteral("width=\"300\""));
        LogCapture log;
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>")));
        auto *display = view.find<QQuickItem>("display");
        auto *controller = qobject_cast<HtmlDisplayController *>(display->property("controller").value<QObject *>());
        const auto check = [&](qsizetype lines) {
            const auto unshown = [&](const TextPicture &shown) {
                if (!isPictureBox(shown))
                    return false;
                const QColor tint = shown.image.pixelColor(0, 0);
                const QColor text = display->property("textColor").value<QColor>();
                return tint.alpha() > 30 && qAbs(tint.red() - text.red()) < 8 && qAbs(tint.blue() - text.blue()) < 8;
            };
            const auto settled = [&] {
                const QList<TextPicture> shown = shownPictures(display);
                return decodedCount(shown) == 3 && std::count_if(shown.cbegin(), shown.cend(), unshown) == 3;
            };
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
            for (const TextPicture &shown : shownPictures(display))
                QCOMPARE(shown.drawn, QSize(300, 300));
            QCOMPARE(budget.usedBytes(), 3 * picture);
            QStringList logged;
            QTRY_VERIFY2((logged = log.messages().filter(QStringLiteral("not shown"))).size() >= lines,
                         qPrintable(logged.join(QLatin1Char('\n'))));
            QVERIFY2(logged.size() == lines, qPrintable(logged.join(QLatin1Char('\n'))));
            QVERIFY2(logged.last().contains(QStringLiteral("3 of 6")), qPrintable(logged.last()));
        };
        view.root()->setProperty("html", html);
        check(1);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy rendered(controller, &HtmlDisplayController::rendered);
        Theme::instance().setMode(Theme::Dark);
        // Shown already when its pictures' headers were read before the call returned.
        QVERIFY(!rendered.isEmpty() || rendered.wait(60000));
        check(2);
    }

    // A picture shown at several places (one file under many names) is drawn from a copy at each
    // place: it takes the room of each. Within the budget it shows at every place; past it, every
    // place keeps its room as a box, said in one line.
    void aPictureAtManyPlacesTakesTheRoomOfEach_data()
    {
        QTest::addColumn<int>("places");
        QTest::addColumn<bool>("shown");
        QTest::newRow("two places within the budget") << 2 << true;
        QTest::newRow("six places past the budget") << 6 << false;
    }

    void aPictureAtManyPlacesTakesTheRoomOfEach()
    {
        QFETCH(int, places);
        QFETCH(bool, shown);
        const qreal ratio = qGuiApp->devicePixelRatio();
        const qint64 picture = qint64(qCeil(300 * ratio)) * qCeil(300 * ratio) * 4;
        // The picture and the window's copies at two places.
        PictureBudget budget((1 + 2 * ContentPictures::windowCopies) * picture, 0);
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] {
            HtmlDisplayController::waitForPictureDecodes(60000);
            QThreadPool::globalInstance()->waitForDone();
            PictureBudget::setInstance(nullptr);
        });
        const QByteArray bytes = pngBytes(QSize(600, 600), Qt::darkGreen) + QTest::currentDataTag();
        const QString html = picturePage(QStringLiteral("many-places"), QList<QByteArray>(places, bytes),
                                         QStringLiteral("width=\"300\""));
        LogCapture log;
        QmlView view;
        QVERIFY(load(view, html));
        auto *display = view.find<QQuickItem>("display");
        const auto settled = [&] {
            const QList<TextPicture> seen = shownPictures(display);
            if (seen.size() != places)
                return false;
            return std::all_of(seen.cbegin(), seen.cend(), [&](const TextPicture &p) {
                return shown ? p.image.size() == QSize(qCeil(300 * ratio), qCeil(300 * ratio))
                             : isPictureBox(p) && qAlpha(p.image.pixel(0, 0)) > 30;
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 20000);
        QVERIFY(budget.usedBytes() <= budget.bytes());
        QStringList logged;
        if (!shown)
            QTRY_VERIFY((logged = log.messages().filter(QStringLiteral("not shown"))).size() == 1);
        QCOMPARE(log.messages().filter(QStringLiteral("not shown")).size(), shown ? 0 : 1);
        if (!shown)
            QVERIFY2(logged[0].contains(QStringLiteral("%1 of %1 content").arg(places)), qPrintable(logged[0]));
    }

    // The window draws a paragraph again whole as each of its pictures comes in, holding the
    // copies it drew before until the new ones are made: pictures that share a paragraph take
    // twice the room of their copies. Two pictures that fit each in its own paragraph do not
    // both fit in one.
    void picturesSharingAParagraphTakeTheRoomOfItsRedrawing_data()
    {
        QTest::addColumn<bool>("oneParagraph");
        QTest::newRow("each in its paragraph") << false;
        QTest::newRow("both in one paragraph") << true;
    }

    void picturesSharingAParagraphTakeTheRoomOfItsRedrawing()
    {
        QFETCH(bool, oneParagraph);
        const qreal ratio = qGuiApp->devicePixelRatio();
        const qint64 picture = qint64(qCeil(300 * ratio)) * qCeil(300 * ratio) * 4;
        // Two pictures with the window's copies at one place each.
        PictureBudget budget(2 * (1 + ContentPictures::windowCopies) * picture, 0);
        PictureBudget::setInstance(&budget);
        const auto restore = qScopeGuard([] {
            HtmlDisplayController::waitForPictureDecodes(60000);
            QThreadPool::globalInstance()->waitForDone();
            PictureBudget::setInstance(nullptr);
        });
        const QString page = picturePage(QStringLiteral("shared-paragraph"),
                                         { pngBytes(QSize(600, 600), Qt::darkGreen) + QTest::currentDataTag(),
                                           pngBytes(QSize(600, 600), Qt::darkBlue) + QTest::currentDataTag() },
                                         QStringLiteral("width=\"300\""));
        QStringList images;
        for (const QString &part : page.split(QStringLiteral("<img")).mid(1))
            images.append(QStringLiteral("<img") + part.section(QLatin1Char('>'), 0, 0) + QLatin1Char('>'));
        QCOMPARE(images.size(), 2);
        const QString html = oneParagraph
            ? QStringLiteral("<p>") + images.join(QLatin1Char(' ')) + QStringLiteral("</p>")
            : QStringLiteral("<p>") + images.join(QStringLiteral("</p><p>")) + QStringLiteral("</p>");
        LogCapture log;
        QmlView view;
        QVERIFY(load(view, html));
        auto *display = view.find<QQuickItem>("display");
        const qsizetype shown = oneParagraph ? 1 : 2;
        QTRY_VERIFY_WITH_TIMEOUT(shownPictures(display).size() == 2 && decodedCount(shownPictures(display)) == shown
                                     && log.messages().filter(QStringLiteral("not shown")).size() == 2 - shown,
                                 20000);
        QVERIFY(HtmlDisplayController::waitForPictureDecodes(60000));
        QCOMPARE(decodedCount(shownPictures(display)), shown);
        QVERIFY(budget.usedBytes() <= budget.bytes());
    }

    // Each picture of a run of text is drawn no wider than the text (a table's pictures within
    // its 700-wide box); a resize lays the text out again, and the picture is decoded again only
    // when its drawn size moved by more than an eighth.
    void picturesFitTheWidthOfTheirText()
    {
        const QString html =
            picturePage(QStringLiteral("fit-width"), { pngBytes(QSize(600, 400), Qt::blue) }, QString());
        const QString page = html + QStringLiteral("<table><tr><td>")
            + html.mid(html.indexOf(QLatin1String("<img"))).section(QLatin1Char('>'), 0, 0)
            + QStringLiteral("></td></tr></table>");
        const qreal ratio = qGuiApp->devicePixelRatio();
        const auto pixels = [ratio](QSize drawn) {
            return QSize(qCeil(drawn.width() * ratio), qCeil(drawn.height() * ratio)).boundedTo(QSize(600, 400));
        };
        QmlView view;
        QVERIFY(load(view, page, false, 360));
        auto *display = view.find<QQuickItem>("display");
        const auto shownAt = [&](QSize text, QSize table) {
            const QList<TextPicture> inText =
                textPictures(itemsNamed(display, QStringLiteral("htmlBlockText")).value(0));
            const QList<TextPicture> inTable =
                textPictures(itemsNamed(display, QStringLiteral("htmlTableText")).value(0));
            return inText.size() == 1 && inTable.size() == 1 && inText[0].drawn == text
                && inText[0].image.size() == pixels(text) && inTable[0].drawn == table
                && inTable[0].image.size() == pixels(table);
        };
        QTRY_VERIFY(shownAt(QSize(360, 240), QSize(600, 400)));
        view.root()->setProperty("displayWidth", 500);
        QTRY_VERIFY(shownAt(QSize(500, 333), QSize(600, 400)));
        const QString decodedFor500 =
            textPictures(itemsNamed(display, QStringLiteral("htmlBlockText")).value(0)).value(0).name;
        // 490 is within an eighth of 500: the same picture, drawn at the new size.
        view.root()->setProperty("displayWidth", 490);
        QTRY_COMPARE(textPictures(itemsNamed(display, QStringLiteral("htmlBlockText")).value(0)).value(0).drawn,
                     QSize(490, 327));
        const TextPicture at490 = textPictures(itemsNamed(display, QStringLiteral("htmlBlockText")).value(0)).value(0);
        QCOMPARE(at490.name, decodedFor500);
        QCOMPARE(at490.image.size(), pixels(QSize(500, 333)));
    }

    // One picture at two sizes in one text is two pictures, each decoded at its own size.
    void onePictureAtTwoSizesOnOneLine()
    {
        const QString one = picturePage(QStringLiteral("two-sizes"), { pngDeclaring(QSize(1000, 1000)) }, QString());
        const QString img = one.mid(one.indexOf(QLatin1String("<img"))).section(QLatin1Char('>'), 0, 0);
        QmlView view;
        QVERIFY(load(view,
                     QStringLiteral("<p>") + img + QStringLiteral(" width=\"100\"> and ") + img
                         + QStringLiteral(" width=\"300\"></p>")));
        auto *display = view.find<QQuickItem>("display");
        QTRY_COMPARE(decodedCount(shownPictures(display)), 2);
        const qreal ratio = qGuiApp->devicePixelRatio();
        const QList<TextPicture> shown = shownPictures(display);
        QCOMPARE(shown[0].drawn, QSize(100, 100));
        QCOMPARE(shown[1].drawn, QSize(300, 300));
        QCOMPARE(shown[0].image.size(), QSize(qCeil(100 * ratio), qCeil(100 * ratio)));
        QCOMPARE(shown[1].image.size(), QSize(qCeil(300 * ratio), qCeil(300 * ratio)));
    }

    // A picture decoded after its text was shown is drawn where its box kept the room: the
    // window's own pixels (a real X window in test_html_display_xcb) show its two halves, in a
    // run of text and in a table, light and dark, taken from a file or from the source itself,
    // and again after the text was laid out at another width. Far down a long text, the window
    // draws only what it shows of a run of text (its copies of the pictures out of sight are not
    // made) and draws the picture once it is scrolled to.
    void aPictureThatArrivesIsDrawn_data()
    {
        QTest::addColumn<bool>("inTable");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("inlinePicture");
        QTest::addColumn<qreal>("widthAfter"); // 0: the width stays
        QTest::addColumn<bool>("farDown");
        QTest::newRow("file picture in the text, light") << false << false << false << 0.0 << false;
        QTest::newRow("file picture in the text, dark") << false << true << false << 0.0 << false;
        QTest::newRow("file picture in a table") << true << false << false << 0.0 << false;
        QTest::newRow("inline picture in the text, dark") << false << true << true << 0.0 << false;
        QTest::newRow("file picture after a resize to 240") << false << false << false << 240.0 << false;
        QTest::newRow("far down a long text, scrolled to") << false << false << false << 0.0 << true;
        QTest::newRow("in a table far down, scrolled to") << true << true << false << 0.0 << true;
    }

    void aPictureThatArrivesIsDrawn()
    {
        QFETCH(bool, inTable);
        QFETCH(bool, dark);
        QFETCH(bool, inlinePicture);
        QFETCH(qreal, widthAfter);
        QFETCH(bool, farDown);
        const QColor top(224, 16, 16);
        const QColor bottom(16, 48, 224);
        QImage halves(400, 200, QImage::Format_RGB32);
        halves.fill(top);
        for (int y = 100; y < 200; ++y) {
            for (int x = 0; x < 400; ++x)
                halves.setPixelColor(x, y, bottom);
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(halves.save(&buffer, "PNG"));
        // Bytes of each row's own after the picture's end: no row finds it decoded by another.
        png += QTest::currentDataTag();
        QString source = testInlineSource(png);
        if (!inlinePicture) {
            const QString page = picturePage(QStringLiteral("arrives"), { png }, QString());
            QVERIFY(!page.isEmpty());
            source = page.section(QLatin1String("src=\""), 1).section(QLatin1Char('"'), 0, 0);
        }
        const QString img = QStringLiteral("<img src=\"%1\" width=\"300\">").arg(source);
        QString above = QStringLiteral("<p>Above</p>");
        for (int line = 0; farDown && line < 80; ++line)
            above += QStringLiteral("<p>Line %1 of the text above the picture.</p>").arg(line);
        const QString picture = inTable ? QStringLiteral("<table><tr><td>") + img + QStringLiteral("</td></tr></table>")
                                        : QStringLiteral("<p>") + img + QStringLiteral("</p>");
        const QString html = above + picture + QStringLiteral("<p>Below</p>") + (inTable ? above : QString());
        ImageSourceRule rule([](const QString &src, const QString &) { return src; }, testInlineBytes);
        QmlView view;
        QVERIFY(load(view, QStringLiteral("<p>Before the page</p>"), dark));
        view.root()->setProperty("rule", QVariant::fromValue(&rule));
        view.root()->setProperty("html", html);
        auto *display = view.find<QQuickItem>("display");
        if (widthAfter > 0) {
            QTRY_COMPARE_WITH_TIMEOUT(decodedCount(shownPictures(display)), 1, 20000);
            view.root()->setProperty("displayWidth", widthAfter);
        }
        const int drawnWidth = widthAfter > 0 ? int(widthAfter) : 300;
        const QSize drawn(drawnWidth, drawnWidth / 2);
        QTRY_VERIFY_WITH_TIMEOUT(shownPictures(display).size() == 1 && shownPictures(display)[0].drawn == drawn
                                     && decodedCount(shownPictures(display)) == 1,
                                 20000);
        // Where the text lays the picture out, in the window's pixels (the blocks above it may
        // still move as they are laid out: asked again at each look).
        auto *scroller = view.find<QQuickItem>("scroller");
        QQuickItem *edit =
            itemsNamed(display, inTable ? QStringLiteral("htmlTableText") : QStringLiteral("htmlBlockText")).value(0);
        QVERIFY(edit);
        QTextDocument *text = edit->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        const auto pictureInWindow = [&] {
            for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it) {
                    const QTextFragment fragment = it.fragment();
                    if (!fragment.charFormat().isImageFormat()
                        || !fragment.charFormat().toImageFormat().name().startsWith(QLatin1String("content-image:")))
                        continue;
                    // The picture is the tallest of its line (on the baseline in a run of text, in
                    // the middle in a table cell): it starts where the text view puts its position.
                    QRectF cursor;
                    QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, cursor),
                                              Q_ARG(int, fragment.position()));
                    return edit->mapRectToScene(QRectF(cursor.topLeft(), QSizeF(drawn)));
                }
            }
            return QRectF();
        };
        if (farDown) {
            // Each run of text of the page sees only the part of it the page shows (once it has
            // taken its text).
            for (QQuickItem *shown : itemsNamed(display, QStringLiteral("htmlBlockText"))) {
                QString seen;
                const auto seesThePage = [&] {
                    const QRectF page =
                        shown->mapRectFromItem(scroller, QRectF(0, 0, scroller->width(), scroller->height()))
                            .intersected(QRectF(0, 0, shown->width(), shown->height()));
                    seen = QStringLiteral("%1 of %2 px high sees %3 px of it, the page shows %4")
                               .arg(shown->objectName())
                               .arg(shown->height())
                               .arg(shown->clipRect().height())
                               .arg(page.height());
                    return shown->height() > 0 && shown->clipRect().height() <= page.height() + 1;
                };
                QTRY_VERIFY2_WITH_TIMEOUT(seesThePage(), qPrintable(seen), 10000);
            }
            QTRY_VERIFY_WITH_TIMEOUT(!pictureInWindow().isNull(), 10000);
            const QRectF place = scroller->mapRectFromScene(pictureInWindow());
            scroller->setProperty("contentY", place.top() + scroller->property("contentY").toReal() - 40);
        }
        const qreal ratio = view.window().effectiveDevicePixelRatio();
        const auto near = [](QColor seen, QColor wanted) {
            return qAbs(seen.red() - wanted.red()) < 40 && qAbs(seen.green() - wanted.green()) < 40
                && qAbs(seen.blue() - wanted.blue()) < 40;
        };
        // The grab is of what the window draws: polled until the picture shows or the time is up.
        QString missing;
        const auto drawnWhole = [&] {
            const QRectF place = pictureInWindow();
            const QImage window = view.window().grabWindow();
            missing = place.isNull() ? QStringLiteral(" no picture in the text") : QString();
            for (int row = 0; row < 2; ++row) {
                for (int column = 1; column <= 9; ++column) {
                    const QPointF point(place.left() + place.width() * column / 10.0,
                                        place.top() + place.height() * (row == 0 ? 0.25 : 0.75));
                    const QColor seen = window.pixelColor((point * ratio).toPoint());
                    if (!near(seen, row == 0 ? top : bottom))
                        missing += QStringLiteral(" (%1,%2)=%3").arg(point.x()).arg(point.y()).arg(seen.name());
                }
            }
            return missing.isEmpty();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(drawnWhole(), qPrintable(QStringLiteral("not drawn at") + missing), 10000);
    }

    void imageDisplayLooksInTheExtractedFolderFirst()
    {
        const QString images = FileHandler::getCourseContentDir(1) + QStringLiteral("images/");
        QDir().mkpath(images);
        const ImageDisplay both = ImageDisplay::make(1, QStringLiteral("topic2001_angles.png"));
        QCOMPARE(both.archivePath(), images + QStringLiteral("topic2001_angles.png"));
        QCOMPARE(both.assetPath(), QStringLiteral("assets/content/main/images/topic2001_angles.png"));
        QVERIFY(!both.useArchive());
        QCOMPARE(both.path(), both.assetPath());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(both.archivePath()));
        QVERIFY(both.useArchive());
        QCOMPARE(both.path(), both.archivePath());
        QCOMPARE(both.filePath(), both.archivePath());
        QFile::remove(both.archivePath());
        const ImageDisplay climbing = ImageDisplay::make(1, QStringLiteral("../../x.png"));
        QVERIFY(climbing.path().isEmpty());
        QVERIFY(climbing.filePath().isEmpty());
        QCOMPARE(ImageDisplay::imageUrl(1, QStringLiteral("a b.png")), QStringLiteral("image://content/1/a%20b.png"));
    }

    // The image-provider form: the same lookup, an empty picture where there is none; a picture
    // decoded at the size the view asks (device pixels, the proportions kept, never more than its
    // own), or without one at the size content draws it.
    void contentImageProvider_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("size");
        QTest::newRow("extracted file") << "1/topic9_blue%20square.png" << QSize() << QSize(12, 12);
        QTest::newRow("built-in asset")
            << "1/topic2001_angles.png" << QSize()
            << QImage(AssetFolder::filePath("assets/content/main/images/topic2001_angles.png")).size();
        QTest::newRow("missing") << "1/topic9_none.png" << QSize() << QSize(0, 0);
        QTest::newRow("climbing name") << "1/..%2F..%2Fsecret.png" << QSize() << QSize(0, 0);
        QTest::newRow("no exam content") << "x/topic9_blue%20square.png" << QSize() << QSize(0, 0);
        // Only the formats content uses are read, known by their bytes.
        QTest::newRow("a bitmap under a PNG name") << "1/topic9_bitmap.png" << QSize() << QSize(0, 0);
        QTest::newRow("a JPEG under a PNG name") << "1/topic9_photo.png" << QSize() << QSize(12, 12);
        QTest::newRow("a picture declaring more pixels than a view draws")
            << "1/topic9_declared.png" << QSize() << QSize(0, 0);
        const qreal ratio = qGuiApp->devicePixelRatio();
        const QSize widest(qCeil(ContentPictures::maxImageWidth * ratio),
                           qCeil(ContentPictures::maxImageWidth * ratio));
        QTest::newRow("a JPEG of 4096 x 4096 asked at 300 x 300")
            << "1/topic9_large.jpg" << QSize(300, 300) << QSize(300, 300);
        QTest::newRow("a JPEG of 4096 x 4096 asked 300 wide")
            << "1/topic9_large.jpg" << QSize(300, 0) << QSize(300, 300);
        QTest::newRow("a JPEG of 4096 x 4096 asked 150 high")
            << "1/topic9_large.jpg" << QSize(0, 150) << QSize(150, 150);
        QTest::newRow("a JPEG of 4096 x 4096 asked no size") << "1/topic9_large.jpg" << QSize() << widest;
        QTest::newRow("a PNG of 4096 x 4096 asked at 300 x 200")
            << "1/topic9_large.png" << QSize(300, 200) << QSize(200, 200);
        QTest::newRow("a GIF of 4096 x 4096 asked no size") << "1/topic9_large.gif" << QSize() << widest;
        QTest::newRow("a small picture asked larger")
            << "1/topic9_blue%20square.png" << QSize(100, 100) << QSize(12, 12);
    }

    void contentImageProvider()
    {
        QFETCH(QString, id);
        QFETCH(QSize, requested);
        QFETCH(QSize, size);
        const QString images = FileHandler::getCourseContentDir(1) + QStringLiteral("images/");
        QDir().mkpath(images);
        QImage picture(12, 12, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        QVERIFY(picture.save(images + QStringLiteral("topic9_blue square.png")));
        QVERIFY(picture.save(images + QStringLiteral("topic9_bitmap.png"), "BMP"));
        QVERIFY(picture.save(images + QStringLiteral("topic9_photo.png"), "JPEG"));
        const auto write = [&images](const char *name, const QByteArray &bytes) {
            QFile file(images + QLatin1String(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("topic9_declared.png", jpegDeclaring(QSize(5792, 5792), true)));
        QVERIFY(write("topic9_large.jpg", solidJpeg(QSize(4096, 4096), true)));
        QVERIFY(write("topic9_large.png", pngDeclaring(QSize(4096, 4096))));
        QVERIFY(write("topic9_large.gif", gifDeclaring(QSize(4096, 4096))));
        QFile secret(FileHandler::extractDir + QStringLiteral("/secret.png"));
        QVERIFY(picture.save(secret.fileName()));
        ContentImageProvider provider;
        QSize reported;
        const QImage image = provider.requestImage(id, &reported, requested);
        QCOMPARE(image.isNull(), size.isEmpty());
        QCOMPARE(image.size().expandedTo(QSize(0, 0)), size);
        QCOMPARE(reported.expandedTo(QSize(0, 0)), size);
    }

    void selectableTextCanBeCopied_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("selectable");
        QTest::newRow("selectable") << "SelectableHtmlDisplay" << true;
        QTest::newRow("plain") << "HtmlDisplay" << false;
    }

    void selectableTextCanBeCopied()
    {
        QFETCH(QString, type);
        QFETCH(bool, selectable);
        QmlView view;
        installContentImageProviders(&view.engine());
        // Not "HtmlDisplayScene.qml": that is the file sceneFile() keeps for the other tests.
        const QString path = _dir.filePath(type + QStringLiteral("CopyScene.qml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(
                       "import QtQuick\nimport BrightPath.Content\nItem { %1 { objectName: \"display\"; width: 400; "
                       "html: \"<p>Copy <b>me</b></p>\" } }\n")
                       .arg(type)
                       .toUtf8());
        file.close();
        QVERIFY2(view.load(QUrl::fromLocalFile(path).toString()), qPrintable(view.errors()));
        auto *display = view.find<QQuickItem>("display");
        QTRY_VERIFY(display->property("ready").toBool());
        QTRY_COMPARE(itemsNamed(display, QStringLiteral("htmlBlockText")).size(), 1);
        QQuickItem *edit = itemsNamed(display, QStringLiteral("htmlBlockText")).value(0);
        QCOMPARE(edit->property("selectByMouse").toBool(), selectable);
        QCOMPARE(edit->property("readOnly").toBool(), true);
        // In the theme's typeface, as the pages' own texts (announcements and help texts show here).
        QCOMPARE(QFontInfo(edit->property("font").value<QFont>()).family(), Theme::instance().fontFamily());
        if (!selectable)
            return;
        QGuiApplication::clipboard()->clear();
        QMetaObject::invokeMethod(edit, "selectAll");
        QMetaObject::invokeMethod(edit, "copy");
        QCOMPARE(QGuiApplication::clipboard()->text().trimmed(), QStringLiteral("Copy me"));
    }

    // Pictures of shipped content for the closing look (only with BP_SCREENSHOT_DIR).
    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screenshots()
    {
        QFETCH(bool, dark);
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR is not set");
        const QString suffix = dark ? QStringLiteral("dark") : QStringLiteral("light");
        {
            // Mathematics, papers 201 to 203: fractions and powers.
            QmlView view;
            QVERIFY(load(
                view,
                QStringLiteral(
                    "<p>Evaluate <math><msup><mn>27</mn><mfrac><mn>2</mn><mn>3</mn></mfrac></msup></math></p>"
                    "<p>Simplify <math><mfrac><mrow><msup><mi>x</mi><mn>2</mn></msup><mo>−</mo><mn>4</mn></mrow>"
                    "<mrow><mi>x</mi><mo>+</mo><mn>2</mn></mrow></mfrac></math> for all x other than −2.</p>"
                    "<p>Evaluate <math><mfrac><mrow><mn>2.4</mn><mo>×</mo><msup><mn>10</mn><mn>5</mn></msup></mrow>"
                    "<mrow><mn>8</mn><mo>×</mo><msup><mn>10</mn><mn>2</mn></msup></mrow></mfrac></math>, giving the "
                    "answer in standard form.</p>"),
                dark, 900));
            shoot(view, QStringLiteral("html_maths_%1.png").arg(suffix));
        }
        {
            // Physics, paper 302: the passage's table in a narrow view, scrolled sideways.
            QmlView view;
            QVERIFY(load(view,
                         QStringLiteral("<p>The table gives the specific heat capacities of four "
                                        "substances.</p><table><tr><th>Substance</th>"
                                        "<th>Specific heat capacity (<math><mtext>J</mtext><mspace "
                                        "width=\"0.17em\"/><msup><mtext>kg</mtext>"
                                        "<mn>−1</mn></msup><mspace "
                                        "width=\"0.17em\"/><msup><mtext>K</mtext><mn>−1</mn></msup></math>)</th></tr>"
                                        "<tr><td>Water</td><td>4200</td></tr><tr><td>Aluminium</td><td>900</td></"
                                        "tr><tr><td>Copper</td><td>400</td></tr>"
                                        "<tr><td>Lead</td><td>130</td></tr></table><p>Which substance needs the least "
                                        "heat to warm 1 kg by 1 K?</p>"),
                         dark, 420));
            QQuickItem *table = itemsNamed(view.find<QQuickItem>("display"), QStringLiteral("htmlTableText")).value(0);
            QVERIFY(table);
            table->parentItem()->parentItem()->setProperty("contentX", 90);
            shoot(view, QStringLiteral("html_physics_table_%1.png").arg(suffix));
        }
    }
};

BP_TEST_MAIN(TestHtmlDisplay)
#include "test_html_display.moc"
