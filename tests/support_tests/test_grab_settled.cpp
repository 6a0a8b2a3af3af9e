// grabSettled: a picture of a window is taken once what moves on it has come to rest, so a picture
// saved just after a theme change or while a page slides in shows where it ends, not a frame
// midway.

#include "test_registry.h"
#include "test_wait.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A 200x100 window showing the scene of the given QML item.
struct SceneWindow
{
    QQuickWindow window;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;

    bool show(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n" + qml, QUrl(QStringLiteral("qrc:/grab_settled_scene.qml")));
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root) {
            qWarning() << component.errorString();
            return false;
        }
        window.resize(200, 100);
        root->setParentItem(window.contentItem());
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class TestGrabSettled : public QObject
{
    Q_OBJECT

private slots:
    void thePictureShowsWhereAMovementEnds_data()
    {
        QTest::addColumn<QByteArray>("scene");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("expected");
        // A colour fading as a theme changes.
        QTest::newRow("colour fading") << QByteArray(R"(
            Rectangle {
                width: 200; height: 100; color: "black"
                ColorAnimation on color { to: "white"; duration: 600 }
            })") << QPoint(100, 50) << QColor(Qt::white);
        // A panel sliding in from the left as a page opens.
        QTest::newRow("panel sliding in") << QByteArray(R"(
            Rectangle {
                width: 200; height: 100; color: "white"
                Rectangle {
                    width: 200; height: 100; color: "blue"
                    NumberAnimation on x { from: -200; to: 0; duration: 600; easing.type: Easing.OutCubic }
                }
            })") << QPoint(190, 50) << QColor(Qt::blue);
        // A dialog fading in over the page.
        QTest::newRow("dialog fading in") << QByteArray(R"(
            Rectangle {
                width: 200; height: 100; color: "white"
                Rectangle {
                    width: 100; height: 50; color: "red"
                    NumberAnimation on opacity { from: 0; to: 1; duration: 600 }
                }
            })") << QPoint(10, 10) << QColor(Qt::red);
    }

    void thePictureShowsWhereAMovementEnds()
    {
        QFETCH(QByteArray, scene);
        QFETCH(QPoint, at);
        QFETCH(QColor, expected);
        SceneWindow shown;
        QVERIFY(shown.show(scene));

        const QImage picture = grabSettled(shown.window);

        QVERIFY(!picture.isNull());
        const QColor pixel = picture.pixelColor(at * picture.devicePixelRatio());
        QCOMPARE(pixel.rgb(), expected.rgb());
    }

    void aWindowThatNeverHoldsStillGivesItsLastFrameAtTheBound()
    {
        SceneWindow shown;
        QVERIFY(shown.show(R"(
            Rectangle {
                width: 200; height: 100; color: "white"
                Rectangle {
                    x: 50; width: 100; height: 100; color: "green"
                    RotationAnimation on rotation { from: 0; to: 360; duration: 700; loops: Animation.Infinite }
                }
            })"));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^grabSettled: the window never held still within 400 ms")));
        // It gives up at the bound, not at a first pair of frames that happen to look alike: a timer
        // of 300 ms started first has gone off by the time it returns (handled in the one round of
        // events after it, as it is due by then).
        QTimer mark;
        mark.setSingleShot(true);
        mark.setTimerType(Qt::PreciseTimer);
        QSignalSpy marked(&mark, &QTimer::timeout);
        mark.start(300);

        const QImage picture = grabSettled(shown.window, 400);

        QCoreApplication::processEvents();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(picture.size(), shown.window.size() * shown.window.devicePixelRatio());
    }
};

BP_TEST_GUI_MAIN(TestGrabSettled)

#include "test_grab_settled.moc"
