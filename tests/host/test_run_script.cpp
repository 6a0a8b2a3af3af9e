// scripts/run as a new user starts it: --screenshot wherever it stands among the options, and no
// runtime folder of the script's own left behind. The test runs after the build: the script starts
// the built tree as it stands (BP_RUN_NO_BUILD=1), and a build tool it called would fail it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "test_registry.h"

namespace {

// The runtime folders that the script made in a temporary folder (mktemp's six random characters)
// and left behind.
QStringList runtimeFolders(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("runtime-??????") }, QDir::Dirs | QDir::NoDotAndDotDot);
}

// A folder of build tools that only say they were called and fail.
bool writeFailingBuildTools(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const char *tool : { "cmake", "ninja" }) {
        QFile script(QDir(folder).filePath(QString::fromLatin1(tool)));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\necho \"scripts/run called $(basename \"$0\") on a built tree\" >&2\nexit 97\n");
        script.close();
        if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    }
    return true;
}

}

class TestRunScript : public QObject
{
    Q_OBJECT

private slots:
    void screenshotOptionAnywhere_data()
    {
        QTest::addColumn<QStringList>("arguments"); // "PNG" stands for the picture's path
        QTest::newRow("alone") << QStringList { "--screenshot", "PNG" };
        QTest::newRow("after a server option")
            << QStringList { "--content-server", "http://127.0.0.1:9/", "--screenshot", "PNG" };
        QTest::newRow("between options") << QStringList {
            "--main-server", "http://127.0.0.1:9/", "--screenshot", "PNG", "--content-server", "http://127.0.0.1:9/"
        };
        QTest::newRow("with an equals sign, first")
            << QStringList { "--screenshot=PNG", "--main-server", "http://127.0.0.1:9/" };
    }

    void screenshotOptionAnywhere()
    {
        QFETCH(QStringList, arguments);
        const QString source = qEnvironmentVariable("BP_SOURCE_DIR");
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        QVERIFY(!source.isEmpty() && !build.isEmpty());
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("shot.png"));
        for (QString &argument : arguments)
            argument.replace(QStringLiteral("PNG"), png);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("BUILD_DIR"), build);
        environment.insert(QStringLiteral("BP_RUN_NO_BUILD"), QStringLiteral("1"));
        const QString tools = dir.filePath(QStringLiteral("build-tools"));
        QVERIFY(writeFailingBuildTools(tools));
        environment.insert(QStringLiteral("PATH"),
                           tools + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("BP_DATA_ROOT"), dir.filePath(QStringLiteral("data")));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("BP_MAIN_SERVER"));
        environment.remove(QStringLiteral("BP_CONTENT_SERVER"));
        // Its own temporary folder, so that other programs' runtime folders do not count.
        const QString temporary = dir.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temporary));
        environment.insert(QStringLiteral("TMPDIR"), temporary);

        QProcess script;
        script.setProcessEnvironment(environment);
        script.setProcessChannelMode(QProcess::MergedChannels);
        script.start(source + QStringLiteral("/scripts/run"), arguments);
        QVERIFY(script.waitForStarted());
        QVERIFY2(script.waitForFinished(60000), "scripts/run did not end");
        const QString output = QString::fromUtf8(script.readAll());
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(output));
        QVERIFY2(QFileInfo(png).size() > 0, qPrintable(output));
        QCOMPARE(runtimeFolders(temporary), QStringList());
    }
};

BP_TEST_GUILESS_MAIN(TestRunScript)
#include "test_run_script.moc"
