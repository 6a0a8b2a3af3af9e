/*
 * Words a question's place and state from zero-based indexes, spoken as one-based numbers.
 */
#include "question_panel_texts.h"

#include "exam/util/number_text.h"

#include <QStringList>

namespace QuestionPanelTexts {

QString position(int index, int count)
{
    return QStringLiteral("Question %1 of %2").arg(index + 1).arg(count);
}

QString progressValue(int index, int count)
{
    // Index 2 of 40 gives 7.5, spoken as 8; integer division would already have cut it to 7.
    const double percent = count > 0 ? (index + 1) * 100.0 / count : 0;
    return QString::number(qint64(NumberText::roundedHalfAwayFromZero(percent, 0))) + QStringLiteral(" percent");
}

QString tileLabel(int index, bool current, bool review, bool answered, bool correct)
{
    QStringList parts { QStringLiteral("Question ") + QString::number(index + 1) };
    if (current)
        parts << QStringLiteral("current");
    // Review tells how the answer did, so an unanswered question is not called incorrect: index 4,
    // current, gives "Question 5, current, unanswered".
    if (review)
        parts << (!answered     ? QStringLiteral("unanswered")
                      : correct ? QStringLiteral("correct")
                                : QStringLiteral("incorrect"));
    else if (answered)
        parts << QStringLiteral("answered");
    return parts.join(QStringLiteral(", "));
}

}
