#include "error_log.h"

#include "core/platform/platform_folders.h"
#include "support/clock.h"
#include "support/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>

namespace {

ErrorLog::Stamp defaultStamp()
{
    const Clock &clock = Clock::instance();
    if (dynamic_cast<const SystemClock *>(&clock)) {
        // One reading gives both the milliseconds and the microseconds below them.
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        return { QDateTime::fromMSecsSinceEpoch(micros / 1000), int(micros % 1000) };
    }
    return { clock.now(), 0 };
}

}

ErrorLog::ErrorLog(FolderSource folder, StampSource stamp)
    : _folder(folder ? std::move(folder) : FolderSource(&PlatformFolders::editionFolder))
    , _stamp(stamp ? std::move(stamp) : StampSource(&defaultStamp))
{
    _writer = std::thread([this] { run(); });
}

ErrorLog::~ErrorLog()
{
    std::unique_lock lock(_mutex);
    _stop = true;
    _wake.notify_all();
    // A writer that finish() gave up on still uses this log until it ends.
    _idle.wait(lock, [this] { return _writerEnded; });
    lock.unlock();
    if (_writer.joinable())
        _writer.join();
}

void ErrorLog::finish()
{
    if (std::this_thread::get_id() == _writer.get_id())
        return;
    {
        std::unique_lock lock(_mutex);
        if (_stop)
            return;
        _stop = true;
        _wake.notify_all();
        if (!_idle.wait_for(lock, std::chrono::milliseconds(kFinishLimitMs), [this] { return _writerEnded; })) {
            _gaveUp = true;
            _finished = true;
            _queue.clear();
            _queuedChars = 0;
            _dropped = 0;
            lock.unlock();
            _writer.detach();
            return;
        }
    }
    _writer.join();
    // What came between the writer's last look at the queue and now; later entries are written as
    // they come.
    std::deque<QString> left;
    {
        std::lock_guard lock(_mutex);
        queueDroppedNotice();
        left.swap(_queue);
        _queuedChars = 0;
        _finished = true;
    }
    _idle.notify_all();
    for (const QString &entry : left)
        writeNow(entry);
}

ErrorLog &ErrorLog::processDefault()
{
    static ErrorLog *const log = new ErrorLog;
    return *log;
}

QString ErrorLog::formatEntry(const Stamp &stamp, const QString &text)
{
    QString entry = stamp.at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (stamp.microseconds != 0)
        entry += QStringLiteral("%1").arg(stamp.microseconds, 3, 10, QLatin1Char('0'));
    entry += QStringLiteral(" - ");
    entry += text;
    entry += QLatin1Char('\n');
    return entry;
}

void ErrorLog::append(const QString &text)
{
    QString entry;
    try {
        entry = formatEntry(_stamp(), text);
    } catch (...) {
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (_gaveUp)
            return;
        if (!_finished) {
            if (_queue.size() >= kQueueEntries || _queuedChars + entry.size() > kQueueChars) {
                ++_dropped;
                return;
            }
            queueDroppedNotice();
            _queuedChars += entry.size();
            _queue.push_back(std::move(entry));
            _wake.notify_one();
            return;
        }
    }
    writeNow(entry);
}

void ErrorLog::writeNow(const QString &entry)
{
    // A message that the write itself raises (it comes back here through the hooks) is lost.
    static thread_local bool writing = false;
    if (writing)
        return;
    const std::lock_guard lock(_directWrite);
    writing = true;
    writeQuietly(entry);
    writing = false;
}

void ErrorLog::queueDroppedNotice()
{
    if (_dropped == 0)
        return;
    QString notice;
    try {
        notice = formatEntry(_stamp(), droppedText(_dropped));
    } catch (...) {
        return;
    }
    _dropped = 0;
    _queuedChars += notice.size();
    _queue.push_back(std::move(notice));
}

bool ErrorLog::flush(int timeoutMs)
{
    if (std::this_thread::get_id() == _writer.get_id())
        return false;
    std::unique_lock lock(_mutex);
    return _idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                          [this] { return _queue.empty() && !_writing && _dropped == 0; });
}

QString ErrorLog::folder() const
{
    return _folder();
}

QString ErrorLog::path() const
{
    return folder() + QLatin1Char('/') + kFileName;
}

void ErrorLog::run()
{
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty() || _dropped > 0; });
        // Entries dropped while the queue was full are told of once it has emptied.
        if (_queue.empty())
            queueDroppedNotice();
        if (_queue.empty()) {
            if (_stop) {
                _writerEnded = true;
                _idle.notify_all();
                return;
            }
            continue;
        }
        QString entry = std::move(_queue.front());
        _queue.pop_front();
        _queuedChars -= entry.size();
        _writing = true;
        lock.unlock();
        writeQuietly(entry);
        lock.lock();
        _writing = false;
        if (_queue.empty())
            _idle.notify_all();
    }
}

void ErrorLog::writeQuietly(const QString &entry)
{
    try {
        write(entry);
    } catch (...) {
        // The entry is lost; the log never fails to its callers.
    }
}

void ErrorLog::write(const QString &entry)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    const QString file = dir + QLatin1Char('/') + kFileName;
    // Opened again when the folder changed or the file is no longer where it was.
    if (!_file || _file->fileName() != file || !QFileInfo::exists(file)) {
        _file.reset();
        if (!QDir().mkpath(dir) || !openFile(file))
            return;
    }
    const QByteArray bytes = entry.toUtf8();
    const qint64 size = _file->size();
    if (size > 0 && size + bytes.size() > kRotateBytes) {
        _file.reset();
        const QString old = dir + QLatin1Char('/') + kOldFileName;
        QFile::remove(old);
        QFile::rename(file, old);
        if (!openFile(file))
            return;
    }
    _file->write(bytes);
    _file->flush();
}

bool ErrorLog::openFile(const QString &path)
{
    auto out = std::make_unique<QFile>(path);
    if (!OwnFiles::openForWriting(*out, QIODevice::WriteOnly | QIODevice::Append))
        return false;
    _file = std::move(out);
    return true;
}
