// The helper that scrolls the control the keys moved to into view (FocusInView), on small scenes
// written for each case: it scrolls a page's scroll view, and leaves alone a view whose position
// its owner sets (pages a controller moves, a SwipeView's pages), however the keys reach a
// control on a page that is not shown.
#include "qml_view.h"
#include "test_registry.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two pages side by side, each a text field, in a view standing on the second page; the keys
// start on the second page's field ("from").
const char *const ownedPagesScene = R"(
import QtQuick
import QtQuick.Controls
import BrightPath.Core
Item {
    id: root
    width: 400; height: 300
    FocusInView { window: root.Window.window }
    Flickable {
        id: view
        objectName: "view"
        anchors.fill: parent
        interactive: false
        contentWidth: 800
        contentHeight: 300
        Row {
            Item { width: 400; height: 300; TextField { objectName: "other"; width: 200 } }
            Item { width: 400; height: 300; TextField { objectName: "from"; width: 200 } }
        }
    }
}
)";

const char *const swipeScene = R"(
import QtQuick
import QtQuick.Controls
import BrightPath.Core
Item {
    id: root
    width: 400; height: 300
    FocusInView { window: root.Window.window }
    SwipeView {
        objectName: "swipe"
        anchors.fill: parent
        currentIndex: 1
        Item { TextField { objectName: "other"; width: 200 } }
        Item { TextField { objectName: "from"; width: 200 } }
    }
}
)";

// A page's scroll view with a field at its top and one far below: the helper's own work.
const char *const pageScrollScene = R"(
import QtQuick
import QtQuick.Controls
import BrightPath.Core
Item {
    id: root
    width: 400; height: 300
    FocusInView { window: root.Window.window }
    Flickable {
        objectName: "view"
        anchors.fill: parent
        contentHeight: 1200
        TextField { objectName: "from"; width: 200 }
        TextField { objectName: "other"; y: 1000; width: 200 }
    }
}
)";

} // namespace

class TestFocusInView : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    QString fixture(const QString &name, const char *source)
    {
        const QString path = _dir.filePath(name + QStringLiteral(".qml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(source);
        return QUrl::fromLocalFile(path).toString();
    }

    // The view's position: the place it is scrolled to, and a SwipeView's page.
    static QString positionOf(QmlView &view)
    {
        if (QObject *swipe = view.find(QStringLiteral("swipe"))) {
            auto *list = swipe->property("contentItem").value<QQuickItem *>();
            return QStringLiteral("page %1 at x %2")
                .arg(swipe->property("currentIndex").toInt())
                .arg(list ? list->property("contentX").toReal() : -1);
        }
        QObject *flickable = view.find(QStringLiteral("view"));
        return QStringLiteral("at %1, %2")
            .arg(flickable->property("contentX").toReal())
            .arg(flickable->property("contentY").toReal());
    }

private slots:
    void scrollsOnlyWhatNoOwnerPlaces_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("key"); // moves the keys from "from" to "other"
        QTest::addColumn<bool>("moves");
        QTest::newRow("pages a controller moves, Shift+Tab") << "ownedPages" << int(Qt::Key_Backtab) << false;
        QTest::newRow("pages a controller moves, Tab") << "ownedPages" << int(Qt::Key_Tab) << false;
        QTest::newRow("a SwipeView's pages, Shift+Tab") << "swipe" << int(Qt::Key_Backtab) << false;
        QTest::newRow("a page's scroll view") << "pageScroll" << int(Qt::Key_Tab) << true;
    }
    void scrollsOnlyWhatNoOwnerPlaces()
    {
        QFETCH(QString, scene);
        QFETCH(int, key);
        QFETCH(bool, moves);
        const char *source = scene == QLatin1String("ownedPages") ? ownedPagesScene
            : scene == QLatin1String("swipe")                     ? swipeScene
                                                                  : pageScrollScene;
        QmlView view;
        QVERIFY2(view.load(fixture(scene, source)), qPrintable(view.errors()));
        auto *from = view.find<QQuickItem>(QStringLiteral("from"));
        auto *other = view.find<QQuickItem>(QStringLiteral("other"));
        QVERIFY(from && other);
        if (scene == QLatin1String("ownedPages"))
            view.find(QStringLiteral("view"))->setProperty("contentX", 400);
        from->forceActiveFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(from->hasActiveFocus());
        QSignalSpy frames(&view.window(), &QQuickWindow::afterAnimating);
        view.window().update();
        QVERIFY(frames.wait());
        const QString before = positionOf(view);

        QTest::keyClick(&view.window(), Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY(other->hasActiveFocus());
        // The helper scrolls at once and once more after the next frame.
        for (int frame = 0; frame < 2; ++frame) {
            frames.clear();
            view.window().update();
            QVERIFY(frames.wait());
        }
        if (moves)
            QVERIFY2(positionOf(view) != before, qPrintable(before));
        else
            QCOMPARE(positionOf(view), before);
    }
};

BP_TEST_MAIN(TestFocusInView)
#include "test_focus_in_view.moc"
