// The host program: creates the application object and the main window, loads the application
// library from the folder "data" beside the program and runs the event loop.

#include "app_entry.h"
#include "host_window.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QLibrary>

#include <string>
#include <vector>

namespace {

struct HostOptions
{
    QString screenshotPath;
    int screenshotDelayMs = 500;
    std::vector<std::string> entryArguments; // everything the host does not consume, in order
};

HostOptions parseArguments(const QStringList &arguments)
{
    HostOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--screenshot") && i + 1 < arguments.size()) {
            options.screenshotPath = arguments.at(++i);
        } else if (arg == QLatin1String("--screenshot-delay") && i + 1 < arguments.size()) {
            options.screenshotDelayMs = arguments.at(++i).toInt();
        } else {
            options.entryArguments.push_back(arg.toUtf8().toStdString());
        }
    }
    return options;
}

// No host services are offered yet: every channel answers "unknown".
char *invokeChannel(void *, const char *, const char *, const char *)
{
    return nullptr;
}

void freeReply(void *, char *reply)
{
    delete[] reply;
}

}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brightpath_utme"));
    const HostOptions options = parseArguments(QApplication::arguments());

    const QString libraryPath = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("data/libapp.so"));
    QLibrary library(libraryPath);
    if (!library.load()) {
        qCritical().noquote() << "Cannot load the application library:" << library.errorString();
        return 1;
    }
    const auto entry = reinterpret_cast<bp_app_entry_fn>(library.resolve(BP_APP_ENTRY_SYMBOL));
    if (!entry) {
        qCritical().noquote() << "The application library has no entry" << BP_APP_ENTRY_SYMBOL;
        return 1;
    }

    HostWindow window;
    if (!options.screenshotPath.isEmpty())
        window.setScreenshot(options.screenshotPath, options.screenshotDelayMs);

    std::vector<const char *> argvUtf8;
    for (const auto &arg : options.entryArguments)
        argvUtf8.push_back(arg.c_str());
    const bp_host_channels channels { nullptr, &invokeChannel, &freeReply };
    const bp_entry_args args { BP_APP_ABI_VERSION, &window, static_cast<int>(argvUtf8.size()), argvUtf8.data(), &channels };
    if (entry(&args) != 0)
        return 1;

    window.showWhenReady();
    return application.exec();
}
