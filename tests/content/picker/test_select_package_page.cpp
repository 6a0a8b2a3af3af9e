// The package picker loaded from its QML with fake slow sources: the loading view, then the list
// with the current card, "Updating" then "Ready to choose", the empty view with "Try again", and
// web logos (fetched from the stand-in server; the school icon when a logo cannot be loaded or
// may not be fetched). With BP_SCREENSHOT_DIR set (under Xvfb) the views are saved as pictures.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "qml_items.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "content/picker/select_package_controller.h"
#include "core/theme/app_theme.h"
#include "fake_desktop_appearance.h"
#include "fake_time.h"
#include "model/packages/package.h"
#include "support/asset_folder.h"
#include "support/timers.h"
#include "content_picker_sources.h"
#include "test_registry.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;

namespace {

std::shared_ptr<Package> cardPackage(qint64 id, const QString &name, const QString &identifier, const QString &year,
                                     std::vector<qint64> examContentIds, std::optional<QString> logo = std::nullopt)
{
    auto package = std::make_shared<Package>();
    package->id = id;
    package->name = name;
    package->identifier = identifier;
    package->display_name = name;
    package->year_version = year;
    package->logo = logo;
    for (qint64 examContentId : examContentIds) {
        ExamContent examContent;
        examContent.id = examContentId;
        package->exam_contents.push_back(examContent);
    }
    return package;
}

QByteArray pngLogo()
{
    QImage image(120, 80, QImage::Format_ARGB32);
    image.fill(QColor(0x1E, 0x88, 0xE5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class TestSelectPackagePage : public QObject
{
    Q_OBJECT

    StandInServer _server;

    PackageList catalogue() const
    {
        return { cardPackage(1, "JAMB UTME", "U", "2025", { 1, 5 }),
                 cardPackage(2, "WAEC SSCE", "W", "2024/2025", { 3 }),
                 cardPackage(3, "NCEE", "N", "2025", { 4, 6 }),
                 cardPackage(4, "Post UTME", "P", "2025", { 7, 8, 9 }),
                 cardPackage(5, "Web logo", "X", "2025", { 3 }, _server.url("/logo.png").toString()),
                 cardPackage(6, "Missing logo", "X", "2025", { 3 }, _server.url("/missing.png").toString()),
                 cardPackage(7, "Foreign logo", "X", "2025", { 3 }, QStringLiteral("http://logos.example.com/a.png")) };
    }

    void install(std::chrono::milliseconds storedDelay, PackageList stored, std::chrono::milliseconds serverDelay,
                 PackageList served)
    {
        SelectPackageController::Sources sources;
        sources.activePackageId = answerAfter<std::optional<qint64>>(0ms, 2);
        sources.storedPackages = answerAfter<PackageList>(storedDelay, std::move(stored));
        sources.defaultPackages = answerAfter<PackageList>(0ms, {});
        sources.refreshPackages = answerAfter<PackageList>(serverDelay, std::move(served));
        sources.limits = SelectPackageController::Limits { 5000ms, 5000ms, 5000ms };
        SelectPackageController::setDefaultSources(std::move(sources));
    }

    void shoot(QmlView &view, const QString &name) { QVERIFY(screenshots::save(view, name)); }

    static bool shown(QQuickItem *item) { return item && item->isVisible() && item->opacity() > 0.99; }

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        // The program's drawn images (the exam-body logos) beside the build's program.
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        StandInServer::Reply logo;
        logo.headers << qMakePair(QByteArray("Content-Type"), QByteArray("image/png"));
        logo.body = pngLogo();
        _server.on(QStringLiteral("/logo.png"), logo);
        StandInServer::Reply missing;
        missing.status = 404;
        _server.on(QStringLiteral("/missing.png"), missing);
    }

    void cleanup()
    {
        SelectPackageController::setDefaultSources({});
        Theme::instance().setModeName("light");
    }

    void loadingThenTheList_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void loadingThenTheList()
    {
        QFETCH(bool, dark);
        Theme::instance().setModeName(dark ? "dark" : "light");
        PackageList served = catalogue();
        PackageList stored(served.begin(), served.begin() + 4);
        install(600ms, stored, 900ms, served);
        // The sources answer when the test moves time on, however long a picture takes.
        FakeTimerFactory timers;
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")),
                 qPrintable(view.errors()));
        QQuickItem *root = view.root();
        QVERIFY(shown(itemNamed(root, "packageLoadingState")));
        shoot(view, QStringLiteral("picker_loading_%1.png").arg(dark ? "dark" : "light"));
        QVERIFY(shown(itemNamed(root, "packageLoadingState")));

        // The stored list, with the active package's card current, while the server is asked.
        QTRY_VERIFY(timers.activeTimers() > 0);
        timers.advance(600ms);
        QTRY_VERIFY(shown(itemNamed(root, "packageSelectionContent")));
        QTRY_VERIFY(!itemNamed(root, "packageLoadingState")->isVisible());
        QCOMPARE(itemNamed(root, "packageCountText")->property("text").toString(),
                 QStringLiteral("4 packages available"));
        QVERIFY(itemNamed(root, "packageUpdating")->isVisible());
        QQuickItem *current = itemNamed(root, "packageCard_2");
        QVERIFY(current);
        QCOMPARE(itemNamed(current, "packageCardBadgeText")->property("text").toString(), QStringLiteral("Current"));
        QCOMPARE(itemNamed(current, "packageCardAction")->property("text").toString(),
                 QStringLiteral("Manage subjects"));
        QCOMPARE(current->property("border").value<QObject *>()->property("width").toReal(), 1.6);
        // Four columns at this width, every card one column wide.
        QQuickItem *first = itemNamed(root, "packageCard_1");
        QTRY_VERIFY(first->width() > 200);
        QCOMPARE(current->width(), first->width());
        QVERIFY(current->x() > first->x());
        QCOMPARE(current->y(), first->y());
        QQuickItem *other = itemNamed(root, "packageCard_3");
        QCOMPARE(itemNamed(other, "packageCardBadgeText")->property("text").toString(), QStringLiteral("2025"));
        QCOMPARE(itemNamed(other, "packageCardAction")->property("text").toString(), QStringLiteral("Select package"));
        QCOMPARE(itemNamed(other, "packageCardExamContents")->property("text").toString(),
                 QStringLiteral("2 exam contents"));
        QCOMPARE(itemNamed(current, "packageCardExamContents")->property("text").toString(),
                 QStringLiteral("1 exam content"));

        // The server's list, then "Ready to choose".
        QTRY_VERIFY(timers.activeTimers() > 0);
        timers.advance(900ms);
        QTRY_COMPARE(itemNamed(root, "packageCountText")->property("text").toString(),
                     QStringLiteral("7 packages available"));
        QTRY_VERIFY(shown(itemNamed(root, "packageReadyToChoose")));
        QTRY_VERIFY(!itemNamed(root, "packageUpdating")->isVisible());

        // Logos: the web one loads; a missing one and one the program may not fetch show the icon.
        auto logoFailed = [&](qint64 id) {
            return itemNamed(itemNamed(root, QStringLiteral("packageCard_%1").arg(id)), "packageLogoFallback")
                ->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(
            !logoFailed(5)
                && itemNamed(itemNamed(root, "packageCard_5"), "packageLogoImage")->property("status").toInt() == 1,
            5000);
        QTRY_VERIFY_WITH_TIMEOUT(logoFailed(6), 5000);
        QVERIFY(logoFailed(7));
        QVERIFY(PackageCardModel::logoSource(*served[6]).isEmpty());
        // The logo box spans the card's inner width, so the logo sits in the middle of the card.
        // (The server's list made the cards anew.)
        QQuickItem *currentNow = itemNamed(root, "packageCard_2");
        QQuickItem *logo = itemNamed(currentNow, "packageLogoImage")->parentItem();
        QCOMPARE(logo->width(), currentNow->width() - 32);
        shoot(view, QStringLiteral("picker_list_%1.png").arg(dark ? "dark" : "light"));
    }

    // Under reduced motion the views change at once; otherwise they cross-fade.
    void crossFadeFollowsReducedMotion_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("reduced motion") << true;
        QTest::newRow("full motion") << false;
    }

    void crossFadeFollowsReducedMotion()
    {
        QFETCH(bool, reduced);
        std::optional<FakeDesktopAppearance> desktop(std::in_place, reduced);
        Theme::instance().refresh();
        install(200ms, catalogue(), 0ms, {});
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")),
                 qPrintable(view.errors()));
        auto *picker = view.find<SelectPackageController>("selectPackageController");
        QTRY_VERIFY(picker->packages()->rowCount() > 0);
        QQuickItem *list = itemNamed(view.root(), "packageSelectionContent");
        if (reduced) {
            // Until the window's animations have run a frame (a fade of no length has ended by
            // then, one of 240 ms has barely begun), unless the list stands in full already.
            QSignalSpy animated(&view.window(), &QQuickWindow::afterAnimating);
            QTRY_VERIFY(animated.count() > 0 || list->opacity() == 1.0);
        }
        const qreal listOpacity = list->opacity();
        desktop.reset();
        Theme::instance().refresh();
        if (reduced)
            QCOMPARE(listOpacity, 1.0);
        else
            QVERIFY2(listOpacity < 0.9, qPrintable(QString::number(listOpacity)));
    }

    // Nothing to show: the empty view; "Try again" reads "Checking..." while it loads again.
    void emptyViewTriesAgain_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void emptyViewTriesAgain()
    {
        QFETCH(bool, dark);
        Theme::instance().setModeName(dark ? "dark" : "light");
        install(0ms, {}, 300ms, {});
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")),
                 qPrintable(view.errors()));
        QQuickItem *root = view.root();
        QTRY_VERIFY(shown(itemNamed(root, "packageEmptyState")));
        QQuickItem *button = itemNamed(root, "packageTryAgain");
        QCOMPARE(button->property("label").toString(), QStringLiteral("Checking..."));
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(button->property("label").toString(), QStringLiteral("Try again"));
        QVERIFY(button->isEnabled());
        QTRY_VERIFY(shown(itemNamed(root, "packageEmptyState")));
        shoot(view, QStringLiteral("picker_empty_%1.png").arg(dark ? "dark" : "light"));
        auto *picker = view.find<SelectPackageController>("selectPackageController");
        QVERIFY(picker);
        QVERIFY(clickItem(button));
        QTRY_VERIFY(picker->loading());
        QTRY_VERIFY(!picker->loading());
        QVERIFY(shown(itemNamed(root, "packageEmptyState")));
    }
};

BP_TEST_MAIN(TestSelectPackagePage)
#include "test_select_package_page.moc"
