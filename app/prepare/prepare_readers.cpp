#include "prepare_readers.h"

#include "content/readers/file_reader.h"
#include "core/state/app_global_provider.h"
#include "model/learner/user.h"
#include "model/packages/package.h"

PrepareReaders &PrepareReaders::processDefault()
{
    static PrepareReaders readers;
    return readers;
}

std::unique_ptr<FileReader> PrepareReaders::makeReader(qint64 examContentId)
{
    return FileReader::make(examContentId);
}

std::shared_ptr<Package> activePackageOfState()
{
    return AppGlobalProvider::isRegistered() ? AppGlobalProvider::instance().package : nullptr;
}

QString candidateName()
{
    if (AppGlobalProvider::isRegistered()) {
        const auto &user = AppGlobalProvider::instance().user;
        if (user && !user->username.isEmpty())
            return user->username;
    }
    return QStringLiteral("User");
}
