#include "await_task.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QPromise>
#include <QSignalSpy>
#include <QTest>

namespace {

QCoro::Task<int> valueAfter(QFuture<int> future)
{
    const int value = co_await future;
    co_return value + 1;
}

QCoro::Task<> failAfter(QFuture<int> future)
{
    co_await future;
    throw StateError(QStringLiteral("broken"));
}

QCoro::Task<int> endedAtOnce()
{
    co_return 7;
}

}

class TestAwaitTask : public QObject
{
    Q_OBJECT

private slots:
    void givesTheValueOfATaskThatEndsLater()
    {
        QPromise<int> promise;
        promise.start();
        QTimer::singleShot(10, [&promise] {
            promise.addResult(41);
            promise.finish();
        });
        QCOMPARE(awaitTask(valueAfter(promise.future())), 42);
    }

    void givesTheValueOfATaskThatEndedBeforeTheAwait() { QCOMPARE(awaitTask(endedAtOnce()), 7); }

    void rethrowsAFailureAfterASuspension()
    {
        QPromise<int> promise;
        promise.start();
        QTimer::singleShot(10, [&promise] {
            promise.addResult(1);
            promise.finish();
        });
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(failAfter(promise.future())));
    }

    void aTaskThatNeverEndsFailsTheTestAtItsTimeOut()
    {
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        // The wait gives up at its time-out, not before: a timer of 90 ms started first has gone
        // off by then. (One that never gave up would hang the test until CTest's time limit.)
        QTimer mark;
        mark.setSingleShot(true);
        mark.setTimerType(Qt::PreciseTimer);
        QSignalSpy marked(&mark, &QTimer::timeout);
        mark.start(90);
        QEXPECT_FAIL("", "the time-out is reported as this test's failure", Continue);
        QVERIFY_THROWS_EXCEPTION(AwaitTimedOut,
                                 awaitTask(valueAfter(promise->future()), std::chrono::milliseconds(100)));
        QCOMPARE(marked.size(), 1);
        // The abandoned task may still end later without touching the finished await.
        promise->addResult(1);
        promise->finish();
        QCoreApplication::processEvents();
    }
};

BP_TEST_MAIN(TestAwaitTask)
#include "test_await_task.moc"
