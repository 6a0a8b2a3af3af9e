#pragma once

#include "study_plan_settings.h"
#include "study_plan_task.h"

#include <QMetaType>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <vector>

// Today's plan as the home page's study-plan card shows it; readable from QML (plan.tasks[0].title).
class StudyPlanDashboardState
{
    Q_GADGET
    Q_PROPERTY(bool hasSettings READ hasSettings CONSTANT)
    // The settings as a plain map (JSON keys), or null without a plan.
    Q_PROPERTY(QVariant settings READ settingsValue CONSTANT)
    Q_PROPERTY(QVariantList tasks READ taskList CONSTANT)
    Q_PROPERTY(int dueReviewCount MEMBER dueReviewCount CONSTANT)
    // Texts, or null when no weakest topic was found.
    Q_PROPERTY(QVariant weakestTopicTitle READ weakestTopicTitleValue CONSTANT)
    Q_PROPERTY(QVariant weakestTopicSubject READ weakestTopicSubjectValue CONSTANT)
    // The first task, or null.
    Q_PROPERTY(QVariant continueTask READ continueTaskValue CONSTANT)

public:
    std::optional<StudyPlanSettings> settings;
    std::vector<StudyPlanTask> tasks;
    int dueReviewCount = 0;
    std::optional<QString> weakestTopicTitle;
    std::optional<QString> weakestTopicSubject;

    // No settings, no tasks, nothing due, no weakest topic.
    static const StudyPlanDashboardState &empty();

    std::optional<StudyPlanTask> continueTask() const;

    bool hasSettings() const { return settings.has_value(); }
    QVariant settingsValue() const;
    QVariantList taskList() const;
    QVariant weakestTopicTitleValue() const;
    QVariant weakestTopicSubjectValue() const;
    QVariant continueTaskValue() const;
};
Q_DECLARE_METATYPE(StudyPlanDashboardState)
