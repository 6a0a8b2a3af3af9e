#pragma once

#include "model/json/json_types.h"

#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// The records of the Word Challenge: one game (daily or practice) with its guesses and the marks
// of their letters, the learner's game settings and the statistics of finished games. They are
// plain values; the stored JSON is compact with the keys in the order written here, absent values
// as null (see word_game_models.cpp).

// Mark of one letter of a submitted guess. Stored by name; the order is the declaration order.
enum class LetterEvaluation { correct, hidden, present, absent };
enum class WordGameMode { daily, practice };
enum class WordGameStatus { notStarted, playing, won, lost };

QString letterEvaluationName(LetterEvaluation value);
QString wordGameModeName(WordGameMode value);
QString wordGameStatusName(WordGameStatus value);
// Fail with a JsonFormatError naming the key for a text that names no value.
LetterEvaluation letterEvaluationFromName(const QString &name, const QString &key);
WordGameMode wordGameModeFromName(const QString &name, const QString &key);
WordGameStatus wordGameStatusFromName(const QString &name, const QString &key);

// Local date-times of the stored games: written "yyyy-MM-ddTHH:mm:ss.zzz" (no zone), read with
// up to six fraction digits (a zone suffix, when present, is honoured and the time made local).
QString wordGameTimeText(const QDateTime &time);
std::optional<QDateTime> parseWordGameTime(const QString &text);

struct SubmittedWordGuess
{
    QString word;
    std::vector<LetterEvaluation> evaluations;

    static SubmittedWordGuess fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const SubmittedWordGuess &) const = default;
};

struct WordGameSession
{
    static constexpr qint64 SchemaVersion = 1;

    QString puzzleId;
    WordGameMode mode = WordGameMode::daily;
    qint64 answerIndex = 0;
    std::vector<SubmittedWordGuess> guesses;
    QString currentInput;
    WordGameStatus status = WordGameStatus::playing;
    QDateTime startedAt;
    std::optional<QDateTime> completedAt;
    bool statisticsCounted = false;

    int attempts() const { return int(guesses.size()); }
    bool isFinished() const { return status == WordGameStatus::won || status == WordGameStatus::lost; }

    // Fails with JsonFormatError ("Unsupported word game session version." for any schema version
    // but 1, an absent one included) or JsonTypeError.
    static WordGameSession fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const WordGameSession &) const = default;
};

struct WordGameSettings
{
    bool hapticsEnabled = true;
    bool highContrast = false;
    bool reducedMotion = false;
    bool instructionsSeen = false;

    static WordGameSettings fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const WordGameSettings &) const = default;
};

struct WordGameStatistics
{
    qint64 gamesPlayed = 0;
    qint64 gamesWon = 0;
    qint64 currentDailyStreak = 0;
    qint64 maximumDailyStreak = 0;
    // Won daily games by the number of attempts used (1 to 6).
    std::map<qint64, qint64> guessDistribution;
    qint64 practiceGamesPlayed = 0;
    std::optional<QString> lastCompletedDailyDate;

    // Percentage of daily games won, to the nearest whole number (halves away from zero).
    int winPercentage() const;

    // The statistics after one finished game, recorded on the date of dateKey ("yyyy-MM-dd"). A
    // practice game only counts as played; a daily game counts once per date.
    WordGameStatistics recordResult(int attempts, const QString &dateKey, WordGameMode mode, bool won) const;

    static WordGameStatistics fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const WordGameStatistics &) const = default;
};
