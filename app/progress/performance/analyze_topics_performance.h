#pragma once

#include "model/content/topic.h"
#include "model/json/json_types.h"
#include "model/practice/user_performance.h"

#include <qcoro/qcorofwd.h>

#include <vector>

// The learner's tally of each topic of one subject: stored answers and correct ones in the topic,
// and the topic's own question count. Reads and writes no cache.
class AnalyzeTopicsPerformance
{
public:
    AnalyzeTopicsPerformance(qint64 courseId, std::vector<Topic> topics);

    // Topic id -> tally in topic order; queries run one after another.
    QCoro::Task<IdMap<UserPerformance>> run() const;

private:
    qint64 _courseId;
    std::vector<Topic> _topics;
};
