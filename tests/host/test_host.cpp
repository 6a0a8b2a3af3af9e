#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

// Runs the real host program as a separate process.
class TestHost : public QObject
{
    Q_OBJECT

    QTemporaryDir _dataRoot;

    int run(const QString &program, const QStringList &arguments, QByteArray *errors = nullptr,
            const QProcessEnvironment &extra = {}, const QString &workingFolder = {})
    {
        QProcess process;
        // The application's start-up writes its folders below a temporary data root, never into
        // the real home folder.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BP_DATA_ROOT"), _dataRoot.path());
        environment.insert(extra);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(workingFolder);
        process.setProgram(program);
        process.setArguments(arguments);
        process.start();
        if (!process.waitForFinished(60000)) {
            process.kill();
            return -1;
        }
        if (errors)
            *errors = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

private slots:
    // The host reaches the application through its entry function alone; nothing else of the
    // library (our code, generated QML code, template statics) is part of its interface.
    void theApplicationLibraryExportsOnlyItsEntry()
    {
        const QString library =
            QFileInfo(QStringLiteral(BP_HOST_PROGRAM)).dir().filePath(QStringLiteral("data/libapp.so"));
        QVERIFY2(QFile::exists(library), qPrintable(library));
        QProcess nm;
        nm.start(QStringLiteral("nm"), { QStringLiteral("-D"), QStringLiteral("--defined-only"), library });
        QVERIFY(nm.waitForFinished(30000));
        QCOMPARE(nm.exitCode(), 0);
        QStringList symbols;
        for (const QByteArray &line : nm.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 3)
                symbols.append(QString::fromLatin1(fields[2]));
        }
        QCOMPARE(symbols, QStringList { QStringLiteral("bp_app_entry") });
    }

    void theApplicationLibraryLeavesLaterLibrariesUnloaded_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("content cipher") << "libcrypto.so";
        QTest::newRow("zip extraction") << "libzip.so";
        QTest::newRow("HTML cleaning") << "libgumbo.so";
    }

    // Loading the application library (before the first frame) loads none of the libraries that
    // only later work uses: each is opened at its first use.
    void theApplicationLibraryLeavesLaterLibrariesUnloaded()
    {
        QFETCH(QString, library);
        const QString application =
            QFileInfo(QStringLiteral(BP_HOST_PROGRAM)).dir().filePath(QStringLiteral("data/libapp.so"));
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), { application });
        QVERIFY(ldd.waitForFinished(30000));
        QCOMPARE(ldd.exitCode(), 0);
        const QString loaded = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(loaded.contains(QLatin1String("libQt6Core.so")), qPrintable(loaded)); // the list is there
        QVERIFY2(!loaded.contains(library), qPrintable(loaded));
    }

    void exitsWithOneWhenTheApplicationLibraryIsMissing()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(QStringLiteral("brightpath_utme"));
        QVERIFY(QFile::copy(QStringLiteral(BP_HOST_PROGRAM), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
        QByteArray errors;
        QCOMPARE(run(copy, {}, &errors), 1);
        QVERIFY2(errors.contains("Cannot load the application library"), errors.constData());
    }

    // The window part is the file beside the program and no other: not one that an empty element
    // of the library search path finds in the working folder, nor the build's own.
    void windowPartIsFoundOnlyBesideTheProgram()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("program"));
        QDir(dir.path()).mkpath(QStringLiteral("working"));
        const QString copy = dir.filePath(QStringLiteral("program/brightpath_utme"));
        QVERIFY(QFile::copy(QStringLiteral(BP_HOST_PROGRAM), copy));
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
        QVERIFY(
            QFile::copy(QStringLiteral(BP_HOST_PART), dir.filePath(QStringLiteral("working/libbrightpath_host.so"))));
        QProcessEnvironment searchPath;
        searchPath.insert(QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral(":"));
        QByteArray errors;
        QCOMPARE(run(copy, {}, &errors, searchPath, dir.filePath(QStringLiteral("working"))), 1);
        QVERIFY2(errors.contains(dir.filePath(QStringLiteral("program/data/libbrightpath_host.so")).toUtf8()),
                 errors.constData());
    }

    void opensTheWindowAndSavesAScreenshot()
    {
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("window.png"));
        QByteArray errors;
        QCOMPARE(run(QStringLiteral(BP_HOST_PROGRAM),
                     { QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-delay"), QStringLiteral("0"),
                       QStringLiteral("ignored-entry-argument") },
                     &errors),
                 0);
        const QImage image(png);
        QVERIFY2(!image.isNull(), errors.constData());
        QCOMPARE(image.size(), QSize(1280, 720));
    }
};

BP_TEST_GUILESS_MAIN(TestHost)
#include "test_host.moc"
