#pragma once

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>

// The unpacking of one zip file into a folder, entry by entry (the zip is never read whole), on a
// worker thread. Every entry is checked before anything is written: a name with "\" is read with
// "/"; absolute names, drive letters, UNC names, a ":" anywhere (also stream names), ".." and
// empty segments, symbolic links, and entries beyond the limits refuse the whole zip. The entries
// are written into a staging folder beside the target folder and moved in file by file only when
// the whole zip was written (and the caller's check of the staging folder passed); existing files
// the zip lacks are never removed. A zip without entries fails; one with only folders succeeds.
class ExtractZipFile
{
public:
    // Caps against zips that would fill the disk; generous for real subjects.
    struct Limits
    {
        qint64 maxEntries = 100000;
        qint64 maxEntrySize = qint64(1) << 30; // 1 GiB uncompressed
        qint64 maxTotalSize = qint64(8) << 30; // 8 GiB uncompressed
        // Uncompressed / compressed size, checked for entries of at least ratioFloor bytes.
        double maxCompressionRatio = 1000.0;
        qint64 ratioFloor = qint64(1) << 20; // 1 MiB
    };

    struct Callbacks
    {
        std::function<void()> onSuccess;
        std::function<void(double)> onProgress; // percent of entries written, 0 to 100
        std::function<void()> onStart;
        std::function<void(const QString &)> onError; // the reason, one sentence for the learner
    };

    // Runs on the worker before anything is moved into the target folder; throws an AppError to
    // refuse the zip (its message becomes the reason).
    using StagingCheck = std::function<void(const QString &stagingFolder)>;

    // The limits in force (settings; tests lower them).
    static Limits limits();
    static void setLimits(const Limits &limits);

    // Calls onStart, then onProgress per entry, then onSuccess or onError. Never throws.
    // ContentFiles::contentChanged() follows every extraction that moved files in.
    static QCoro::Task<void> run(QString zipPath, QString targetFolder, Callbacks callbacks, StagingCheck check = {});

    // The same work, synchronous, for a worker thread or a tool: throws an AppError with the
    // reason. progress is called on the calling thread.
    static void extract(const QString &zipPath, const QString &targetFolder, const Limits &limits,
                        const StagingCheck &check, const std::function<void(double)> &progress);
};
