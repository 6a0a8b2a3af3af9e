#include "content_install.h"

#include "content/chooser/exam_content_chooser.h"
#include "content/download/courses_download_controller.h"
#include "content/files/file_handler.h"
#include "content/images/content_image_provider.h"
#include "content/packages/package_handler.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_image_provider.h"
#include "content/tex/tex_renderer.h"
#include "content/updates/content_update_checker.h"
#include "core/dialogs/select_user_subjects_controller.h"
#include "core/home/background_actions_handler.h"
#include "core/init/initial_setup.h"
#include "core/init/root_view.h"
#include "core/util/helpers.h"
#include "model/content/course.h"
#include "storage/packages/package_service.h"
#include "support/asset_folder.h"

#include <QDir>
#include <QQmlEngine>
#include <qcoro/qcorotask.h>

namespace {

// The last start-up step: the content folders, fixed for the whole run.
QCoro::Task<> initContentFolders()
{
    FileHandler::extractDir = co_await FileHandler::instance().getExtractDir();
    FileHandler::zipDir = co_await FileHandler::instance().getZipDir();
}

// The subjects that the subject chooser offers: the exam content's reader's list.
QCoro::Task<std::vector<Course>> listExamContentCourses(qint64 examContentId)
{
    const std::unique_ptr<FileReader> reader = FileReader::make(examContentId);
    QCoro::Task<std::vector<Course>> listing = reader->listCourses();
    std::vector<Course> courses = co_await std::move(listing);
    co_return courses;
}

// The formulas shipped with the built-in content and with the installed subjects (an installed
// subject after the built-in one, so that its newer pictures win).
QStringList shippedFormulaFiles()
{
    QStringList files = FileReader::formulasFilesIn(AssetFolder::filePath(QStringLiteral("assets/content/main")));
    if (!FileHandler::extractDir.isEmpty()) {
        const QDir installed(FileHandler::extractDir);
        for (const QString &folder : installed.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            files << FileReader::formulasFilesIn(installed.filePath(folder));
    }
    return files;
}

}

void installContentImageProviders(QQmlEngine *engine)
{
    engine->addImageProvider(QString::fromLatin1(TexImageProvider::providerId), new TexImageProvider);
    engine->addImageProvider(QString::fromLatin1(ContentImageProvider::providerId), new ContentImageProvider);
}

void installContent()
{
    RootView::setEngineSetup(&installContentImageProviders);
    InitialSetup::setContentFoldersStep(&initContentFolders);
    // The TeX renderer's script engine loads in the background once the first view is drawn, so
    // its load does not compete with the start-up for the processor; the formulas shipped with the
    // content are read then too, ahead of the engine.
    RootView::setAfterFirstFrame([] {
        TexRenderer &renderer = TexRenderer::instance();
        renderer.addShippedFormulas(shippedFormulaFiles());
        renderer.preload();
    });
    // An empty package box is seeded from the default catalogue of the program's asset folder.
    PackageService::instance().setDefaultCatalogue(&PackageHandler::getDefaultPackages);
    SelectUserSubjectsController::setCourseSource(&listExamContentCourses);
    // A subject download asks through the application's confirmation dialog.
    CoursesDownloadController::Sources downloads;
    downloads.confirm = &CoursesDownloadController::confirmThroughDialog;
    CoursesDownloadController::setDefaultSources(std::move(downloads));
    // The home page's launch actions check the active package's subjects for updates.
    BackgroundActionsHandler::setCourseUpdateCheck(&ContentUpdateChecker::checkForCourseUpdatesAtLaunch);
    // The update check's "Subject Updates Available" dialog, through the dialog service.
    ContentUpdateChecker::Sources updates;
    updates.showUpdateDialog = &ContentUpdateChecker::showThroughDialog;
    ContentUpdateChecker::setDefaultSources(std::move(updates));
    // The package picker that goToHomePage pushes, and the exam-content chooser.
    Helpers::setPackagePickerPage(QUrl(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")));
    Helpers::setExamContentChooser(&ExamContentChooser::show);
}
