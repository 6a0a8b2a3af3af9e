/*
 * Scores a guess in two passes over the five positions, sharing a count of the answer's letters
 * that were not matched exactly.
 */
#include "word_evaluator.h"

#include <QHash>

#include <stdexcept>

std::vector<LetterEvaluation> WordEvaluator::evaluate(const QString &answer, const QString &guess) const
{
    if (answer.size() != 5 || guess.size() != 5)
        throw std::invalid_argument("Answer and guess must contain five letters.");
    std::vector<LetterEvaluation> marks(5, LetterEvaluation::absent);
    QHash<QChar, int> unmatched;
    for (int i = 0; i < 5; ++i) {
        if (guess[i] == answer[i])
            marks[i] = LetterEvaluation::correct;
        else
            ++unmatched[answer[i]];
    }
    // Needs the finished counts of the first pass. With answer "apple" and guess "puppy", the
    // middle p is correct, the first p uses up the other one and the fourth letter is absent.
    for (int i = 0; i < 5; ++i) {
        if (marks[i] == LetterEvaluation::correct)
            continue;
        auto it = unmatched.find(guess[i]);
        if (it != unmatched.end() && it.value() > 0) {
            marks[i] = LetterEvaluation::present;
            --it.value();
        }
    }
    return marks;
}
