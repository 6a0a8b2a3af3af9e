/*
 * Moves the subjects of one package through two stages that share a queue model: fetching the zip,
 * then extracting it. processQueue() takes the first queued entry to beginDownload(),
 * processZippedQueue() the first fetched one to beginUnzipping(), and each of these spawns a step
 * whose callbacks update the entry by its ids and call the queue functions again. Two kinds of
 * state are kept apart: the flags of a CourseStatus are set in the captured package even after the
 * controller has gone, while entries, signals and the busy flags change only while it lives. The
 * busy flags hold each stage to one step at a time, so an end callback must clear its flag before
 * it moves the queue on.
 */
#include "courses_download_controller.h"

#include "download_file.h"
#include "extract_zip_file.h"
#include "subject_zip.h"
#include "content/content_log.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/network/url.h"
#include "core/util/message_service.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorotask.h>

namespace {

CoursesDownloadController::Sources &installedDownloadSources()
{
    // Built at the first call and kept for the life of the process. Constructors copy from it, so
    // a later change does not reach a controller that exists already.
    static CoursesDownloadController::Sources sources;
    return sources;
}

// One guard shared by a transfer's callbacks: it empties when the controller goes. The callbacks
// share it rather than copy a QPointer each (GCC 12 reports a use after free, wrongly, in those copies).
std::shared_ptr<const QPointer<CoursesDownloadController>> guard(CoursesDownloadController *controller)
{
    return std::make_shared<const QPointer<CoursesDownloadController>>(controller);
}

// The subject in the package, or nullptr.
CourseStatus *packageCourse(Package &package, qint64 examContentId, qint64 courseId)
{
    // The result points into the package's own lists. It must not be kept across a co_await,
    // during which the records may be replaced: callers keep the two ids and search again.
    for (ExamContent &examContent : package.exam_contents) {
        if (examContent.id != examContentId)
            continue;
        for (CourseStatus &status : examContent.courses) {
            if (status.id == courseId)
                return &status;
        }
    }
    return nullptr;
}

// After a failed step: a subject whose files are still installed stays installed (its content
// still works); true when it did.
bool keepsInstalledSubject(CourseStatus &course)
{
    // The flag cannot be trusted here, since download() clears it for an outdated subject before
    // the transfer, so PackageHandler is asked again. installed_version is left as it was: a kept
    // subject that was outdated stays outdated, and the next download() queues it again.
    course.downloaded = PackageHandler::isCourseInstalled(course.exam_content_id, course.id);
    return course.downloaded;
}

// Whether two addresses name the same server: scheme, host and port (the scheme's own when none
// is written).
bool sameServer(const QUrl &a, const QUrl &b)
{
    const auto port = [](const QUrl &url) {
        // The argument of QUrl::port() is what it returns when the address names no port. An https
        // address without a port and one with :443 both give 443 and match; another scheme without
        // a port gives -1.
        return url.port(url.scheme() == QLatin1String("https") ? 443 : url.scheme() == QLatin1String("http") ? 80 : -1);
    };
    return a.scheme() == b.scheme() && a.host() == b.host() && port(a) == port(b);
}

} // namespace

void CoursesDownloadController::setDefaultSources(Sources sources)
{
    installedDownloadSources() = std::move(sources);
}

CoursesDownloadController::CoursesDownloadController(std::shared_ptr<Package> package, Sources sources, QObject *parent)
    : QObject(parent)
    , _package(std::move(package))
    , _sources(std::move(sources))
    , _queue(new DownloadQueueModel(this))
{
    // Each field falls back by itself: the caller's, then the installed default, then the built-in
    // one. After this, confirm and showMessage are never empty, which is why they are called
    // without a check.
    const Sources &installed = installedDownloadSources();
    if (!_sources.confirm)
        _sources.confirm = installed.confirm ? installed.confirm : &CoursesDownloadController::confirmThroughDialog;
    if (!_sources.showMessage)
        _sources.showMessage = installed.showMessage ? installed.showMessage : [](const QString &text) {
            MessageService::instance().showGlobal(text);
        };
    _extraction = _sources.extraction.value_or(installed.extraction.value_or(ExtractZipFile::Options {}));
}

CoursesDownloadController::~CoursesDownloadController() = default;

QString CoursesDownloadController::failedMessage(const QString &courseCode, const QString &reason)
{
    if (reason.isEmpty())
        return QStringLiteral("Error downloading %1. Please try again").arg(courseCode);
    return QStringLiteral("Error downloading %1: %2").arg(courseCode, reason);
}

QString CoursesDownloadController::updateFailedMessage(const QString &courseCode, const QString &reason)
{
    if (reason.isEmpty())
        return QStringLiteral("Error updating %1. The installed content is kept").arg(courseCode);
    return QStringLiteral("Error updating %1: %2. The installed content is kept").arg(courseCode, reason);
}

QCoro::Task<> CoursesDownloadController::init()
{
    setPreparing(true);
    PackageHandler handler;
    // The result replaces _package, but a step already running keeps writing to the package object
    // it captured when it began.
    std::shared_ptr<Package> package = co_await guarded(this, handler.processSinglePackage(_package));
    _package = std::move(package);
    setPreparing(false);
    emit coursesChanged();
}

void CoursesDownloadController::onInit()
{
    spawn(init());
}

CourseStatus *CoursesDownloadController::course(qint64 examContentId, qint64 courseId) const
{
    return packageCourse(*_package, examContentId, courseId);
}

void CoursesDownloadController::download(CourseStatus &course)
{
    // With version 2 installed and version 3 in the catalogue both flags are cleared, so neither
    // the return for an installed subject nor the shortcut for a zip on disk applies, and the new
    // version is fetched. With equal versions the flags stand.
    if (course.installed_version < course.version) {
        course.downloaded = false;
        course.isArchived = false;
    }
    if (course.downloaded)
        return;
    if (const DownloadItem *existing = _queue->find(course.exam_content_id, course.id)) {
        // Any state but unzipped means that the subject is still waiting or being worked on. A
        // finished entry is taken out before the new one is appended, so that find() does not
        // return the old one.
        if (existing->zipStatus != ZipStatus::unzipped)
            return;
        _queue->removeCourse(course.exam_content_id, course.id);
    }
    _failedTransfers.remove({ course.exam_content_id, course.id });
    DownloadItem item;
    item.url = Url::downloadCourse(course.id);
    item.examContentId = course.exam_content_id;
    item.courseId = course.id;
    item.courseCode = course.course_code;
    item.fileSize = course.file_size;
    // A subject whose zip is already there enters as downloaded: processQueue() looks for queued
    // entries and passes over it, and processZippedQueue() picks it up for extraction.
    item.status = course.isArchived ? DownloadItemStatus::downloaded : DownloadItemStatus::queued;
    _queue->append(std::move(item));
    processQueue();
}

void CoursesDownloadController::downloadAll(qint64 examContentId)
{
    for (ExamContent &examContent : _package->exam_contents) {
        if (examContent.id != examContentId)
            continue;
        // The first subject that needs a transfer starts during its own download() call; those
        // after it find _isDownloading set and wait in the queue in this order.
        for (CourseStatus &status : examContent.courses)
            download(status);
    }
}

const DownloadItem *CoursesDownloadController::getDownloadItem(const CourseStatus &course) const
{
    return _queue->find(course.exam_content_id, course.id);
}

bool CoursesDownloadController::transferFailed(const CourseStatus &course) const
{
    return _failedTransfers.contains({ course.exam_content_id, course.id });
}

QCoro::Task<> CoursesDownloadController::handleCourseDownloadTap(CourseStatus &tapped)
{
    // The package may be recomputed while a question is open: the subject is found again by its
    // ids after each answer.
    const qint64 examContentId = tapped.exam_content_id;
    const qint64 courseId = tapped.id;
    const QString courseCode = tapped.course_code;
    if (!_downloadConfirmed) {
        DownloadConfirmation question;
        question.title = QStringLiteral("Download %1 content").arg(courseCode);
        question.message =
            QStringLiteral("Do you want to download %1 content of size %2?").arg(courseCode, tapped.fileSize());
        question.confirmLabel = QStringLiteral("Download content");
        question.cancelLabel = QStringLiteral("Cancel");
        QCoro::Task<bool> asked = _sources.confirm(std::move(question));
        const bool confirmed = co_await guarded(this, std::move(asked));
        if (!confirmed)
            co_return;
        // Set only after a yes, so a learner who cancels is asked again at the next tap.
        _downloadConfirmed = true;
        emit downloadConfirmedChanged();
    }
    const CourseStatus *current = packageCourse(*_package, examContentId, courseId);
    if (!current)
        co_return;
    if (current->downloaded) {
        DownloadConfirmation question;
        question.title = QStringLiteral("Redownload");
        question.message = QStringLiteral("Do you want to redownload %1 content?").arg(courseCode);
        question.confirmLabel = QStringLiteral("Redownload content");
        question.cancelLabel = QStringLiteral("Cancel");
        QCoro::Task<bool> asked = _sources.confirm(std::move(question));
        const bool confirmed = co_await guarded(this, std::move(asked));
        if (!confirmed)
            co_return;
    }
    // Looked up after the questions, since the subject may have been queued while one was open.
    // The check stands before deleteCourseFile() so that a subject still being fetched or
    // extracted is not touched by it.
    if (const DownloadItem *existing = _queue->find(examContentId, courseId);
        existing && existing->zipStatus != ZipStatus::unzipped)
        co_return;
    CourseStatus *course = packageCourse(*_package, examContentId, courseId);
    if (!course)
        co_return;
    // download() returns at once for an up-to-date subject whose downloaded flag is set, so a
    // redownload goes on only if that flag is cleared by the time this has ended.
    co_await guarded(this, PackageHandler::deleteCourseFile(*course));
    emit coursesChanged();
    if (CourseStatus *again = packageCourse(*_package, examContentId, courseId))
        download(*again);
}

void CoursesDownloadController::tapCourse(qint64 examContentId, qint64 courseId)
{
    // Ids that are not in the package are ignored. Passing a reference into the package is fine
    // because the coroutine copies what it needs before it first suspends.
    if (CourseStatus *status = course(examContentId, courseId))
        spawn(handleCourseDownloadTap(*status));
}

QCoro::Task<bool> CoursesDownloadController::confirmThroughDialog(DownloadConfirmation confirmation)
{
    Confirmation question {
        .title = std::move(confirmation.title),
        .message = std::move(confirmation.message),
        .continueLabel = std::move(confirmation.confirmLabel),
        .cancelLabel = std::move(confirmation.cancelLabel),
    };
    const std::optional<bool> answer = co_await DialogService::instance().confirm(std::move(question));
    // A dialog that ends without an answer counts as a no.
    co_return answer.value_or(false);
}

void CoursesDownloadController::setPreparing(bool value)
{
    // The signal goes out only on a real change, so callers may set the same value repeatedly.
    if (_isPreparing == value)
        return;
    _isPreparing = value;
    emit isPreparingChanged();
}

void CoursesDownloadController::setDownloading(bool value)
{
    if (_isDownloading == value)
        return;
    _isDownloading = value;
    emit isDownloadingChanged();
}

void CoursesDownloadController::setUnzipping(bool value)
{
    if (_isUnzipping == value)
        return;
    _isUnzipping = value;
    emit isUnzippingChanged();
}

void CoursesDownloadController::processQueue()
{
    DownloadItem *next = _queue->firstWith(DownloadItemStatus::queued);
    // While a transfer runs, or with nothing left to fetch, a fetched zip can still be extracted.
    // When a transfer is started below, this function returns without looking at the zips.
    if (!next || _isDownloading) {
        processZippedQueue();
        return;
    }
    // A disk without room for the zip (its catalogue size) fails at once, without fetching it.
    try {
        // A subject of unknown size counts as 0 bytes here, so it is not refused for its own size.
        ExtractZipFile::requireRoom(_extraction, FileHandler::zipDir, next->fileSize.value_or(0),
                                    QStringLiteral("the download takes %1"));
    } catch (const AppError &error) {
        // refuseDownload() takes the entry out of the queue and moves the queue on itself, so next
        // must not be used after it.
        refuseDownload(*next, error.message());
        return;
    }
    // The entry leaves the queued state before the transfer begins; otherwise a processQueue()
    // call made from within beginDownload() could pick it a second time.
    next->status = DownloadItemStatus::downloading;
    _queue->changed(next);
    beginDownload(*next);
}

void CoursesDownloadController::refuseDownload(const DownloadItem &item, const QString &reason)
{
    // item refers to an entry that is removed below, so its ids and code are copied first.
    const qint64 examContentId = item.examContentId;
    const qint64 courseId = item.courseId;
    CourseStatus *status = course(examContentId, courseId);
    const bool kept = status && keepsInstalledSubject(*status);
    const QString courseCode = status ? status->course_code : item.courseCode;
    _queue->removeCourse(examContentId, courseId);
    emit coursesChanged();
    _sources.showMessage(kept ? updateFailedMessage(courseCode, reason) : failedMessage(courseCode, reason));
    // Each refusal removes one entry, so this chain of calls ends. With room for 60 MB and waiting
    // zips of 80, 70 and 10 MB, the first two are refused, each with its message, and the third
    // starts.
    processQueue();
}

void CoursesDownloadController::processZippedQueue()
{
    // Both conditions are needed: an entry being extracted or already extracted is still marked
    // downloaded, and only its zipStatus keeps it from being taken again.
    DownloadItem *next = _queue->firstWith(DownloadItemStatus::downloaded, ZipStatus::none);
    if (next && !_isUnzipping)
        beginUnzipping(*next);
}

void CoursesDownloadController::beginDownload(DownloadItem &item)
{
    const auto self = guard(this);
    const std::shared_ptr<Package> package = _package; // the subject lives as long as the transfer
    const qint64 examContentId = item.examContentId;
    const qint64 courseId = item.courseId;
    const QString url = item.url;
    // Copied because a callback may have to show its message after the controller and its _sources
    // are gone.
    const std::function<void(const QString &)> showMessage = _sources.showMessage;
    DownloadFile::Callbacks callbacks;
    callbacks.onStart = [self, examContentId, courseId] {
        if (*self)
            (*self)->downloadStarted(examContentId, courseId);
    };
    callbacks.onProgress = [self, examContentId, courseId](double percent) {
        if (*self)
            (*self)->downloadProgress(examContentId, courseId, percent);
    };
    callbacks.onSuccess = [self, package, examContentId, courseId] {
        // The flag is set before downloadFinished(), which emits coursesChanged(): tiles that read
        // the subject again then see it as archived.
        if (CourseStatus *course = packageCourse(*package, examContentId, courseId))
            course->isArchived = true;
        if (*self)
            (*self)->downloadFinished(examContentId, courseId);
    };
    // A failed transfer leaves an installed subject installed and says that its update failed.
    callbacks.onError = [self, package, examContentId, courseId, url, showMessage](const QString &,
                                                                                   DownloadFile::Failure failure) {
        CourseStatus *course = packageCourse(*package, examContentId, courseId);
        // The check also restores the downloaded flag. A subject that is not installed gets no
        // message here: its failure is shown through transferFailed(). The error text is not
        // passed on, as DownloadFile::run() has already logged it.
        if (course && keepsInstalledSubject(*course))
            showMessage(updateFailedMessage(course->course_code));
        if (*self)
            (*self)->downloadFailed(examContentId, courseId, url, failure == DownloadFile::Failure::heldLong);
    };
    // run() uses this check only for an answer without a length, on the part file, before it is
    // renamed to the zip's own name.
    callbacks.isWhole = &ExtractZipFile::readsAsZip;
    // A QCoro task runs at once up to its first suspension, and run() calls onStart before that,
    // so _isDownloading is set by the time this returns. A refused address or a folder that cannot
    // be created also fails before any suspension: onError then removes the entry and may start
    // the next one within this statement. item must therefore not be read afterwards.
    spawn(DownloadFile::instance().run(url, FileHandler::zipDir, FileHandler::getCourseZipFile(examContentId, courseId),
                                       std::move(callbacks), item.fileSize));
}

void CoursesDownloadController::downloadStarted(qint64 examContentId, qint64 courseId)
{
    setDownloading(true);
    // The callbacks carry ids instead of a pointer, since entries come and go during a transfer; a
    // subject no longer in the queue is skipped.
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        item->status = DownloadItemStatus::downloading;
        _queue->changed(item);
    }
}

void CoursesDownloadController::downloadProgress(qint64 examContentId, qint64 courseId, double percent)
{
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        item->downloadPercent = percent;
        _queue->changed(item);
    }
}

void CoursesDownloadController::downloadFinished(qint64 examContentId, qint64 courseId)
{
    // Cleared first, as processQueue() below would otherwise take the ended transfer for a running
    // one and start none.
    setDownloading(false);
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        item->status = DownloadItemStatus::downloaded;
        // Set outright, because an answer without a length reports no progress and would leave the
        // entry at its earlier value.
        item->downloadPercent = 100;
        _queue->changed(item);
    }
    emit coursesChanged();
    processQueue();
    // When processQueue() has just started the next transfer it did not reach the extraction
    // stage, so the zip that has now arrived depends on this call.
    processZippedQueue();
}

void CoursesDownloadController::downloadFailed(qint64 examContentId, qint64 courseId, const QString &url, bool heldLong)
{
    setDownloading(false);
    _failedTransfers.insert({ examContentId, courseId });
    // url is the callback's own copy, not the string of the entry removed here, so it can still be
    // compared below.
    _queue->removeCourse(examContentId, courseId);
    // A server that held this transfer for long, however it ended, would hold each subject
    // waiting for it as long: they fail now as this one did, an installed subject staying installed.
    if (heldLong) {
        // The ids are gathered first because removeCourse() changes the list that the loop walks.
        QList<QPair<qint64, qint64>> waiting;
        for (const DownloadItem &item : _queue->items()) {
            // Entries already marked downloaded are left alone: they need no server any more, only
            // their extraction.
            if (item.status == DownloadItemStatus::queued && sameServer(QUrl(item.url), QUrl(url)))
                waiting.append({ item.examContentId, item.courseId });
        }
        for (const auto &[waitingExamContent, waitingCourse] : waiting) {
            _failedTransfers.insert({ waitingExamContent, waitingCourse });
            _queue->removeCourse(waitingExamContent, waitingCourse);
            CourseStatus *status = course(waitingExamContent, waitingCourse);
            // As for the transfer that failed, a message appears only for a subject that stays
            // installed; the others show their failure through transferFailed().
            if (status && keepsInstalledSubject(*status))
                _sources.showMessage(updateFailedMessage(status->course_code));
        }
    }
    // One signal after the whole batch, when the flags and the failed set are complete.
    emit coursesChanged();
    processQueue();
}

void CoursesDownloadController::beginUnzipping(DownloadItem &item)
{
    const auto self = guard(this);
    const std::shared_ptr<Package> package = _package;
    const qint64 examContentId = item.examContentId;
    const qint64 courseId = item.courseId;
    const QString courseCode = item.courseCode;
    const QString zipPath = FileHandler::getCourseZipFile(examContentId, courseId);
    const std::function<void(const QString &)> showMessage = _sources.showMessage;
    // Only the subject's own files go in, once they pass the same checks as an import.
    auto subjectZip = std::make_shared<SubjectZip>(
        SubjectZip::catalogueFor(*_package, {}, examContentId, FileHandler::getCourseContentDir(examContentId)),
        courseId);
    ExtractZipFile::Callbacks callbacks;
    callbacks.onStart = [self, examContentId, courseId] {
        if (*self)
            (*self)->unzipStarted(examContentId, courseId);
    };
    callbacks.onProgress = [self, examContentId, courseId](double percent) {
        if (*self)
            (*self)->unzipProgress(examContentId, courseId, percent);
    };
    callbacks.onSuccess = [self, package, examContentId, courseId, subjectZip] {
        if (CourseStatus *course = packageCourse(*package, examContentId, courseId)) {
            course->downloaded = true;
            // The version comes from the extracted subject file, not from the catalogue. If the
            // file held version 2 while the catalogue says 3, download() would still treat the
            // subject as outdated. front() relies on a successful extraction having filled
            // subjects().
            course->installed_version = subjectZip->subjects().front().version;
        }
        if (*self)
            (*self)->unzipFinished(examContentId, courseId);
    };
    // A refused zip is deleted; a subject still installed stays so (nothing of the zip moved in).
    callbacks.onError = [self, package, examContentId, courseId, courseCode, zipPath,
                         showMessage](const QString &reason) {
        if (QFileInfo::exists(zipPath) && !QFile::remove(zipPath))
            qCWarning(lcContent).noquote() << "the refused zip" << zipPath << "could not be deleted";
        // Stays false when the subject is no longer in the package, which gives the plain failure
        // message.
        bool kept = false;
        if (CourseStatus *course = packageCourse(*package, examContentId, courseId)) {
            // Without this the next download() would queue the subject as already fetched and go
            // straight to extracting a zip that has been refused.
            course->isArchived = false;
            kept = keepsInstalledSubject(*course);
        }
        if (*self)
            (*self)->unzipFailed(examContentId, courseId);
        showMessage(kept ? updateFailedMessage(courseCode, reason) : failedMessage(courseCode, reason));
    };
    spawn(ExtractZipFile::run(zipPath, FileHandler::getCourseContentDir(examContentId), std::move(callbacks),
                              std::move(subjectZip), _extraction));
}

void CoursesDownloadController::unzipStarted(qint64 examContentId, qint64 courseId)
{
    // From here processZippedQueue() starts no other extraction until unzipFinished() or
    // unzipFailed() clears the flag.
    setUnzipping(true);
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        item->zipStatus = ZipStatus::unzipping;
        _queue->changed(item);
    }
}

void CoursesDownloadController::unzipProgress(qint64 examContentId, qint64 courseId, double percent)
{
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        item->extractPercent = percent;
        _queue->changed(item);
    }
}

void CoursesDownloadController::unzipFinished(qint64 examContentId, qint64 courseId)
{
    if (DownloadItem *item = _queue->find(examContentId, courseId)) {
        // The entry stays in the queue as a finished one. In this state it no longer stops a new
        // request: download() removes it and appends a fresh entry.
        item->zipStatus = ZipStatus::unzipped;
        item->extractPercent = 100;
        _queue->changed(item);
    }
    setUnzipping(false);
    emit coursesChanged();
    // Only the extraction stage has become free; waiting transfers are moved on by the callbacks
    // of the transfers themselves.
    processZippedQueue();
}

void CoursesDownloadController::unzipFailed(qint64 examContentId, qint64 courseId)
{
    setUnzipping(false);
    // Unlike a finished entry, a failed one has to go: left here without being marked unzipped, it
    // would make download() and a tap return early, and the subject could not be asked for again.
    _queue->removeCourse(examContentId, courseId);
    emit coursesChanged();
    processQueue();
    // Needed for the same reason as in downloadFinished(): processQueue() may have started a
    // transfer and returned before looking at the zips that wait.
    processZippedQueue();
}
