// Unpacking a zip into a folder: hostile zips are refused whole and write nothing anywhere;
// good ones arrive through a staging folder that does not stay behind.
#include "await_task.h"
#include "content_fixtures.h"
#include "test_registry.h"
#include "zip_fixture.h"
#include "content/download/extract_zip_file.h"
#include "support/errors.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using zipfixture::Entry;

namespace {

// Every file and folder below root, relative to it, sorted.
QStringList everything(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
}

struct Ended
{
    bool started = false;
    bool succeeded = false;
    QString error;
    QList<double> progress;
};

ExtractZipFile::Callbacks extractionCallbacks(Ended &ended)
{
    ExtractZipFile::Callbacks callbacks;
    callbacks.onStart = [&ended] { ended.started = true; };
    callbacks.onSuccess = [&ended] { ended.succeeded = true; };
    callbacks.onError = [&ended](const QString &error) { ended.error = error; };
    callbacks.onProgress = [&ended](double percent) { ended.progress << percent; };
    return callbacks;
}

} // namespace

class TestExtractZipFile : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _root;

    // The root holds the zip, the exam content folder "content/3" with one earlier file, and
    // a folder "outside" beside it.
    QString zipPath() const { return _root->filePath("in/subject.zip"); }
    QString target() const { return _root->filePath("content/3/"); }

private slots:
    void init()
    {
        _root = std::make_unique<QTemporaryDir>();
        QDir().mkpath(_root->filePath("in"));
        QDir().mkpath(_root->filePath("content/3/questions"));
        QDir().mkpath(_root->filePath("outside"));
        QFile earlier(_root->filePath("content/3/questions/earlier.json"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("kept");
        ExtractZipFile::setLimits({});
    }

    void hostileZipsAreRefusedWhole_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<quint32>("declaredSize");
        QTest::addColumn<qint64>("maxEntries");
        const Entry good = Entry::file("questions/good.json", "fine");
        const auto row = [&](const char *name, QList<Entry> entries, quint32 declared = 0, qint64 maxEntries = 100000) {
            QTest::newRow(name) << entries << declared << maxEntries;
        };
        row("traversal with /", { good, Entry::file("../outside/evil.txt", "x") });
        row("traversal inside a path", { good, Entry::file("questions/../../outside/evil.txt", "x") });
        row("traversal with \\", { good, Entry::file("..\\outside\\evil.txt", "x") });
        row("traversal inside a \\ path", { good, Entry::file("questions\\..\\..\\outside\\evil.txt", "x") });
        row("absolute", { good, Entry::file(QDir::tempPath() + "/bp-outside/evil.txt", "x") });
        row("absolute with \\", { good, Entry::file("\\outside\\evil.txt", "x") });
        row("drive letter", { good, Entry::file("C:/outside/evil.txt", "x") });
        row("drive letter with \\", { good, Entry::file("C:\\evil.txt", "x") });
        row("UNC name", { good, Entry::file("\\\\server\\share\\evil.txt", "x") });
        row("stream name", { good, Entry::file("questions/good.json:stream", "x") });
        row("empty segment", { good, Entry::file("questions//evil.txt", "x") });
        row("symbolic link", { good, Entry::symlink("questions/link", QDir::tempPath().toUtf8()) });
        row("1 kB declaring 100 MB", { Entry::file("questions/bomb.json", QByteArray(1000, 'a')) }, 100u << 20);
        row("too many entries", { good, Entry::file("questions/b.json", "b"), Entry::file("questions/c.json", "c") }, 0,
            2);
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
        ExtractZipFile::Limits limits;
        limits.maxEntries = maxEntries;
        ExtractZipFile::setLimits(limits);
        const QStringList before = everything(_root->path());

        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended)));
        QVERIFY(ended.started);
        QVERIFY(!ended.succeeded);
        QVERIFY(!ended.error.isEmpty());
        QCOMPARE(everything(_root->path()), before);
        QCOMPARE(fileContents(_root->filePath("content/3/questions/earlier.json")), QByteArray("kept"));
    }

    void notAZipFails()
    {
        QFile file(zipPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no zip at all");
        file.close();
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended)));
        QCOMPARE(ended.error, QStringLiteral("The file is not a zip"));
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
        QVERIFY(QFileInfo::exists(target() + "questions/empty.json"));
        QCOMPARE(fileContents(target() + "questions/earlier.json"), QByteArray("kept"));
        QCOMPARE(ended.progress.last(), 100.0);
        // No staging folder stays behind.
        QCOMPARE(QDir(_root->filePath("content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { "3" });
    }

    void refusalOfTheStagingCheckMovesNothing()
    {
        QVERIFY(zipfixture::write(zipPath(), { Entry::file("questions/new.json", "new") }));
        Ended ended;
        awaitTask(ExtractZipFile::run(zipPath(), target(), extractionCallbacks(ended),
                                      [](const QString &) { throw AppError(QStringLiteral("not a subject")); }));
        QCOMPARE(ended.error, QStringLiteral("not a subject"));
        QVERIFY(!QFileInfo::exists(target() + "questions/new.json"));
        QCOMPARE(QDir(_root->filePath("content")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList { "3" });
    }
};

BP_TEST_GUILESS_MAIN(TestExtractZipFile)
#include "test_extract_zip_file.moc"
