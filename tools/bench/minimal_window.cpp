// The reference for the program's start: a minimal Qt Quick Controls Material window of the same
// size with one label. With a file name it saves a picture after its first frame and exits, as the
// program does with --screenshot; without one it stays shown until it is ended (SIGTERM, after
// which it exits with 0, as the program does), for a bench that watches its pixels from outside.
//   minimal_window [<png>]
#include <QGuiApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <csignal>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    const QString png = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (png.isEmpty())
        std::signal(SIGTERM, [](int) { _exit(0); });
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Controls.Material
        ApplicationWindow {
            width: 1280; height: 720; x: 10; y: 10; visible: true
            Label { anchors.centerIn: parent; text: "Brightpath"; font.pixelSize: 48 }
        }
    )");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    if (!png.isEmpty()) {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, png] {
            static bool done = false;
            if (done)
                return;
            done = true;
            QTimer::singleShot(0, window,
                               [window, png] { QCoreApplication::exit(window->grabWindow().save(png) ? 0 : 1); });
        });
    }
    return application.exec();
}
