/*
 * Fills in the instruction and passage of questions in place, holding the papers it has read in a
 * map that lives for one call. Both the vector and the reader are used again after each wait, so
 * the caller must keep them alive, and the vector unchanged, until the task ends.
 */
#include "carry_paper_texts.h"

#include "content/readers/file_reader.h"
#include "model/content/course_session.h"

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

QCoro::Task<void> carryPaperTexts(std::vector<Question> &questions, qint64 courseId, FileReader &reader)
{
    std::map<qint64, std::optional<CourseSession>> papers;
    for (Question &question : questions) {
        auto known = papers.find(question.course_session_id);
        if (known == papers.end()) {
            auto read = reader.getCourseSession(courseId, question.course_session_id);
            known = papers.emplace(question.course_session_id, co_await std::move(read)).first;
        }
        question.instruction = question.getInstruction(known->second);
        question.passage = question.getPassage(known->second);
    }
}
