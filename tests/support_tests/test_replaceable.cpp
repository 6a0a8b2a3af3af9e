/*
 * Checks that a service built on Replaceable hands out the installed object while there is one and
 * its process default otherwise, for a mutable and for a const service. The tests install objects
 * from their own stack with setInstance and take them out again with nullptr. What is installed
 * outlasts a single test function, so cleanup resets both services between them.
 */
#include "support/replaceable.h"
#include "test_registry.h"

#include <QTest>

namespace {

// A service with a process default that counts how often it was made.
class CountedService : public Replaceable<CountedService>
{
    // Lets the base class reach the private processDefault().
    friend Replaceable<CountedService>;

public:
    static int defaultsMade;

private:
    static CountedService &processDefault()
    {
        // The initialiser of a function's static runs once, so the counter rises at the first call
        // only. The object is not deleted and stays valid until the process ends.
        static CountedService *made = [] {
            ++defaultsMade;
            return new CountedService;
        }();
        return *made;
    }
};
int CountedService::defaultsMade = 0;

// A const service (read only by its users).
class ReadOnlyService : public Replaceable<const ReadOnlyService>
{
    friend Replaceable<const ReadOnlyService>;

private:
    static const ReadOnlyService &processDefault()
    {
        static const ReadOnlyService fallback;
        return fallback;
    }
};

}

class TestReplaceable : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Qt Test calls cleanup after every test function, even one that a failed comparison left
        // early. Without it the service would go on pointing at an object of a stack frame that is
        // gone.
        CountedService::setInstance(nullptr);
        ReadOnlyService::setInstance(nullptr);
    }

    // installed() is the installed service only: nothing while the process default serves, and
    // asking it does not make the default.
    void installedIsOnlyTheInstalledService()
    {
        QCOMPARE(CountedService::installed(), nullptr);
        QCOMPARE(CountedService::defaultsMade, 0);
        CountedService &fallback = CountedService::instance();
        QCOMPARE(CountedService::defaultsMade, 1);
        QCOMPARE(CountedService::installed(), nullptr);

        // Made directly and not through processDefault(), so defaultsMade stays at 1 to the end.
        CountedService first;
        CountedService second;
        CountedService::setInstance(&first);
        QCOMPARE(CountedService::installed(), &first);
        QCOMPARE(&CountedService::instance(), &first);
        CountedService::setInstance(&second);
        QCOMPARE(CountedService::installed(), &second);
        CountedService::setInstance(nullptr);
        QCOMPARE(CountedService::installed(), nullptr);
        QCOMPARE(&CountedService::instance(), &fallback);
        QCOMPARE(CountedService::defaultsMade, 1);
    }

    void installedConstService()
    {
        QCOMPARE(ReadOnlyService::installed(), nullptr);
        const ReadOnlyService replacement;
        ReadOnlyService::setInstance(&replacement);
        const ReadOnlyService *seen = ReadOnlyService::installed();
        QCOMPARE(seen, &replacement);
        ReadOnlyService::setInstance(nullptr);
        QCOMPARE(ReadOnlyService::installed(), nullptr);
        QVERIFY(&ReadOnlyService::instance() != &replacement);
    }
};

BP_TEST_APPLESS_MAIN(TestReplaceable)
#include "test_replaceable.moc"
