#include "prepare_readers.h"

#include "content/readers/file_reader.h"
#include "core/state/app_global_provider.h"
#include "model/learner/user.h"
#include "model/packages/package.h"

namespace {

PrepareReaders::Factory &readerFactory()
{
    static PrepareReaders::Factory factory;
    return factory;
}

}

std::unique_ptr<FileReader> PrepareReaders::make(qint64 examContentId)
{
    if (readerFactory())
        return readerFactory()(examContentId);
    return FileReader::make(examContentId);
}

void PrepareReaders::setFactory(Factory factory)
{
    readerFactory() = std::move(factory);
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
