/*
 * Opens the Home page inside the real application root at chosen window sizes and checks its
 * layout, tiles, promotion cards, learning toolkit and taps. Each case first prepares the learner,
 * package, edition and replaced data sources, then opens the page, so that the page's controllers
 * find them when they are made; some cases drive a bare controller without a window. Taps go
 * through real mouse or key events, and the results are read from the router's route names, the
 * recorded links and the fake stores. Much of this state is published through process-wide
 * instances, so it is set afresh before each case and withdrawn after it.
 */
#include "asset_folder_fixture.h"
#include "answering_chooser.h"
#include "screenshots.h"
#include "app_root.h"
#include "qml_items.h"
#include "await_task.h"
#include "core_waits.h"
#include "../../core/home/home_test_support.h"
#include "qml_view.h"
#include "key_walk.h"
#include "support/asset_folder.h"
#include "recording_link_opener.h"
#include "core/dialogs/dialog_service.h"
#include "content/chooser/select_user_subjects_controller.h"
#include "shell/home/additional_features_model.h"
#include "core/home/home_dashboard_controller.h"
#include "fake_dashboard_sources.h"
#include "progress/study_plan/study_plan_card_controller.h"
#include "shell/home/main_page_controller.h"
#include "shell/home/study_destinations.h"
#include "core/partners/partner_params.h"
#include "core/custom/custom_param.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_appearance.h"
#include "content/chooser/exam_content_chooser.h"
#include "core/util/message_service.h"
#include "model/content/course.h"
#include "support/async.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QDir>
#include <QEasingCurve>
#include <QScopeGuard>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QTest>

namespace {

// The key is the part the cases rely on: sections() compares the keys in order and finds the items
// by them, so "practice-1" becomes the item "tile_practice-1". The other values are only filler.
HomeTile fakeTile(const QString &key)
{
    return { key, QStringLiteral("Tile ") + key, QStringLiteral("quiz"), Qt::darkBlue, Qt::lightGray, {}, QString() };
}

}

// QTest runs init(), one data row and cleanup() in turn on a single object of this class, so a
// member keeps its value from row to row unless init() sets it again. The instances and the page
// get raw pointers to these members, which is why their lifetimes matter.
class TestMainPage : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    // One object serves the whole run and its address is published in init(). Cases put other
    // packages into it, and init() writes the default package and learner back.
    AppState _appState;
    // Owned here while PartnerParams holds a plain pointer to it. A case that wants another
    // edition replaces it before openMainPage(), which is where it gets published.
    std::unique_ptr<PartnerParams> _edition;
    // The branding the pages read, made from the case's edition (the process's own would keep the
    // first edition installed for the whole run).
    std::unique_ptr<CustomParam> _branding;
    // The page receives this as a raw pointer, so the view has to be destroyed before it. A case
    // with its own dashboard assigns it before opening the page.
    std::unique_ptr<HomeDashboardController> _dashboard;
    // The Home tab's sources of the running case.
    MainPageController::Sources _pageSources;
    std::unique_ptr<QmlView> _view;
    // Turns null by itself when the page is destroyed with its view, and item() then returns null
    // instead of following a dead pointer.
    QPointer<QQuickItem> _mainPage;

    // Opens the application root with the Home tab's content as its only page.
    void openMainPage(int width, int height = 800)
    {
        _view = std::make_unique<QmlView>();
        _view->window().resize(width, height);
        QVERIFY2(loadAppRoot(*_view, QString()), qPrintable(_view->errors()));
        // Set again once the root is loaded, so that the width compared below is the one the case
        // asked for, whatever loading did to the window.
        _view->window().resize(width, height);
        // The Home tab's content as the page of "/home", over the test's learner and edition.
        PartnerParams::setInstance(_edition.get());
        // Built here and not in init(), because sections() swaps the edition in between and the
        // branding has to come from the edition finally chosen.
        _branding = std::make_unique<CustomParam>(std::nullopt, *_edition);
        CustomParam::setInstance(_branding.get());
        {
            // The block limits this route table to the push, which already returns the page item.
            // Routes opened later by taps are looked up after it is gone.
            const TestRoutes routes(
                {}, { TestRoutes::viewOf(QStringLiteral("/home"), "BrightPath.Shell", "home/MainPage.qml") });
            _mainPage = Router::instance().push(QStringLiteral("/home"));
        }
        QVERIFY(_mainPage);
        // This property takes the dashboard controller. The page's own MainPageController is a
        // different object, which page() finds by name.
        _mainPage->setProperty("controller", QVariant::fromValue(_dashboard.get()));
        // The layout reaches the window's width some time after the push, so this polls. QCOMPARE
        // wants both sides of one type, hence the qreal.
        QTRY_COMPARE(_mainPage->width(), qreal(width));
        // The stack takes no input while its push transition runs.
        QObject *stack = _view->find(QStringLiteral("appStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        // The grids lay their tiles out once the tiles are made.
        for (const char *grid : { "startLearningGrid", "buildKnowledgeGrid", "featureGrid" })
            QTRY_VERIFY(item(QString::fromLatin1(grid))->property("contentHeight").toDouble() > 0);
        // The toolkit grows to its grid's height (animated).
        QTRY_COMPARE(item(QStringLiteral("additionalFeatures"))->height(),
                     item(QStringLiteral("featureGrid"))->property("contentHeight").toDouble());
    }
    // The item of that name on the page (also those a Repeater made).
    QQuickItem *item(const QString &name) const
    {
        if (!_mainPage)
            return nullptr;
        // findChild follows QObject parents, which delegates need not have within the page. The
        // search by visual parents below finds those.
        if (auto *found = _mainPage->findChild<QQuickItem *>(name))
            return found;
        return visualChild(_mainPage, name);
    }
    // Needs an open page, since it follows _mainPage unchecked. The controller found is the one
    // the page made itself, working on the sources that were the defaults at that moment.
    MainPageController *page() const
    {
        return _mainPage->findChild<MainPageController *>(QStringLiteral("mainPageController"));
    }
    // Keeps the model's order, so comparing the result with a list checks the order of the tiles
    // as well as their presence.
    static QStringList keys(const HomeTileModel *tiles)
    {
        QStringList list;
        for (const HomeTile &tile : tiles->tiles())
            list << tile.key;
        return list;
    }
    // Sends a real mouse click, so a hidden target fails the check instead of being triggered in
    // code. It works for items of the page and of dialogs.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        // Scrolls the page until the target is inside the window, once the layouts have placed it.
        auto *scroller = item(QStringLiteral("homeScroll"));
        // Dialog items are not inside the scroller and are clicked where they stand.
        if (scroller && scroller->isAncestorOf(target)) {
            QVERIFY(waitSettled(target));
            // Measured against the scroller's first child, which carries the content, so the value
            // does not depend on how far the page is already scrolled.
            const qreal y = target->mapToItem(scroller->childItems().first(), QPointF(0, 0)).y();
            // Leaves 40 pixels above the target: one at 900 scrolls the page to 860. One at 25
            // would give -15 and is held at 0.
            scroller->setProperty("contentY", std::max(0.0, y - 40));
        }
        QVERIFY(clickItem(target));
    }
    // The host's function is called by name, and a QML function without type annotations takes and
    // returns QVariant, so both the id and the result are wrapped. A result that holds no object
    // comes back as null.
    QObject *dialog(int id)
    {
        QVariant made;
        QMetaObject::invokeMethod(_view->find(QStringLiteral("dialogHost")), "dialog", Q_RETURN_ARG(QVariant, made),
                                  Q_ARG(QVariant, id));
        return made.value<QObject *>();
    }
    // Returns null when there is no such dialog, when it does not finish opening in time or when
    // it has no item of that name, so callers can poll on it or verify it.
    QQuickItem *dialogItem(int id, const QString &name)
    {
        QObject *shown = dialog(id);
        // A popup counts as opened only when its enter transition has ended. Before that its items
        // may still move under a click.
        if (!shown || !QTest::qWaitFor([shown] { return shown->property("opened").toBool(); }))
            return nullptr;
        if (auto *found = shown->findChild<QQuickItem *>(name))
            return found;
        // Starts one level above the content item, so that items placed beside the content in the
        // popup are found too.
        auto *content = shown->property("contentItem").value<QQuickItem *>();
        return content ? visualChild(content->parentItem(), name) : nullptr;
    }
    // Does nothing unless pictures are wanted, so a case can call it without asking first.
    void grab(const QString &name)
    {
        if (screenshots::wanted())
            _view->grab(screenshots::path(name));
    }

private slots:
    void initTestCase()
    {
        // The program's pictures, drawn by the build.
        if (const QString build = qEnvironmentVariable("BP_BUILD_DIR"); !build.isEmpty())
            useAssetFolder(build + QStringLiteral("/data"));
        // The progress report's page itself is not under test here: the feature's destination is.
        _standIns.emplace(QStringList { QStringLiteral("/progress-report") });
    }
    // Gives each data row the same start: edition "tutorella", learner "usr_a" and package 1 with
    // exam contents 1 and 3 and a reading text. Cases that only open the page depend on these
    // values.
    void init()
    {
        // A static value that outlives the case. sections() writes other editions into it and
        // cleanup() leaves it alone, so it has to be set back here.
        PartnerParams::_partner = QStringLiteral("tutorella");
        _edition = PartnerParams::make(QStringLiteral("tutorella"));
        _appState.activeProfile = learner(QStringLiteral("usr_a"));
        _appState.package = withReadingText(makePackage(1, QStringLiteral("UTME"), { 1, 3 }));
        AppState::setInstance(&_appState);
        // A fresh dashboard per row, so subjects loaded by one case do not show up in the next.
        _dashboard = std::make_unique<HomeDashboardController>(&_appState);
        _pageSources = {};
        // No stored packages and, below, no package id from the settings: the page has no related
        // packages unless a case supplies them.
        _pageSources.packages = []() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> {
            co_return std::vector<std::shared_ptr<Package>> {};
        };
        _pageSources.settingsPackageId = []() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
        // No exam-content tiles unless a case gives its own.
        _pageSources.examContentTiles = [](const Package &) { return ExamContentTiles {}; };
        // A case that changes a field of _pageSources afterwards calls this again, before it makes
        // the page or controller that is to use it.
        MainPageController::setDefaultSources(_pageSources);
    }
    // The order matters. The view goes first, since its page refers to the dashboard and reads the
    // instances; then the dashboard, which was given the address of _appState. The branding is
    // freed only after its instance pointer is cleared. QTest calls this after a failed case too,
    // so the process-wide values do not leak into the next row.
    void cleanup()
    {
        _view.reset();
        _dashboard.reset();
        AppState::setInstance(nullptr);
        PartnerParams::setInstance(nullptr);
        CustomParam::setInstance(nullptr);
        _branding.reset();
        MainPageController::setDefaultSources({});
        ExamContentChooser::setDefaultSources({});
        StudyDestinations::setDefaultSources({});
        // The theme belongs to the process, so a dark row would otherwise colour the cases after
        // it.
        Theme::instance().setMode(Theme::Light);
    }

    // --- the page frame by the available width ---

    void layout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The window's width less both margins, with a ceiling of 1180. With margins of 16, 429
        // gives 429 - 32 = 397; with margins of 28, 1049 gives 1049 - 56 = 993. At 1400 the rest
        // would be 1344, so the ceiling applies.
        QTest::addColumn<double>("contentWidth");
        QTest::addColumn<bool>("heroSideBySide");
        // The toolkit counts its columns apart from the tile grids: at 430 the tiles have two
        // columns and the toolkit still one.
        QTest::addColumn<int>("featureColumns");
        // The rows at 429 and 430, 679 and 680, and 1049 and 1050 stand on either side of a column
        // change, so a limit moved by one pixel fails a row.
        QTest::newRow("429: one column, stacked welcome") << 429 << 1 << 397.0 << false << 1;
        QTest::newRow("430: two columns") << 430 << 2 << 398.0 << false << 1;
        QTest::newRow("679: two columns, welcome still stacked") << 679 << 2 << 647.0 << false << 2;
        QTest::newRow("680: three columns") << 680 << 3 << 648.0 << false << 2;
        QTest::newRow("899: margins of 16, welcome side by side") << 899 << 3 << 867.0 << true << 2;
        QTest::newRow("1049: margins of 28") << 1049 << 3 << 993.0 << true << 2;
        QTest::newRow("1050: four columns") << 1050 << 4 << 994.0 << true << 2;
        QTest::newRow("1400: content stays 1180 wide") << 1400 << 4 << 1180.0 << true << 2;
    }
    void layout()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, contentWidth);
        QFETCH(bool, heroSideBySide);
        QFETCH(int, featureColumns);
        openMainPage(width);
        auto *content = item(QStringLiteral("homeContent"));
        QVERIFY(content);
        QCOMPARE(content->width(), contentWidth);
        // At 1400 the content starts at (1400 - 1180) / 2 = 110, and at 429 at 16, which is just
        // the margin.
        QCOMPARE(content->x(), (width - contentWidth) / 2); // centred
        QCOMPARE(item(QStringLiteral("startLearningGrid"))->property("columns").toInt(), columns);
        QCOMPARE(item(QStringLiteral("buildKnowledgeGrid"))->property("columns").toInt(), columns);
        auto *hero = item(QStringLiteral("welcomeHero"));
        QCOMPARE(hero->width(), contentWidth);
        QCOMPARE(hero->property("sideBySide").toBool(), heroSideBySide);
        QCOMPARE(item(QStringLiteral("welcomeLayout"))->property("columns").toInt(), heroSideBySide ? 2 : 1);
        QTRY_COMPARE(item(QStringLiteral("welcomePicture"))->height(), heroSideBySide ? 230.0 : 175.0);
        QCOMPARE(item(QStringLiteral("featureGrid"))->property("columns").toInt(), featureColumns);
        // The tiles of a grid are as wide as its columns, and no two overlap.
        auto *grid = item(QStringLiteral("buildKnowledgeGrid"));
        const qreal columnWidth = grid->property("columnWidth").toReal();
        // The null check comes first because the tile may not exist yet. The whole condition is
        // evaluated again on each try, so the lookup is repeated too.
        QTRY_VERIFY(item(QStringLiteral("tile_study-coach"))
                    && item(QStringLiteral("tile_study-coach"))->width() == columnWidth);
        // A difference in either coordinate is enough: in a single column both tiles share x and
        // must differ in y.
        QTRY_VERIFY(item(QStringLiteral("tile_syllabus"))->x() != item(QStringLiteral("tile_study-coach"))->x()
                    || item(QStringLiteral("tile_syllabus"))->y() != item(QStringLiteral("tile_study-coach"))->y());
    }

    // --- the sections by package and edition ---

    void sections_data()
    {
        QTest::addColumn<QString>("edition");
        // Exam content 1 decides on the challenge card: rows whose list has 1 expect it, and rows
        // with only 3 do not.
        QTest::addColumn<QList<qint64>>("examContents");
        // The reading text tile needs this flag and exam content 1 together. The second row sets
        // the flag with { 3 } and the last one has { 1, 3 } without the flag; neither expects the
        // tile.
        QTest::addColumn<bool>("readingText");
        // When set, the provider's practice tiles lead the first section and its "more" tile
        // closes it, while "study-1" stands after the reading text, if there is one, and before
        // the syllabus.
        QTest::addColumn<bool>("tileProvider");
        QTest::addColumn<QStringList>("startLearning");
        QTest::addColumn<QStringList>("buildKnowledge");
        QTest::addColumn<bool>("youtube");
        QTest::addColumn<bool>("challenge");
        QTest::addColumn<QStringList>("features");
        // Listed in the order of the toolkit's rows, because the lists are compared as a whole.
        // The forum, where an edition and package have it, comes last.
        const QStringList five { "flashcards", "performance", "readiness", "progress-report", "games" };
        const QStringList six = five + QStringList { "forum" };
        QTest::newRow("default edition, UTME package, exam tiles first")
            << "tutorella" << QList<qint64> { 1, 3 } << true << true
            << QStringList { "practice-1", "theory-1", "find-tutor", "search-content", "more" }
            << QStringList { "reading-text", "study-1", "syllabus", "study-coach" } << true << true << six;
        QTest::newRow("default edition, package without the UTME")
            << "tutorella" << QList<qint64> { 3 } << true << false << QStringList { "find-tutor", "search-content" }
            << QStringList { "syllabus", "study-coach" } << true << false << six;
        QTest::newRow("default edition, package with exam content 2: no forum")
            << "tutorella" << QList<qint64> { 1, 2 } << true << false << QStringList { "find-tutor", "search-content" }
            << QStringList { "reading-text", "syllabus", "study-coach" } << true << true << five;
        QTest::newRow("shipped edition: no tutor, no video link, no forum")
            << "brightpath" << QList<qint64> { 1, 3 } << true << false << QStringList { "search-content" }
            << QStringList { "reading-text", "syllabus", "study-coach" } << false << true << five;
        QTest::newRow("shipped edition without the UTME: no promotion card")
            << "brightpath" << QList<qint64> { 3 } << true << true
            << QStringList { "practice-1", "theory-1", "search-content", "more" }
            << QStringList { "study-1", "syllabus", "study-coach" } << false << false << five;
        QTest::newRow("forum edition without a video link")
            << "pemberly" << QList<qint64> { 3 } << true << false << QStringList { "search-content" }
            << QStringList { "syllabus", "study-coach" } << false << false << six;
        QTest::newRow("UTME package without the reading text's subject: no reading text tile")
            << "brightpath" << QList<qint64> { 1, 3 } << false << false << QStringList { "search-content" }
            << QStringList { "syllabus", "study-coach" } << false << true << five;
    }
    // Checks each section twice: the model's keys in order first, then that an item exists for
    // each key. A wrong model and a delegate that was not made thus fail at different lines.
    void sections()
    {
        QFETCH(QString, edition);
        QFETCH(QList<qint64>, examContents);
        QFETCH(bool, readingText);
        QFETCH(bool, tileProvider);
        QFETCH(QStringList, startLearning);
        QFETCH(QStringList, buildKnowledge);
        QFETCH(bool, youtube);
        QFETCH(bool, challenge);
        QFETCH(QStringList, features);
        // Replaces the edition from init(). This has to come before openMainPage(), which
        // publishes _edition and derives the branding from it.
        PartnerParams::_partner = edition;
        _edition = PartnerParams::make(edition);
        // The title "Pack" comes back in the texts checked below, "Pack Syllabus" and "Pack Mock
        // Challenge", which shows that they are built from the active package.
        _appState.package =
            makePackage(4, QStringLiteral("Pack"), std::vector<qint64>(examContents.begin(), examContents.end()));
        if (readingText)
            _appState.package = withReadingText(_appState.package);
        if (tileProvider) {
            // Gives the same tiles for whatever package it is asked about, so the rows differ only
            // in how the page arranges them.
            _pageSources.examContentTiles = [](const Package &) {
                ExamContentTiles tiles;
                tiles.practice = { fakeTile(QStringLiteral("practice-1")), fakeTile(QStringLiteral("theory-1")) };
                tiles.studyMaterial = { fakeTile(QStringLiteral("study-1")) };
                tiles.more = fakeTile(QStringLiteral("more"));
                return tiles;
            };
            MainPageController::setDefaultSources(_pageSources);
        }
        openMainPage(1280);
        QCOMPARE(keys(page()->startLearningTiles()), startLearning);
        QCOMPARE(keys(page()->buildKnowledgeTiles()), buildKnowledge);
        // Every tile is on the page; the first one at the top left of its grid.
        for (const QString &key : startLearning + buildKnowledge)
            QTRY_VERIFY2(item(QStringLiteral("tile_") + key), qPrintable(key));
        QTRY_COMPARE(item(QStringLiteral("tile_") + startLearning.first())->position(), QPointF(0, 0));
        QTRY_COMPARE(item(QStringLiteral("tile_") + buildKnowledge.first())->position(), QPointF(0, 0));
        if (buildKnowledge.contains(QStringLiteral("syllabus")))
            QCOMPARE(item(QStringLiteral("tile_syllabus"))->property("title").toString(),
                     QStringLiteral("Pack Syllabus"));

        // Both cards are looked up in every row, shown or not, so the check is on visibility.
        // isVisible() is also false when a parent is hidden.
        QCOMPARE(item(QStringLiteral("youtubeLinkCard"))->isVisible(), youtube);
        QCOMPARE(item(QStringLiteral("utmeChallengeButton"))->isVisible(), challenge);
        if (challenge)
            QCOMPARE(item(QStringLiteral("utmeChallengeButton"))->property("title").toString(),
                     QStringLiteral("Pack Mock Challenge"));
        // Side by side only with two cards; an absent video card keeps its share.
        QCOMPARE(item(QStringLiteral("promotionRow"))->property("columns").toInt(), challenge ? 2 : 1);
        if (challenge && !youtube)
            QVERIFY(item(QStringLiteral("youtubeSlot"))->isVisible());

        // Found by its type and read row by row through get(), so the comparison covers the
        // toolkit's order before the cards themselves are looked for.
        auto *toolkit = _mainPage->findChild<AdditionalFeaturesModel *>();
        QVERIFY(toolkit);
        QStringList shownFeatures;
        for (int row = 0; row < toolkit->rowCount(); ++row)
            shownFeatures << toolkit->get(row).value(QStringLiteral("key")).toString();
        QCOMPARE(shownFeatures, features);
        for (const QString &key : features)
            QTRY_VERIFY2(item(QStringLiteral("feature_") + key), qPrintable(key));
    }

    // Pins the limit from both sides: 759 gives one column, 760 gives two.
    void promotionsStackBelow760()
    {
        openMainPage(759);
        QCOMPARE(item(QStringLiteral("promotionRow"))->property("columns").toInt(), 1);
        // Frees the first window before the second is made. The assignment in openMainPage() alone
        // would build the new view while the old one still exists.
        _view.reset();
        openMainPage(760);
        QCOMPARE(item(QStringLiteral("promotionRow"))->property("columns").toInt(), 2);
        // Equal widths and heights side by side.
        auto *video = item(QStringLiteral("youtubeSlot"));
        auto *challenge = item(QStringLiteral("utmeChallengeButton"));
        QTRY_COMPARE(video->width(), challenge->width());
        QTRY_COMPARE(video->height(), challenge->height());
    }

    // --- what the page's own tiles open ---

    void tileTaps_data()
    {
        QTest::addColumn<QString>("tile");
        // The complete list of open routes, starting with the page itself, so { "/home" } means
        // that the tap opened no page.
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("study coach") << "tile_study-coach" << QStringList { "/home", "/study-coach" } << QStringList {};
        QTest::newRow("reading text") << "tile_reading-text"
                                      << QStringList { "/home", "/list-reading-text-chapters-page" } << QStringList {};
        QTest::newRow("syllabus") << "tile_syllabus" << QStringList { "/home" }
                                  << QStringList { "https://syllabus.example/1" };
        QTest::newRow("find a tutor: the tutor page")
            << "tile_find-tutor" << QStringList { "/home", "/select-tutor-type-page" } << QStringList {};
        QTest::newRow("video lessons") << "youtubeLinkCard" << QStringList { "/home" }
                                       << QStringList { "https://youtube.example/@tutorella" };
        QTest::newRow("mock challenge") << "utmeChallengeButton" << QStringList { "/home", "list-challenge-events" }
                                        << QStringList {};
    }
    // Each row checks both outcomes, so a tile that opens a page must send no link and a tile that
    // sends a link must open no page.
    void tileTaps()
    {
        QFETCH(QString, tile);
        QFETCH(QStringList, routes);
        QFETCH(QStringList, links);
        // Made before the tap and kept to the end of the case, so that links land in its list,
        // which is compared below.
        RecordingLinkOpener opener;
        openMainPage(1280);
        QTRY_VERIFY(item(tile));
        click(item(tile));
        // In the rows that expect a link the routes already match before the tap, so this passes
        // at once and the link has to be recorded by the time click() returns.
        QTRY_COMPARE(Router::instance().routeNames(), routes);
        QCOMPARE(opener.sent(), links);
    }

    // Follows one choice through three places: the chooser is asked with the right subtitle, its
    // answer 3 is stored as the selection, and the search page opens.
    void searchContentMarksTheChoiceAndOpensTheSearch()
    {
        MemoryPackageStores stores;
        QStringList subtitles;
        ExamContentChooser::setDefaultSources(answeringChooser(3, &subtitles));
        openMainPage(1280);
        QTRY_VERIFY(item(QStringLiteral("tile_search-content")));
        click(item(QStringLiteral("tile_search-content")));
        QCOMPARE(subtitles, QStringList { QStringLiteral("Choose where to search") });
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // comma inside the braces.
        QTRY_COMPARE(Router::instance().routeNames(), (QStringList { "/home", "/question-search-page" }));
        // The store must hold exactly one entry, so marking the choice twice would fail as well.
        QTRY_COMPARE(stores.selected, std::vector<qint64> { 3 });
    }

    // --- preferred subjects ---

    void userSubjectsSubmitSavesAndTheChipsFollow()
    {
        FakeDashboardSources fake;
        fake.subjects = { { QStringLiteral("7"), QStringLiteral("Biology") } };
        // init() made its dashboard before the fake sources existed, so a new one is made after
        // them. It has to be in place before openMainPage() hands it to the page.
        _dashboard = std::make_unique<HomeDashboardController>(&_appState);
        // Offers subject 12, which is new, and subject 7, which the learner already has under the
        // longer name "Biology".
        SelectUserSubjectsController::setDefaultSources({ [](qint64) -> QCoro::Task<std::vector<Course>> {
            co_return std::vector<Course> { Course(12, QStringLiteral("MTH")), Course(7, QStringLiteral("BIO")) };
        } });
        QStringList subtitles;
        ExamContentChooser::setDefaultSources(answeringChooser(1, &subtitles));
        openMainPage(1280);
        // Loads the subjects with the page already open, so the chips have to follow the change of
        // the controller.
        awaitTask(_dashboard->loadUserSubjects());
        auto *chips = item(QStringLiteral("userSubjects"));
        QTRY_VERIFY(visualChild(chips, QStringLiteral("subjectChip_7")));

        // Dismissed: nothing saved, the chips stay.
        click(item(QStringLiteral("editSubjectsButton")));
        QCOMPARE(subtitles, QStringList { QStringLiteral("Preferred Subjects") });
        // The id is read again on each try, because the dialog may not be on top yet when the
        // first one runs.
        QTRY_VERIFY(dialogItem(DialogService::instance().topId(), QStringLiteral("subjectRow_12")));
        QTest::keyClick(&_view->window(), Qt::Key_Escape);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QVERIFY(waitPostedEvents()); // the dismissal has reached the page
        QVERIFY(fake.saved.empty());
        QVERIFY(visualChild(chips, QStringLiteral("subjectChip_7")));

        // Submitted: stored for the chosen exam content; the chips follow.
        click(item(QStringLiteral("editSubjectsButton")));
        // Kept for both clicks below, so that the row and the submit button are taken from the
        // same dialog.
        const int id = DialogService::instance().topId();
        QQuickItem *row = dialogItem(id, QStringLiteral("subjectRow_12"));
        QTRY_VERIFY(row);
        click(row);
        click(dialogItem(id, QStringLiteral("subjectsSubmit")));
        QTRY_COMPARE(fake.saved.size(), std::size_t(1));
        // Subject 7 stays chosen without being touched and keeps its stored name, not the "BIO" of
        // the course list. Subject 12 is added after it under the course's name.
        const SubjectChoices expected { { QStringLiteral("7"), QStringLiteral("Biology") },
                                        { QStringLiteral("12"), QStringLiteral("MTH") } };
        QCOMPARE(fake.saved.front().first, expected);
        // The exam content answered by the chooser above, which shows that the subjects are saved
        // for that choice.
        QCOMPARE(fake.saved.front().second, qint64(1));
        QTRY_VERIFY(visualChild(chips, QStringLiteral("subjectChip_12")));
        QVERIFY(visualChild(chips, QStringLiteral("subjectChip_7")));
    }

    // --- related packages ---

    void relatedPackages_data()
    {
        QTest::addColumn<std::optional<qint64>>("settingsId");
        QTest::addColumn<bool>("providerHasPackage");
        QTest::addColumn<QVariantList>("expected");
        // An invalid value means that no active package is expected, which is different from an id
        // of 0.
        QTest::addColumn<QVariant>("activeId");
        // Stored: 10 (related 30, 99, 20), 20 (related 10), 30. The appState's package is 20.
        QTest::newRow("stored reference: its order kept, unknown ids skipped")
            << std::optional<qint64>(10) << true << QVariantList { 30, 20 } << QVariant(10);
        // The two results part here: the active id stays 77 as the settings say, while the list
        // falls back to package 20, whose only related package is 10.
        QTest::newRow("settings name no stored package: the active package")
            << std::optional<qint64>(77) << true << QVariantList { 10 } << QVariant(77);
        QTest::newRow("no settings id: the active package")
            << std::optional<qint64>() << true << QVariantList { 10 } << QVariant(20);
        QTest::newRow("no reference at all") << std::optional<qint64>() << false << QVariantList {} << QVariant();
    }
    // Drives the controller alone, without a window, since only its choice of reference package
    // and its loading are checked.
    void relatedPackages()
    {
        QFETCH(std::optional<qint64>, settingsId);
        QFETCH(bool, providerHasPackage);
        QFETCH(QVariantList, expected);
        QFETCH(QVariant, activeId);
        const std::vector<std::shared_ptr<Package>> stored {
            makePackage(10, QStringLiteral("Ten"), { 1 }, { 30, 99, 20 }),
            makePackage(20, QStringLiteral("Twenty"), { 3 }, { 10 }),
            makePackage(30, QStringLiteral("Thirty"), { 5 }),
        };
        // With a null package and no id in the settings nothing is left to start from, so the list
        // stays empty although packages are stored.
        _appState.package = providerHasPackage ? makePackage(20, QStringLiteral("Twenty"), { 3 }, { 10 }) : nullptr;
        int reads = 0;
        // The counter is held by reference so that the case sees how often the packages are read;
        // the stored list is a copy of its own.
        _pageSources.packages = [stored, &reads]() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> {
            ++reads;
            co_return stored;
        };
        _pageSources.settingsPackageId = [settingsId]() -> QCoro::Task<std::optional<qint64>> { co_return settingsId; };
        MainPageController::setDefaultSources(_pageSources);
        // Made only after the sources are set, so that it works with this row's packages and
        // settings.
        MainPageController controller;
        controller.setAppState(&_appState);
        controller.loadRelatedPackages();
        controller.loadRelatedPackages(); // loads once
        QTRY_COMPARE(reads, 1);
        QTRY_COMPARE(controller.relatedPackageIds().size(), expected.size());
        QVariantList ids = controller.relatedPackageIds();
        // The rows' literals are int, while the controller's ids may be held in another integer
        // type. Both lists are brought to one type so that only the values count.
        for (QVariant &id : ids)
            id = id.toLongLong();
        QVariantList wanted = expected;
        for (QVariant &id : wanted)
            id = id.toLongLong();
        QCOMPARE(ids, wanted);
        QCOMPARE(controller.activePackageId().isValid(), activeId.isValid());
        if (activeId.isValid())
            QCOMPARE(controller.activePackageId().toLongLong(), activeId.toLongLong());
        // Lets anything still queued by the second load run first; a second read would then show
        // in the counter.
        QVERIFY(waitPostedEvents());
        QCOMPARE(reads, 1);
    }

    void relatedPackagesFailureGoesToTheErrorLog()
    {
        QStringList reported;
        // The handler writes into a local list, so it must not stay installed beyond this case.
        ErrorSink::setHandler([&reported](const QString &text) { reported << text; });
        _pageSources.packages = []() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> {
            // The co_return after the throw is not reached, but it makes the lambda a coroutine.
            // Without it the exception would leave the call itself instead of arriving through the
            // awaited task.
            throw StateError(QStringLiteral("The package box cannot be read."));
            co_return std::vector<std::shared_ptr<Package>> {};
        };
        MainPageController::setDefaultSources(_pageSources);
        MainPageController controller;
        controller.setAppState(&_appState);
        controller.loadRelatedPackages();
        QTRY_COMPARE(reported.size(), 1);
        // Taken off before the checks below, because a failing check returns at once.
        ErrorSink::setHandler({});
        QVERIFY(reported.first().contains(QStringLiteral("The package box cannot be read.")));
        QVERIFY(controller.relatedPackageIds().isEmpty());
    }

    // --- the learning toolkit ---

    void featureCardsAreNamedForAccessibility()
    {
        openMainPage(1280);
        QTRY_VERIFY(item(QStringLiteral("feature_flashcards")));
        QQuickItem *card = item(QStringLiteral("feature_flashcards"));
        // Accessible is an attached property, which property() cannot read by name. An expression
        // evaluated in the card's own QML context can.
        QQmlExpression name(qmlContext(card), card, QStringLiteral("Accessible.name"));
        QCOMPARE(name.evaluate().toString(), QStringLiteral("Flashcards. Flashcard"));
        // Compared inside the expression, where the name Accessible.Button is known, so only a
        // bool has to come back.
        QQmlExpression role(qmlContext(card), card, QStringLiteral("Accessible.role === Accessible.Button"));
        QVERIFY(role.evaluate().toBool());
    }

    void featureGridResizeFollowsReducedMotion_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("duration");
        QTest::newRow("animated over 220 ms") << false << 220;
        QTest::newRow("at once under reduced motion") << true << 0;
    }
    void featureGridResizeFollowsReducedMotion()
    {
        QFETCH(bool, reduced);
        QFETCH(int, duration);
        // Has to exist before the theme is refreshed and the page opened, so that the row's motion
        // setting is in force when the page makes its animation.
        const FakeDesktopAppearance desktop(reduced);
        Theme::instance().refresh();
        openMainPage(1280);
        // An animation is a plain QObject and not an item, so item() cannot return it; it is
        // searched for below the toolkit.
        QObject *animation =
            item(QStringLiteral("additionalFeatures"))->findChild<QObject *>(QStringLiteral("featureResize"));
        QVERIFY(animation);
        QCOMPARE(animation->property("duration").toInt(), duration);
        QCOMPARE(animation->property("easing").value<QEasingCurve>().type(), QEasingCurve::OutCubic);
    }

    void featureTaps_data()
    {
        QTest::addColumn<QString>("feature");
        QTest::addColumn<QString>("subtitle");
        // The text the fake destination writes, ending in the id of the chosen exam content.
        // "flash cards 5" thus shows both which destination ran and that the answer 5 reached it.
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("routes");
        QTest::newRow("flashcards") << "feature_flashcards"
                                    << "Flash Card Exercise"
                                    << "flash cards 5" << QStringList { "/home" };
        QTest::newRow("performance") << "feature_performance"
                                     << "Performance Analysis"
                                     << "performance 5" << QStringList { "/home" };
        // This feature and the games open a route directly, so they expect no chooser and no call
        // to a fake destination.
        QTest::newRow("progress report") << "feature_progress-report"
                                         << ""
                                         << "" << QStringList { "/home", "/progress-report" };
        QTest::newRow("games") << "feature_games"
                               << ""
                               << "" << QStringList { "/home", "/games" };
    }
    void featureTaps()
    {
        QFETCH(QString, feature);
        QFETCH(QString, subtitle);
        QFETCH(QString, opened);
        QFETCH(QStringList, routes);
        QStringList asked;
        QString done;
        ExamContentChooser::setDefaultSources(answeringChooser(5, &asked));
        StudyDestinations::Sources destinations;
        // Only records the call and opens no page, which is why the rows of these two features
        // expect the routes to stay at { "/home" }.
        destinations.flashCards = [&done](const ExamContent &content) {
            done = QStringLiteral("flash cards ") + QString::number(content.id);
        };
        destinations.coursePerformance = [&done](const ExamContent &content) {
            done = QStringLiteral("performance ") + QString::number(content.id);
        };
        StudyDestinations::setDefaultSources(std::move(destinations));
        openMainPage(1280);
        QTRY_VERIFY(item(feature));
        click(item(feature));
        // An empty subtitle: the feature opens without the chooser.
        QCOMPARE(asked, subtitle.isEmpty() ? QStringList {} : QStringList { subtitle });
        // Not polled: the chooser's answer has to reach the destination by the time click()
        // returns.
        QCOMPARE(done, opened);
        QTRY_COMPARE(Router::instance().routeNames(), routes);
    }

    // Reached by Tab alone from the top of the page, a card of the toolkit far below the fold comes
    // into view ringed (so does every control met on the way), and Space opens its feature.
    void featureCardsByKeys_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("mode");
        QTest::newRow("narrow") << 420 << "light";
        QTest::newRow("narrow, dark") << 420 << "dark";
        QTest::newRow("wide") << 1280 << "light";
    }
    void featureCardsByKeys()
    {
        QFETCH(int, width);
        QFETCH(QString, mode);
        // Set before the page opens, so it is drawn in that theme from the start. cleanup() brings
        // the light theme back.
        Theme::instance().setModeName(mode);
        // A window only 480 high keeps the toolkit out of sight at first. The check below makes
        // sure of it, since otherwise the walk would prove nothing about scrolling.
        openMainPage(width, 480);
        QQuickItem *games = item(QStringLiteral("feature_games"));
        QVERIFY(games);
        QVERIFY(!itemInView(games));
        QStringList outOfView;
        // Collects the names of controls that failed the walk's check on the way, so that the
        // failure message can list them.
        QQuickItem *card = tabToNamed(_view->window(), QStringLiteral("feature_games"), 80, &outOfView);
        QVERIFY(card);
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(QLatin1String(", "))));
        QVERIFY(focusRingShown(card));
        QVERIFY(itemInView(card));
        // Only the narrow rows are drawn. The file name carries just the mode, so the wide row
        // would overwrite the narrow light picture.
        if (width == 420)
            grab(QStringLiteral("home_feature_focus_%1.png").arg(mode));
        // Sent to the window, not to the card, so it takes effect only if the card really has the
        // keyboard focus.
        QTest::keyClick(&_view->window(), Qt::Key_Space);
        QTRY_COMPARE(Router::instance().routeNames(), (QStringList { "/home", "/games" }));
    }

    void forumFeatureShowsTheForumTab()
    {
        ShellState state;
        ShellState::setInstance(&state);
        // Declared after the state and therefore run before the state is destroyed, so the
        // published pointer does not outlive it, even when a check returns early.
        const auto unregister = qScopeGuard([] { ShellState::setInstance(nullptr); });
        openMainPage(1280);
        QTRY_VERIFY(item(QStringLiteral("feature_forum")));
        click(item(QStringLiteral("feature_forum")));
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { "/home" });
        // The route names alone prove nothing, as they were { "/home" } before the tap too. A
        // different current item shows that "/home" was opened anew.
        QVERIFY(Router::instance().currentItem() != _mainPage);
        QCOMPARE(state.pageIndex(), 1);
    }

    void readinessChecker_data()
    {
        QTest::addColumn<bool>("hasSubjects");
        QTest::newRow("without preferred subjects: the message with Here") << false;
        QTest::newRow("with preferred subjects: the readiness estimate") << true;
    }
    void readinessChecker()
    {
        QFETCH(bool, hasSubjects);
        MemoryPackageStores stores;
        // Subjects are stored under 3 alone, one of the two exam contents of the package from
        // init(), and that is expected to be enough for the estimate.
        if (hasSubjects)
            stores.subjects[3] = { { QStringLiteral("12"), QStringLiteral("MTH") } };
        int estimates = 0;
        StudyDestinations::Sources destinations;
        destinations.scorePrediction = [&estimates] { ++estimates; };
        StudyDestinations::setDefaultSources(std::move(destinations));
        // The service belongs to the process and may still hold a message of an earlier case, so
        // "no message" is checked as "unchanged since before the page opened".
        const QVariantMap before = MessageService::instance().lastMessage();
        openMainPage(1280);
        QTRY_VERIFY(item(QStringLiteral("feature_readiness")));
        click(item(QStringLiteral("feature_readiness")));
        if (hasSubjects) {
            QTRY_COMPARE(estimates, 1);
            QCOMPARE(MessageService::instance().lastMessage(), before);
            return;
        }
        QTRY_COMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                     QStringLiteral("Kindly update your profile with your subjects."));
        const QVariantMap message = MessageService::instance().lastMessage();
        QCOMPARE(message.value(QStringLiteral("actionText")).toString(), QStringLiteral("Here"));
        QVERIFY(waitPostedEvents());
        // Checked after the queued events have run, so that an estimate started late would still
        // be counted.
        QCOMPARE(estimates, 0);
        QCOMPARE(Router::instance().routeNames(), QStringList { "/home" });
        // "Here" opens the learner's details form for the active learner.
        MessageService::instance().runAction(message.value(QStringLiteral("id")).toInt());
        QTRY_COMPARE(Router::instance().routeNames(), (QStringList { "/home", "/user-details-page" }));
    }

    // --- pictures of the page (BP_SCREENSHOT_DIR) ---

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
            QSKIP("Set BP_SCREENSHOT_DIR to draw the page.");
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        FakeDashboardSources fake;
        // Gives the picture a filled row of subject chips; they are loaded once the page is open.
        fake.subjects = { { QStringLiteral("1"), QStringLiteral("Use of English") },
                          { QStringLiteral("2"), QStringLiteral("Mathematics") },
                          { QStringLiteral("3"), QStringLiteral("Physics") } };
        _dashboard = std::make_unique<HomeDashboardController>(&_appState);
        openMainPage(1280, 720);
        awaitTask(_dashboard->loadUserSubjects());
        auto *scroller = item(QStringLiteral("homeScroll"));
        const qreal total = scroller->property("contentHeight").toReal();
        int shot = 0;
        // Moves down 620 pixels at a time, less than the window's height of 720, and ends when the
        // content's foot is reached. For a scroller 720 high and content of 1500 the pictures are
        // taken at 0, 620 and 780.
        for (qreal y = 0;; y += 620) {
            // Stops the last step at the content's end. The inner limit of 0 covers content
            // shorter than the scroller, where the difference is negative.
            scroller->setProperty("contentY", std::min(y, std::max(0.0, total - scroller->height())));
            // Both the content and the rest of the window have to come to rest, or a picture could
            // catch a movement half way.
            QVERIFY(waitSettled(scroller->property("contentItem").value<QQuickItem *>()));
            QVERIFY(waitSettled(_view->root()));
            grab(QStringLiteral("home-%1-%2.png").arg(dark ? "dark" : "light").arg(++shot));
            if (y + scroller->height() >= total)
                break;
        }
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output is included after it, at the
// end.
BP_TEST_MAIN(TestMainPage)
#include "test_main_page.moc"
