#include "contrast_ratio.h"
#include "fake_dashboard_sources.h"
#include "key_reach_exam_arguments.h"
#include "key_reach_more_arguments.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "recording_link_opener.h"
#include "routed_root.h"
#include "stand_in_server.h"
#include "temporary_prefs.h"
#include "test_wait.h"
#include "content/content_install.h"
#include "core/core_install.h"
#include "core/dialogs/dialog_service.h"
#include "core/network/network_request.h"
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
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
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
    static const QSet<QString> types {};
    return types.contains(typeName);
}

// The argument each route that takes one is opened with; a route whose argument is built from
// content it cannot have here is in keyReachPagesNotOpened.
std::optional<QVariant> keyReachArgument(const RouteEntry &route)
{
    if (route.kind != RouteArgumentKind::Required)
        return QVariant();
    if (std::optional<QVariant> study = keyReachStudyArgument(route))
        return study;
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

// The clickables a focus stop answers for: itself, those inside it that no other stop holds, and
// the one it stands in when it is that one's only stop.
QList<QQuickItem *> keyReachOwnedClickables(QQuickItem *stop, const QList<QPointer<QQuickItem>> &clickables,
                                            const QList<QPointer<QQuickItem>> &stops)
{
    const auto otherStop = [&](const std::function<bool(QQuickItem *)> &where) {
        return std::any_of(stops.begin(), stops.end(),
                           [&](const QPointer<QQuickItem> &other) { return other && other != stop && where(other); });
    };
    QList<QQuickItem *> owned;
    for (QQuickItem *clickable : clickables) {
        if (!clickable)
            continue;
        if (clickable == stop)
            owned << clickable;
        else if (isAncestor(stop, clickable)) {
            if (!otherStop([&](QQuickItem *other) { return isAncestor(stop, other) && isAncestor(other, clickable); }))
                owned << clickable;
        } else if (isAncestor(clickable, stop)) {
            if (!otherStop([&](QQuickItem *other) { return isAncestor(clickable, other); }))
                owned << clickable;
        }
    }
    return owned;
}

// The popups open below the item (menus, drop-down lists, dialogs), tool tips aside: a tool tip
// comes with the focus or the pointer, not with a key.
void keyReachOpenPopups(QQuickItem *item, QList<QPointer<QObject>> &open)
{
    if (!item || !item->isVisible())
        return;
    if (item->inherits("QQuickPopupItem")) {
        QObject *popup = item->parent();
        if (popup && !popup->inherits("QQuickToolTip"))
            open << popup;
        return;
    }
    for (QQuickItem *child : item->childItems())
        keyReachOpenPopups(child, open);
}

QList<QPointer<QObject>> keyReachOpenPopups(QQuickWindow &window)
{
    QList<QPointer<QObject>> open;
    keyReachOpenPopups(window.contentItem(), open);
    return open;
}

// What a row found: the controls no Tab reached, and the focus stops that draw no change.
struct KeyReachFindings
{
    QStringList unreached;
    QStringList unseen;
    QStringList unpressed;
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

// Counts what a click sets off, heard on the clickables a key pressed: their click, tap, toggle,
// trigger or activation signals (and a mouse area's press, which no key sends).
class KeyReachPressHeard : public QObject
{
    Q_OBJECT

public:
    int heard = 0;

    void listen(QObject *sender)
    {
        const bool button = sender->inherits("QQuickAbstractButton");
        static const QSet<QByteArray> clicks { "clicked", "toggled",      "triggered",    "activated",
                                               "tapped",  "singleTapped", "doubleTapped", "doubleClicked" };
        static const QSet<QByteArray> mousePresses { "pressed", "released" };
        const QMetaObject *meta = sender->metaObject();
        const int hear = metaObject()->indexOfMethod("hear()");
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            if (clicks.contains(method.name()) || (!button && mousePresses.contains(method.name())))
                QMetaObject::connect(sender, i, this, hear);
        }
        if (auto *item = qobject_cast<QQuickItem *>(sender)) {
            for (QObject *child : item->children()) {
                if (child->inherits("QQuickTapHandler"))
                    listen(child);
            }
        }
    }

    // Also the signals the control's own QML declares (a row's optionChosen, a swatch's tapped):
    // what its click handler and its keys both send on. Changes of its properties do not count.
    void listenToDeclared(QObject *control)
    {
        const int hear = metaObject()->indexOfMethod("hear()");
        for (const QMetaObject *meta = control->metaObject(); meta; meta = meta->superClass()) {
            if (!QByteArray(meta->className()).contains("_QML"))
                continue;
            for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
                const QMetaMethod method = meta->method(i);
                if (method.methodType() == QMetaMethod::Signal && !method.name().endsWith("Changed"))
                    QMetaObject::connect(control, i, this, hear);
            }
        }
    }

    Q_INVOKABLE void hear() { ++heard; }
};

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
    // Links a key opens are kept here, not handed to the desktop.
    RecordingLinkOpener _links;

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

    // Every page in one theme (a CTest entry each, to keep every entry short on a busy machine).
    static void pageRows(bool dark)
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("dark");
        for (const RouteEntry &route : RouteGenerator::routes()) {
            if (route.module.isEmpty() || keyReachPagesNotOpened().contains(route.name) || !keyReachArgument(route))
                continue;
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

    // Opens the route over the page below with a new argument (none: the page on top, as it is)
    // and waits until it shows what it loads, and the dialog it opens by itself has come in.
    void openForKeys(const QString &routeName)
    {
        RoutedRoot &root = *_root;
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
    }

    // The controls a click sets off where the keys go: a dialog open over the page holds them,
    // and the page's controls below it wait for it to close. Whether a dialog holds them.
    bool keyClickables(QList<QQuickItem *> &clickables)
    {
        RoutedRoot &root = *_root;
        QQuickItem *scope = DialogService::instance().isDialogOpen() ? root.window().contentItem() : root.top();
        collectClickables(scope, clickables);
        const bool overDialog = scope != root.top();
        if (overDialog)
            clickables.removeIf([&root](QQuickItem *item) { return isAncestor(root.top(), item); });
        return overDialog;
    }

    // The page opened anew over the first page, with its clickables and the focus stops Tab
    // reaches on it, in order.
    void reopenForPress(const QString &routeName, bool belowDialog, QPointer<QQuickItem> &page,
                        QList<QPointer<QQuickItem>> &clickables, QList<QPointer<QQuickItem>> &stops)
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        keepFirstPage();
        Router::instance().popUntil(QStringLiteral("start"));
        openForKeys(routeName);
        // The page below the dialog it opens by itself: the dialog closed as the learner closes it.
        if (belowDialog) {
            while (DialogService::instance().isDialogOpen())
                DialogService::instance().closeTop();
            openForKeys(QString());
        }
        page = _root->top();
        QList<QQuickItem *> found;
        keyClickables(found);
        clickables = QList<QPointer<QQuickItem>>(found.begin(), found.end());
        stops.clear();
        QQuickWindow &window = _root->window();
        const int most = std::min(300, 3 * int(found.size()) + 30);
        for (int step = 0; step < most; ++step) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QQuickItem *focused = window.activeFocusItem();
            if (!focused || focused == page)
                continue;
            if (stops.contains(focused))
                break;
            stops.append(focused);
        }
    }

    // The first page under the walked pages, made anew where a key replaced it (a page that
    // starts the home page afresh, a sign-out). Whether it was made anew.
    bool keepFirstPage()
    {
        if (Router::instance().routeNames().value(0) == QLatin1String("start"))
            return false;
        const int width = _rootWidth;
        _root.reset();
        rootAt(width);
        return true;
    }

    // What the keys set off has ended: the requests they sent have come back, and the messages
    // their answers showed are closed, so that no snack bar covers the next page walked. Whether
    // every request came back.
    bool settleAfterPresses()
    {
        QNetworkAccessManager &network = NetworkRequest::accessManager();
        const bool answered =
            testwait::until(
                [&network] {
                    const QList<QNetworkReply *> replies = network.findChildren<QNetworkReply *>();
                    return std::all_of(replies.begin(), replies.end(),
                                       [](const QNetworkReply *reply) { return reply->isFinished(); });
                },
                10000)
            < 10000;
        waitPostedEvents();
        QQuickItem *bar = itemNamed(_root->window().contentItem(), QStringLiteral("snackBar"));
        QQuickItem *host = bar ? bar->parentItem() : nullptr;
        for (int shown = 0; host && shown < 50 && host->property("showing").toBool(); ++shown)
            QMetaObject::invokeMethod(host, "close", Q_ARG(QVariant, false));
        return answered;
    }

    // The page as it was before a key: the dialogs and popups the key opened closed, the pages it
    // opened over the page closed.
    void putBackAfterPress(QQuickItem *page, int depth, bool dialogBefore, const QList<QPointer<QObject>> &popupsBefore)
    {
        QQuickWindow &window = _root->window();
        while (!dialogBefore && DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        for (const QPointer<QObject> &popup : keyReachOpenPopups(window)) {
            if (popup && !popupsBefore.contains(popup))
                QMetaObject::invokeMethod(popup, "close");
        }
        testwait::until(
            [&] {
                const QList<QPointer<QObject>> open = keyReachOpenPopups(window);
                return std::all_of(open.begin(), open.end(),
                                   [&](const QPointer<QObject> &popup) { return popupsBefore.contains(popup); });
            },
            3000);
        while (Router::instance().depth() > depth && Router::instance().currentItem() != page) {
            if (!Router::instance().pop())
                break;
        }
        waitPostedEvents();
    }

    // Space and Return on each focus stop that answers for a clickable: each key sets off what a
    // click sets off (its click, tap or toggle signal, a page or a popup opened). The page is put
    // back after each key, and opened anew where a key closed it or changed what the next stop is.
    QStringList pressStops(const QString &routeName, bool belowDialog, const QList<QQuickItem *> &walked,
                           const QList<QQuickItem *> &found)
    {
        QStringList missed;
        QPointer<QQuickItem> page = _root->top();
        QList<QPointer<QQuickItem>> stops(walked.begin(), walked.end());
        QList<QPointer<QQuickItem>> clickables(found.begin(), found.end());
        const auto intact = [&](int index) {
            return page && Router::instance().currentItem() == page && index < stops.size() && stops[index]
                && keyReachShown(stops[index]);
        };
        const std::pair<Qt::Key, const char *> keys[] = { { Qt::Key_Space, "Space" }, { Qt::Key_Return, "Return" } };
        for (int index = 0; index < stops.size(); ++index) {
            for (const auto &[key, keyName] : keys) {
                if (!intact(index))
                    reopenForPress(routeName, belowDialog, page, clickables, stops);
                if (!intact(index))
                    break;
                QQuickItem *stop = stops[index];
                if (stop->inherits("QQuickTextInput") || stop->inherits("QQuickTextEdit"))
                    break;
                const QList<QQuickItem *> owned = keyReachOwnedClickables(stop, clickables, stops);
                if (owned.isEmpty())
                    break;
                QQuickWindow &window = _root->window();
                stop->forceActiveFocus(Qt::TabFocusReason);
                waitPostedEvents();
                if (window.activeFocusItem() != stop)
                    break;
                const QString name = keyReachName(stop);
                KeyReachPressHeard heard;
                heard.listen(stop);
                heard.listenToDeclared(stop);
                for (QQuickItem *clickable : owned) {
                    if (clickable != stop)
                        heard.listen(clickable);
                }
                QObject::connect(&Router::instance(), &Router::stackChanged, &heard, &KeyReachPressHeard::hear);
                const QList<QPointer<QObject>> popupsBefore = keyReachOpenPopups(window);
                const bool dialogBefore = DialogService::instance().isDialogOpen();
                const int depth = Router::instance().depth();
                QTest::keyClick(&window, key);
                waitPostedEvents();
                const QList<QPointer<QObject>> popupsAfter = keyReachOpenPopups(window);
                const bool opened = DialogService::instance().isDialogOpen() != dialogBefore
                    || std::any_of(popupsAfter.begin(), popupsAfter.end(),
                                   [&](const QPointer<QObject> &popup) { return !popupsBefore.contains(popup); });
                if (heard.heard == 0 && !opened)
                    missed << QStringLiteral("%1 does not do what a click does: %2").arg(QLatin1String(keyName), name);
                putBackAfterPress(page, depth, dialogBefore, popupsBefore);
            }
        }
        keepFirstPage();
        if (!settleAfterPresses())
            qWarning() << "a request a key sent on" << routeName << "never came back";
        return missed;
    }

    // Opens the page, walks it by Tab and gives what it found.
    KeyReachFindings walkPage(const QString &routeName, int width, bool dark, bool belowDialog = false)
    {
        KeyReachFindings findings;
        Theme::instance().setModeName(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        RoutedRoot &root = rootAt(width);
        if (!belowDialog && !root.loaded()) {
            findings.trap = QStringLiteral("the root view did not load: ") + root.view().errors();
            return findings;
        }
        openForKeys(belowDialog ? QString() : routeName);
        QQuickWindow &window = root.window();

        QList<QQuickItem *> clickables;
        findings.overDialog = keyClickables(clickables);

        QList<QQuickItem *> stops;
        QSet<QString> looked;
        // Where the focus goes while a control is pictured without it: an item that draws nothing.
        // (Made on the heap: a key pressed below may make the root and its window anew.)
        QPointer<QQuickItem> elsewhere = new QQuickItem(window.contentItem());
        const qreal ratio = window.effectiveDevicePixelRatio();
        const int most = std::min(300, 3 * int(clickables.size()) + 30);
        for (int step = 0; step < most; ++step) {
            QTest::keyClick(&window, Qt::Key_Tab);
            QQuickItem *focused = window.activeFocusItem();
            // A page with no control keeps the focus itself (for its own keys): no stop of Tab.
            if (!focused || focused == root.top())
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
            // A view scrolls the control into sight as Tab reaches it: picture it once it stands.
            waitPostedEvents();
            waitSettled(focused);
            const QImage withFocus = window.grabWindow();
            elsewhere->forceActiveFocus();
            waitPostedEvents();
            const QImage without = window.grabWindow();
            focused->forceActiveFocus(Qt::TabFocusReason);
            waitPostedEvents();
            const QRect region = keyReachRegion(focused, withFocus, ratio);
            if (withFocus.size() == without.size() && pixelsApart(withFocus, without, region) < 12) {
                findings.unseen << keyReachName(focused);
                if (qEnvironmentVariableIsSet("KR_DUMP")) {
                    withFocus.copy(region).save(QStringLiteral("/tmp/kr_%1_%2_on.png")
                                                    .arg(QString(routeName).remove('/'))
                                                    .arg(findings.unseen.size()));
                    without.copy(region).save(QStringLiteral("/tmp/kr_%1_%2_off.png")
                                                  .arg(QString(routeName).remove('/'))
                                                  .arg(findings.unseen.size()));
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
        delete elsewhere;
        findings.unpressed = pressStops(routeName, belowDialog, stops, clickables);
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
            const KeyReachFindings below = walkPage(route, width, dark, true);
            findings.unreached << below.unreached;
            findings.unseen << below.unseen;
            findings.unpressed << below.unpressed;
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
        failures << findings.unpressed;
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
        keyReachServeStudyPages(_server);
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

    void lightAt420_data() { pageRows(false); }
    void lightAt420() { checkPage(420); }
    void darkAt420_data() { pageRows(true); }
    void darkAt420() { checkPage(420); }
    void lightAt600_data() { pageRows(false); }
    void lightAt600() { checkPage(600); }
    void darkAt600_data() { pageRows(true); }
    void darkAt600() { checkPage(600); }
    void lightAt1280_data() { pageRows(false); }
    void lightAt1280() { checkPage(1280); }
    void darkAt1280_data() { pageRows(true); }
    void darkAt1280() { checkPage(1280); }
};

BP_TEST_MAIN(TestKeyReach)
#include "test_key_reach.moc"
