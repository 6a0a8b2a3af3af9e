/*
 * Reads and writes the active learner's rows in streak_count. Each method asks for the learner's
 * id when it is called, binds it into the statement and runs the SQL as a job on the user
 * database, awaiting the result. The three lookups share oneRun, which turns the chosen row into a
 * StreakCount or gives nothing. No result is kept between calls, so each lookup asks the table
 * again.
 */
#include "streak_count_db.h"

#include "text_value.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "storage/database/user_db_schema.h"
#include "storage/users/active_user_service.h"
#include "support/clock.h"

#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

const TableDef &runTable()
{
    return UserDbSchema::table(QStringLiteral("streak_count"));
}

// The parameters are taken by value, so the coroutine holds its own copies while it is suspended,
// even when a caller passes temporaries.
QCoro::Task<std::optional<StreakCount>> oneRun(QString sql, QVariantList values, QString what)
{
    // The query lives only inside the job. What leaves it is plain JSON, turned into a StreakCount
    // after the await.
    auto task = DbConnection::userDatabase().run([sql, values, what](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return newestOf(readRows(q, runTable()), what);
    });
    const std::optional<Row> row = co_await std::move(task);
    std::optional<StreakCount> run;
    if (row)
        run = StreakCount::fromJson(*row);
    co_return run;
}

}

QCoro::Task<> StreakCountDb::create(StreakCount run) const
{
    // The order must match the column list of the INSERT below: learner first, created_at last.
    const QVariantList values { ActiveUserService::instance().requiredLocalUserId(),
                                run.count,
                                textValue(run.start_date),
                                textValue(run.end_date),
                                textValue(run.batch_reference),
                                currentDateTimeText() };
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) {
        runSql(db,
               QStringLiteral("INSERT INTO streak_count (local_user_id, count, start_date, end_date, batch_reference, "
                              "created_at) VALUES (?, ?, ?, ?, ?, ?)"),
               values);
    });
    co_await std::move(task);
}

QCoro::Task<int> StreakCountDb::incrementCount(StreakCount run) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    // Checked before *run.id is read below, since reading an empty optional is undefined.
    if (!run.id)
        throw StateError(QStringLiteral("A streak count without an id cannot be incremented."));
    const QVariantList values { currentDateTimeText(), owner, *run.id };
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) {
        // The new count comes from the stored one, not from the record: a stored 4 becomes 5 even
        // if the record still says 2. Only the record's id is used.
        QSqlQuery q = runSql(db,
                             QStringLiteral("UPDATE streak_count SET count = count + 1, end_date = ? "
                                            "WHERE local_user_id = ? AND id = ?"),
                             values);
        return q.numRowsAffected();
    });
    const int changed = co_await std::move(task);
    co_return changed;
}

QCoro::Task<std::optional<StreakCount>> StreakCountDb::fetchByBatchReference(QString batchReference) const
{
    // There is no LIMIT here, so oneRun reads each matching row and leaves the choice to newestOf.
    auto task = oneRun(QStringLiteral("SELECT * FROM streak_count WHERE local_user_id = ? AND batch_reference = ? "
                                      "ORDER BY id DESC"),
                       { ActiveUserService::instance().requiredLocalUserId(), batchReference },
                       QStringLiteral("streak_count batch %1").arg(batchReference));
    auto run = co_await std::move(task);
    co_return run;
}

QCoro::Task<std::optional<StreakCount>> StreakCountDb::currentStreakCount() const
{
    // Midnight at the start of yesterday on the calendar (a day is not always 24 hours long).
    const QString threshold =
        Clock::instance().today().addDays(-1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    // If today is the 10th, the threshold is the 9th at 00:00:00, and an end_date exactly equal to
    // it still counts.
    auto task =
        oneRun(QStringLiteral("SELECT * FROM streak_count WHERE local_user_id = ? AND end_date >= ? "
                              "ORDER BY id DESC LIMIT 1"),
               { ActiveUserService::instance().requiredLocalUserId(), threshold }, QStringLiteral("current streak"));
    auto run = co_await std::move(task);
    co_return run;
}

QCoro::Task<std::optional<StreakCount>> StreakCountDb::fetchBestStreak() const
{
    // Runs that share the highest count have no set order between them, so either may be returned.
    auto task = oneRun(QStringLiteral("SELECT * FROM streak_count WHERE local_user_id = ? ORDER BY count DESC LIMIT 1"),
                       { ActiveUserService::instance().requiredLocalUserId() }, QStringLiteral("best streak"));
    auto run = co_await std::move(task);
    co_return run;
}
