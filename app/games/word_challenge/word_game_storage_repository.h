#pragma once

#include "word_game_models.h"

#include <QString>
#include <qcoro/qcorofwd.h>

#include <optional>

// Keeps the Word Challenge's games, settings and statistics in the preference box, under the
// namespace "word_challenge_v1:" + the active profile id (worked out anew on every call, so each
// profile sees only its own). Nothing here fails: a failed write is lost, a failed read gives none
// or the defaults; every such failure is logged with its key and cause (ErrorSink), never shown.
class WordGameStorageRepository
{
public:
    static inline const QString Namespace = QStringLiteral("word_challenge_v1");

    // Stores the game under ":session:" + its puzzle id; a practice game also becomes the current
    // practice game.
    QCoro::Task<void> saveSession(WordGameSession session);
    QCoro::Task<std::optional<WordGameSession>> loadSession(QString puzzleId);
    QCoro::Task<std::optional<WordGameSession>> loadCurrentPracticeSession();
    QCoro::Task<void> saveSettings(WordGameSettings settings);
    QCoro::Task<WordGameSettings> loadSettings();
    QCoro::Task<void> saveStatistics(WordGameStatistics statistics);
    QCoro::Task<WordGameStatistics> loadStatistics();
    QCoro::Task<void> clearStatistics();
    // Deletes the current practice game and the pointer to it.
    QCoro::Task<void> resetPractice();

private:
    static QString userNamespace();
    static QCoro::Task<std::optional<QString>> readText(QString suffix);
    static QCoro::Task<void> writeText(QString suffix, QString text);
    static QCoro::Task<void> remove(QString suffix);
};
