/*
 * Reads topics rows through AssetDbRows and turns them into Topic records, by id, for one course
 * or for several courses in a single query.
 */
#include "topic_db.h"

#include "asset_db_rows.h"
#include "model/json/json_fields.h"

#include <qcoro/qcorotask.h>

namespace {
const QString topicsTable = QStringLiteral("topics");
}

QCoro::Task<Topic> TopicDb::find(qint64 id) const
{
    auto task = AssetDbRows::findById(topicsTable, id);
    const AssetDbRows::Row row = co_await std::move(task);
    Topic topic = Topic::fromJson(row);
    co_return topic;
}

QCoro::Task<std::vector<Topic>> TopicDb::getTopicsForCourseId(qint64 courseId) const
{
    auto task = AssetDbRows::select(topicsTable, QStringLiteral("\"course_id\" = ?"), { courseId });
    const auto rows = co_await std::move(task);
    auto topics = toRecords<Topic>(rows);
    co_return topics;
}

QCoro::Task<std::vector<Topic>> TopicDb::getTopicsForCourseIds(QList<qint64> courseIds) const
{
    // Starts empty and travels with the condition: membership() gets it first, then select(), so
    // the two calls cannot change places. The topics come back as one flat list, to be grouped by
    // course_id.
    QVariantList values;
    const QString condition = AssetDbRows::membership(QStringLiteral("course_id"), courseIds, values);
    auto task = AssetDbRows::select(topicsTable, condition, values);
    const auto rows = co_await std::move(task);
    auto topics = toRecords<Topic>(rows);
    co_return topics;
}
