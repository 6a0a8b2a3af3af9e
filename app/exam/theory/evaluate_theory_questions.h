#pragma once

#include "process_theory_questions.h"

#include "model/content/theory_question.h"
#include "model/exam/question_activity.h"
#include "model/server/res.h"

#include <qcoro/qcorofwd.h>

#include <vector>

// Has the written answers of a theory exam marked: picks the non-blank answers (sent exactly as
// typed), sends them in one request and writes each returned mark and comment into the question's
// activity. Marks of questions outside the exam are ignored; activities that get no mark keep
// theirs. A reply that marks none of the sent questions is a failure, like no reply at all, so a
// pending result never becomes an evaluated one with nothing marked.
class EvaluateTheoryQuestions
{
public:
    explicit EvaluateTheoryQuestions(ProcessTheoryQuestions process = ProcessTheoryQuestions())
        : _process(process)
    {
    }

    // The answers worth sending, in question order: those whose activity holds an answer that is
    // not empty once leading and trailing white space is removed.
    static std::vector<EvaluateTheoryQuestionDto> answersToSend(const std::vector<TheoryQuestion> &questions,
                                                                const ActivityMap &activities);

    // Success "No questions were attempted" when nothing is worth sending (no request); failure
    // "No response found, please try again" when marking failed; else success "Questions
    // evaluated successfully". The activity map must outlive the task.
    QCoro::Task<Res<>> run(std::vector<TheoryQuestion> questions, SharedActivityMap activities);

private:
    ProcessTheoryQuestions _process;
};
