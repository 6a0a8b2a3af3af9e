/*
 * Decides which start of the program is the instance, and where its lock and socket live. pathsFor
 * comes first and derives both names from a private folder and a hash of the data root. elect then
 * takes the lock and listens, or hands the message to the holder, retrying until a deadline;
 * release undoes an election that was won. isAcceptableMessage is the shared rule for text from
 * the socket and, through isLinkArgument and linkOf, for links on the command line.
 */
#include "single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace SingleInstance {

namespace {

using Clock = std::chrono::steady_clock;

QByteArray runtimeFolder(QString *error)
{
    const QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && HandOff::isPrivateFolder(xdg.constData()))
        return xdg;
    // No usable session folder: one of our own in the user's cache folder, which no other user
    // can make first (a fixed name in the shared temporary folder could be taken in advance).
    const QByteArray cache = QFile::encodeName(QDir::homePath()) + "/.cache";
    const QByteArray own = cache + "/brightpath_utme";
    for (const QByteArray &folder : { cache, own }) {
        // An existing folder is accepted here, and isPrivateFolder below decides whether it may be
        // used; the parent comes first because mkdir makes one level only.
        if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
            *error = QStringLiteral(
                         "No private folder for the instance socket: XDG_RUNTIME_DIR is %1, and %2 cannot be made: %3")
                         .arg(xdg.isEmpty() ? QStringLiteral("not set") : QStringLiteral("not private"),
                              QFile::decodeName(folder), QString::fromLocal8Bit(std::strerror(errno)));
            return {};
        }
    }
    if (!HandOff::isPrivateFolder(own.constData())) {
        *error =
            QStringLiteral(
                "No private folder for the instance socket: XDG_RUNTIME_DIR is %1, and %2 is not private to this user.")
                .arg(xdg.isEmpty() ? QStringLiteral("not set") : QStringLiteral("not private"), QFile::decodeName(own));
        return {};
    }
    return own;
}

bool fillAddress(const QByteArray &path, sockaddr_un *address)
{
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    // The name needs a closing zero byte, which the memset above supplies: with the 108 bytes of
    // sun_path on Linux, 107 bytes fit and 108 are refused.
    if (path.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

int listenOn(const QByteArray &path, QString *error)
{
    sockaddr_un address;
    if (!fillAddress(path, &address)) {
        *error = QStringLiteral("The socket name is too long: %1").arg(QFile::decodeName(path));
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return -1;
    }
    // A socket left by an instance that died: the lock is ours now, so nobody listens on it.
    ::unlink(path.constData());
    // bind creates the socket file under this mask, which belongs to the whole process, so the old
    // value is put back at once.
    const mode_t previous = ::umask(077); // user-only from the start
    const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::umask(previous);
    if (bound != 0 || ::listen(fd, 64) != 0) {
        *error = QStringLiteral("Cannot listen on %1: %2")
                     .arg(QFile::decodeName(path), QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        return -1;
    }
    return fd;
}

bool hasScheme(const QByteArray &text, const char *scheme)
{
    const qsizetype length = qsizetype(std::strlen(scheme));
    return text.size() > length && text.left(length).toLower() == scheme;
}

}

bool pathsFor(const QByteArray &dataRoot, Paths *paths, QString *error)
{
    const QByteArray folder = runtimeFolder(error);
    if (folder.isEmpty())
        return false;
    // The same data root however it was written.
    QString root = QFile::decodeName(dataRoot).trimmed();
    root = root.isEmpty() ? QDir::homePath() : QDir::cleanPath(QDir(root).absolutePath());
    // "/home/u/x/../data/" and "/home/u/data" both arrive here as "/home/u/data" and so share one
    // lock; 16 hexadecimal digits keep 64 bits of the hash and a short socket name.
    const QByteArray key = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QByteArray base = folder + "/brightpath_utme-" + key;
    paths->socket = base + ".sock";
    paths->lock = base + ".lock";
    sockaddr_un probe;
    if (!fillAddress(paths->socket, &probe)) {
        *error =
            QStringLiteral("The runtime folder's path is too long for a socket: %1").arg(QFile::decodeName(folder));
        return false;
    }
    return true;
}

Election elect(const Paths &paths, const QByteArray &message, int silenceMs)
{
    Election election;
    // Closed on exec: a flock lasts as long as any descriptor of this open file, so a child
    // program that inherited it would keep the lock after the instance ended.
    const int lockFd = ::open(paths.lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
        election.error = QStringLiteral("Cannot open the instance lock %1: %2")
                             .arg(QFile::decodeName(paths.lock), QString::fromLocal8Bit(std::strerror(errno)));
        return election;
    }
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(silenceMs);
    // Each round tries the lock first, so a start whose predecessor dies while it waits becomes
    // the instance itself. A silent connection and a silent answer both leave the loop with the
    // outcome still Failed; one deadline covers all rounds.
    for (;;) {
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) {
            election.listenFd = listenOn(paths.socket, &election.error);
            if (election.listenFd < 0) {
                ::close(lockFd);
                return election;
            }
            election.lockFd = lockFd;
            election.outcome = Outcome::BecameInstance;
            return election;
        }
        // Another process holds the lock: it runs, or is starting and about to listen.
        int fd = -1;
        const HandOff::Reach reach = HandOff::connectToInstance(paths.socket.toStdString(), deadline, &fd);
        if (reach == HandOff::Reach::Silent)
            break;
        if (reach == HandOff::Reach::Connected) {
            const HandOff::Answer result =
                HandOff::handOver(fd, std::string_view(message.constData(), size_t(message.size())), deadline);
            ::close(fd);
            if (result == HandOff::Answer::Acknowledged) {
                ::close(lockFd);
                election.outcome = Outcome::HandedOver;
                return election;
            }
            if (result == HandOff::Answer::Silent)
                break;
            // Closed without an answer: the instance is going away; try again.
        }
        // Tested after a full attempt, so even a silenceMs of 0 tries the lock once.
        if (Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    ::close(lockFd);
    election.error =
        QStringLiteral("A running instance of the program did not answer within %1 seconds.").arg(silenceMs / 1000.0);
    return election;
}

// Setting the descriptors to -1 makes a second call do nothing, as does a call on an election that
// failed or was handed over.
void release(const Paths &paths, Election &election)
{
    if (election.listenFd >= 0) {
        ::close(election.listenFd);
        election.listenFd = -1;
    }
    if (election.lockFd >= 0) {
        // The socket goes while the lock is still held, so it never removes a successor's socket.
        ::unlink(paths.socket.constData());
        ::close(election.lockFd);
        election.lockFd = -1;
    }
}

bool isAcceptableMessage(const QByteArray &message)
{
    if (message.isEmpty() || message.size() > kMaxMessageBytes)
        return false;
    if (!QByteArrayView(message).isValidUtf8())
        return false;
    const QString text = QString::fromUtf8(message);
    // The newline ends a message on the socket, so a control character let through here could cut
    // a link in two.
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    // An exact match: "Show" is neither this word nor a link and is refused.
    if (message == kShowMessage)
        return true;
    if (!hasScheme(message, "tutorella:") && !hasScheme(message, "https:"))
        return false;
    return QUrl(text, QUrl::StrictMode).isValid();
}

bool isLinkArgument(const QByteArray &argument)
{
    return argument != kShowMessage && isAcceptableMessage(argument);
}

QByteArray linkOf(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // The option's value is skipped even when it looks like a link; an option at the very end
        // moves i past argc, which ends the loop.
        if (HandOff::takesValue(argument.toStdString())) {
            ++i;
            continue;
        }
        if (isLinkArgument(argument))
            return argument;
    }
    return {};
}

}
