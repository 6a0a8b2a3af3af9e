/*
 * Forwards layout and number rules to the controllers that own them, so QML gets the same answers
 * from either place, and builds the subject tile text itself.
 */
#include "prepare_format.h"

#include <QStringList>

#include "practice_type/select_practice_type_controller.h"
#include "prepare_exam/prepare_exam_controller.h"

int PrepareFormat::practiceTypeColumns(double width)
{
    return SelectPracticeTypeController::columnsFor(width);
}

double PrepareFormat::practiceTypeCardWidth(double width)
{
    return SelectPracticeTypeController::cardWidth(width);
}

QString PrepareFormat::twoDigits(int value)
{
    return PrepareExamController::twoDigits(value);
}

QString PrepareFormat::courseSupportingText(int topics, int sessions)
{
    // Joining a list puts the dash only between two parts: 12 and 0 give "12 topics".
    QStringList parts;
    if (topics > 0)
        parts << QString::number(topics) + QStringLiteral(" topics");
    if (sessions > 0)
        parts << QString::number(sessions) + QStringLiteral(" sessions");
    return parts.join(QStringLiteral(" - "));
}
