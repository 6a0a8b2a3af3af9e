/*
 * Converts the plan settings to and from JSON and maps practice styles to stored names and page
 * labels. Reading treats a JSON null like an absent key, checks numbers strictly and takes text
 * leniently; the content id and the exam date must be there, the rest has defaults. Dates are
 * written in the local ISO text that reading tries first. The replaceable Clock supplies both
 * today's weekday and a missing update time.
 */
#include "study_plan_settings.h"

#include "exam/mistake_review/mistake_review_item.h"
#include "model/json/json_fields.h"
#include "support/clock.h"

#include <algorithm>
#include <array>

namespace {

// Both tables are indexed by the enum's numeric value, so they must keep the order of
// StudyPracticeStyle. These names are also what is stored: after renaming one, settings saved
// under the old name read as mixed.
const std::array<const char *, 5> styleNames { "quickDrills", "fullCbt", "topicStudy", "flashcards", "mixed" };
const std::array<const char *, 5> styleLabels { "Quick drills", "Full CBT", "Topic study", "Flashcards", "Mixed" };

// Text as it is, any other value in its JSON form.
QString anyText(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromUtf8(jsonText(value));
}

// An ISO-8601 date or date-time as a local date-time; invalid when unreadable.
QDateTime readIsoDate(const QString &text)
{
    QDateTime at = MistakeReviewItem::parseLocalIso(text);
    if (at.isValid())
        return at;
    at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Text with a UTC mark or an offset is moved to local time: 10:00Z becomes 11:00 where local
    // time is one hour ahead.
    if (at.isValid())
        return at.timeSpec() == Qt::LocalTime ? at : at.toLocalTime();
    // The last resort takes just the calendar day and its first moment, which is not 00:00 where a
    // clock change skips midnight.
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? day.startOfDay() : QDateTime();
}

// The pointer leads into json itself, so it must not outlive that object.
const Json *present(const Json &json, const char *key)
{
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

template <typename T>
std::vector<T> numberList(const Json &json, const char *key)
{
    std::vector<T> values;
    const Json *list = present(json, key);
    if (!list)
        return values;
    // An absent key has already returned an empty list, but a value of another kind is an error.
    // Elements are named by position, so a bad third entry is reported as "studyDays[2]".
    jsonfields::requireList(*list, QString::fromLatin1(key));
    for (std::size_t i = 0; i < list->size(); ++i)
        values.push_back(T(jsonfields::toInteger((*list)[i], QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i))));
    return values;
}

}

QString studyPracticeStyleName(StudyPracticeStyle style)
{
    return QString::fromLatin1(styleNames[std::size_t(style)]);
}

StudyPracticeStyle studyPracticeStyleFromName(const QString &name)
{
    for (std::size_t i = 0; i < styleNames.size(); ++i) {
        if (name == QLatin1String(styleNames[i]))
            return StudyPracticeStyle(i);
    }
    return StudyPracticeStyle::mixed;
}

QString studyPracticeStyleLabel(StudyPracticeStyle style)
{
    return QString::fromLatin1(styleLabels[std::size_t(style)]);
}

StudyPlanSettings StudyPlanSettings::fromJson(const Json &json)
{
    jsonfields::requireObject(json, QStringLiteral("settings"));
    StudyPlanSettings settings;
    const Json *contentId = present(json, "examContentId");
    if (!contentId)
        throw JsonTypeError(QStringLiteral("examContentId"), QStringLiteral("number"), QStringLiteral("nothing"));
    settings.examContentId = jsonfields::toInteger(*contentId, QStringLiteral("examContentId"));
    if (const Json *name = present(json, "targetExam"))
        settings.targetExam = anyText(*name);
    const Json *examDate = present(json, "examDate");
    const QString examDateText = examDate ? anyText(*examDate) : QString();
    // A missing date goes on as empty text and so fails the same check as an unreadable one.
    settings.examDate = readIsoDate(examDateText);
    if (!settings.examDate.isValid())
        throw JsonTypeError(QStringLiteral("examDate"), QStringLiteral("ISO date"),
                            QStringLiteral("\"%1\"").arg(examDateText));
    if (const Json *score = present(json, "targetScore"))
        settings.targetScore = jsonfields::toInteger(*score, QStringLiteral("targetScore"));
    if (const Json *subjects = present(json, "selectedSubjects")) {
        jsonfields::requireObject(*subjects, QStringLiteral("selectedSubjects"));
        // JSON keys are text, so {"12": "Biology"} becomes id 12 with the title Biology.
        for (const auto &[key, label] : subjects->items())
            settings.selectedSubjects.insert(jsonfields::toIdKey(key, QStringLiteral("selectedSubjects")),
                                             anyText(label));
    }
    settings.studyDays = numberList<int>(json, "studyDays");
    if (const Json *minutes = present(json, "dailyMinutes"))
        settings.dailyMinutes = jsonfields::toInteger(*minutes, QStringLiteral("dailyMinutes"));
    settings.weakSubjectIds = numberList<qint64>(json, "weakSubjectIds");
    const Json *style = present(json, "practiceStyle");
    // Unlike a wrong number, a style that is not text does not fail the read; it falls back to
    // mixed.
    settings.practiceStyle = studyPracticeStyleFromName(style && style->is_string() ? anyText(*style) : QString());
    const Json *updated = present(json, "updatedAt");
    settings.updatedAt = updated ? readIsoDate(anyText(*updated)) : QDateTime();
    if (!settings.updatedAt.isValid())
        settings.updatedAt = Clock::instance().now();
    return settings;
}

Json StudyPlanSettings::toJson() const
{
    Json subjects = Json::object();
    // Ids become decimal text because JSON object keys must be strings; fromJson() turns them back
    // into numbers.
    for (const auto &[id, label] : selectedSubjects)
        subjects[std::to_string(id)] = label.toStdString();
    return Json { { "examContentId", examContentId },
                  { "targetExam", targetExam.toStdString() },
                  { "examDate", MistakeReviewItem::localIsoText(examDate).toStdString() },
                  { "targetScore", targetScore },
                  { "selectedSubjects", subjects },
                  { "studyDays", studyDays },
                  { "dailyMinutes", dailyMinutes },
                  { "weakSubjectIds", weakSubjectIds },
                  { "practiceStyle", studyPracticeStyleName(practiceStyle).toStdString() },
                  { "updatedAt", MistakeReviewItem::localIsoText(updatedAt).toStdString() } };
}

bool StudyPlanSettings::hasStudyToday() const
{
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, as studyDays does, so no conversion is
    // needed: with days 1, 3 and 5, a Wednesday gives 3 and matches. An empty list never matches.
    const int weekday = Clock::instance().today().dayOfWeek();
    return std::find(studyDays.begin(), studyDays.end(), weekday) != studyDays.end();
}
