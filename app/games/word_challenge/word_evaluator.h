#pragma once

#include "word_game_models.h"

#include <QString>

#include <vector>

// Marks a guess against the answer, letter by letter: exact matches first, then the answer's
// remaining letters go to the leftmost other copies in the guess; every other letter is absent.
class WordEvaluator
{
public:
    // Five marks. Fails with std::invalid_argument "Answer and guess must contain five letters."
    // when either text is not five characters long.
    std::vector<LetterEvaluation> evaluate(const QString &answer, const QString &guess) const;
};
