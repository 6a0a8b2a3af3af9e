// Regression tests for the coroutine shapes the code relies on, built with g++ 12.
//
// Inside a coroutine, g++ 12 destroys twice the members of a temporary closure or aggregate that is
// written directly in a co_await expression, when those members have destructors. The shape
//     co_await db.run([id, name](QSqlDatabase &db) { ... });   // captures destroyed twice
//     co_await send(Request { url, body });                     // members destroyed twice
// faulted under g++ 12 with AddressSanitizer (double free, heap-use-after-free; glibc's "double free"
// abort without it) at -O0, -O1 and -O2, whether the callee is a coroutine or a plain function
// returning a task or a future; clang 16 runs it cleanly. The sound shape names the value first and
// moves it in:
//     auto job = [id, name](QSqlDatabase &db) { ... };
//     co_await db.run(std::move(job));
// The tests below use that sound shape with values that count their constructions and destructions
// and own heap memory, so a double destruction fails the test (or crashes it).
//
// QCoro's task takes "co_return x;" for any lvalue x through a forwarding overload that moves
// from it, so "co_return _member;" (or a reference) empties the member: return a copy instead,
//     co_return std::shared_ptr<Box>(_box);
// Locals are moved by the language anyway.
//
// "co_return co_await <expression with temporaries>" was checked the same way (temporaries built by
// constructors, strings, lists, nested tasks) and is sound under g++ 12; the last test keeps it so.

#include "await_task.h"
#include "test_registry.h"

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <QFuture>
#include <QString>
#include <QTest>

#include <chrono>
#include <memory>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Owns heap memory and counts its lives; a second destruction is counted (and frees twice).
struct Tracked
{
    static inline int made = 0;
    static inline int destroyed = 0;
    static inline int destroyedTwice = 0;
    static void reset() { made = destroyed = destroyedTwice = 0; }

    static constexpr unsigned liveMark = 0x600dc0deu;
    static constexpr unsigned deadMark = 0xdeadbeefu;

    explicit Tracked(int value)
        : heap(new int(value))
    {
        ++made;
    }
    Tracked(const Tracked &other)
        : heap(new int(*other.heap))
    {
        ++made;
    }
    Tracked(Tracked &&other) noexcept
        : heap(std::exchange(other.heap, nullptr))
    {
        ++made;
    }
    Tracked &operator=(const Tracked &) = delete;
    Tracked &operator=(Tracked &&) = delete;
    ~Tracked()
    {
        if (mark != liveMark)
            ++destroyedTwice;
        mark = deadMark;
        delete heap;
        ++destroyed;
    }
    int value() const { return heap ? *heap : -1; }

    unsigned mark = liveMark;
    int *heap;
};

struct Request
{
    Tracked payload;
    QString label;
};

// Consumers. Each coroutine suspends on the event loop once, so its frame outlives the
// expression that started it.
template <typename F>
QCoro::Task<int> callLater(F fn)
{
    co_await QCoro::sleepFor(1ms);
    co_return fn();
}

template <typename F>
QCoro::Task<int> handOver(F fn) // not a coroutine: passes the closure on
{
    return callLater(std::move(fn));
}

template <typename F>
QFuture<int> submit(F fn) // not a coroutine: a future, like the SQL worker's
{
    return QtFuture::makeReadyFuture(fn());
}

QCoro::Task<int> send(Request request)
{
    co_await QCoro::sleepFor(1ms);
    co_return request.payload.value() + int(request.label.size());
}

QCoro::Task<Tracked> echo(Tracked value)
{
    co_await QCoro::sleepFor(1ms);
    co_return value;
}

QCoro::Task<QString> joined(QString a, QString b)
{
    co_await QCoro::sleepFor(1ms);
    co_return a + b;
}

enum class Consumer { Coroutine, PlainFunctionReturningTask, PlainFunctionReturningFuture };

QCoro::Task<int> passNamedClosure(Consumer consumer, int n)
{
    const Tracked tracked(n);
    const auto shared = std::make_shared<int>(10 * n);
    const QString text = QString::number(n).repeated(30); // heap-allocated, shared with the capture
    auto job = [tracked, shared, text] { return tracked.value() + *shared + int(text.size()); };
    int result = 0;
    switch (consumer) {
    case Consumer::Coroutine:
        result = co_await callLater(std::move(job));
        break;
    case Consumer::PlainFunctionReturningTask:
        result = co_await handOver(std::move(job));
        break;
    case Consumer::PlainFunctionReturningFuture:
        result = co_await submit(std::move(job));
        break;
    }
    co_return result;
}

QCoro::Task<int> passNamedAggregate(int n)
{
    Request request { Tracked(n), QString::number(n).repeated(30) };
    const int result = co_await send(std::move(request));
    co_return result;
}

QCoro::Task<Tracked> returnAwaitedTemporary(int n)
{
    co_return co_await echo(Tracked(n));
}

QCoro::Task<QString> returnAwaitedStrings(int n)
{
    co_return co_await joined(QStringLiteral("value ") + QString::number(n), QString(40, QLatin1Char('x')));
}

}

Q_DECLARE_METATYPE(Consumer)

class TestCoroutineRules : public QObject
{
    Q_OBJECT

private slots:
    void init() { Tracked::reset(); }
    void cleanup()
    {
        QCOMPARE(Tracked::destroyedTwice, 0);
        QCOMPARE(Tracked::made - Tracked::destroyed, 0);
    }

    void namedClosureCapturesLiveOnce_data()
    {
        QTest::addColumn<Consumer>("consumer");
        QTest::newRow("coroutine") << Consumer::Coroutine;
        QTest::newRow("plain function returning a task") << Consumer::PlainFunctionReturningTask;
        QTest::newRow("plain function returning a future") << Consumer::PlainFunctionReturningFuture;
    }

    void namedClosureCapturesLiveOnce()
    {
        QFETCH(Consumer, consumer);
        QCOMPARE(awaitTask(passNamedClosure(consumer, 2)), 2 + 20 + 30);
        QVERIFY(Tracked::made >= 2);
    }

    void namedAggregateMembersLiveOnce()
    {
        QCOMPARE(awaitTask(passNamedAggregate(3)), 3 + 30);
        QVERIFY(Tracked::made >= 2);
    }

    // The shape that empties a member, kept so that a QCoro that stops doing it is noticed, and the
    // copy that keeps it.
    void coReturnOfAMemberMovesFromIt()
    {
        struct Cache
        {
            std::shared_ptr<int> value = std::make_shared<int>(7);
            QCoro::Task<std::shared_ptr<int>> plain() { co_return value; }
            QCoro::Task<std::shared_ptr<int>> copied() { co_return std::shared_ptr<int>(value); }
        } cache;
        QCOMPARE(*awaitTask(cache.copied()), 7);
        QVERIFY(cache.value);
        QCOMPARE(*awaitTask(cache.plain()), 7);
        QVERIFY(!cache.value);
    }

    void coReturnOfAnAwaitedTemporaryIsSound()
    {
        QCOMPARE(awaitTask(returnAwaitedTemporary(5)).value(), 5);
        QCOMPARE(awaitTask(returnAwaitedStrings(7)), QStringLiteral("value 7") + QString(40, QLatin1Char('x')));
    }
};

BP_TEST_GUILESS_MAIN(TestCoroutineRules)
#include "test_coroutine_rules.moc"
