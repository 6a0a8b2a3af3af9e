// Unpacking a zip into a folder: hostile zips are refused whole and write nothing anywhere;
// good ones arrive through a staging folder that does not stay behind.
#include "await_task.h"
#include "content_fixtures.h"
#include "pool_hold.h"
#include "test_registry.h"
#include "zip_fixture.h"
#include "content/download/extract_zip_file.h"
#include "support/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThreadPool>
#include <QTemporaryDir>
#include <QtTest>

using zipfixture::Entry;

namespace {

// Every file and folder below root, relative to it, sorted.
QStringList everything(const QString &root)
{
    QStringList found;
    // Hidden and System entries are listed too, so a dot-named staging folder or a dangling link
    // left behind shows up in a comparison.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted to let two snapshots of the same tree
    // compare equal.
    found.sort();
    return found;
}

// What the callbacks of a run reported. Without a call the defaults stand, so an empty error means
// that onError never came and an empty progress that nothing was reported.
struct Ended
{
    bool started = false;
    bool succeeded = false;
    QString error;
    QList<double> progress;
};

// The callbacks hold a reference to ended, which must therefore outlive the extraction. The tests
// keep it as a local and await the task before it goes out of scope.
ExtractZipFile::Callbacks extractionCallbacks(Ended &ended)
{
    ExtractZipFile::Callbacks callbacks;
    callbacks.onStart = [&ended] { ended.started = true; };
    callbacks.onSuccess = [&ended] { ended.succeeded = true; };
    callbacks.onError = [&ended](const QString &error) { ended.error = error; };
    callbacks.onProgress = [&ended](double percent) { ended.progress << percent; };
    return callbacks;
}

// A chooser that records what it saw and takes the names it is given.
struct FakeChooser : ExtractZipFile::Chooser
{
    QSet<QString> first;
    QSet<QString> taken;
    // Empty means that read accepts the zip; otherwise read throws this text.
    QString refusal;
    QStringList stagedWhenRead;
    QStringList filesOfTheZip;

    // Names are matched exactly, in the form with "/" and the full path inside the zip.
    bool readsFirst(const QString &name) const override { return first.contains(name); }
    void read(const QString &staging, const QStringList &files) override
    {
        // The listing is taken at the moment of the call, so it proves what was already on the
        // disk when the chooser had to decide.
        stagedWhenRead = everything(staging);
        // The listing holds folders as well, and a staged "questions/head.json" brings its parent
        // along. Dropping the parent leaves just the staged files to compare.
        stagedWhenRead.removeAll(QStringLiteral("questions"));
        filesOfTheZip = files;
        // The throw comes after both lists are recorded, so a test can still look at them when the
        // chooser refuses.
        if (!refusal.isEmpty())
            throw AppError(refusal);
    }
    bool takes(const QString &name) const override { return taken.contains(name); }
};

// A chooser that stops every extraction as it reads the first entries, as the program's end
// would at that moment.
struct StoppingChooser : FakeChooser
{
    // False where the test itself calls stopAll, so that the stop has a single source in each row.
    bool stops = true;
    bool wasRead = false;

    void read(const QString &staging, const QStringList &files) override
    {
        // Set before anything that can throw, so the flag tells whether the extraction got as far
        // as asking the chooser.
        wasRead = true;
        FakeChooser::read(staging, files);
        // The stop comes from inside the extraction's own call, and read then returns normally.
        // The extraction has to notice the stop by itself, as no exception from here ends it.
        if (stops)
            ExtractZipFile::stopAll();
    }
};

} // namespace

class TestExtractZipFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _root;

    // The root holds the zip, the exam content folder "content/3" with one earlier file, and
    // a folder "outside" beside it.
    QString zipPath() const { return _root->filePath("in/subject.zip"); }
    // The trailing slash matters: the tests append names directly, as in target() + "images".
    QString target() const { return _root->filePath("content/3/"); }

private slots:
    void init()
    {
        // Qt Test calls init before each test function and each data row. Assigning a new folder
        // destroys the previous QTemporaryDir, which removes its tree, so no row sees the files of
        // another.
        _root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(_root->filePath("in"));
        QDir().mkpath(_root->filePath("content/3/questions"));
        QDir().mkpath(_root->filePath("outside"));
        // The file that must survive. It is closed, and so flushed, when the local QFile goes out
        // of scope at the end of init.
        QFile earlier(_root->filePath("content/3/questions/earlier.json"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
    }

    void hostileZipsAreRefusedWhole_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<quint32>("declaredSize");
        QTest::addColumn<qint64>("maxEntries");
        const Entry good = Entry::file("questions/good.json", "fine");
        // A declared size of 0 leaves the zip's sizes as written. The default of 100000 entries is
        // far above what these rows hold, so only the row that passes its own limit depends on it.
        const auto row = [&](const char *name, QList<Entry> entries, quint32 declared = 0, qint64 maxEntries = 100000) {
            QTest::newRow(name) << entries << declared << maxEntries;
        };
        // In the rows that begin with good, the harmless entry comes before the bad one. An
        // extraction that checked names while writing would already have left good.json behind,
        // and the comparison of the trees would fail.
        row("traversal with /", { good, Entry::file("../outside/evil.txt", "x") });
        row("traversal inside a path", { good, Entry::file("questions/../../outside/evil.txt", "x") });
        row("traversal with \\", { good, Entry::file("..\\outside\\evil.txt", "x") });
        row("traversal inside a \\ path", { good, Entry::file("questions\\..\\..\\outside\\evil.txt", "x") });
        row("absolute", { good, Entry::file(QDir::tempPath() + "/bp-outside/evil.txt", "x") });
        row("absolute with \\", { good, Entry::file("\\outside\\evil.txt", "x") });
        row("drive letter", { good, Entry::file("C:/outside/evil.txt", "x") });
        row("drive letter with \\", { good, Entry::file("C:\\evil.txt", "x") });
        row("UNC name", { good, Entry::file("\\\\server\\share\\evil.txt", "x") });
        // On NTFS a colon after a file name addresses an alternate stream of that file, so this
        // name would write into good.json instead of creating a file.
        row("stream name", { good, Entry::file("questions/good.json:stream", "x") });
        row("empty segment", { good, Entry::file("questions//evil.txt", "x") });
        row("symbolic link", { good, Entry::symlink("questions/link", QDir::tempPath().toUtf8()) });
        // 100u << 20 is 104857600 bytes, declared for an entry that really holds 1000.
        row("1 kB declaring 100 MB", { Entry::file("questions/bomb.json", QByteArray(1000, 'a')) }, 100u << 20);
        // Three ordinary entries against a limit of 2: the count alone is the reason for the
        // refusal.
        row("too many entries", { good, Entry::file("questions/b.json", "b"), Entry::file("questions/c.json", "c") }, 0,
            2);
        // A zip without entries is an error, unlike one that holds only folders, which
        // folderOnlySucceeds expects to go in.
        row("empty", {});
    }

    void hostileZipsAreRefusedWhole()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(quint32, declaredSize);
        QFETCH(qint64, maxEntries);
        QVERIFY(zipfixture::write(zipPath(), entries));
        if (declaredSize)
            QVERIFY(zipfixture::declareSize(zipPath(), declaredSize));
        ExtractZipFile::Options options;
        options.limits.maxEntries = maxEntries;
        // Taken after the zip is written, so that the zip itself is in both listings.
        const QStringList before = everything(_root->path());

        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), {}, options));
        // The start is reported even for a zip that is then refused.
        QVERIFY(ended.started);
        QVERIFY(!ended.succeeded);
        QVERIFY(!ended.error.isEmpty());
        // The whole root is compared, which covers the folder "outside" and the place beside the
        // target as well as the target itself.
        QCOMPARE(everything(_root->path()), before);
        // The listings hold names only, so an overwritten file would pass them; its bytes are
        // checked separately.
        QCOMPARE(fileContents(_root->filePath("content/3/questions/earlier.json")), QByteArray("kept"));
    }

    void notAZipFails()
    {
        QFile file(zipPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no zip at all");
        // Closed before the run, so that the bytes are on the disk when the extraction opens the
        // file.
        file.close();
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended)));
        QCOMPARE(ended.error, QStringLiteral("The file is not a zip"));
        // A path with no file behind it. The same record serves both runs, so succeeded would be
        // true if either of them had gone through.
        awaitTask(ExtractZipFile::run(_root->filePath("in/missing.zip"), target(), extractionCallbacks(ended)));
        QVERIFY(!ended.succeeded);
    }

    void folderOnlySucceeds()
    {
        QVERIFY(zipfixture::write(zipPath(), { Entry::folder("questions/"), Entry::folder("images/") }));
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended)));
        QVERIFY2(ended.succeeded, qPrintable(ended.error));
        QVERIFY(QFileInfo(target() + "images").isDir());
    }

    void goodZipArrivesAndKeepsOtherFiles()
    {
        QVERIFY(zipfixture::write(
            zipPath(),
            { Entry::file("questions/a.json", "first"), Entry::file("questions\\a.json", "second"),
              Entry::file("images\\session1_x.png", "png"), Entry::file("questions/empty.json", "") }));
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended)));
        QVERIFY2(ended.succeeded, qPrintable(ended.error));
        // A repeated name counts once, at its first place; "\" is read as "/".
        QCOMPARE(fileContents(target() + "questions/a.json"), QByteArray("first"));
        QCOMPARE(fileContents(target() + "images/session1_x.png"), QByteArray("png"));
        // An entry of zero bytes must still create its file.
        QVERIFY(QFileInfo::exists(target() + "questions/empty.json"));
        QCOMPARE(fileContents(target() + "questions/earlier.json"), QByteArray("kept"));
        QCOMPARE(ended.progress.last(), 100.0);
        // No staging folder stays behind.
        QCOMPARE(QDir(_root->filePath("content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { "3" });
    }

    void refusalOfTheChooserMovesNothing()
    {
        QVERIFY(zipfixture::write(zipPath(), { Entry::file("questions/new.json", "new") }));
        auto chooser = std::make_shared<FakeChooser>();
        chooser->refusal = QStringLiteral("not a subject");
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), chooser));
        // The text thrown by the chooser reaches onError unchanged, with nothing put before or
        // after it.
        QCOMPARE(ended.error, QStringLiteral("not a subject"));
        QVERIFY(!QFileInfo::exists(target() + "questions/new.json"));
        QCOMPARE(QDir(_root->filePath("content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { "3" });
    }

    // The chooser sees only the entries it reads first, before anything else is written; what it
    // does not take is neither written nor moved in.
    void theChooserDecidesBeforeTheRestIsWritten()
    {
        // The large image stands before head.json in the zip. If entries were simply written in
        // zip order, the image would already be staged when the chooser reads.
        QVERIFY(zipfixture::write(zipPath(),
                                  { Entry::folder("images/"), Entry::file("images/big.png", QByteArray(300000, 'p')),
                                    Entry::file("questions/head.json", "head"), Entry::folder("junk/"),
                                    Entry::file("questions/other.json", "other"),
                                    Entry::file("questions/earlier.json", "replaced") }));
        auto chooser = std::make_shared<FakeChooser>();
        chooser->first = { "questions/head.json" };
        chooser->taken = { "images", "images/big.png", "questions/head.json" };
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), chooser));
        QVERIFY2(ended.succeeded, qPrintable(ended.error));
        QCOMPARE(chooser->stagedWhenRead, QStringList { "questions/head.json" });
        // The chooser is given the files in zip order, without the folders "images/" and "junk/",
        // and including files it will not take.
        QCOMPARE(chooser->filesOfTheZip,
                 (QStringList { "images/big.png", "questions/head.json", "questions/other.json",
                                "questions/earlier.json" }));
        QCOMPARE(fileContents(target() + "questions/head.json"), QByteArray("head"));
        QCOMPARE(fileContents(target() + "images/big.png").size(), 300000);
        QVERIFY(!QFileInfo::exists(target() + "questions/other.json"));
        QVERIFY(!QFileInfo::exists(target() + "junk"));
        // The zip holds a new version of this file, but the chooser does not take it, so the
        // installed one stays.
        QCOMPARE(fileContents(target() + "questions/earlier.json"), QByteArray("kept"));
        // One report for each of the six entries, two folders and four files. Entries that are not
        // taken count too, which lets the progress end at 100.
        QCOMPARE(ended.progress.size(), 6);
        QCOMPARE(ended.progress.last(), 100.0);
    }

    void stoppedAtTheEndItLeavesTheInstalledContent_data()
    {
        QTest::addColumn<bool>("queued");
        // The stop comes as the chooser reads the first entries, on the worker.
        QTest::newRow("running") << false;
        // The stop comes while every worker of the pool is busy with other work.
        QTest::newRow("queued") << true;
    }

    // The program's end stops an extraction that runs or waits for a worker: what was installed
    // stays as it was, and nothing of the zip is left behind.
    void stoppedAtTheEndItLeavesTheInstalledContent()
    {
        QFETCH(bool, queued);
        // The zip holds a replacement for the installed earlier.json and the chooser takes it, so
        // content that was moved in before the stop took effect would show in the bytes checked at
        // the end.
        QVERIFY(zipfixture::write(
            zipPath(),
            { Entry::file("questions/head.json", "head"), Entry::file("questions/earlier.json", "replaced"),
              Entry::file("images/big.png", QByteArray(300000, 'p')), Entry::file("questions/new.json", "new") }));
        auto chooser = std::make_shared<StoppingChooser>();
        chooser->first = { "questions/head.json" };
        chooser->taken = { "questions",           "images",
                           "questions/head.json", "questions/earlier.json",
                           "images/big.png",      "questions/new.json" };
        chooser->stops = !queued;
        const QStringList before = everything(_root->path());

        // Every worker of the pool busy until the stop has come.
        PoolHold hold(queued ? QThreadPool::globalInstance()->maxThreadCount() : 0);
        // In the running row the hold is for 0 workers, so the pool stays free and the extraction
        // can reach the chooser.
        QVERIFY(hold.isHolding());
        Ended ended;
        // The task is kept, not awaited, because the queued row has to stop the extraction between
        // its start and its first turn on a worker.
        QCoro::Task<> extraction = ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), chooser);
        if (queued)
            ExtractZipFile::stopAll();
        // The order is start, stop, release, await. Released before the stop, a worker could begin
        // the extraction; awaited before the release, the queued extraction could not get a
        // worker.
        hold.release();
        awaitTask(std::move(extraction), std::chrono::seconds(120));

        QVERIFY(!ended.succeeded);
        QVERIFY2(ended.error.contains(QStringLiteral("the program is ending")), qPrintable(ended.error));
        // The running row must have reached the chooser, or it would not test a stop in the
        // middle. The queued row must end without asking it.
        QCOMPARE(chooser->wasRead, !queued);
        QCOMPARE(everything(_root->path()), before);
        QCOMPARE(fileContents(target() + "questions/earlier.json"), QByteArray("kept"));
    }

    // Zips past the program's limits, or without room on the disk, are refused before any entry
    // is written (no progress), the first small entry included.
    void bulkBeyondTheLimitsIsNeverWritten_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<quint32>("declaredSize");
        QTest::addColumn<qint64>("freeBytes");
        QTest::addColumn<QString>("reason");
        const Entry small = Entry::file("questions/small.json", "small");
        // 4 MiB that deflate to about a 350th: between the old ratio cap of 1000 and today's.
        QByteArray squeezable;
        // Each step adds 2048 bytes, 2047 equal ones and a random one, so 2048 steps give exactly
        // 4 MiB. The random bytes keep the ratio from going as high as a single long run would.
        while (squeezable.size() < (4 << 20))
            squeezable += QByteArray(2047, 'a') + char(QRandomGenerator::global()->bounded(256));
        // Random bytes hardly deflate, so the packed entry stays about 1 MiB and the declared size
        // alone sets its ratio.
        QByteArray noise(1 << 20, Qt::Uninitialized);
        for (char &c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        QTest::newRow("compressed 350 to 1") << QList<Entry> { small, Entry::file("images/a.png", squeezable) }
                                             << quint32(0) << qint64(-1) << "compressed beyond belief";
        // Each declares 60 MiB from 1 MiB of noise (60 to 1): 300 MiB in all.
        QList<Entry> five;
        // The names differ because a repeated name counts once, and the total would then stay at
        // 60 MiB.
        for (int i = 0; i < 5; ++i)
            five << Entry::file(QStringLiteral("images/%1.png").arg(i), noise);
        // A freeBytes of -1 marks a row that is not about the disk's room; the check of the folder
        // asked about is skipped for it.
        QTest::newRow("300 MiB in all") << five << quint32(60u << 20) << qint64(-1)
                                        << "The zip unpacks to more than 256.0 MB";
        // 9 MiB of JSON, which deflates to about a half: within every other limit.
        QByteArray numbers = "[0";
        // Each step adds a comma and one to six digits until the text passes 9437184 bytes, above
        // the 8 MB that the expected message names.
        while (numbers.size() < (9 << 20))
            numbers += ',' + QByteArray::number(QRandomGenerator::global()->bounded(1000000));
        numbers += ']';
        QTest::newRow("a JSON file of 9 MiB")
            << QList<Entry> { small, Entry::file("images/a.png", noise),
                              Entry::file("questions/course_session_31_questions.json", numbers) }
            << quint32(0) << qint64(-1)
            << "The JSON file \"questions/course_session_31_questions.json\" in the zip is larger than 8.0 MB";
        // The room left to use is 1048576 bytes once keepFree is set aside. The zip needs 1048576
        // for the image and 5 for "small", so it is refused for 5 bytes, although both figures
        // round to 1.0 MB.
        QTest::newRow("no room on the disk")
            << QList<Entry> { small, Entry::file("images/a.png", noise) } << quint32(0)
            << qint64(ExtractZipFile::Limits().keepFree + (1 << 20))
            << "There is not enough free space on the disk: the zip unpacks to 1.0 MB, 257.0 MB are free and "
               "256.0 MB stay free for your own data";
    }

    void bulkBeyondTheLimitsIsNeverWritten()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(quint32, declaredSize);
        QFETCH(qint64, freeBytes);
        QFETCH(QString, reason);
        QVERIFY(zipfixture::write(zipPath(), entries));
        if (declaredSize)
            QVERIFY(zipfixture::declareSize(zipPath(), declaredSize));
        ExtractZipFile::Options options;
        QStringList asked;
        // Stands in for the real disk and notes each folder it is asked about. The lambda refers
        // to asked, which lives until the task has been awaited.
        options.freeSpace = [&asked, freeBytes](const QString &folder) {
            asked << folder;
            return freeBytes;
        };
        const QStringList before = everything(_root->path());
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), {}, options));
        QVERIFY(!ended.succeeded);
        QVERIFY2(ended.error.contains(reason), qPrintable(ended.error));
        // Progress comes with the entries, so an empty list shows that not even the small first
        // one was handled.
        QCOMPARE(ended.progress, QList<double>());
        QCOMPARE(everything(_root->path()), before);
        // The room is asked for once, for the folder above the target "content/3", and the path
        // arrives without a trailing slash.
        if (freeBytes >= 0)
            QCOMPARE(asked, QStringList { QDir::cleanPath(_root->filePath("content")) });
    }

    // A zip that fits goes in with the disk's room counted as the program counts it.
    void roomEnoughGoesIn()
    {
        QVERIFY(zipfixture::write(zipPath(), { Entry::file("questions/a.json", QByteArray(1000, 'a')) }));
        ExtractZipFile::Options options;
        // Exactly the 1000 bytes of the entry above the reserve: room that just suffices is
        // accepted.
        options.freeSpace = [](const QString &) { return ExtractZipFile::Limits().keepFree + 1000; };
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended), {}, options));
        QVERIFY2(ended.succeeded, qPrintable(ended.error));
        // The run above used a replacement for the free space, so the real query is called here on
        // its own.
        QVERIFY(ExtractZipFile::freeSpaceOnDisk(_root->path()) > 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included after
// it.
BP_TEST_GUILESS_MAIN(TestExtractZipFile)
#include "test_extract_zip_file.moc"
