/*
 * Stores the active learner's study days and, in recordDay, keeps the run rows of streak_count in
 * step with them. The single-row lookups go through oneStreak, which runs firstRow as a job of its
 * own, while recordDay calls firstRow inside its transaction. A batch_reference ties day rows to
 * their run: a new run gets a fresh one, and each following day copies it from the day before.
 */
#include "streak_db.h"

#include "text_value.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "storage/database/user_db_schema.h"
#include "storage/users/active_user_service.h"

#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

const TableDef &streakTable()
{
    return UserDbSchema::table(QStringLiteral("streak"));
}

// Shared by create and both branches of recordDay. Each of them must bind learner, type, day,
// batch and created_at in this order.
const QString insertSql = QStringLiteral("INSERT INTO streak (local_user_id, practice_type, date_reference, "
                                         "batch_reference, created_at) VALUES (?, ?, ?, ?, ?)");

// Takes the open database rather than starting a job, so it can also run as a step of recordDay's
// transaction. Only the first row is read, so the statement's own ORDER BY decides which one that
// is.
std::optional<Row> firstRow(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runSql(db, sql, values);
    if (!q.next())
        return std::nullopt;
    return readRow(q, streakTable());
}

QCoro::Task<std::optional<Streak>> oneStreak(QString sql, QVariantList values)
{
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) { return firstRow(db, sql, values); });
    // The row is held as JSON that no longer depends on the query, so it can be converted after
    // the job has ended.
    const std::optional<Row> row = co_await std::move(task);
    std::optional<Streak> streak;
    if (row)
        streak = Streak::fromJson(*row);
    co_return streak;
}

}

QCoro::Task<> StreakDb::create(Streak streak) const
{
    const QVariantList values { ActiveUserService::instance().requiredLocalUserId(), textValue(streak.practice_type),
                                textValue(streak.date_reference), textValue(streak.batch_reference),
                                currentDateTimeText() };
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) { runSql(db, insertSql, values); });
    co_await std::move(task);
}

QCoro::Task<std::vector<Streak>> StreakDb::fetchAll() const
{
    const QVariantList values { ActiveUserService::instance().requiredLocalUserId(), fetchAllLimit };
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) {
        QSqlQuery q =
            runSql(db, QStringLiteral("SELECT * FROM streak WHERE local_user_id = ? ORDER BY id DESC LIMIT ?"), values);
        return readRows(q, streakTable());
    });
    const std::vector<Row> rows = co_await std::move(task);
    std::vector<Streak> streaks;
    // The rows keep the order of the query, so the newest day comes first in the result.
    streaks.reserve(rows.size());
    for (const Row &row : rows)
        streaks.push_back(Streak::fromJson(row));
    co_return streaks;
}

QCoro::Task<std::optional<Streak>> StreakDb::fetchByReference(QString dateReference) const
{
    auto task = oneStreak(QStringLiteral("SELECT * FROM streak WHERE local_user_id = ? AND date_reference = ? LIMIT 1"),
                          { ActiveUserService::instance().requiredLocalUserId(), dateReference });
    auto streak = co_await std::move(task);
    co_return streak;
}

QCoro::Task<std::optional<Streak>> StreakDb::last() const
{
    auto task = oneStreak(QStringLiteral("SELECT * FROM streak WHERE local_user_id = ? ORDER BY id DESC LIMIT 1"),
                          { ActiveUserService::instance().requiredLocalUserId() });
    auto streak = co_await std::move(task);
    co_return streak;
}

QCoro::Task<bool> StreakDb::recordDay(StreakType type, QDateTime at) const
{
    // Learner, texts and reference are worked out before the transaction, and the lambda works on
    // copies of them. The new reference is made on each call but used only when a run starts.
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    const QString kind = streakTypeName(type);
    const QString today = Streak::getReference(at);
    // Counted on the calendar, not as 24 hours, so a day of 23 or 25 hours still gives the right
    // date, and the 1st of a month gives the last day of the month before.
    const QString yesterday = at.date().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    // studyText is the moment of study and goes into the run's dates; now is the moment of writing
    // and goes into created_at.
    const QString studyText = currentDateTimeText(at);
    const QString now = currentDateTimeText();
    const QString newReference = generateReference();

    auto task = DbConnection::userDatabase().transaction([=](QSqlDatabase &db) {
        // This check and the writes below share one transaction. Only the row with the highest id
        // is compared with today, and false leaves both tables as they were.
        const std::optional<Row> newest = firstRow(
            db, QStringLiteral("SELECT * FROM streak WHERE local_user_id = ? ORDER BY id DESC LIMIT 1"), { owner });
        if (newest && newest->at("date_reference").get<std::string>() == today.toStdString())
            return false;
        // A learner without any day row skips the second query and starts a run. For a study day
        // on the 10th, a row of the 9th continues its run, while a newest row of the 7th with none
        // of the 9th leads to a new one.
        const std::optional<Row> previous = newest
            ? firstRow(db,
                       QStringLiteral("SELECT * FROM streak WHERE local_user_id = ? AND date_reference = ? LIMIT 1"),
                       { owner, yesterday })
            : std::nullopt;
        if (!previous) {
            // The day row and the run row get the same new reference, which is how later days find
            // the run. Start and end are the same moment, matching a count of 1.
            runSql(db, insertSql, { owner, kind, today, newReference, now });
            runSql(db,
                   QStringLiteral("INSERT INTO streak_count (local_user_id, count, start_date, end_date, "
                                  "batch_reference, created_at) VALUES (?, 1, ?, ?, ?, ?)"),
                   { owner, studyText, studyText, newReference, now });
            return true;
        }
        // Taking over yesterday's reference is what keeps today in the same run: a run with count
        // 3 goes to 4 below and keeps its start_date.
        const QString batch = QString::fromStdString(previous->at("batch_reference").get<std::string>());
        runSql(db, insertSql, { owner, kind, today, batch, now });
        // A run whose count row is missing keeps growing by day rows only. The run ends at the
        // moment of the study, not of this write (which may fall on the next day).
        runSql(db,
               QStringLiteral("UPDATE streak_count SET count = count + 1, end_date = ? WHERE id = "
                              "(SELECT id FROM streak_count WHERE local_user_id = ? AND batch_reference = ? "
                              "ORDER BY id DESC LIMIT 1)"),
               { studyText, owner, batch });
        return true;
    });
    const bool recorded = co_await std::move(task);
    co_return recorded;
}
