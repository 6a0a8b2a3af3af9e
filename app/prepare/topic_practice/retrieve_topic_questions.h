#pragma once

#include "model/content/question.h"
#include "model/content/topic.h"

#include <qcoro/qcorofwd.h>

#include <vector>

// More questions of one topic from the content server: GET api/topics/<id>/topic-questions
// ?number_of_questions=<n>. The questions belong to no installed paper (course_session_id 0) and
// serve one exam only. A failed request shows its sentence as a global message; anything that
// cannot be read gives no questions at all.
class RetrieveTopicQuestions
{
public:
    QCoro::Task<std::vector<Question>> run(Topic topic, int numberOfQuestions);
};
