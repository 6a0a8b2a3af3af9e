/*
 * Finds the question behind each activity by reading the activity's paper once and searching it
 * for the id. The lists stay in the loader's members, apart for objective and theory questions, so
 * one loader can serve several subjects without reading a paper again. The activity map is walked
 * across waits, so the caller must keep it alive and unchanged until the task ends.
 */
#include "load_questions_from_activities.h"

#include "content/readers/file_reader.h"
#include "model/content/course.h"
#include "support/errors.h"

#include <qcoro/qcorotask.h>

QCoro::Task<std::vector<Question>> LoadQuestionsFromActivities::run(const ActivityMap &activities, const Course &course,
                                                                    FileReader &reader)
{
    std::vector<Question> found;
    found.reserve(activities.size());
    for (const auto &[questionId, activity] : activities) {
        const qint64 paper = activity.course_session_id;
        // The paper is entered only after its read has finished, so a read that fails leaves no
        // empty list behind and a later call reads it again.
        if (!_questions.count(paper)) {
            auto read = reader.listQuestions(paper);
            std::vector<Question> list = co_await std::move(read);
            _questions.emplace(paper, std::move(list));
        }
        const std::vector<Question> &list = _questions.at(paper);
        const auto it =
            std::find_if(list.begin(), list.end(), [id = questionId](const Question &q) { return q.id == id; });
        // One missing question fails the whole run, so a finished run gives exactly one question
        // for each activity, at the same place as in the map.
        if (it == list.end())
            throw StateError(
                QStringLiteral("Question %1 of %2 is no longer in its paper.").arg(questionId).arg(course.course_code));
        found.push_back(*it);
    }
    co_return found;
}

QCoro::Task<std::vector<TheoryQuestion>>
LoadQuestionsFromActivities::runForTheory(const ActivityMap &activities, const Course &course, FileReader &reader)
{
    Q_UNUSED(course);
    std::vector<TheoryQuestion> found;
    for (const auto &[questionId, activity] : activities) {
        const qint64 paper = activity.course_session_id;
        if (!_theoryQuestions.count(paper)) {
            auto read = reader.listTheoryQuestions(paper);
            std::vector<TheoryQuestion> list = co_await std::move(read);
            _theoryQuestions.emplace(paper, std::move(list));
        }
        const std::vector<TheoryQuestion> &list = _theoryQuestions.at(paper);
        const auto it =
            std::find_if(list.begin(), list.end(), [id = questionId](const TheoryQuestion &q) { return q.id == id; });
        // The result can be shorter than the map here: activities 4, 5 and 6 with question 5 gone
        // give two questions, so places in the two must not be matched by index.
        if (it != list.end())
            found.push_back(*it);
    }
    co_return found;
}
