/*
 * Converts review entries between JSON and objects, with dates as local time without a zone.
 * fromJson() reads both dates through requiredDate(), which calls parseLocalIso() unless the memo
 * already knows the text; toJson() writes them through localIsoText(). Writing keeps milliseconds
 * only, so finer digits in a text that was read are gone after a round trip. The memos are meant
 * for one pass, as what they hold follows the local zone rules of that moment.
 */
#include "mistake_review_item.h"

#include "model/json/json_fields.h"

#include <cstdio>

namespace {

QDateTime requiredDate(const JsonReader &reader, const char *key, LocalDateMemo *memo)
{
    const QString text = reader.required<QString>(key);
    if (memo) {
        if (const auto known = memo->constFind(text); known != memo->cend())
            return *known;
    }
    const QDateTime at = MistakeReviewItem::parseLocalIso(text);
    // Only valid dates are remembered, so a hit above can be returned unchecked and a bad text
    // fails anew for each entry that has it.
    if (memo && at.isValid())
        memo->insert(text, at);
    if (!at.isValid())
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("ISO date-time"),
                            QStringLiteral("\"%1\"").arg(text));
    return at;
}

}

qint64 LocalInstantMemo::of(const QDateTime &at)
{
    // The memo's key carries no zone, so only valid local times may enter it; 09:00 UTC and 09:00
    // local would otherwise share one key.
    if (at.timeSpec() != Qt::LocalTime || !at.isValid())
        return at.toMSecsSinceEpoch();
    // The day number times the milliseconds of a day, plus the time of day, gives each wall time
    // its own key; 09:00 adds 32400000 to its day.
    const qint64 wall = at.date().toJulianDay() * 86400000 + at.time().msecsSinceStartOfDay();
    auto known = _known.constFind(wall);
    if (known == _known.cend())
        known = _known.insert(wall, at.toMSecsSinceEpoch());
    return *known;
}

QDateTime MistakeReviewItem::parseLocalIso(const QString &text)
{
    // "yyyy-MM-ddTHH:mm:ss" (19 characters), then optionally '.' and 1 to 6 fraction digits. Read
    // by hand: the queue holds thousands of these and Qt's format parser is slow.
    const auto number = [&text](int from, int length, int *value) {
        // Builds the number digit by digit, "45" going 4, then 4 * 10 + 5. The caller must have
        // checked that the range lies inside the text, and the output is written only when every
        // character was a digit.
        int n = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return false;
            n = n * 10 + (c - u'0');
        }
        *value = n;
        return true;
    };
    // The length is tested first, since at() needs an index inside the text; all fixed places up
    // to character 18 exist from here on.
    if (text.size() < 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char('T') || text.at(13) != QLatin1Char(':') || text.at(16) != QLatin1Char(':'))
        return {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(0, 4, &year) || !number(5, 2, &month) || !number(8, 2, &day) || !number(11, 2, &hour)
        || !number(14, 2, &minute) || !number(17, 2, &second))
        return {};
    int msecs = 0;
    if (text.size() > 19) {
        // The 19 characters of the date and time and the point are taken off: a text of 23
        // characters has 3 fraction digits, and one that ends in the point has 0 and is refused.
        const int digits = int(text.size()) - 20;
        int fraction = 0;
        if (text.at(19) != QLatin1Char('.') || digits < 1 || digits > 6 || !number(20, digits, &fraction))
            return {};
        // Brings the fraction to milliseconds, where at most one of the two loops runs: "5"
        // becomes 500, "123" stays, and "123456" becomes 123, cut and not rounded.
        for (int i = digits; i < 3; ++i)
            fraction *= 10;
        for (int i = 3; i < digits; ++i)
            fraction /= 10;
        msecs = fraction;
    }
    // The digits alone do not make a date: 30 February or hour 24 gets this far and is refused
    // here.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msecs);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString MistakeReviewItem::localIsoText(const QDateTime &at)
{
    // The text names no zone and is read back as local time, so any other time is converted first;
    // otherwise it would come back as a different instant.
    const QDateTime local = at.timeSpec() == Qt::LocalTime ? at : at.toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    char text[32];
    // Padded with zeros to fixed widths, as parseLocalIso() expects its separators at fixed
    // places. With a four-digit year the text has 23 characters, which fits the buffer with its
    // end mark.
    const int length = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", date.year(), date.month(),
                                     date.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QString::fromLatin1(text, length);
}

MistakeReviewItem MistakeReviewItem::fromJson(const Json &json, LocalDateMemo *memo)
{
    const JsonReader r(json, QStringLiteral("mistake review entry"));
    MistakeReviewItem item;
    item.question_id = r.required<qint64>("question_id");
    item.course_id = r.required<qint64>("course_id");
    item.topic_id = r.optional<qint64>("topic_id");
    item.course_session_id = r.required<qint64>("course_session_id");
    item.exam_content_id = r.optional<qint64>("exam_content_id");
    item.last_attempt = r.required<QString>("last_attempt");
    item.correct_answer = r.required<QString>("correct_answer");
    item.time_spent = r.value<qint64>("time_spent", 0);
    item.attempt_date = requiredDate(r, "attempt_date", memo);
    item.missed_count = r.value<qint64>("missed_count", 1);
    item.next_review_date = requiredDate(r, "next_review_date", memo);
    item.interval_index = r.value<qint64>("interval_index", 0);
    item.confidence_rating = r.optional<double>("confidence_rating");
    // Looked up without a type demand, so a flag of the wrong type reads as false and does not
    // make the whole entry fail.
    const Json *flag = r.find("supporting_material_recommended");
    item.supporting_material_recommended = flag && flag->is_boolean() && flag->get<bool>();
    return item;
}

Json MistakeReviewItem::toJson() const
{
    // The queue repository compares this text with the stored one to find changed rows, so another
    // key order or date format makes entries count as changed.
    return JsonWriter()
        .put("question_id", question_id)
        .put("course_id", course_id)
        .put("topic_id", topic_id)
        .put("course_session_id", course_session_id)
        .put("exam_content_id", exam_content_id)
        .put("last_attempt", last_attempt)
        .put("correct_answer", correct_answer)
        .put("time_spent", time_spent)
        .put("attempt_date", localIsoText(attempt_date))
        .put("missed_count", missed_count)
        .put("next_review_date", localIsoText(next_review_date))
        .put("interval_index", interval_index)
        .put("confidence_rating", confidence_rating)
        .put("supporting_material_recommended", supporting_material_recommended)
        .take();
}
