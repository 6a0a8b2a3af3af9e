#pragma once

#include <QString>
#include <QStringList>
#include <qcoro/qcorofwd.h>

#include <atomic>
#include <functional>
#include <memory>

class QFileDevice;

// Caps against zips that would fill the disk. The largest subject we ship unpacks to 3.0 MB in 24
// entries (its largest file, the typeset formulas, 2.6 MB), and no entry of ours shrinks more than
// 1.3 to 1 in a zip (enciphered text and pictures): these leave a wide margin for real subjects.
struct ExtractZipLimits
{
    qint64 maxEntries = 100000;
    qint64 maxEntrySize = qint64(64) << 20; // 64 MiB uncompressed
    // A JSON file (a name ending in ".json") is read whole into memory, where it takes many times
    // its size: near the largest we ship, with a margin.
    qint64 maxJsonEntrySize = qint64(8) << 20; // 8 MiB uncompressed
    qint64 maxTotalSize = qint64(256) << 20;   // 256 MiB uncompressed
    // Uncompressed / compressed size, checked for entries of at least ratioFloor bytes.
    double maxCompressionRatio = 100.0;
    qint64 ratioFloor = qint64(1) << 20; // 1 MiB
    // Left free on the disk after the zip is unpacked, for the learner's own data.
    qint64 keepFree = qint64(256) << 20; // 256 MiB
};

// The bytes this process may still write on the disk that holds the folder; negative when it
// cannot be told.
using ExtractZipFreeSpace = std::function<qint64(const QString &folder)>;

// How an extraction runs: the program's defaults unless the caller hands in others.
struct ExtractZipOptions
{
    ExtractZipLimits limits;
    ExtractZipFreeSpace freeSpace; // empty: ExtractZipFile::freeSpaceOnDisk
};

// The unpacking of one zip file into a folder, entry by entry (the zip is never read whole), on a
// worker thread. Every entry is checked before anything is written: a name with "\" is read with
// "/"; absolute names, drive letters, UNC names, a ":" anywhere (also stream names), ".." and
// empty segments, symbolic links, and entries beyond the limits refuse the whole zip, and so does
// a disk without room for what the zip declares. The entries are written into a staging folder
// beside the target folder and moved in file by file only when the whole zip was written; existing
// files the zip lacks are never removed. A zip without entries fails; one with only folders
// succeeds. A chooser decides what of the zip goes in, from a few entries written first.
class ExtractZipFile
{
public:
    using Limits = ExtractZipLimits;
    using FreeSpace = ExtractZipFreeSpace;
    using Options = ExtractZipOptions;
    // The free bytes of the disk that holds the folder, or of its nearest existing parent folder.
    static qint64 freeSpaceOnDisk(const QString &folder);
    // Refuses (an AppError with the reason for the learner) to put bytes on the folder's disk when
    // that would leave less than the limits' keepFree there; need words them ("the zip unpacks to
    // %1", %1 the size). A disk whose free space cannot be told is not refused.
    static void requireRoom(const Options &options, const QString &folder, qint64 bytes, const QString &need);
    // Why a write of name to file failed, for the learner: the room check's sentence when the
    // disk (or the user's share of it) is full, else "<name> could not be written: <the reason>".
    static QString writeFailure(const QString &name, const QFileDevice &file);

    // What of a zip goes into the target folder. The entries it reads first are written to the
    // staging folder before any other; read() then sees them, with the names of every file entry
    // of the zip, and decides. An entry it does not take is never written (and never moved in).
    // Runs on the worker; the caller reads what it found after the extraction ended.
    class Chooser
    {
    public:
        virtual ~Chooser() = default;
        virtual bool readsFirst(const QString &name) const = 0;
        // Throws an AppError to refuse the zip (its message becomes the reason).
        virtual void read(const QString &staging, const QStringList &files) = 0;
        // A file or a folder (its name without the trailing "/").
        virtual bool takes(const QString &name) const = 0;
    };

    struct Callbacks
    {
        std::function<void()> onSuccess;
        std::function<void(double)> onProgress; // percent of entries handled, 0 to 100
        std::function<void()> onStart;
        std::function<void(const QString &)> onError; // the reason, one sentence for the learner
    };

    // Calls onStart, then onProgress per entry, then onSuccess or onError. Never throws. Without a
    // chooser every entry goes in. ContentFiles::contentChanged() follows every extraction that
    // moved files in.
    static QCoro::Task<void> run(QString zipPath, QString targetFolder, Callbacks callbacks,
                                 std::shared_ptr<Chooser> chooser = {}, Options options = {});

    // The same work, synchronous, for a worker thread or a tool: throws an AppError with the
    // reason. progress is called on the calling thread. Once stop is true, the extraction ends
    // before it writes more (an AppError) and nothing of the zip goes into the target folder;
    // files being moved in when it comes are all moved in.
    static void extract(const QString &zipPath, const QString &targetFolder, const Options &options, Chooser *chooser,
                        const std::function<void(double)> &progress, const std::atomic_bool *stop = nullptr);

    // Whether libzip reads the directory at the end of the file at zipPath: a zip cut short, or a
    // file that is no zip, does not. Reads only that directory.
    static bool readsAsZip(const QString &zipPath);

    // The program is ending: every extraction that run() has begun or queued so far stops as
    // extract() does for its stop, and one still waiting for a worker does nothing. Any thread.
    static void stopAll();
};
