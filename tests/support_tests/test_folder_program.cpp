// A folder's test program runs the test named on its command line, alone, with Qt Test's options,
// and refuses a name it does not hold, saying which it holds.
#include "test_registry.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

namespace {

// What a child process left behind. exitCode stays -1 until a normal exit replaces it, so a crash
// or a timeout cannot pass for the 0, 1 or 2 the tests compare with.
struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun runThisProgram(const QStringList &arguments)
{
    QProcess program;
    program.start(QCoreApplication::applicationFilePath(), arguments);
    ProgramRun run;
    // False both when the child did not start and when it still runs after 60 seconds. The result
    // then keeps -1 and empty texts, and the QProcess destructor kills a child that is still
    // alive.
    if (!program.waitForFinished(60000))
        return run;
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    run.err = QString::fromUtf8(program.readAllStandardError());
    return run;
}

}

class TestFolderProgram : public QObject
{
    Q_OBJECT

private slots:
    void runsTheNamedTestWithQtTestOptions()
    {
        // With -functions Qt Test lists the test functions without running them, so the listing
        // shows which class the name selected.
        const ProgramRun run = runThisProgram({ QStringLiteral("test_time_and_chance"), QStringLiteral("-functions") });
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(QStringLiteral("fakeTimeDrivesAWaitingConsumer()")), qPrintable(run.out));
        // Only the named test: not this one, nor another of the folder.
        QVERIFY(!run.out.contains(QStringLiteral("runsTheNamedTestWithQtTestOptions")));
        QVERIFY(!run.out.contains(QStringLiteral("spawnedFailuresReachTheSink")));
    }

    void aFailingCaseNamesItsClassFunctionAndRow()
    {
        const ProgramRun run =
            runThisProgram({ QStringLiteral("test_folder_program"), QStringLiteral("failsOnPurpose") });
        // Qt Test returns the number of failures: the first row compares 1 with 1 and passes, the
        // second compares 2 with 1 and fails, which makes 1.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.out.contains(QStringLiteral("FAIL!  : TestFolderProgram::failsOnPurpose(second row)")),
                 qPrintable(run.out));
    }

    void refusesANameItDoesNotHold_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown name") << QStringList { QStringLiteral("test_no_such_thing") };
        QTest::newRow("no name") << QStringList {};
        QTest::newRow("an option instead of a name") << QStringList { QStringLiteral("-functions") };
    }
    void refusesANameItDoesNotHold()
    {
        QFETCH(QStringList, arguments);
        const ProgramRun run = runThisProgram(arguments);
        QCOMPARE(run.exitCode, 2);
        // The two leading spaces and the newline belong to the match, so the name must end a line
        // of the list and not just occur somewhere in the message.
        QVERIFY2(run.err.contains(QStringLiteral("  test_time_and_chance\n")), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("  test_folder_program\n")));
        QVERIFY(run.out.isEmpty());
    }

    // Run only as a child by aFailingCaseNamesItsClassFunctionAndRow.
    void failsOnPurpose_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("first row") << 1;
        QTest::newRow("second row") << 2;
    }
    void failsOnPurpose()
    {
        // The child has this function's name on its command line. In a run of the whole class it
        // is absent and the rows are skipped, so the deliberate failure does not count.
        if (!QCoreApplication::arguments().contains(QStringLiteral("failsOnPurpose")))
            QSKIP("runs only as a child of aFailingCaseNamesItsClassFunctionAndRow");
        QFETCH(int, value);
        QCOMPARE(value, 1);
    }
};

BP_TEST_GUILESS_MAIN(TestFolderProgram)
#include "test_folder_program.moc"
