#include "start_application.h"

#include "content/content_install.h"
#include "content/files/file_handler.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_renderer.h"
#include "core/core_install.h"
#include "core/init/initial_setup.h"
#include "core/init/root_view.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "exam/links/exam_deep_link_service.h"
#include "progress/progress_install.h"
#include "shell/routes/route_table.h"
#include "storage/storage_install.h"
#include "support/asset_folder.h"

#include <QDir>
#include <qcoro/qcorotask.h>

namespace {

// The last start-up step: the content folders, fixed for the whole run.
QCoro::Task<> initContentFolders()
{
    FileHandler::extractDir = co_await FileHandler::instance().getExtractDir();
    FileHandler::zipDir = co_await FileHandler::instance().getZipDir();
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

void assembleApplication()
{
    static bool assembled = false;
    if (assembled)
        return;
    assembled = true;

    // Each layer fills the interfaces that the layers below it declared, lowest first.
    installStorage();
    installCore();
    installContent();
    installProgress();

    // The one route table, naming the pages of every layer.
    RouteGenerator::setTable(routeTable());

    // The core's start-up and root view with the content layer: its image providers in every
    // engine, and its folders as the last start-up step.
    RootView::setEngineSetup(&installContentImageProviders);
    InitialSetup::setContentFoldersStep(&initContentFolders);
    // The formulas shipped with the content are read in the background once the first view is
    // drawn (each file's pack is kept as soon as it is made, so a start ended early keeps the packs
    // it made). The TeX renderer's script engine loads only when a page first asks for a formula
    // that neither the packs nor the disk cache hold.
    RootView::setAfterFirstFrame([] { TexRenderer::instance().addShippedFormulas(shippedFormulaFiles()); });

    // Exam links: the service listens before the start-up's other steps (this start's own link
    // waits in the stream until then) and delivers through the root navigator once it holds a page.
    ExamDeepLinkService &links = ExamDeepLinkService::instance();
    links.initialize();
    links.attachNavigator(&Router::instance());
}
