/*
 * Derives an exam's display flags from its mode text and stores or restores them as JSON. Reading
 * back does not derive them again, so flags changed after creation survive a save.
 */
#include "exam_property.h"

#include "model/json/json_fields.h"

ExamProperty ExamProperty::fromExamMode(const QString &mode)
{
    ExamProperty property;
    property.mode = mode;
    property.setDisplayOptions(mode);
    return property;
}

void ExamProperty::setDisplayOptions(const QString &examMode)
{
    // The comparison is exact and case-sensitive, so "Exam" is treated like any other mode and
    // shows answers without a timer. "review" gives showAnswer, showExplanation and
    // highlightOptionSelection, but no timer.
    const bool exam = examMode == QLatin1String("exam");
    showAnswer = !exam;
    showExplanation = !exam;
    useTimer = exam;
    highlightOptionSelection = examMode == QLatin1String("review");
}

ExamProperty ExamProperty::fromJson(const Json &json)
{
    const JsonReader r(json, QStringLiteral("ExamProperty"));
    ExamProperty p;
    p.showAnswer = r.required<bool>("showAnswer");
    p.showExplanation = r.required<bool>("showExplanation");
    p.useTimer = r.required<bool>("useTimer");
    p.highlightOptionSelection = r.required<bool>("higlightOptionSelection");
    p.mode = r.required<QString>("mode");
    return p;
}

Json ExamProperty::toJson() const
{
    return JsonWriter()
        .put("showAnswer", showAnswer)
        .put("showExplanation", showExplanation)
        .put("useTimer", useTimer)
        .put("higlightOptionSelection", highlightOptionSelection)
        .put("mode", mode)
        .take();
}
