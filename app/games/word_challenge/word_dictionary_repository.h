#pragma once

#include "support/errors.h"
#include "word_dictionary_validation.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <qcoro/qcorofwd.h>

#include <memory>

// The words of the Word Challenge, built once per load: the answers in file order (a game's
// answerIndex indexes them) and every word accepted as a guess (accepted guesses and answers).
struct WordDictionary
{
    QStringList answers;
    QSet<QString> acceptedWords;
};

// A word list asset that is not an array of valid words.
class WordListFormatError : public AppError
{
public:
    using AppError::AppError;
};

// Loads the two word list assets from the asset folder, validates them and keeps the dictionary
// for the life of the repository (one per game page). A failed load keeps nothing, so the next
// load reads the assets again.
class WordDictionaryRepository
{
public:
    static inline const QString AnswersAsset = QStringLiteral("assets/word_challenge/answer_words.json");
    static inline const QString AcceptedGuessesAsset = QStringLiteral("assets/word_challenge/accepted_guesses.json");

    // Fails with AppError when an asset cannot be read, WordListFormatError when its top level is
    // not an array, an entry is not a text, or the lists break a rule (the first fault only).
    QCoro::Task<std::shared_ptr<const WordDictionary>> load();

    // The same work without the cache, synchronous (benchmarks and the load itself).
    static std::shared_ptr<const WordDictionary> read(const WordDictionaryValidation &validation);
    // The entries of one word list asset.
    static QStringList loadWords(const QString &assetPath);

private:
    WordDictionaryValidation _validation;
    std::shared_ptr<const WordDictionary> _cached;
};
