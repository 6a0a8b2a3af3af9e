#include "error_log.h"

#include "core/platform/platform_folders.h"
#include "support/clock.h"
#include "support/own_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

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

struct ErrorLog::State
{
    FolderSource folder;
    StampSource stamp;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<QString> queue;
    qsizetype queuedChars = 0;
    quint64 dropped = 0;
    // Used by the writer thread only; once it has ended, under directWrite.
    std::unique_ptr<QFile> logFile;
    std::mutex directWrite;
    bool writing = false;
    bool stop = false;
    bool finished = false; // the writer has ended: entries are written as they come
    bool writerEnded = false;
    bool gaveUp = false; // a held-up writer was left behind: entries are lost

    void run();
    void write(const QString &entry);
    // write(), an entry that cannot be written being lost.
    void writeQuietly(const QString &entry);
    // Writes the entry on the calling thread, once the writer has ended.
    void writeNow(const QString &entry);
    // Opens the log file for appending into logFile; the one place it is opened.
    bool openFile(const QString &path);
    // Queues the entry for the dropped ones, if any. Called with mutex held.
    void queueDroppedNotice();
};

ErrorLog::ErrorLog(FolderSource folder, StampSource stamp)
    : _state(std::make_shared<State>())
{
    _state->folder = folder ? std::move(folder) : FolderSource(&PlatformFolders::editionFolder);
    _state->stamp = stamp ? std::move(stamp) : StampSource(&defaultStamp);
    _writer = std::thread([state = _state] { state->run(); });
    _writerId = _writer.get_id();
}

ErrorLog::~ErrorLog()
{
    // Not when finish() ended the writer or gave it up.
    if (_writer.joinable())
        endWriter();
}

bool ErrorLog::endWriter()
{
    State &state = *_state;
    {
        std::unique_lock lock(state.mutex);
        state.stop = true;
        state.wake.notify_all();
        if (!state.idle.wait_for(lock, std::chrono::milliseconds(kFinishLimitMs),
                                 [&state] { return state.writerEnded; })) {
            state.gaveUp = true;
            state.finished = true;
            state.queue.clear();
            state.queuedChars = 0;
            state.dropped = 0;
            lock.unlock();
            _writer.detach();
            return false;
        }
    }
    _writer.join();
    return true;
}

void ErrorLog::finish()
{
    if (std::this_thread::get_id() == _writerId)
        return;
    {
        std::lock_guard lock(_state->mutex);
        if (_state->stop)
            return;
    }
    if (!endWriter())
        return;
    // What came between the writer's last look at the queue and now; later entries are written as
    // they come.
    std::deque<QString> left;
    {
        std::lock_guard lock(_state->mutex);
        _state->queueDroppedNotice();
        left.swap(_state->queue);
        _state->queuedChars = 0;
        _state->finished = true;
    }
    _state->idle.notify_all();
    for (const QString &entry : left)
        _state->writeNow(entry);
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
    State &state = *_state;
    QString entry;
    try {
        entry = formatEntry(state.stamp(), text);
    } catch (...) {
        return;
    }
    {
        std::lock_guard lock(state.mutex);
        if (state.gaveUp)
            return;
        if (!state.finished) {
            if (state.queue.size() >= kQueueEntries || state.queuedChars + entry.size() > kQueueChars) {
                ++state.dropped;
                return;
            }
            state.queueDroppedNotice();
            state.queuedChars += entry.size();
            state.queue.push_back(std::move(entry));
            state.wake.notify_one();
            return;
        }
    }
    state.writeNow(entry);
}

void ErrorLog::State::writeNow(const QString &entry)
{
    // A message that the write itself raises (it comes back here through the hooks) is lost.
    static thread_local bool inWrite = false;
    if (inWrite)
        return;
    const std::lock_guard lock(directWrite);
    inWrite = true;
    writeQuietly(entry);
    inWrite = false;
}

void ErrorLog::State::queueDroppedNotice()
{
    if (dropped == 0)
        return;
    QString notice;
    try {
        notice = formatEntry(stamp(), droppedText(dropped));
    } catch (...) {
        return;
    }
    dropped = 0;
    queuedChars += notice.size();
    queue.push_back(std::move(notice));
}

bool ErrorLog::flush(int timeoutMs)
{
    if (std::this_thread::get_id() == _writerId)
        return false;
    State &state = *_state;
    std::unique_lock lock(state.mutex);
    return state.idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&state] { return state.queue.empty() && !state.writing && state.dropped == 0; });
}

QString ErrorLog::folder() const
{
    return _state->folder();
}

QString ErrorLog::path() const
{
    return folder() + QLatin1Char('/') + kFileName;
}

void ErrorLog::State::run()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stop || !queue.empty() || dropped > 0; });
        // Entries dropped while the queue was full are told of once it has emptied.
        if (queue.empty())
            queueDroppedNotice();
        if (queue.empty()) {
            if (stop) {
                writerEnded = true;
                idle.notify_all();
                return;
            }
            continue;
        }
        QString entry = std::move(queue.front());
        queue.pop_front();
        queuedChars -= entry.size();
        writing = true;
        lock.unlock();
        writeQuietly(entry);
        lock.lock();
        writing = false;
        if (queue.empty())
            idle.notify_all();
    }
}

void ErrorLog::State::writeQuietly(const QString &entry)
{
    try {
        write(entry);
    } catch (...) {
        // The entry is lost; the log never fails to its callers.
    }
}

void ErrorLog::State::write(const QString &entry)
{
    const QString dir = folder();
    if (dir.isEmpty())
        return;
    const QString file = dir + QLatin1Char('/') + kFileName;
    // Opened again when the folder changed or the file is no longer where it was.
    if (!logFile || logFile->fileName() != file || !QFileInfo::exists(file)) {
        logFile.reset();
        if (!QDir().mkpath(dir) || !openFile(file))
            return;
    }
    const QByteArray bytes = entry.toUtf8();
    const qint64 size = logFile->size();
    if (size > 0 && size + bytes.size() > kRotateBytes) {
        logFile.reset();
        const QString old = dir + QLatin1Char('/') + kOldFileName;
        QFile::remove(old);
        QFile::rename(file, old);
        if (!openFile(file))
            return;
    }
    logFile->write(bytes);
    logFile->flush();
}

bool ErrorLog::State::openFile(const QString &path)
{
    auto out = std::make_unique<QFile>(path);
    if (!OwnFiles::openForWriting(*out, QIODevice::WriteOnly | QIODevice::Append))
        return false;
    logFile = std::move(out);
    return true;
}
