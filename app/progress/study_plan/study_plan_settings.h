#pragma once

#include "model/json/json_types.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The learner's preferred kind of practice, in the order the plan pages list them.
enum class StudyPracticeStyle { quickDrills, fullCbt, topicStudy, flashcards, mixed };

// "quickDrills" ...; the value of a name, or mixed for any other text.
QString studyPracticeStyleName(StudyPracticeStyle style);
StudyPracticeStyle studyPracticeStyleFromName(const QString &name);
// "Quick drills", "Full CBT", ...
QString studyPracticeStyleLabel(StudyPracticeStyle style);

// The learner's plan choices, one record per learner (JSON keys are the field names).
class StudyPlanSettings
{
public:
    qint64 examContentId = 0;
    QString targetExam;
    QDateTime examDate;
    qint64 targetScore = 0;
    IdMap<QString> selectedSubjects; // subject id -> title (or code when untitled), in order
    std::vector<int> studyDays;      // 1 = Monday ... 7 = Sunday
    qint64 dailyMinutes = 60;
    std::vector<qint64> weakSubjectIds;
    StudyPracticeStyle practiceStyle = StudyPracticeStyle::mixed;
    QDateTime updatedAt;

    // Fails (JsonTypeError) without a numeric examContentId or a readable examDate, on a subject
    // key that is not a decimal id and on a list element that is not a number. Absent optional
    // keys read as: empty name, target 0, no subjects, no days, 60 minutes, no weak subjects,
    // mixed, updated now.
    static StudyPlanSettings fromJson(const Json &json);
    // The ten keys in field order; dates as local "yyyy-MM-ddTHH:mm:ss.zzz".
    Json toJson() const;

    // Whether today's weekday (on the Clock) is a study day.
    bool hasStudyToday() const;
};
