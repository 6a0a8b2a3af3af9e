#include "desktop_entry.h"

#include "core/core_log.h"
#include "core/partners/partner_params.h"
#include "support/start_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

// Starts the commands, one after the other, in a shell detached from the program (a process of
// its own session, not a child of the program, holding none of the program's output): the
// program's quit does not wait for them, and no child is left for the program to reap. Each word
// reaches the shell as an argument of its own, never inside its script. A command that is not
// installed is left out, and said so.
void runDetached(const QList<QStringList> &commands)
{
    // The tools register the program in its own folders: with a data root, the root's.
    const QProcessEnvironment environment = StartEnvironment::withOwnFolders();
    const QStringList searched = environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QString script;
    QStringList words;
    for (const QStringList &command : commands) {
        const QString program = QStandardPaths::findExecutable(command.first(), searched);
        if (program.isEmpty()) {
            qCWarning(lcCore).noquote() << "Cannot run" << command.first()
                                        << "for the desktop entry: it is not installed.";
            continue;
        }
        for (const QString &word : QStringList { program } + command.mid(1)) {
            words << word;
            script += QStringLiteral("\"${%1}\" ").arg(words.size());
        }
        script += QLatin1Char('\n');
    }
    if (words.isEmpty())
        return;
    QProcess shell;
    shell.setProgram(QStringLiteral("/bin/sh"));
    shell.setArguments(QStringList { QStringLiteral("-c"), script, QStringLiteral("sh") } + words);
    shell.setProcessEnvironment(environment);
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.setStandardOutputFile(QProcess::nullDevice());
    shell.setStandardErrorFile(QProcess::nullDevice());
    if (!shell.startDetached())
        qCWarning(lcCore).noquote() << "Cannot run the desktop's tools for the desktop entry:" << shell.errorString();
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
    runner({ { QStringLiteral("update-desktop-database"), applications },
             { QStringLiteral("xdg-mime"), QStringLiteral("default"), kFileName, kLinkType } });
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
    ensure(setup, &runDetached);
}
