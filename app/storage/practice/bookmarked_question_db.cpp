/*
 * Reads and writes the bookmark rows of the active learner. Each public method first takes the
 * learner's id on the calling side, then hands a job with copies of its values to the user
 * database and awaits it. Rows come back as JSON objects and are turned into BookmarkedQuestion
 * records after the job. The learner's id is part of the condition in each look-up and delete, so
 * one learner's calls do not reach another's rows.
 */
#include "bookmarked_question_db.h"

#include "text_value.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/database/active_package.h"
#include "storage/database/db_connection.h"
#include "storage/database/sql_statement.h"
#include "storage/database/user_db_schema.h"
#include "storage/users/active_user_service.h"

#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

// The table definition that readRows needs to turn the result columns into a JSON row.
const TableDef &bookmarkTable()
{
    return UserDbSchema::table(QStringLiteral("bookmarked_question"));
}

// Has to run inside a database job, as it uses the connection directly. The exam content is not
// part of the condition, so a question bookmarked under one content is also found from another.
// Sorting by descending id puts the newest row first for newestOf.
std::optional<Row> findBookmarkByQuestion(QSqlDatabase &db, const QString &owner, qint64 questionId)
{
    QSqlQuery q = runSql(db,
                         QStringLiteral("SELECT * FROM bookmarked_question WHERE local_user_id = ? AND question_id = ? "
                                        "ORDER BY id DESC"),
                         { owner, questionId });
    return newestOf(readRows(q, bookmarkTable()), QStringLiteral("bookmarked_question question %1").arg(questionId));
}

}

// The record's own creation time is not used; the time of this call is stored.
QCoro::Task<Res<>> BookmarkedQuestionDb::create(BookmarkedQuestion bookmark) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    const qint64 questionId = bookmark.question_id;
    // The order must match the column list of the INSERT below, value for value: ten columns, ten
    // placeholders, ten entries. A column added in one place has to be added in all three.
    const QVariantList values { owner,
                                bookmark.exam_content_id,
                                textValue(bookmark.question),
                                bookmark.course_id,
                                bookmark.course_session_id,
                                bookmark.question_id,
                                bookmark.question_no,
                                textValue(bookmark.course_code),
                                textValue(bookmark.session.value_or(QString())),
                                currentDateTimeText() };
    // The lambda captures copies because it runs as a database job, apart from this function's
    // locals. With the look-up outside the transaction, two overlapping calls could both find
    // nothing and both insert.
    auto task = DbConnection::userDatabase().transaction([owner, questionId, values](QSqlDatabase &db) {
        // Returning false leaves the existing row as it is, even when the new bookmark differs in
        // its text or exam content.
        if (findBookmarkByQuestion(db, owner, questionId))
            return false;
        runSql(db,
               QStringLiteral("INSERT INTO bookmarked_question (local_user_id, exam_content_id, question, course_id, "
                              "course_session_id, question_id, question_no, course_code, session, created_at) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               values);
        return true;
    });
    const bool inserted = co_await std::move(task);
    Res<> res = Res<>::success(inserted ? QStringLiteral("Question bookmarked successfully")
                                        : QStringLiteral("This question has already been bookmarked"));
    co_return res;
}

// The active learner is required before the package is checked, so having no active package does
// not lift that condition.
QCoro::Task<std::vector<BookmarkedQuestion>> BookmarkedQuestionDb::fetchAll(int limit) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    const std::optional<QList<int>> contents = ActivePackage::instance().examContentIds();
    std::vector<BookmarkedQuestion> records;
    // Without an active package there is nothing to list, as with the result lists.
    if (!contents || contents->isEmpty() || limit <= 0)
        co_return records;
    // The values follow the placeholders from left to right: the learner, each exam content id,
    // then the limit. For contents 4 and 9 with limit 100 that is the learner's id, 4, 9, 100 for
    // four placeholders.
    QVariantList values { owner };
    bindEach(values, *contents);
    values << limit;
    // Only the placeholders are inserted into the text, as many as there are contents; the ids
    // themselves are bound. The early return above keeps the list from being empty here, and keeps
    // out a negative limit, which SQLite takes as no limit.
    const QString sql = QStringLiteral("SELECT * FROM bookmarked_question WHERE local_user_id = ? AND "
                                       "exam_content_id IN (%1) ORDER BY id DESC LIMIT ?")
                            .arg(sqlPlaceholders(contents->size()));
    // The rows are read out completely inside the job, because a QSqlQuery belongs to its
    // connection and must not be used outside the connection's thread.
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return readRows(q, bookmarkTable());
    });
    const std::vector<Row> rows = co_await std::move(task);
    for (const Row &row : rows)
        records.push_back(BookmarkedQuestion::fromJson(row));
    co_return records;
}

// Uses the same look-up as create, so a record here means that create would report the question as
// already bookmarked.
QCoro::Task<std::optional<BookmarkedQuestion>> BookmarkedQuestionDb::fetchByQuestionId(qint64 questionId) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run(
        [owner, questionId](QSqlDatabase &db) { return findBookmarkByQuestion(db, owner, questionId); });
    const std::optional<Row> row = co_await std::move(task);
    // Stays empty when there is no row; an absent bookmark is not an error.
    std::optional<BookmarkedQuestion> record;
    if (row)
        record = BookmarkedQuestion::fromJson(*row);
    co_return record;
}

// The id alone is not enough: with a row id that belongs to another learner the statement matches
// nothing and the result is "Operation failed".
QCoro::Task<Res<>> BookmarkedQuestionDb::deleteById(qint64 id) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run([owner, id](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, QStringLiteral("DELETE FROM bookmarked_question WHERE local_user_id = ? AND id = ?"),
                             { owner, id });
        // Qt gives -1 when the count cannot be determined. The test for more than 0 below treats
        // that like 0, as a failure.
        return q.numRowsAffected();
    });
    const int deleted = co_await std::move(task);
    Res<> res = deleted > 0 ? Res<>::success(QStringLiteral("Record deleted successfully"))
                            : Res<> { false, QStringLiteral("Operation failed"), std::nullopt };
    co_return res;
}
