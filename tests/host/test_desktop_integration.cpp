// The program as a new user meets it: fresh home and XDG folders, the desktop entry written on the
// first start, the link handler registered, nothing run again on a later start, a moved program
// re-registered, and xdg-open handing a "tutorella:" link to the running instance.
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "test_registry.h"

#include <algorithm>

#include <csignal>

#include <unistd.h>

namespace {

const char *const kEntry = "home/.local/share/applications/brightpath_utme.desktop";

// A process as the system shows it: its state (R, S, Z for an ended one not yet reaped, ...), 0
// when there is no such process, its parent and its process group.
struct ProcessView
{
    char state = 0;
    qint64 parent = 0;
    QString name;
    qint64 group = 0;
};

ProcessView viewOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // "pid (name) state parent ...": the name may hold spaces and brackets.
    const QByteArray text = stat.readAll();
    const qsizetype open = text.indexOf('(');
    const qsizetype close = text.lastIndexOf(')');
    const QList<QByteArray> fields = close > open && open > 0 ? text.mid(close + 2).split(' ') : QList<QByteArray>();
    if (fields.size() < 3 || fields[0].isEmpty())
        return {};
    return { fields[0][0], fields[1].toLongLong(), QString::fromUtf8(text.mid(open + 1, close - open - 1)),
             fields[2].toLongLong() };
}

// The processes of the system, each with what it shows.
std::vector<std::pair<qint64, ProcessView>> processes()
{
    std::vector<std::pair<qint64, ProcessView>> all;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        const ProcessView view = number ? viewOf(pid) : ProcessView();
        if (view.state != 0)
            all.emplace_back(pid, view);
    }
    return all;
}

// Whether the process is there and has not ended.
bool runs(qint64 pid)
{
    const char state = viewOf(pid).state;
    return state != 0 && state != 'Z';
}

// The processes whose parent is pid, each as "<pid> <name> <state>", ended ones not yet reaped
// included.
QStringList childrenOf(qint64 pid)
{
    QStringList children;
    for (const auto &[other, view] : processes()) {
        if (view.parent == pid)
            children << QStringLiteral("%1 %2 %3").arg(other).arg(view.name, QChar::fromLatin1(view.state));
    }
    return children;
}

// Whether a process of that group is there and has not ended.
bool groupRuns(qint64 group)
{
    const auto all = processes();
    return std::any_of(all.begin(), all.end(),
                       [group](const auto &each) { return each.second.group == group && each.second.state != 'Z'; });
}

// The lines of a file, none when it is missing.
QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}

class TestDesktopIntegration : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

    QString path(const QString &relative) const { return QDir(_dir.path()).filePath(relative); }

    // A new user's session: its own home, no XDG folders of the machine, a private runtime folder.
    QProcessEnvironment session(bool withRecorders = false) const
    {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("BP_FAKE_RECORD"), path(QStringLiteral("record.txt")));
        const QString system = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
        environment.insert(QStringLiteral("PATH"),
                           withRecorders ? path(QStringLiteral("recorders")) + QLatin1Char(':') + system : system);
        return environment;
    }

    int run(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
            QByteArray *output = nullptr)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            return -1;
        }
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    // Starts the program once, to its first frame.
    int startOnce(const QString &program, bool withRecorders, QByteArray *output = nullptr)
    {
        return run(program,
                   { QStringLiteral("--screenshot"), path(QStringLiteral("shot.png")),
                     QStringLiteral("--screenshot-delay"), QStringLiteral("0") },
                   session(withRecorders), output);
    }

    QString execLine() const
    {
        QFile entry(path(QString::fromLatin1(kEntry)));
        if (!entry.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray &line : entry.readAll().split('\n')) {
            if (line.startsWith("Exec="))
                return QString::fromUtf8(line.mid(5));
        }
        return {};
    }

    // The program that handles "tutorella:" links for the desktop in that environment, as
    // xdg-mime says; empty when none is set.
    QByteArray handlerOfLinks(const QProcessEnvironment &environment)
    {
        QByteArray handler;
        run(QStringLiteral("xdg-mime"),
            { QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/tutorella") },
            environment, &handler);
        return handler.trimmed();
    }

    static bool hasXvfb() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // Starts a display server of its own in xvfb; its name (":N"), or empty when it did not start.
    static QString startDisplay(QProcess &xvfb)
    {
        xvfb.start(QStringLiteral("Xvfb"),
                   { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                     QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp") });
        if (!xvfb.waitForStarted())
            return {};
        const QDeadlineTimer giveUp(30000);
        while (!xvfb.canReadLine() && !giveUp.hasExpired())
            xvfb.waitForReadyRead(int(std::max<qint64>(1, giveUp.remainingTime())));
        if (!xvfb.canReadLine())
            return {};
        return QLatin1Char(':') + QString::fromLatin1(xvfb.readLine().trimmed());
    }

    // Stand-ins for the desktop's tools in folder, each a shell script that runs body with its
    // name in $tool and the folder in $here.
    static bool writeTools(const QString &folder, const char *body)
    {
        if (!QDir().mkpath(folder))
            return false;
        const QByteArray script = "#!/bin/sh\ntool=$(basename \"$0\")\nhere='" + folder.toUtf8() + "'" + body;
        for (const char *tool : { "xdg-mime", "update-desktop-database" }) {
            QFile file(folder + QLatin1Char('/') + QString::fromLatin1(tool));
            if (!file.open(QIODevice::WriteOnly) || file.write(script) < 0)
                return false;
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        return true;
    }

    QStringList recorded() const { return linesOf(path(QStringLiteral("spawned.txt"))); }

private slots:
    void initTestCase()
    {
        for (const char *tool : { "xdg-mime", "xdg-open", "update-desktop-database", "desktop-file-validate" }) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("xdg-utils and desktop-file-utils are not installed (scripts/setup installs them)");
        }
        QVERIFY(_dir.isValid());
        QDir(_dir.path()).mkpath(QStringLiteral("home"));
        QDir(_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Stand-ins that only note that they were run, and the environment they got (which shows
        // whole or not at all: the test reads it as soon as it shows).
        QVERIFY(writeTools(path(QStringLiteral("recorders")), R"(
echo "$tool $*" >> "$here/../spawned.txt"
env > "$here/$tool.env.new" && mv "$here/$tool.env.new" "$here/$tool.env"
)"));
    }

    void firstStartWritesAValidEntryAndRegistersTheLinkHandler()
    {
        QByteArray output;
        QCOMPARE(startOnce(QStringLiteral(BP_HOST_PROGRAM), false, &output), 0);
        QVERIFY2(QFile::exists(path(QString::fromLatin1(kEntry))), output.constData());
        QVERIFY(
            QFile::exists(path(QStringLiteral("home/.local/share/icons/hicolor/256x256/apps/brightpath_utme.png"))));
        QCOMPARE(execLine(), QStringLiteral(BP_HOST_PROGRAM " %u"));

        QByteArray validation;
        QCOMPARE(
            run(QStringLiteral("desktop-file-validate"), { path(QString::fromLatin1(kEntry)) }, session(), &validation),
            0);
        QCOMPARE(validation.trimmed(), QByteArray());

        // The tools finish on their own, also after the program's end.
        QTRY_COMPARE_WITH_TIMEOUT(handlerOfLinks(session()), QByteArray("brightpath_utme.desktop"), 60000);
    }

    void secondStartSpawnsNothing()
    {
        QFile::remove(path(QStringLiteral("spawned.txt")));
        QCOMPARE(startOnce(QStringLiteral(BP_HOST_PROGRAM), true), 0);
        QCOMPARE(recorded(), QStringList());
    }

    void movedProgramRewritesExec()
    {
        QDir(_dir.path()).mkpath(QStringLiteral("moved place"));
        const QString moved = path(QStringLiteral("moved place/brightpath_utme"));
        QVERIFY(QFile::copy(QStringLiteral(BP_HOST_PROGRAM), moved));
        QFile::setPermissions(moved, QFile::permissions(moved) | QFile::ExeOwner);
        const QString data = QFileInfo(QStringLiteral(BP_HOST_PROGRAM)).dir().filePath(QStringLiteral("data"));
        QVERIFY(QFile::link(data, path(QStringLiteral("moved place/data"))));
        QFile::remove(path(QStringLiteral("spawned.txt")));

        QCOMPARE(startOnce(moved, true), 0);
        QCOMPARE(execLine(), QLatin1Char('"') + moved + QStringLiteral("\" %u"));
        const QString applications = path(QStringLiteral("home/.local/share/applications"));
        QTRY_COMPARE_WITH_TIMEOUT(
            recorded(),
            (QStringList { "update-desktop-database " + applications,
                           "xdg-mime default brightpath_utme.desktop x-scheme-handler/tutorella" }),
            5000);
        // Registered for real again, for the next case.
        QCOMPARE(startOnce(QStringLiteral(BP_HOST_PROGRAM), false), 0);
    }

    // A quit while the desktop's tools still register a first start: the program does not wait
    // for them and holds none of them as its child (none is left for it to reap, none ends with
    // it); they run one after the other and finish on their own after the program has ended; and a
    // second start meanwhile runs as an instance of its own.
    void theQuitLeavesTheDesktopToolsToFinishOnTheirOwn()
    {
        QTemporaryDir home;
        QTemporaryDir tools;
        QVERIFY(home.isValid() && tools.isValid());
        const QString slow = tools.path();
        const QString release = slow + QStringLiteral("/release");
        // Stand-ins that note their process and its group, then wait until the test lets them
        // finish, and note that they finished. They give up when their folder has gone (the test
        // has ended), or after two minutes (the test was killed).
        QVERIFY(writeTools(slow, R"(
echo $$ > "$here/$tool.pid"
read -r stat < /proc/$$/stat
(set -- ${stat##*) }; echo "$3") >> "$here/groups"
waited=0
while [ -d "$here" ] && [ ! -e "$here/release" ] && [ $waited -lt 2400 ]; do
    sleep 0.05
    waited=$((waited + 1))
done
[ -e "$here/release" ] && echo "$tool $*" >> "$here/finished.txt"
)"));
        // However the test ends, it ends the stand-ins it started, and the shell that runs them
        // one after the other: all of their process group, the program having started them in a
        // session of their own. Ended before their folder goes.
        const auto endTools = qScopeGuard([slow] {
            QList<qint64> groups;
            for (const QString &line : linesOf(slow + QStringLiteral("/groups"))) {
                const qint64 group = line.toLongLong();
                if (group > 1 && group != qint64(::getpgrp()) && !groups.contains(group))
                    groups << group;
            }
            for (const qint64 group : groups)
                ::kill(pid_t(-group), SIGKILL);
            const QDeadlineTimer giveUp(10000);
            for (const qint64 group : groups) {
                while (groupRuns(group) && !giveUp.hasExpired())
                    QThread::msleep(10);
                if (groupRuns(group))
                    qWarning("The stand-in tools of process group %lld still run", group);
            }
        });
        QProcessEnvironment environment = session();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("PATH"), slow + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));

        QProcess instance;
        instance.setProcessEnvironment(environment);
        instance.setProcessChannelMode(QProcess::MergedChannels);
        instance.start(QStringLiteral(BP_HOST_PROGRAM), {});
        QVERIFY(instance.waitForStarted());
        // The tools run after the first frame, once the entry is written.
        const auto toolProcess = [&slow](const char *tool) {
            const QStringList lines = linesOf(slow + QLatin1Char('/') + QLatin1String(tool) + QStringLiteral(".pid"));
            return lines.isEmpty() ? qint64(0) : lines.first().toLongLong();
        };
        QTRY_VERIFY2_WITH_TIMEOUT(toolProcess("update-desktop-database") > 0 || instance.state() != QProcess::Running,
                                  instance.readAll().constData(), 120000);
        QCOMPARE(instance.state(), QProcess::Running);
        const qint64 first = toolProcess("update-desktop-database");
        // The detached start forks once more and reaps that fork as it returns, and the tool can
        // be under way before it has: the program holds no child once the start is over, the
        // tool still running.
        QStringList children;
        QTRY_VERIFY2_WITH_TIMEOUT((children = childrenOf(instance.processId())).isEmpty(),
                                  qPrintable(QStringLiteral("the program's children: ") + children.join(", ")), 10000);
        QVERIFY(runs(first));
        QCOMPARE(toolProcess("xdg-mime"), qint64(0));

        ::kill(pid_t(instance.processId()), SIGTERM);
        QVERIFY2(instance.waitForFinished(120000), instance.readAll().constData());
        QCOMPARE(instance.exitStatus(), QProcess::NormalExit);
        QCOMPARE(instance.exitCode(), 0);
        QVERIFY2(runs(first), "update-desktop-database ended with the program");

        // The entry is there: the second start runs no tool, and takes its picture as the instance.
        const QString shot = path(QStringLiteral("second.png"));
        QByteArray output;
        QCOMPARE(
            run(QStringLiteral(BP_HOST_PROGRAM),
                { QStringLiteral("--screenshot"), shot, QStringLiteral("--screenshot-delay"), QStringLiteral("0") },
                environment, &output),
            0);
        QVERIFY2(QFileInfo(shot).size() > 0, output.constData());
        QVERIFY(runs(first));

        QVERIFY(QFile(release).open(QIODevice::WriteOnly));
        QTRY_COMPARE_WITH_TIMEOUT(
            linesOf(slow + QStringLiteral("/finished.txt")),
            (QStringList { "update-desktop-database " + home.filePath(QStringLiteral(".local/share/applications")),
                           "xdg-mime default brightpath_utme.desktop x-scheme-handler/tutorella" }),
            120000);
        QTRY_VERIFY_WITH_TIMEOUT(!runs(first) && !runs(toolProcess("xdg-mime")), 120000);
    }

    // The desktop's tools get the environment the program was started with, with the program's
    // own XDG folders: here a data root's, where the program keeps its desktop entry.
    void desktopToolsGetTheStartEnvironmentWithTheProgramsFolders()
    {
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QFile::remove(path(QStringLiteral("recorders/xdg-mime.env")));
        QProcessEnvironment environment = session(true);
        environment.insert(QStringLiteral("BP_DATA_ROOT"), root.path());
        QCOMPARE(run(QStringLiteral(BP_HOST_PROGRAM),
                     { QStringLiteral("--screenshot"), path(QStringLiteral("shot.png")),
                       QStringLiteral("--screenshot-delay"), QStringLiteral("0") },
                     environment),
                 0);
        QFile recorded(path(QStringLiteral("recorders/xdg-mime.env")));
        QTRY_VERIFY_WITH_TIMEOUT(recorded.exists(), 5000);
        QVERIFY(recorded.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = recorded.readAll().split('\n');
        QVERIFY(lines.contains("BP_DATA_ROOT=" + root.path().toUtf8()));
        QVERIFY(lines.contains("HOME=" + path(QStringLiteral("home")).toUtf8()));
        QVERIFY(lines.contains("XDG_DATA_HOME=" + root.path().toUtf8() + "/appdata"));
        QVERIFY(lines.contains("XDG_CONFIG_HOME=" + root.path().toUtf8() + "/config"));
        for (const QByteArray &line : lines)
            QVERIFY2(!line.startsWith("QV4_FORCE_INTERPRETER="), line.constData());
    }

    void dataRootWritesNothingUnderHome_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("offscreen") << QStringLiteral("offscreen");
        // A real display: the window is drawn, and Qt, the graphics driver and the font library
        // keep their caches.
        QTest::newRow("Xvfb") << QStringLiteral("xcb");
    }

    // With a data root, nothing lands in the home folder from a first start, a link handed to the
    // running instance and the quit: neither the program's files, nor the libraries' caches, nor
    // what the desktop's tools write when they register it (the link-handler list goes to the
    // root's configuration folder, and links resolve there).
    void dataRootWritesNothingUnderHome()
    {
        QFETCH(QString, platform);
        QTemporaryDir home;
        QTemporaryDir root;
        QVERIFY(home.isValid() && root.isValid());
        QProcessEnvironment environment = session();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("BP_DATA_ROOT"), root.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess xvfb;
        if (platform == QLatin1String("xcb")) {
            if (!hasXvfb())
                QSKIP("Xvfb is not installed (scripts/setup installs it)");
            const QString display = startDisplay(xvfb);
            QVERIFY(!display.isEmpty());
            environment.insert(QStringLiteral("DISPLAY"), display);
        }

        QProcess instance;
        instance.setProcessEnvironment(environment);
        instance.setProcessChannelMode(QProcess::MergedChannels);
        instance.start(QStringLiteral(BP_HOST_PROGRAM), {});
        QVERIFY(instance.waitForStarted());
        // The desktop entry is written after the first frame.
        const QString entry = root.filePath(QStringLiteral("appdata/applications/brightpath_utme.desktop"));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(entry) || instance.state() != QProcess::Running,
                                  instance.readAll().constData(), 120000);
        QCOMPARE(instance.state(), QProcess::Running);
        QByteArray handOff;
        QCOMPARE(run(QStringLiteral(BP_HOST_PROGRAM), { QStringLiteral("tutorella://exam/R") }, environment, &handOff),
                 0);
        instance.terminate();
        QVERIFY(instance.waitForFinished(120000));
        const QByteArray output = instance.readAll() + handOff;
        QCOMPARE(instance.exitStatus(), QProcess::NormalExit);
        QCOMPARE(instance.exitCode(), 0);
        // The tools, which finish on their own, have registered the program in the root: the link
        // handler resolves there.
        QVERIFY(QFile::exists(entry));
        QProcessEnvironment inRoot = environment;
        inRoot.insert(QStringLiteral("XDG_DATA_HOME"), root.filePath(QStringLiteral("appdata")));
        inRoot.insert(QStringLiteral("XDG_CONFIG_HOME"), root.filePath(QStringLiteral("config")));
        QTRY_COMPARE_WITH_TIMEOUT(handlerOfLinks(inRoot), QByteArray("brightpath_utme.desktop"), 60000);

        QStringList written;
        QDirIterator walk(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        while (walk.hasNext())
            written << walk.next();
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n')) + QLatin1Char('\n') + output));
        // The graphics driver takes its shader cache folder from XDG_CACHE_HOME as the window system
        // opens, else from the home of the user's password entry, not from HOME.
        if (platform == QLatin1String("xcb")) {
            const QDir cache(root.filePath(QStringLiteral("cache")));
            QVERIFY2(!cache.entryList({ QStringLiteral("mesa_shader_cache*") }, QDir::Dirs).isEmpty(),
                     qPrintable(cache.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ')));
        }
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }

    void xdgOpenReachesTheRunningInstance()
    {
        // A display of its own: xdg-open hands links to their handler only in a graphical session.
        if (!hasXvfb())
            QSKIP("Xvfb is not installed (scripts/setup installs it)");
        QProcess xvfb;
        const QString display = startDisplay(xvfb);
        QVERIFY(!display.isEmpty());
        QProcessEnvironment graphical = session();
        graphical.insert(QStringLiteral("DISPLAY"), display);
        graphical.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

        // The running instance: the program with the recording stand-in for the application.
        QDir(_dir.path()).mkpath(QStringLiteral("instance/data"));
        const QString instanceProgram = path(QStringLiteral("instance/brightpath_utme"));
        QVERIFY(QFile::copy(QStringLiteral(BP_HOST_PROGRAM), instanceProgram));
        QFile::setPermissions(instanceProgram, QFile::permissions(instanceProgram) | QFile::ExeOwner);
        QVERIFY(QFile::copy(QStringLiteral(BP_HOST_PART), path(QStringLiteral("instance/data/libbrightpath_host.so"))));
        QVERIFY(QFile::copy(QStringLiteral(BP_FAKE_APP), path(QStringLiteral("instance/data/libapp.so"))));
        QProcess instance;
        instance.setProcessEnvironment(graphical);
        instance.start(instanceProgram, {});
        QVERIFY(instance.waitForStarted());
        auto recordHas = [this](const QString &line) {
            QFile record(path(QStringLiteral("record.txt")));
            return record.open(QIODevice::ReadOnly)
                && QString::fromUtf8(record.readAll()).split(QLatin1Char('\n')).contains(line);
        };
        QTRY_VERIFY_WITH_TIMEOUT(recordHas(QStringLiteral("shown")), 15000);

        QByteArray output;
        QCOMPARE(run(QStringLiteral("xdg-open"), { QStringLiteral("tutorella://exam/R") }, graphical, &output), 0);
        QTRY_VERIFY2_WITH_TIMEOUT(recordHas(QStringLiteral("link tutorella://exam/R")), output.constData(), 15000);
        QCOMPARE(instance.state(), QProcess::Running);
        instance.terminate();
        QVERIFY(instance.waitForFinished(10000));
        QCOMPARE(instance.exitCode(), 0);
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    }
};

BP_TEST_GUILESS_MAIN(TestDesktopIntegration)
#include "test_desktop_integration.moc"
