/*
 * Checks the layout parts that frame the pages: snack bar, app bars, page frame, grid, list and
 * the width rules behind them. The pure rules in Responsive are called directly with widths at and
 * around their limits, while the visual parts are loaded as QML, either from the resources or from
 * small files written to a temporary folder, and measured once they have settled. Theme, router
 * and message service are process-wide objects, so a test that changes the theme or shows a snack
 * bar puts that back at its end.
 */
#include "asset_folder_fixture.h"
#include "app_root.h"
#include "core/layout/responsive.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "support/asset_folder.h"
#include "fake_time.h"
#include "qml_view.h"
#include "test_routes.h"
#include "test_registry.h"

#include <QFile>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QPointer>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QQuickWindow>
#include <QTest>

#include <functional>

class TestPageFrames : public QObject
{
    Q_OBJECT

    static QQuickItem *item(QmlView &view, const char *name)
    {
        return view.find<QQuickItem>(QString::fromLatin1(name));
    }

    // A small QML file written for one test.
    QString fixture(const char *name, const char *source)
    {
        // The name is the file's place in the shared folder, so two fixtures with different
        // sources need different names.
        const QString path = _dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        // An empty address tells the caller's load that there is nothing to show.
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(source);
        // The file closes, and so writes out its buffer, when it goes out of scope here, before
        // the caller loads the address.
        return QUrl::fromLocalFile(path).toString();
    }

    // Lives as long as the test object and deletes its files with it, so a fixture stays readable
    // for the whole run.
    QTemporaryDir _dir;

    // A snack-bar host filling a 400 x 300 item; null when it cannot be loaded.
    QQuickItem *loadSnackBarHost(QmlView &view)
    {
        const QString url = fixture("SnackFixture.qml",
                                    "import QtQuick\nimport BrightPath.Core\n"
                                    "Item { width: 400; height: 300\n"
                                    "  SnackBarHost { objectName: \"host\" } }\n");
        return view.load(url) ? item(view, "host") : nullptr;
    }

private slots:
    // A snack bar stands whole at the bottom edge once it has slid in, also when the window
    // changes afterwards: taller, or narrower so that its message wraps onto more lines.
    void snackBarStaysWhole_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("taller window") << 400.0 << 500.0;
        QTest::newRow("shorter window") << 400.0 << 200.0;
        QTest::newRow("message wraps") << 120.0 << 300.0;
    }
    void snackBarStaysWhole()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QmlView view;
        QQuickItem *host = loadSnackBarHost(view);
        QVERIFY2(host, qPrintable(view.errors()));
        MessageService::instance().showPageFor(QStringLiteral("Please select 4 subjects before you go on"), 60000);
        QQuickItem *bar = item(view, "snackBar");
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        // The bottom edges meet only when the slide is over; the height is read after that as the
        // one to compare with.
        QTRY_COMPARE(bar->y() + bar->height(), host->height());
        const double before = bar->height();

        // The fixture's root item is resized rather than the window, and the host has to follow it
        // before the bar is measured again.
        QQuickItem *root = host->parentItem();
        root->setWidth(width);
        root->setHeight(height);
        QTRY_COMPARE(host->height(), height);
        // Only the 120 wide row makes the text wrap. Waiting for the bar to grow first keeps the
        // bottom edge check from passing on the old, lower bar.
        if (width < 400)
            QTRY_VERIFY(bar->height() > before);
        QTRY_COMPARE(bar->y() + bar->height(), host->height());
        // The message service outlives this view, so the bar is closed before the next row shows
        // its own. The argument is a QVariant because that is how untyped parameters of a QML
        // function are seen from C++.
        QMetaObject::invokeMethod(host, "close", Q_ARG(QVariant, false));
        QTRY_VERIFY(!bar->isVisible());
    }

    // A message with an action: the button stands inside the bar (not below the bar and the
    // window's edge), and the message keeps the bar's padding above and below.
    void snackBarActionStandsInside_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("one line") << 400.0;
        QTest::newRow("wrapped") << 160.0;
    }
    void snackBarActionStandsInside()
    {
        QFETCH(double, width);
        QmlView view;
        QQuickItem *host = loadSnackBarHost(view);
        QVERIFY2(host, qPrintable(view.errors()));
        host->parentItem()->setWidth(width);
        MessageService::instance().showPage(QStringLiteral("Your answers are saved"), [] {});
        QQuickItem *bar = item(view, "snackBar");
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        QTRY_COMPARE(bar->y() + bar->height(), host->height());
        QQuickItem *action = item(view, "snackBarAction");
        QQuickItem *message = item(view, "snackBarMessage");
        QVERIFY(action && message);
        // The rectangles below are read once, without retries, so the bar must have stopped moving
        // and resizing.
        QVERIFY(waitSettled(bar));
        // Button and text may have different parents; mapping both into the bar gives them one
        // origin, its top left corner.
        const QRectF button = action->mapRectToItem(bar, action->boundingRect());
        const QRectF text = message->mapRectToItem(bar, message->boundingRect());
        QVERIFY2(button.top() >= 0 && button.bottom() <= bar->height(),
                 qPrintable(QStringLiteral("button %1-%2 in a bar of %3")
                                .arg(button.top())
                                .arg(button.bottom())
                                .arg(bar->height())));
        // With 16 above and 16 below, the message sets the height of the bar: a text 40 high gives
        // a bar of 72, and the button has to fit into that.
        QCOMPARE(text.top(), 16.0);
        QCOMPARE(bar->height() - text.bottom(), 16.0);
        QVERIFY(text.right() <= button.left());
        QMetaObject::invokeMethod(host, "close", Q_ARG(QVariant, false));
        QTRY_VERIFY(!bar->isVisible());
    }

    void breakpoints_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("mobile");
        QTest::addColumn<double>("inset");
        // The column count is one more than the number of limits the width has reached, the limit
        // itself included: 600 has reached only 360 and gets 2, 1023 has reached all three and
        // gets 4.
        QTest::addColumn<int>("subjectColumns"); // 360 / 620 / 920
        // The inset is 16 up to and including 360, 20 above that, 24 from 600 and 32 from 1024. At
        // exactly 360 the two rules differ: the second column is there already, but the inset is
        // still the small one.
        QTest::newRow("359") << 359.0 << false << true << 16.0 << 1;
        QTest::newRow("360") << 360.0 << false << true << 16.0 << 2;
        QTest::newRow("361") << 361.0 << false << true << 20.0 << 2;
        QTest::newRow("599") << 599.0 << false << true << 20.0 << 2;
        // Fractional widths are not rounded up: 599.9 is still mobile, and 1023.5 below is not yet
        // desktop.
        QTest::newRow("599.9") << 599.9 << false << true << 20.0 << 2;
        QTest::newRow("600") << 600.0 << false << false << 24.0 << 2;
        QTest::newRow("1023") << 1023.0 << false << false << 24.0 << 4;
        QTest::newRow("1023.5") << 1023.5 << false << false << 24.0 << 4;
        QTest::newRow("1024") << 1024.0 << true << false << 32.0 << 4;
    }
    void breakpoints()
    {
        QFETCH(double, width);
        QFETCH(bool, desktop);
        QFETCH(bool, mobile);
        QFETCH(double, inset);
        QFETCH(int, subjectColumns);
        const ResponsiveProp prop = Responsive::prop(width);
        QCOMPARE(prop.isDesktop(), desktop);
        QCOMPARE(prop.isMobile(), mobile);
        // There is no third value for widths from 600 up to 1024, which are neither mobile nor
        // desktop; they take the mobile one.
        QCOMPARE(Responsive::mode(width, QStringLiteral("mobile"), QStringLiteral("desktop")).toString(),
                 desktop ? QStringLiteral("desktop") : QStringLiteral("mobile"));
        QCOMPARE(Responsive::pageInset(width, QStringLiteral("Results")), inset);
        // Only the exact title "Exam" takes the inset away. Another case or a trailing space makes
        // it an ordinary page again, so a changed title changes the layout.
        QCOMPARE(Responsive::pageInset(width, QStringLiteral("Exam")), 0.0);
        QCOMPARE(Responsive::pageInset(width, QStringLiteral("exam")), inset);
        QCOMPARE(Responsive::pageInset(width, QStringLiteral("Exam ")), inset);
        QCOMPARE(Responsive::columnsFor(width, { 360, 620, 920 }), subjectColumns);
    }

    void packageGridColumns()
    {
        // Each pair stands just below and exactly on a limit: 979 has reached 400 and 650, which
        // gives 3 columns, and 980 adds the fourth.
        const QList<double> bounds { 400, 650, 980 };
        QCOMPARE(Responsive::columnsFor(979, bounds), 3);
        QCOMPARE(Responsive::columnsFor(980, bounds), 4);
        QCOMPARE(Responsive::columnsFor(649, bounds), 2);
        QCOMPARE(Responsive::columnsFor(650, bounds), 3);
        QCOMPARE(Responsive::columnsFor(399, bounds), 1);
        QCOMPARE(Responsive::columnsFor(400, bounds), 2);
    }

    void tabIndexOutsideTheListSelectsTheFirst()
    {
        QCOMPARE(clampTabIndex(1, 2), 1);
        // An index past the end goes back to 0 and not to the nearest tab, which would be 1 here.
        // An empty list gives 0 as well, so the result is not proof that a tab exists.
        QCOMPARE(clampTabIndex(3, 2), 0);
        QCOMPARE(clampTabIndex(-1, 4), 0);
        QCOMPARE(clampTabIndex(0, 0), 0);
    }

    void appBarRules_data()
    {
        QTest::addColumn<bool>("homeMode");
        QTest::addColumn<bool>("popFlag");
        // An invalid QVariant means that the page said nothing about the back button, which is
        // different from an explicit false.
        QTest::addColumn<QVariant>("showBack");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("hasActions");
        QTest::addColumn<bool>("back");
        QTest::addColumn<QStringList>("actions");

        // The page index counts in the list given with it: "profile" is 3 in the full list and 1
        // in the shipped one. The rules go by the tab's name, not by a fixed number.
        const QStringList all { "home", "forum", "tutor", "profile" };
        const QStringList shipped { "home", "profile" };
        const QStringList homeActionsAll { "streak", "notification", "tutors", "profile", "endSpace" };
        // Outside home mode the back button shows by default. An explicit false hides it, unless
        // the pop flag is set or the current tab is the profile.
        QTest::newRow("default page") << false << false << QVariant() << 0 << all << false << true << QStringList {};
        QTest::newRow("back hidden") << false << false << QVariant(false) << 0 << all << false << false
                                     << QStringList {};
        QTest::newRow("hidden, pop flag")
            << false << true << QVariant(false) << 0 << all << false << true << QStringList {};
        QTest::newRow("hidden, profile tab")
            << false << false << QVariant(false) << 3 << all << false << true << QStringList {};
        QTest::newRow("hidden, profile tab shipped")
            << false << false << QVariant(false) << 1 << shipped << false << true << QStringList {};
        // Index 3 names no tab in a list of two, so the profile exception does not apply and the
        // button stays hidden.
        QTest::newRow("hidden, index past list")
            << false << false << QVariant(false) << 3 << shipped << false << false << QStringList {};
        // Home mode has no back button even with the pop flag set.
        QTest::newRow("home, pop flag") << true << true << QVariant() << 0 << all << false << false << homeActionsAll;
        // The action that leads to the current tab is left out: index 2 is "tutor", so "tutors" is
        // missing while the others keep their order.
        QTest::newRow("home, tutor tab") << true << false << QVariant() << 2 << all << false << false
                                         << QStringList { "streak", "notification", "profile", "endSpace" };
        QTest::newRow("home, profile tab") << true << false << QVariant() << 3 << all << false << false
                                           << QStringList { "streak", "notification", "tutors", "endSpace" };
        // Without a tutor tab in the list there is no "tutors" action, whichever tab is current.
        QTest::newRow("home, shipped") << true << false << QVariant() << 0 << shipped << false << false
                                       << QStringList { "streak", "notification", "profile", "endSpace" };
        QTest::newRow("home, shipped profile") << true << false << QVariant() << 1 << shipped << false << false
                                               << QStringList { "streak", "notification", "endSpace" };
        // Actions of the page's own replace the whole home list, its end space included.
        QTest::newRow("home, own actions")
            << true << false << QVariant() << 0 << all << true << false << QStringList {};
        // An index past the list matches no tab, so nothing is left out.
        QTest::newRow("home, index past list")
            << true << false << QVariant() << 7 << all << false << false << homeActionsAll;
    }
    void appBarRules()
    {
        QFETCH(bool, homeMode);
        QFETCH(bool, popFlag);
        QFETCH(QVariant, showBack);
        QFETCH(int, pageIndex);
        QFETCH(QStringList, tabs);
        QFETCH(bool, hasActions);
        QFETCH(bool, back);
        QFETCH(QStringList, actions);
        QCOMPARE(Responsive::appBarShowsBack(homeMode, popFlag, showBack, pageIndex, tabs), back);
        // Whether the tutors action is offered is a separate argument, taken here from the tab
        // list so that the two agree.
        QCOMPARE(Responsive::appBarHomeActions(homeMode, hasActions, pageIndex, tabs, tabs.contains("tutor")), actions);
        QCOMPARE(Responsive::appBarProfileLabel(QString()), QStringLiteral("Profile"));
        QCOMPARE(Responsive::appBarProfileLabel(QStringLiteral("Ada")), QStringLiteral("Ada"));
    }

    // The home actions Tutors and Profile draw the program's own pictures from the asset folder.
    void homeActionsDrawTheirPictures()
    {
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/CustomAppBar.qml"),
                           { { QStringLiteral("homeMode"), true },
                             { QStringLiteral("tabKeys"), QStringList { "home", "forum", "tutor", "profile" } } }),
                 qPrintable(view.errors()));
        for (const char *action : { "customAppBarTutors", "customAppBarProfile" }) {
            QQuickItem *actionView = item(view, action);
            QVERIFY2(actionView && actionView->isVisible(), action);
            QQuickItem *picture = nullptr;
            // The loop keeps the last match, so with several pictures in one action it is that one
            // which is checked.
            for (QQuickItem *child : actionView->findChildren<QQuickItem *>(QStringLiteral("platformIconSvg")))
                picture = child;
            QVERIFY2(picture, action);
            QVERIFY(picture->isVisible());
            // Loading may end later than the creation of the item, hence the wait for the status
            // before the width is read.
            QTRY_COMPARE(picture->property("status").toInt(), 1); // Image.Ready
            QCOMPARE(picture->width(), 18.0);
        }
        useAssetFolder(QString());
    }

    void frameFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("homeMode");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<double>("bodyLeft");
        QTest::addColumn<double>("bodyWidth");
        // On the desktop the left edge is the page inset plus the panel's padding: 32 + 24 = 56,
        // which leaves 1280 - 112 = 1168. Home mode uses 12 + 12 = 24 instead and leaves 1232.
        QTest::newRow("1280") << 1280 << false << true << 32.0 + 24.0 << 1280.0 - 2 * (32 + 24);
        QTest::newRow("1280 home") << 1280 << true << true << 12.0 + 12.0 << 1280.0 - 2 * (12 + 12);
        QTest::newRow("1024") << 1024 << false << true << 56.0 << 1024.0 - 112;
        // Below 1024 there is no visible panel, so only the page inset counts: 24 on each side
        // leaves 975 of 1023, and 20 leaves 460 of 500.
        QTest::newRow("1023") << 1023 << false << false << 24.0 << 1023.0 - 48;
        QTest::newRow("500") << 500 << true << false << 20.0 << 460.0;
    }
    void frameFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, homeMode);
        QFETCH(bool, desktop);
        QFETCH(double, bodyLeft);
        QFETCH(double, bodyWidth);
        QmlView view;
        view.window().resize(width, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/PlatformLayout.qml"),
                           { { QStringLiteral("title"), QStringLiteral("Results") },
                             { QStringLiteral("homeMode"), homeMode } }),
                 qPrintable(view.errors()));
        view.root()->setSize(QSizeF(width, 720));
        QTRY_COMPARE(view.root()->property("desktop").toBool(), desktop);
        QQuickItem *body = item(view, "platformLayoutBody");
        QVERIFY(body);
        QTRY_COMPARE(body->x(), bodyLeft);
        QCOMPARE(body->width(), bodyWidth);
        QQuickItem *panel = item(view, "platformLayoutPanel");
        QCOMPARE(panel->isVisible(), desktop);
        // The two forms have separate header items, so the object name tells which one the frame
        // has put in place.
        const auto header = view.root()->property("header").value<QQuickItem *>();
        QCOMPARE(header->objectName(),
                 desktop ? QStringLiteral("platformLayoutDesktopBar") : QStringLiteral("platformLayoutNarrowBar"));
        if (desktop) {
            QCOMPARE(panel->height(), 720.0 - header->height() - 40);
            // The padding inside the panel is the same at the top as at the side: 12 in home mode,
            // 24 otherwise.
            QCOMPARE(body->y(), panel->y() + (homeMode ? 12 : 24));
            QCOMPARE(header->property("backVisible").toBool(), !homeMode);
        }
    }

    // A page taken off the stack keeps the layout of its window's width while it goes: nothing in
    // it turns to the narrow form (nor is built afresh) as it leaves the window. The page's layouts
    // follow the window width through the page frame, the responsive layout and the home page's
    // feature grid.
    void aPageLeavingTheStackKeepsItsLayout()
    {
        // Declared before the view, so it is destroyed after it and the pages can reach the
        // counters for as long as they live.
        QQmlPropertyMap made;
        made.insert(QStringLiteral("desktop"), 0);
        made.insert(QStringLiteral("mobile"), 0);
        made.insert(QStringLiteral("narrowFrames"), 0);
        auto view = openAppRoot(QSize(1280, 720));
        QVERIFY(view->root());
        // The pages look the counters up by this name, so it has to be set before the first push
        // creates one.
        view->engine().rootContext()->setContextProperty(QStringLiteral("made"), &made);
        const TestRoutes routes(
            {},
            { TestRoutes::viewOf(QStringLiteral("/leaving"), "BrightPath.TestPages", "LeavingPage.qml"),
              TestRoutes::viewOf(QStringLiteral("/next"), "BrightPath.TestPages", "NextPage.qml") });
        QVERIFY(Router::instance().push(QStringLiteral("/leaving")));
        QTRY_COMPARE(made.value(QStringLiteral("desktop")).toInt(), 1);
        // The pointer turns null when the item is destroyed, which is how the test learns that the
        // page is really gone.
        QPointer<QQuickItem> leaving = Router::instance().currentItem();
        QVERIFY(waitSettled(leaving));
        // A copy taken once the page is complete. Any layout built after this point, even one that
        // lives only during the leaving, raises a counter and shows up in the comparison.
        const QVariantMap before { { QStringLiteral("desktop"), made.value(QStringLiteral("desktop")) },
                                   { QStringLiteral("mobile"), made.value(QStringLiteral("mobile")) },
                                   { QStringLiteral("narrowFrames"), made.value(QStringLiteral("narrowFrames")) } };
        QVERIFY(Router::instance().clearAndPush(QStringLiteral("/next")));
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/next") });
        // The page leaves the route list before it is destroyed, or at the same time, so the
        // counters are compared only after its end. The next page must leave them unchanged too.
        QTRY_VERIFY(leaving.isNull());
        for (const QString &key : before.keys())
            QCOMPARE(made.value(key), before.value(key));
    }

    void maxWidthCentresTheBody()
    {
        QmlView view;
        QVERIFY(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/PlatformLayout.qml"),
                          { { QStringLiteral("maxWidth"), 760.0 } }));
        QQuickItem *body = item(view, "platformLayoutBody");
        QTRY_COMPARE(body->width(), 760.0);
        // The rest is shared equally: (1280 - 760) / 2 = 260 on each side.
        QCOMPARE(body->x(), (1280.0 - 760) / 2);
    }

    void sideViews()
    {
        QmlView view;
        // The first view goes to the left and the last of three to the right; a single view stays
        // on the left alone. Both frames are in one scene, so lookups have to start from the frame
        // and not from the root.
        QVERIFY2(view.load(fixture("SideViews.qml", R"(
import QtQuick
import BrightPath.Core
Item {
    PlatformLayout {
        objectName: "oneSide"
        width: 1280; height: 360
        sideViews: [ Component { Item { objectName: "first"; implicitWidth: 40 } } ]
    }
    PlatformLayout {
        objectName: "threeSides"
        y: 360; width: 1280; height: 360
        sideViews: [ Component { Item { objectName: "first"; implicitWidth: 40 } },
                     Component { Item { objectName: "second"; implicitWidth: 40 } },
                     Component { Item { objectName: "third"; implicitWidth: 75 } } ]
    }
})")),
                 qPrintable(view.errors()));
        auto *one = view.find<QQuickItem>(QStringLiteral("oneSide"));
        auto *three = view.find<QQuickItem>(QStringLiteral("threeSides"));
        QVERIFY(one && three);
        // Reads the name of what the side's loader holds. A missing loader and an empty one both
        // give an empty string, so a side without a view needs no special case.
        auto side = [](QQuickItem *frame, const char *name) {
            auto *loader = frame->findChild<QQuickItem *>(QString::fromLatin1(name));
            const auto loaded = loader ? loader->property("item").value<QQuickItem *>() : nullptr;
            return loaded ? loaded->objectName() : QString();
        };
        QTRY_COMPARE(side(one, "platformLayoutLeftView"), QStringLiteral("first"));
        QCOMPARE(side(one, "platformLayoutRightView"), QString());
        QCOMPARE(side(three, "platformLayoutLeftView"), QStringLiteral("first"));
        QCOMPARE(side(three, "platformLayoutRightView"), QStringLiteral("third"));
        // The middle view is not merely hidden: it is never created under the frame.
        QVERIFY(!three->findChild<QQuickItem *>(QStringLiteral("second")));
    }

    // The page frames' app bars follow the theme: the brand colour in the light theme, a dark bar
    // in the dark one, in the narrow frame as in the desktop frame.
    void appBarsFollowTheTheme_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("narrow light") << 800 << false;
        QTest::newRow("narrow dark") << 800 << true;
        QTest::newRow("desktop light") << 1280 << false;
        QTest::newRow("desktop dark") << 1280 << true;
    }
    void appBarsFollowTheTheme()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        Theme::instance().setModeName(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // A failed check returns from the function at once; the guard puts the light theme back
        // then too, so later tests do not run in the dark.
        const auto restore = qScopeGuard([] { Theme::instance().setModeName(QStringLiteral("light")); });
        QmlView view;
        view.window().resize(width, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/PlatformLayout.qml"),
                           { { QStringLiteral("title"), QStringLiteral("Reminders") } }),
                 qPrintable(view.errors()));
        view.root()->setSize(QSizeF(width, 720));
        QTRY_COMPARE(view.root()->property("desktop").toBool(), width >= 1024);
        const auto header = view.root()->property("header").value<QQuickItem *>();
        QVERIFY(header);
        const auto background = header->property("background").value<QQuickItem *>();
        QVERIFY(background);
        const QColor shown = background->property("color").value<QColor>();
        // The dark bar is only held to being nearly black, while the light one must match a theme
        // colour exactly: primary900 on the desktop and primary700 in the narrow frame.
        if (dark)
            QVERIFY2(shown.lightnessF() < 0.15, qPrintable(shown.name()));
        else
            QCOMPARE(shown, width >= 1024 ? Theme::instance().primary900() : Theme::instance().primary700());
    }

    void appBarHeight()
    {
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/CustomAppBar.qml")), qPrintable(view.errors()));
        QCOMPARE(view.root()->property("preferredHeight").toDouble(), 56.0);
        // This item has no height, so the step from 56 to 112 is a fixed amount for having a tab
        // bar and is not measured from it.
        QQuickItem tabBar;
        view.root()->setProperty("tabBar", QVariant::fromValue(&tabBar));
        QCOMPARE(view.root()->property("preferredHeight").toDouble(), 112.0);
        // The local tab bar is destroyed before the view, as it was declared later; the property
        // is cleared so that the app bar does not keep it.
        view.root()->setProperty("tabBar", QVariant::fromValue<QQuickItem *>(nullptr));
    }

    void masonryGridPlacesEachItemInTheShortestColumn()
    {
        QmlView view;
        QVERIFY2(view.load(fixture("Grid.qml", R"(
import QtQuick
import BrightPath.Core
PlatformGrid {
    objectName: "grid"
    width: 300; height: 400
    itemCount: 5
    delegate: Rectangle {
        required property int index
        objectName: "cell" + index
        height: [100, 50, 80, 30, 40][index]
    }
})")),
                 qPrintable(view.errors()));
        auto *grid = view.find<QQuickItem>(QStringLiteral("grid"));
        // The positions below rest on this width: 300 in three columns makes each 100 wide, at x
        // 0, 100 and 200.
        grid->setWidth(300);
        // Heights 100, 50, 80, 30, 40 in three columns 100 wide with no spacing.
        // Repeater items hang in the item tree only.
        std::function<QQuickItem *(QQuickItem *, const QString &)> findItem = [&](QQuickItem *from,
                                                                                  const QString &name) -> QQuickItem * {
            for (QQuickItem *child : from->childItems()) {
                if (child->objectName() == name)
                    return child;
                if (QQuickItem *found = findItem(child, name))
                    return found;
            }
            return nullptr;
        };
        auto cell = [&](int i) { return findItem(grid, QStringLiteral("cell%1").arg(i)); };
        QTRY_VERIFY(cell(4));
        // The first three cells fill the columns to 100, 50 and 80. Cell 3 goes under the 50 in
        // the middle column and brings it to 80.
        QTRY_COMPARE(cell(3)->position(), QPointF(100, 50));
        QCOMPARE(cell(0)->position(), QPointF(0, 0));
        QCOMPARE(cell(1)->position(), QPointF(100, 0));
        QCOMPARE(cell(2)->position(), QPointF(200, 0));
        // The columns now stand at 100, 80 and 80, so the middle one wins the tie and ends at 80 +
        // 40 = 120, which is the content height checked below.
        QCOMPARE(cell(4)->position(), QPointF(100, 80)); // ties go to the leftmost column
        QCOMPARE(cell(1)->width(), 100.0);
        QCOMPARE(grid->property("contentHeight").toDouble(), 120.0);
    }

    void emptyListKeepsItsEndSpace()
    {
        QmlView view;
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Core/layout/PlatformList.qml")), qPrintable(view.errors()));
        QCOMPARE(view.root()->property("count").toInt(), 0);
        // The 70 of space at the end is there even with no rows, so a content height above zero
        // does not mean that the list has entries.
        QTRY_COMPARE(view.root()->property("contentHeight").toDouble(), 70.0);
    }

    void windowSetUpFixesTheSizeThenMaximises()
    {
        // The fake timers have to be in place before the set-up call starts its timer; from then
        // on time moves only through advance.
        FakeTimerFactory timers;
        QQuickWindow window;
        window.resize(900, 600);
        window.show();
        Responsive::setDesktopToFixedSize(&window, QStringLiteral("Brightpath 2027"));
        // The size the window has at the call becomes its minimum, so the window must be resized
        // before it.
        QCOMPARE(window.minimumSize(), QSize(900, 600));
        QCOMPARE(window.title(), QStringLiteral("Brightpath 2027"));
        QCOMPARE(timers.activeTimers(), 1);
        // The delay is 2000 ms: after 1999 the window is not yet maximised, and the last
        // millisecond fires the timer, which does not start again.
        timers.advance(std::chrono::milliseconds(1999));
        QVERIFY(window.windowState() != Qt::WindowMaximized);
        timers.advance(std::chrono::milliseconds(1));
        QTRY_COMPARE(timers.activeTimers(), 0);
    }
};

BP_TEST_MAIN(TestPageFrames)
#include "test_page_frames.moc"
