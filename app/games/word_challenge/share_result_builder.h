#pragma once

#include <QString>
#include <QtGlobal>

struct WordGameSession;

// The text a learner shares after a game: title, puzzle, score, streak, then one row of mark
// symbols per guess (no letters).
class ShareResultBuilder
{
public:
    // appName heads the title (the application's display name).
    QString build(const QString &appName, qint64 puzzleNumber, const WordGameSession &session,
                  qint64 currentDailyStreak) const;
};
