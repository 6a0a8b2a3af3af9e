#include "content_install.h"

#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "core/init/initial_setup.h"
#include "storage/packages/package_service.h"

#include <qcoro/qcorotask.h>

namespace {

// The last start-up step: the content folders, fixed for the whole run.
QCoro::Task<> initContentFolders()
{
    FileHandler::extractDir = co_await FileHandler::instance().getExtractDir();
    FileHandler::zipDir = co_await FileHandler::instance().getZipDir();
}

}

void installContent()
{
    InitialSetup::setContentFoldersStep(&initContentFolders);
    // An empty package box is seeded from the default catalogue of the program's asset folder.
    PackageService::instance().setDefaultCatalogue(&PackageHandler::getDefaultPackages);
}
