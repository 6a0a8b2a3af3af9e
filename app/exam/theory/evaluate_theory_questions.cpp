/*
 * Sends the written answers for marking and copies the returned marks into the shared activities.
 * run() filters the answers, remembers which ids it sent, waits for the marks and checks that at
 * least one belongs to those ids. The activities are written only after that check, so a failed
 * run leaves them as they were.
 */
#include "evaluate_theory_questions.h"

#include "exam/exam_log.h"

#include <qcoro/qcorotask.h>

#include <set>

std::vector<EvaluateTheoryQuestionDto>
EvaluateTheoryQuestions::answersToSend(const std::vector<TheoryQuestion> &questions, const ActivityMap &activities)
{
    std::vector<EvaluateTheoryQuestionDto> answers;
    for (const TheoryQuestion &question : questions) {
        const QuestionActivity *activity = activities.find(question.id);
        // Trimming serves the test alone: "  x " is sent with its blanks, while "   " is left out.
        if (!activity || !activity->attempt || activity->attempt->trimmed().isEmpty())
            continue;
        answers.push_back({ question.id, *activity->attempt });
    }
    return answers;
}

QCoro::Task<Res<>> EvaluateTheoryQuestions::run(std::vector<TheoryQuestion> questions, SharedActivityMap activities)
{
    std::vector<EvaluateTheoryQuestionDto> answers = answersToSend(questions, *activities);
    if (answers.empty())
        co_return Res<>::success(QStringLiteral("No questions were attempted"));
    // The ids are kept apart because the answers are moved into the request below and cannot be
    // read afterwards.
    std::set<qint64> sent;
    for (const EvaluateTheoryQuestionDto &answer : answers)
        sent.insert(answer.id);

    const std::vector<EvaluateTheoryQuestionResponseDto> marks = co_await _process.run(std::move(answers));
    bool markedSent = false;
    for (const EvaluateTheoryQuestionResponseDto &mark : marks)
        markedSent = markedSent || sent.count(mark.question_id) != 0;
    // An empty list fails without a warning here; marks that all belong to other questions are
    // logged first.
    if (!markedSent) {
        if (!marks.empty())
            qCWarning(lcExam) << "The theory marking reply marked none of the" << sent.size() << "answers sent.";
        co_return Res<>::fail();
    }
    // Marks are matched by question id, so their order and number need not agree with the answers
    // sent.
    for (const EvaluateTheoryQuestionResponseDto &mark : marks) {
        QuestionActivity *activity = activities->find(mark.question_id);
        if (!activity)
            continue;
        activity->score = double(mark.score);
        activity->comment = mark.comment;
    }
    co_return Res<>::success(QStringLiteral("Questions evaluated successfully"));
}
