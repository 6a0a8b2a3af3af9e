// The page "/display-html-page" loaded from its QML with an HtmlPageFile: loading, content with the
// footer under it, or "Content unavailable"; the caller's image rule; and the study day recorded
// when the page closes after five whole minutes (fake clock, fake recorder). With
// BP_SCREENSHOT_DIR set (under Xvfb) a shipped study note with its figure is saved, light and dark.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "fake_time.h"
#include "qml_items.h"
#include "qml_view.h"
#include "content/content_install.h"
#include "content/display/display_html_page_controller.h"
#include "content/files/file_handler.h"
#include "content/images/image_display.h"
#include "content/tex/tex_renderer.h"
#include "core/routes/route_generator.h"
#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "core/theme/app_theme.h"
#include "model/page_args/html_page_file.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotask.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// One call of the recorder, with the day kept as text so that a test can compare it directly.
struct Recorded
{
    QString date;
    StreakType type;
};

// Notes each study day recorded instead of writing it, while it lives.
class FakeStreakRecorder
{
public:
    // In the order the calls came. It is declared before the recorder that appends to it, so it is
    // built earlier and destroyed later.
    QList<Recorded> runs;

private:
    // The lambda holds this, so an object of this class must stay where it was made. The day comes
    // from the time handed to the recorder, not from a clock read here. The body has nothing to
    // wait for; co_return is there to make it a coroutine, which the Task return type needs.
    FakeStudyDayRecorder _recorder { [this](StreakType type, QDateTime now) -> QCoro::Task<void> {
        runs.append({ now.toString(QStringLiteral("yyyy-MM-dd")), type });
        co_return;
    } };
};

// Builds a page argument whose loader answers at once, inside the call, and leaves the loading
// callback unused. The html is captured by copy because the loader runs long after this function
// has returned. Tests that need another loader, a footer or an image rule set them on the returned
// object before loading the page.
std::shared_ptr<HtmlPageFile> pageFile(const QString &html, HtmlPageType type = HtmlPageType::study_note)
{
    auto file = std::make_shared<HtmlPageFile>();
    file->title = QStringLiteral("Geometry");
    file->subtitle = QStringLiteral("Mathematics");
    file->type = type;
    file->loader = [html](QObject *, HtmlPageFile::LoadingCallback, HtmlPageFile::HtmlCallback setHtml) {
        setHtml(html);
    };
    return file;
}

// Has one image, whose source and alt text are the same, and two formulas in MathML, one of them a
// fraction. theImageRuleNamesTheFile relies on there being exactly one image.
const QString studyNote = QStringLiteral(
    "<h3>Angles of a triangle</h3><p>The three interior angles of any triangle add up to 180°.</p>"
    "<p><img src=\"angles.png\" alt=\"angles.png\"></p><h3>Polygons</h3><ul><li>The interior angles of an "
    "<i>n</i>-sided polygon add up to <math><mo>(</mo><mi>n</mi><mo>−</mo><mn>2</mn><mo>)</mo><mo>×</mo><mn>180</mn>"
    "<mo>°</mo></math>.</li><li>Each exterior angle of a regular polygon is <math><mfrac><mn>360</mn><mi>n</mi></mfrac>"
    "</math> degrees.</li></ul>");

// The page in a window root with the theme of the application root.
const char *const pageScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core

Item {
    id: scene
    property bool dark: false
    property var pageArgument
    property url pageUrl
    Material.theme: scene.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.background
    Material.foreground: Theme.onSurface
    Component.onCompleted: {
        Theme.setModeName(scene.dark ? "dark" : "light")
        pageLoader.setSource(scene.pageUrl, { routeArgument: scene.pageArgument })
    }
    Loader {
        id: pageLoader
        anchors.fill: parent
    }
}
)";

} // namespace

// How long a page may take to typeset its formulas (the first one in a program loads the TeX
// renderer's script, which takes seconds on a busy machine).
constexpr int typesetLimit = 20000;

// Each test makes its own QmlView and loads the page into it through load(), while the temporary
// folder and the TeX renderer are shared by the whole run. Closing the view is what ends a visit,
// so the tests of the study day control the view's lifetime with a block of its own.
class TestDisplayHtmlPage : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    // Owned here, while TexRenderer::setInstance is given only the bare pointer. The instance must
    // therefore be cleared before this is reset.
    std::unique_ptr<TexRenderer> _renderer;

    QString pageUrl() const { return RouteGenerator::pageUrl(QStringLiteral("/display-html-page")).toString(); }

    // Writes the scene into the temporary folder on the first call and reuses the file afterwards.
    // If it cannot be written the path is still returned, and the failure shows up in load() as an
    // error of the view.
    QString sceneFile()
    {
        const QString path = _dir.filePath("DisplayHtmlPageScene.qml");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(pageScene);
        return QUrl::fromLocalFile(path).toString();
    }

    // Goes through the route generator, then loads the scene with the page's argument and URL as
    // initial properties. The scene hands them to its Loader only on completion, when they are
    // already set. False means an error route, a scene that did not load, or a page that is not
    // there; the first two also print a warning.
    bool load(QmlView &view, std::shared_ptr<HtmlPageFile> file, bool dark = false)
    {
        // The providers belong to an engine and each view has its own, so they are installed on
        // every load, before the page can ask for an image.
        installContentImageProviders(&view.engine());
        // The route hands the page its argument as the router does.
        const GeneratedRoute route = RouteGenerator::generateRoute(QStringLiteral("/display-html-page"),
                                                                   DisplayHtmlPageController::wrap(std::move(file)));
        if (route.isError) {
            qWarning() << route.message;
            return false;
        }
        if (!view.load(sceneFile(),
                       { { "pageArgument", route.argument }, { "pageUrl", route.url }, { "dark", dark } })) {
            qWarning() << view.errors();
            return false;
        }
        return view.find(QStringLiteral("displayHtmlPage")) != nullptr;
    }

    DisplayHtmlPageController *controllerOf(QmlView &view)
    {
        return view.find<DisplayHtmlPageController>(QStringLiteral("displayHtmlPageController"));
    }

    // A missing item counts as not shown, so a test need not know whether the page hides a part or
    // does not create it. isVisible() also takes the parents into account: an item inside a hidden
    // one is not shown.
    bool shown(QmlView &view, const char *name)
    {
        auto *item = view.find<QQuickItem>(QString::fromLatin1(name));
        return item && item->isVisible();
    }

private slots:
    void initTestCase()
    {
        // Must come first, since the renderer's script is looked up in this folder two steps
        // below.
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        // Files unpacked during the run land in the temporary folder and vanish with it.
        FileHandler::extractDir = _dir.filePath(QStringLiteral("extract"));
        _renderer = std::make_unique<TexRenderer>(AssetFolder::filePath(QStringLiteral("tex/tex_svg.js")), QString());
        TexRenderer::setInstance(_renderer.get());
    }

    void cleanupTestCase()
    {
        // The reverse of initTestCase(): the instance is cleared while the renderer still exists,
        // so that no dangling pointer stays behind.
        TexRenderer::setInstance(nullptr);
        _renderer.reset();
        useAssetFolder(QString());
    }

    void theRouteShowsThisPage()
    {
        QCOMPARE(pageUrl(), QStringLiteral("qrc:/BrightPath/Content/display/DisplayHtmlPage.qml"));
    }

    // The last two columns are the expected state; when both are false, the "Content unavailable"
    // message is expected.
    void states_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("content");
        QTest::newRow("content") << "<p>The cell is the basic unit of life.</p>" << false << true;
        QTest::newRow("empty") << "" << false << false;
        // Not an empty string, yet nothing a reader could see, so it must end in the same message
        // as the row above.
        QTest::newRow("spaces and line breaks") << "  \n\t \n" << false << false;
        // This html is not handed over by the loader, as the row stops at the loading state. The
        // test later sends a text of its own.
        QTest::newRow("still loading") << "<p>Later</p>" << true << false;
    }

    void states()
    {
        QFETCH(QString, html);
        QFETCH(bool, loading);
        QFETCH(bool, content);
        QmlView view;
        auto file = pageFile(html);
        HtmlPageFile::LoadingCallback setLoading;
        HtmlPageFile::HtmlCallback setHtml;
        int loads = 0;
        // Replaces the loader of pageFile() with one that keeps both callbacks, so that the test
        // can answer later. When it answers at once the order is loading on, html, loading off.
        file->loader = [&](QObject *, HtmlPageFile::LoadingCallback loadingCallback,
                           HtmlPageFile::HtmlCallback htmlCallback) {
            ++loads;
            setLoading = loadingCallback;
            setHtml = htmlCallback;
            loadingCallback(true);
            if (!loading) {
                htmlCallback(html);
                loadingCallback(false);
            }
        };
        // Declared after the view, so it is destroyed before the engine it was created with.
        QQmlComponent footer(&view.engine());
        footer.setData("import QtQuick\nRectangle { objectName: \"callerFooter\"; height: 40; color: \"teal\" }",
                       QUrl());
        file->footer = &footer;
        QVERIFY(load(view, file));
        // Opening the page must ask for the content once; a second request would repeat the
        // caller's work.
        QCOMPARE(loads, 1);
        QObject *page = view.find(QStringLiteral("displayHtmlPage"));
        QCOMPARE(page->property("title").toString(), QStringLiteral("Geometry"));
        QCOMPARE(page->property("subtitle").toString(), QStringLiteral("Mathematics"));
        QCOMPARE(shown(view, "displayHtmlLoading"), loading);
        QCOMPARE(shown(view, "displayHtmlContent"), content);
        // Exactly one of the three parts is visible in each row of the data.
        QCOMPARE(shown(view, "displayHtmlEmpty"), !loading && !content);
        // The footer is shown under the content, and under the empty message (once, either way).
        QObject *footerItem = view.find(QStringLiteral("callerFooter"));
        QCOMPARE(footerItem != nullptr && qobject_cast<QQuickItem *>(footerItem)->isVisible(), !loading);
        // Counts the created items and not just the visible ones: while loading, the footer must
        // not exist at all, and afterwards a single one may, though it can stand under either of
        // two parts.
        QCOMPARE(int(view.root()->findChildren<QQuickItem *>(QStringLiteral("callerFooter")).size()), loading ? 0 : 1);
        if (!loading && !content) {
            auto *empty = view.find<QQuickItem>(QStringLiteral("displayHtmlEmpty"));
            QCOMPARE(empty->property("title").toString(), QStringLiteral("Content unavailable"));
            QCOMPARE(empty->property("message").toString(),
                     QStringLiteral("There is no readable content available for this section."));
        }
        if (loading) {
            QCOMPARE(view.find<QQuickItem>(QStringLiteral("displayHtmlLoading"))->property("title").toString(),
                     QStringLiteral("Preparing content"));
            // The loader answers later: the content replaces the loading message.
            setHtml(QStringLiteral("<p>Now here</p>"));
            // Loading ends after the html is set, as in the immediate answer. The other way round,
            // the page would for a moment be neither loading nor filled, which is the state of the
            // empty message.
            setLoading(false);
            QVERIFY(shown(view, "displayHtmlContent"));
            QVERIFY(!shown(view, "displayHtmlLoading"));
        }
        // The empty message has no body to wait for. In the loading row the body is the one filled
        // by the late answer above.
        if (content || loading) {
            auto *body = view.find<QQuickItem>(QStringLiteral("displayHtmlBody"));
            QTRY_VERIFY_WITH_TIMEOUT(body->property("ready").toBool(), typesetLimit);
            QTRY_VERIFY(body->implicitHeight() > 0);
        }
    }

    // Joins source and alt text of each question with a bar, so the comparison covers both
    // arguments, their order and the number of calls: the one image gives "angles.png|angles.png"
    // once. The rule answers with the path for "topic2001_angles.png".
    void theImageRuleNamesTheFile()
    {
        QmlView view;
        auto file = pageFile(studyNote);
        QStringList asked;
        file->imageResolver = [&asked](const QString &source, const QString &alt) {
            asked.append(source + QLatin1Char('|') + alt);
            return ImageDisplay::make(1, QStringLiteral("topic2001_") + source).path();
        };
        QVERIFY(load(view, file));
        auto *body = view.find<QQuickItem>(QStringLiteral("displayHtmlBody"));
        // The body is ready only after typesetting, so the questions are compared when the page
        // has finished its work on the html.
        QTRY_VERIFY_WITH_TIMEOUT(body->property("ready").toBool(), typesetLimit);
        QCOMPARE(asked, QStringList { QStringLiteral("angles.png|angles.png") });
    }

    void studyDay_data()
    {
        QTest::addColumn<HtmlPageType>("type");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("records");
        QTest::addColumn<StreakType>("streakType");
        // 4 × 60 + 59 = 299 seconds, one short of the 300 that count. The pair of rows pins the
        // limit to the second and shows that exactly five minutes is enough.
        QTest::newRow("note, 4 min 59 s") << HtmlPageType::study_note << 299 << false << StreakType::study_note;
        QTest::newRow("note, 5 min") << HtmlPageType::study_note << 300 << true << StreakType::study_note;
        QTest::newRow("note, an hour") << HtmlPageType::study_note << 3600 << true << StreakType::study_note;
        // The same limit for the other page type, which must be recorded under a different streak
        // type.
        QTest::newRow("novel, 4 min 59 s") << HtmlPageType::novel << 299 << false << StreakType::read_novel_summary;
        QTest::newRow("novel, 5 min") << HtmlPageType::novel << 300 << true << StreakType::read_novel_summary;
    }

    void studyDay()
    {
        QFETCH(HtmlPageType, type);
        QFETCH(int, seconds);
        QFETCH(bool, records);
        QFETCH(StreakType, streakType);
        // Clock and recorder are made before the view and outlive it, because the page takes its
        // opening time from the one and reports to the other while it closes.
        FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(21, 58, 0)));
        FakeStreakRecorder recorder;
        {
            QmlView view;
            QVERIFY(load(view, pageFile(QStringLiteral("<p>Chapter one</p>"), type)));
            clock.advance(std::chrono::seconds(seconds));
            QVERIFY(recorder.runs.isEmpty()); // nothing while the page is open
        }                                     // the page closes with its view
        // Objects released with deleteLater() wait for an event loop, which does not run at this
        // point. Delivering their deletion now makes sure the visit has really ended before the
        // recordings are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(recorder.runs.size(), records ? 1 : 0);
        if (records) {
            QCOMPARE(streakTypeName(recorder.runs[0].type), streakTypeName(streakType));
            // The day the page was closed on (the visit crossed midnight in the longest case).
            QCOMPARE(recorder.runs[0].date, clock.now().date().toString(QStringLiteral("yyyy-MM-dd")));
        }
    }

    // Two visits of three minutes make six, over the limit of five, but neither reaches it alone.
    // A recording here would mean that time is carried over from one visit to the next.
    void eachVisitCountsOnItsOwn()
    {
        FakeClock clock;
        FakeStreakRecorder recorder;
        for (int visit = 0; visit < 2; ++visit) {
            QmlView view;
            QVERIFY(load(view, pageFile(QStringLiteral("<p>Chapter one</p>"))));
            clock.advance(3min);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(recorder.runs.isEmpty());
    }

    // The ends of a long note's lines stay clear of its scroll bar (they once ran on under it), in a
    // desktop and a narrow window.
    void linesClearOfTheScrollBar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("desktop") << QSize(1280, 600);
        QTest::newRow("narrow") << QSize(480, 600);
    }
    void linesClearOfTheScrollBar()
    {
        QFETCH(QSize, size);
        QString note;
        // Twelve paragraphs are meant to overflow a height of 600 in both widths; the check for a
        // scroll bar below confirms it.
        for (int n = 1; n <= 12; ++n)
            note += QStringLiteral("<p>Paragraph %1 of the note, long enough to reach the right edge of the page and "
                                   "wrap onto a second line and a third one in a narrow window.</p>")
                        .arg(n);
        QmlView view;
        view.window().resize(size);
        QVERIFY(load(view, pageFile(note)));
        // The root item gets the window's size explicitly, so the page is laid out at the width
        // under test.
        view.root()->setSize(size);
        auto *body = view.find<QQuickItem>(QStringLiteral("displayHtmlBody"));
        QTRY_VERIFY_WITH_TIMEOUT(body->property("ready").toBool(), typesetLimit);
        auto *page = view.find<QQuickItem>(QStringLiteral("displayHtmlPage"));
        // Without a bar the overlap check would pass while proving nothing, so a note that fits is
        // a failure here.
        QTRY_VERIFY2(!shownVerticalScrollBars(page).isEmpty(), "the note fits: no bar to keep clear of");
        // Positions are compared only once the layout has come to rest; a line still moving could
        // give a false overlap or hide a real one.
        QVERIFY(waitSettled(page));
        // Returns a text for each overlap found, and the failure message lists them together.
        const QStringList over = scrollBarsOver(page, body);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(QStringLiteral("; "))));
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screenshots()
    {
        QFETCH(bool, dark);
        // The name before :: is looked up among namespaces and types only, so this is the
        // namespace and not the test method of the same name.
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR is not set");
        QmlView view;
        auto file = pageFile(studyNote);
        // The same image rule as in theImageRuleNamesTheFile, without noting the questions.
        file->imageResolver = [](const QString &source, const QString &) {
            return ImageDisplay::make(1, QStringLiteral("topic2001_") + source).path();
        };
        QQmlComponent footer(&view.engine());
        footer.setData("import QtQuick\nimport QtQuick.Controls\nButton { text: \"Practice\" }", QUrl());
        file->footer = &footer;
        QVERIFY(load(view, file, dark));
        auto *body = view.find<QQuickItem>(QStringLiteral("displayHtmlBody"));
        QTRY_VERIFY_WITH_TIMEOUT(body->property("ready").toBool(), typesetLimit);
        // Waits for the layout to settle after typesetting, or the picture could catch the page
        // halfway.
        waitSettled(view.root());
        QVERIFY(view.grab(screenshots::path(QStringLiteral("display_html_page_%1.png").arg(dark ? "dark" : "light"))));
        // The theme is one object for the whole program, and the scene has switched it to the mode
        // of this row. It goes back to light so that the dark row leaves nothing behind.
        Theme::instance().setMode(Theme::Light);
    }
};

// As the class with Q_OBJECT is defined in a .cpp file, its .moc must be included below the
// definition.
BP_TEST_MAIN(TestDisplayHtmlPage)
#include "test_display_html_page.moc"
