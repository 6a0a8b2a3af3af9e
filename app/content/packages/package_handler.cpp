/*
 * Works out from the files on disk which courses of a package are installed, and writes the result
 * into the package objects. Both process methods go through recompute and recomputeExamContent,
 * which work on copies, so a shared package is replaced only once its new values are complete.
 * Saving to the package store is started without being awaited, so callers get their packages
 * without waiting for it. The default catalogue is read separately, off the calling thread.
 */
#include "package_handler.h"

#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "storage/packages/package_service.h"
#include "support/asset_folder.h"
#include "support/async.h"

#include <QFile>
#include <QFileInfo>
#include <qcoro/qcorotask.h>

namespace {

std::vector<Package> decodeDefaultCatalogue()
{
    const QString path = AssetFolder::filePath(QStringLiteral("assets/json/all_packages.json"));
    const std::optional<QByteArray> text = ContentFiles::load(path, false);
    if (!text)
        throw AppError(QStringLiteral("The default package catalogue is missing"));
    return jsonfields::readValue<std::vector<Package>>(parseJson(*text), QStringLiteral("all_packages.json"));
}

} // namespace

QCoro::Task<std::vector<Package>> PackageHandler::getDefaultPackages()
{
    return runOffThread(&decodeDefaultCatalogue);
}

bool PackageHandler::isCourseInstalled(qint64 examContentId, qint64 courseId)
{
    // The sessions file stands for the whole course: its presence in the extracted folder or among
    // the built-in assets counts as installed.
    const QString sessions = FileReader::sessionsFile(courseId);
    return QFileInfo::exists(FileHandler::getCourseContentDir(examContentId) + sessions)
        || QFileInfo::exists(AssetFolder::filePath(QStringLiteral("assets/content/main/") + sessions));
}

QCoro::Task<ExamContent> PackageHandler::recomputeExamContent(ExamContent examContent)
{
    // Works on its own copy: nothing it holds across an await belongs to the caller.
    const std::unique_ptr<FileReader> reader = FileReader::make(examContent.id);
    std::size_t installedCount = 0;
    for (std::size_t i = 0; i < examContent.courses.size(); ++i) {
        const qint64 courseId = examContent.courses[i].id;
        const bool installed = isCourseInstalled(examContent.id, courseId);
        // Read for courses that are not installed too; one the reader does not find gets version
        // 0.
        const std::optional<Course> installedCourse = co_await reader->getCourse(courseId);
        CourseStatus &course = examContent.courses[i];
        course.installed_version = installedCourse ? installedCourse->version : 0;
        course.downloaded = installed;
        // The archive flag is refreshed only for a course that is not installed; an installed one
        // keeps the value it came with. For exam content 12 and course 34 the file looked for is
        // 12/34.zip under the zip folder.
        if (installed) {
            ++installedCount;
        } else {
            course.isArchived =
                QFileInfo::exists(FileHandler::zipDir + QLatin1Char('/') + QString::number(course.exam_content_id)
                                  + QLatin1Char('/') + QString::number(course.id) + QStringLiteral(".zip"));
        }
    }
    // Zero is tested first, so an exam content without courses becomes none, not all. With three
    // courses, one or two installed give partial.
    if (installedCount == 0)
        examContent.downloadStatus = DownloadStatus::none;
    else if (installedCount == examContent.courses.size())
        examContent.downloadStatus = DownloadStatus::all;
    else
        examContent.downloadStatus = DownloadStatus::partial;
    co_return examContent;
}

QCoro::Task<Package> PackageHandler::recompute(Package package)
{
    for (std::size_t i = 0; i < package.exam_contents.size(); ++i) {
        // This exam content passes through with the values it came with; no file is looked up for
        // it.
        if (package.exam_contents[i].id == 5)
            continue;
        // A copy is handed over and the result moved back after the await, so the entry keeps its
        // old values until the new ones are complete.
        ExamContent recomputed = co_await recomputeExamContent(package.exam_contents[i]);
        package.exam_contents[i] = std::move(recomputed);
    }
    co_return package;
}

QCoro::Task<std::shared_ptr<Package>> PackageHandler::processSinglePackage(std::shared_ptr<Package> package)
{
    // The package must not be null. Each round starts again from this copy, so nothing read in a
    // discarded round carries over.
    const Package handed = *package;
    Package recomputed;
    // An extraction that ended during the reads may have moved a subject in after it was read as
    // absent (and set its flags in this object): read again, so that the result does not undo it.
    quint64 generation = 0;
    do {
        // Taken before the reads and compared after them: 7 before and 8 after means content
        // changed in between, and the round is repeated. Taking it later would miss a change made
        // during the first reads.
        generation = ContentFiles::generation();
        recomputed = co_await recompute(handed);
    } while (generation != ContentFiles::generation());
    *package = std::move(recomputed);
    spawn(PackageService::instance().add(package));
    co_return package;
}

QCoro::Task<std::vector<std::shared_ptr<Package>>>
PackageHandler::processPackages(std::vector<std::shared_ptr<Package>> packages)
{
    // An empty list asks for every stored package, and these are saved again after the update. A
    // list that is given is updated in place and returned without a save. The packages are handled
    // one after another, and the vector's shared pointers keep them alive across the awaits.
    if (packages.empty()) {
        std::vector<std::shared_ptr<Package>> stored = co_await PackageService::instance().all();
        for (const std::shared_ptr<Package> &package : stored) {
            Package recomputed = co_await recompute(*package);
            *package = std::move(recomputed);
        }
        spawn(PackageService::instance().saveAll(stored));
        co_return stored;
    }
    for (const std::shared_ptr<Package> &package : packages) {
        Package recomputed = co_await recompute(*package);
        *package = std::move(recomputed);
    }
    co_return packages;
}

QCoro::Task<> PackageHandler::deleteCourseFile(CourseStatus &course)
{
    const QString path = FileHandler::getCourseZipFile(course.exam_content_id, course.id);
    // A zip that is already absent counts as deleted. When removal fails, the exception leaves
    // both flags as they were and reaches whoever awaits the task.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw AppError(QStringLiteral("The file %1 could not be deleted").arg(path));
    course.isArchived = false;
    course.downloaded = false;
    co_return;
}
