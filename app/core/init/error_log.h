#pragma once

#include "support/replaceable.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <thread>

// The error log: "error_log.txt" in the edition folder, one entry per error:
//     2026-03-04 09:05:07.123 - text\n        (".123456" when the microseconds are not zero)
// Entries are stamped when they are appended and written in that order by one writer thread, so
// neither the UI thread nor any caller waits for the disk. Writing never fails to a caller: an
// entry that cannot be written is lost. The writer keeps the file open between entries. The
// entries waiting for it are bounded (kQueueEntries, kQueueChars): past that, new entries are
// dropped and counted, and one entry saying how many were dropped takes their place. At 5 MB the
// file is moved to "error_log.1.txt" (the one older file kept) and a new one is begun.
class ErrorLog : public Replaceable<ErrorLog>
{
public:
    struct Stamp
    {
        QDateTime at;         // local time, milliseconds
        int microseconds = 0; // 0..999, below the milliseconds
    };
    using FolderSource = std::function<QString()>;
    using StampSource = std::function<Stamp()>;

    static constexpr qint64 kRotateBytes = 5 * 1024 * 1024;
    static constexpr std::size_t kQueueEntries = 1000;
    static constexpr qsizetype kQueueChars = 2 * 1024 * 1024;
    static constexpr int kFinishLimitMs = 3000;
    static inline const QString kFileName = QStringLiteral("error_log.txt");
    static inline const QString kOldFileName = QStringLiteral("error_log.1.txt");

    // folder: where the log lives, asked at each write (default: the edition folder).
    // stamp: the time of an entry (default: the installed Clock, with microseconds when it is the
    // system clock).
    explicit ErrorLog(FolderSource folder = {}, StampSource stamp = {});
    // Ends the writer as finish() does, within the same limit, once it has written the waiting
    // entries. A writer still held up then, or given up by finish(), is not waited for: it keeps
    // what it uses and ends on its own, calling neither folder nor stamp again.
    ~ErrorLog();
    ErrorLog(const ErrorLog &) = delete;
    ErrorLog &operator=(const ErrorLog &) = delete;

    // One entry: "yyyy-MM-dd HH:mm:ss.zzz" (+ three microsecond digits when not zero), " - ", the
    // text, a line break.
    static QString formatEntry(const Stamp &stamp, const QString &text);
    // The text of the entry that stands for entries dropped while the writer fell behind.
    static QString droppedText(quint64 count)
    {
        return QStringLiteral("%1 error log entries dropped: they came faster than they could be written").arg(count);
    }

    // Stamps the entry now and queues it for the writer. Safe from any thread, also from inside a
    // write.
    void append(const QString &text);
    // Waits until every entry appended so far is written (or failed), at most timeoutMs.
    bool flush(int timeoutMs = 5000);
    // The process is ending: writes every entry appended so far and ends the writer thread, so that
    // none of the log's work runs beside the process's exit handlers. An entry appended later is
    // written at once by the thread that appends it. A writer that is still held up after
    // kFinishLimitMs (a log on a mount that does not answer) is given up: the entries it holds and
    // every later one are lost, and the process ends without waiting for it.
    void finish();

    QString folder() const;
    QString path() const;

private:
    friend Replaceable<ErrorLog>;
    // The process's log, made on first use and never freed (hooks may call it while the process
    // ends).
    static ErrorLog &processDefault();

    // What the writer thread uses, shared with it: a writer that is given up keeps it until it
    // ends.
    struct State;

    // Asks the writer to end once it has written the waiting entries and waits for it, at most
    // kFinishLimitMs. False when it is given up: it is left to end on its own, the entries it holds
    // and every later one are lost.
    bool endWriter();

    std::shared_ptr<State> _state;
    std::thread _writer;
    std::thread::id _writerId;
};
