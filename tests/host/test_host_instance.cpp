// The real program with a recording stand-in for the application library (tests/host/fake_app):
// one instance per data root, the hand-off of links, the window's first view, exit codes and the
// entry arguments. Every case has its own program folder, data root and runtime folder.
#include "app_entry.h"
#include "handoff.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A named namespace: the test functions' waits hold a HostCase.
namespace hostinstancetest {

// A program folder with the stand-in library, a data root, a runtime folder and a record.
class HostCase
{
public:
    HostCase()
    {
        QDir(_dir.path()).mkpath(QStringLiteral("bin/data"));
        QDir(_dir.path()).mkpath(QStringLiteral("root"));
        QDir(_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::copy(QStringLiteral(BP_HOST_PROGRAM), program());
        QFile::setPermissions(program(), QFile::permissions(program()) | QFile::ExeOwner);
        QFile::copy(QStringLiteral(BP_HOST_PART), path("bin/data/libbrightpath_host.so"));
        QFile::copy(QStringLiteral(BP_FAKE_APP), path("bin/data/libapp.so"));
        // The program's icon, drawn by the build.
        QDir(_dir.path()).mkpath(QStringLiteral("bin/data/assets/images"));
        QFile::copy(QFileInfo(QStringLiteral(BP_HOST_PROGRAM))
                        .dir()
                        .filePath(QStringLiteral("data/assets/images/brightpath_utme.png")),
                    path("bin/data/assets/images/brightpath_utme.png"));
    }
    ~HostCase()
    {
        for (const auto &process : _processes) {
            if (process->state() != QProcess::NotRunning) {
                ::kill(pid_t(process->processId()), SIGCONT);
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    QString path(const char *relative) const { return QDir(_dir.path()).filePath(QString::fromUtf8(relative)); }
    QString program() const { return path("bin/brightpath_utme"); }
    QString record() const { return path("record.txt"); }

    QProcessEnvironment environment(const QString &recordFile = QString()) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BP_DATA_ROOT"), path("root"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
        environment.insert(QStringLiteral("BP_FAKE_RECORD"), recordFile.isEmpty() ? record() : recordFile);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        for (const auto &[key, value] : _extra)
            environment.insert(key, value);
        for (const QString &key : _unset)
            environment.remove(key);
        return environment;
    }
    void setEnv(const QString &key, const QString &value) { _extra.emplace_back(key, value); }
    void unsetEnv(const QString &key) { _unset.append(key); }

    QProcess *start(const QStringList &arguments, const QString &recordFile = QString())
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment(recordFile));
        process->setProgram(program());
        process->setArguments(arguments);
        process->start();
        process->waitForStarted();
        _processes.push_back(std::move(process));
        return _processes.back().get();
    }

    // Runs a start to its end; -1 when it does not end within the time.
    int run(const QStringList &arguments, int timeoutMs = 20000, QByteArray *errors = nullptr)
    {
        QProcess *process = start(arguments);
        if (!process->waitForFinished(timeoutMs))
            return -1;
        if (errors)
            *errors = process->readAllStandardError();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
    }

    QStringList lines(const QString &recordFile = QString()) const
    {
        QFile file(recordFile.isEmpty() ? record() : recordFile);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QStringList linksIn(const QString &recordFile = QString()) const
    {
        QStringList links;
        for (const QString &line : lines(recordFile)) {
            if (line.startsWith(QLatin1String("link ")))
                links.append(line.mid(5));
        }
        return links;
    }

    // Waits until the record holds the line (another process writes it: it is looked at often).
    bool waitFor(const QString &line, int timeoutMs = 15000, const QString &recordFile = QString()) const
    {
        testwait::until([&] { return lines(recordFile).contains(line); }, timeoutMs);
        return lines(recordFile).contains(line);
    }

    // Hands a link to the running instance by a start of its own and waits until the application
    // has it. The instance takes messages one at a time, in order: whatever an earlier start
    // handed over has then reached the application as well.
    bool fence(const QString &link, int timeoutMs = 15000)
    {
        return run({ link }, timeoutMs) == 0 && waitFor(QStringLiteral("link ") + link, timeoutMs);
    }

    QStringList socketFiles() const
    {
        return QDir(path("run")).entryList({ QStringLiteral("*.sock") }, QDir::System | QDir::Files | QDir::Hidden);
    }

private:
    QTemporaryDir _dir;
    std::vector<std::unique_ptr<QProcess>> _processes;
    std::vector<std::pair<QString, QString>> _extra;
    QStringList _unset;
};

int exitCodeOf(QProcess *process, int timeoutMs = 10000)
{
    if (!process->waitForFinished(timeoutMs))
        return -1;
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
}

}

using namespace hostinstancetest;

class TestHostInstance : public QObject
{
    Q_OBJECT

private slots:
    void withoutInstanceTheLinkIsTheFirstEvent()
    {
        HostCase host;
        QProcess *instance = host.start({ QStringLiteral("tutorella://exam/R1") });
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        QVERIFY(host.waitFor(QStringLiteral("link tutorella://exam/R1")));
        QCOMPARE(host.linksIn(), QStringList { QStringLiteral("tutorella://exam/R1") });
        QCOMPARE(instance->state(), QProcess::Running);
        // Only this user may talk to the instance.
        QCOMPARE(host.socketFiles().size(), 1);
        const QFileInfo socket(host.path("run") + QLatin1Char('/') + host.socketFiles().constFirst());
        QCOMPARE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void windowHiddenUntilTheFirstViewThenShownOnce()
    {
        HostCase host;
        host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        // The window has come forward and taken a key: its first showing is over.
        QVERIFY(host.waitFor(QStringLiteral("key k")));
        const QStringList lines = host.lines();
        QVERIFY2(lines.contains(QStringLiteral("visible at report 0")), qPrintable(lines.join(" | ")));
        QCOMPARE(lines.count(QStringLiteral("shown")), 1);
        QVERIFY(lines.indexOf(QStringLiteral("visible at report 0")) < lines.indexOf(QStringLiteral("shown")));
    }

    void programIdentity()
    {
        HostCase host;
        host.start({});
        QVERIFY(host.waitFor(
            QStringLiteral("program brightpath_utme 2.1.32+37 brightpath_utme icon 1 title tutorella_online")));
    }

    // The icon is set without loading any image-format plugin: finding the format of a file
    // loads every plugin (and Qt Svg, libjpeg) before the window exists. The stand-in library
    // shows no image, so nothing else of the start asks for one.
    void iconLoadsNoImagePlugin()
    {
        HostCase host;
        host.setEnv(QStringLiteral("BP_FAKE_MODE"), QStringLiteral("close"));
        host.setEnv(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        QByteArray loaded;
        QCOMPARE(host.run({}, 20000, &loaded), 0);
        QVERIFY2(host.lines().contains(
                     QStringLiteral("program brightpath_utme 2.1.32+37 brightpath_utme icon 1 title tutorella_online")),
                 qPrintable(host.lines().join(" | ")));
        QVERIFY2(loaded.contains("/platforms/libqoffscreen"), loaded.left(2000).constData()); // the record is there
        QVERIFY2(!loaded.contains("/imageformats/"), loaded.constData());
        QVERIFY2(!loaded.contains("/iconengines/"), loaded.constData());
    }

    void keyAfterActivationReachesTheRootItem()
    {
        HostCase host;
        host.start({});
        QVERIFY2(host.waitFor(QStringLiteral("key k")), qPrintable(host.lines().join(" | ")));
    }

    void laterStartHandsOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("link") << QStringList { "tutorella://exam/R2" } << QStringList { "tutorella://exam/R2" };
        QTest::newRow("https link after a server option")
            << QStringList { "--main-server", "https://127.0.0.1:9/", "https://127.0.0.1/deeplink/exam/R3" }
            << QStringList { "https://127.0.0.1/deeplink/exam/R3" };
        QTest::newRow("no link") << QStringList {} << QStringList {};
        QTest::newRow("option value only")
            << QStringList { "--content-server", "https://127.0.0.1:9/" } << QStringList {};
    }

    void laterStartHandsOver()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, links);
        HostCase host;
        QProcess *instance = host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        QCOMPARE(host.run(arguments), 0);
        // The second start made no window of its own.
        QCOMPARE(host.lines().count(QStringLiteral("shown")), 1);
        QTRY_COMPARE_WITH_TIMEOUT(host.linksIn(), links, 5000);
        // Once a later link is through, nothing more of this start can come.
        const QString fence = QStringLiteral("tutorella://exam/FENCE");
        QVERIFY(host.fence(fence));
        QCOMPARE(host.linksIn(), links + QStringList { fence });
        QCOMPARE(instance->state(), QProcess::Running);
    }

    void handOffLoadsNoGuiNorApplication_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("link") << QStringList { "tutorella://exam/LIGHT" };
        QTest::newRow("show") << QStringList {};
    }

    // A later start hands its message over without any Qt library: the dynamic loader's record of
    // the files it maps holds no Qt library, no window part of the host and no application library.
    void handOffLoadsNoGuiNorApplication()
    {
        QFETCH(QStringList, arguments);
        HostCase host;
        host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        host.setEnv(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        QByteArray loaded;
        QCOMPARE(host.run(arguments, 20000, &loaded), 0);
        QVERIFY2(loaded.contains("file=libc.so"), loaded.left(2000).constData()); // the record is there
        for (const char *library :
             { "libQt6Core", "libQt6Gui", "libQt6Quick", "libQt6Widgets", "libbrightpath_host", "libapp.so" })
            QVERIFY2(!loaded.contains(library), library);
        if (!arguments.isEmpty())
            QVERIFY(host.waitFor(QStringLiteral("link ") + arguments.constFirst()));
    }

    // A link whose judging takes Qt's URL rules goes through the election, which hands it over
    // all the same.
    void linkBeyondAsciiIsHandedOverByTheElection()
    {
        HostCase host;
        host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        host.setEnv(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        const QString link = QStringLiteral("tutorella://exam/caf\u00e9");
        QByteArray loaded;
        QCOMPARE(host.run({ link }, 20000, &loaded), 0);
        QVERIFY(loaded.contains("libbrightpath_host"));
        QVERIFY(!loaded.contains("libapp.so"));
        QVERIFY(host.waitFor(QStringLiteral("link ") + link));
        QCOMPARE(host.lines().count(QStringLiteral("shown")), 1);
    }

    // A process of another user that holds the instance lock and listens on the instance socket
    // (possible only for root: the folder is private) gets no link: no start hands it anything.
    void linkGoesToNoProcessOfAnotherUser()
    {
        if (::geteuid() != 0)
            QSKIP("Needs root to run a listener as another user.");
        HostCase host;
        const QByteArray runtime = QFile::encodeName(host.path("run"));
        const QByteArray socketPath = runtime + "/brightpath_utme-"
            + QByteArray::fromStdString(HandOff::keyOf(QFile::encodeName(host.path("root")).toStdString())) + ".sock";
        const QByteArray lockPath = socketPath.chopped(5) + ".lock";
        int ready[2];
        int received[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(received), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // Only system calls from here on: the test process has threads.
            const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT, 0600);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0
                || ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
                || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0
                || ::listen(fd, 8) != 0)
                ::_exit(1);
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                char buffer[512];
                ssize_t got;
                while ((got = ::read(connection, buffer, sizeof buffer)) > 0) {
                    n = ::write(received[1], buffer, size_t(got));
                    n = ::write(connection, "ok\n", 3);
                }
                ::close(connection);
            }
        }
        ::close(ready[1]);
        ::close(received[1]);
        bool reaped = false;
        const auto stopListener = [&] {
            if (!std::exchange(reaped, true)) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        };
        const auto cleanup = qScopeGuard([&] {
            stopListener();
            ::close(ready[0]);
            ::close(received[0]);
        });
        char byte = 0;
        QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));

        QByteArray errors;
        QCOMPARE(host.run({ QStringLiteral("tutorella://exam/THEIRS") }, 20000, &errors), 1);
        QVERIFY2(errors.contains("did not answer"), errors.constData());
        stopListener();
        QByteArray heard;
        char buffer[512];
        ssize_t got;
        while ((got = ::read(received[0], buffer, sizeof buffer)) > 0)
            heard.append(buffer, got);
        QCOMPARE(heard, QByteArray());
    }

    void killedInstanceIsReplacedAndTheNewOneGetsTheLink()
    {
        HostCase host;
        QProcess *first = host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        first->kill();
        first->waitForFinished();
        QCOMPARE(host.socketFiles().size(), 1); // left behind by the killed instance
        const QString second = host.path("second.txt");
        QProcess *replacement = host.start({ QStringLiteral("tutorella://exam/AFTER") }, second);
        QVERIFY(host.waitFor(QStringLiteral("link tutorella://exam/AFTER"), 15000, second));
        QCOMPARE(replacement->state(), QProcess::Running);
    }

    void stoppedInstanceEndsTheStartWithOneInTime()
    {
        HostCase host;
        QProcess *instance = host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        ::kill(pid_t(instance->processId()), SIGSTOP);
        QByteArray errors;
        // Ends by itself at its silence limit (tools/bench/host_bench times it); the long wait
        // only guards against a start that hangs.
        const int code = host.run({ QStringLiteral("tutorella://exam/R") }, 60000, &errors);
        ::kill(pid_t(instance->processId()), SIGCONT);
        QCOMPARE(code, 1);
        QVERIFY2(errors.contains("did not answer within 5 seconds"), errors.constData());
    }

    // A listener at the instance's socket that takes no connection (its queue full) holds no
    // start longer than the silence limit.
    void silentListenerEndsTheStartWithOneInTime()
    {
        HostCase host;
        const std::optional<std::string> root = HandOff::dataRootPath(host.path("root").toUtf8().constData());
        QVERIFY(root);
        const std::string socketPath =
            host.path("run").toStdString() + "/brightpath_utme-" + HandOff::keyOf(*root) + ".sock";
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(listener >= 0);
        std::vector<int> waiting;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : waiting)
                ::close(fd);
            ::close(listener);
        });
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 0) == 0);
        // Fill the queue: a further connection has to wait for an accept that never comes.
        for (int i = 0; i < 64; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                ::close(fd);
                break;
            }
            waiting.push_back(fd);
        }
        QByteArray errors;
        const int code = host.run({ QStringLiteral("tutorella://exam/S") }, 60000, &errors);
        QCOMPARE(code, 1);
        QVERIFY2(errors.contains("did not answer within 5 seconds"), errors.constData());
    }

    void fiveStartsAtOnceMakeOneInstanceWithEachLinkOnce()
    {
        HostCase host;
        std::vector<QProcess *> starts;
        QStringList expected;
        for (int i = 1; i <= 5; ++i) {
            expected.append(QStringLiteral("tutorella://exam/S%1").arg(i));
            starts.push_back(host.start({ expected.last() }));
        }
        QTRY_COMPARE_WITH_TIMEOUT(host.linksIn().size(), 5, 15000);
        // The four starts that handed over end once the instance has their links; a link after
        // theirs is through only when nothing more of them can come.
        QTRY_COMPARE_WITH_TIMEOUT(
            int(std::count_if(starts.begin(), starts.end(),
                              [](QProcess *start) { return start->state() == QProcess::Running; })),
            1, 15000);
        const QString fence = QStringLiteral("tutorella://exam/FENCE");
        QVERIFY(host.fence(fence));
        QStringList links = host.linksIn();
        QCOMPARE(links.takeLast(), fence);
        links.sort();
        QCOMPARE(links, expected);
        int running = 0;
        for (QProcess *start : starts) {
            if (start->state() == QProcess::Running)
                ++running;
            else
                QCOMPARE(start->exitCode(), 0);
        }
        QCOMPARE(running, 1);
        // One window, shown once: its first showing is over when it has come forward and taken a key.
        QVERIFY(host.waitFor(QStringLiteral("key k")));
        QCOMPARE(host.lines().count(QStringLiteral("shown")), 1);
    }

    // Without a session runtime folder the socket goes to a private folder in the user's cache
    // folder; a fixed folder in the shared temporary folder, made first by someone else, does not
    // stop the start. When even that folder is not private, the start says so and ends with 1.
    void socketFolderWithoutRuntimeFolder_data()
    {
        QTest::addColumn<bool>("cacheFolderOpen");
        QTest::newRow("temporary folder's name taken") << false;
        QTest::newRow("cache folder open to others") << true;
    }
    void socketFolderWithoutRuntimeFolder()
    {
        QFETCH(bool, cacheFolderOpen);
        HostCase host;
        host.unsetEnv(QStringLiteral("XDG_RUNTIME_DIR"));
        const QString taken = host.path("tmp") + QStringLiteral("/brightpath_utme-%1").arg(::getuid());
        const QString own = host.path("home/.cache/brightpath_utme");
        const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
            | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QVERIFY(QDir().mkpath(taken));
        QVERIFY(QFile::setPermissions(taken, everyone));
        QVERIFY(QDir().mkpath(host.path("home")));
        host.setEnv(QStringLiteral("TMPDIR"), host.path("tmp"));
        host.setEnv(QStringLiteral("HOME"), host.path("home"));
        if (cacheFolderOpen) {
            QVERIFY(QDir().mkpath(own));
            QVERIFY(QFile::setPermissions(own, everyone));
        }

        if (cacheFolderOpen) {
            QByteArray errors;
            QCOMPARE(host.run({}, 20000, &errors), 1);
            QVERIFY2(errors.contains("No private folder for the instance socket"), errors.constData());
            return;
        }
        QProcess *instance = host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        const QStringList sockets =
            QDir(own).entryList({ QStringLiteral("*.sock") }, QDir::System | QDir::Files | QDir::Hidden);
        QCOMPARE(sockets.size(), 1);
        QCOMPARE(QFileInfo(own).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A later start finds the instance there.
        QCOMPARE(host.run({ QStringLiteral("tutorella://exam/CACHE") }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(host.linksIn(), QStringList { QStringLiteral("tutorella://exam/CACHE") }, 5000);
        QCOMPARE(instance->state(), QProcess::Running);
    }

    void badMessageIsDropped_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("invalid UTF-8") << QByteArray("tutorella://exam/\xff\xfe\n");
        QTest::newRow("over 4 KiB") << QByteArray("tutorella://exam/" + QByteArray(4100, 'a') + "\n");
        QTest::newRow("javascript") << QByteArray("javascript:alert(1)\n");
        QTest::newRow("file") << QByteArray("file:///etc/passwd\n");
        QTest::newRow("plain http") << QByteArray("http://127.0.0.1/deeplink/exam/R\n");
        QTest::newRow("control character") << QByteArray("tutorella://exam/R\x01\n");
        QTest::newRow("empty") << QByteArray("\n");
        QTest::newRow("unfinished") << QByteArray("tutorella://exam/R");
    }

    void badMessageIsDropped()
    {
        QFETCH(QByteArray, message);
        HostCase host;
        QProcess *instance = host.start({});
        QVERIFY(host.waitFor(QStringLiteral("shown")));
        QCOMPARE(host.socketFiles().size(), 1);
        QLocalSocket socket;
        socket.connectToServer(host.path("run") + QLatin1Char('/') + host.socketFiles().constFirst());
        QVERIFY(socket.waitForConnected(3000));
        socket.write(message);
        socket.flush();
        socket.waitForReadyRead(1000);
        QVERIFY(!socket.readAll().startsWith("ok"));
        socket.abort();
        // Nothing reached the application, and the instance still takes a good link.
        QCOMPARE(host.run({ QStringLiteral("tutorella://exam/GOOD") }), 0);
        QTRY_COMPARE_WITH_TIMEOUT(host.linksIn(), QStringList { QStringLiteral("tutorella://exam/GOOD") }, 5000);
        QCOMPARE(instance->state(), QProcess::Running);
    }

    void exitCodes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal"); // 0: none
        QTest::addColumn<int>("code");
        QTest::newRow("entry refusing") << "refuse" << 0 << 1;
        QTest::newRow("first view failing") << "fail" << 0 << 1;
        QTest::newRow("window closed") << "close" << 0 << 0;
        QTest::newRow("SIGTERM") << "" << int(SIGTERM) << 0;
        QTest::newRow("SIGINT") << "" << int(SIGINT) << 0;
    }

    void exitCodes()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(int, code);
        HostCase host;
        host.setEnv(QStringLiteral("BP_FAKE_MODE"), mode);
        QProcess *instance = host.start({});
        if (signal != 0) {
            QVERIFY(host.waitFor(QStringLiteral("shown")));
            ::kill(pid_t(instance->processId()), signal);
        }
        QCOMPARE(exitCodeOf(instance, 15000), code);
        QCOMPARE(host.socketFiles(), QStringList());
        if (code == 0)
            QVERIFY(host.lines().contains(QStringLiteral("quit"))); // the application let go first
    }

    // Without a display to open the window on, the start ends with 1 and says why (Qt itself
    // would abort), and lets the instance socket go.
    void withoutADisplayTheStartEndsWithOne()
    {
        HostCase host;
        host.unsetEnv(QStringLiteral("DISPLAY"));
        host.unsetEnv(QStringLiteral("WAYLAND_DISPLAY"));
        host.setEnv(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QByteArray errors;
        QCOMPARE(host.run({}, 20000, &errors), 1);
        QVERIFY2(errors.contains("Cannot open the program's window"), errors.constData());
        QCOMPARE(host.socketFiles(), QStringList());
        QCOMPARE(host.run({}, 20000, &errors), 1); // nothing of the first start stands in the way
        QVERIFY2(errors.contains("Cannot open the program's window"), errors.constData());
    }

    void entryArguments_data()
    {
        QTest::addColumn<QString>("shellArguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << "" << QStringList {};
        QTest::newRow("invalid UTF-8 becomes empty in place") << "a \"$(printf '\\377')\"" << QStringList { "a", "" };
        QTest::newRow("UTF-8 kept") << "\"$(printf 'caf\\303\\251')\" b" << QStringList { "café", "b" };
    }

    void entryArguments()
    {
        QFETCH(QString, shellArguments);
        QFETCH(QStringList, expected);
        HostCase host;
        host.setEnv(QStringLiteral("BP_FAKE_MODE"), QStringLiteral("refuse"));
        QProcess shell;
        shell.setProcessEnvironment(host.environment());
        shell.start(QStringLiteral("/bin/sh"),
                    { QStringLiteral("-c"), QStringLiteral("exec \"$0\" ") + shellArguments, host.program() });
        QVERIFY(shell.waitForFinished(15000));
        const QStringList lines = host.lines();
        QVERIFY(!lines.isEmpty() && lines.first().startsWith(QLatin1String("args ")));
        const QJsonArray recorded = QJsonDocument::fromJson(lines.first().mid(5).toUtf8()).array();
        QStringList arguments;
        for (const auto &value : recorded)
            arguments.append(value.toString());
        QCOMPARE(arguments, expected);
    }

    void scaleFactorGrabsThePhysicalSize()
    {
        HostCase host;
        host.setEnv(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        const QString png = host.path("window.png");
        QCOMPARE(host.run({ QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"),
                            QStringLiteral("0") }),
                 0);
        QCOMPARE(QImage(png).size(), QSize(1920, 1080));
    }
};

BP_TEST_GUILESS_MAIN(TestHostInstance)
#include "test_host_instance.moc"
