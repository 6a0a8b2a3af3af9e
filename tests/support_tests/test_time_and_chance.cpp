#include "fake_time.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <vector>

namespace {

// A consumer of the clock, the timers and the random source, the way later features use them:
// waits, then stamps the time and draws a number.
struct Stamp
{
    QDateTime at;
    std::uint64_t draw = 0;
};

QCoro::Task<> waitAndStamp(std::chrono::milliseconds wait, Stamp *out)
{
    co_await sleepFor(wait);
    out->at = Clock::instance().now();
    out->draw = RandomSource::instance().nextBelow(1000);
}

std::vector<int> shuffled(RandomSource &random, int n)
{
    std::vector<int> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = i;
    for (int i = n - 1; i > 0; --i)
        std::swap(values[i], values[random.nextBelow(i + 1)]);
    return values;
}

}

class TestTimeAndChance : public QObject
{
    Q_OBJECT

private slots:
    void fakeTimeDrivesAWaitingConsumer()
    {
        FakeClock clock(QDateTime(QDate(2026, 1, 31), QTime(23, 59, 58)));
        FakeTimerFactory timers(&clock);
        SeededRandom random(42);
        RandomSource::setInstance(&random);

        Stamp stamp;
        auto task = waitAndStamp(std::chrono::seconds(5), &stamp);
        timers.advance(std::chrono::milliseconds(4999));
        QVERIFY(!task.isReady());
        QVERIFY(!stamp.at.isValid());

        timers.advance(std::chrono::milliseconds(1));
        QVERIFY(task.isReady());
        QCOMPARE(stamp.at, QDateTime(QDate(2026, 2, 1), QTime(0, 0, 3)));
        QCOMPARE(clock.today(), QDate(2026, 2, 1));

        SeededRandom again(42);
        QCOMPARE(stamp.draw, again.nextBelow(1000));
        RandomSource::setInstance(nullptr);
    }

    void periodicTimerFiresOncePerInterval()
    {
        FakeTimerFactory timers;
        QObject owner;
        Timer *timer = TimerFactory::instance().createTimer(&owner);
        int ticks = 0;
        QObject::connect(timer, &Timer::timeout, [&] {
            if (++ticks == 3)
                timer->stop();
        });
        timer->start(std::chrono::seconds(1));
        timers.advance(std::chrono::milliseconds(2500));
        QCOMPARE(ticks, 2);
        timers.advance(std::chrono::seconds(10));
        QCOMPARE(ticks, 3);
        QCOMPARE(timers.activeTimers(), 0);
    }

    // A real timer takes any interval a program computes (from a catalogue's size, a server's
    // answer): one past what Qt counts in milliseconds runs as the longest it can, never as a
    // wrapped short one or not at all; a negative one fires at once.
    void realTimerTakesEveryInterval_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<bool>("firesAtOnce");
        // 60 s + 9 GiB at 4 KiB a second.
        QTest::newRow("9 GiB at 4 KiB a second") << qint64(60000) + (qint64(9) << 30) * 1000 / 4096 << false;
        QTest::newRow("2^32 + 5 ms") << (qint64(1) << 32) + 5 << false;
        QTest::newRow("longest") << qint64(0x7fffffff) << false;
        QTest::newRow("negative") << qint64(-1000) << true;
    }
    void realTimerTakesEveryInterval()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(bool, firesAtOnce);
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QtTimerFactory factory;
        QObject owner;
        Timer *timer = factory.createTimer(&owner);
        timer->setSingleShot(true);
        bool fired = false;
        QObject::connect(timer, &Timer::timeout, [&] { fired = true; });
        timer->start(std::chrono::milliseconds(milliseconds));
        QCOMPARE(timer->isActive(), true);
        // A timer of a tenth of a second, started after it, fires after any shorter one would.
        Timer *reference = factory.createTimer(&owner);
        reference->setSingleShot(true);
        bool referenceFired = false;
        QObject::connect(reference, &Timer::timeout, [&] { referenceFired = true; });
        reference->start(std::chrono::milliseconds(100));
        QTRY_VERIFY(referenceFired);
        QCOMPARE(fired, firesAtOnce);
        QCOMPARE(timer->isActive(), !firesAtOnce);
    }

    void seededRandomRepeatsAndStaysInBounds()
    {
        SeededRandom a(7), b(7), c(8);
        QCOMPARE(shuffled(a, 20), shuffled(b, 20));
        QVERIFY(shuffled(c, 20) != shuffled(b, 20));

        SeededRandom r(1);
        std::vector<int> counts(6, 0);
        for (int i = 0; i < 6000; ++i) {
            const auto v = r.nextInRange(-2, 3);
            QVERIFY(v >= -2 && v <= 3);
            ++counts[v + 2];
        }
        for (int n : counts)
            QVERIFY2(n > 800 && n < 1200, "values of a small range are about equally likely");
        QCOMPARE(r.nextBelow(0), 0u);
        QCOMPARE(r.nextInRange(5, 5), 5);
        const double d = r.nextDouble();
        QVERIFY(d >= 0.0 && d < 1.0);
    }

    void instancesFallBackToTheSystem()
    {
        {
            FakeClock clock;
            QCOMPARE(&Clock::instance(), static_cast<Clock *>(&clock));
        }
        QVERIFY(qAbs(Clock::instance().now().secsTo(QDateTime::currentDateTime())) < 5);
        QVERIFY(dynamic_cast<SystemRandom *>(&RandomSource::instance()));
    }
};

BP_TEST_GUILESS_MAIN(TestTimeAndChance)
#include "test_time_and_chance.moc"
