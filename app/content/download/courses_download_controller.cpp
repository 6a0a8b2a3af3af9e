#include "courses_download_controller.h"

#include "download_file.h"
#include "extract_zip_file.h"
#include "content/content_log.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/network/url.h"
#include "core/util/helpers.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/errors.h"

#include <QFile>
#include <QFileInfo>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace {

CoursesDownloadController::Sources &installedDownloadSources()
{
    static CoursesDownloadController::Sources sources;
    return sources;
}

// What the extraction found in the staging folder: the course file's version.
struct StagedCourse
{
    std::optional<qint64> version;
};

// The subject counts as installed only when its sessions file is there and its course file
// decodes: checked in the staging folder, before anything moves in. Runs on the worker.
ExtractZipFile::StagingCheck stagedCourseCheck(qint64 courseId, std::shared_ptr<StagedCourse> found)
{
    return [courseId, found](const QString &staging) {
        if (!QFileInfo::exists(staging + FileReader::sessionsFile(courseId)))
            throw AppError(QStringLiteral("The zip holds no papers of the subject"));
        std::optional<Course> course;
        try {
            course = decodeObjectFile<Course>(staging + FileReader::courseFile(courseId), true);
        } catch (const std::exception &error) {
            throw AppError(QStringLiteral("The subject's course file does not decode: %1").arg(QString::fromUtf8(error.what())));
        }
        if (!course)
            throw AppError(QStringLiteral("The subject's course file is missing or cannot be read"));
        found->version = course->version;
    };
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
    const Sources &installed = installedDownloadSources();
    if (!_sources.confirm)
        _sources.confirm = installed.confirm;
    if (!_sources.showMessage)
        _sources.showMessage = installed.showMessage ? installed.showMessage : [](const QString &text) { Helpers::showMessageWithGet(text); };
}

CoursesDownloadController::~CoursesDownloadController() = default;

QString CoursesDownloadController::failedMessage(const QString &courseCode)
{
    return QStringLiteral("Error downloading %1. Please try again").arg(courseCode);
}

QCoro::Task<> CoursesDownloadController::init()
{
    setPreparing(true);
    PackageHandler handler;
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
    for (ExamContent &examContent : _package->exam_contents) {
        if (examContent.id != examContentId)
            continue;
        for (CourseStatus &status : examContent.courses) {
            if (status.id == courseId)
                return &status;
        }
    }
    return nullptr;
}

void CoursesDownloadController::download(CourseStatus &course)
{
    if (course.installed_version < course.version) {
        course.downloaded = false;
        course.isArchived = false;
    }
    if (course.downloaded)
        return;
    if (const DownloadItem *existing = _queue->find(course.id)) {
        if (existing->zipStatus != ZipStatus::unzipped)
            return;
        _queue->removeCourse(course.id);
    }
    DownloadItem item;
    item.url = Url::downloadCourse(course.id);
    item.course = &course;
    item.status = course.isArchived ? DownloadItemStatus::downloaded : DownloadItemStatus::queued;
    _queue->append(std::move(item));
    processQueue();
}

void CoursesDownloadController::downloadAll(qint64 examContentId)
{
    for (ExamContent &examContent : _package->exam_contents) {
        if (examContent.id != examContentId)
            continue;
        for (CourseStatus &status : examContent.courses)
            download(status);
    }
}

const DownloadItem *CoursesDownloadController::getDownloadItem(const CourseStatus &course) const
{
    return _queue->find(course.id);
}

QCoro::Task<> CoursesDownloadController::handleCourseDownloadTap(CourseStatus &course)
{
    if (!_downloadConfirmed) {
        DownloadConfirmation question;
        question.title = QStringLiteral("Download %1 content").arg(course.course_code);
        question.message = QStringLiteral("Do you want to download %1 content of size %2?").arg(course.course_code, course.fileSize());
        question.confirmLabel = QStringLiteral("Download content");
        question.cancelLabel = QStringLiteral("Cancel");
        QCoro::Task<bool> asked = confirm(std::move(question));
        const bool confirmed = co_await guarded(this, std::move(asked));
        if (!confirmed)
            co_return;
        _downloadConfirmed = true;
        emit downloadConfirmedChanged();
    }
    if (course.downloaded) {
        DownloadConfirmation question;
        question.title = QStringLiteral("Redownload");
        question.message = QStringLiteral("Do you want to redownload %1 content?").arg(course.course_code);
        question.confirmLabel = QStringLiteral("Redownload content");
        question.cancelLabel = QStringLiteral("Cancel");
        QCoro::Task<bool> asked = confirm(std::move(question));
        const bool confirmed = co_await guarded(this, std::move(asked));
        if (!confirmed)
            co_return;
    }
    if (const DownloadItem *existing = _queue->find(course.id); existing && existing->zipStatus != ZipStatus::unzipped)
        co_return;
    co_await guarded(this, PackageHandler::deleteCourseFile(course));
    emit coursesChanged();
    download(course);
}

void CoursesDownloadController::tapCourse(qint64 examContentId, qint64 courseId)
{
    if (CourseStatus *status = course(examContentId, courseId))
        spawn(handleCourseDownloadTap(*status));
}

QCoro::Task<bool> CoursesDownloadController::confirmThroughDialog(DownloadConfirmation confirmation)
{
    const QString url = QStringLiteral("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml");
    QVariantMap properties;
    properties.insert(QStringLiteral("title"), confirmation.title);
    properties.insert(QStringLiteral("message"), confirmation.message);
    properties.insert(QStringLiteral("continueLabel"), confirmation.confirmLabel);
    properties.insert(QStringLiteral("cancelLabel"), confirmation.cancelLabel);
    const std::optional<bool> answer = co_await DialogService::instance()->show(url, std::move(properties));
    co_return answer.value_or(false);
}

QCoro::Task<bool> CoursesDownloadController::confirm(DownloadConfirmation confirmation)
{
    if (_sources.confirm)
        return _sources.confirm(std::move(confirmation));
    return askThroughSignal(std::move(confirmation));
}

QCoro::Task<bool> CoursesDownloadController::askThroughSignal(DownloadConfirmation confirmation)
{
    emit confirmationRequested(confirmation.title, confirmation.message, confirmation.confirmLabel, confirmation.cancelLabel);
    const bool confirmed = co_await qCoro(this, &CoursesDownloadController::confirmationAnswered);
    co_return confirmed;
}

void CoursesDownloadController::answerConfirmation(bool confirmed)
{
    emit confirmationAnswered(confirmed);
}

void CoursesDownloadController::setPreparing(bool value)
{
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
    if (!next || _isDownloading) {
        processZippedQueue();
        return;
    }
    next->status = DownloadItemStatus::downloading;
    _queue->changed(next);
    beginDownload(*next);
}

void CoursesDownloadController::processZippedQueue()
{
    DownloadItem *next = _queue->firstWith(DownloadItemStatus::downloaded, ZipStatus::none);
    if (next && !_isUnzipping)
        beginUnzipping(*next);
}

void CoursesDownloadController::beginDownload(DownloadItem &item)
{
    const QPointer<CoursesDownloadController> self(this);
    const std::shared_ptr<Package> package = _package; // the subject lives as long as the transfer
    CourseStatus *course = item.course;
    const qint64 courseId = course->id;
    DownloadFile::Callbacks callbacks;
    callbacks.onStart = [self, courseId] {
        if (self)
            self->downloadStarted(courseId);
    };
    callbacks.onProgress = [self, courseId](double percent) {
        if (self)
            self->downloadProgress(courseId, percent);
    };
    callbacks.onSuccess = [self, package, course, courseId] {
        course->isArchived = true;
        if (self)
            self->downloadFinished(courseId);
    };
    callbacks.onError = [self, courseId](const QString &) {
        if (self)
            self->downloadFailed(courseId);
    };
    spawn(DownloadFile::instance().run(item.url, FileHandler::zipDir, FileHandler::getCourseZipFile(course->exam_content_id, courseId),
                                       std::move(callbacks)));
}

void CoursesDownloadController::downloadStarted(qint64 courseId)
{
    setDownloading(true);
    if (DownloadItem *item = _queue->find(courseId)) {
        item->status = DownloadItemStatus::downloading;
        _queue->changed(item);
    }
}

void CoursesDownloadController::downloadProgress(qint64 courseId, double percent)
{
    if (DownloadItem *item = _queue->find(courseId)) {
        item->downloadPercent = percent;
        _queue->changed(item);
    }
}

void CoursesDownloadController::downloadFinished(qint64 courseId)
{
    setDownloading(false);
    if (DownloadItem *item = _queue->find(courseId)) {
        item->status = DownloadItemStatus::downloaded;
        item->downloadPercent = 100;
        _queue->changed(item);
    }
    emit coursesChanged();
    processQueue();
    processZippedQueue();
}

void CoursesDownloadController::downloadFailed(qint64 courseId)
{
    setDownloading(false);
    _queue->removeCourse(courseId);
    processQueue();
}

void CoursesDownloadController::beginUnzipping(DownloadItem &item)
{
    const QPointer<CoursesDownloadController> self(this);
    const std::shared_ptr<Package> package = _package;
    CourseStatus *course = item.course;
    const qint64 courseId = course->id;
    const QString zipPath = FileHandler::getCourseZipFile(course->exam_content_id, courseId);
    const std::function<void(const QString &)> showMessage = _sources.showMessage;
    auto staged = std::make_shared<StagedCourse>();
    ExtractZipFile::Callbacks callbacks;
    callbacks.onStart = [self, courseId] {
        if (self)
            self->unzipStarted(courseId);
    };
    callbacks.onProgress = [self, courseId](double percent) {
        if (self)
            self->unzipProgress(courseId, percent);
    };
    callbacks.onSuccess = [self, package, course, courseId, staged] {
        course->downloaded = true;
        if (staged->version)
            course->installed_version = *staged->version;
        if (self)
            self->unzipFinished(courseId);
    };
    callbacks.onError = [self, package, course, courseId, zipPath, showMessage](const QString &) {
        if (QFileInfo::exists(zipPath) && !QFile::remove(zipPath))
            qCWarning(lcContent).noquote() << "the refused zip" << zipPath << "could not be deleted";
        course->downloaded = false;
        course->isArchived = false;
        if (self)
            self->unzipFailed(courseId);
        showMessage(failedMessage(course->course_code));
    };
    spawn(ExtractZipFile::run(zipPath, FileHandler::getCourseContentDir(course->exam_content_id), std::move(callbacks),
                              stagedCourseCheck(courseId, staged)));
}

void CoursesDownloadController::unzipStarted(qint64 courseId)
{
    setUnzipping(true);
    if (DownloadItem *item = _queue->find(courseId)) {
        item->zipStatus = ZipStatus::unzipping;
        _queue->changed(item);
    }
}

void CoursesDownloadController::unzipProgress(qint64 courseId, double percent)
{
    if (DownloadItem *item = _queue->find(courseId)) {
        item->extractPercent = percent;
        _queue->changed(item);
    }
}

void CoursesDownloadController::unzipFinished(qint64 courseId)
{
    if (DownloadItem *item = _queue->find(courseId)) {
        item->zipStatus = ZipStatus::unzipped;
        item->extractPercent = 100;
        _queue->changed(item);
    }
    setUnzipping(false);
    emit coursesChanged();
    processZippedQueue();
}

void CoursesDownloadController::unzipFailed(qint64 courseId)
{
    setUnzipping(false);
    _queue->removeCourse(courseId);
    emit coursesChanged();
    processQueue();
    processZippedQueue();
}
