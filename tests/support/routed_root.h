#pragma once

#include "app_root.h"
#include "qml_items.h"
#include "qml_view.h"
#include "screenshots.h"
#include "test_routes.h"
#include "test_wait.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"

#include <QDebug>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QTest>

#include <memory>

// The page on top of the program's page stack, and its objectName ("" without a page).
inline QQuickItem *topPage()
{
    return Router::instance().currentItem();
}
inline QString topPageName()
{
    QQuickItem *top = topPage();
    return top ? top->objectName() : QString();
}

// Waits for the page stack's transition to end (the pages below the top are hidden then); false
// when there is no page or the transition never ends.
inline bool settleTopPage()
{
    QQuickItem *top = topPage();
    QQuickItem *stack = top ? top->parentItem() : nullptr;
    if (!stack || stack->objectName() != QLatin1String("appStack"))
        return false;
    return QTest::qWaitFor([stack] { return !stack->property("busy").toBool(); });
}

// The program's root view in a window, driven by route name the way the program drives it: its
// page stack, dialog host and snack bars, and a first page, the test route "start", under the
// pages of a test so that they can close. The ways to find, click and picture what the page on
// top shows go with it.
class RoutedRoot
{
public:
    // Transitions::Off takes the page stack's transitions away, so that a pushed page is in place
    // at once; Kept leaves them as the program has them.
    enum class Transitions { Kept, Off };

    explicit RoutedRoot(QSize size = QSize(1280, 720), Transitions transitions = Transitions::Off)
    {
        if (transitions == Transitions::Off) {
            _view = openAppRoot(size);
        } else {
            _view = std::make_unique<QmlView>();
            _view->window().resize(size);
            if (!loadAppRoot(*_view, QString()))
                qWarning().noquote() << _view->errors();
        }
        if (!_view->root())
            return;
        _view->root()->setSize(size);
        Router::instance().push(QStringLiteral("start"));
    }
    RoutedRoot(const RoutedRoot &) = delete;
    RoutedRoot &operator=(const RoutedRoot &) = delete;

    // Whether the root view loaded with its first page (view().errors() says why not).
    bool loaded() const { return _view->root() && Router::instance().currentRouteName() == QLatin1String("start"); }
    QmlView &view() { return *_view; }
    QQuickWindow &window() { return _view->window(); }

    // The window and the root view take a new size.
    void resize(QSize size)
    {
        window().resize(size);
        _view->root()->setSize(size);
    }

    QQuickItem *top() const { return topPage(); }
    QString topName() const { return topPageName(); }
    QStringList routes() const { return Router::instance().routeNames(); }
    // An item of the page on top by objectName; shown() only one that is visible (of two that
    // stand for the same thing in the desktop and the mobile frame, the one in force).
    QQuickItem *named(const QString &name) const { return itemNamed(top(), name); }
    QQuickItem *shown(const QString &name) const { return itemNamed(top(), name, ItemVisibility::VisibleOnly); }
    // A visible item anywhere in the window: popups and dialogs stand in its overlay, outside the page.
    QQuickItem *anywhere(const QString &name)
    {
        return itemNamed(window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    QQuickItem *focused() { return window().activeFocusItem(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { QTest::keyClick(&window(), k, modifiers); }

    bool settle() const { return settleTopPage(); }

    // Clicks the middle of an item once it has settled; false (with the reason logged) when the
    // item is missing, hidden, never settled or outside the window.
    bool click(QQuickItem *item)
    {
        if (!item || !itemShown(item)) {
            qWarning() << "cannot click" << (item ? item->objectName() : QStringLiteral("<missing>"));
            return false;
        }
        return clickItem(item);
    }

    // With BP_SCREENSHOT_DIR set, a picture of the window as <name>_dark.png or <name>_light.png.
    bool shoot(const QString &name, bool dark)
    {
        return screenshots::save(*_view, name + (dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png")));
    }

private:
    TestRoutes _routes;
    std::unique_ptr<QmlView> _view;
};

// What a test class of pages that drives them by keys inherits beside QObject: the routed root
// it opens (openRoot) and the short names for the window, the page on top and its items.
class RoutedPageTest
{
protected:
    std::unique_ptr<RoutedRoot> _root;

    // The root view in a window of that size, with the page stack's transitions as the program
    // has them.
    bool openRoot(QSize size)
    {
        _root = std::make_unique<RoutedRoot>(size, RoutedRoot::Transitions::Kept);
        if (!_root->loaded())
            qWarning().noquote() << _root->view().errors();
        return _root->loaded();
    }

    QQuickWindow &window() { return _root->window(); }
    QQuickItem *top() const { return topPage(); }
    QString topName() const { return topPageName(); }
    QStringList routes() const { return Router::instance().routeNames(); }
    QQuickItem *item(const QString &name) { return _root->named(name); }
    // The one shown (both app bars hold the page's action; only one is visible).
    QQuickItem *shown(const QString &name) { return _root->shown(name); }
    QQuickItem *anywhere(const QString &name) { return _root->anywhere(name); }
    QQuickItem *focused() { return _root->focused(); }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { _root->key(k, modifiers); }
    bool settle() { return _root->settle(); }

    // Waits until the dialog on top holds the keys, so that the next key goes to it: the page stack
    // is still and the keyboard focus is in the window's overlay, where the dialogs stand. False
    // (the reason logged) when it never does.
    bool dialogHoldsTheKeys()
    {
        const auto held = [this] { return DialogService::instance().isDialogOpen() && focusInOverlay(window()); };
        if (!settle() || !QTest::qWaitFor(held)) {
            qWarning() << "no dialog holds the keys; the focus is on" << focused();
            return false;
        }
        return true;
    }
    // Waits until the page on top or a control of it holds the keys, as it does again once a dialog
    // over it has closed. False (the reason logged) when it never does.
    bool pageHoldsTheKeys()
    {
        if (!QTest::qWaitFor([this] { return focusWithin(window(), top()); })) {
            qWarning() << "no control of the page holds the keys; the focus is on" << focused();
            return false;
        }
        return true;
    }
    // Dismisses the dialog that holds the keys by the key (Escape, or the Back key: a second back
    // action), then waits until it has closed and the page on top holds the keys again, with no
    // click or Tab. False (the reason logged) when a step does not come.
    bool dismissByKey(Qt::Key dismissal)
    {
        if (!dialogHoldsTheKeys())
            return false;
        key(dismissal);
        if (!QTest::qWaitFor([] { return !DialogService::instance().isDialogOpen(); })) {
            qWarning() << "the dialog stays open after the key" << Qt::Key(dismissal);
            return false;
        }
        return pageHoldsTheKeys();
    }
    // Rows of a key that dismisses a game's quit question (Escape, Back) and the key pressed next
    // (Escape, Return), for keysAfterTheQuitIsDismissed.
    static void dismissalThenKeyRows()
    {
        QTest::addColumn<int>("dismissal");
        QTest::addColumn<int>("then");
        QTest::newRow("Escape, then Escape") << int(Qt::Key_Escape) << int(Qt::Key_Escape);
        QTest::newRow("Escape, then Return") << int(Qt::Key_Escape) << int(Qt::Key_Return);
        QTest::newRow("Back, then Escape") << int(Qt::Key_Back) << int(Qt::Key_Escape);
        QTest::newRow("Back, then Return") << int(Qt::Key_Back) << int(Qt::Key_Return);
    }
    // Asks a game in play to quit (Escape) and dismisses the question by the row's key; the keys
    // then work on the page as before it asked, with no click or Tab first: Escape asks the
    // question again, Return presses "Resume", which holds the focus on the pause overlay. The
    // dismissed page is pictured in both themes (Escape, then Return) as `picture`.
    template <typename Game>
    void keysAfterTheQuitIsDismissed(Game *game, const QString &question, const QString &picture)
    {
        QFETCH(int, dismissal);
        QFETCH(int, then);
        QVERIFY(game);
        QVERIFY(settle());
        key(Qt::Key_Escape);
        QVERIFY(dismissByKey(Qt::Key(dismissal)));
        if (dismissal == Qt::Key_Escape && then == Qt::Key_Return)
            QVERIFY(screenshots::saveLightAndDark(_root->view(), picture));
        QCOMPARE(game->status(), Game::Paused);
        key(Qt::Key(then));
        if (then == Qt::Key_Escape) {
            QTRY_COMPARE(DialogService::instance().openCount(), 1);
            QCOMPARE(itemText(anywhere(QStringLiteral("dialogTitle"))), question);
        } else {
            QCOMPARE(game->status(), Game::Playing);
            QVERIFY(!DialogService::instance().isDialogOpen());
        }
    }
    // Rows of a way to pause a game in play and resume it: by keys, by the app bar's pause button
    // (pressed by a key or clicked) and by the mouse, for pauseAndResume.
    static void pauseWayRows()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("keys: Escape, Escape, Return on Resume") << "Escape, Escape, Return";
        QTest::newRow("keys: Back, Back, Return on Resume") << "Back, Back, Return";
        QTest::newRow("keys: Escape, Return on the question's Resume") << "Escape, Return";
        QTest::newRow("keys: the app bar's Pause, Return on Resume") << "pause by keys";
        QTest::newRow("mouse: the app bar's Pause, Resume") << "pause by mouse";
        QTest::newRow("mouse: the app bar's back, the question's Resume") << "back by mouse";
    }
    // Pauses the game in play the row's way and resumes it; the game plays again with no dialog.
    template <typename Game>
    void pauseAndResume(Game *game, const QString &way)
    {
        QVERIFY(game);
        QVERIFY(settle());
        const auto onResume = [this] {
            return QTest::qWaitFor([this] { return focused() && focused()->objectName() == u"resumeButton"; });
        };
        if (way == QLatin1String("Escape, Escape, Return") || way == QLatin1String("Back, Back, Return")) {
            const Qt::Key back = way.startsWith(QLatin1String("Back")) ? Qt::Key_Back : Qt::Key_Escape;
            key(back);
            QVERIFY(dismissByKey(back));
            QCOMPARE(game->status(), Game::Paused);
            QVERIFY2(onResume(), "the pause overlay's Resume has no focus");
            key(Qt::Key_Return);
        } else if (way == QLatin1String("Escape, Return")) {
            key(Qt::Key_Escape);
            QVERIFY(dialogHoldsTheKeys());
            QVERIFY(answerConfirmation(QStringLiteral("Return")));
        } else if (way == QLatin1String("pause by keys")) {
            QQuickItem *pause = shown(QStringLiteral("pauseButton"));
            QVERIFY(pause);
            pause->forceActiveFocus(Qt::TabFocusReason);
            key(Qt::Key_Space);
            QCOMPARE(game->status(), Game::Paused);
            QVERIFY2(onResume(), "the pause overlay's Resume has no focus");
            key(Qt::Key_Return);
        } else if (way == QLatin1String("pause by mouse")) {
            QVERIFY(_root->click(shown(QStringLiteral("pauseButton"))));
            QCOMPARE(game->status(), Game::Paused);
            QVERIFY(_root->click(shown(QStringLiteral("resumeButton"))));
        } else if (way == QLatin1String("back by mouse")) {
            QVERIFY(_root->click(shown(QStringLiteral("customAppBarBack"))));
            QVERIFY(dialogHoldsTheKeys());
            QVERIFY(_root->click(anywhere(QStringLiteral("dialogCancel"))));
        } else {
            QFAIL(qPrintable(QStringLiteral("no way to pause called ") + way));
        }
        QTRY_COMPARE(game->status(), Game::Playing);
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
    }
    // Answers the open confirmation and waits for it to close: "Return" or "Enter" pressed at once
    // on its cancel button, which must have the focus, shown; else Space on the named button,
    // given the focus as Tab would. False (the reason logged) when it cannot.
    bool answerConfirmation(const QString &answer)
    {
        if (answer == QLatin1String("Return") || answer == QLatin1String("Enter")) {
            QQuickItem *cancel = anywhere(QStringLiteral("dialogCancel"));
            if (!cancel || !QTest::qWaitFor([cancel] { return cancel->hasActiveFocus(); })) {
                qWarning() << "the confirmation's cancel button has no focus";
                return false;
            }
            if (!focusRingShown(cancel)) {
                qWarning() << "the focus on the cancel button is not shown";
                return false;
            }
            key(answer == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter);
        } else {
            QQuickItem *choice = anywhere(answer);
            if (!choice) {
                qWarning() << "the confirmation has no" << answer;
                return false;
            }
            choice->forceActiveFocus(Qt::TabFocusReason);
            key(Qt::Key_Space);
        }
        return QTest::qWaitFor([] { return !DialogService::instance().isDialogOpen(); });
    }
};
