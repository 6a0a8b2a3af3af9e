/*
 * Converts a mistake review entry between a JSON object and a MistakeReviewItem. Dates travel as
 * local wall time without an offset: toJson writes them with localIsoText and fromJson reads them
 * back through requiredDate and parseLocalIso, so both formats have to change together. A date
 * that can't be parsed rejects the whole entry with an exception.
 */
#include "mistake_review_item.h"

#include "model/json/json_fields.h"

namespace {

QDateTime requiredDate(const JsonReader &reader, const char *key)
{
    const QString text = reader.required<QString>(key);
    const QDateTime at = MistakeReviewItem::parseLocalIso(text);
    // parseLocalIso reports bad text as an invalid QDateTime; throwing here keeps an item with an
    // unusable date from being built.
    if (!at.isValid())
        throw JsonTypeError(QString::fromLatin1(key), QStringLiteral("ISO date-time"), QStringLiteral("\"%1\"").arg(text));
    return at;
}

}

QDateTime MistakeReviewItem::parseLocalIso(const QString &text)
{
    // The date and time of day are 19 characters; a fraction follows a '.'.
    if (text.size() < 19 || text.at(10) != QLatin1Char('T'))
        return {};
    QString plain = text.left(19);
    const QString rest = text.mid(19);
    int msecs = 0;
    if (!rest.isEmpty()) {
        // What follows the seconds must be '.' and one to six digits, so a zone suffix such as "Z"
        // or "+02:00" makes the text invalid.
        const QString digits = rest.mid(1);
        if (rest.at(0) != QLatin1Char('.') || digits.isEmpty() || digits.size() > 6)
            return {};
        // QChar::isDigit also accepts digits of other scripts; the upper bound leaves just 0 to 9.
        for (const QChar c : digits)
            if (!c.isDigit() || c.unicode() > '9')
                return {};
        // Padded on the right, then cut to milliseconds: "5" becomes "500" and gives 500, while
        // "123456" becomes "123" and drops the rest.
        msecs = digits.leftJustified(3, QLatin1Char('0')).left(3).toInt();
    }
    QDateTime at = QDateTime::fromString(plain, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (!at.isValid())
        return {};
    return at.addMSecs(msecs);
}

QString MistakeReviewItem::localIsoText(const QDateTime &at)
{
    // The text has no offset, so the value is moved to local time first; otherwise a UTC date
    // would read back shifted.
    return at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

MistakeReviewItem MistakeReviewItem::fromJson(const Json &json)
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
    item.attempt_date = requiredDate(r, "attempt_date");
    item.missed_count = r.value<qint64>("missed_count", 1);
    item.next_review_date = requiredDate(r, "next_review_date");
    item.interval_index = r.value<qint64>("interval_index", 0);
    item.confidence_rating = r.optional<double>("confidence_rating");
    // A flag that is absent or not a boolean reads as false and does not reject the entry.
    const Json *flag = r.find("supporting_material_recommended");
    item.supporting_material_recommended = flag && flag->is_boolean() && flag->get<bool>();
    return item;
}

Json MistakeReviewItem::toJson() const
{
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
