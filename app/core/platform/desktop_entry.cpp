#include "desktop_entry.h"

#include "core/core_log.h"
#include "core/partners/partner_params.h"
#include "support/start_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Characters that make an Exec argument need quotes (desktop entry rules).
const QString kReservedInExec = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");

QString existingExec(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return {};
}

// One command after the other, in the background; a failure is logged.
struct PendingCommand
{
    QString program;
    QStringList arguments;
};
QList<PendingCommand> pendingCommands;
QPointer<QProcess> runningCommand;

// A program that ends soon after its start still lets the commands finish (a short wait each).
void finishCommandsAtQuit()
{
    while (runningCommand && runningCommand->state() != QProcess::NotRunning) {
        QProcess *process = runningCommand;
        if (!process->waitForFinished(5000)) {
            qCWarning(lcCore).noquote() << process->program() << "did not finish for the desktop entry.";
            return;
        }
    }
}

void runNextCommand()
{
    if (runningCommand || pendingCommands.isEmpty())
        return;
    const PendingCommand next = pendingCommands.takeFirst();
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(next.program);
    process->setArguments(next.arguments);
    // The tools register the program in its own folders: with a data root, the root's.
    process->setProcessEnvironment(StartEnvironment::withOwnFolders());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    runningCommand = process;
    auto done = [process] {
        if (runningCommand == process)
            runningCommand = nullptr;
        process->deleteLater();
        runNextCommand();
    };
    QObject::connect(process, &QProcess::errorOccurred, process, [process, done](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcCore).noquote() << "Cannot run" << process->program()
                                    << "for the desktop entry:" << process->errorString();
        done();
    });
    QObject::connect(process, &QProcess::finished, process, [process, done](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            qCWarning(lcCore).noquote() << process->program() << process->arguments().join(QLatin1Char(' '))
                                        << "failed with" << code;
        done();
    });
    process->start();
}

void runInBackground(const QString &program, const QStringList &arguments)
{
    static const bool waitsAtQuit = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &finishCommandsAtQuit);
        return true;
    }();
    Q_UNUSED(waitsAtQuit);
    pendingCommands.append({ program, arguments });
    runNextCommand();
}

}

QString DesktopEntry::execValue(const QString &program)
{
    QString argument = program;
    bool quote = false;
    for (const QChar c : program)
        quote = quote || kReservedInExec.contains(c);
    if (quote) {
        QString quoted;
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // The string rules of the file apply on top: a backslash is written twice, "%" as "%%".
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return argument + QStringLiteral(" %u");
}

QString DesktopEntry::contents(const QString &program, const QString &title)
{
    QString name = title;
    name.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "Icon=%3\n"
                          "Terminal=false\n"
                          "Categories=Education;\n"
                          "MimeType=%4;\n")
        .arg(name, execValue(program), kIconName, kLinkType);
}

bool DesktopEntry::ensure(const Setup &setup, const Runner &runner)
{
    const QString applications = setup.dataHome + QStringLiteral("/applications");
    const QString entryPath = applications + QLatin1Char('/') + kFileName;
    if (QFile::exists(entryPath) && existingExec(entryPath) == execValue(setup.program))
        return false;

    const QString iconFolder = setup.dataHome + QStringLiteral("/icons/hicolor/256x256/apps");
    if (!QDir().mkpath(applications) || !QDir().mkpath(iconFolder)) {
        qCWarning(lcCore).noquote() << "Cannot make the folders of the desktop entry in" << setup.dataHome;
        return false;
    }
    const QString iconPath = iconFolder + QLatin1Char('/') + kIconName + QStringLiteral(".png");
    QFile::remove(iconPath);
    if (!QFile::copy(setup.iconSource, iconPath))
        qCWarning(lcCore).noquote() << "Cannot install the program's icon from" << setup.iconSource;

    QSaveFile entry(entryPath);
    if (!entry.open(QIODevice::WriteOnly) || entry.write(contents(setup.program, setup.title).toUtf8()) < 0
        || !entry.commit()) {
        qCWarning(lcCore).noquote() << "Cannot write the desktop entry" << entryPath << entry.errorString();
        return false;
    }
    runner(QStringLiteral("update-desktop-database"), { applications });
    runner(QStringLiteral("xdg-mime"), { QStringLiteral("default"), kFileName, kLinkType });
    return true;
}

void DesktopEntry::ensureForThisProgram()
{
    Setup setup;
    setup.program = QCoreApplication::applicationFilePath();
    setup.title = PartnerParams::instance().title();
    setup.iconSource = QCoreApplication::applicationDirPath() + QStringLiteral("/data/assets/images/") + kIconName
        + QStringLiteral(".png");
    setup.dataHome = QDir::fromNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    ensure(setup, &runInBackground);
}
