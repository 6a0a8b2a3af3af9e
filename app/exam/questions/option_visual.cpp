/*
 * Decides from plain strings how an option row looks and which result marker a question gets. Both
 * functions hold no state, so the same mode, choice and key give the same result.
 */
#include "option_visual.h"

namespace {

bool sameOptionLetter(const QString &a, const QString &b)
{
    const QString x = a.trimmed();
    // An empty letter matches nothing, so an unanswered question has no chosen row; a key " b "
    // matches row B.
    return !x.isEmpty() && x.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

}

OptionVisual optionVisual(const QString &mode, const QString &chosen, const QString &answer, const QString &letter)
{
    const bool review = mode == QLatin1String("review");
    const bool answered = !chosen.trimmed().isEmpty();
    const bool isChosen = sameOptionLetter(chosen, letter);
    const bool isAnswer = sameOptionLetter(answer, letter);
    // Rows are tinted once the result is known: in review always, in study after the answer.
    const bool highlighted = review || (mode == QLatin1String("study") && answered);
    const bool answerShown = review && isAnswer;
    const bool wrongChoiceShown = review && isChosen && !isAnswer;

    OptionVisual v;
    v.badgeChosen = isChosen;
    // The key is tested before the choice, so a correctly chosen row in review gets the answer
    // icon.
    if (answerShown) {
        v.icon = OptionIcon::answer;
        v.border = OptionBorder::success;
    } else if (wrongChoiceShown) {
        v.icon = OptionIcon::wrongChoice;
        v.border = OptionBorder::danger;
    } else if (isChosen) {
        v.icon = OptionIcon::chosen;
        v.border = OptionBorder::primary;
    }
    v.borderWidth = isChosen || answerShown ? 2 : 1;
    // In study with A chosen and key B, row A is tinted wrong and B correct, yet A keeps the
    // chosen icon and B stays neutral.
    if (highlighted)
        v.tint = isAnswer ? OptionTint::correct : isChosen ? OptionTint::wrong : OptionTint::none;
    v.tappable = !review;
    if (review) {
        if (isAnswer)
            v.accessibleSuffix = QStringLiteral(", correct answer");
        else if (isChosen)
            v.accessibleSuffix = QStringLiteral(", your answer");
    }
    return v;
}

QString attemptMarkerKind(const QString &mode, bool answered, bool correct)
{
    const bool review = mode == QLatin1String("review");
    if (!review && !(mode == QLatin1String("study") && answered))
        return QString();
    if (!answered)
        return QStringLiteral("unanswered");
    return correct ? QStringLiteral("correct") : QStringLiteral("incorrect");
}
