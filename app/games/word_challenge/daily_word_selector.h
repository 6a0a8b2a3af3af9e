#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The daily puzzle: the same word on every installation for a given local date. Puzzle 1 is
// 1 January 2025; the day's answer is a stable hash of the date key and a fixed suffix, modulo the
// number of answers. The shipped answer list is therefore frozen: changing it moves later days.
class DailyWordSelector
{
public:
    static inline const QString SelectionSuffix = QStringLiteral("tutorella-word-challenge-v1");
    static inline const QDate PuzzleEpoch = QDate(2025, 1, 1);

    // "yyyy-MM-dd" of the local calendar date.
    static QString dateKey(const QDateTime &localTime);
    static QString dateKey(const QDate &date);
    // "daily-" + the date key.
    static QString getPuzzleId(const QDateTime &localTime);
    // Calendar days since the epoch date plus one (a daylight-saving change moves nothing).
    static qint64 getPuzzleNumber(const QDateTime &localTime);
    // Fails with std::invalid_argument "The answer list cannot be empty." when answerCount < 1.
    static qint64 selectAnswerIndex(qint64 answerCount, const QDateTime &localTime);

    // 32-bit FNV-1a over the UTF-16 code units, kept to 31 bits after every unit.
    static quint32 stableHash(const QString &text);
};
