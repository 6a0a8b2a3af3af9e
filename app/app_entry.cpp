#include "app_entry.h"

#include "content/files/file_handler.h"
#include "core/init/initial_setup.h"
#include "core/main_lumora.h"

namespace {

// The last start-up step: the content folders, fixed for the whole run.
QCoro::Task<> initContentFolders()
{
    FileHandler::extractDir = co_await FileHandler::instance().getExtractDir();
    FileHandler::zipDir = co_await FileHandler::instance().getZipDir();
}

}

extern "C" __attribute__((visibility("default"))) int bp_app_entry(const bp_entry_args *args)
{
    InitialSetup::setContentFoldersStep(&initContentFolders);
    return mainLumora(args);
}
