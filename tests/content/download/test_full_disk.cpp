// A disk that fills while a transfer, an extraction or the merge of a subject's classes files
// writes to it: the learner is told that there is not enough free space, as the room check before a
// transfer tells it, and nothing half written stays. The disk is a small tmpfs of its own, mounted in a user and mount namespace of a second
// run of this test (the first run starts it and reads its outcome), so that nothing else fills.
#include "await_task.h"
#include "content_fixtures.h"
#include "stand_in_server.h"
#include "zip_fixture.h"
#include "content/download/download_file.h"
#include "content/download/extract_zip_file.h"
#include "content/download/subject_zip.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the small disk is mounted, in the run that has it.
const char *const kSmallDisk = "BP_SMALL_DISK";
constexpr int kSmallDiskKiB = 256;
const QString kNoRoom = QStringLiteral("There is not enough free space on the disk: ");

// Bytes no compression shrinks, the same on every run.
QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The files left under folder (relative paths).
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

}

class TestFullDisk : public QObject
{
    Q_OBJECT

    // The small disk's folder in the run that has it; empty in the run that starts that one.
    QString _disk = qEnvironmentVariable(kSmallDisk);

    // Runs the current test row again on a small disk of its own; false (with the reason) when
    // that run failed. Skips when this system makes no user namespaces.
    void runOnSmallDisk()
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty())
            QSKIP("no unshare on this system");
        QTemporaryDir mountPoint;
        QVERIFY(mountPoint.isValid());
        QString test = QString::fromLatin1(QTest::currentTestFunction());
        if (QTest::currentDataTag())
            test += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSmallDisk), mountPoint.path());
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(unshare,
                  { QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                    QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=%1k small \"$%2\" || exit 77; exec \"$@\"")
                        .arg(kSmallDiskKiB)
                        .arg(QString::fromLatin1(kSmallDisk)),
                    QStringLiteral("sh"), QCoreApplication::applicationFilePath(), QStringLiteral("test_full_disk"),
                    test });
        QVERIFY(run.waitForStarted());
        QVERIFY(run.waitForFinished(110000));
        const QByteArray output = run.readAll();
        if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 77)
            QSKIP(qPrintable(QStringLiteral("no small disk could be mounted: %1")
                                 .arg(QString::fromLocal8Bit(output).trimmed().left(300))));
        QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestFullDisk::" + test.section(QLatin1Char(':'), 0, 0).toUtf8()),
                 output.constData());
    }

private slots:
    void init()
    {
        DownloadFile::instance().setInactivityLimit(DownloadFile::defaultInactivityLimit);
        DownloadFile::instance().setTimeLimit(DownloadFile::defaultBaseTime, DownloadFile::defaultMinimumRate);
        DownloadFile::instance().setByteLimit(DownloadFile::defaultByteLimit);
    }

    // A transfer larger than the room left: it ends with the room sentence and leaves no part file.
    void transferFillsTheDisk_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("length announced") << true;
        QTest::newRow("length not announced") << false;
    }
    void transferFillsTheDisk()
    {
        if (_disk.isEmpty())
            return runOnSmallDisk();
        QFETCH(bool, announced);
        StandInServer server;
        QVERIFY(server.start());
        StandInServer::Reply reply;
        reply.body = noise(1024 * 1024, 3);
        reply.noLength = !announced;
        server.on(QStringLiteral("/large.zip"), reply);
        QString error;
        bool succeeded = false;
        DownloadFile::Callbacks callbacks;
        callbacks.onError = [&error](const QString &reason, DownloadFile::Failure) { error = reason; };
        callbacks.onSuccess = [&succeeded] { succeeded = true; };
        const QString folder = _disk + QStringLiteral("/zips");
        awaitTask(DownloadFile::instance().run(server.url(QStringLiteral("/large.zip")).toString(), folder,
                                               QStringLiteral("3/31.zip"), callbacks));
        QVERIFY(!succeeded);
        QVERIFY2(error.startsWith(kNoRoom), qPrintable(error));
        QCOMPARE(filesUnder(_disk), QStringList());
    }

    // A zip that unpacks to more than the room left, while the check before it saw room (the disk
    // filled after it): the extraction ends with the room sentence and leaves nothing of the zip.
    void extractionFillsTheDisk_data()
    {
        QTest::addColumn<QList<zipfixture::Entry>>("entries");
        QTest::newRow("one large entry") << QList<zipfixture::Entry> { zipfixture::Entry::file(
            QStringLiteral("questions/large.json"), noise(400 * 1024, 5)) };
        QList<zipfixture::Entry> many;
        for (int i = 0; i < 12; ++i)
            many << zipfixture::Entry::file(QStringLiteral("questions/part_%1.json").arg(i), noise(30 * 1024, 7 + i));
        QTest::newRow("many small entries") << many;
    }
    void extractionFillsTheDisk()
    {
        if (_disk.isEmpty())
            return runOnSmallDisk();
        QFETCH(QList<zipfixture::Entry>, entries);
        // The zip stands on an ordinary disk; only the content folder is on the small one.
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString zip = elsewhere.filePath(QStringLiteral("subject.zip"));
        QVERIFY(zipfixture::write(zip, entries));
        ExtractZipFile::Options options;
        options.freeSpace = [](const QString &) { return qint64(1) << 40; };
        QString error;
        try {
            ExtractZipFile::extract(zip, _disk + QStringLiteral("/content/3"), options, nullptr, {});
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
        QVERIFY2(error.startsWith(kNoRoom), qPrintable(error));
        QCOMPARE(filesUnder(_disk), QStringList());
    }

    // A subject's zip whose own files fit, while the exam content's classes or links file that
    // its merge writes (the installed records with the zip's new one) does not: the zip is refused
    // with the room sentence naming that file, downloaded or imported alike, the installed files
    // stay byte for byte and nothing of the zip is left.
    void classesMergeFillsTheDisk_data()
    {
        QTest::addColumn<bool>("download"); // else an import
        QTest::addColumn<QString>("file");
        for (const bool download : { true, false }) {
            const char *road = download ? "download" : "import";
            for (const char *file : { "questions/classes_6.json", "questions/topic_classes_6.json" })
                QTest::addRow("%s, %s", road, file) << download << QString::fromLatin1(file);
        }
    }
    void classesMergeFillsTheDisk()
    {
        if (_disk.isEmpty())
            return runOnSmallDisk();
        QFETCH(bool, download);
        QFETCH(QString, file);
        const bool links = file.contains(QLatin1String("topic_classes"));
        // Installed: the file with records enough to take more than half of the disk, beside the
        // other of the pair.
        QByteArray installed = "[";
        for (int id = 1; installed.size() < kSmallDiskKiB * 1024 * 6 / 10; ++id) {
            if (id > 1)
                installed += ',';
            installed += links ? QStringLiteral(R"({"id":%1,"classification_id":1,"topic_id":99001})").arg(id).toUtf8()
                               : QStringLiteral(R"({"id":%1,"title":"class %1"})").arg(id).toUtf8();
        }
        installed += ']';
        const QByteArray other = links ? QByteArray(R"([{"id":1,"title":"A"}])")
                                       : QByteArray(R"([{"id":1,"classification_id":1,"topic_id":99001}])");
        const QString otherFile =
            links ? QStringLiteral("questions/classes_6.json") : QStringLiteral("questions/topic_classes_6.json");
        const QString folder = _disk + QStringLiteral("/content/6/");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("questions")));
        for (const auto &[name, bytes] : { std::pair { file, installed }, std::pair { otherFile, other } }) {
            QFile out(folder + name);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(bytes), bytes.size());
        }
        const QStringList installedFiles = filesUnder(_disk);
        // What is left takes the zip's own files (a few KiB) but not the merged file.
        const qint64 free = ExtractZipFile::freeSpaceOnDisk(_disk);
        QVERIFY2(free > 64 * 1024 && free < installed.size(), qPrintable(QString::number(free)));

        // Subject 181 with its topic 181001, and one new record of the file.
        QList<zipfixture::Entry> entries = subjectZipEntries(181, 4);
        entries << zipfixture::Entry::file(QStringLiteral("questions/course_181_topics.json"),
                                           encipheredContent(R"([{"id":181001,"course_id":181,"title":"T"}])"))
                << zipfixture::Entry::file(
                       file,
                       links ? QByteArray(R"([{"id":999999,"classification_id":1,"topic_id":181001}])")
                             : QByteArray(R"([{"id":999999,"title":"new"}])"));
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString zip = elsewhere.filePath(QStringLiteral("subject.zip"));
        QVERIFY(zipfixture::write(zip, entries));

        SubjectZip::Catalogue catalogue;
        catalogue.examContentId = 6;
        catalogue.examName = QStringLiteral("E6");
        catalogue.courseIds = { 181 };
        catalogue.installedFolder = folder;
        SubjectZip chooser = download ? SubjectZip(catalogue, 181) : SubjectZip(catalogue);
        ExtractZipFile::Options options;
        options.freeSpace = [](const QString &) { return qint64(1) << 40; };
        QString error;
        try {
            ExtractZipFile::extract(zip, folder, options, &chooser, {});
        } catch (const std::exception &failure) {
            error = QString::fromUtf8(failure.what());
        }
        QCOMPARE(error, kNoRoom + file + QStringLiteral(" could not be written"));
        QCOMPARE(filesUnder(_disk), installedFiles);
        QCOMPARE(fileContents(folder + file), installed);
        QCOMPARE(fileContents(folder + otherFile), other);
    }
};

BP_TEST_GUILESS_MAIN(TestFullDisk)
#include "test_full_disk.moc"
