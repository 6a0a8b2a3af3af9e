#pragma once

#include "model/json/json_types.h"
#include "model/model.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The kinds of a study day; a Streak stores the value's name ("exam", ...) in practice_type.
enum class StreakType { exam, flash_card, read_novel_summary, study_note };

// "exam", "flash_card", "read_novel_summary" or "study_note".
QString streakTypeName(StreakType type);
// The value of a name, or nothing for an unknown name.
std::optional<StreakType> streakTypeFromName(const QString &name);
// "StreakType." followed by the name.
QString toString(StreakType type);

// One day on which the learner studied (a row of streak).
class Streak : public Model
{
public:
    Streak(QString practice_type, QString date_reference, QString batch_reference);

    std::optional<qint64> id;
    QString practice_type;
    QString date_reference;  // "yyyy-MM-dd"
    QString batch_reference; // the run's StreakCount.batch_reference

    static Streak fromJson(const Json &json);
    Json toJson() const;

    // The day of the date-time as "yyyy-MM-dd".
    static QString getReference(const QDateTime &at);
};

// A run of consecutive study days (a row of streak_count).
class StreakCount : public Model
{
public:
    StreakCount(qint64 count, QString start_date, QString end_date, QString batch_reference);

    std::optional<qint64> id;
    qint64 count;
    QString start_date; // "yyyy-MM-dd HH:mm:ss"
    QString end_date;   // "yyyy-MM-dd HH:mm:ss"
    QString batch_reference;
    qint64 active = 1; // 1 while the run is the current one

    static StreakCount fromJson(const Json &json);
    Json toJson() const;
};
