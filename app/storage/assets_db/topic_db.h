#pragma once

#include "model/content/topic.h"

#include <QList>
#include <qcoro/qcorofwd.h>

#include <vector>

// Topics of the built-in content database (table topics). Keeps no state.
class TopicDb
{
public:
    // Fails when there is no topic with that id.
    QCoro::Task<Topic> find(qint64 id) const;
    QCoro::Task<std::vector<Topic>> getTopicsForCourseId(qint64 courseId) const;
    QCoro::Task<std::vector<Topic>> getTopicsForCourseIds(QList<qint64> courseIds) const;
};
