/*
 * Stores and reads theory_exam_result rows, one learner at a time. The methods gather the learner
 * and the values, hand a job to the user database and convert any rows after the wait. A save
 * registers a future under the result's reference before it first waits; a score update looks that
 * entry up, waits for it and writes for the learner kept there. A change of active learner between
 * the two therefore does not redirect the scores.
 */
#include "theory_exam_result_db.h"

#include "active_package.h"
#include "db_connection.h"
#include "sql_statement.h"
#include "user_db_schema.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/users/active_user_service.h"

#include <QHash>
#include <QPromise>
#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

const TableDef &theoryTable()
{
    return UserDbSchema::table(QStringLiteral("theory_exam_result"));
}

// The saves started in this run: the learner each was made for and its completion.
struct PendingSave
{
    QString learner;
    // Finishes whether the save succeeded or failed, and carries no error.
    QFuture<void> done;
};

// Keyed by reference; a second save of the same reference replaces the entry. There is no lock, so
// callers must stay on one thread.
QHash<QString, PendingSave> &savesOfThisRun()
{
    static QHash<QString, PendingSave> saves;
    return saves;
}

// A result without a map is written as the JSON of an empty map, not as NULL.
QString activitiesText(const TheoryExamResult &result)
{
    const ActivityMap empty;
    const ActivityMap &map = result.questionActivities ? *result.questionActivities : empty;
    return QString::fromStdString(QuestionActivity::mapToJson(map).dump());
}

}

QCoro::Task<> TheoryExamResultDb::create(const TheoryExamResult &result)
{
    // Everything needed from the result is copied before the first co_await, so the caller's
    // object is not used after it.
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const QString reference = result.reference;
    const Row record = result.toJson();
    QVariantList values { learner };
    QStringList columns { QStringLiteral("local_user_id") };
    // Each name must be in the table definition, since column() returns null for an unknown one.
    // Columns and values grow in step because they bind by position: 1 + 12 + 2 gives 15 of each.
    // is_evaluated is left out, so its schema default 0 applies.
    for (const char *name : { "event_id", "username", "reference", "exam_content_id", "course_id", "course_session_id",
                              "course_code", "duration", "time_spent", "score", "score_percent", "num_of_questions" }) {
        columns << QString::fromLatin1(name);
        values << boundValue(record, name, theoryTable().column(QString::fromLatin1(name))->kind);
    }
    columns << QStringLiteral("question_activities") << QStringLiteral("created_at");
    values << activitiesText(result) << currentDateTimeText();
    const QString insert = QStringLiteral("INSERT INTO theory_exam_result (%1) VALUES (%2)")
                               .arg(columns.join(QStringLiteral(", ")), sqlPlaceholders(columns.size()));

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    // Registered before the transaction is requested, so an update arriving meanwhile finds the
    // entry and waits.
    savesOfThisRun().insert(reference, PendingSave { learner, promise->future() });

    auto job = [learner, reference, insert, values](QSqlDatabase &db) {
        QSqlQuery q =
            runSql(db, QStringLiteral("SELECT id FROM theory_exam_result WHERE local_user_id = ? AND reference = ?"),
                   { learner, reference });
        // A row already stored for this learner and reference stays as it is, and the repeated
        // save ends without error.
        if (q.next())
            return;
        q.finish();
        runSql(db, insert, values);
    };
    std::exception_ptr failure;
    try {
        auto task = DbConnection::userDatabase().transaction(job);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The error is held back until here so that the future finishes normally on both paths. After
    // a failed save a waiting update still runs, and returns false if there is no row.
    promise->finish();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> TheoryExamResultDb::updateScores(const TheoryExamResult &result)
{
    const QString reference = result.reference;
    QString learner;
    const auto pending = savesOfThisRun().constFind(reference);
    if (pending != savesOfThisRun().constEnd()) {
        learner = pending->learner;
        // Copied out before the wait, because another save may change the hash meanwhile and
        // invalidate the iterator.
        const QFuture<void> done = pending->done;
        co_await done; // a failed save has reported its own error
    } else {
        learner = ActiveUserService::instance().requiredLocalUserId();
    }
    // The result is read after any wait, so it must stay alive until then. The order follows the
    // placeholders: four new values, then the two of the WHERE clause.
    const QVariantList values {
        result.score, result.score_percent, qint64(result.is_evaluated ? 1 : 0), activitiesText(result), learner,
        reference
    };
    auto job = [values](QSqlDatabase &db) {
        QSqlQuery q =
            runSql(db,
                   QStringLiteral("UPDATE theory_exam_result SET score = ?, score_percent = ?, is_evaluated = ?, "
                                  "question_activities = ? WHERE local_user_id = ? AND reference = ?"),
                   values);
        // SQLite counts matched rows even when the values do not change, so writing the same
        // scores again still gives true.
        return q.numRowsAffected() > 0;
    };
    auto task = DbConnection::userDatabase().run(job);
    const bool matched = co_await std::move(task);
    co_return matched;
}

QCoro::Task<std::optional<TheoryExamResult>> TheoryExamResultDb::fetchByReference(QString reference) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto job = [learner, reference](QSqlDatabase &db) {
        QSqlQuery q =
            runSql(db,
                   QStringLiteral("SELECT * FROM theory_exam_result WHERE local_user_id = ? AND reference = ? "
                                  "ORDER BY id DESC"),
                   { learner, reference });
        return newestOf(readRows(q, theoryTable()), QStringLiteral("theory_exam_result reference %1").arg(reference));
    };
    auto task = DbConnection::userDatabase().run(job);
    const std::optional<Row> row = co_await std::move(task);
    std::optional<TheoryExamResult> record;
    if (row)
        record = TheoryExamResult::fromSqliteDb(*row);
    co_return record;
}

QCoro::Task<std::vector<TheoryExamResult>> TheoryExamResultDb::fetchAll() const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const std::optional<QList<int>> contents = ActivePackage::instance().examContentIds();
    std::vector<TheoryExamResult> records;
    // Returns before any statement runs, which also keeps the IN list from being empty.
    if (!contents || contents->isEmpty())
        co_return records;
    // Bound in placeholder order: for contents 7 and 9 the values are the learner, 7, 9 and 50.
    QVariantList values { learner };
    bindEach(values, *contents);
    values << listLimit;
    const QString sql = QStringLiteral("SELECT * FROM theory_exam_result WHERE local_user_id = ? AND "
                                       "exam_content_id IN (%1) ORDER BY id DESC LIMIT ?")
                            .arg(sqlPlaceholders(contents->size()));
    auto job = [sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return readRows(q, theoryTable());
    };
    auto task = DbConnection::userDatabase().run(job);
    const std::vector<Row> rows = co_await std::move(task);
    for (const Row &row : rows)
        records.push_back(TheoryExamResult::fromSqliteDb(row));
    co_return records;
}
