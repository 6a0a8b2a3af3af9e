#pragma once

#include <QString>

// How one option row of a question looks and behaves, decided from the exam's mode ("exam",
// "study", "review", "practice"), the letter chosen for the question (empty when unanswered), the
// question's answer key as stored and the row's letter. The views only map these to colours.
enum class OptionBorder { neutral, primary, success, danger };
enum class OptionIcon { none, chosen, answer, wrongChoice }; // outlined check, filled check, cancel
enum class OptionTint { none, correct, wrong };

struct OptionVisual
{
    bool badgeChosen = false; // the primary letter badge
    OptionBorder border = OptionBorder::neutral;
    int borderWidth = 1;
    OptionIcon icon = OptionIcon::none;
    OptionTint tint = OptionTint::none;
    bool tappable = true;     // a tap chooses the row
    QString accessibleSuffix; // after "Option " + letter: ", correct answer" / ", your answer"

    bool operator==(const OptionVisual &) const = default;
};

// Letters and keys match whatever their surrounding spaces and letter case, as answers are marked
// (a lower-case key "b" still marks row B).
OptionVisual optionVisual(const QString &mode, const QString &chosen, const QString &answer, const QString &letter);

// The result marker of a question: "correct", "incorrect" or "unanswered" in review, "correct" or
// "incorrect" in study once answered, else none (empty).
QString attemptMarkerKind(const QString &mode, bool answered, bool correct);
