/*
 * Keeps the device's packages as records in one box, keyed by package id, and holds the opened box
 * in _box between calls. Reads and writes go through getBox, which registers the record adapters,
 * opens the box and, when its content cannot be decoded, renames the files and opens a fresh one.
 * all() fills an empty box from the catalogue function, so a reset or a move-aside is followed by
 * a new seeding at the next all(). resetBox takes a shorter way: it deletes the files and opens
 * the box directly, without the recovery step.
 */
#include "package_service.h"

#include "model/json/json_fields.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/storage_log.h"
#include "support/async.h"
#include "support/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <qcoro/qcorotask.h>

#include <algorithm>

const QString PackageService::BoxName = QStringLiteral("packages");

// The object is created on the first call and never deleted, so its destructor does not run during
// static destruction at program exit.
PackageService &PackageService::processDefault()
{
    static PackageService *process = new PackageService;
    return *process;
}

// getBox and resetBox call this before they open the box, because the stored records are decoded
// through these adapters. A record type added inside Package needs its adapter here as well.
void PackageService::registerTypes()
{
    BoxStore &store = BoxStore::instance();
    registerAdapterOnce<RelatedPackageAdapter>(store);
    registerAdapterOnce<PackageAdapter>(store);
    registerAdapterOnce<ExamContentAdapter>(store);
    registerAdapterOnce<CourseStatusAdapter>(store);
    registerAdapterOnce<DownloadStatusAdapter>(store);
}

// Tries the Qt resource first, then the program's directory, then its parent; with the program in
// /opt/app/bin the last two are /opt/app/bin/assets/json and /opt/app/bin/../assets/json. The
// first file that opens decides the result.
QCoro::Task<std::vector<Package>> PackageService::readDefaultCatalogue()
{
    const QString relative = QStringLiteral("assets/json/all_packages.json");
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString &path : { QStringLiteral(":/") + relative, QDir(appDir).filePath(relative),
                                 QDir(appDir).filePath(QStringLiteral("../") + relative) }) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const Json json = parseJson(file.readAll());
        // A file that opens but holds something other than an array ends the search with an error;
        // the remaining paths are not tried in its place.
        if (!json.is_array())
            throw JsonFormatError(QStringLiteral("The default catalogue is not a JSON array."));
        std::vector<Package> packages;
        for (const Json &element : json)
            packages.push_back(Package::fromJson(element));
        co_return packages;
    }
    throw StateError(QStringLiteral("The default catalogue %1 is missing.").arg(relative));
}

QCoro::Task<std::shared_ptr<Box>> PackageService::openBox()
{
    // When the check below throws, the store has already opened the box, which is why moveAside
    // closes it before it touches the files.
    std::shared_ptr<Box> box = co_await BoxStore::instance().openBox(BoxName);
    // The box holds packages only: anything else is as undecodable as a damaged record.
    for (const BoxValue &value : box->values()) {
        if (!value.record<Package>())
            throw BoxFormatError(QStringLiteral("The box \"packages\" holds a value that is not a package."));
    }
    co_return box;
}

QCoro::Task<std::shared_ptr<Box>> PackageService::getBox()
{
    // The cached box counts only while it is open. If it was closed in the meantime, the code
    // below opens it again and replaces the pointer.
    if (_box && _box->isOpen())
        co_return std::shared_ptr<Box>(_box); // a copy: co_return of a member would move from it
    registerTypes();
    std::shared_ptr<Box> box;
    // The message is carried out of the handler because C++ does not allow co_await inside a catch
    // block.
    std::optional<QString> unreadable;
    try {
        box = co_await openBox();
    } catch (const BoxFormatError &error) {
        unreadable = error.message();
    }
    if (unreadable) {
        co_await moveAside(*unreadable);
        // This second attempt is not guarded: if it fails too, the error reaches the caller
        // instead of starting another round of renaming.
        box = co_await openBox();
    }
    _box = box;
    co_return box;
}

// Renames the box file together with its companions so that the next openBox starts from nothing.
// The reason is taken by reference, so the caller has to keep the string alive until the task is
// done, as getBox does by awaiting it at once.
QCoro::Task<> PackageService::moveAside(const QString &reason)
{
    BoxStore &store = BoxStore::instance();
    // Closing comes first because an open file cannot be renamed on some platforms, and a
    // connection still in use could go on writing to the renamed file.
    co_await store.closeBox(BoxName);
    _box.reset();
    const QString path = store.pathOf(BoxName);
    const QString stamp = Clock::instance().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // These are the names SQLite gives its side files. They must move with the main file: a
    // journal left behind would be found beside the new, empty database of the same name.
    const QStringList suffixes { QString(), QStringLiteral("-wal"), QStringLiteral("-shm"),
                                 QStringLiteral("-journal") };
    // A name no earlier backup has: a second reset within the same second gets "-2", and so on.
    QString aside = path + QStringLiteral(".unreadable-") + stamp;
    // A name counts as taken when even one of its four files exists, so a leftover side file of an
    // earlier backup is not mixed with this one.
    const auto taken = [&suffixes](const QString &name) {
        return std::any_of(suffixes.begin(), suffixes.end(),
                           [&name](const QString &suffix) { return QFile::exists(name + suffix); });
    };
    for (int n = 2; taken(aside); ++n)
        aside = path + QStringLiteral(".unreadable-") + stamp + QLatin1Char('-') + QString::number(n);
    for (const QString &suffix : suffixes) {
        QFile file(path + suffix);
        if (!file.exists())
            continue;
        // A failed rename throws before getBox can open the box again, so no new box is started on
        // files that are still in place.
        if (!file.rename(aside + suffix))
            throw DatabaseError(QStringLiteral("The unreadable package box %1 cannot be moved aside: %2")
                                    .arg(file.fileName(), file.errorString()));
    }
    qCWarning(lcStorage).noquote()
        << (QStringLiteral("The package box could not be read (%1); it was moved to %2 and the catalogue starts again.")
                .arg(reason, aside));
}

QCoro::Task<> PackageService::deleteFromDisk()
{
    BoxStore &store = BoxStore::instance();
    // Covers a box this service still holds open although the store does not list it as open. It
    // is closed here so that the file is not in use when the store deletes it.
    if (_box && _box->isOpen() && !store.isBoxOpen(BoxName))
        co_await _box->close();
    _box.reset();
    co_await store.deleteBoxFromDisk(BoxName);
}

// Packages stored through add or saveAll are lost as well. The box stays empty until all() seeds
// it or something is stored.
QCoro::Task<> PackageService::resetBox()
{
    registerTypes();
    co_await deleteFromDisk();
    _box = co_await openBox();
}

// Goes through instance(), so an installed replacement is reset rather than the process default.
QCoro::Task<> PackageService::onUpgrade()
{
    co_await instance().resetBox();
}

// A single stored package is enough to count as filled: the catalogue is read only when the box
// has no values at all, and is not merged into existing content.
QCoro::Task<std::vector<std::shared_ptr<Package>>> PackageService::all()
{
    const std::shared_ptr<Box> box = co_await getBox();
    std::vector<std::shared_ptr<Package>> packages;
    for (const BoxValue &value : box->values())
        packages.push_back(value.record<Package>());
    if (!packages.empty())
        co_return packages;

    std::vector<Package> catalogue = co_await _catalogue();
    for (Package &package : catalogue)
        packages.push_back(std::make_shared<Package>(std::move(package)));
    // The list is passed by value, so saveAll moves from its own copies of the pointers and the
    // list returned below stays intact. This first call returns catalogue order; later calls
    // return the order of the box.
    co_await saveAll(packages);
    co_return packages;
}

QCoro::Task<> PackageService::add(std::shared_ptr<Package> package)
{
    const std::shared_ptr<Box> box = co_await getBox();
    // The id is read before the pointer is moved into the record, since a moved-from shared_ptr is
    // null. The package itself must not be null.
    const qint64 id = package->id;
    co_await box->put(id, BoxValue::ofRecord(std::move(package)));
}

QCoro::Task<> PackageService::saveAll(std::vector<std::shared_ptr<Package>> packages)
{
    const std::shared_ptr<Box> box = co_await getBox();
    std::vector<std::pair<BoxKey, BoxValue>> entries;
    entries.reserve(packages.size());
    // Moves out of the parameter, which belongs to this coroutine, so the caller's pointers are
    // unaffected. As in add, the id has to be taken first.
    for (auto &package : packages) {
        const qint64 id = package->id;
        entries.emplace_back(id, BoxValue::ofRecord(std::move(package)));
    }
    co_await box->putAll(std::move(entries));
}

QCoro::Task<std::shared_ptr<Package>> PackageService::getPackageById(qint64 id)
{
    const std::shared_ptr<Box> box = co_await getBox();
    co_return box->getRecord<Package>(id);
}

// For packages with ids 7, 3, 7 the map has two entries, 3 and 7, and 7 points to the last of the
// two. The packages are shared with the input, not copied, and none may be null.
std::map<qint64, std::shared_ptr<Package>>
PackageService::formatPackage(const std::vector<std::shared_ptr<Package>> &packages)
{
    std::map<qint64, std::shared_ptr<Package>> byId;
    for (const auto &package : packages)
        byId[package->id] = package;
    return byId;
}
