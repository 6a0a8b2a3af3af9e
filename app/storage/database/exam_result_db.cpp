/*
 * Turns exam results into rows and back, leaving the SQL text to ExamResultRows. A save splits the
 * result into one exam row and its subject rows, then copies back what the store settled. Look-ups
 * by reference or event rebuild the exam with its subjects, while the list reads give the exam
 * alone. The date range read builds its records inside the database job itself.
 */
#include "exam_result_db.h"

#include "active_package.h"
#include "db_connection.h"
#include "exam_result_rows.h"
#include "sql_statement.h"
#include "user_db_schema.h"
#include "model/json/json_fields.h"
#include "storage/database/row_records.h"
#include "storage/users/active_user_service.h"

#include <QScopeGuard>
#include <qcoro/qcorotask.h>

namespace {

using Row = ExamResultRows::Row;

// Gives none for a missing key, a JSON null or a value that is not a string, so nullable columns
// can be read without an exception.
std::optional<QString> optionalText(const Row &row, const char *key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// One result with its subject results; its number of questions is theirs summed.
std::optional<ExamResult> wholeResult(const std::optional<ExamResultRows::WholeExam> &whole)
{
    if (!whole)
        return std::nullopt;
    ExamResult result = ExamResult::fromSqliteDb(whole->exam);
    // The columns a save writes hold no question count, so it is rebuilt from zero: subjects with
    // 40 and 60 questions give 100, and an exam without subjects gives 0.
    result.num_of_questions = 0;
    for (const Row &row : whole->subjects) {
        result.examCourseResults.push_back(ExamCourseResult::fromSqliteDb(row));
        result.num_of_questions += result.examCourseResults.back().num_of_questions;
    }
    return result;
}

}

QCoro::Task<>
ExamResultDb::createExamResultAndChildren(ExamResult &result,
                                          std::function<void(QSqlDatabase &db, const QString &learner)> alsoWrite) const
{
    // Must come before the block below, which moves the subjects out of the result.
    std::vector<Row> subjects;
    subjects.reserve(result.examCourseResults.size());
    for (const ExamCourseResult &subject : result.examCourseResults)
        subjects.push_back(subject.toJson());
    // The exam row without its subjects, each encoded once above: they are set aside while the
    // result writes its own fields.
    Row exam;
    {
        std::vector<ExamCourseResult> ownSubjects = std::move(result.examCourseResults);
        // A moved-from vector has no guaranteed content; clearing it makes sure toJson sees no
        // subjects.
        result.examCourseResults.clear();
        // Restores the subjects when the block ends, even if toJson throws. The guard is declared
        // after ownSubjects and so is destroyed first, while the vector is still there to move
        // back.
        const auto giveBack = qScopeGuard([&] { result.examCourseResults = std::move(ownSubjects); });
        exam = result.toJson();
    }
    // The insert would ignore this key, but the row is also handed back in Saved and should hold
    // only the exam's own fields.
    exam.erase("examCourseResults");
    auto task = ExamResultRows().saveExam(std::move(exam), std::move(subjects), std::move(alsoWrite));
    const ExamResultRows::Saved saved = co_await std::move(task);
    if (saved.existed) {
        const Row &row = saved.row;
        // at() throws if the column is absent, whereas the two dates may be null and therefore go
        // through optionalText.
        result.id = row.at("id").get<qint64>();
        result.created_at = optionalText(row, "created_at");
        result.is_uploaded = row.at("is_uploaded").get<qint64>();
        result.uploaded_at = optionalText(row, "uploaded_at");
    } else {
        // Only the date is taken over here; the new row's id is not read back, so result.id keeps
        // the value it came with.
        result.created_at = optionalText(saved.row, "created_at");
    }
}

QCoro::Task<std::vector<ExamResult>> ExamResultDb::fetchAll(int limit) const
{
    auto task = ExamResultRows().latestExams(limit);
    const std::vector<Row> rows = co_await std::move(task);
    std::vector<ExamResult> records = toRecords<ExamResult>(rows, &ExamResult::fromSqliteDb);
    co_return records;
}

QCoro::Task<std::optional<ExamResult>> ExamResultDb::fetchByReference(QString reference) const
{
    auto task = ExamResultRows().examByReference(reference);
    const std::optional<ExamResultRows::WholeExam> whole = co_await std::move(task);
    std::optional<ExamResult> result = wholeResult(whole);
    co_return result;
}

QCoro::Task<std::optional<ExamResult>> ExamResultDb::fetchByEventId(qint64 eventId) const
{
    auto task = ExamResultRows().examByEventId(eventId);
    const std::optional<ExamResultRows::WholeExam> whole = co_await std::move(task);
    std::optional<ExamResult> result = wholeResult(whole);
    co_return result;
}

QCoro::Task<std::vector<ExamResult>> ExamResultDb::fetchByDateRange(QDateTime start, QDateTime end) const
{
    // Learner and contents are fixed before the job is queued, so a later switch of profile or
    // package does not change what it reads.
    const QString learner = ActiveUserService::instance().requiredLocalUserId();
    // No active package and a package without exam contents both become an empty list and end in
    // the same early return.
    const QList<int> contents = ActivePackage::instance().examContentIds().value_or(QList<int> {});
    if (contents.isEmpty())
        co_return std::vector<ExamResult> {};
    auto task = DbConnection::userDatabase().run([learner, contents, start, end](QSqlDatabase &db) {
        std::vector<ExamResult> records;
        readDateRange(db, learner, contents, start, end, [&records](const ExamResult &r) { records.push_back(r); });
        return records;
    });
    std::vector<ExamResult> records = co_await std::move(task);
    co_return records;
}

void ExamResultDb::readDateRange(QSqlDatabase &db, const QString &learner, const QList<int> &examContentIds,
                                 const QDateTime &start, const QDateTime &end,
                                 const std::function<void(const ExamResult &)> &visit)
{
    // Without ids the query's IN list would have no members, so the read stops before any SQL is
    // built.
    if (examContentIds.isEmpty())
        return;
    QSqlQuery q = ExamResultRows::rangeQuery(db, learner, examContentIds, start, end);
    visitRecords<ExamResult>(q, UserDbSchema::table(QStringLiteral("exam_result")), visit);
}

QCoro::Task<std::optional<QString>> ExamResultDb::markAsUploaded(std::optional<qint64> id, QString localUserId,
                                                                 QString reference) const
{
    auto task = ExamResultRows().markUploaded(id, localUserId, reference);
    const std::optional<QString> uploadedAt = co_await std::move(task);
    co_return uploadedAt;
}

QCoro::Task<Res<>> ExamResultDb::deleteById(qint64 id) const
{
    auto task = ExamResultRows().deleteExam(id);
    const bool deleted = co_await std::move(task);
    // A false answer covers an unknown id as well as an id that belongs to another learner.
    Res<> res = deleted ? Res<>::success(QStringLiteral("Record deleted successfully"))
                        : Res<> { false, QStringLiteral("Operation failed"), std::nullopt };
    co_return res;
}
