/*
 * Maps the kinds of study day to their stored names and converts study days and runs to and from
 * JSON. A Streak belongs to a StreakCount through an equal batch_reference, a plain text that is
 * not checked here. The kind is also carried as text, so streakTypeName and streakTypeFromName
 * translate it outside the record conversion.
 */
#include "streak.h"

#include "model/json/json_fields.h"

#include <array>

namespace {

// Both lookups below read this one table, so the two directions cannot disagree. The names are
// stored in records: changing one would leave existing rows with a name that no longer maps back.
// A new kind needs a row here and a larger array size.
const std::array<std::pair<StreakType, const char *>, 4> kStreakTypeNames { {
    { StreakType::exam, "exam" },
    { StreakType::flash_card, "flash_card" },
    { StreakType::read_novel_summary, "read_novel_summary" },
    { StreakType::study_note, "study_note" },
} };

}

QString streakTypeName(StreakType type)
{
    for (const auto &[value, name] : kStreakTypeNames) {
        if (value == type)
            return QString::fromLatin1(name);
    }
    // Reached only for a value without a row in the table; the result is a null text.
    return QString();
}

std::optional<StreakType> streakTypeFromName(const QString &name)
{
    // The match is exact and case-sensitive, so "Exam" gives nothing.
    for (const auto &[value, text] : kStreakTypeNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

QString toString(StreakType type)
{
    return QStringLiteral("StreakType.") + streakTypeName(type);
}

Streak::Streak(QString practice_type, QString date_reference, QString batch_reference)
    : practice_type(std::move(practice_type))
    , date_reference(std::move(date_reference))
    , batch_reference(std::move(batch_reference))
{
}

Streak Streak::fromJson(const Json &json)
{
    // practice_type is not checked against the known names, so a row with an unknown kind still
    // loads.
    const JsonReader r(json, QStringLiteral("Streak"));
    Streak streak(r.required<QString>("practice_type"), r.required<QString>("date_reference"),
                  r.required<QString>("batch_reference"));
    streak.created_at = r.optional<QString>("created_at");
    streak.id = r.optional<qint64>("id");
    return streak;
}

Json Streak::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("practice_type", practice_type)
        .put("date_reference", date_reference)
        .put("batch_reference", batch_reference)
        .take();
}

QString Streak::getReference(const QDateTime &at)
{
    // Uses the date-time's own calendar day without converting the zone. Times 00:10 and 23:50 of
    // one day give the same reference, and year-first text sorts by date.
    return at.toString(QStringLiteral("yyyy-MM-dd"));
}

StreakCount::StreakCount(qint64 count, QString start_date, QString end_date, QString batch_reference)
    : count(count)
    , start_date(std::move(start_date))
    , end_date(std::move(end_date))
    , batch_reference(std::move(batch_reference))
{
}

StreakCount StreakCount::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("StreakCount"));
    StreakCount run(r.required<qint64>("count"), r.required<QString>("start_date"), r.required<QString>("end_date"),
                    r.required<QString>("batch_reference"));
    run.created_at = r.optional<QString>("created_at");
    run.id = r.optional<qint64>("id");
    // A record without "active" counts as the current run, matching the field's default.
    run.active = r.value<qint64>("active", 1);
    return run;
}

Json StreakCount::toJson() const
{
    return JsonWriter()
        .put("created_at", created_at)
        .put("id", id)
        .put("count", count)
        .put("start_date", start_date)
        .put("end_date", end_date)
        .put("batch_reference", batch_reference)
        .put("active", active)
        .take();
}
