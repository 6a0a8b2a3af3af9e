/*
 * Turns a study plan held as C++ optionals and a vector into QVariants that QML can read, with a
 * missing task or weakest-topic text becoming null.
 */
#include "study_plan_dashboard_state.h"

#include "model/json/json_fields.h"

#include <QJsonDocument>

const StudyPlanDashboardState &StudyPlanDashboardState::empty()
{
    // Built once, on the first call, so callers can hold the reference for the life of the
    // program.
    static const StudyPlanDashboardState state;
    return state;
}

std::optional<StudyPlanTask> StudyPlanDashboardState::continueTask() const
{
    if (tasks.empty())
        return std::nullopt;
    return tasks.front();
}

QVariant StudyPlanDashboardState::settingsValue() const
{
    if (!settings)
        return {};
    // The trip through JSON text reduces the settings to plain maps, lists and values.
    return QJsonDocument::fromJson(jsonText(settings->toJson())).toVariant();
}

QVariantList StudyPlanDashboardState::taskList() const
{
    QVariantList list;
    for (const StudyPlanTask &task : tasks)
        list << QVariant::fromValue(task);
    return list;
}

QVariant StudyPlanDashboardState::weakestTopicTitleValue() const
{
    // A variant holding nullptr reaches QML as null, while a default QVariant would arrive as
    // undefined.
    return weakestTopicTitle ? QVariant(*weakestTopicTitle) : QVariant::fromValue(nullptr);
}

QVariant StudyPlanDashboardState::weakestTopicSubjectValue() const
{
    return weakestTopicSubject ? QVariant(*weakestTopicSubject) : QVariant::fromValue(nullptr);
}

QVariant StudyPlanDashboardState::continueTaskValue() const
{
    const std::optional<StudyPlanTask> task = continueTask();
    return task ? QVariant::fromValue(*task) : QVariant::fromValue(nullptr);
}
