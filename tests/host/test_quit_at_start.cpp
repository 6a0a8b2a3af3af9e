// The real program ended at many moments of its first seconds while the cores it runs on are busy:
// its own picture with no delay, SIGTERM, and the window closed by the window system. Every run
// ends with 0 and not by a signal, its error log stays readable, and no thread that opened the log
// still runs as it ends (a small library put into the program says so at its exit). Also: the
// packs of the shipped formulas that a short start made are kept, and a later start does not make
// them again; a quit while a subject zip is being imported stops the extraction and installs
// nothing of it.
//
// Each start runs under a display of its own (Xvfb) on a fresh data root, on two cores of the
// test's own that busy threads share with it. BP_QUIT_RUNS sets the runs in all (spread evenly over
// the cases; 26 by default).
#include "stand_in_server.h"
#include "test_registry.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#ifdef BP_TEST_XCB
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif

namespace quitatstart {

// The longest wait for one step of the program (a page to show, the program to end), and the time
// one row of the extraction's quit may take in all: its three rows stay well within the test
// function's watchdog, which spans all of them.
constexpr int kWaitMs = 120000;
constexpr int kRowMs = 240000;

// The file of the program's preferences, open from its start until its quit begins.
const QString kPreferenceBox = QStringLiteral("prefs.box");

// The warning of a pack of the shipped formulas that cannot be kept.
const QString kPackWarning = QStringLiteral("cannot keep the pack of the shipped formulas");

// The first two cores the test may run on: the program and the busy threads share them.
cpu_set_t sharedCores()
{
    cpu_set_t mine;
    CPU_ZERO(&mine);
    sched_getaffinity(0, sizeof mine, &mine);
    cpu_set_t shared;
    CPU_ZERO(&shared);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &shared);
            ++taken;
        }
    }
    return shared;
}

// In a child the test starts, before it runs its program: the child is killed when the test ends
// in any way (also by an abort or a kill), so that no display or program of the test outlives it.
void endWithTheTest(pid_t test)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The test ended before the line above.
    if (::getppid() != test)
        ::_exit(1);
}

// Threads that spin on the shared cores while they live: two a core, as a loaded machine's other
// work would.
class BusyCores
{
public:
    BusyCores()
    {
        const cpu_set_t cores = sharedCores();
        const int count = 2 * CPU_COUNT(&cores);
        for (int i = 0; i < count; ++i) {
            _threads.emplace_back([this, cores] {
                pthread_setaffinity_np(pthread_self(), sizeof cores, &cores);
                volatile unsigned long spin = 0;
                while (!_stop.load(std::memory_order_relaxed))
                    spin = spin + 1;
            });
        }
    }
    ~BusyCores()
    {
        _stop = true;
        for (std::thread &thread : _threads)
            thread.join();
    }

private:
    std::atomic<bool> _stop { false };
    std::vector<std::thread> _threads;
};

// A display of its own, for as long as it lives. It does not reset when its last client leaves (a
// server that resets between two starts refuses the next start's connection meanwhile).
class OwnDisplay
{
public:
    bool start()
    {
        _server.setChildProcessModifier([test = ::getpid()] { endWithTheTest(test); });
        _server.start(QStringLiteral("Xvfb"),
                      { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-noreset") });
        if (!_server.waitForStarted())
            return false;
        const QDeadlineTimer giveUp(15000);
        while (!_server.canReadLine() && !giveUp.hasExpired())
            _server.waitForReadyRead(int(std::max<qint64>(1, giveUp.remainingTime())));
        if (!_server.canReadLine())
            return false;
        _name = QLatin1Char(':') + QString::fromLatin1(_server.readLine().trimmed());
        return true;
    }
    ~OwnDisplay()
    {
        _server.terminate();
        _server.waitForFinished(5000);
    }
    QString name() const { return _name; }

private:
    QProcess _server;
    QString _name;
};

#ifdef BP_TEST_XCB
enum class WindowAction { Find, Close };

// Whether the process shows a top-level window. With Close, asks the window system to close its
// shown windows, as a window manager does for its close button (WM_DELETE_WINDOW).
bool shownWindowsOf(const QString &display, qint64 pid, WindowAction action)
{
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (!connection || xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return value;
    };
    const xcb_atom_t protocols = atom("WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom("WM_DELETE_WINDOW");
    const xcb_atom_t windowPid = atom("_NET_WM_PID");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_query_tree_reply_t *tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr);
    bool found = false;
    if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, children[i], windowPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool ours = property && xcb_get_property_value_length(property) == 4
                && *static_cast<const uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid);
            free(property);
            xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
                connection, xcb_get_window_attributes(connection, children[i]), nullptr);
            const bool shown = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            if (!ours || !shown)
                continue;
            found = true;
            if (action == WindowAction::Find)
                continue;
            xcb_client_message_event_t message {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = children[i];
            message.type = protocols;
            message.data.data32[0] = deleteWindow;
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(connection, 0, children[i], XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char *>(&message));
        }
        free(tree);
    }
    xcb_flush(connection);
    xcb_disconnect(connection);
    return found;
}

// The pointer of a display, moved and pressed through its XTEST extension as a learner's mouse
// would (the program gets real input events, not sent ones).
class FakePointer
{
public:
    explicit FakePointer(const QString &display)
        : _connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
    {
    }
    ~FakePointer() { xcb_disconnect(_connection); }
    FakePointer(const FakePointer &) = delete;
    FakePointer &operator=(const FakePointer &) = delete;

    bool usable() const
    {
        if (xcb_connection_has_error(_connection))
            return false;
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(_connection, &_xtest);
        return extension && extension->present;
    }

    // The colour of the screen at (x, y) as 0xRRGGBB; -1 when it cannot be read.
    qint64 colourAt(int x, int y) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root;
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            _connection, xcb_get_image(_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u),
            nullptr);
        qint64 colour = -1;
        if (image && xcb_get_image_data_length(image) >= 4) {
            const uint8_t *pixel = xcb_get_image_data(image); // B, G, R, unused
            colour = (qint64(pixel[2]) << 16) | (qint64(pixel[1]) << 8) | pixel[0];
        }
        free(image);
        return colour;
    }

    // The whole screen, for a look at what it showed when a wait ran out.
    QImage screen() const
    {
        const xcb_screen_t *root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data;
        xcb_get_image_reply_t *image =
            xcb_get_image_reply(_connection,
                                xcb_get_image(_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root->root, 0, 0,
                                              root->width_in_pixels, root->height_in_pixels, ~0u),
                                nullptr);
        QImage shot;
        if (image && xcb_get_image_data_length(image) >= 4 * root->width_in_pixels * root->height_in_pixels)
            shot =
                QImage(xcb_get_image_data(image), root->width_in_pixels, root->height_in_pixels, QImage::Format_RGB32)
                    .copy();
        free(image);
        return shot;
    }

    // A click of the first button at (x, y); twice in a row makes a double click.
    void click(int x, int y, int times = 1)
    {
        fakeInput(XCB_MOTION_NOTIFY, 0, x, y);
        for (int i = 0; i < times; ++i) {
            fakeInput(XCB_BUTTON_PRESS, 1, x, y);
            fakeInput(XCB_BUTTON_RELEASE, 1, x, y);
        }
        sync();
    }

private:
    // XTEST's FakeInput request (minor opcode 2), 36 bytes; the connection fills in the major
    // opcode and the length.
    struct FakeInputRequest
    {
        uint8_t majorOpcode = 0;
        uint8_t minorOpcode = 0;
        uint16_t length = 0;
        uint8_t type = 0;
        uint8_t detail = 0;
        uint8_t pad0[2] {};
        uint32_t time = 0; // now
        xcb_window_t root = 0;
        uint8_t pad1[8] {};
        int16_t rootX = 0;
        int16_t rootY = 0;
        uint8_t pad2[7] {};
        uint8_t deviceId = 0;
    };
    static_assert(sizeof(FakeInputRequest) == 36);

    void fakeInput(uint8_t type, uint8_t detail, int x, int y)
    {
        FakeInputRequest request;
        request.type = type;
        request.detail = detail;
        request.root = xcb_setup_roots_iterator(xcb_get_setup(_connection)).data->root;
        request.rootX = int16_t(x);
        request.rootY = int16_t(y);
        // Two iovecs before the request are the connection's own.
        iovec parts[3] {};
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof request;
        const xcb_protocol_request_t kind { 1, &_xtest, 2, 1 };
        xcb_send_request(_connection, 0, parts + 2, &kind);
    }

    // Every request sent is handled by the server.
    void sync() { free(xcb_get_input_focus_reply(_connection, xcb_get_input_focus(_connection), nullptr)); }

    xcb_connection_t *_connection;
    mutable xcb_extension_t _xtest { "XTEST", 0 };
};
#endif

// A file whose opening by others the test holds back, through a write lease on it: another
// process's open of the file waits until the test lets it go (or, at the latest, until the
// system's lease break time has passed: /proc/sys/fs/lease-break-time, 45 s by default). The test
// sees when an open waits.
class HeldOpening
{
public:
    explicit HeldOpening(const QString &file)
    {
        // The notice of a waiting open (SIGIO would end the test).
        std::signal(SIGIO, SIG_IGN);
        _fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (_fd >= 0 && ::fcntl(_fd, F_SETLEASE, F_WRLCK) != 0)
            release();
    }
    ~HeldOpening() { release(); }
    HeldOpening(const HeldOpening &) = delete;
    HeldOpening &operator=(const HeldOpening &) = delete;

    bool holds() const { return _fd >= 0 && ::fcntl(_fd, F_GETLEASE) != F_UNLCK; }
    // Whether an open of the file waits.
    bool waiting() const { return _fd >= 0 && ::fcntl(_fd, F_GETLEASE) == F_RDLCK; }
    void release()
    {
        if (_fd < 0)
            return;
        ::fcntl(_fd, F_SETLEASE, F_UNLCK);
        ::close(_fd);
        _fd = -1;
    }

private:
    int _fd = -1;
};

// Whether the process has a file of that name open.
bool hasOpen(qint64 pid, const QString &fileName)
{
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fd.symLinkTarget()).fileName() == fileName)
            return true;
    }
    return false;
}

enum class Ending { Screenshot, TerminateBeforeHold, Terminate, CloseWindow };

// Whether the process holds SIGTERM back or has its handler for it: from then on a SIGTERM ends it
// like a closed window. Read from /proc/<pid>/status (SigBlk, SigCgt: hexadecimal signal masks).
bool quitSignalsTakenOver(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    const quint64 term = quint64(1) << (SIGTERM - 1);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (!line.startsWith("SigBlk:") && !line.startsWith("SigCgt:"))
            continue;
        bool read = false;
        const quint64 mask = line.mid(7).trimmed().toULongLong(&read, 16);
        if (read && (mask & term))
            return true;
    }
    return false;
}

} // namespace quitatstart

using namespace quitatstart;
Q_DECLARE_METATYPE(quitatstart::Ending)

class TestQuitAtStart : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    OwnDisplay _display;
    std::unique_ptr<BusyCores> _busy;
    int _started = 0;

    QString path(const QString &relative) const { return QDir(_dir.path()).filePath(relative); }

    QProcessEnvironment environment(const QString &dataRoot) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BP_DATA_ROOT"), dataRoot);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("DISPLAY"), _display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Says on the standard error, as the program ends, whether a thread that opened the error
        // log still runs.
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(BP_EXIT_CHECK));
        return environment;
    }

    // A start of the program on the shared cores.
    std::unique_ptr<QProcess> start(const QString &dataRoot, const QStringList &arguments = {},
                                    const QString &workingFolder = {})
    {
        auto process = std::make_unique<QProcess>();
        process->setWorkingDirectory(workingFolder);
        process->setProcessEnvironment(environment(dataRoot));
        process->setProgram(QStringLiteral(BP_HOST_PROGRAM));
        process->setArguments(arguments);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setChildProcessModifier([test = ::getpid()] {
            endWithTheTest(test);
            const cpu_set_t cores = sharedCores();
            sched_setaffinity(0, sizeof cores, &cores);
        });
        process->start();
        return process;
    }

    // The error log below the data root; empty when there is none.
    static QString logPath(const QString &dataRoot)
    {
        QDirIterator found(dataRoot, { QStringLiteral("error_log.txt") }, QDir::Files | QDir::System,
                           QDirIterator::Subdirectories);
        return found.hasNext() ? found.next() : QString();
    }

    // What is wrong with the error log below the data root, whole: it is valid UTF-8, each entry a
    // line of its own that begins with its stamp, it holds every warning of the packs of the
    // shipped formulas that the program printed (errors: what it printed on its standard error),
    // and its writer had ended as the program ended (and no box or database thread still ran).
    // Empty when nothing is wrong.
    static QString wrongLog(const QString &dataRoot, const QString &errors)
    {
        const qsizetype printed = errors.count(kPackWarning);
        const QString file = logPath(dataRoot);
        if (file.isEmpty())
            return printed == 0 ? QString() : QStringLiteral("no error log, %1 warnings printed").arg(printed);
        QFile log(file);
        if (!log.open(QIODevice::ReadOnly))
            return QStringLiteral("cannot open ") + log.fileName();
        const QByteArray bytes = log.readAll();
        QString text;
        if (!bytes.isEmpty()) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(bytes);
            if (utf8.hasError() || bytes.contains('\0'))
                return QStringLiteral("not UTF-8 text:\n") + QString::fromLatin1(bytes.toPercentEncoding(" \n:-.()"));
            static const QRegularExpression stamp(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3,6} - )"));
            if (!text.endsWith(QLatin1Char('\n')) || !stamp.match(text).hasMatch())
                return QStringLiteral("an entry cut short or without its stamp:\n") + text;
        }
        const qsizetype written = text.count(kPackWarning);
        if (written != printed)
            return QStringLiteral("%1 of %2 printed warnings in the error log:\n%3")
                .arg(written)
                .arg(printed)
                .arg(text);
        return threadsAtExit(errors);
    }

    // What is wrong with the program's end for its threads (errors: what it printed on its
    // standard error): a thread that opened the error log still ran beside the exit handlers, where
    // the entries it held could be lost or cut short; or a box's or a database's thread still ran
    // its event loop there, as what it relies on was being torn down. Empty when nothing is wrong.
    static QString threadsAtExit(const QString &errors)
    {
        if (errors.contains(QLatin1String("exit check: a box or database thread still runs")))
            return QStringLiteral("a box or database thread still ran as the program ended:\n") + errors;
        if (!errors.contains(QLatin1String("exit check: no box or database thread runs")))
            return QStringLiteral("the program's end was not checked (no exit check):\n") + errors;
        if (errors.contains(QLatin1String("exit check: no thread that opened the error log runs")))
            return {};
        if (errors.contains(QLatin1String("exit check: a thread that opened the error log still runs")))
            return QStringLiteral("a thread that opened the error log still ran as the program ended:\n") + errors;
        return QStringLiteral("the program's end was not checked (no exit check):\n") + errors;
    }

    // The folder of the packs of the shipped formulas made a plain file: every pack the program
    // makes cannot be kept, and each says so in a warning, also as the program quits.
    static bool blockPacks(const QString &dataRoot)
    {
        const QString folder = packFolder(dataRoot);
        if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
            return false;
        QFile plain(folder);
        return plain.open(QIODevice::WriteOnly);
    }

    // Starts the program on the data root and sends it SIGTERM once it has printed its first
    // warning of a pack; what it printed on its standard error.
    QString quitOnceWarned(const QString &dataRoot, QProcess::ExitStatus *status, int *code)
    {
        const std::unique_ptr<QProcess> program = start(dataRoot);
        if (!program->waitForStarted())
            return QStringLiteral("the program did not start");
        QString errors;
        const QDeadlineTimer giveUp(120000);
        while (!errors.contains(kPackWarning) && program->state() == QProcess::Running && !giveUp.hasExpired()) {
            program->waitForReadyRead(100);
            errors += QString::fromLocal8Bit(program->readAllStandardError());
        }
        ::kill(pid_t(program->processId()), SIGTERM);
        if (!program->waitForFinished(120000)) {
            program->kill();
            program->waitForFinished(10000);
            *status = QProcess::CrashExit;
            *code = -1;
            return errors + QString::fromLocal8Bit(program->readAllStandardError())
                + QStringLiteral("\nthe program did not end");
        }
        *status = program->exitStatus();
        *code = program->exitCode();
        return errors + QString::fromLocal8Bit(program->readAllStandardError());
    }

    // Where the program keeps the packs of the shipped formulas, and those it holds, by name with
    // their modification times.
    static QString packFolder(const QString &dataRoot)
    {
        return dataRoot + QStringLiteral("/appdata/brightpath_utme/tex-cache/shipped");
    }
    static QHash<QString, QDateTime> packsIn(const QString &dataRoot)
    {
        QHash<QString, QDateTime> packs;
        const QFileInfoList files = QDir(packFolder(dataRoot)).entryInfoList({ QStringLiteral("*.pack") }, QDir::Files);
        for (const QFileInfo &file : files)
            packs.insert(file.fileName(), file.lastModified());
        return packs;
    }
    // The formula files shipped with the built-in content.
    static int shippedFormulaFiles()
    {
        const QDir questions(QFileInfo(QStringLiteral(BP_HOST_PROGRAM))
                                 .dir()
                                 .filePath(QStringLiteral("data/assets/content/main/questions")));
        return int(questions.entryList({ QStringLiteral("course_*_formulas.json") }, QDir::Files).size());
    }

    // Whether the program ends within the time, two minutes unless less is left (one that does not
    // is killed); errors gets what it printed on its standard error.
    static bool awaitEnd(QProcess &program, QString *errors, int withinMs = kWaitMs)
    {
        const bool ended = program.state() == QProcess::NotRunning || program.waitForFinished(withinMs);
        *errors = QString::fromLocal8Bit(program.readAllStandardError());
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
        }
        return ended;
    }

    // Why an ended program did not end with 0 on its own ("" when it did).
    static QString notEndedWithZero(const QProcess &program, const QString &errors)
    {
        if (program.exitStatus() != QProcess::NormalExit)
            return QStringLiteral("ended by a signal:\n") + errors;
        if (program.exitCode() != 0)
            return QStringLiteral("ended with %1:\n%2").arg(program.exitCode()).arg(errors);
        return QString();
    }

    // A subject zip of the built-in content (subject 31 of exam content 3, as the build makes it)
    // with `mebibytes` pictures of its first paper, 1 MiB each and stored: an extraction of that
    // many MiB once its subject files are checked.
    static bool writeLargeSubjectZip(const QString &path, int mebibytes)
    {
        if (!QFile::copy(QStringLiteral(BP_CONTENT_ZIPS "/3/31.zip"), path))
            return false;
        QByteArray picture(1 << 20, Qt::Uninitialized);
        for (char &byte : picture)
            byte = char(QRandomGenerator::global()->bounded(256));
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
        if (!archive)
            return false;
        for (int i = 0; i < mebibytes; ++i) {
            const QByteArray name = QByteArray("images/session3101_picture_") + QByteArray::number(i) + ".png";
            zip_source_t *source = zip_source_buffer(archive, picture.constData(), zip_uint64_t(picture.size()), 0);
            const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(source);
                zip_discard(archive);
                return false;
            }
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        return zip_close(archive) == 0;
    }

    // The staging folders of extractions below the data root.
    static QStringList stagingFolders(const QString &dataRoot)
    {
        QStringList found;
        QDirIterator it(dataRoot, { QStringLiteral(".staging-*") }, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    // The files of the installed subjects below the data root, with their sizes; those of a
    // staging folder aside.
    static QStringList installedContent(const QString &dataRoot)
    {
        QStringList files;
        const QString content = dataRoot + QStringLiteral("/documents/Brightpath/content");
        QDirIterator it(content, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = QDir(content).relativeFilePath(it.next());
            if (!file.startsWith(QLatin1String(".staging-")))
                files << QStringLiteral("%1 (%2 bytes)").arg(file).arg(it.fileInfo().size());
        }
        files.sort();
        return files;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        QDir(_dir.path()).mkpath(QStringLiteral("run"));
        QDir(_dir.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed (scripts/setup installs it)");
        QVERIFY(_display.start());
        _busy = std::make_unique<BusyCores>();
    }

    void cleanupTestCase() { _busy.reset(); }

    void endsWithZeroWhenEndedAtAnyMoment_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<int>("momentMs"); // from the start
        struct Case
        {
            const char *name;
            Ending ending;
            int momentMs;
        };
        // The SIGTERM moments are counted from the moment the program holds the signal back.
        const Case cases[] = {
            { "own picture, no delay", Ending::Screenshot, 0 },
            { "SIGTERM before the program holds it", Ending::TerminateBeforeHold, 0 },
            { "SIGTERM as the program holds it", Ending::Terminate, 0 },
            { "SIGTERM 0.5 s after the hold", Ending::Terminate, 500 },
            { "SIGTERM 1 s after the hold", Ending::Terminate, 1000 },
            { "SIGTERM 1.5 s after the hold", Ending::Terminate, 1500 },
            { "SIGTERM 2 s after the hold", Ending::Terminate, 2000 },
            { "SIGTERM 2.5 s after the hold", Ending::Terminate, 2500 },
            { "SIGTERM 3 s after the hold", Ending::Terminate, 3000 },
            { "SIGTERM 4 s after the hold", Ending::Terminate, 4000 },
            { "SIGTERM 5 s after the hold", Ending::Terminate, 5000 },
            { "window closed at its showing", Ending::CloseWindow, 0 },
            { "window closed at 2 s", Ending::CloseWindow, 2000 },
            { "window closed at 3.5 s", Ending::CloseWindow, 3500 },
            { "window closed at 5 s", Ending::CloseWindow, 5000 },
        };
        const int rows = int(std::size(cases));
        const int total = std::max(
            rows, qEnvironmentVariableIntValue("BP_QUIT_RUNS") > 0 ? qEnvironmentVariableIntValue("BP_QUIT_RUNS") : 26);
        const int repeats = (total + rows - 1) / rows;
        for (int run = 1; run <= repeats; ++run) {
            for (const Case &item : cases)
                QTest::addRow("%s, run %d", item.name, run) << item.ending << item.momentMs;
        }
    }

    void endsWithZeroWhenEndedAtAnyMoment()
    {
        QFETCH(Ending, ending);
        QFETCH(int, momentMs);
#ifndef BP_TEST_XCB
        if (ending == Ending::CloseWindow)
            QSKIP("built without the xcb headers (libxcb1-dev)");
#endif
        const QString root = path(QStringLiteral("root%1").arg(++_started));
        const QString png = path(QStringLiteral("shot%1.png").arg(_started));
        const QStringList arguments = ending == Ending::Screenshot
            ? QStringList { QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"),
                            QStringLiteral("0") }
            : QStringList {};
        QVERIFY(blockPacks(root));
        QDeadlineTimer moment(momentMs);
        const std::unique_ptr<QProcess> program = start(root, arguments);
        QVERIFY(program->waitForStarted());
        const auto untilMoment = [&] { return int(std::max<qint64>(0, moment.remainingTime())); };

        // Before its main function holds SIGTERM back (the process is in the loader), nothing of
        // the program runs and the signal ends it; from the hold on it ends with 0.
        bool heldWhenSent = true;
        if (ending == Ending::TerminateBeforeHold) {
            heldWhenSent = quitSignalsTakenOver(program->processId());
            ::kill(pid_t(program->processId()), SIGTERM);
        } else if (ending == Ending::Terminate) {
            const QDeadlineTimer giveUp(120000);
            while (program->state() == QProcess::Running && !quitSignalsTakenOver(program->processId())
                   && !giveUp.hasExpired())
                program->waitForFinished(5);
            moment = QDeadlineTimer(momentMs);
            // Until the moment, unless it ends before (which the checks below judge).
            if (program->state() == QProcess::Running && !program->waitForFinished(std::max(1, untilMoment())))
                ::kill(pid_t(program->processId()), SIGTERM);
        } else if (ending == Ending::CloseWindow) {
#ifdef BP_TEST_XCB
            program->waitForFinished(std::max(1, untilMoment()));
            // At the moment, or as soon as the window shows after it.
            const QDeadlineTimer giveUp(120000);
            while (program->state() == QProcess::Running && !giveUp.hasExpired()
                   && !shownWindowsOf(_display.name(), program->processId(), WindowAction::Close))
                program->waitForFinished(20);
#endif
        }
        // A program that ended while the test waited for its window is not running any more.
        QString errors;
        QVERIFY2(awaitEnd(*program, &errors), qPrintable(QStringLiteral("the program did not end:\n") + errors));
        if (ending == Ending::TerminateBeforeHold) {
            const bool bySignal = program->exitStatus() == QProcess::CrashExit && program->exitCode() == SIGTERM;
            const bool withZero = program->exitStatus() == QProcess::NormalExit && program->exitCode() == 0;
            qInfo("%s", bySignal ? "ended by the signal" : "ended with 0");
            QVERIFY2(bySignal || withZero,
                     qPrintable(QStringLiteral("ended with %1:\n%2").arg(program->exitCode()).arg(errors)));
            QVERIFY2(withZero || !heldWhenSent, "ended by a signal the program held back");
            QDir(root).removeRecursively();
            return;
        }
        const QString end = notEndedWithZero(*program, errors);
        QVERIFY2(end.isEmpty(), qPrintable(end));
        const QString log = wrongLog(root, errors);
        QVERIFY2(log.isEmpty(), qPrintable(log));
        if (ending == Ending::Screenshot)
            QVERIFY2(!QImage(png).isNull(), qPrintable(errors));
        QDir(root).removeRecursively();
    }

    // A quit while the program still warns: every warning it printed is in the error log, whole,
    // and the log's writer has ended before the program's exit handlers run.
    void theQuitWritesEveryWarningIntoTheLog()
    {
        const QString root = path(QStringLiteral("warnings"));
        QVERIFY(blockPacks(root));
        QProcess::ExitStatus status = QProcess::NormalExit;
        int code = 0;
        const QString errors = quitOnceWarned(root, &status, &code);
        QVERIFY2(status == QProcess::NormalExit && code == 0, qPrintable(errors));
        QVERIFY2(errors.contains(kPackWarning), qPrintable(errors));
        QVERIFY2(!logPath(root).isEmpty(), qPrintable(errors));
        const QString log = wrongLog(root, errors);
        QVERIFY2(log.isEmpty(), qPrintable(log));
    }

    // A FIFO in the error log's place, which no one reads, does not hold the quit: the program
    // ends, with 0, the FIFO is left as it was, and the log's writer has ended.
    void aFifoInTheLogsPlaceDoesNotHoldTheQuit()
    {
        const QString root = path(QStringLiteral("fifo"));
        QVERIFY(blockPacks(root));
        QProcess::ExitStatus status = QProcess::NormalExit;
        int code = 0;
        // A first start makes the log, where the FIFO then takes its place.
        QString errors = quitOnceWarned(root, &status, &code);
        QVERIFY2(status == QProcess::NormalExit && code == 0, qPrintable(errors));
        const QString log = logPath(root);
        QVERIFY2(!log.isEmpty(), qPrintable(errors));
        QVERIFY(QFile::remove(log));
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);

        errors = quitOnceWarned(root, &status, &code);
        QVERIFY2(errors.contains(kPackWarning), qPrintable(errors));
        QVERIFY2(status == QProcess::NormalExit, qPrintable(errors));
        QVERIFY2(code == 0, qPrintable(QStringLiteral("ended with %1:\n%2").arg(code).arg(errors)));
        QVERIFY(QFileInfo(log).exists() && !QFileInfo(log).isFile());
        // The FIFO is not opened: the log's writer is not held up in it and has ended at the end,
        // not given up.
        const QString end = threadsAtExit(errors);
        QVERIFY2(end.isEmpty(), qPrintable(end));
    }

    // A quit while a subject zip is being extracted, imported or downloaded: the extraction stops
    // and the program ends with 0, nothing of the zip is installed (the content folder holds what
    // it held) and no staging folder is left. The zip is brought in through the window as a
    // learner does it, each click once the page it needs shows: the package picker (no main
    // server: no profile form), the WAEC SSCE package, then on its set-up page "Import file" and
    // the zip picked in the file dialog (which opens in the program's working folder, where the
    // zip is alone), or "Download all" from the stand-in content server, whose catalogue declares
    // the zip's size.
    // The extraction is held open: the content folder holds an installed subject, whose papers file
    // the extraction reads once it has written the zip's subject files, and the test holds that
    // reading back until the quit has begun (the program has closed its preference box, which it
    // does after the extraction's stop); then the extraction has all the time it needs, and
    // without a stop at the quit's beginning it moves the zip in.
    void aQuitStopsARunningExtraction_data()
    {
        QTest::addColumn<Ending>("ending");
        QTest::addColumn<bool>("download"); // else an import
        QTest::newRow("import, SIGTERM") << Ending::Terminate << false;
        QTest::newRow("import, window closed") << Ending::CloseWindow << false;
        QTest::newRow("download, SIGTERM") << Ending::Terminate << true;
    }

    void aQuitStopsARunningExtraction()
    {
        QFETCH(Ending, ending);
        QFETCH(bool, download);
#ifndef BP_TEST_XCB
        QSKIP("built without the xcb headers (libxcb1-dev)");
#else
        FakePointer pointer(_display.name());
        if (!pointer.usable())
            QSKIP("the display has no XTEST extension");
        // Every wait of the row takes from one budget, well within the test function's watchdog.
        const QDeadlineTimer row(kRowMs);
        const auto upTo = [&row](int ms) { return int(std::clamp<qint64>(row.remainingTime(), 1, ms)); };
        const QString root = path(QStringLiteral("extraction%1").arg(++_started));
        const QString picked = path(QStringLiteral("picked%1").arg(_started));
        QVERIFY(QDir().mkpath(picked));
        const QString zip = picked + QStringLiteral("/subject.zip");
        QVERIFY(writeLargeSubjectZip(zip, 2));
        // An installed subject of the same exam content.
        const QString installedPapers =
            root + QStringLiteral("/documents/Brightpath/content/3/questions/course_98_sessions.json");
        QVERIFY(QDir().mkpath(QFileInfo(installedPapers).absolutePath()));
        {
            QFile papers(installedPapers);
            QVERIFY(papers.open(QIODevice::WriteOnly));
            QVERIFY(papers.write("[]") == 2);
        }
        StandInServer server;
        QStringList arguments;
        if (download) {
            QVERIFY(server.start());
            QFile file(zip);
            QVERIFY(file.open(QIODevice::ReadOnly));
            StandInServer::Reply subject;
            subject.body = file.readAll();
            file.remove();
            server.on(QStringLiteral("/api/contents/courses/31/download"), subject);
            // The built-in catalogue, with the size of the zip served for subject 31.
            QFile builtIn(QFileInfo(QStringLiteral(BP_HOST_PROGRAM))
                              .dir()
                              .filePath(QStringLiteral("data/assets/json/all_packages.json")));
            QVERIFY(builtIn.open(QIODevice::ReadOnly));
            QString catalogue = QString::fromUtf8(builtIn.readAll());
            static const QRegularExpression size(QStringLiteral(R"(("id":\s*31,[^}]*"file_size":\s*)\d+)"));
            QVERIFY(catalogue.contains(size));
            catalogue.replace(size, QStringLiteral("\\1") + QString::number(subject.body.size()));
            server.on(QStringLiteral("/api/contents/packages"), StandInServer::Reply::json(catalogue.toUtf8()));
            arguments << QStringLiteral("--content-server") << server.url(QStringLiteral("/")).toString();
        }

        const std::unique_ptr<QProcess> program = start(root, arguments, picked);
        QVERIFY(program->waitForStarted());
        // Waits until the colour at the probe passes the check and the page has settled there: that
        // colour and the one at the place to click next stay the same over five looks.
        const auto shown = [&](QPoint probe, const std::function<bool(int, int, int)> &check, QPoint target,
                               const char *what) {
            const QDeadlineTimer giveUp(upTo(kWaitMs));
            qint64 colour = -1;
            std::pair<qint64, qint64> last { -1, -1 };
            int same = 0;
            while (program->state() == QProcess::Running && !giveUp.hasExpired()) {
                colour = pointer.colourAt(probe.x(), probe.y());
                const std::pair<qint64, qint64> now { colour, pointer.colourAt(target.x(), target.y()) };
                same = now == last ? same + 1 : 0;
                last = now;
                if (colour >= 0 && check(int(colour >> 16), int((colour >> 8) & 0xff), int(colour & 0xff)) && same >= 4)
                    return true;
                QTest::qWait(50); // the stand-in server answers meanwhile
            }
            const QString shot = path(QStringLiteral("screen%1.png").arg(_started));
            pointer.screen().save(shot);
            qWarning("%s: the colour at %d,%d stayed #%06llx (the screen: %s)", what, probe.x(), probe.y(),
                     static_cast<unsigned long long>(colour), qPrintable(shot));
            return false;
        };
        const auto blue = [](int r, int, int b) { return b > 150 && r < 90; };
        const auto white = [](int r, int g, int b) { return r > 245 && g > 245 && b > 245; };
        // The picker: the WAEC SSCE card's shield; the card is clicked. The set-up page: its
        // "Download all" button, clicked, or "Import file". The file dialog: white where the
        // page's banner was blue; its first (and only) file is double-clicked.
        QVERIFY(shown({ 500, 343 }, blue, { 500, 380 }, "the package picker"));
        pointer.click(500, 380);
        // What the content folder holds before the zip comes.
        const QStringList before = installedContent(root);
        if (download) {
            QVERIFY(shown({ 985, 303 }, blue, { 985, 303 }, "the set-up page"));
        } else {
            QVERIFY(shown({ 985, 303 }, blue, { 1104, 303 }, "the set-up page"));
            pointer.click(1104, 303);
            QVERIFY(shown({ 400, 199 }, white, { 650, 310 }, "the file dialog"));
        }
        // The reading of the installed subject is held from the click that brings the zip in.
        HeldOpening held(installedPapers);
        QVERIFY2(held.holds(), "the test cannot hold the opening of a file (a file lease)");
        if (download)
            pointer.click(985, 303);
        else
            pointer.click(650, 310, 2);
        QTRY_VERIFY2_WITH_TIMEOUT(program->state() != QProcess::Running || held.waiting(),
                                  "no extraction read the installed subject", upTo(kWaitMs));
        QVERIFY2(program->state() == QProcess::Running,
                 qPrintable(QStringLiteral("the program ended before the quit:\n")
                            + QString::fromLocal8Bit(program->readAllStandardError())));
        QVERIFY2(!stagingFolders(root).isEmpty(), "the installed subject was read before an extraction began");
        // The quit's beginning shows as the closing of the preference box.
        QVERIFY2(hasOpen(program->processId(), kPreferenceBox), "the program has not opened its preference box");
        if (ending == Ending::Terminate)
            ::kill(pid_t(program->processId()), SIGTERM);
        else
            QVERIFY(shownWindowsOf(_display.name(), program->processId(), WindowAction::Close));
        QTRY_VERIFY2_WITH_TIMEOUT(program->state() != QProcess::Running
                                      || !hasOpen(program->processId(), kPreferenceBox),
                                  "the quit did not begin", upTo(kWaitMs));
        held.release();
        QString errors;
        QVERIFY2(awaitEnd(*program, &errors, upTo(kWaitMs)),
                 qPrintable(QStringLiteral("the program did not end:\n") + errors));
        const QString end = notEndedWithZero(*program, errors);
        QVERIFY2(end.isEmpty(), qPrintable(end));
        const QString threads = threadsAtExit(errors);
        QVERIFY2(threads.isEmpty(), qPrintable(threads));
        QCOMPARE(stagingFolders(root), QStringList());
        QCOMPARE(installedContent(root), before);
        QDir(root).removeRecursively();
        QDir(picked).removeRecursively();
#endif
    }

    // A start ended as soon as it has made its first pack of the shipped formulas keeps the packs
    // it made; a later start that runs until every file is packed makes none of them again.
    void aShortStartKeepsItsPacksForTheNextStart()
    {
#ifndef BP_TEST_XCB
        QSKIP("built without the xcb headers (libxcb1-dev)");
#else
        const int files = shippedFormulaFiles();
        QVERIFY2(files > 1, "the built-in content ships formula files");
        const QString root = path(QStringLiteral("packs"));

        const std::unique_ptr<QProcess> shortStart = start(root);
        QTRY_VERIFY_WITH_TIMEOUT(!packsIn(root).isEmpty(), 120000);
        ::kill(pid_t(shortStart->processId()), SIGTERM);
        QVERIFY(shortStart->waitForFinished(120000));
        QCOMPARE(shortStart->exitStatus(), QProcess::NormalExit);
        QCOMPARE(shortStart->exitCode(), 0);
        const QHash<QString, QDateTime> kept = packsIn(root);
        QVERIFY2(!kept.isEmpty(), "the short start kept no pack");

        // A start that shows its window and runs until every file is packed.
        const std::unique_ptr<QProcess> longStart = start(root);
        QTRY_VERIFY_WITH_TIMEOUT(shownWindowsOf(_display.name(), longStart->processId(), WindowAction::Find), 120000);
        QTRY_COMPARE_WITH_TIMEOUT(packsIn(root).size(), files, 120000);
        ::kill(pid_t(longStart->processId()), SIGTERM);
        QVERIFY(longStart->waitForFinished(120000));
        QCOMPARE(longStart->exitStatus(), QProcess::NormalExit);
        QCOMPARE(longStart->exitCode(), 0);
        const QHash<QString, QDateTime> after = packsIn(root);
        for (auto pack = kept.cbegin(); pack != kept.cend(); ++pack)
            QCOMPARE(after.value(pack.key()), pack.value());
        // Nothing half-written is left beside the packs.
        QCOMPARE(QDir(packFolder(root)).entryList(QDir::Files).size(), files);
#endif
    }
};

BP_TEST_GUILESS_MAIN(TestQuitAtStart)
#include "test_quit_at_start.moc"
