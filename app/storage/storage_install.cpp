#include "storage_install.h"

#include "model/packages/package_stores.h"
#include "storage/prefs/pref_service.h"

void installStorage()
{
    PackageStores::setInstance(&PrefService::instance());
}
