#include "package_stores.h"

#include "support/errors.h"

namespace {

PackageStores *&installed()
{
    static PackageStores *stores = nullptr;
    return stores;
}

}

void putSubjectChoice(SubjectChoices &choices, const QString &key, const QString &value)
{
    for (auto &entry : choices) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    choices.emplace_back(key, value);
}

PackageStores &PackageStores::instance()
{
    if (!installed())
        throw StateError(QStringLiteral("The preference and package stores are not available."));
    return *installed();
}

bool PackageStores::isInstalled()
{
    return installed() != nullptr;
}

void PackageStores::setInstance(PackageStores *stores)
{
    installed() = stores;
}
