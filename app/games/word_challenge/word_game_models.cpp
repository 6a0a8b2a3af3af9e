/*
 * Turns the Word Challenge's games, settings and statistics into JSON and back, and works out the
 * statistics that follow a finished game. Enum values travel as names through the two lookup
 * templates and the name tables, and the times of a game pass through wordGameTimeText and
 * parseWordGameTime. Each fromJson fills a local record and returns it only at the end, so a
 * failure throws and leaves no half-read record behind. recordResult changes a copy too, so a game
 * counts only if the caller keeps the returned statistics.
 */
#include "word_game_models.h"

#include "model/json/json_fields.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// Uses the enum's number as the index into its name table, so the table must follow the
// declaration order. A value outside the table gives a null string instead of a read past the end;
// a negative one becomes a huge size_t and fails the same test.
template <typename E, std::size_t N>
QString nameOf(E value, const char *const (&names)[N])
{
    const auto index = static_cast<std::size_t>(value);
    return index < N ? QString::fromLatin1(names[index]) : QString();
}

// Looks for an exact, case-sensitive match and turns its position back into the enum: in modeNames
// "practice" stands at 1, which gives WordGameMode::practice. The key serves only the error text.
template <typename E, std::size_t N>
E valueOf(const QString &name, const char *const (&names)[N], const QString &key)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i]))
            return static_cast<E>(i);
    }
    throw JsonFormatError(QStringLiteral("JSON key \"%1\": \"%2\" names no value").arg(key, name));
}

// These names are the stored form of the enums. Renaming one makes games stored under the old name
// unreadable, and an order that differs from the enum pairs names with the wrong values.
const char *const evaluationNames[] = { "correct", "hidden", "present", "absent" };
const char *const modeNames[] = { "daily", "practice" };
const char *const statusNames[] = { "notStarted", "playing", "won", "lost" };

// Adds a second failure to those of the reader: a text that is present but that parseWordGameTime
// cannot read also throws.
QDateTime requiredTime(const JsonReader &reader, const char *key)
{
    const QString text = reader.required<QString>(key);
    const std::optional<QDateTime> time = parseWordGameTime(text);
    if (!time)
        throw JsonFormatError(
            QStringLiteral("JSON key \"%1\": \"%2\" is not a date and time").arg(QLatin1String(key), text));
    return *time;
}

} // namespace

QString letterEvaluationName(LetterEvaluation value)
{
    return nameOf(value, evaluationNames);
}
QString wordGameModeName(WordGameMode value)
{
    return nameOf(value, modeNames);
}
QString wordGameStatusName(WordGameStatus value)
{
    return nameOf(value, statusNames);
}

LetterEvaluation letterEvaluationFromName(const QString &name, const QString &key)
{
    return valueOf<LetterEvaluation>(name, evaluationNames, key);
}
WordGameMode wordGameModeFromName(const QString &name, const QString &key)
{
    return valueOf<WordGameMode>(name, modeNames, key);
}
WordGameStatus wordGameStatusFromName(const QString &name, const QString &key)
{
    return valueOf<WordGameStatus>(name, statusNames, key);
}

QString wordGameTimeText(const QDateTime &time)
{
    // The text carries no zone, so the time is made local first; a UTC time written as it stands
    // would be read back as local and be off by the zone's offset.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

std::optional<QDateTime> parseWordGameTime(const QString &text)
{
    // Date, "T" or a space, time with seconds and up to six fraction digits, then optionally "Z"
    // or an offset (+hh:mm, +hhmm, +hh).
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,6}))?)?"
                       "(Z|[+-]\\d{2}(?::?\\d{2})?)?$"));
    // Groups 1 to 3 hold the date, 4 to 6 the time, 7 the fraction and 8 the zone. An optional
    // group that took no part is captured as an empty string.
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    QString fraction = match.captured(7);
    // Padding to six digits before keeping three gives each digit its place value: "5" becomes
    // "500000" and so 500 ms, not 5. Digits beyond the millisecond are cut, not rounded: "123956"
    // gives 123.
    const int millis = fraction.isEmpty() ? 0 : fraction.leftJustified(6, QLatin1Char('0')).left(3).toInt();
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), millis);
    // The pattern checks only the shape, so a month 13 or an hour 25 gets this far and is turned
    // away here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = match.captured(8);
    // Without a suffix the text is taken as local time, which is the form wordGameTimeText writes.
    if (zone.isEmpty())
        return QDateTime(date, time);
    int offsetSeconds = 0;
    if (zone != QLatin1String("Z")) {
        // Dropping the colon makes +05:30 and +0530 alike: "0530" gives 5 * 3600 + 30 * 60 = 19800
        // seconds. An offset of hours only, such as +05, skips the minutes.
        const QString digits = QString(zone.mid(1)).remove(QLatin1Char(':'));
        offsetSeconds = digits.left(2).toInt() * 3600 + (digits.size() > 2 ? digits.mid(2).toInt() * 60 : 0);
        // The sign applies to the whole sum, so -05:30 gives -19800 and not five hours back plus
        // thirty minutes forward.
        if (zone.startsWith(QLatin1Char('-')))
            offsetSeconds = -offsetSeconds;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSeconds).toLocalTime();
}

// Absent keys give an empty word and no marks, while a single unknown mark name throws and rejects
// the whole guess.
SubmittedWordGuess SubmittedWordGuess::fromJson(const Json &json)
{
    const JsonReader reader(json, QStringLiteral("guess"));
    SubmittedWordGuess guess;
    guess.word = reader.value<QString>("word", QString());
    for (const QString &name : reader.value<std::vector<QString>>("evaluations", {}))
        guess.evaluations.push_back(letterEvaluationFromName(name, QStringLiteral("evaluations")));
    return guess;
}

Json SubmittedWordGuess::toJson() const
{
    std::vector<QString> names;
    names.reserve(evaluations.size());
    for (LetterEvaluation value : evaluations)
        names.push_back(letterEvaluationName(value));
    return JsonWriter().put("word", word).put("evaluations", names).take();
}

WordGameSession WordGameSession::fromJson(const Json &json)
{
    const JsonReader reader(json, QStringLiteral("word game session"));
    // Tested before the other fields, so a record of another layout is refused for its version and
    // not for some key it lacks. The default 0 differs from SchemaVersion, which is what refuses
    // an absent version.
    if (reader.value<qint64>("schemaVersion", 0) != SchemaVersion)
        throw JsonFormatError(QStringLiteral("Unsupported word game session version."));
    WordGameSession session;
    session.puzzleId = reader.required<QString>("puzzleId");
    session.mode = wordGameModeFromName(reader.required<QString>("mode"), QStringLiteral("mode"));
    session.answerIndex = reader.required<qint64>("answerIndex");
    session.guesses = reader.value<std::vector<SubmittedWordGuess>>("guesses", {});
    session.currentInput = reader.value<QString>("currentInput", QString());
    session.status = wordGameStatusFromName(reader.required<QString>("status"), QStringLiteral("status"));
    session.startedAt = requiredTime(reader, "startedAt");
    if (reader.has("completedAt"))
        session.completedAt = requiredTime(reader, "completedAt");
    session.statisticsCounted = reader.value<bool>("statisticsCounted", false);
    return session;
}

Json WordGameSession::toJson() const
{
    // The time becomes text inside an optional, so the key is written for an unfinished game as
    // well.
    std::optional<QString> completed;
    if (completedAt)
        completed = wordGameTimeText(*completedAt);
    return JsonWriter()
        .put("schemaVersion", SchemaVersion)
        .put("puzzleId", puzzleId)
        .put("mode", wordGameModeName(mode))
        .put("answerIndex", answerIndex)
        .put("guesses", guesses)
        .put("currentInput", currentInput)
        .put("status", wordGameStatusName(status))
        .put("startedAt", wordGameTimeText(startedAt))
        .put("completedAt", completed)
        .put("statisticsCounted", statisticsCounted)
        .take();
}

// The defaults repeat the member initialisers of the struct, so an empty object reads as equal to
// a new WordGameSettings. A default changed in one place must be changed in the other.
WordGameSettings WordGameSettings::fromJson(const Json &json)
{
    const JsonReader reader(json, QStringLiteral("word game settings"));
    WordGameSettings settings;
    settings.hapticsEnabled = reader.value<bool>("hapticsEnabled", true);
    settings.highContrast = reader.value<bool>("highContrast", false);
    settings.reducedMotion = reader.value<bool>("reducedMotion", false);
    settings.instructionsSeen = reader.value<bool>("instructionsSeen", false);
    return settings;
}

Json WordGameSettings::toJson() const
{
    return JsonWriter()
        .put("hapticsEnabled", hapticsEnabled)
        .put("highContrast", highContrast)
        .put("reducedMotion", reducedMotion)
        .put("instructionsSeen", instructionsSeen)
        .take();
}

int WordGameStatistics::winPercentage() const
{
    // Without this test 0 / 0 would give NaN, whose conversion to int is undefined. As an example,
    // 2 wins in 3 games give 66.67 and so 67.
    if (gamesPlayed == 0)
        return 0;
    return int(std::round(double(gamesWon) / double(gamesPlayed) * 100.0));
}

namespace {

// The calendar date of a date key "yyyy-MM-dd" (digits only, a real date), else none.
std::optional<QDate> tryCalendarDate(const QString &key)
{
    const QStringList parts = key.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    int numbers[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const QString &part = parts[i];
        // toInt alone would also accept a sign or surrounding spaces, and isDigit alone the digits
        // of other scripts, hence the limit of 128.
        if (part.isEmpty()
            || !std::all_of(part.begin(), part.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; }))
            return std::nullopt;
        numbers[i] = part.toInt(&ok);
        // With digits only, this fails just for a number too large for an int.
        if (!ok)
            return std::nullopt;
    }
    const QDate date(numbers[0], numbers[1], numbers[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

WordGameStatistics WordGameStatistics::recordResult(int attempts, const QString &dateKey, WordGameMode mode,
                                                    bool won) const
{
    WordGameStatistics next = *this;
    // Practice leaves before the date and streak are looked at, so it can neither use up the day's
    // result nor break a streak.
    if (mode == WordGameMode::practice) {
        ++next.practiceGamesPlayed;
        return next;
    }
    // Compares the key as text with the last counted one; a second result for it returns the
    // statistics unchanged, whether won or lost.
    if (lastCompletedDailyDate && *lastCompletedDailyDate == dateKey)
        return next;

    // A lost game keeps this 0 and so ends the streak.
    qint64 streak = 0;
    if (won) {
        const std::optional<QDate> previous =
            lastCompletedDailyDate ? tryCalendarDate(*lastCompletedDailyDate) : std::nullopt;
        // A key that is no real date gives none, and the win then starts a new streak of 1. With a
        // streak of 4 last counted on 31 March, a win on 1 April gives 5, but one on 2 April gives
        // 1.
        const std::optional<QDate> current = tryCalendarDate(dateKey);
        // Calendar days, not 24-hour spans: a daylight-saving change does not break a streak.
        streak = previous && current && previous->daysTo(*current) == 1 ? currentDailyStreak + 1 : 1;
    }
    // A win with attempts outside 1 to 6 still counts in gamesWon but gets no entry here, so the
    // entries can add up to less than gamesWon.
    if (won && attempts >= 1 && attempts <= 6)
        ++next.guessDistribution[attempts];
    ++next.gamesPlayed;
    if (won)
        ++next.gamesWon;
    next.currentDailyStreak = streak;
    next.maximumDailyStreak = std::max(maximumDailyStreak, streak);
    // A lost day is kept as well. A win on the day after it is then one day apart, and the streak
    // goes from 0 to 1.
    next.lastCompletedDailyDate = dateKey;
    return next;
}

WordGameStatistics WordGameStatistics::fromJson(const Json &json)
{
    const JsonReader reader(json, QStringLiteral("word game statistics"));
    WordGameStatistics statistics;
    statistics.gamesPlayed = reader.value<qint64>("gamesPlayed", 0);
    statistics.gamesWon = reader.value<qint64>("gamesWon", 0);
    statistics.currentDailyStreak = reader.value<qint64>("currentDailyStreak", 0);
    statistics.maximumDailyStreak = reader.value<qint64>("maximumDailyStreak", 0);
    if (const Json *distribution = reader.find("guessDistribution")) {
        jsonfields::requireObject(*distribution, QStringLiteral("guessDistribution"));
        for (auto it = distribution->begin(); it != distribution->end(); ++it) {
            const QString key = QStringLiteral("guessDistribution.") + QString::fromStdString(it.key());
            const std::string &text = it.key();
            // The empty key needs its own test because all_of is true for an empty range. The
            // digit test refuses signs, spaces and decimal points before the conversion.
            if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                throw JsonFormatError(QStringLiteral("JSON key \"%1\": not a whole number").arg(key));
            const qint64 attempts = jsonfields::toIdKey(text, key);
            statistics.guessDistribution[attempts] = jsonfields::toStrictInteger(it.value(), key);
        }
    }
    statistics.practiceGamesPlayed = reader.value<qint64>("practiceGamesPlayed", 0);
    statistics.lastCompletedDailyDate = reader.optional<QString>("lastCompletedDailyDate");
    return statistics;
}

Json WordGameStatistics::toJson() const
{
    // Begins as an object so that statistics without a win store an empty one; fromJson requires
    // an object whenever the key is found.
    Json distribution = Json::object();
    for (const auto &[attempts, count] : guessDistribution)
        distribution[std::to_string(attempts)] = count;
    return JsonWriter()
        .put("gamesPlayed", gamesPlayed)
        .put("gamesWon", gamesWon)
        .put("currentDailyStreak", currentDailyStreak)
        .put("maximumDailyStreak", maximumDailyStreak)
        .put("guessDistribution", distribution)
        .put("practiceGamesPlayed", practiceGamesPlayed)
        .put("lastCompletedDailyDate", lastCompletedDailyDate)
        .take();
}
