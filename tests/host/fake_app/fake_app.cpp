// A stand-in for the application library that records what the host gives it, one line per
// event, to the file named by BP_FAKE_RECORD. BP_FAKE_MODE picks its behaviour:
//   (unset)  fills the window with a root item, reports its first view 200 ms later
//   refuse   the entry returns 1
//   fail     reports that no view can be shown
//   close    as the default, then closes the window once it is shown
// Lines: "args <JSON array>", "visible at report <0|1>", "shown", "link <text>", "key <text>",
// "quit", "program <name> <version> <desktop file name> icon <0|1> title <window title>" (as the
// window shows).
#include "app_entry.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace {

void record(const QByteArray &line)
{
    QFile file(qEnvironmentVariable("BP_FAKE_RECORD"));
    if (file.open(QIODevice::Append))
        file.write(line + '\n');
}

class KeyRecorder : public QQuickItem
{
public:
    void keyPressEvent(QKeyEvent *event) override { record("key " + event->text().toUtf8()); }
};

void onEvent(void *, const char *channel, const char *event)
{
    record(QByteArray(channel) == BP_CHANNEL_LINKS ? "link " + QByteArray(event) : "event " + QByteArray(channel));
}

}

extern "C" __attribute__((visibility("default"))) int bp_app_entry(const bp_entry_args *args)
{
    QJsonArray arguments;
    for (int i = 0; i < args->argc; ++i)
        arguments.append(QString::fromUtf8(args->argv[i]));
    record("args " + QJsonDocument(arguments).toJson(QJsonDocument::Compact));
    const QByteArray mode = qgetenv("BP_FAKE_MODE");
    if (args->abi_version != BP_APP_ABI_VERSION || mode == "refuse")
        return 1;
    const bp_host_channels *channels = args->channels;
    if (mode == "fail") {
        QTimer::singleShot(0, [channels] { channels->report(channels->context, BP_REPORT_FAILED); });
        return 0;
    }
    channels->subscribe(channels->context, BP_CHANNEL_LINKS, &onEvent, nullptr);
    auto *window = static_cast<QQuickWindow *>(args->window);
    auto *root = new KeyRecorder;
    root->setParentItem(window->contentItem());
    root->setSize(window->size());
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [root] {
        delete root;
        record("quit");
    });
    QObject::connect(window, &QWindow::visibleChanged, window, [window, mode](bool visible) {
        if (!visible)
            return;
        // What the program's window shows as it appears.
        record(QStringLiteral("program %1 %2 %3 icon %4 title %5")
                   .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion(),
                        QGuiApplication::desktopFileName())
                   .arg(QGuiApplication::windowIcon().isNull() ? 0 : 1)
                   .arg(window->title())
                   .toUtf8());
        record("shown");
        if (mode == "close")
            QTimer::singleShot(300, window, &QWindow::close);
    });
    // A key typed once the window is active goes to whatever holds the focus.
    QObject::connect(window, &QWindow::activeChanged, window, [window] {
        static bool sent = false;
        if (!window->isActive() || sent)
            return;
        sent = true;
        QTimer::singleShot(50, window, [window] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
            QCoreApplication::sendEvent(window, &press);
        });
    });
    QTimer::singleShot(200, window, [window, channels] {
        record("visible at report " + QByteArray::number(window->isVisible() ? 1 : 0));
        channels->report(channels->context, BP_REPORT_FIRST_VIEW);
    });
    return 0;
}
