#include "drop_down_wheel.h"
#include "qml_items.h"
#include "routed_root.h"
#include "test_routes.h"
#include "test_wait.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "test_registry.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

#include <optional>

// The Back key on every kind of overlay: it answers the overlay that holds the keys as Escape does
// (a menu, a drawer, a dialog close; an overlay that closes only through its buttons stays), and
// the focus goes back to the control that opened it. Driven by the keys alone.
class TestOverlayKeys : public QObject
{
    Q_OBJECT

    std::optional<TestRoutes> _routes;
    std::unique_ptr<RoutedRoot> _root;
    QPointer<QQuickItem> _page;

    QQuickItem *named(const QString &name) { return itemNamed(_root->window().contentItem(), name); }
    QQuickItem *focused() { return _root->window().activeFocusItem(); }
    void key(int k) { QTest::keyClick(&_root->window(), Qt::Key(k)); }
    // The popup of that name, from the item it stands in (its popup item's owner).
    QObject *overlay(const QString &name) { return findDeep(_root->window().contentItem(), name); }

private slots:
    void init()
    {
        _routes.emplace(QStringList {},
                        QList<RouteEntry> { TestRoutes::viewOf(QStringLiteral("/overlays"), "BrightPath.TestPages",
                                                               "OverlaysPage.qml") });
        _root = std::make_unique<RoutedRoot>(QSize(800, 600));
        QVERIFY2(_root->loaded(), qPrintable(_root->view().errors()));
        _page = Router::instance().push(QStringLiteral("/overlays"));
        QVERIFY(_page);
        QVERIFY(_root->settle());
    }
    void cleanup()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        _root.reset();
        _routes.reset();
    }

    // Opened by Space on its button (given the focus as Tab would), the overlay holds the keys;
    // the key then closes it or leaves it open, the keys still in it. A closed one gives the focus
    // back to its button, and the page stays.
    void backAnswersTheOverlayAsEscapeDoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("dismissal");
        QTest::addColumn<bool>("closes");
        QTest::newRow("menu, Back") << "pageMenu" << int(Qt::Key_Back) << true;
        QTest::newRow("menu, Escape") << "pageMenu" << int(Qt::Key_Escape) << true;
        QTest::newRow("drawer, Back") << "pageDrawer" << int(Qt::Key_Back) << true;
        QTest::newRow("drawer, Escape") << "pageDrawer" << int(Qt::Key_Escape) << true;
        QTest::newRow("sheet closing by its button, Back") << "buttonsOnlySheet" << int(Qt::Key_Back) << false;
        QTest::newRow("sheet closing by its button, Escape") << "buttonsOnlySheet" << int(Qt::Key_Escape) << false;
    }
    void backAnswersTheOverlayAsEscapeDoes()
    {
        QFETCH(QString, name);
        QFETCH(int, dismissal);
        QFETCH(bool, closes);
        QQuickItem *opener = named(name + QStringLiteral("Opener"));
        QObject *popup = overlay(name);
        QVERIFY(opener);
        QVERIFY(popup);
        opener->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTRY_VERIFY2(focusInOverlay(_root->window()), qPrintable(QDebug::toString(focused())));

        key(dismissal);
        if (closes) {
            QTRY_VERIFY(!popup->property("visible").toBool());
            QTRY_COMPARE(focused(), opener);
        } else {
            QVERIFY(waitPostedEvents());
            QVERIFY(popup->property("opened").toBool());
            QVERIFY(focusInOverlay(_root->window()));
        }
        QCOMPARE(_root->top(), _page.data());
    }

    // A drop-down open in a sheet: Back closes its list alone, as Escape does; the sheet stays
    // with the keys on the drop-down.
    void backClosesTheDropDownNotItsSheet_data()
    {
        QTest::addColumn<int>("dismissal");
        QTest::newRow("Back") << int(Qt::Key_Back);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void backClosesTheDropDownNotItsSheet()
    {
        QFETCH(int, dismissal);
        QObject *sheet = overlay(QStringLiteral("dropDownSheet"));
        QQuickItem *opener = named(QStringLiteral("dropDownSheetOpener"));
        QVERIFY(sheet);
        opener->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Space);
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem *box = named(QStringLiteral("sheetDropDown"));
        QTRY_COMPARE(focused(), box);
        key(Qt::Key_Space);
        QTRY_VERIFY(dropDownOpen(box));
        key(dismissal);
        QTRY_VERIFY(!dropDownOpen(box));
        QVERIFY(waitPostedEvents());
        QVERIFY(sheet->property("opened").toBool());
        QTRY_COMPARE(focused(), box);
    }

    // The dialogs of DialogService by the same rule: dismissed by Back unless they close only
    // through their buttons, whether the keys are in the dialog or still on the page under it.
    void backAnswersTheDialogs_data()
    {
        QTest::addColumn<bool>("dismissible");
        QTest::addColumn<bool>("keysOnThePage");
        QTest::newRow("dismissible") << true << false;
        QTest::newRow("dismissible, keys still on the page") << true << true;
        QTest::newRow("closing by its buttons") << false << false;
    }
    void backAnswersTheDialogs()
    {
        QFETCH(bool, dismissible);
        QFETCH(bool, keysOnThePage);
        DialogService &dialogs = DialogService::instance();
        const int id = dialogs.openFor(DialogService::confirmDialogUrl,
                                       { { QStringLiteral("title"), QStringLiteral("Clear history?") } }, dismissible);
        QVERIFY(id > 0);
        QTRY_VERIFY(focusInOverlay(_root->window()));
        if (keysOnThePage)
            named(QStringLiteral("pageMenuOpener"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Back);
        if (dismissible) {
            QTRY_VERIFY(!dialogs.isOpen(id));
        } else {
            QVERIFY(waitPostedEvents());
            QVERIFY(dialogs.isOpen(id));
        }
        QCOMPARE(_root->top(), _page.data());
    }
};

BP_TEST_MAIN(TestOverlayKeys)
#include "test_overlay_keys.moc"
