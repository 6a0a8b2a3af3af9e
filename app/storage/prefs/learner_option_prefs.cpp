/*
 * Stores the active learner's options, each under a key that PrefBox builds from the option's
 * name. The two switches are plain booleans handled by flag and setFlag, while the reminders are
 * one JSON text that maps each name to its list. Saving reminders writes the whole map, so a
 * caller changing one list must pass the others as well.
 */
#include "learner_option_prefs.h"

#include "pref_box.h"
#include "model/json/json_fields.h"
#include "model/practice/reminder_dto.h"
#include "storage/boxes/box.h"
#include "storage/storage_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

LearnerOptionPrefs::LearnerOptionPrefs(PrefBox &box)
    : _box(box)
{
}

QCoro::Task<bool> LearnerOptionPrefs::flag(QString name)
{
    const QString key = co_await _box.activeLearnerKey(name);
    const auto box = co_await _box.get();
    const BoxValue stored = box->get(key);
    // A null pointer reads as false, so a switch counts as on only when a stored true is found.
    const bool *flag = stored.as<bool>();
    co_return flag &&*flag;
}

QCoro::Task<> LearnerOptionPrefs::setFlag(QString name, bool value)
{
    const QString key = co_await _box.activeLearnerKey(name);
    const auto box = co_await _box.get();
    co_await box->put(key, value);
}

QCoro::Task<bool> LearnerOptionPrefs::showScorePrediction()
{
    const bool show = co_await flag(QStringLiteral("show_score_prediction"));
    co_return show;
}

QCoro::Task<> LearnerOptionPrefs::setScorePrediction(bool show)
{
    // The name must be the same as in showScorePrediction, or the getter would look under another
    // key.
    co_await setFlag(QStringLiteral("show_score_prediction"), show);
}

QCoro::Task<bool> LearnerOptionPrefs::disallowAppRatingPrompt()
{
    const bool disallow = co_await flag(QStringLiteral("disallow_app_rating_prompt"));
    co_return disallow;
}

QCoro::Task<> LearnerOptionPrefs::setDisallowAppRatingPrompt(bool disallow)
{
    co_await setFlag(QStringLiteral("disallow_app_rating_prompt"), disallow);
}

QCoro::Task<LearnerOptionPrefs::Reminders> LearnerOptionPrefs::reminders()
{
    const QString key = co_await _box.activeLearnerKey(QStringLiteral("reminders"));
    const auto box = co_await _box.get();
    Reminders result;
    const auto text = PrefBox::textOf(box->get(key));
    if (!text)
        co_return result;
    try {
        const Json json = parseJson(*text);
        if (!json.is_object())
            throw JsonFormatError(QStringLiteral("not a JSON object"));
        // A list that cannot be read throws and ends the loop, so one bad entry makes the whole
        // map read as none.
        for (auto it = json.begin(); it != json.end(); ++it)
            result[QString::fromStdString(it.key())] =
                jsonfields::readValue<std::vector<ReminderDto>>(it.value(), QString::fromStdString(it.key()));
    } catch (const std::exception &error) {
        qCWarning(lcStorage).noquote() << (QStringLiteral("The stored reminders are unreadable and read as none: %1")
                                               .arg(QString::fromUtf8(error.what())));
        // Lists read before the error are already in the result and are dropped here. The stored
        // text stays until setReminders writes a new one.
        result.clear();
    }
    co_return result;
}

QCoro::Task<> LearnerOptionPrefs::setReminders(Reminders reminders)
{
    const QString key = co_await _box.activeLearnerKey(QStringLiteral("reminders"));
    // Begun as an object so that an empty map is still stored as one; reminders() refuses a JSON
    // null.
    Json json = Json::object();
    for (const auto &[name, list] : reminders)
        json[name.toStdString()] = jsonfields::writeValue(list);
    const auto box = co_await _box.get();
    co_await box->put(key, QString::fromUtf8(jsonText(json)));
}
