#pragma once

#include "model/packages/package.h"
#include "storage/boxes/box.h"
#include "support/replaceable.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The device's package catalogue: every Package under its id in the box "packages". An empty box
// is seeded from the default catalogue. A box file that cannot be decoded is moved aside (its
// name gets a time stamp) and replaced by an empty one; other failures reach the caller.
class PackageService : public Replaceable<PackageService>
{
    friend Replaceable<PackageService>;
    // What instance() gives while nothing is installed.
    static PackageService &processDefault();

public:
    using Catalogue = std::function<QCoro::Task<std::vector<Package>>()>;
    static const QString BoxName; // "packages"

    // The default catalogue (until the content subsystem installs its reader: the asset
    // "assets/json/all_packages.json" from the resources or beside the program).
    void setDefaultCatalogue(Catalogue catalogue) { _catalogue = std::move(catalogue); }
    bool hasDefaultCatalogue() const { return static_cast<bool>(_catalogue); }

    QCoro::Task<std::shared_ptr<Box>> getBox();
    // The stored packages in ascending id; the default catalogue (stored first) when empty.
    QCoro::Task<std::vector<std::shared_ptr<Package>>> all();
    QCoro::Task<void> add(std::shared_ptr<Package> package);
    // One write; a later package with the same id wins.
    QCoro::Task<void> saveAll(std::vector<std::shared_ptr<Package>> packages);
    QCoro::Task<std::shared_ptr<Package>> getPackageById(qint64 id);
    // Deletes the box from disk and opens it again, empty.
    QCoro::Task<void> resetBox();
    // Called when the preference version changes.
    static QCoro::Task<void> onUpgrade();
    // id -> package, later entries replacing earlier ones.
    static std::map<qint64, std::shared_ptr<Package>>
    formatPackage(const std::vector<std::shared_ptr<Package>> &packages);

    static void registerTypes();
    static QCoro::Task<std::vector<Package>> readDefaultCatalogue();

private:
    QCoro::Task<std::shared_ptr<Box>> openBox();
    QCoro::Task<void> moveAside(const QString &reason);
    QCoro::Task<void> deleteFromDisk();

    std::shared_ptr<Box> _box;
    Catalogue _catalogue = &PackageService::readDefaultCatalogue;
};
