/*
 * Unpacks a zip into a content folder in stages: the whole directory is checked first, the files
 * are unpacked into a staging folder beside the target, and only then are they moved in. run() is
 * the coroutine side: it queues extract() on the thread pool, awaits the outcome and makes the
 * callbacks, while errors thrown in the worker travel back as text. Each run has a stop flag that
 * stopAll() can set and a finished flag that silences late progress. An optional chooser reads
 * some files early and then decides which entries go in.
 */
#include "extract_zip_file.h"

#include "content/content_log.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_renderer.h"
#include "support/errors.h"
#include "support/lazy_library.h"
#include "support/own_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QLocale>
#include <QSet>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <zip.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// The functions of libzip the extraction calls, opened at its first use.
struct ZipLibrary
{
    // Stands first because members are initialised in declaration order and the symbols below name
    // it.
    LazyLibrary library { BP_LIBZIP_SONAME };
    BP_LAZY_SYMBOL(library, zip_discard);
    BP_LAZY_SYMBOL(library, zip_error_fini);
    BP_LAZY_SYMBOL(library, zip_error_init_with_code);
    BP_LAZY_SYMBOL(library, zip_error_strerror);
    BP_LAZY_SYMBOL(library, zip_fclose);
    BP_LAZY_SYMBOL(library, zip_file_get_external_attributes);
    BP_LAZY_SYMBOL(library, zip_file_strerror);
    BP_LAZY_SYMBOL(library, zip_fopen_index);
    BP_LAZY_SYMBOL(library, zip_fread);
    BP_LAZY_SYMBOL(library, zip_get_num_entries);
    BP_LAZY_SYMBOL(library, zip_open);
    BP_LAZY_SYMBOL(library, zip_stat_index);
    BP_LAZY_SYMBOL(library, zip_stat_init);
    BP_LAZY_SYMBOL(library, zip_strerror);
};

const ZipLibrary &zipLibrary()
{
    // Built at the first call; C++ runs this initialisation once even when two pool threads arrive
    // together.
    static const ZipLibrary functions;
    return functions;
}

// The stops of the extractions run() began, for stopAll().
struct RunningExtractions
{
    std::mutex mutex;
    // Weak, so that the list does not keep the flag of an ended extraction; the worker's closure
    // owns it.
    std::vector<std::weak_ptr<std::atomic_bool>> stops;
};

RunningExtractions &runningExtractions()
{
    // Never deleted, so the mutex and the list remain usable while static objects are destroyed at
    // exit.
    static RunningExtractions *const running = new RunningExtractions;
    return *running;
}

std::shared_ptr<std::atomic_bool> registeredStop()
{
    auto stop = std::make_shared<std::atomic_bool>(false);
    RunningExtractions &running = runningExtractions();
    const std::lock_guard lock(running.mutex);
    // Drops the flags of ended extractions, else the list would grow with each run.
    std::erase_if(running.stops, [](const std::weak_ptr<std::atomic_bool> &each) { return each.expired(); });
    running.stops.push_back(stop);
    return stop;
}

bool isStopped(const std::atomic_bool *stop)
{
    // A null flag means that the caller of extract() gave no way to stop it.
    return stop && stop->load();
}

QString stoppedText()
{
    return QStringLiteral("The extraction was stopped: the program is ending");
}

// The throw unwinds extract(), whose locals then close the archive and delete the staging folder.
void throwIfStopped(const std::atomic_bool *stop)
{
    if (isStopped(stop))
        throw AppError(stoppedText());
}

// One entry that passed the checks: its name relative to the target, folder or file.
struct ZipPlanEntry
{
    // The position in the archive, not in the plan: the two differ once a repeated name was
    // skipped.
    zip_uint64_t index = 0;
    QString name; // cleaned, "/" separated, no trailing "/"
    bool folder = false;
    // The declared uncompressed size, to which writeZipEntry() holds the data; it stays 0 for a
    // folder.
    qint64 size = 0;
};

// Closes the archive however the extraction ends.
struct ZipArchiveCloser
{
    void operator()(zip_t *archive) const { zipLibrary().zip_discard(archive); }
};

QString zipEntryName(const QString &raw)
{
    // Cut to 200 characters, since the name comes from the archive and can be far longer than a
    // message should be.
    return QStringLiteral("\"%1\"").arg(raw.left(200));
}

// The entry's name made relative and checked, or a refusal.
QString checkedZipEntryName(QString name, bool *folder)
{
    // Kept as the zip has it, so that a refusal quotes the original name.
    const QString raw = name;
    // Comes before the checks, so that backslashes separate segments too: "a\..\b" becomes
    // "a/../b" and is refused for its "..".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    *folder = name.endsWith(QLatin1Char('/'));
    // Only one slash goes: "a//" leaves "a/", whose last segment is empty and is refused below. A
    // lone "/" leaves nothing and is refused as nameless.
    if (*folder)
        name.chop(1);
    if (name.isEmpty())
        throw AppError(QStringLiteral("The zip entry %1 has no name").arg(zipEntryName(raw)));
    if (name.startsWith(QLatin1Char('/')))
        throw AppError(QStringLiteral("The zip entry %1 is an absolute path").arg(zipEntryName(raw)));
    // "C:/x" does not begin with a slash, so the test above lets it through; on NTFS a colon can
    // also address a stream of a file.
    if (name.contains(QLatin1Char(':')))
        throw AppError(QStringLiteral("The zip entry %1 names a drive or a stream").arg(zipEntryName(raw)));
    for (const QString &segment : name.split(QLatin1Char('/'))) {
        if (segment.isEmpty())
            throw AppError(QStringLiteral("The zip entry %1 has an empty path segment").arg(zipEntryName(raw)));
        if (segment == QLatin1String(".."))
            throw AppError(QStringLiteral("The zip entry %1 leaves its folder").arg(zipEntryName(raw)));
        for (const QChar c : segment) {
            if (c.unicode() < 0x20)
                throw AppError(
                    QStringLiteral("The zip entry %1 has a control character in its name").arg(zipEntryName(raw)));
        }
    }
    // Removes "." segments, so that "./a/./b" and "a/b" become one name and planZipEntries() sees
    // the repetition. A name made only of dots and slashes, such as "./.", shrinks to "." and is
    // refused next.
    const QString cleaned = QDir::cleanPath(name);
    if (cleaned == QLatin1String(".") || cleaned.startsWith(QLatin1String("../")) || cleaned == QLatin1String(".."))
        throw AppError(QStringLiteral("The zip entry %1 leaves its folder").arg(zipEntryName(raw)));
    return cleaned;
}

bool isSymlinkZipEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as no link; writeZipEntry() writes its data
    // as a plain file in any case.
    if (zipLibrary().zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    constexpr zip_uint32_t typeMask = 0170000;
    constexpr zip_uint32_t symlinkType = 0120000;
    // Archives made on Unix keep the file mode in the upper 16 bits. A mode of 0120777 masked with
    // 0170000 gives 0120000, a link; an ordinary file with 0100644 gives 0100000.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & typeMask) == symlinkType;
}

// The learner's sentence for a disk without room, followed by what did not fit.
QString noRoomText(const QString &detail)
{
    return QStringLiteral("There is not enough free space on the disk: ") + detail;
}

// Bytes as the learner reads them ("4.2 MB").
QString dataSize(qint64 bytes)
{
    // The C locale keeps the text the same on every system, and the traditional format counts in
    // steps of 1024: 2097152 bytes read "2.0 MB".
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Every entry checked, in directory order, a repeated name kept at its first place; total gets
// the uncompressed size of them all.
std::vector<ZipPlanEntry> planZipEntries(zip_t *archive, const ExtractZipFile::Limits &limits, qint64 *total)
{
    const zip_int64_t count = zipLibrary().zip_get_num_entries(archive, 0);
    // With at least one entry required, and the first one never a repetition, the plan that
    // returns is not empty, so extract() can divide by its size.
    if (count <= 0)
        throw AppError(QStringLiteral("The zip holds no entry"));
    if (count > limits.maxEntries)
        throw AppError(QStringLiteral("The zip holds %1 entries, more than %2").arg(count).arg(limits.maxEntries));
    std::vector<ZipPlanEntry> plan;
    QSet<QString> seen;
    *total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        zipLibrary().zip_stat_init(&stat);
        // libzip marks in stat.valid which fields it filled in; the name may be read only when its
        // bit is set.
        if (zipLibrary().zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            throw AppError(QStringLiteral("The zip entry %1 cannot be read").arg(i));
        const QString raw = QString::fromUtf8(stat.name);
        ZipPlanEntry entry;
        entry.index = index;
        entry.name = checkedZipEntryName(raw, &entry.folder);
        if (isSymlinkZipEntry(archive, index))
            throw AppError(QStringLiteral("The zip entry %1 is a symbolic link").arg(zipEntryName(raw)));
        if (!entry.folder) {
            const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? qint64(stat.size) : 0;
            const qint64 compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? qint64(stat.comp_size) : 0;
            // A declared size too large for qint64 turns negative in the cast, which the first
            // test catches.
            if (size < 0 || size > limits.maxEntrySize)
                throw AppError(QStringLiteral("The zip entry %1 is larger than %2")
                                   .arg(zipEntryName(raw), dataSize(limits.maxEntrySize)));
            if (size > limits.maxJsonEntrySize && entry.name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
                throw AppError(QStringLiteral("The JSON file %1 in the zip is larger than %2")
                                   .arg(zipEntryName(raw), dataSize(limits.maxJsonEntrySize)));
            // Small entries are exempt, as short repetitive text can shrink a great deal without
            // harm. Were the ratio limit 100, 1048576 bytes packed into 5000 would be refused,
            // being more than 500000. A compressed size of 0 counts as 1, so that the limit keeps
            // a meaning.
            if (size >= limits.ratioFloor
                && double(size) > limits.maxCompressionRatio * double(std::max<qint64>(compressed, 1)))
                throw AppError(QStringLiteral("The zip entry %1 is compressed beyond belief").arg(zipEntryName(raw)));
            *total += size;
            // Tested after each addition, so the sum stops growing at the first excess.
            if (*total > limits.maxTotalSize)
                throw AppError(QStringLiteral("The zip unpacks to more than %1").arg(dataSize(limits.maxTotalSize)));
            entry.size = size;
        }
        // By now the repeated entry has passed every check and counts in total, although it will
        // not be unpacked. Total is therefore an upper bound for what gets written.
        if (seen.contains(entry.name))
            continue;
        seen.insert(entry.name);
        plan.push_back(entry);
    }
    return plan;
}

// Streams one entry through the caller's buffer into a file in staging. A failure may leave a
// partial file there, which goes away with the staging folder and never reaches the target.
void writeZipEntry(zip_t *archive, const ZipPlanEntry &entry, const QString &path, QByteArray &buffer,
                   const std::atomic_bool *stop)
{
    // A zip need not list a folder before the files in it, or at all, so the parents are made
    // here.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw AppError(QStringLiteral("The folder of %1 could not be created").arg(entry.name));
    QFile out(path);
    QString openError;
    if (!OwnFiles::openForWriting(out, QIODevice::WriteOnly | QIODevice::Truncate, &openError))
        throw AppError(QStringLiteral("%1 could not be written: %2").arg(entry.name, openError));
    // For an entry planned with size 0 the file just opened and truncated is already the whole
    // result.
    if (entry.size == 0)
        return;
    zip_file_t *file = zipLibrary().zip_fopen_index(archive, entry.index, 0);
    if (!file)
        throw AppError(QStringLiteral("The zip entry %1 cannot be read: %2")
                           .arg(entry.name, QString::fromUtf8(zipLibrary().zip_strerror(archive))));
    qint64 written = 0;
    // Failures inside the loop are kept here and thrown after zip_fclose(), because nothing else
    // closes the open entry. The libzip text also has to be copied while the entry is still open.
    std::optional<QString> failure;
    for (;;) {
        const zip_int64_t read = zipLibrary().zip_fread(file, buffer.data(), zip_uint64_t(buffer.size()));
        if (read < 0) {
            failure = QStringLiteral("The zip entry %1 cannot be decompressed: %2")
                          .arg(entry.name, QString::fromUtf8(zipLibrary().zip_file_strerror(file)));
            break;
        }
        // The loop reads until libzip reports the end instead of stopping at entry.size, since
        // libzip compares the checksum only there and more data than declared would go unseen.
        if (read == 0)
            break;
        // Asked for each chunk, so that a large file ends within one buffer of the stop and not
        // only at the next entry.
        if (isStopped(stop)) {
            failure = stoppedText();
            break;
        }
        written += read;
        // The limits were checked against the declared size alone, so the real data must not
        // exceed it. Counting before the write keeps the surplus off the disk.
        if (written > entry.size) {
            failure = QStringLiteral("The zip entry %1 holds more than it declares").arg(entry.name);
            break;
        }
        if (!OwnFiles::writeAll(out, QByteArrayView(buffer.constData(), read))) {
            failure = ExtractZipFile::writeFailure(entry.name, out);
            break;
        }
    }
    zipLibrary().zip_fclose(file);
    if (failure)
        throw AppError(*failure);
    // Catches data that ends early: 10 bytes declared and 7 delivered is a failure, not a shorter
    // file.
    if (written != entry.size)
        throw AppError(QStringLiteral("The zip entry %1 is incomplete").arg(entry.name));
    // Buffered bytes may meet a full disk only now; left to the destructor, that error would go
    // unnoticed.
    if (!OwnFiles::flushAll(out))
        throw AppError(ExtractZipFile::writeFailure(entry.name, out));
}

// Moves the staged entries the chooser took into the target folder, file by file.
void moveStagedEntries(const std::vector<ZipPlanEntry> &plan, const std::vector<bool> &taken, const QString &staging,
                       const QString &target)
{
    // Entries and flags share their index. A throw part way leaves the files moved so far in the
    // target.
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (!taken[i])
            continue;
        const ZipPlanEntry &entry = plan[i];
        const QString to = target + entry.name;
        if (entry.folder) {
            if (!QDir().mkpath(to))
                throw AppError(QStringLiteral("The folder %1 could not be created").arg(entry.name));
            continue;
        }
        // The folder's own entry may be absent, come later or have been declined by the chooser.
        if (!QDir().mkpath(QFileInfo(to).absolutePath()))
            throw AppError(QStringLiteral("The folder of %1 could not be created").arg(entry.name));
        const QFileInfo existing(to);
        // A folder in the way is refused, never deleted, whatever it holds.
        if (existing.isDir())
            throw AppError(QStringLiteral("%1 is a folder in the content folder").arg(entry.name));
        // QFile::rename() does not overwrite, so the old file has to go first.
        if (existing.exists() && !QFile::remove(to))
            throw AppError(QStringLiteral("%1 could not be replaced").arg(entry.name));
        if (!QFile::rename(staging + entry.name, to))
            throw AppError(QStringLiteral("%1 could not be moved into the content folder").arg(entry.name));
    }
}

// The outcome of the worker: empty when it succeeded.
struct ZipOutcome
{
    std::optional<QString> failure;
};

// Hands the work to the pool. A plain function, so that no closure lives in a coroutine frame.
QFuture<ZipOutcome> startZipExtraction(QString zipPath, QString targetFolder,
                                       std::shared_ptr<ExtractZipFile::Chooser> chooser,
                                       ExtractZipFile::Options options, std::function<void(double)> onProgress,
                                       std::shared_ptr<std::atomic_bool> finished)
{
    // Made before the work is queued: stopAll() reaches a queued extraction as well.
    std::shared_ptr<std::atomic_bool> stop = registeredStop();
    // The closure holds its own copies, as the work may start after this function has returned. It
    // also keeps the stop flag alive; once the work is gone, the weak entry in the list expires.
    return QtConcurrent::run([zipPath = std::move(zipPath), targetFolder = std::move(targetFolder),
                              chooser = std::move(chooser), options = std::move(options),
                              onProgress = std::move(onProgress), finished, stop]() -> ZipOutcome {
        // Progress goes back to the UI thread; none is delivered once the outcome is.
        const auto progress = [&onProgress, finished](double percent) {
            if (!onProgress)
                return;
            // The application object lives in the main thread, so the queued call runs there. It
            // carries copies of onProgress and finished, because it may be handled after the
            // worker's closure is gone.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [onProgress, finished, percent] {
                    // A call queued just before the end can be handled after run() has resumed;
                    // the flag drops it, so that no percentage follows onSuccess or onError.
                    if (!*finished)
                        onProgress(percent);
                },
                Qt::QueuedConnection);
        };
        try {
            ExtractZipFile::extract(zipPath, targetFolder, options, chooser.get(), progress, stop.get());
            return {};
        } catch (const std::exception &error) {
            // Errors become text here, so run() inspects an outcome and needs no catch around its
            // co_await.
            return { QString::fromUtf8(error.what()) };
        }
    });
}

} // namespace

qint64 ExtractZipFile::freeSpaceOnDisk(const QString &folder)
{
    QString existing = QDir::cleanPath(QDir(folder).absolutePath());
    // The folder may not exist yet, so the nearest existing parent is asked: for "/data/a/b" with
    // only "/data" present, that is "/data". The root test ends the climb.
    while (!QFileInfo(existing).isDir() && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    const QStorageInfo storage(existing);
    // -1 stands for unknown, which requireRoom() lets pass.
    return storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
}

void ExtractZipFile::requireRoom(const Options &options, const QString &folder, qint64 bytes, const QString &need)
{
    const qint64 free = options.freeSpace ? options.freeSpace(folder) : freeSpaceOnDisk(folder);
    // With 500 MB free and 200 MB to keep, up to 300 MB pass. When the free space is unknown the
    // work goes on, and a full disk shows up as a write failure instead.
    if (free < 0 || bytes <= free - options.limits.keepFree)
        return;
    // need carries a %1 for the size: "the zip unpacks to %1" becomes "the zip unpacks to 4.2 MB".
    throw AppError(noRoomText(
        QStringLiteral("%1, %2 are free and %3 stay free for your own data")
            .arg(need.arg(dataSize(bytes)), dataSize(std::max<qint64>(free, 0)), dataSize(options.limits.keepFree))));
}

QString ExtractZipFile::writeFailure(const QString &name, const QFileDevice &file)
{
    if (OwnFiles::failedForRoom(file))
        return noRoomText(QStringLiteral("%1 could not be written").arg(name));
    return QStringLiteral("%1 could not be written: %2").arg(name, file.errorString());
}

// Only sets the flags and does not wait: each worker notices at its next check. Extractions begun
// later register a new flag and are not affected.
void ExtractZipFile::stopAll()
{
    RunningExtractions &running = runningExtractions();
    const std::lock_guard lock(running.mutex);
    for (const std::weak_ptr<std::atomic_bool> &each : running.stops) {
        // The flag of an extraction that has ended can no longer be locked and is passed over.
        if (const std::shared_ptr<std::atomic_bool> stop = each.lock())
            *stop = true;
    }
    running.stops.clear();
}

bool ExtractZipFile::readsAsZip(const QString &zipPath)
{
    int errorCode = 0;
    // Opening makes libzip read the archive's directory, but no entry is checked or unpacked, so
    // extract() may still refuse a file for which this returns true.
    const std::unique_ptr<zip_t, ZipArchiveCloser> archive(
        zipLibrary().zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &errorCode));
    return archive != nullptr;
}

void ExtractZipFile::extract(const QString &zipPath, const QString &targetFolder, const Options &options,
                             Chooser *chooser, const std::function<void(double)> &progress,
                             const std::atomic_bool *stop)
{
    // Work that was still queued when stopAll() ran ends here, before it touches the disk.
    throwIfStopped(stop);
    int errorCode = 0;
    std::unique_ptr<zip_t, ZipArchiveCloser> archive(
        zipLibrary().zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zipLibrary().zip_error_init_with_code(&error, errorCode);
        const QString reason = errorCode == ZIP_ER_NOZIP ? QStringLiteral("The file is not a zip")
            : errorCode == ZIP_ER_NOENT || errorCode == ZIP_ER_OPEN
            ? QStringLiteral("The file cannot be opened")
            : QStringLiteral("The zip cannot be read: %1")
                  .arg(QString::fromUtf8(zipLibrary().zip_error_strerror(&error)));
        // The message was copied into reason before the error that owns it is released, and the
        // throw waits for both.
        zipLibrary().zip_error_fini(&error);
        throw AppError(reason);
    }
    qint64 total = 0;
    const std::vector<ZipPlanEntry> plan = planZipEntries(archive.get(), options.limits, &total);

    QString target = QDir::fromNativeSeparators(targetFolder);
    if (!target.endsWith(QLatin1Char('/')))
        target += QLatin1Char('/');
    // The path is cleaned first to lose its trailing slash: "/c/math/" becomes "/c/math", whose
    // parent is "/c". With the slash kept, the answer would be the folder itself.
    const QString parent = QFileInfo(QDir::cleanPath(target)).absolutePath();
    if (!QDir().mkpath(parent))
        throw AppError(QStringLiteral("The content folder could not be created"));
    // Asks for room for the whole zip, since the chooser has not yet said which entries it
    // declines.
    requireRoom(options, parent, total, QStringLiteral("the zip unpacks to %1"));
    // Beside the target, so that moving a file in is a rename on the same disk.
    QTemporaryDir stagingDir(parent + QStringLiteral("/.staging-") + QFileInfo(QDir::cleanPath(target)).fileName()
                             + QStringLiteral("-XXXXXX"));
    if (!stagingDir.isValid())
        throw AppError(QStringLiteral("The staging folder could not be created"));
    // stagingDir deletes the folder and whatever was not moved out of it when extract() ends, by
    // return or by throw. The trailing slash makes the prefix test in write match this folder
    // only, not a sibling whose name merely begins the same.
    const QString staging = QDir::cleanPath(stagingDir.path()) + QLatin1Char('/');

    // One buffer of 1048576 bytes serves all entries. It can stay uninitialised because only the
    // bytes libzip reports as read are used.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    const double count = double(plan.size());
    std::size_t handled = 0;
    const auto write = [&](const ZipPlanEntry &entry) {
        throwIfStopped(stop);
        const QString path = QDir::cleanPath(staging + entry.name);
        // A second barrier behind checkedZipEntryName(), applied to the path that will really be
        // opened.
        if (!path.startsWith(staging))
            throw AppError(QStringLiteral("The zip entry %1 leaves its folder").arg(zipEntryName(entry.name)));
        if (entry.folder) {
            if (!QDir().mkpath(path))
                throw AppError(QStringLiteral("The folder %1 could not be created").arg(entry.name));
        } else {
            writeZipEntry(archive.get(), entry, path, buffer, stop);
        }
    };
    const auto handledOne = [&] {
        ++handled;
        // Each plan entry is counted once, whether written early, written later or declined: 3 of
        // 4 handled gives 75. The value reaches 100 before the files are moved, so 100 does not
        // yet mean success.
        if (progress)
            progress(double(handled) / count * 100.0);
    };

    // The entries the chooser reads come first; then it says which of all go in.
    std::vector<bool> first(plan.size(), false);
    // Without a chooser everything goes in. Both vectors run parallel to plan.
    std::vector<bool> taken(plan.size(), true);
    if (chooser) {
        QStringList files;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].folder)
                continue;
            files << plan[i].name;
            if (chooser->readsFirst(plan[i].name)) {
                first[i] = true;
                write(plan[i]);
                handledOne();
            }
        }
        // files names every file of the plan, but only those that readsFirst() picked lie in
        // staging at this point.
        chooser->read(staging, files);
        // Asked for early entries and folders as well. A file that was read early but is not taken
        // stays in staging and is deleted with it.
        for (std::size_t i = 0; i < plan.size(); ++i)
            taken[i] = chooser->takes(plan[i].name);
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
        if (first[i])
            continue;
        if (taken[i])
            write(plan[i]);
        // Declined entries count too, else the progress would stop short of 100.
        handledOne();
    }
    // The last point at which a stop is heeded: the move that follows runs without further checks,
    // so that a stop does not leave it half done.
    throwIfStopped(stop);
    // Needed for the case where the chooser takes nothing, as no move would then create the
    // target.
    if (!QDir().mkpath(target))
        throw AppError(QStringLiteral("The content folder could not be created"));
    moveStagedEntries(plan, taken, staging, target);
}

// Parameters are taken by value because they live in the coroutine's frame across the awaits; a
// reference could outlast what it refers to.
QCoro::Task<> ExtractZipFile::run(QString zipPath, QString targetFolder, Callbacks callbacks,
                                  std::shared_ptr<Chooser> chooser, Options options)
{
    if (callbacks.onStart)
        callbacks.onStart();
    auto finished = std::make_shared<std::atomic_bool>(false);
    // zipPath and targetFolder are copied, not moved, as both are used again after the await.
    QFuture<ZipOutcome> future = startZipExtraction(zipPath, targetFolder, std::move(chooser), std::move(options),
                                                    callbacks.onProgress, finished);
    // Gives the thread back to the event loop until the worker is done, so queued progress is
    // delivered meanwhile.
    const ZipOutcome outcome = co_await future;
    *finished = true;
    // Files may have moved in even when a late step failed.
    ContentFiles::contentChanged();
    if (outcome.failure) {
        qCWarning(lcContent).noquote() << "extraction of" << zipPath << "failed:" << *outcome.failure;
        if (callbacks.onError)
            callbacks.onError(*outcome.failure);
        co_return;
    }
    // The subject's typeset formulas join the TeX renderer's before the subject counts as installed.
    if (const QStringList formulas = FileReader::formulasFilesIn(targetFolder); !formulas.isEmpty())
        co_await TexRenderer::instance().addShippedFormulas(formulas);
    // Reached only without a failure, and after any formulas were added, so a caller gets either
    // onError or onSuccess, not both.
    if (callbacks.onSuccess)
        callbacks.onSuccess();
}
