/*
 * Stores and reads a learner's question attempts through jobs on the user database's worker. Each
 * member coroutine takes the active learner and builds plain values on the calling side, hands
 * copies of them to the job, and awaits its result. Saving looks up the newest row of a question
 * and updates it, or inserts one when there is none; the list form does this in one transaction
 * with one look-up pass. The deletes also drop cached analyses that were worked out from the rows.
 * The bound values are positional, so each value list must keep the order of its SQL text.
 */
#include "question_attempt_db.h"

#include "cache_handler.h"
#include "text_value.h"
#include "model/json/json_fields.h"
#include "model/record_helpers.h"
#include "storage/database/db_connection.h"
#include "storage/database/row_records.h"
#include "storage/database/sql_statement.h"
#include "storage/database/user_db_schema.h"
#include "storage/users/active_user_service.h"

#include <QSqlQuery>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <unordered_map>

namespace {

using Row = nlohmann::ordered_json;

const TableDef &attemptTable()
{
    return UserDbSchema::table(QStringLiteral("question_attempt"));
}

// Reads all rows the learner has for the question, highest id first, and leaves the choice to
// newestOf, so a question with several rows still yields one.
std::optional<Row> findAttemptByQuestion(QSqlDatabase &db, const QString &owner, qint64 questionId)
{
    QSqlQuery q = runSql(db,
                         QStringLiteral("SELECT * FROM question_attempt WHERE local_user_id = ? AND question_id = ? "
                                        "ORDER BY id DESC"),
                         { owner, questionId });
    return newestOf(readRows(q, attemptTable()), QStringLiteral("question_attempt question %1").arg(questionId));
}

// The values of an insert: local_user_id, the record's columns, created_at and updated_at.
QVariantList insertValues(const QString &owner, const QuestionAttempt &a, const QString &now)
{
    // Ten values in the column order of attemptInsertSql. The same now is bound twice, so a fresh
    // row starts with equal created_at and updated_at.
    return { owner,
             a.course_id,
             a.course_session_id,
             a.question_id,
             intOrNull(a.topic_id),
             qint64(a.time_spent.count()),
             textValue(a.attempt),
             a.is_correct,
             now,
             now };
}

const QString attemptInsertSql =
    QStringLiteral("INSERT INTO question_attempt (local_user_id, course_id, course_session_id, question_id, topic_id, "
                   "time_spent, attempt, is_correct, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// created_at stays untouched, so a question answered again keeps the date readDateRange filters
// on. Course, session, topic and time_spent also keep the values of the insert. The owner in the
// WHERE clause stops an id from reaching another learner's row.
const QString attemptUpdateSql = QStringLiteral(
    "UPDATE question_attempt SET attempt = ?, is_correct = ?, updated_at = ? WHERE local_user_id = ? AND id = ?");

// The id of the learner's newest row of each of the questions that has one, in chunks of bound
// values through the (learner, question) index.
std::unordered_map<qint64, qint64> newestRowsOf(QSqlDatabase &db, const QString &owner,
                                                const std::vector<qint64> &questionIds)
{
    // Keeps each statement at 501 bound values at most, the owner included, because SQLite limits
    // their number.
    constexpr std::size_t chunk = 500;
    std::unordered_map<qint64, qint64> newest;
    newest.reserve(questionIds.size());
    for (std::size_t from = 0; from < questionIds.size(); from += chunk) {
        const std::size_t count = std::min(chunk, questionIds.size() - from);
        QVariantList values { owner };
        values.reserve(qsizetype(count) + 1);
        for (std::size_t i = from; i < from + count; ++i)
            values << questionIds[i];
        // GROUP BY gives no line for a question without rows, so such a question is simply absent
        // from the map; writeAll takes that absence as the sign to insert.
        QSqlQuery q =
            runSql(db,
                   QStringLiteral("SELECT question_id, MAX(id) FROM question_attempt WHERE local_user_id = ? AND "
                                  "question_id IN (%1) GROUP BY question_id")
                       .arg(sqlPlaceholders(qsizetype(count))),
                   values);
        // A question repeated in two chunks is read twice and assigned the same id again, so
        // duplicates in the list do no harm.
        while (q.next())
            newest[q.value(0).toLongLong()] = q.value(1).toLongLong();
    }
    return newest;
}

// Runs a statement whose first column is the number wanted. The text and values are captured by
// copy because the job runs on the worker while this coroutine is suspended.
QCoro::Task<qint64> count(QString sql, QVariantList values)
{
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return q.next() ? q.value(0).toLongLong() : qint64(0);
    });
    const qint64 n = co_await std::move(task);
    co_return n;
}

// The statement must select the table's columns, since the records are read by attemptTable's
// definition; their order is whatever the statement asks for.
QCoro::Task<std::vector<QuestionAttempt>> select(QString sql, QVariantList values)
{
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return readRecords<QuestionAttempt>(q, attemptTable());
    });
    std::vector<QuestionAttempt> records = co_await std::move(task);
    co_return records;
}

// The rows go first and the analyses after. In the reverse order, an analysis computed in between
// from the old rows could be cached again and outlast them. A delete that throws ends the
// coroutine at its co_await, leaving both analyses in place. The three steps are separate jobs,
// not one transaction.
QCoro::Task<int> deleteThenDropAnalyses(QString sql, QVariantList values, qint64 courseId)
{
    auto task = DbConnection::userDatabase().run([sql, values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, sql, values);
        return q.numRowsAffected();
    });
    const int deleted = co_await std::move(task);
    auto overall = CacheHandler::instance().deletePerformanceAnalysis();
    co_await std::move(overall);
    auto bySubject = CacheHandler::instance().deleteCoursePerformanceAnalysis(courseId);
    co_await std::move(bySubject);
    co_return deleted;
}

}

// For example, the first answer to a question inserts a row and leaves the record's id as it was;
// a second answer finds that row, say id 12, overwrites its answer and sets the record's id to 12.
QCoro::Task<> QuestionAttemptDb::updateOrCreate(QuestionAttempt &attempt) const
{
    // Learner and time are read before the first suspension, so a change of profile during the
    // wait cannot redirect the write.
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    const QString now = currentDateTimeText();
    const QVariantList values = insertValues(owner, attempt, now);
    const qint64 questionId = attempt.question_id;
    const QVariant answer = textValue(attempt.attempt);
    const qint64 isCorrect = attempt.is_correct;
    // The capture by copy takes only the locals above. The lambda must not name attempt, which
    // belongs to the caller and would be copied whole into the job.
    auto task = DbConnection::userDatabase().transaction([=](QSqlDatabase &db) -> std::optional<qint64> {
        if (const std::optional<Row> stored = findAttemptByQuestion(db, owner, questionId)) {
            const qint64 id = stored->at("id").get<qint64>();
            runSql(db, attemptUpdateSql, { answer, isCorrect, now, owner, id });
            return id;
        }
        runSql(db, attemptInsertSql, values);
        return std::nullopt;
    });
    const std::optional<qint64> existingId = co_await std::move(task);
    // The caller's record is written only here, after the wait, which is why it has to outlive the
    // task.
    if (existingId)
        attempt.id = existingId;
}

// Holds everything writeAll needs, with no reference to the caller's records, so it can cross to
// the worker thread.
struct QuestionAttemptDb::Batch
{
    // Carries the values for both outcomes, because only the look-up on the worker decides between
    // update and insert.
    struct Write
    {
        qint64 questionId;
        QVariant answer;
        qint64 isCorrect;
        QVariantList insert;
    };
    QString owner;
    QString now;
    std::vector<Write> writes;
};

// Call it while the intended learner is active: the owner is fixed here, not when the writes run.
// One time is taken for the whole list, so all its rows share the same stamp. The order of writes
// is that of attempts, which lets the ids be matched back by position.
std::shared_ptr<const QuestionAttemptDb::Batch>
QuestionAttemptDb::prepareAll(const std::vector<QuestionAttempt> &attempts)
{
    auto batch = std::make_shared<Batch>();
    batch->owner = ActiveUserService::instance().requiredLocalUserId();
    batch->now = currentDateTimeText();
    batch->writes.reserve(attempts.size());
    for (const QuestionAttempt &a : attempts)
        batch->writes.push_back(
            { a.question_id, textValue(a.attempt), a.is_correct, insertValues(batch->owner, a, batch->now) });
    return batch;
}

QCoro::Task<> QuestionAttemptDb::updateOrCreateAll(std::vector<QuestionAttempt> &attempts) const
{
    std::shared_ptr<const Batch> batch = prepareAll(attempts);
    // The shared pointer is captured by value, so the batch lives as long as the job does.
    auto task = DbConnection::userDatabase().transaction([batch](QSqlDatabase &db) { return writeAll(db, *batch); });
    const std::vector<std::optional<qint64>> ids = co_await std::move(task);
    // ids[i] belongs to attempts[i]. The second bound keeps the loop inside the vector should the
    // caller have shortened it during the wait.
    for (std::size_t i = 0; i < ids.size() && i < attempts.size(); ++i)
        if (ids[i])
            attempts[i].id = ids[i];
}

// Opens no transaction of its own, so the caller's must surround it for the list to be written as
// a whole. Take records for questions 5, 5 and 8, where only 8 has a row, id 40: the first
// inserts, say id 41, the second updates 41, the third updates 40, and the result is none, 41, 40.
std::vector<std::optional<qint64>> QuestionAttemptDb::writeAll(QSqlDatabase &db, const Batch &batch)
{
    const QString &owner = batch.owner;
    const QString &now = batch.now;
    const std::vector<Batch::Write> &writes = batch.writes;
    // The newest row of each question of the list, looked up once for the whole list.
    std::vector<qint64> questionIds;
    questionIds.reserve(writes.size());
    for (const Batch::Write &w : writes)
        questionIds.push_back(w.questionId);
    // Read before the first write, so it knows only rows stored earlier; the loop adds each row it
    // inserts.
    std::unordered_map<qint64, qint64> newest = newestRowsOf(db, owner, questionIds);
    std::vector<std::optional<qint64>> ids;
    ids.reserve(writes.size());
    // Each statement is prepared once for the whole list.
    QSqlQuery update = prepareSql(db, attemptUpdateSql);
    QSqlQuery insert = prepareSql(db, attemptInsertSql);
    for (const Batch::Write &w : writes) {
        const auto found = newest.find(w.questionId);
        if (found != newest.end()) {
            // Answer, correctness and time fill the SET list, owner and id the WHERE clause, as
            // attemptUpdateSql orders them.
            runPrepared(update, { w.answer, w.isCorrect, now, owner, found->second });
            ids.push_back(found->second);
        } else {
            runPrepared(insert, w.insert);
            // A later record of the same question in the list updates this row.
            newest.emplace(w.questionId, insert.lastInsertId().toLongLong());
            // An empty entry keeps the result as long as the list and tells the caller that this
            // record was inserted.
            ids.push_back(std::nullopt);
        }
    }
    return ids;
}

// The worker hands back the raw row, and the decoding into a record happens after the wait. A
// question without a row gives nullopt.
QCoro::Task<std::optional<QuestionAttempt>> QuestionAttemptDb::fetchByQuestionId(qint64 questionId) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    auto task = DbConnection::userDatabase().run(
        [owner, questionId](QSqlDatabase &db) { return findAttemptByQuestion(db, owner, questionId); });
    const std::optional<Row> row = co_await std::move(task);
    std::optional<QuestionAttempt> record;
    if (row)
        record = QuestionAttempt::fromJson(*row);
    co_return record;
}

// Makes no look-up, so calling it for a question that already has a row adds a second one. The
// look-ups by question then take the newest, while the counts and lists include both.
// updateOrCreate is the call that keeps one row per question.
QCoro::Task<> QuestionAttemptDb::create(QuestionAttempt attempt) const
{
    const QVariantList values =
        insertValues(ActiveUserService::instance().requiredLocalUserId(), attempt, currentDateTimeText());
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) { runSql(db, attemptInsertSql, values); });
    co_await std::move(task);
}

QCoro::Task<int> QuestionAttemptDb::update(QuestionAttempt attempt) const
{
    const QString owner = ActiveUserService::instance().requiredLocalUserId();
    // Checked before any job is queued, so a record without an id never reaches the database; the
    // exception surfaces where the task is awaited.
    if (!attempt.id)
        throw StateError(QStringLiteral("A question attempt without an id cannot be updated."));
    const QVariantList values { textValue(attempt.attempt), attempt.is_correct, currentDateTimeText(), owner,
                                *attempt.id };
    // Gives 0 when no row of this learner has the id, which is not treated as an error.
    auto task = DbConnection::userDatabase().run([values](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, attemptUpdateSql, values);
        return q.numRowsAffected();
    });
    const int changed = co_await std::move(task);
    co_return changed;
}

// Newest means highest id here, not latest answer: a row updated today keeps its old place, and
// may lie beyond the limit.
QCoro::Task<std::vector<QuestionAttempt>> QuestionAttemptDb::fetchAll() const
{
    auto task =
        select(QStringLiteral("SELECT * FROM question_attempt WHERE local_user_id = ? ORDER BY id DESC LIMIT ?"),
               { ActiveUserService::instance().requiredLocalUserId(), fetchAllLimit });
    auto records = co_await std::move(task);
    co_return records;
}

QCoro::Task<std::vector<QuestionAttempt>> QuestionAttemptDb::fetchByDateRange(QDateTime start, QDateTime end) const
{
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    // The dates are copied into the job, and the records are gathered there, so the visitor's
    // reference to the local vector stays valid for the whole read.
    auto task = DbConnection::userDatabase().run([learner, start, end](QSqlDatabase &db) {
        std::vector<QuestionAttempt> records;
        readDateRange(db, learner, start, end, [&records](const QuestionAttempt &a) { records.push_back(a); });
        return records;
    });
    auto records = co_await std::move(task);
    co_return records;
}

// The inner SELECT cuts from the newest end and the outer one turns the order round: of 10003 rows
// in range, the 3 oldest are left out and visit starts with the fourth. The bounds go through
// currentDateTimeText, as created_at does on insert, so both sides compare in one text form. visit
// runs on the thread of the job, so it must not touch state that belongs to another thread.
void QuestionAttemptDb::readDateRange(QSqlDatabase &db, const QString &learner, const QDateTime &start,
                                      const QDateTime &end, const std::function<void(const QuestionAttempt &)> &visit)
{
    // The newest rows of the range when it holds more than the cap, handed out oldest first.
    QSqlQuery q = runSql(db,
                         QStringLiteral("SELECT * FROM (SELECT * FROM question_attempt WHERE local_user_id = ? "
                                        "AND created_at >= ? AND created_at <= ? ORDER BY created_at DESC, id DESC "
                                        "LIMIT ?) ORDER BY created_at ASC, id ASC"),
                         { learner, currentDateTimeText(start), currentDateTimeText(end), dateRangeLimit });
    visitRecords<QuestionAttempt>(q, attemptTable(), visit);
}

// Counts rows, not answers given: answering a question again through updateOrCreate overwrites its
// row and leaves this number alone.
QCoro::Task<qint64> QuestionAttemptDb::getAttemptsByCourse(qint64 courseId) const
{
    auto task = count(QStringLiteral("SELECT COUNT(*) FROM question_attempt WHERE local_user_id = ? AND course_id = ?"),
                      { ActiveUserService::instance().requiredLocalUserId(), courseId });
    const qint64 n = co_await std::move(task);
    co_return n;
}

// Follows the latest stored answer, so a question that was right and is then answered wrongly
// drops out of the count.
QCoro::Task<qint64> QuestionAttemptDb::getCorrectAttemptsByCourse(qint64 courseId) const
{
    auto task = count(QStringLiteral("SELECT COUNT(*) FROM question_attempt WHERE local_user_id = ? AND course_id = ? "
                                     "AND is_correct = 1"),
                      { ActiveUserService::instance().requiredLocalUserId(), courseId });
    const qint64 n = co_await std::move(task);
    co_return n;
}

// Attempts stored without a topic match no topicId, since NULL equals nothing in SQL. The topic
// counts of a course can therefore add up to less than getAttemptsByCourse.
QCoro::Task<qint64> QuestionAttemptDb::getAttemptsByCourseTopic(qint64 courseId, qint64 topicId) const
{
    auto task = count(QStringLiteral("SELECT COUNT(*) FROM question_attempt WHERE local_user_id = ? AND course_id = ? "
                                     "AND topic_id = ?"),
                      { ActiveUserService::instance().requiredLocalUserId(), courseId, topicId });
    const qint64 n = co_await std::move(task);
    co_return n;
}

QCoro::Task<qint64> QuestionAttemptDb::getCorrectAttemptsByCourseTopic(qint64 courseId, qint64 topicId) const
{
    auto task = count(QStringLiteral("SELECT COUNT(*) FROM question_attempt WHERE local_user_id = ? AND course_id = ? "
                                     "AND topic_id = ? AND is_correct = 1"),
                      { ActiveUserService::instance().requiredLocalUserId(), courseId, topicId });
    const qint64 n = co_await std::move(task);
    co_return n;
}

// The statement has no ORDER BY, so callers must not rely on the order of the records.
QCoro::Task<std::vector<QuestionAttempt>> QuestionAttemptDb::fetchFailAttemptsByCourseTopic(qint64 courseId,
                                                                                            qint64 topicId) const
{
    auto task = select(QStringLiteral("SELECT * FROM question_attempt WHERE local_user_id = ? AND course_id = ? "
                                      "AND topic_id = ? AND is_correct = 0"),
                       { ActiveUserService::instance().requiredLocalUserId(), courseId, topicId });
    auto records = co_await std::move(task);
    co_return records;
}

// courseId serves twice: as a bound value of the DELETE and as the key of the topic analysis to
// drop.
QCoro::Task<int> QuestionAttemptDb::deleteByCourseTopic(qint64 courseId, qint64 topicId) const
{
    auto task = deleteThenDropAnalyses(
        QStringLiteral("DELETE FROM question_attempt WHERE local_user_id = ? AND course_id = ? AND topic_id = ?"),
        { ActiveUserService::instance().requiredLocalUserId(), courseId, topicId }, courseId);
    const int deleted = co_await std::move(task);
    co_return deleted;
}

// Also removes the course's rows without a topic, which deleteByCourseTopic cannot reach.
QCoro::Task<int> QuestionAttemptDb::deleteByCourse(qint64 courseId) const
{
    auto task =
        deleteThenDropAnalyses(QStringLiteral("DELETE FROM question_attempt WHERE local_user_id = ? AND course_id = ?"),
                               { ActiveUserService::instance().requiredLocalUserId(), courseId }, courseId);
    const int deleted = co_await std::move(task);
    co_return deleted;
}
