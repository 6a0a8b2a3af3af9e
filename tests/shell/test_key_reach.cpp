#include "contrast_ratio.h"
#include "fake_dashboard_sources.h"
#include "key_reach_arguments_keyargs1.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "routed_root.h"
#include "stand_in_server.h"
#include "temporary_prefs.h"
#include "test_wait.h"
#include "content/content_install.h"
#include "core/core_install.h"
#include "core/dialogs/dialog_service.h"
#include "core/platform/platform_folders.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/state/shell_state.h"
#include "core/theme/app_theme.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "progress/progress_install.h"
#include "shell/home/background_actions_handler.h"
#include "test_registry.h"

#include <QHash>
#include <QImage>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

namespace {

// A route of the table and the argument it is opened with (invalid: none).
struct KeyReachPage
{
    QString route;
    QVariant argument;
};

// The routes this test does not open, each with the reason. Every other route of the table is
// opened; a route that is in neither (a new page) fails keyReachCoversEveryRoute.
const QHash<QString, QString> &keyReachPagesNotOpened()
{
    static const QHash<QString, QString> pages {
        { QStringLiteral("/"), QStringLiteral("the splash page replaces itself by the first page as it starts") },
    };
    return pages;
}

// The argument types of routes this test does not build yet: records made from installed content,
// a running exam or a game in play. Their pages are not walked here (each is named in
// keyReachCoversEveryRoute's output) until a fixture builds their argument.
bool keyReachArgumentNotBuilt(const QString &typeName)
{
    static const QSet<QString> types {
        QStringLiteral("Thread"),
        QStringLiteral("CoursePerformanceDto"),
        QStringLiteral("CourseTopicPerformance"),
        QStringLiteral("SpeedChallengeController"),
        QStringLiteral("SpeedChallengeResult"),
        QStringLiteral("MathsSprintController"),
        QStringLiteral("MathsSprintResult"),
        QStringLiteral("TopicPerformancePageArgs"),
        QStringLiteral("GuidanceState"),
    };
    return types.contains(typeName);
}

// The argument each route that takes one is opened with; a route whose argument is built from
// content it cannot have here is in keyReachPagesNotOpened.
std::optional<QVariant> keyReachArgument(const RouteEntry &route)
{
    if (route.kind != RouteArgumentKind::Required)
        return QVariant();
    if (route.typeName == QLatin1String("int"))
        return QVariant(1);
    if (route.typeName == QLatin1String("String"))
        return QVariant(QStringLiteral("key-reach"));
    if (route.typeName == QLatin1String("Map"))
        return QVariant(QVariantMap());
    if (route.typeName == QLatin1String("List"))
        return QVariant(QVariantList());
    if (std::optional<QVariant> examSide = keyReachExamSideArgument(route))
        return examSide;
    return std::nullopt;
}

// Items that a click or tap sets off: buttons and delegates, and mouse areas and tap handlers that
// something listens to.
bool signalHeard(const QObject *object, const char *signature)
{
    // QObject::isSignalConnected is protected; it also sees QML's handlers (onClicked).
    struct Peek : QObject
    {
        static bool heard(const QObject *o, const QMetaMethod &m)
        {
            return static_cast<const Peek *>(o)->isSignalConnected(m);
        }
    };
    const int index = object->metaObject()->indexOfSignal(signature);
    return index >= 0 && Peek::heard(object, object->metaObject()->method(index));
}

bool keyReachShown(QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (!at->isVisible() || at->opacity() <= 0.01)
            return false;
    }
    return item->isEnabled() && item->width() > 1 && item->height() > 1;
}

// The item a click sets something off through, or nullptr: the control itself, the item of a
// mouse area, the item a tap handler sits on.
void collectClickables(QQuickItem *item, QList<QQuickItem *> &found)
{
    if (!item->isVisible() || item->opacity() <= 0.01)
        return;
    if (item->inherits("QQuickScrollBar") || item->inherits("QQuickScrollIndicator"))
        return;
    if (keyReachShown(item)) {
        if (item->inherits("QQuickAbstractButton")) {
            found.append(item);
        } else if (item->inherits("QQuickMouseArea")) {
            // A mouse area's own "enabled" (not the item's) says whether it takes clicks; one that
            // takes only the mouse's back and forward buttons answers them as the keys' Back does.
            const int accepted = item->property("acceptedButtons").toInt();
            const bool buttons = (accepted & ~(Qt::BackButton | Qt::ForwardButton)) != Qt::NoButton
                && item->property("enabled").toBool();
            if (buttons
                && (signalHeard(item, "clicked(QQuickMouseEvent*)") || signalHeard(item, "pressed(QQuickMouseEvent*)")
                    || signalHeard(item, "released(QQuickMouseEvent*)")
                    || signalHeard(item, "doubleClicked(QQuickMouseEvent*)")))
                found.append(item);
        } else {
            for (QObject *child : item->children()) {
                if (child->inherits("QQuickTapHandler") && child->property("enabled").toBool()
                    && (signalHeard(child, "tapped(QEventPoint,Qt::MouseButton)")
                        || signalHeard(child, "singleTapped(QEventPoint,Qt::MouseButton)")
                        || signalHeard(child, "doubleTapped(QEventPoint,Qt::MouseButton)"))) {
                    found.append(item);
                    break;
                }
            }
        }
    }
    for (QQuickItem *child : item->childItems())
        collectClickables(child, found);
}

// Whether a busy indicator turns, shown, below the item.
bool keyReachTurning(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    if (item->inherits("QQuickBusyIndicator") && item->property("running").toBool() && itemShown(item))
        return true;
    const QList<QQuickItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(), keyReachTurning);
}

// The dialog that holds the window's keys: the item of the overlay that the focus is in.
QQuickItem *keyReachDialog(QQuickWindow &window)
{
    for (QQuickItem *at = window.activeFocusItem(); at; at = at->parentItem()) {
        if (at->parentItem() && at->parentItem()->inherits("QQuickOverlay"))
            return at;
    }
    return nullptr;
}

bool isAncestor(QQuickItem *ancestor, QQuickItem *item)
{
    for (QQuickItem *at = item; at; at = at->parentItem()) {
        if (at == ancestor)
            return true;
    }
    return false;
}

// How an item is named in a failure: its objectName, else its type, with the text it shows.
QString keyReachName(QQuickItem *item)
{
    QString name = item->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(item->metaObject()->className());
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        name += QStringLiteral(" \"%1\"").arg(text.left(30));
    return name;
}

// How many pixels of the region differ between the two pictures by at least 3:1.
int pixelsApart(const QImage &one, const QImage &other, const QRect &region)
{
    int apart = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QRgb a = one.pixel(x, y), b = other.pixel(x, y);
            if (a != b && measuredContrast(QColor(a), QColor(b)) >= 3.0)
                ++apart;
        }
    }
    return apart;
}

// The control's box on the window with a margin for a ring drawn around it, in the picture's pixels.
QRect keyReachRegion(QQuickItem *item, const QImage &picture, qreal ratio)
{
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(-6, -6, 6, 6);
    const QRect pixels(QPoint(qFloor(box.left() * ratio), qFloor(box.top() * ratio)),
                       QPoint(qCeil(box.right() * ratio) - 1, qCeil(box.bottom() * ratio) - 1));
    return pixels & picture.rect();
}

// What a row found: the controls no Tab reached, and the focus stops that draw no change.
struct KeyReachFindings
{
    QStringList unreached;
    QStringList unseen;
    QString trap;
    // The walk went through a dialog open over the page.
    bool overDialog = false;
};

// Findings that another branch fixes, by route (and width, 0 for every width): the lead removes
// an entry once that branch is in. An entry that no longer matches fails, so the list stays exact.
struct KnownFinding
{
    const char *route;
    int width;
    const char *finding;
};
const QList<KnownFinding> &fixedOnItsOwnBranch()
{
    static const QList<KnownFinding> known {};
    return known;
}

// Findings of this test that are not fixed yet, each named with its page, width (0: all) and theme
// ("": both) so that it stays in sight; an entry that no longer matches fails like the list above.
struct OpenFinding
{
    const char *route;
    int width;
    const char *theme;
    const char *finding;
};
const QList<OpenFinding> &stillOpen()
{
    static const QList<OpenFinding> open {};
    return open;
}

}

// Every page of the route table by the keys alone, at 420, 600 and 1280 px in both themes: Tab
// reaches every control a click or tap sets off, and each focus stop draws a change of at least
// 3:1 against the same control unfocused.
class TestKeyReach : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataRoot;
    // Every server the pages ask: it knows no path, so that each page shows what it shows without
    // its server's answer.
    StandInServer _server;
    std::unique_ptr<TemporaryPrefs> _prefs;
    std::unique_ptr<MemoryPackageStores> _stores;
    std::unique_ptr<AppState> _appState;
    std::unique_ptr<ShellState> _state;
    std::unique_ptr<FakeDashboardSources> _dashboardSources;
    std::unique_ptr<RoutedRoot> _root;
    int _rootWidth = 0;

    static std::shared_ptr<Package> keyReachPackage()
    {
        auto package = std::make_shared<Package>();
        package->id = 4;
        package->display_name = QStringLiteral("JAMB UTME");
        ExamContent content;
        content.id = 1;
        content.exam_name = QStringLiteral("Exam 1");
        package->exam_contents.push_back(content);
        return package;
    }

    static void pageRows()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("dark");
        for (const RouteEntry &route : RouteGenerator::routes()) {
            if (route.module.isEmpty() || keyReachPagesNotOpened().contains(route.name) || !keyReachArgument(route))
                continue;
            for (bool dark : { false, true })
                QTest::newRow(qPrintable(route.name + (dark ? QStringLiteral(" dark") : QStringLiteral(" light"))))
                    << route.name << dark;
        }
    }

    RoutedRoot &rootAt(int width)
    {
        if (!_root || _rootWidth != width) {
            _root.reset();
            _root = std::make_unique<RoutedRoot>(QSize(width, 720));
            _rootWidth = width;
        }
        return *_root;
    }

    // Opens the page, walks it by Tab and gives what it found.
    KeyReachFindings walkPage(const QString &routeName, int width, bool dark)
    {
        KeyReachFindings findings;
        Theme::instance().setModeName(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        RoutedRoot &root = rootAt(width);
        if (!routeName.isEmpty() && !root.loaded()) {
            findings.trap = QStringLiteral("the root view did not load: ") + root.view().errors();
            return findings;
        }
        // No route: the page on top, as it is.
        if (!routeName.isEmpty()) {
            const RouteEntry *route = RouteGenerator::find(routeName);
            Router::instance().push(routeName, *keyReachArgument(*route));
        }
        QQuickWindow &window = root.window();
        if (!root.settle() || !waitSettled(root.top()))
            qWarning() << "the page did not settle";
        // A load under way shows a turning indicator: wait for it to end where it does.
        testwait::until([&root] { return !keyReachTurning(root.top()); }, 3000);
        // A dialog open over the page is walked once it has come in and holds the keys.
        if (DialogService::instance().isDialogOpen()) {
            testwait::until([&window] { return keyReachDialog(window) != nullptr; }, 5000);
            if (QQuickItem *dialog = keyReachDialog(window))
                waitSettled(dialog);
        }
        waitPostedEvents();

        // Where the keys go: a dialog open over the page holds them.
        QQuickItem *scope = DialogService::instance().isDialogOpen() ? window.contentItem() : root.top();
        QList<QQuickItem *> clickables;
        collectClickables(scope, clickables);
        // Below a dialog the page's controls wait for it to close: the page is walked after it.
        findings.overDialog = scope != root.top();
        if (findings.overDialog)
            clickables.removeIf([&root](QQuickItem *item) { return isAncestor(root.top(), item); });

        QList<QQuickItem *> stops;
        QSet<QString> looked;
        // Where the focus goes while a control is pictured without it: an item that draws nothing.
        QQuickItem elsewhere(window.contentItem());
        const qreal ratio = window.effectiveDevicePixelRatio();
        const int most = std::min(300, 3 * int(clickables.size()) + 30);
        for (int step = 0; step < most; ++step) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QQuickItem *focused = window.activeFocusItem();
            if (!focused)
                continue;
            if (stops.contains(focused)) {
                if (focused != stops.first())
                    findings.trap = QStringLiteral("Tab goes round from %1 back to %2 and never reaches the rest")
                                        .arg(keyReachName(stops.last()), keyReachName(focused));
                break;
            }
            stops.append(focused);
            // The focus shown: the control's pixels focused against the same unfocused, once for
            // each kind of control of the page.
            const QString kind = QString::fromLatin1(focused->metaObject()->className());
            if (looked.contains(kind) || !keyReachShown(focused))
                continue;
            looked.insert(kind);
            waitPostedEvents();
            const QImage withFocus = window.grabWindow();
            elsewhere.forceActiveFocus();
            waitPostedEvents();
            const QImage without = window.grabWindow();
            focused->forceActiveFocus(Qt::TabFocusReason);
            waitPostedEvents();
            const QRect region = keyReachRegion(focused, withFocus, ratio);
            if (withFocus.size() == without.size() && pixelsApart(withFocus, without, region) < 12) {
                findings.unseen << keyReachName(focused);
                if (qEnvironmentVariableIsSet("KR_DUMP")) {
                    withFocus.copy(region).save(QStringLiteral("/tmp/kr_%1_on.png").arg(findings.unseen.size()));
                    without.copy(region).save(QStringLiteral("/tmp/kr_%1_off.png").arg(findings.unseen.size()));
                }
            }
        }
        for (QQuickItem *clickable : clickables) {
            bool reached = false;
            for (QQuickItem *stop : stops) {
                if (isAncestor(stop, clickable) || isAncestor(clickable, stop)) {
                    reached = true;
                    break;
                }
            }
            if (!reached)
                findings.unreached << keyReachName(clickable);
        }
        findings.unreached.removeDuplicates();
        return findings;
    }

    void checkPage(int width)
    {
        QFETCH(QString, route);
        QFETCH(bool, dark);
        KeyReachFindings findings = walkPage(route, width, dark);
        // A dialog the page opens by itself (a result's overview) holds the keys; closed as the
        // learner closes it, the page below is walked too.
        if (findings.overDialog) {
            while (DialogService::instance().isDialogOpen())
                DialogService::instance().closeTop();
            const KeyReachFindings below = walkPage(QString(), width, dark);
            findings.unreached << below.unreached;
            findings.unseen << below.unseen;
            if (findings.trap.isEmpty())
                findings.trap = below.trap;
        }
        QStringList failures;
        if (!findings.trap.isEmpty())
            failures << findings.trap;
        for (const QString &name : findings.unreached)
            failures << QStringLiteral("never reached by Tab: ") + name;
        for (const QString &name : findings.unseen)
            failures << QStringLiteral("focus drawn below 3:1: ") + name;
        for (const KnownFinding &known : fixedOnItsOwnBranch()) {
            if (route != QLatin1String(known.route) || (known.width != 0 && known.width != width))
                continue;
            const qsizetype before = failures.size();
            failures.erase(std::remove_if(failures.begin(), failures.end(),
                                          [&known](const QString &failure) {
                                              return failure.contains(QLatin1String(known.finding));
                                          }),
                           failures.end());
            if (failures.size() == before)
                failures << QStringLiteral("no longer found, take it off the list fixed on its own branch: ")
                        + QLatin1String(known.finding);
        }
        for (const OpenFinding &open : stillOpen()) {
            const QString theme = QLatin1String(open.theme);
            if (route != QLatin1String(open.route) || (open.width != 0 && open.width != width)
                || (!theme.isEmpty() && theme != (dark ? QLatin1String("dark") : QLatin1String("light"))))
                continue;
            const qsizetype before = failures.size();
            failures.erase(std::remove_if(failures.begin(), failures.end(),
                                          [&open](const QString &failure) {
                                              return failure.contains(QLatin1String(open.finding));
                                          }),
                           failures.end());
            if (failures.size() == before)
                failures << QStringLiteral("no longer found, take it off the open list: ")
                        + QLatin1String(open.finding);
        }
        Router::instance().popUntil(QStringLiteral("start"));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QStringLiteral("\n  "))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        for (const char *server : { "BP_MAIN_SERVER", "BP_CONTENT_SERVER", "BP_MAIN_WEB_HOST" })
            qputenv(server, _server.url(QStringLiteral("/")).toString().toUtf8());
        qputenv("BP_DATA_ROOT", _dataRoot.filePath(QStringLiteral("root")).toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        _prefs = std::make_unique<TemporaryPrefs>();
        installCore();
        installContent();
        installProgress();
        awaitTask(_prefs->prefs.saveActiveUserId(QStringLiteral("usr_a")));
        _stores = std::make_unique<MemoryPackageStores>();
        _stores->subjects[1] = { { QStringLiteral("1"), QStringLiteral("English") } };
        _appState = std::make_unique<AppState>();
        _appState->package = keyReachPackage();
        _appState->packageSetting = std::make_shared<PackageSetting>(4);
        AppState::setInstance(_appState.get());
        _state = std::make_unique<ShellState>();
        ShellState::setInstance(_state.get());
        _dashboardSources = std::make_unique<FakeDashboardSources>();
        _dashboardSources->subjects = _stores->subjects[1];
        BackgroundActionsHandler::Sources actions;
        actions.isFirstLaunch = [] { return false; };
        BackgroundActionsHandler::setDefaultSources(std::move(actions));
    }
    void cleanup()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        Theme::instance().setModeName(QStringLiteral("light"));
    }
    void cleanupTestCase()
    {
        _root.reset();
        BackgroundActionsHandler::setDefaultSources({});
        _dashboardSources.reset();
        ShellState::setInstance(nullptr);
        AppState::setInstance(nullptr);
        _state.reset();
        _appState.reset();
        _stores.reset();
        _prefs.reset();
    }

    // Every route of the table is walked here or named with the reason it is not.
    void keyReachCoversEveryRoute()
    {
        QStringList missed;
        QStringList notBuilt;
        for (const RouteEntry &route : RouteGenerator::routes()) {
            if (route.module.isEmpty() || keyReachPagesNotOpened().contains(route.name) || keyReachArgument(route))
                continue;
            const QString named = route.name + QStringLiteral(" (") + route.typeName + QLatin1Char(')');
            if (keyReachArgumentNotBuilt(route.typeName))
                notBuilt << named;
            else
                missed << named;
        }
        if (!notBuilt.isEmpty())
            qInfo().noquote() << "not walked, their argument not built yet:" << notBuilt.join(QStringLiteral(", "));
        QVERIFY2(missed.isEmpty(),
                 qPrintable(QStringLiteral("opened with no argument built and not named: ")
                            + missed.join(QStringLiteral(", "))));
    }

    void pagesAt420_data() { pageRows(); }
    void pagesAt420() { checkPage(420); }
    void pagesAt600_data() { pageRows(); }
    void pagesAt600() { checkPage(600); }
    void pagesAt1280_data() { pageRows(); }
    void pagesAt1280() { checkPage(1280); }
};

BP_TEST_MAIN(TestKeyReach)
#include "test_key_reach.moc"
