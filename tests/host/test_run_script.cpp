// scripts/run as a new user starts it: --screenshot wherever it stands among the options, and no
// runtime folder of the script's own left behind.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The runtime folders scripts/run makes (mktemp's six random characters).
// The runtime folders that the script made in a temporary folder and left behind.
QStringList runtimeFolders(const QString &folder)
{
    return QDir(folder).entryList({ QStringLiteral("runtime-??????") }, QDir::Dirs | QDir::NoDotAndDotDot);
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
        QTest::newRow("after a server option") << QStringList { "--content-server", "http://127.0.0.1:9/", "--screenshot", "PNG" };
        QTest::newRow("between options") << QStringList { "--main-server", "http://127.0.0.1:9/", "--screenshot", "PNG",
                                                          "--content-server", "http://127.0.0.1:9/" };
        QTest::newRow("with an equals sign, first") << QStringList { "--screenshot=PNG", "--main-server", "http://127.0.0.1:9/" };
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
        QVERIFY2(script.waitForFinished(90000), "scripts/run did not end");
        const QString output = QString::fromUtf8(script.readAll());
        QVERIFY2(script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0, qPrintable(output));
        QVERIFY2(QFileInfo(png).size() > 0, qPrintable(output));
        QCOMPARE(runtimeFolders(temporary), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "test_run_script.moc"
