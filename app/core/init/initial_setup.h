#pragma once

#include "model/learner/user.h"
#include "support/errors.h"

#include <QList>
#include <QString>
#include <qcoro/qcorofwd.h>

#include <functional>

// A start-up step failed: which one, and why.
class StartupError : public AppError
{
public:
    StartupError(QString step, QString detail)
        : AppError(QStringLiteral("Start-up step \"%1\" failed: %2").arg(step, detail))
        , _step(std::move(step))
        , _detail(std::move(detail))
    {
    }
    const QString &step() const { return _step; }
    const QString &detail() const { return _detail; }

private:
    QString _step;
    QString _detail;
};

// The ordered start-up that runs before the first screen: error hooks, HTTP client, time zones,
// key-value store, preferences, default profile, active profile, background tasks, app-wide
// state, content folders. Each step is awaited before the next begins; every step can be replaced
// (tests record calls or fail on purpose).
class InitialSetup
{
public:
    using Action = std::function<QCoro::Task<void>()>;

    struct Steps
    {
        Action registerError;        // "error hooks"
        Action installHttpOverrides; // "HTTP client"
        Action loadTimeZones;        // "time zones"
        Action initDatabase;         // "key-value store"
        Action initPreferences;      // "preferences"
        Action ensureDefaultProfile; // "default profile"
        Action initActiveUser;       // "active profile"
        Action initBackgroundApps;   // "background tasks" (only with runBackgroundApps)
        Action initEntryData;        // "app-wide state"
        Action initContentFolders;   // "content folders"
    };

    struct Step
    {
        QString name;
        Action run;
    };

    // The real steps.
    static Steps standardSteps();

    explicit InitialSetup(Steps steps = standardSteps());

    // The steps in the order init() runs them.
    QList<Step> orderedSteps(bool runBackgroundApps) const;

    // Runs the steps in order. The first failing step ends it with a StartupError naming it.
    QCoro::Task<void> init(bool runBackgroundApps = true);

    // Makes and registers the app-wide objects (once per process) and fills them from storage; an
    // active base profile then registers with the main server in the background.
    static QCoro::Task<void> initEntryData();

    // Steps served by higher subsystems, installed by the application before the start-up; while
    // none is installed the step does nothing.
    // The content folders (extract and zip folder) fixed for the run.
    static void setContentFoldersStep(Action action);
    // Work started, not awaited, by the "background tasks" step, once the active profile is known.
    static void addBackgroundTask(Action task);
    // Whether the content folders step was installed.
    static bool hasContentFoldersStep();

private:
    Steps _steps;
};
