/*
 * Reads questions rows through AssetDbRows, by id, by a list of ids or by course session. The rows
 * of a session can be had as Question or as TheoryQuestion records, depending on the type given to
 * toRecords().
 */
#include "question_db.h"

#include "asset_db_rows.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

namespace {
const QString questionsTable = QStringLiteral("questions");
}

QCoro::Task<Question> QuestionDb::find(qint64 id) const
{
    auto task = AssetDbRows::findById(questionsTable, id);
    const AssetDbRows::Row row = co_await std::move(task);
    Question question = Question::fromJson(row);
    co_return question;
}

QCoro::Task<std::vector<Question>> QuestionDb::getQuestionsForIds(QList<qint64> ids) const
{
    // Passed on to select() with the condition made beside it. Nothing here lines the rows up with
    // ids, so match results by their id, not by position.
    QVariantList values;
    const QString condition = AssetDbRows::membership(QStringLiteral("id"), ids, values);
    auto task = AssetDbRows::select(questionsTable, condition, values);
    const auto rows = co_await std::move(task);
    auto questions = toRecords<Question>(rows);
    co_return questions;
}

QCoro::Task<std::vector<Question>> QuestionDb::fetchQuestionsForCourseSessionId(qint64 courseSessionId) const
{
    auto task = AssetDbRows::select(questionsTable, QStringLiteral("\"course_session_id\" = ?"), { courseSessionId });
    const auto rows = co_await std::move(task);
    auto questions = toRecords<Question>(rows);
    co_return questions;
}

QCoro::Task<std::vector<TheoryQuestion>>
QuestionDb::fetchTheoryQuestionsForCourseSessionId(qint64 courseSessionId) const
{
    // Same condition as in fetchQuestionsForCourseSessionId(); keep the two alike.
    auto task = AssetDbRows::select(questionsTable, QStringLiteral("\"course_session_id\" = ?"), { courseSessionId });
    const auto rows = co_await std::move(task);
    auto questions = toRecords<TheoryQuestion>(rows);
    co_return questions;
}
