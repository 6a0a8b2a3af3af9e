// The host's window part, loaded by the program when no running instance took its link without
// Qt: runs the single-instance election; as the instance it loads the application library from
// the folder "data" beside the program, creates the application object and the hidden main window
// and starts the application (reading the program's icon meanwhile), shows the window with the
// icon once the application's first view is in place and runs the event loop.

#include "app_entry.h"
#include "host_main.h"
#include "host_window.h"
#include "link_server.h"
#include "single_instance.h"
#include "support/data_root.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLibrary>
#include <QPixmap>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

const char *const kVersion = "2.1.32+37";

// An argument as UTF-8 text; one that is not valid UTF-8 becomes the empty text in its place.
std::string utf8OrEmpty(const char *argument)
{
    const QByteArrayView bytes(argument);
    return bytes.isValidUtf8() ? std::string(argument) : std::string();
}

struct HostOptions
{
    QString screenshotPath;
    int screenshotDelayMs = 500;
    std::vector<std::string> entryArguments; // everything the host does not consume, in order
};

HostOptions parseArguments(int argc, char **argv)
{
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshotPath = QFile::decodeName(argv[++i]);
        } else if (arg == "--screenshot-delay" && i + 1 < argc) {
            options.screenshotDelayMs = QByteArray(argv[++i]).toInt();
        } else {
            options.entryArguments.push_back(utf8OrEmpty(argv[i]));
        }
    }
    return options;
}

// SIGTERM and SIGINT end the event loop like a closed window. The program holds them back from
// its start; one that came meanwhile is delivered as they are let through here, and the loop ends
// at its first turn.
int signalPipe[2] = { -1, -1 };

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals(QObject *parent)
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGTERM);
    sigaddset(&quitSignals, SIGINT);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent, [] {
        char byte;
        while (::read(signalPipe[0], &byte, 1) > 0) {}
        QCoreApplication::quit();
    });
    struct sigaction action
    {
    };
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::pthread_sigmask(SIG_UNBLOCK, &quitSignals, nullptr);
}

// Qt ends the process with an abort when it cannot reach a window system (no display, a display
// that does not answer, an unknown platform). Such a start ends with 1 and a message instead, its
// instance socket and lock let go first.
QtMessageHandler handlerBeforeWindowSystem = nullptr;
std::function<void()> releaseInstance;

void endStartOnFatal(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (handlerBeforeWindowSystem)
            handlerBeforeWindowSystem(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    std::fprintf(stderr, "Cannot open the program's window: %s\n", qPrintable(message));
    std::fflush(stderr);
    if (releaseInstance)
        releaseInstance();
    std::_Exit(1);
}

// The program's icon, from the folder "data" beside the program. Read as PNG by QtGui's own reader:
// a reader left to find the format (as QIcon(file) is) loads every image-format plugin first. Any
// thread.
QImage readProgramIcon(const QDir &dataFolder)
{
    const QString iconPath = dataFolder.filePath(QStringLiteral("assets/images/brightpath_utme.png"));
    QImageReader iconReader(iconPath, "png");
    iconReader.setAutoDetectImageFormat(false);
    const QImage icon = iconReader.read();
    if (icon.isNull())
        qWarning().noquote() << "The program's icon is missing:" << iconPath;
    return icon;
}

// What the application reaches of the host through the entry contract.
struct HostContext
{
    HostWindow *window = nullptr;
    LinkStream *links = nullptr;
    // The program's icon, read on a thread of its own while the application starts; every window
    // has it from the first view's showing on.
    std::future<QImage> icon;
    bool failed = false;
};

int subscribe(void *context, const char *channel, bp_event_fn fn, void *receiver)
{
    if (!channel || qstrcmp(channel, BP_CHANNEL_LINKS) != 0)
        return -1;
    static_cast<HostContext *>(context)->links->subscribe(fn, receiver);
    return 0;
}

void report(void *context, const char *state)
{
    auto *host = static_cast<HostContext *>(context);
    if (qstrcmp(state, BP_REPORT_FIRST_VIEW) == 0) {
        if (host->icon.valid()) {
            const QImage icon = host->icon.get();
            if (!icon.isNull())
                QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));
        }
        host->window->showFirstView();
    } else if (qstrcmp(state, BP_REPORT_FAILED) == 0 && !host->failed) {
        host->failed = true;
        qCritical("The application could not show its first view.");
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    }
}

// The instance: runs the application until its event loop ends. listenFd is the instance socket,
// listening already.
int runInstance(int argc, char **argv, const QByteArray &link, int listenFd)
{
    // The application library is loaded first: it copies the environment the program was started
    // with as it loads (the one the browser and the mail program get).
    const QDir dataFolder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() + QStringLiteral("/data"));
    QLibrary library(dataFolder.filePath(QStringLiteral("libapp.so")));
    if (!library.load()) {
        qCritical().noquote() << "Cannot load the application library:" << library.errorString();
        return 1;
    }
    // With a data root, the graphics driver and the font library find their caches in it as the
    // window system opens. A folder that cannot be made is reported by the application.
    const QString dataRoot = DataRoot::path();
    if (!dataRoot.isEmpty())
        DataRoot::applyXdgFolders(dataRoot);

    handlerBeforeWindowSystem = qInstallMessageHandler(&endStartOnFatal);
    QApplication application(argc, argv);
    qInstallMessageHandler(handlerBeforeWindowSystem);
    QApplication::setApplicationName(QStringLiteral("brightpath_utme"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("brightpath_utme"));
    std::future<QImage> icon = std::async(std::launch::async, readProgramIcon, dataFolder);
    quitOnSignals(&application);
    const HostOptions options = parseArguments(argc, argv);

    LinkStream links;
    if (!link.isEmpty())
        links.push(link);
    HostWindow window;
    LinkServer server(listenFd);
    QObject::connect(&server, &LinkServer::messageReceived, &window, [&](const QByteArray &message) {
        if (message != SingleInstance::kShowMessage)
            links.push(message);
        window.bringForward();
    });

    const auto entry = reinterpret_cast<bp_app_entry_fn>(library.resolve(BP_APP_ENTRY_SYMBOL));
    if (!entry) {
        qCritical().noquote() << "The application library has no entry" << BP_APP_ENTRY_SYMBOL;
        return 1;
    }

    if (!options.screenshotPath.isEmpty())
        window.setScreenshot(options.screenshotPath, options.screenshotDelayMs);

    std::vector<const char *> argvUtf8;
    for (const auto &arg : options.entryArguments)
        argvUtf8.push_back(arg.c_str());
    HostContext context { &window, &links, std::move(icon) };
    const bp_host_channels channels { &context, &subscribe, &report };
    const bp_entry_args args { BP_APP_ABI_VERSION, &window, static_cast<int>(argvUtf8.size()), argvUtf8.data(),
                               &channels };
    if (entry(&args) != 0 || context.failed)
        return 1;

    // The application releases its engine when the loop ends (before the window and the socket go).
    const int code = application.exec();
    return context.failed ? 1 : code;
}

}

extern "C" int bp_host_main(int argc, char **argv)
{
    // One instance per user and data root. A running instance takes this start's link (or
    // "show") before any window, display connection or application library is made.
    const QByteArray link = SingleInstance::linkOf(argc, argv);
    SingleInstance::Paths paths;
    QString error;
    if (!SingleInstance::pathsFor(qgetenv("BP_DATA_ROOT"), &paths, &error)) {
        qCritical().noquote() << error;
        return 1;
    }
    SingleInstance::Election election =
        SingleInstance::elect(paths, link.isEmpty() ? SingleInstance::kShowMessage : link);
    if (election.outcome == SingleInstance::Outcome::HandedOver)
        return 0;
    if (election.outcome == SingleInstance::Outcome::Failed) {
        qCritical().noquote() << election.error;
        return 1;
    }
    struct Cleanup
    {
        SingleInstance::Paths &paths;
        SingleInstance::Election &election;
        ~Cleanup() { SingleInstance::release(paths, election); }
    } cleanup { paths, election };
    releaseInstance = [&paths, &election] { SingleInstance::release(paths, election); };
    return runInstance(argc, argv, link, election.listenFd);
}
