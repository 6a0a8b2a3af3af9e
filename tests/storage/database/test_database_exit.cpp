// A process that used the process-wide databases ends after main returns: their worker threads
// close when the application quits, not during static destruction. Each case runs this program
// again as a child that uses the default connections and then quits.
#include "asset_folder_fixture.h"
#include "storage/assets_db/asset_db_connection.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "support/asset_folder.h"
#include "support/async.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <cstdio>

namespace {

// Reading a row proves that the database was really opened and its worker used; 0 would mean that
// no row came back.
int selectOne(QSqlDatabase &db)
{
    QSqlQuery q = runSql(db, QStringLiteral("SELECT 1"));
    return q.next() ? q.value(0).toInt() : 0;
}

void say(const QString &line)
{
    // Standard output is a pipe in the child and so is buffered; without the flush, lines would be
    // lost when a hanging child is killed.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The child: one statement on each database it is told to use, then the application quits.
QCoro::Task<> useDatabases(QString which)
{
    // A failure is printed as a line of its own and the quit below is still reached, so the parent
    // sees wrong output instead of waiting for its timeout.
    try {
        if (which.contains(QLatin1String("user"))) {
            const int one = co_await DbConnection::instance().database().run(&selectOne);
            say(QStringLiteral("user %1").arg(one));
        }
        if (which.contains(QLatin1String("content"))) {
            const int one = co_await AssetDbConnection::instance().database().run(&selectOne);
            say(QStringLiteral("content %1").arg(one));
        }
    } catch (const std::exception &error) {
        say(QStringLiteral("failed: %1").arg(QString::fromUtf8(error.what())));
    }
    QCoreApplication::quit();
}

}

class TestDatabaseExit : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        // The built-in content asset: any SQLite file.
        const QString asset = _dir.filePath(QStringLiteral("data/") + AssetDbConnection::assetPath());
        QVERIFY(QDir().mkpath(QFileInfo(asset).absolutePath()));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("asset"));
            db.setDatabaseName(asset);
            QVERIFY(db.open());
            // SQLite writes the file only once something is stored, so a table is created to get a
            // real database file.
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("CREATE TABLE seed (x INTEGER)")));
            db.close();
        }
        // Comes after the inner block because no QSqlDatabase copy may be alive when its
        // connection is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("asset"));
    }

    void childEnds_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("user database") << "user" << QStringList { "user 1" };
        QTest::newRow("built-in content database") << "content" << QStringList { "content 1" };
        QTest::newRow("both") << "user content" << QStringList { "user 1", "content 1" };
        QTest::newRow("neither") << "" << QStringList {};
    }

    void childEnds()
    {
        QFETCH(QString, which);
        QFETCH(QStringList, said);
        QTemporaryDir home;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // "-" keeps the variable set and non-empty for the "neither" row, and it matches neither
        // database name, so the child only quits.
        env.insert(QStringLiteral("BP_EXIT_CHILD"), which.isEmpty() ? QStringLiteral("-") : which);
        env.insert(QStringLiteral("BP_EXIT_ASSETS"), _dir.filePath(QStringLiteral("data")));
        // Points the default data location into a temporary folder, so the child does not touch
        // the real user's database.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            // Ends a hanging child first, so that all it printed can be read and shown in the
            // failure message.
            child.kill();
            child.waitForFinished();
        }
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(ended, qPrintable(QStringLiteral("the child did not end; it said: ") + output));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The text "user 1\ncontent 1\n" gives two lines; the empty part after the last newline is
        // dropped.
        QStringList lines = output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines, said);
    }
};

// Plays both roles: with BP_EXIT_CHILD set it is the child and runs no tests, otherwise it runs
// the tests that start such children.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BP_EXIT_CHILD")) {
        // Has to come before the first use of the content database, which is read from this
        // folder.
        useAssetFolder(qEnvironmentVariable("BP_EXIT_ASSETS"));
        // Started from the event loop, because quit() has no effect before exec() runs, and with
        // no database to use the coroutine reaches quit() without waiting.
        QTimer::singleShot(0, &app, [] { spawn(useDatabases(qEnvironmentVariable("BP_EXIT_CHILD"))); });
        return app.exec();
    }
    TestDatabaseExit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_database_exit.moc"
