/*
 * Exercises the process-wide ActiveUserService through its setter and through initialize, which
 * takes the id from a store. The tests read the result back mostly through requiredOrError, which
 * turns a refusal into comparable text. Since the singleton outlives each test, cleanup resets its
 * id.
 */
#include "../database/db_test_support.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <qcoro/qcorotask.h>

using namespace dbtest;

namespace {

class StoredId final : public ActiveUserIdStore
{
public:
    std::optional<QString> value;
    bool fail = false;
    QCoro::Task<std::optional<QString>> activeUserId() override
    {
        // The co_return below makes this a coroutine, so the exception is kept in the task and
        // reaches whoever awaits it, not the caller.
        if (fail)
            throw StateError(QStringLiteral("prefs box is not open"));
        co_return value;
    }
};

QString requiredOrError()
{
    try {
        return ActiveUserService::instance().requiredLocalUserId();
    } catch (const StateError &e) {
        return QStringLiteral("error: ") + e.message();
    }
}

}

class TestActiveUserService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row too, so no row inherits the previous id.
    void cleanup() { ActiveUserService::instance().setLocalUserId(std::nullopt); }

    void requiredIdNeedsANonEmptyId_data()
    {
        QTest::addColumn<std::optional<QString>>("id");
        QTest::addColumn<QString>("expected");
        const QString none = QStringLiteral("error: No active user is available.");
        QTest::newRow("absent") << std::optional<QString>() << none;
        // This optional holds a value, a null QString, so checking only has_value() would accept
        // it.
        QTest::newRow("empty") << std::optional<QString>(QString()) << none;
        QTest::newRow("set") << std::optional<QString>(QStringLiteral("usr_1")) << QStringLiteral("usr_1");
    }

    void requiredIdNeedsANonEmptyId()
    {
        QFETCH(std::optional<QString>, id);
        QFETCH(QString, expected);
        ActiveUserService::instance().setLocalUserId(id);
        QCOMPARE(requiredOrError(), expected);
    }

    void initializeLoadsTheStoredIdEvenWhenNoneIsStored()
    {
        StoredId store;
        store.value = QStringLiteral("usr_stored");
        awaitTask(ActiveUserService::instance().initialize(store));
        QCOMPARE(requiredOrError(), QStringLiteral("usr_stored"));

        // The service still holds usr_stored here, so an absent answer must overwrite it.
        store.value.reset();
        awaitTask(ActiveUserService::instance().initialize(store));
        // Compared separately because requiredOrError gives the same text for an empty id as for
        // none.
        QCOMPARE(ActiveUserService::instance().localUserId(), std::optional<QString>());
        QCOMPARE(requiredOrError(), QStringLiteral("error: No active user is available."));
    }

    void initializeKeepsTheIdWhenTheStoreFails()
    {
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_before"));
        StoredId store;
        store.fail = true;
        QCOMPARE(failureOf(ActiveUserService::instance().initialize(store)), QStringLiteral("prefs box is not open"));
        QCOMPARE(requiredOrError(), QStringLiteral("usr_before"));
    }
};

BP_TEST_GUILESS_MAIN(TestActiveUserService)
#include "test_active_user_service.moc"
