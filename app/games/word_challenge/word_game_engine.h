#pragma once

#include "word_dictionary_repository.h"
#include "word_evaluator.h"
#include "word_game_models.h"
#include "word_game_storage_repository.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The state and rules of one Word Challenge page: the dictionary, the learner's statistics and
// settings, the game shown (daily or practice), typing, submission with its letter-by-letter
// reveal, and recording of finished games. Every change is stored as it happens.
//
// It is held by a shared pointer, and each operation keeps it alive until the operation ends: the
// page's controller (WordGameController) may go away during a submission, which then still
// records and stores its result, only without notifying (dispose()).
class WordGameEngine : public std::enable_shared_from_this<WordGameEngine>
{
public:
    static inline const QString LoadFailedMessage =
        QStringLiteral("Word Challenge could not load. Please close the game and try again.");
    static constexpr int RevealStepMs = 110;

    static std::shared_ptr<WordGameEngine> create();

    // Called after every change while not disposed.
    void setListener(std::function<void()> listener) { _listener = std::move(listener); }

    QCoro::Task<void> initialize();
    QCoro::Task<void> switchMode(WordGameMode mode);
    QCoro::Task<void> startNewPractice();
    QCoro::Task<void> addLetter(QString letter);
    QCoro::Task<void> deleteLetter();
    // True when the guess was accepted. The reveal waits 110 ms a letter unless motion is reduced
    // (the learner's setting, or animationsDisabled from the platform).
    QCoro::Task<bool> submitGuess(bool animationsDisabled);
    QCoro::Task<void> clearStatistics();
    QCoro::Task<void> resetPractice();
    QCoro::Task<void> updateSettings(WordGameSettings settings);
    QCoro::Task<void> markInstructionsSeen();
    // The share text of the game shown; empty without one.
    QString buildShareText() const;
    void dispose();

    // Today's puzzle number, whatever game is shown.
    qint64 puzzleNumber() const;
    // The best mark each letter has had in the game shown (correct > present > absent > hidden).
    std::map<QChar, LetterEvaluation> keyboardEvaluations() const;
    // The answer of the game shown (empty without a game or dictionary).
    QString answer() const;

    const std::shared_ptr<const WordDictionary> &dictionary() const { return _dictionary; }
    const std::optional<WordGameSession> &currentSession() const { return _session; }
    const WordGameStatistics &statistics() const { return _statistics; }
    const WordGameSettings &settings() const { return _settings; }
    bool isLoading() const { return _isLoading; }
    const std::optional<QString> &errorMessage() const { return _errorMessage; }
    const std::optional<QString> &feedbackMessage() const { return _feedbackMessage; }
    int revealStep() const { return _revealStep; }
    bool isSubmitting() const { return _isSubmitting; }
    int invalidGuessCount() const { return _invalidGuessCount; }
    bool isDisposed() const { return _isDisposed; }

    // Whether a stored game can be shown: mode (and puzzle id when given), answer index, guesses,
    // input, marks and status all agree with the dictionary.
    bool isValidSession(const std::optional<WordGameSession> &session, WordGameMode mode,
                        const std::optional<QString> &puzzleId = std::nullopt) const;
    // The game with every guess marked anew by the current rule (the same game when nothing changed).
    std::optional<WordGameSession> upgradeEvaluations(const std::optional<WordGameSession> &session) const;

private:
    WordGameEngine() = default;

    void notify();
    // Makes a game loaded from storage the one shown: its newest row shows its marks.
    void showLoaded(WordGameSession session);
    QCoro::Task<void> loadDaily();
    QCoro::Task<void> loadOrStartPractice();
    QCoro::Task<bool> reject(QString message);
    QCoro::Task<void> recordCompletedGame(WordGameSession game);
    // The text that refuses a submission of guess, empty when it can be checked.
    QString rejectionOf(const QString &guess) const;
    void lightHaptic();

    WordDictionaryRepository _dictionaries;
    WordGameStorageRepository _storage;
    WordEvaluator _evaluator;
    std::function<void()> _listener;

    std::shared_ptr<const WordDictionary> _dictionary;
    std::optional<WordGameSession> _session;
    WordGameStatistics _statistics;
    WordGameSettings _settings;
    bool _isLoading = true;
    std::optional<QString> _errorMessage;
    std::optional<QString> _feedbackMessage;
    int _revealStep = 0;
    bool _isSubmitting = false;
    int _invalidGuessCount = 0;
    bool _isDisposed = false;
};
