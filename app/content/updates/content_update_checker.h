#pragma once

#include "model/packages/course_status.h"
#include "support/qml_singleton.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Package;

// Compares, for one package, each subject's installed version with the version on offer after a
// catalogue refresh, and tells the learner: "All subjects are upto date", or the "Subject Updates
// Available" dialog listing the subjects, whose "Update Now" opens the package set-up page. The
// check time is recorded after every check that reached the server. When the refresh did not
// reach the server and the stored catalogue offers nothing newer, a check from the button says
// so; one from the launch actions stays silent.
class ContentUpdateChecker
{
public:
    enum class Origin { button, launch };

    enum class Outcome { upToDate, updatesFound, serverUnreachable };

    // The subjects the dialog lists and the package they belong to (the compared package).
    struct Offer
    {
        std::vector<CourseStatus> courses;
        std::shared_ptr<Package> package;
    };

    struct Sources
    {
        // The catalogue refresh; RetrievePackages::fetch by default.
        std::function<QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>>()> refresh;
        std::function<void(const QString &)> showMessage;
        // Shows the "Subject Updates Available" dialog (UpdateOfferModel has its texts).
        std::function<void(Offer)> showUpdateDialog;
    };
    // The sources of checkers made later without their own; empty sources restore the built-in
    // ones (the dialog through DialogService, messages through MessageService).
    static void setDefaultSources(Sources sources);
    // The dialog as the application shows it (through DialogService); its "Update Now" opens the
    // package set-up page for the offered package. The built-in dialog of every checker.
    static void showThroughDialog(Offer offer);
    static QCoro::Task<void> askThroughDialog(Offer offer);
    // Opens the package set-up page for the package, with its setting.
    static QCoro::Task<void> openSetupFor(std::shared_ptr<Package> package);

    explicit ContentUpdateChecker(std::shared_ptr<Package> package, Sources sources = {});

    QCoro::Task<Outcome> checkForUpdates(Origin origin = Origin::button);

    // Every subject, in package order, except those of exam content 5, whose installed version
    // is below the offered one.
    static std::vector<CourseStatus> coursesForUpdate(const Package &package);

    // The launch actions' rule: the last check (now when none was recorded) lies 604800 s or
    // more before now.
    static bool isCheckDue(std::optional<qint64> lastCheckMs, const QDateTime &now);
    // The launch actions' step: reads the package's setting and, when a check is due, starts one
    // without waiting; true when it started one.
    static QCoro::Task<bool> checkForCourseUpdatesAtLaunch(std::shared_ptr<Package> package);

    static QString upToDateText() { return QStringLiteral("All subjects are upto date"); }
    static QString unreachableText()
    {
        return QStringLiteral(
            "Could not reach the content server to check for updates. Please check your connection and try again.");
    }

private:
    std::shared_ptr<Package> _package;
    Sources _sources;
};

// The update views' fixed texts, for QML.
class UpdateOfferService : public QObject, public QmlSingleton<UpdateOfferService>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString titleText READ titleText CONSTANT)
    Q_PROPERTY(QString headingText READ headingText CONSTANT)
    Q_PROPERTY(QString buttonText READ buttonText CONSTANT)

public:
    static QString buttonText() { return QStringLiteral("Check for Updates"); }
    static QString titleText() { return QStringLiteral("Subject Updates Available"); }
    static QString headingText() { return QStringLiteral("These subjects needs to be updated"); }

private:
    friend QmlSingleton<UpdateOfferService>;
    explicit UpdateOfferService(QObject *parent = nullptr);
};

// The state behind the "Check for Updates" button: busy while its check runs (also cleared after
// a failure), the check made for the active package.
class UpdateCheckerButtonState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // The package checked; the active package by default.
    using PackageSource = std::function<std::shared_ptr<Package>()>;

    explicit UpdateCheckerButtonState(QObject *parent = nullptr);

    void setPackageSource(PackageSource source) { _packageSource = std::move(source); }
    void setSources(ContentUpdateChecker::Sources sources) { _sources = std::move(sources); }

    bool busy() const { return _busy; }

    // The tap: ignored while busy.
    Q_INVOKABLE void check();
    QCoro::Task<void> runCheck();

signals:
    void busyChanged();

private:
    void setBusy(bool busy);

    PackageSource _packageSource;
    ContentUpdateChecker::Sources _sources;
    bool _busy = false;
};
