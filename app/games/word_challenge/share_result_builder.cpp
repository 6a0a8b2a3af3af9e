/*
 * Builds the shared text line by line from a session, reading only the marks of its guesses and
 * never their words.
 */
#include "share_result_builder.h"

#include "word_game_models.h"

#include <QStringList>

QString ShareResultBuilder::build(const QString &appName, qint64 puzzleNumber, const WordGameSession &session,
                                  qint64 currentDailyStreak) const
{
    QStringList lines;
    lines.append(appName + QStringLiteral(" Word Challenge"));
    lines.append(session.mode == WordGameMode::daily ? QStringLiteral("Daily Puzzle #") + QString::number(puzzleNumber)
                                                     : QStringLiteral("Practice Puzzle"));
    // A session that is not won shows "X/6", whether it was lost or is still being played.
    lines.append(session.status == WordGameStatus::won ? QString::number(session.attempts()) + QStringLiteral("/6")
                                                       : QStringLiteral("X/6"));
    // A streak of zero leaves the line out altogether.
    if (currentDailyStreak >= 1)
        lines.append(QStringLiteral("\U0001F525 ") + QString::number(currentDailyStreak)
                     + QStringLiteral(" day streak"));
    // The empty entry becomes a blank line between the heading and the rows of marks.
    lines.append(QString());
    for (const SubmittedWordGuess &guess : session.guesses) {
        QString row;
        for (LetterEvaluation mark : guess.evaluations) {
            // A mark other than correct or present gets the white square.
            if (mark == LetterEvaluation::correct)
                row += QStringLiteral("\u2705");
            else if (mark == LetterEvaluation::present)
                row += QStringLiteral("\U0001F7E7");
            else
                row += QStringLiteral("\u2B1C");
        }
        lines.append(row);
    }
    return lines.join(QLatin1Char('\n'));
}
