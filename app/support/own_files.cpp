#include "own_files.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OwnFiles {

void restrictNewFiles()
{
    ::umask(077);
}

bool makeFolderPrivate(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat info
    {
    };
    if (::lstat(path.constData(), &info) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return false;
    if ((info.st_mode & 077) == 0)
        return true;
    return ::chmod(path.constData(), info.st_mode & 0700) == 0;
}

bool openForWriting(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    // Opened without waiting: a FIFO put in the file's place would hold the open until someone
    // reads it. Only a plain file is written.
    int flags = O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    flags |= mode.testFlag(QIODevice::ReadOnly) ? O_RDWR : O_WRONLY;
    if (mode.testFlag(QIODevice::Append))
        flags |= O_APPEND;
    else if (mode.testFlag(QIODevice::Truncate))
        flags |= O_TRUNC;
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, 0600);
    if (fd < 0) {
        const int code = errno;
        if (error)
            *error =
                code == ELOOP ? QStringLiteral("it is a symbolic link") : QString::fromLocal8Bit(std::strerror(code));
        return false;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (error)
            *error = QStringLiteral("it is not a plain file");
        ::close(fd);
        return false;
    }
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int code = errno;
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(code));
        ::close(fd);
        return false;
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        if (error)
            *error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool writeAll(QFileDevice &file, QByteArrayView bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

bool flushAll(QFileDevice &file)
{
    // A flush that stopped part way keeps the rest in the buffer; the next one either writes it or
    // gets the system's refusal.
    return file.flush() || file.flush();
}

bool failedForRoom(const QFileDevice &file)
{
    // Qt tells a full disk by its own code; a full quota only by the system's words.
    return file.error() == QFileDevice::ResourceError
        || file.errorString() == QString::fromLocal8Bit(std::strerror(EDQUOT));
}

}
