/*
 * Stores the plan settings as JSON text in one cache row under a fixed key, where a missing row
 * and an unreadable one both read as no settings and a save writes the whole record.
 */
#include "study_plan_repository.h"

#include "model/json/json_fields.h"
#include "model/practice/cache.h"
#include "progress_log.h"
#include "storage/practice/cache_db.h"

#include <qcoro/qcorotask.h>

QString StudyPlanRepository::cacheKey()
{
    return QStringLiteral("personalized_daily_study_plan_settings");
}

QCoro::Task<std::optional<StudyPlanSettings>> StudyPlanRepository::getSettings() const
{
    // Stands outside the try block, so a database error reaches the caller instead of being logged
    // as bad settings.
    const std::optional<Cache> row = co_await CacheDb().fetchByKey(cacheKey(), CacheScope::user);
    if (!row)
        co_return std::nullopt;
    try {
        co_return StudyPlanSettings::fromJson(parseJson(row->value));
    } catch (const AppError &e) {
        qCWarning(lcProgress) << "Study plan: the stored settings cannot be read:" << e.message();
    } catch (const std::exception &e) {
        qCWarning(lcProgress) << "Study plan: the stored settings cannot be read:" << e.what();
    }
    co_return std::nullopt;
}

QCoro::Task<void> StudyPlanRepository::saveSettings(StudyPlanSettings settings) const
{
    Cache row(cacheKey(), QString::fromUtf8(jsonText(settings.toJson())));
    co_await CacheDb().create(std::move(row), CacheScope::user);
}
