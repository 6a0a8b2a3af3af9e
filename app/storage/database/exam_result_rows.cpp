/*
 * Runs the SQL on exam_result and exam_course_result, with rows carried as JSON objects keyed by
 * column name. The public coroutines gather learner, package contents and dates first, capture
 * them by value in a job, and await it on the user database. Work that combines a look-up with
 * writes goes through transaction(); reads and the single UPDATE go through run(). Saves look for
 * the reference before inserting, so repeating one adds no row. The statements are all bound to a
 * local_user_id, which keeps learners apart in the shared tables.
 */
#include "exam_result_rows.h"

#include "active_package.h"
#include "db_connection.h"
#include "sql_statement.h"
#include "user_db_schema.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/storage_log.h"
#include "storage/users/active_user_service.h"

#include <QSet>
#include <QSqlDatabase>
#include <qcoro/qcorotask.h>

namespace {

using Row = nlohmann::ordered_json;

// The definition is used both ways: makeInsert takes column kinds from it, and readRows uses it to
// read the rows of a query.
const TableDef &examTable()
{
    return UserDbSchema::table(QStringLiteral("exam_result"));
}

const TableDef &subjectTable()
{
    return UserDbSchema::table(QStringLiteral("exam_course_result"));
}

// The columns a save writes from the record, in column order.
const QStringList examColumns { "event_id",  "username", "mode",  "reference",      "exam_no",       "exam_content_id",
                                "exam_type", "duration", "score", "num_of_courses", "score_percent", "show_result" };
// Each name must exist in the table definition, since makeInsert dereferences the column it looks
// up, and must also be the record's key. local_user_id and created_at stay out of both lists
// because makeInsert adds them; listing them would name a column twice.
const QStringList subjectColumns { "title",     "course_id",  "course_session_id", "exam_reference",
                                   "reference", "score",      "num_of_questions",  "visited",
                                   "attempted", "time_spent", "topic_results",     "question_activities" };

// An INSERT of local_user_id, the given columns and created_at, with its bound values.
struct Insert
{
    // Depends only on the table and the column list, so inserts made from the same two share one
    // text. insertSubjectsOnce relies on this.
    QString sql;
    // One value for each placeholder, in the same order.
    QVariantList values;
};

// Names and values grow in step, the learner first and the date last, so the positions match.
// Either list of 12 columns gives 14 names, 14 placeholders and 14 values. createdAt is passed in
// by the caller; a created_at inside the record is not looked at here.
Insert makeInsert(const TableDef &table, const QStringList &columns, const Row &record, const QString &learner,
                  const QString &createdAt)
{
    Insert insert;
    QStringList names { QStringLiteral("local_user_id") };
    insert.values << learner;
    for (const QString &name : columns) {
        names << name;
        insert.values << boundValue(record, name.toUtf8().constData(), table.column(name)->kind);
    }
    names << QStringLiteral("created_at");
    insert.values << createdAt;
    insert.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table.name, names.join(QStringLiteral(", ")), sqlPlaceholders(names.size()));
    return insert;
}

// The query has no LIMIT, so duplicates of a reference also reach newestOf, newest id first,
// together with a label that names table and reference.
std::optional<Row> findByReference(QSqlDatabase &db, const TableDef &table, const QString &learner,
                                   const QString &reference)
{
    QSqlQuery q = runSql(
        db,
        QStringLiteral("SELECT * FROM %1 WHERE local_user_id = ? AND reference = ? ORDER BY id DESC").arg(table.name),
        { learner, reference });
    return newestOf(readRows(q, table), QStringLiteral("%1 reference %2").arg(table.name, reference));
}

// Subjects are tied to their exam by learner and reference text, not by the exam's id. Ascending
// ids give them back in the order they were inserted.
std::vector<Row> subjectsOf(QSqlDatabase &db, const QString &learner, const QString &examReference)
{
    QSqlQuery q = runSql(db,
                         QStringLiteral("SELECT * FROM exam_course_result WHERE local_user_id = ? AND "
                                        "exam_reference = ? ORDER BY id ASC"),
                         { learner, examReference });
    return readRows(q, subjectTable());
}

// Inserts each subject unless the learner already has its reference (or an earlier subject of the
// list gave it): one look-up for the list, one insert statement prepared for all of it. Gives the
// number inserted.
int insertSubjectsOnce(QSqlDatabase &db, const std::vector<std::pair<QString, Insert>> &subjects,
                       const QString &learner)
{
    if (subjects.empty())
        return 0;
    // The learner fills the first placeholder and the references fill the IN list, so three
    // subjects bind four values.
    QVariantList values { learner };
    for (const auto &subject : subjects)
        values << subject.first;
    QSqlQuery stored = runSql(db,
                              QStringLiteral("SELECT reference, COUNT(*) FROM exam_course_result WHERE local_user_id "
                                             "= ? AND reference IN (%1) GROUP BY reference")
                                  .arg(sqlPlaceholders(qsizetype(subjects.size()))),
                              values);
    // Starts with the references already stored and grows with each insert below.
    QSet<QString> present;
    while (stored.next()) {
        const QString reference = stored.value(0).toString();
        const qint64 rows = stored.value(1).toLongLong();
        // Duplicates are only logged; the reference counts as present either way and nothing is
        // removed.
        if (rows > 1)
            qCWarning(lcStorage).noquote()
                << "user database:" << rows << "rows for"
                << QStringLiteral("exam_course_result reference %1").arg(reference) << "- using the newest";
        present.insert(reference);
    }
    int inserted = 0;
    // Prepared at the first subject that is really new, so a list that is fully stored prepares
    // nothing.
    std::optional<QSqlQuery> insert;
    for (const auto &[reference, row] : subjects) {
        if (present.contains(reference))
            continue;
        // The first new subject's SQL serves the whole list, because callers build every entry
        // from the same table and columns. Only the bound values differ.
        if (!insert)
            insert = prepareSql(db, row.sql);
        runPrepared(*insert, row.values);
        // Makes a repeat later in the list count as stored. For the references A, B, A with none
        // stored, the third is skipped and the result is 2; with A stored beforehand, only B goes
        // in and the result is 1.
        present.insert(reference);
        ++inserted;
    }
    return inserted;
}

// A missing key, a null or a non-string value gives a null QString, for which isEmpty() is true;
// saveExam uses that to detect an absent date.
QString textOf(const Row &record, const char *key)
{
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// Called inside the database job that found the exam, so exam and subjects are fetched in one trip
// to the worker. Without an exam the subject query is skipped.
std::optional<ExamResultRows::WholeExam> withSubjects(QSqlDatabase &db, const QString &learner, std::optional<Row> exam)
{
    if (!exam)
        return std::nullopt;
    ExamResultRows::WholeExam whole { std::move(*exam), {} };
    // The reference is read from whole.exam because the row has already been moved out of the
    // parameter.
    whole.subjects = subjectsOf(db, learner, textOf(whole.exam, "reference"));
    return whole;
}

// Appends the ids to values as a side effect. Callers must first bind whatever precedes the filter
// in their SQL and afterwards whatever follows it. For ids 3 and 7 the filter has two
// placeholders, and a list holding the learner becomes learner, 3, 7.
QString packageFilter(const QList<int> &ids, QVariantList &values)
{
    bindEach(values, ids);
    return QStringLiteral("exam_content_id IN (%1)").arg(sqlPlaceholders(ids.size()));
}

}

QCoro::Task<ExamResultRows::Saved> ExamResultRows::saveExam(Row exam, std::vector<Row> subjects,
                                                            AlsoWrite alsoWrite) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const QString reference = textOf(exam, "reference");
    const QString ownDate = textOf(exam, "created_at");
    // The exam keeps its own date when it has one, while its subjects get the time of the save. An
    // exam dated yesterday but saved today therefore has subject rows dated today.
    const QString date = ownDate.isEmpty() ? currentDateTimeText() : ownDate;
    const QString now = currentDateTimeText();

    // Both kinds of insert are built before the exam row is moved away below.
    Insert examInsert = makeInsert(examTable(), examColumns, exam, learner, date);
    std::vector<std::pair<QString, Insert>> subjectInserts;
    for (const Row &subject : subjects)
        subjectInserts.emplace_back(textOf(subject, "reference"),
                                    makeInsert(subjectTable(), subjectColumns, subject, learner, now));

    // The record as handed back for a new save, carrying the date that really goes into the table.
    Row written = std::move(exam);
    written["created_at"] = date.toStdString();
    // Everything the job needs is moved into it, once.
    auto job = [learner, reference, examInsert = std::move(examInsert), subjectInserts = std::move(subjectInserts),
                written = std::move(written), alsoWrite = std::move(alsoWrite)](QSqlDatabase &db) {
        // Look-up and inserts share one transaction. When the exam is already stored, the job
        // leaves before touching subjects or calling alsoWrite, so a repeated save has no side
        // effects.
        if (std::optional<Row> stored = findByReference(db, examTable(), learner, reference))
            return Saved { true, std::move(*stored) };
        runSql(db, examInsert.sql, examInsert.values);
        insertSubjectsOnce(db, subjectInserts, learner);
        // Runs last, so the callback can already read the exam and subject rows on the same
        // connection. An empty callback is skipped.
        if (alsoWrite)
            alsoWrite(db, learner);
        return Saved { false, written };
    };
    QCoro::Task<Saved> task = DbConnection::userDatabase().transaction(std::move(job));
    Saved saved = co_await std::move(task);
    co_return saved;
}

QCoro::Task<std::optional<ExamResultRows::WholeExam>> ExamResultRows::examByReference(QString reference) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run([=](QSqlDatabase &db) {
        return withSubjects(db, learner, findByReference(db, examTable(), learner, reference));
    });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<std::optional<ExamResultRows::WholeExam>> ExamResultRows::examByEventId(qint64 eventId) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run([=](QSqlDatabase &db) {
        // Several results may carry the same event_id; the highest id wins, which is the one saved
        // last.
        QSqlQuery q = runSql(db,
                             QStringLiteral("SELECT * FROM exam_result WHERE local_user_id = ? AND event_id = ? "
                                            "ORDER BY id DESC LIMIT 1"),
                             { learner, eventId });
        std::vector<Row> rows = readRows(q, examTable());
        return withSubjects(db, learner, rows.empty() ? std::nullopt : std::optional<Row>(std::move(rows.front())));
    });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<std::vector<ExamResultRows::Row>> ExamResultRows::latestExams(int limit) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const std::optional<QList<int>> contents = ActivePackage::instance().examContentIds();
    // Besides a missing or empty package this stops limits of zero or less, since SQLite takes a
    // negative LIMIT as no limit at all.
    if (!contents || contents->isEmpty() || limit <= 0)
        co_return std::vector<Row> {};
    // The binding order mirrors the SQL: learner, content ids, limit. Ids 3 and 7 with a limit of
    // 100 bind four values.
    QVariantList values { learner };
    const QString filter = packageFilter(*contents, values);
    values << limit;
    auto task = DbConnection::userDatabase().run([=](QSqlDatabase &db) {
        QSqlQuery q = runSql(db,
                             QStringLiteral("SELECT * FROM exam_result WHERE local_user_id = ? AND %1 "
                                            "ORDER BY id DESC LIMIT ?")
                                 .arg(filter),
                             values);
        return readRows(q, examTable());
    });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<std::vector<ExamResultRows::Row>> ExamResultRows::examsInRange(QDateTime start, QDateTime end) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const std::optional<QList<int>> contents = ActivePackage::instance().examContentIds();
    // The optional is dereferenced in the capture below, so this check has to come first; it also
    // spares rangeQuery an empty id list.
    if (!contents || contents->isEmpty())
        co_return std::vector<Row> {};
    auto task = DbConnection::userDatabase().run([learner, contents = *contents, start, end](QSqlDatabase &db) {
        QSqlQuery q = rangeQuery(db, learner, contents, start, end);
        return readRows(q, examTable());
    });
    auto result = co_await std::move(task);
    co_return result;
}

// Expects at least one content id; its callers check that. The inner SELECT picks the newest rows
// up to rangeCap and the outer one reverses them: with a cap of 3 and rows from days 1 to 5, the
// inner keeps 5, 4, 3 and the outer gives 3, 4, 5. The id settles the order of rows with equal
// dates.
QSqlQuery ExamResultRows::rangeQuery(QSqlDatabase &db, const QString &learner, const QList<int> &examContentIds,
                                     const QDateTime &start, const QDateTime &end)
{
    QVariantList values { learner };
    const QString filter = packageFilter(examContentIds, values);
    // Dates are compared as text, so the bounds go through currentDateTimeText, the same function
    // that dates a row saved without a date of its own.
    values << currentDateTimeText(start) << currentDateTimeText(end) << rangeCap;
    // The newest rows of the range, handed out oldest first.
    return runSql(db,
                  QStringLiteral("SELECT * FROM (SELECT * FROM exam_result WHERE local_user_id = ? AND %1 "
                                 "AND created_at >= ? AND created_at <= ? "
                                 "ORDER BY created_at DESC, id DESC LIMIT ?) "
                                 "ORDER BY created_at ASC, id ASC")
                      .arg(filter),
                  values);
}

// The id takes precedence and the reference is then ignored. Without an id, every row of the
// learner with that reference is marked, duplicates included.
QCoro::Task<std::optional<QString>> ExamResultRows::markUploaded(std::optional<qint64> id, QString localUserId,
                                                                 QString reference) const
{
    // Taken once, so the text returned is exactly the text written.
    const QString now = currentDateTimeText();
    auto task = DbConnection::userDatabase().run([=](QSqlDatabase &db) -> std::optional<QString> {
        QSqlQuery q = id ? runSql(db,
                                  QStringLiteral("UPDATE exam_result SET is_uploaded = 1, uploaded_at = ? "
                                                 "WHERE local_user_id = ? AND id = ?"),
                                  { now, localUserId, *id })
                         : runSql(db,
                                  QStringLiteral("UPDATE exam_result SET is_uploaded = 1, uploaded_at = ? "
                                                 "WHERE local_user_id = ? AND reference = ?"),
                                  { now, localUserId, reference });
        // Qt reports -1 when the number of rows cannot be determined; that is treated like no
        // match.
        if (q.numRowsAffected() <= 0)
            return std::nullopt;
        return now;
    });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<bool> ExamResultRows::deleteExam(qint64 id) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().transaction([=](QSqlDatabase &db) {
        // The reference has to be read before the exam row is deleted, as it is the only link to
        // the subject rows. An id not owned by the learner finds nothing and changes nothing.
        QSqlQuery found =
            runSql(db, QStringLiteral("SELECT reference FROM exam_result WHERE local_user_id = ? AND id = ?"),
                   { learner, id });
        if (!found.next())
            return false;
        const QVariant reference = found.value(0);
        // Ends the SELECT before the same table is modified.
        found.finish();
        runSql(db, QStringLiteral("DELETE FROM exam_result WHERE local_user_id = ? AND id = ?"), { learner, id });
        // The subject rows go with their exam, unless another row of the learner (a duplicate
        // left by an older file) still carries the same reference.
        QSqlQuery others =
            runSql(db, QStringLiteral("SELECT COUNT(*) FROM exam_result WHERE local_user_id = ? AND reference = ?"),
                   { learner, reference });
        // The count is taken after the delete, so 0 means the last row with this reference is
        // gone. With two rows sharing a reference, deleting one counts 1 and keeps the subjects;
        // deleting the other counts 0 and removes them. A null reference links to no subjects and
        // is passed over.
        if (!reference.isNull() && others.next() && others.value(0).toInt() == 0) {
            others.finish();
            runSql(db, QStringLiteral("DELETE FROM exam_course_result WHERE local_user_id = ? AND exam_reference = ?"),
                   { learner, reference });
        }
        return true;
    });
    auto result = co_await std::move(task);
    co_return result;
}

// Sends a list of one through the routine that also stores an exam's subjects, so the same
// duplicate rule applies and the count of 1 or 0 becomes the answer. Whether the exam itself is
// stored is not checked.
QCoro::Task<bool> ExamResultRows::saveSubject(Row subject) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    const std::vector<std::pair<QString, Insert>> inserts { { textOf(subject, "reference"),
                                                              makeInsert(subjectTable(), subjectColumns, subject,
                                                                         learner, currentDateTimeText()) } };
    auto task = DbConnection::userDatabase().transaction(
        [=](QSqlDatabase &db) { return insertSubjectsOnce(db, inserts, learner) > 0; });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<std::optional<ExamResultRows::Row>> ExamResultRows::subjectByReference(QString reference) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run(
        [=](QSqlDatabase &db) { return findByReference(db, subjectTable(), learner, reference); });
    auto result = co_await std::move(task);
    co_return result;
}

QCoro::Task<std::vector<ExamResultRows::Row>> ExamResultRows::subjectsOfExam(QString examReference) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task =
        DbConnection::userDatabase().run([=](QSqlDatabase &db) { return subjectsOf(db, learner, examReference); });
    auto result = co_await std::move(task);
    co_return result;
}

// The limit reaches the SQL as given: 0 returns no rows, and SQLite reads a negative number as no
// limit.
QCoro::Task<std::vector<ExamResultRows::Row>> ExamResultRows::subjectsOfCourse(qint64 courseId, int limit) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run([=](QSqlDatabase &db) {
        QSqlQuery q =
            runSql(db,
                   QStringLiteral("SELECT * FROM exam_course_result WHERE local_user_id = ? AND course_id = ? "
                                  "ORDER BY id DESC LIMIT ?"),
                   { learner, courseId, limit });
        return readRows(q, subjectTable());
    });
    auto result = co_await std::move(task);
    co_return result;
}
