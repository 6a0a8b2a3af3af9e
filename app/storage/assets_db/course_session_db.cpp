/*
 * Reads course_sessions rows as CourseSession records, and sums their question counts. The record
 * lookups go through AssetDbRows and differ only in their condition; the sum runs its own SQL on
 * the AssetDbConnection database, because it needs a single number and no records.
 */
#include "course_session_db.h"

#include "asset_db_connection.h"
#include "asset_db_rows.h"
#include "model/json/json_fields.h"
#include "storage/database/sql_statement.h"

#include <qcoro/qcorotask.h>

namespace {
const QString sessionsTable = QStringLiteral("course_sessions");
}

QCoro::Task<CourseSession> CourseSessionDb::find(qint64 id) const
{
    auto task = AssetDbRows::findById(sessionsTable, id);
    const AssetDbRows::Row row = co_await std::move(task);
    CourseSession paper = CourseSession::fromJson(row);
    co_return paper;
}

QCoro::Task<std::vector<CourseSession>> CourseSessionDb::getCourseSessionsForCourseId(qint64 courseId) const
{
    auto task = AssetDbRows::select(sessionsTable, QStringLiteral("\"course_id\" = ?"), { courseId });
    const auto rows = co_await std::move(task);
    auto papers = toRecords<CourseSession>(rows);
    co_return papers;
}

QCoro::Task<std::vector<CourseSession>> CourseSessionDb::getSessionsForCourseIds(QList<qint64> courseIds) const
{
    // Goes in empty and is handed to select() together with the condition, so membership() has to
    // run before the query.
    QVariantList values;
    const QString condition = AssetDbRows::membership(QStringLiteral("course_id"), courseIds, values);
    auto task = AssetDbRows::select(sessionsTable, condition, values);
    const auto rows = co_await std::move(task);
    auto papers = toRecords<CourseSession>(rows);
    co_return papers;
}

QCoro::Task<qint64> CourseSessionDb::getSumQuestionsCountForCourseId(qint64 courseId) const
{
    auto task = AssetDbConnection::instance().database().run([courseId](QSqlDatabase &db) {
        QSqlQuery q = runSql(db,
                             QStringLiteral("SELECT SUM(questions_count) as total_questions_count FROM course_sessions "
                                            "WHERE course_id=?"),
                             { courseId });
        // SUM without a GROUP BY gives one row even when no paper matches, and its value is then
        // NULL, hence the isNull() test. NULL counts are skipped: 10, NULL and 5 give 15.
        if (!q.next() || q.value(0).isNull())
            return qint64(0);
        return q.value(0).toLongLong();
    });
    const qint64 total = co_await std::move(task);
    co_return total;
}
