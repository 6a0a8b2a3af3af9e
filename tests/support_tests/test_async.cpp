#include "fake_time.h"
#include "support/async.h"
#include "test_registry.h"

#include <QCoreApplication>
#include <QFutureWatcher>
#include <QPromise>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <memory>

namespace {

QCoro::Task<> throwAfter(std::chrono::milliseconds wait, QString message)
{
    co_await sleepFor(wait);
    throw StateError(message);
}

// Holds what it was given until its wait ends, then notes that it went on.
QCoro::Task<> holdWhileSleeping([[maybe_unused]] std::shared_ptr<int> held, std::chrono::milliseconds wait,
                                bool *wentOn)
{
    co_await sleepFor(wait);
    *wentOn = true;
}

QCoro::Task<> throwAtOnce()
{
    throw std::runtime_error("failed before the first await");
    co_return;
}

// A page-like owner whose continuation must not run once it is gone.
class Owner : public QObject
{
public:
    int continued = 0;
};

QCoro::Task<> continueOn(Owner *owner, QFuture<int> future, int *seen)
{
    const int value = co_await guarded(owner, std::move(future));
    *seen = value;
    ++owner->continued;
}

// A controller-like handler of the work's failure (a real one would touch its owner).
QCoro::Task<> handleFailureOn(Owner *owner, QFuture<int> future, int *handled)
{
    try {
        co_await guarded(owner, std::move(future));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &) {
        ++*handled;
    }
}

// Waits until the future has ended and every coroutine awaiting it has been resumed: a watcher
// set now hears of the end after the watchers of those awaits.
bool waitAwaitsResumed(const QFuture<int> &future)
{
    QFutureWatcher<int> watcher;
    bool finished = false;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &watcher, [&finished] { finished = true; });
    watcher.setFuture(future);
    testwait::until([&finished] { return finished; }, 5000);
    return finished;
}

}

class TestAsync : public QObject
{
    Q_OBJECT

    QStringList reported;

private slots:
    void init()
    {
        reported.clear();
        ErrorSink::setHandler([this](const QString &text) { reported << text; });
    }
    void cleanup() { ErrorSink::setHandler({}); }

    void spawnedFailuresReachTheSink()
    {
        FakeTimerFactory timers;
        spawn(throwAfter(std::chrono::seconds(1), QStringLiteral("No active user is available.")));
        spawn(throwAtOnce());
        QCOMPARE(reported, QStringList { QStringLiteral("failed before the first await") });
        timers.advance(std::chrono::seconds(1));
        QCOMPARE(reported.size(), 2);
        QCOMPARE(reported.at(1), QStringLiteral("No active user is available."));
    }

    // The program quits while a spawned wait still sleeps: the application deletes the wait's
    // timer with its children, and the wait ends quietly, freeing what its coroutines held.
    void aWaitStillSleepingAtQuitIsFreed()
    {
        auto held = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = held;
        bool wentOn = false;
        spawn(holdWhileSleeping(std::move(held), std::chrono::hours(1), &wentOn));
        QVERIFY(!watch.expired());

        const QList<Timer *> pending = QCoreApplication::instance()->findChildren<Timer *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!pending.isEmpty());
        qDeleteAll(pending);
        QVERIFY(watch.expired());
        QVERIFY(!wentOn);
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
    }

    void guardedContinuationRunsWhileOwnerLives()
    {
        Owner owner;
        QPromise<int> promise;
        int seen = 0;
        spawn(continueOn(&owner, promise.future(), &seen));
        promise.start();
        promise.addResult(41);
        promise.finish();
        QTRY_COMPARE(owner.continued, 1);
        QCOMPARE(seen, 41);
        QVERIFY(reported.isEmpty());
    }

    void guardedContinuationIsDroppedWhenOwnerDies()
    {
        auto *owner = new Owner;
        QPromise<int> promise;
        int seen = 0;
        spawn(continueOn(owner, promise.future(), &seen));
        delete owner; // the page closes while the work is in flight
        promise.start();
        promise.addResult(7);
        promise.finish();
        QVERIFY(waitAwaitsResumed(promise.future()));
        QCOMPARE(seen, 0);
        QVERIFY2(reported.isEmpty(), "a dropped continuation is not an error");
    }

    void futureExceptionsPropagateThroughGuarded()
    {
        Owner owner;
        QPromise<int> promise;
        int seen = 0;
        spawn(continueOn(&owner, promise.future(), &seen));
        promise.start();
        promise.setException(std::make_exception_ptr(DatabaseError(QStringLiteral("disk I/O error"))));
        promise.finish();
        QTRY_COMPARE(reported.size(), 1);
        QCOMPARE(reported.first(), QStringLiteral("disk I/O error"));
        QCOMPARE(owner.continued, 0);
    }

    // The work fails after its owner is gone: neither the failure nor its handler comes through.
    void failureAfterTheOwnerDiesIsDropped_data()
    {
        QTest::addColumn<bool>("ownerDies");
        QTest::newRow("owner alive: handled") << false;
        QTest::newRow("owner gone: dropped") << true;
    }
    void failureAfterTheOwnerDiesIsDropped()
    {
        QFETCH(bool, ownerDies);
        QPointer<Owner> owner = new Owner;
        QPromise<int> promise;
        int handled = 0;
        spawn(handleFailureOn(owner, promise.future(), &handled));
        if (ownerDies)
            delete owner;
        promise.start();
        promise.setException(std::make_exception_ptr(DatabaseError(QStringLiteral("disk I/O error"))));
        promise.finish();
        QVERIFY(waitAwaitsResumed(promise.future()));
        QVERIFY2(reported.isEmpty(), qPrintable(reported.join(QLatin1Char('\n'))));
        QCOMPARE(handled, ownerDies ? 0 : 1);
        delete owner;
    }
};

BP_TEST_GUILESS_MAIN(TestAsync)
#include "test_async.moc"
