/*
 * Supplies the preparation code with app-wide state and content readers, and falls back where no
 * state is installed: a null package, or the name "User".
 */
#include "prepare_readers.h"

#include "content/readers/file_reader.h"
#include "core/state/app_state.h"
#include "model/learner/user.h"
#include "model/packages/package.h"

PrepareReaders &PrepareReaders::processDefault()
{
    // Created on first use and shared by later calls until the process ends.
    static PrepareReaders readers;
    return readers;
}

std::unique_ptr<FileReader> PrepareReaders::makeReader(qint64 examContentId)
{
    return FileReader::make(examContentId);
}

std::shared_ptr<Package> activePackageOfState()
{
    const AppState *state = AppState::installed();
    return state ? state->package : nullptr;
}

QString candidateName()
{
    if (AppState::isInstalled()) {
        const auto &user = AppState::instance().user;
        if (user && !user->username.isEmpty())
            return user->username;
    }
    return QStringLiteral("User");
}
