/*
 * Tests how the package service stores packages in an on-disk box, fills an empty box from a
 * default catalogue and recovers when a stored record cannot be decoded. Each test works on a box
 * store in its own temporary folder, and a restart replaces store and service while the folder
 * stays, so what is read afterwards comes from disk. The catalogue hands out ids 20 then 5, while
 * a stored box reads back as 5 then 20, so the order of ids tells a fresh seeding from a read.
 * Damaged records are planted through a separate SQLite connection while the box is closed.
 */
#include "await_task.h"
#include "log_capture.h"
#include "model/json/json_fields.h"
#include "fake_time.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/packages/package_service.h"
#include "support/async.h"
#include "test_registry.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

namespace {

// Packages built here differ only in their id, so two with the same id are equal until a test
// changes a field, as the duplicate test does with the name.
Package fullPackage(qint64 id)
{
    // The extra brace level around the exam content, course and related package makes each an
    // array of one object, which is why the tests reach them with index 0.
    Json json = {
        { "id", id },
        { "name", "WAEC" },
        { "logo", nullptr },
        { "identifier", "W" },
        { "has_theory", true },
        { "display_name", "WAEC SSCE" },
        { "syllabus_url", "https://example.org/s" },
        { "topic_mapped", false },
        { "year_version", "2026" },
        { "exam_contents",
          { { { "id", 3 },
              { "exam_name", "SSCE" },
              { "fullname", "Senior School" },
              { "downloadStatus", "partial" },
              { "courses",
                { { { "id", 9 },
                    { "exam_content_id", 3 },
                    { "course_code", "MTH" },
                    { "downloaded", true },
                    { "topics_count", 40 },
                    { "sessions_count", 12 },
                    { "version", 2 },
                    { "installed_version", 1 },
                    { "isArchived", true },
                    { "file_size", 1536 } } } } } } },
        { "related_packages",
          { { { "id", 2 }, { "display_name", "UTME" }, { "identifier", "U" }, { "logo", "x.png" } } } },
    };
    return Package::fromJson(json);
}

}

// Qt Test runs init() before and cleanup() after every test function, and for every data row, so
// no test sees the box, log or catalogue count of another.
class TestPackageService : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Declared before the service so that it is destroyed after it, the same order that restart()
    // and cleanup() follow by hand.
    std::unique_ptr<BoxStore> store;
    std::unique_ptr<PackageService> service;
    std::optional<LogCapture> log;
    const QStringList &logged() const { return log->messages(); }
    // Reset in init() but not in restart(), so it counts catalogue reads across all restarts
    // within one test.
    int catalogueReads = 0;

    // The store is initialised and published as the instance before the service is created, and
    // the catalogue is set before a test can ask for packages.
    void start()
    {
        store = std::make_unique<BoxStore>();
        store->init(dir->path());
        BoxStore::setInstance(store.get());
        service = std::make_unique<PackageService>();
        PackageService::setInstance(service.get());
        service->setDefaultCatalogue([this]() -> QCoro::Task<std::vector<Package>> {
            ++catalogueReads;
            co_return std::vector<Package> { fullPackage(20), fullPackage(5) };
        });
    }

    // Imitates a new program start on the same folder: the service goes first, then the store, and
    // start() builds both anew on the files left behind.
    void restart()
    {
        PackageService::setInstance(nullptr);
        service.reset();
        store.reset();
        start();
    }

    // Writes a package record that cannot be read (no field 9) under the key into the closed box.
    void damageBox(qint64 key)
    {
        // Opening the box first makes sure the entries table exists, since the raw INSERT below
        // does not create it.
        auto box = awaitTask(service->getBox());
        Q_UNUSED(box);
        BoxWriter writer(store->types());
        writer.byte(9);
        writer.byte(1);
        writer.fields({ { 0, key },
                        { 1, "n" },
                        { 4, "W" },
                        { 5, BoxValue(BoxValue::List {}) },
                        { 6, true },
                        { 7, "d" },
                        { 11, "2026" } });
        // The store has to let go of the box before another connection writes to it; the planted
        // row is then met when the box is next opened.
        awaitTask(store->closeBox(QStringLiteral("packages")));
        {
            // The inner scope destroys the query and the database handle before removeDatabase(),
            // because Qt warns and breaks open queries if a connection is removed while still in
            // use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
            db.setDatabaseName(store->pathOf(QStringLiteral("packages")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO entries(key, value) VALUES(?, ?)"));
            q.bindValue(0, key);
            q.bindValue(1, writer.bytes());
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("poke"));
    }

    // Keeps the order of the input, because the tests tell seeded from stored packages by it.
    static std::vector<qint64> ids(const std::vector<std::shared_ptr<Package>> &packages)
    {
        std::vector<qint64> result;
        for (const auto &p : packages)
            result.push_back(p->id);
        return result;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        catalogueReads = 0;
        log.emplace();
        start();
    }

    // The instances are cleared before their objects are destroyed, so neither pointer is left
    // dangling. The log goes last and still captures messages from the teardown. The folder stays
    // until init() replaces it.
    void cleanup()
    {
        PackageService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
        service.reset();
        store.reset();
        log.reset();
    }

    void seedsFromDefaultCatalogueThenReadsAscending()
    {
        QVERIFY((ids(awaitTask(service->all())) == std::vector<qint64> { 20, 5 })); // catalogue order
        restart();
        const auto stored = awaitTask(service->all());
        QVERIFY((ids(stored) == std::vector<qint64> { 5, 20 }));
        // Still 1 after the restart: the second all() was served from the box and did not ask the
        // catalogue again.
        QCOMPARE(catalogueReads, 1);
        // Every field survives the box.
        QVERIFY(stored[0]->toJson() == fullPackage(5).toJson());
        QCOMPARE(stored[0]->exam_contents[0].downloadStatus, DownloadStatus::partial);
        // 1536 bytes / 1024 = 1.5, shown with two decimals.
        QCOMPARE(stored[0]->exam_contents[0].courses[0].fileSize(), QStringLiteral("1.50 KB"));
    }

    void saveAllKeepsLaterDuplicate()
    {
        auto first = std::make_shared<Package>(fullPackage(8));
        auto second = std::make_shared<Package>(fullPackage(8));
        second->name = QStringLiteral("later");
        awaitTask(service->saveAll({ first, second }));
        restart();
        QCOMPARE(awaitTask(service->getPackageById(8))->name, QStringLiteral("later"));
        QVERIFY(!awaitTask(service->getPackageById(99)));
        // formatPackage() keys the packages by id, and the later of two equal ids wins there as it
        // does in the box.
        QCOMPARE(PackageService::formatPackage({ first, second }).at(8).get(), second.get());
    }

    void unreadableBoxIsMovedAsideAndReseeded()
    {
        awaitTask(service->add(std::make_shared<Package>(fullPackage(8))));
        // A package record without field 9 (topic_mapped) cannot be read.
        auto box = awaitTask(service->getBox());
        BoxWriter writer(store->types());
        writer.byte(9);
        writer.byte(1);
        writer.fields({ { 0, qint64(77) },
                        { 1, "n" },
                        { 4, "W" },
                        { 5, BoxValue(BoxValue::List {}) },
                        { 6, true },
                        { 7, "d" },
                        { 11, "2026" } });
        // Proves that the record itself fails to decode, so the reset below is caused by this row
        // and not by a mistake in planting it.
        QVERIFY_THROWS_EXCEPTION(BoxFormatError, BoxReader::decode(store->types(), writer.bytes()));
        awaitTask(store->closeBox(QStringLiteral("packages")));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("poke"));
            db.setDatabaseName(store->pathOf(QStringLiteral("packages")));
            QVERIFY(db.open());
            QSqlQuery q(db);
            q.prepare(QStringLiteral("INSERT INTO entries(key, value) VALUES(?, ?)"));
            q.bindValue(0, qlonglong(77));
            q.bindValue(1, writer.bytes());
            QVERIFY(q.exec());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("poke"));

        restart();
        // Catalogue order shows a new seeding, and the readable package 8 is gone from the live
        // box along with the damaged row 77.
        QVERIFY((ids(awaitTask(service->all())) == std::vector<qint64> { 20, 5 }));
        QCOMPARE(logged().size(), 1);
        const QStringList aside = QDir(dir->path()).entryList({ QStringLiteral("packages.box.unreadable-*") });
        QVERIFY(!aside.isEmpty());
    }

    // Every unreadable box that is moved aside keeps its own backup, also when two resets fall
    // into the same second of the clock.
    void backupsOfResetsStayApart_data()
    {
        QTest::addColumn<QList<int>>("secondsBefore"); // the clock's step before each damaged start
        QTest::newRow("one reset") << QList<int> { 0 };
        QTest::newRow("two resets in one second") << QList<int> { 0, 0 };
        QTest::newRow("three resets in one second") << QList<int> { 0, 0, 0 };
        QTest::newRow("a second apart") << QList<int> { 0, 1 };
        QTest::newRow("two, a second later two more") << QList<int> { 0, 0, 1, 0 };
    }

    void backupsOfResetsStayApart()
    {
        QFETCH(QList<int>, secondsBefore);
        FakeClock clock;
        QSet<qint64> damagedKeys;
        // Each round plants its own key, so a backup can be traced to its reset. For the steps 0,
        // 0, 1, 0 the resets fall at seconds 0, 0, 1 and 1, with keys 700 to 703.
        for (int i = 0; i < secondsBefore.size(); ++i) {
            clock.advance(std::chrono::seconds(secondsBefore[i]));
            damageBox(700 + i);
            damagedKeys.insert(700 + i);
            restart();
            QVERIFY((ids(awaitTask(service->all())) == std::vector<qint64> { 20, 5 }));
        }
        QCOMPARE(logged().size(), secondsBefore.size());
        const QStringList aside =
            QDir(dir->path()).entryList({ QStringLiteral("packages.box.unreadable-*") }, QDir::Files);
        QStringList backups;
        QSet<qint64> kept;
        for (const QString &name : aside) {
            // SQLite's side files begin with the name of their database, so they match the pattern
            // too and would inflate the number of backups.
            if (name.endsWith(QLatin1String("-wal")) || name.endsWith(QLatin1String("-shm"))
                || name.endsWith(QLatin1String("-journal")))
                continue;
            backups << name;
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
                db.setDatabaseName(dir->filePath(name));
                QVERIFY(db.open());
                QSqlQuery q(db);
                // The limit leaves out the seeded packages 5 and 20, which a box damaged after an
                // earlier reset also contains.
                QVERIFY(q.exec(QStringLiteral("SELECT key FROM entries WHERE key >= 700")));
                while (q.next())
                    kept.insert(q.value(0).toLongLong());
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        }
        // Both checks are needed: the count shows one backup for each reset, and the set of keys
        // shows that no damaged row was lost.
        QCOMPARE(backups.size(), secondsBefore.size());
        QCOMPARE(kept, damagedKeys); // each damaged box, none overwritten
    }

    void resetEmptiesTheBox()
    {
        awaitTask(service->add(std::make_shared<Package>(fullPackage(8))));
        awaitTask(PackageService::onUpgrade());
        QVERIFY(!awaitTask(service->getPackageById(8)));
        // Ids in catalogue order mean that the box was empty after the upgrade and was seeded
        // again.
        QVERIFY((ids(awaitTask(service->all())) == std::vector<qint64> { 20, 5 }));
    }

    void transientFailureKeepsTheCatalogue()
    {
        awaitTask(service->add(std::make_shared<Package>(fullPackage(8))));
        // The new store has not opened the box yet, so the file can be swapped for a folder before
        // the first access.
        restart();
        // The folder is not writable/openable as a box: the error reaches the caller, no reset.
        const QString path = store->pathOf(QStringLiteral("packages"));
        QFile::rename(path, path + QStringLiteral(".kept"));
        // A folder at the path of the box makes SQLite fail to open it, which is an error of
        // access and not of content.
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, awaitTask(service->all()));
        QVERIFY(QFile::exists(path + QStringLiteral(".kept")));
        // Neither add() nor the failed all() read the catalogue, so an open error does not lead to
        // seeding over existing data.
        QCOMPARE(catalogueReads, 0);
    }

    void storedRecordDefaults()
    {
        // A package without fields 8 and 12 reads "" and []; a DownloadStatus byte 7 reads as all.
        PackageService::registerTypes();
        // The leading bytes select the type: 9, 1 is read back as a Package, and 9, 8 below as a
        // DownloadStatus whose value is the third byte.
        BoxWriter writer(store->types());
        writer.byte(9);
        writer.byte(1);
        writer.fields({ { 0, qint64(1) },
                        { 1, "n" },
                        { 4, "W" },
                        { 5, BoxValue(BoxValue::List {}) },
                        { 6, true },
                        { 7, "d" },
                        { 9, true },
                        { 11, "2026" } });
        const auto package = BoxReader::decode(store->types(), writer.bytes()).record<Package>();
        QVERIFY(package);
        QCOMPARE(package->syllabus_url, QString());
        QVERIFY(package->related_packages.empty());
        QCOMPARE(*BoxReader::decode(store->types(), QByteArray::fromHex("090807")).record<DownloadStatus>(),
                 DownloadStatus::all);
        QCOMPARE(*BoxReader::decode(store->types(), QByteArray::fromHex("090802")).record<DownloadStatus>(),
                 DownloadStatus::none);
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
BP_TEST_GUILESS_MAIN(TestPackageService)
#include "test_package_service.moc"
