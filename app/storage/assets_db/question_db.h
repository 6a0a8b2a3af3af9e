#pragma once

#include "model/content/question.h"
#include "model/content/theory_question.h"

#include <QList>
#include <qcoro/qcorofwd.h>

#include <vector>

// Questions of the built-in content database (table questions). Keeps no state.
class QuestionDb
{
public:
    // Fails when there is no question with that id.
    QCoro::Task<Question> find(qint64 id) const;
    QCoro::Task<std::vector<Question>> getQuestionsForIds(QList<qint64> ids) const;
    QCoro::Task<std::vector<Question>> fetchQuestionsForCourseSessionId(qint64 courseSessionId) const;
    // The same rows read as theory questions (the options are ignored); the database has no
    // table of its own for them.
    QCoro::Task<std::vector<TheoryQuestion>> fetchTheoryQuestionsForCourseSessionId(qint64 courseSessionId) const;
};
