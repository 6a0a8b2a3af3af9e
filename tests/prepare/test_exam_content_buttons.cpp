// The exam-content tiles of the home page: which tiles an active package gets, where each one
// leads, and that a tap brings its exam content to the front.

#include "asset_folder_fixture.h"
#include "prepare_test_support.h"
#include "test_registry.h"

#include "core/home/home_tile_model.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "prepare/tiles/exam_content_buttons.h"
#include "core/state/app_state.h"
#include "qml_items.h"
#include "screenshots.h"
#include "support/asset_folder.h"

#include <QScopeGuard>
#include <QTest>

using namespace preparetest;

namespace {

// Keeps the order of the tiles, so comparing the result with an expected list checks order and
// number as well as the titles themselves.
QStringList tileTitles(const std::vector<HomeTile> &tiles)
{
    QStringList out;
    for (const HomeTile &tile : tiles)
        out << tile.title;
    return out;
}

// The pointer leads into the caller's vector, so it holds only while that vector lives unchanged.
// The first match wins, and null means that no tile has this title.
const HomeTile *tileTitled(const std::vector<HomeTile> &tiles, const QString &title)
{
    for (const HomeTile &tile : tiles)
        if (tile.title == title)
            return &tile;
    return nullptr;
}

}

class TestExamContentButtons : public QObject
{
    Q_OBJECT

    std::unique_ptr<MemoryPackageStores> _stores;
    // Declared after the stores, so it is also destroyed before them: members go in reverse order,
    // the same order that cleanup() uses.
    std::unique_ptr<QmlView> _root;

private slots:
    void init()
    {
        _stores = std::make_unique<MemoryPackageStores>();
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        _root.reset();
        _stores.reset();
    }

    // Each row gives the ids of the package's contents, its two flags and the showAll switch, then
    // the titles expected in both lists. The rows differ in topicMapped too: without it the study
    // material list is expected to be empty.
    void tiles_data()
    {
        QTest::addColumn<std::vector<qint64>>("contents");
        QTest::addColumn<bool>("topicMapped");
        QTest::addColumn<bool>("hasTheory");
        QTest::addColumn<bool>("showAll");
        QTest::addColumn<QStringList>("practice");
        QTest::addColumn<QStringList>("studyMaterial");
        QTest::addColumn<bool>("hasMore");

        // Exactly three contents is the edge of the cut: all of them fit, so hasMore stays false.
        QTest::newRow("three contents, all shown")
            << std::vector<qint64> { 1, 2, 3 } << true << false << false
            << QStringList { "Exam 1 Practice", "Exam 2 Practice", "Exam 3 Practice" }
            << QStringList { "Exam 1 Study Material", "Exam 2 Study Material", "Exam 3 Study Material" } << false;
        // One content above the limit: Exam 4 gets no tile and hasMore turns true instead.
        QTest::newRow("four contents cut after three")
            << std::vector<qint64> { 1, 2, 3, 4 } << false << false << false
            << QStringList { "Exam 1 Practice", "Exam 2 Practice", "Exam 3 Practice" } << QStringList {} << true;
        // The same four contents with showAll set: nothing is cut, so there is nothing more to
        // offer and hasMore is false.
        QTest::newRow("four contents on the list page")
            << std::vector<qint64> { 1, 2, 3, 4 } << false << false << true
            << QStringList { "Exam 1 Practice", "Exam 2 Practice", "Exam 3 Practice", "Exam 4 Practice" }
            << QStringList {} << false;
        // The limit counts contents, not tiles: three contents give five practice tiles here and
        // still no hasMore. Content 5 goes without a theory tile but keeps its study material.
        QTest::newRow("theory after practice, never for 5")
            << std::vector<qint64> { 1, 5, 3 } << true << true << false
            << QStringList { "Exam 1 Practice", "Exam 1 Theory", "Exam 5 Practice", "Exam 3 Practice", "Exam 3 Theory" }
            << QStringList { "Exam 1 Study Material", "Exam 5 Study Material", "Exam 3 Study Material" } << false;
    }
    void tiles()
    {
        QFETCH(std::vector<qint64>, contents);
        QFETCH(bool, topicMapped);
        QFETCH(bool, hasTheory);
        QFETCH(bool, showAll);
        const ExamContentButtons buttons(showAll, makePackage(contents, topicMapped, hasTheory));
        QFETCH(QStringList, practice);
        QCOMPARE(tileTitles(buttons.practiceButtons), practice);
        QFETCH(QStringList, studyMaterial);
        QCOMPARE(tileTitles(buttons.studyMaterialButtons), studyMaterial);
        QFETCH(bool, hasMore);
        QCOMPARE(buttons.hasMore, hasMore);
    }

    // A null package is valid input and gives empty lists, with no "more" to offer.
    void withoutPackageNoTiles()
    {
        const ExamContentButtons buttons(false, nullptr);
        QVERIFY(buttons.practiceButtons.empty());
        QVERIFY(buttons.studyMaterialButtons.empty());
        QVERIFY(!buttons.hasMore);
    }

    void tilesOfOneContentShareTheirLook()
    {
        // showAll is needed here, as the cut after three would drop the later contents. The ids
        // skip 5, so Exam 8 stands seventh: the look follows the position in the list, not the id.
        const ExamContentButtons buttons(true, makePackage({ 1, 2, 3, 4, 6, 7, 8 }, true, true));
        const HomeTile *practice = tileTitled(buttons.practiceButtons, "Exam 2 Practice");
        const HomeTile *theory = tileTitled(buttons.practiceButtons, "Exam 2 Theory");
        QVERIFY(practice && theory);
        QCOMPARE(theory->icon, practice->icon);
        QCOMPARE(theory->color, practice->color);
        // Six icons and three colour pairs in turn: the seventh content looks like the first.
        QCOMPARE(tileTitled(buttons.practiceButtons, "Exam 8 Practice")->icon,
                 tileTitled(buttons.practiceButtons, "Exam 1 Practice")->icon);
        // Exam 4 has position 3 counted from 0, and 3 mod 3 is 0, the colours of Exam 1. Exam 2
        // must differ, or one colour for all tiles would pass as well.
        QCOMPARE(tileTitled(buttons.practiceButtons, "Exam 4 Practice")->color,
                 tileTitled(buttons.practiceButtons, "Exam 1 Practice")->color);
        QVERIFY(tileTitled(buttons.practiceButtons, "Exam 2 Practice")->color
                != tileTitled(buttons.practiceButtons, "Exam 1 Practice")->color);
    }

    // The target depends on the kind of tile, on topicMapped and on the content: 5 has targets of
    // its own for practice and study material.
    void routes_data()
    {
        QTest::addColumn<bool>("topicMapped");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("argument"); // "int:<id>", "param:<theory>:<id>" or "content:<id>"

        QTest::newRow("practice, not topic-mapped") << false << "Exam 2 Practice"
                                                    << "/select-exam-course-page"
                                                    << "int:2";
        QTest::newRow("practice, topic-mapped") << true << "Exam 2 Practice"
                                                << "/select-practice-type-page"
                                                << "param:0:2";
        // Content 5 goes straight to the course page even in a topic-mapped package, where Exam 2
        // would first get the practice type page.
        QTest::newRow("practice of 5, topic-mapped") << true << "Exam 5 Practice"
                                                     << "/select-exam-course-page"
                                                     << "int:5";
        // Theory leads to the practice type page without topic mapping too. "param:1:2" reads as
        // isTheory true and content id 2.
        QTest::newRow("theory") << false << "Exam 2 Theory"
                                << "/select-practice-type-page"
                                << "param:1:2";
        QTest::newRow("study material of 5") << true << "Exam 5 Study Material"
                                             << "/list-novel-page"
                                             << "content:5";
        // An empty argument means that this row expects none, so routes() checks just the route
        // and the recorded selection.
        QTest::newRow("study material") << true << "Exam 2 Study Material"
                                        << "/list-courses-grid-page"
                                        << "";
    }
    void routes()
    {
        QFETCH(bool, topicMapped);
        QFETCH(QString, tile);
        QFETCH(QString, argument);
        // Two contents stay below the limit of three, so no tile that a row names can be cut away.
        // Theory is on for all rows, so that the theory row finds its tile.
        const ExamContentButtons buttons(false, makePackage({ 2, 5 }, topicMapped, true));
        const HomeTile *found = tileTitled(buttons.practiceButtons, tile);
        if (!found)
            found = tileTitled(buttons.studyMaterialButtons, tile);
        QVERIFY(found);
        found->onTap();
        QFETCH(QString, route);
        QCOMPARE(Router::instance().currentRouteName(), route);
        // A missing argument is accepted only in the row that expects none; elsewhere it would
        // fail here, before the conversions below turn it into a default value.
        QVERIFY(!Router::instance().currentItem()->property("routeArgument").isNull() || argument.isEmpty());
        const QVariant given = topArgument();
        // Splitting an empty string still gives one empty part, so parts[0] exists in the row
        // without an argument and matches none of the branches.
        const QStringList parts = argument.split(QLatin1Char(':'));
        if (parts[0] == QLatin1String("int")) {
            QCOMPARE(given.toInt(), parts[1].toInt());
        } else if (parts[0] == QLatin1String("param")) {
            const auto param = given.value<SelectPracticeTypeParam>();
            QCOMPARE(param.isTheory, parts[1] == QLatin1String("1"));
            QCOMPARE(param.examContentId, parts[2].toLongLong());
        } else if (parts[0] == QLatin1String("content")) {
            QCOMPARE(given.value<ExamContent>().id, parts[1].toLongLong());
        }
        // The tap must have recorded exactly one selection. The id is the character at index 5 of
        // the title, the "2" in "Exam 2 Practice", so this works for ids of one digit only.
        QCOMPARE(_stores->selected, std::vector<qint64> { tile.mid(5, 1).toLongLong() });
    }

    // The fourth exam content, opened from "All Exam Contents", leads the home tiles afterwards.
    void tapBringsContentToFront()
    {
        // One package serves all three objects below, so a different order after the tap comes
        // from the recorded selection and not from other input.
        const auto package = makePackage({ 1, 2, 3, 4 });
        const ExamContentButtons home(false, package);
        QVERIFY(home.hasMore);
        QVERIFY(!tileTitled(home.practiceButtons, "Exam 4 Practice"));

        const ExamContentButtons all(true, package);
        tileTitled(all.practiceButtons, "Exam 4 Practice")->onTap();
        const ExamContentButtons after(false, package);
        QCOMPARE(after.practiceButtons.front().title, QString("Exam 4 Practice"));
        // Moving Exam 4 to the front does not widen the cut: it takes one of the three places.
        QCOMPARE(tileTitles(after.practiceButtons).size(), 3);
    }

    // "Explore More Exams" opens the list page, which shows every content's tiles and the count.
    void listPageShowsEveryContent()
    {
        AppState state;
        state.package = makePackage({ 1, 2, 3, 4 }, false, true);
        AppState::setInstance(&state);
        // Built without arguments, the buttons take their package from the AppState instance set
        // above, with the cut in force, as hasMore shows.
        const ExamContentButtons home;
        QVERIFY(home.hasMore);
        home.getMoreButton().onTap();
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(page);
        QCOMPARE(page->objectName(), QString("listExamContentPage"));
        QCOMPARE(Router::instance().currentRouteName(), QString("/list-exam-content-page"));
        auto *count = qobject_cast<QQuickItem *>(findDeep(page, "examContentCount"));
        QVERIFY(count);
        QCOMPARE(count->property("text").toString(), QString("4 available"));
        // Content 4 is the one that the cut leaves out at home, so its tiles prove that the page
        // shows the whole list.
        QVERIFY(itemNamed(page, "tile_practice-4"));
        QVERIFY(itemNamed(page, "tile_theory-4"));

        // A tile is worked by the keyboard: Tab to it, Enter.
        auto *tile = itemNamed(page, "tile_practice-4");
        // The focus is set directly, and the key then goes to the window, which hands it to the
        // item that has the focus.
        tile->forceActiveFocus();
        QTest::keyClick(&_root->window(), Qt::Key_Return);
        QCOMPARE(Router::instance().currentRouteName(), QString("/select-exam-course-page"));
        QCOMPARE(topArgument().toInt(), 4);
        // The state lives on this function's stack, so the global pointer to it is taken back
        // before it goes.
        AppState::setInstance(nullptr);
    }

    // A Study Material tile draws its picture in place of its icon; literature's keeps its icon.
    void studyMaterialTileDrawsItsPicture_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("picture");
        QTest::newRow("study material") << "Exam 1 Study Material" << true;
        QTest::newRow("literature") << "Exam 5 Study Material" << false;
    }
    void studyMaterialTileDrawsItsPicture()
    {
        QFETCH(QString, title);
        QFETCH(bool, picture);
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        // The guard also runs when a failed check returns early, so the asset folder does not leak
        // into the next test. It stands before the view, which is therefore destroyed first, while
        // the folder is still set.
        const auto resetAssets = qScopeGuard([] { useAssetFolder(QString()); });
        const ExamContentButtons buttons(false, makePackage({ 1, 5 }, true));
        const HomeTile *tile = tileTitled(buttons.studyMaterialButtons, title);
        QVERIFY(tile);
        // A view of its own holds just the one tile component, fed with the title, icon and svg of
        // the tile under test.
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/components/ItemSlab.qml"),
                           { { "title", tile->title }, { "icon", tile->icon }, { "svg", tile->svg } }),
                 qPrintable(view.errors()));
        QQuickItem *svg = itemNamed(view.root(), "platformIconSvg");
        QQuickItem *glyph = itemNamed(view.root(), "platformIconGlyph");
        QVERIFY(svg && glyph);
        QCOMPARE(svg->isVisible(), picture);
        // Exactly one of the two is shown: the glyph must give way to the picture, not stand
        // beside it.
        QCOMPARE(glyph->isVisible(), !picture);
        // The image may still be loading when the view is up, so its status is polled; this also
        // gets the picture into the screenshot below.
        if (picture)
            QTRY_COMPARE(svg->property("status").toInt(), 1); // Image.Ready
        QVERIFY(screenshots::saveLightAndDark(view,
                                              QStringLiteral("study_material_tile_%1").arg(picture ? "svg" : "icon")));
    }

    void listPageEmpty()
    {
        // The route is pushed directly with an empty list, so neither a package nor a tile is
        // needed to reach the page.
        Router::instance().push(ExamContentButtons::listPageRoute(), QVariantList {});
        QQuickItem *page = Router::instance().currentItem();
        auto *empty = qobject_cast<QQuickItem *>(findDeep(page, "examContentEmpty"));
        QVERIFY(empty && empty->isVisible());
        QVERIFY(findDeep(empty, "emptyHeading"));
        QCOMPARE(findDeep(empty, "emptyHeading")->property("text").toString(), QString("No exam content available"));
        QVERIFY(_root->shoot(QStringLiteral("all_exam_contents_empty.png")));
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so the code that moc
// makes for it has to be included after it.
BP_TEST_MAIN(TestExamContentButtons)
#include "test_exam_content_buttons.moc"
