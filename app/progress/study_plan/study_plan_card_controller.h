#pragma once

#include "core/home/home_dashboard_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

class StudyPlanTask;

// What the home page's study-plan card does: open the set-up and start today's first task.
class StudyPlanCardController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The dashboard whose plan the card shows (the registered one when none is set).
    Q_PROPERTY(HomeDashboardController *dashboard READ dashboard WRITE setDashboard NOTIFY dashboardChanged)

public:
    explicit StudyPlanCardController(QObject *parent = nullptr);

    HomeDashboardController *dashboard() const;
    void setDashboard(HomeDashboardController *dashboard);

    // Opens "/study-plan-onboarding"; a stored save there reloads the dashboard's plan.
    Q_INVOKABLE void openPlanSetup();
    // Starts the first task: topic practice for its subject and topic, else the subject list of
    // its exam content (also when the subject or topic cannot be found).
    Q_INVOKABLE void continueTask();
    void continueTask(const StudyPlanTask &task);

signals:
    void dashboardChanged();

private:
    QCoro::Task<void> openTopic(qint64 examContentId, qint64 subjectId, qint64 topicId);

    QPointer<HomeDashboardController> _dashboard;
};
