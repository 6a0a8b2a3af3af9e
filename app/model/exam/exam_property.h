#pragma once

#include "model/json/json_types.h"

#include <QString>

// The display options of an exam, following from its mode: "exam" is timed and hides answers,
// "review" shows answers and marks the chosen option, "study", "practice" and any other mode show
// answers and explanations without a timer.
struct ExamProperty
{
    bool showAnswer = false;
    bool showExplanation = false;
    bool useTimer = false;
    bool highlightOptionSelection = false; // stored under the key "higlightOptionSelection"
    QString mode;

    static ExamProperty fromExamMode(const QString &mode);
    // Recomputes the four flags from the given mode; `mode` itself stays as it was.
    void setDisplayOptions(const QString &examMode);

    bool isReview() const { return mode == QLatin1String("review"); }

    // All five keys are required; the flags are taken as stored.
    static ExamProperty fromJson(const Json &json);
    Json toJson() const;
};
