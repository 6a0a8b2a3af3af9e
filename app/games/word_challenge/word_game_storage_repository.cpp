/*
 * Keeps Word Challenge records as JSON text in the preference box and reads them back, all in
 * coroutines. Each access forms its key from the namespace, the active profile and a suffix;
 * readText, writeText and remove then do the work and log whatever is thrown inside them. Records
 * pass through encode on the way in and decode on the way out. The current practice game takes two
 * entries, the game and a pointer holding its puzzle id, which loadCurrentPracticeSession and
 * resetPractice follow.
 */
#include "word_game_storage_repository.h"

#include "model/json/json_fields.h"
#include "storage/boxes/box.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

namespace {

// SessionSuffix is completed by a puzzle id, the other three stand as they are. They are part of
// the stored keys, so changing one hides what was stored under it.
const QString SessionSuffix = QStringLiteral(":session:");
const QString PracticeSuffix = QStringLiteral(":current_practice");
const QString SettingsSuffix = QStringLiteral(":settings");
const QString StatisticsSuffix = QStringLiteral(":statistics");

// The key as far as it can be formed (without an active profile, its place stays marked).
QString keyFor(const QString &suffix)
{
    // Serves the log only. It must cope without a profile, since the lack of one may be the very
    // failure being reported.
    const std::optional<QString> &profile = ActiveUserService::instance().localUserId();
    return WordGameStorageRepository::Namespace + QLatin1Char(':')
        + (profile && !profile->isEmpty() ? *profile : QStringLiteral("<no active profile>")) + suffix;
}

// Takes the suffix and not the key, because the failed call may have stopped before its key was
// formed.
void logFailure(const QString &action, const QString &suffix, std::exception_ptr error)
{
    ErrorSink::report(QStringLiteral("Word Challenge storage: %1 \"%2\" failed: %3")
                          .arg(action, keyFor(suffix), describeException(error)));
}

// Absent text is normal and gives none without a log entry; text that does not parse or does not
// fit the record is logged. The caller gets none in both cases, and the stored text stays as it
// is.
template <typename Record>
std::optional<Record> decode(const std::optional<QString> &text, const QString &suffix)
{
    if (!text)
        return std::nullopt;
    try {
        return Record::fromJson(parseJson(*text));
    } catch (...) {
        logFailure(QStringLiteral("reading"), suffix, std::current_exception());
        return std::nullopt;
    }
}

QString encode(const Json &json)
{
    return QString::fromUtf8(jsonText(json));
}

} // namespace

QString WordGameStorageRepository::userNamespace()
{
    return Namespace + QLatin1Char(':') + ActiveUserService::instance().requiredLocalUserId();
}

// The suffix is taken by value because the coroutine may resume after the caller's argument is
// gone.
QCoro::Task<std::optional<QString>> WordGameStorageRepository::readText(QString suffix)
{
    try {
        // Formed before the first suspension, so a change of profile while the box is being
        // fetched does not send this call to the other profile's entry.
        const QString key = userNamespace() + suffix;
        const std::shared_ptr<Box> box = co_await PrefService::instance().getBox();
        const BoxValue value = box->get(key);
        // A value that is not a text gives none, without a log entry.
        if (const QString *text = value.as<QString>())
            co_return *text;
        co_return std::nullopt;
    } catch (...) {
        logFailure(QStringLiteral("reading"), suffix, std::current_exception());
        co_return std::nullopt;
    }
}

QCoro::Task<void> WordGameStorageRepository::writeText(QString suffix, QString text)
{
    try {
        const QString key = userNamespace() + suffix;
        const std::shared_ptr<Box> box = co_await PrefService::instance().getBox();
        // Awaited inside the try block, so that a failure of the write itself reaches the catch as
        // well.
        co_await box->put(key, text);
    } catch (...) {
        logFailure(QStringLiteral("writing"), suffix, std::current_exception());
    }
}

QCoro::Task<void> WordGameStorageRepository::remove(QString suffix)
{
    try {
        const QString key = userNamespace() + suffix;
        const std::shared_ptr<Box> box = co_await PrefService::instance().getBox();
        co_await box->remove(key);
    } catch (...) {
        logFailure(QStringLiteral("deleting"), suffix, std::current_exception());
    }
}

QCoro::Task<void> WordGameStorageRepository::saveSession(WordGameSession session)
{
    QString text;
    try {
        // This runs before writeText and so outside its try block; it needs its own to keep a
        // failure from reaching the caller.
        text = encode(session.toJson());
    } catch (...) {
        logFailure(QStringLiteral("writing"), SessionSuffix + session.puzzleId, std::current_exception());
        co_return;
    }
    // The game goes before the pointer, so a stop between the two leaves the pointer on the
    // earlier practice game and not on one that was still to be written.
    co_await writeText(SessionSuffix + session.puzzleId, text);
    if (session.mode == WordGameMode::practice)
        co_await writeText(PracticeSuffix, session.puzzleId);
}

QCoro::Task<std::optional<WordGameSession>> WordGameStorageRepository::loadSession(QString puzzleId)
{
    const QString suffix = SessionSuffix + puzzleId;
    const std::optional<QString> text = co_await readText(suffix);
    co_return decode<WordGameSession>(text, suffix);
}

QCoro::Task<std::optional<WordGameSession>> WordGameStorageRepository::loadCurrentPracticeSession()
{
    const std::optional<QString> puzzleId = co_await readText(PracticeSuffix);
    // No pointer gives none, and so does a pointer whose game is gone, through loadSession.
    if (!puzzleId)
        co_return std::nullopt;
    co_return co_await loadSession(*puzzleId);
}

QCoro::Task<void> WordGameStorageRepository::saveSettings(WordGameSettings settings)
{
    co_await writeText(SettingsSuffix, encode(settings.toJson()));
}

QCoro::Task<WordGameSettings> WordGameStorageRepository::loadSettings()
{
    const std::optional<QString> text = co_await readText(SettingsSuffix);
    co_return decode<WordGameSettings>(text, SettingsSuffix).value_or(WordGameSettings());
}

QCoro::Task<void> WordGameStorageRepository::saveStatistics(WordGameStatistics statistics)
{
    co_await writeText(StatisticsSuffix, encode(statistics.toJson()));
}

QCoro::Task<WordGameStatistics> WordGameStorageRepository::loadStatistics()
{
    const std::optional<QString> text = co_await readText(StatisticsSuffix);
    co_return decode<WordGameStatistics>(text, StatisticsSuffix).value_or(WordGameStatistics());
}

QCoro::Task<void> WordGameStorageRepository::clearStatistics()
{
    // Deletes the entry instead of writing zeros; loadStatistics then finds no text and returns a
    // default record.
    co_await remove(StatisticsSuffix);
}

QCoro::Task<void> WordGameStorageRepository::resetPractice()
{
    // The pointer is read first because it holds the id needed to delete the game. It is removed
    // last, so after a stop in between the reset can be repeated.
    const std::optional<QString> puzzleId = co_await readText(PracticeSuffix);
    if (puzzleId)
        co_await remove(SessionSuffix + *puzzleId);
    co_await remove(PracticeSuffix);
}
