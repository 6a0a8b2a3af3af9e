#pragma once

// A fresh preference store in a temporary folder, installed as the process's box store and
// preference service while it lives; the package and settings records reach it (installStorage).

#include "await_task.h"
#include "storage/boxes/box_store.h"
#include "model/packages/package_stores.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"

#include <QTemporaryDir>

class TemporaryPrefs
{
public:
    TemporaryPrefs()
    {
        store.init(dir.path());
        BoxStore::setInstance(&store);
        PrefService::setInstance(&prefs);
        installStorage();
        awaitTask(prefs.init());
    }

    ~TemporaryPrefs()
    {
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
    }

    TemporaryPrefs(const TemporaryPrefs &) = delete;
    TemporaryPrefs &operator=(const TemporaryPrefs &) = delete;

    QTemporaryDir dir;
    BoxStore store;
    PrefService prefs;
};
