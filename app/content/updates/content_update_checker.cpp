/*
 * Refreshes the package catalogue, compares installed subject versions with offered ones and
 * reports through a dialog or a message. A check starts from the button state's check() or from
 * the launch step, and both end in checkForUpdates(). The refresh, the message and the dialog are
 * callables, fixed when a checker is constructed, so default sources must be set before that.
 * Accepting the dialog leads on to the package set-up page. Checks run as spawned coroutines, so
 * whoever starts one does not wait for its outcome.
 */
#include "content_update_checker.h"

#include "content/packages/package_handler.h"
#include "content/packages/package_setting_handler.h"
#include "content/packages/retrieve_packages.h"
#include "content/readers/file_reader.h"
#include "content/setup/package_setup_controller.h"
#include "core/dialogs/dialog_service.h"
#include "core/util/message_service.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/errors.h"

#include <QStringList>
#include <QVariantMap>
#include <qcoro/qcorotask.h>

namespace {

// Returned by reference so that setDefaultSources() replaces the one set that constructors read;
// as a function-local static it is built on first use.
ContentUpdateChecker::Sources &installedUpdateSources()
{
    static ContentUpdateChecker::Sources sources;
    return sources;
}

QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> refreshCatalogueForUpdates()
{
    RetrievePackages retrieve;
    RetrievePackages::Catalogue catalogue = co_await retrieve.fetch();
    // Moving the package list out leaves the separate reachedServer flag intact, whichever
    // argument is evaluated first.
    co_return std::make_pair(std::move(catalogue.packages), catalogue.reachedServer);
}

constexpr qint64 updateCheckIntervalSeconds = 604800; // 7 days

} // namespace

void ContentUpdateChecker::setDefaultSources(Sources sources)
{
    installedUpdateSources() = std::move(sources);
}

ContentUpdateChecker::ContentUpdateChecker(std::shared_ptr<Package> package, Sources sources)
    : _package(std::move(package))
    , _sources(std::move(sources))
{
    // Each source is settled on its own: the caller's, else the installed one, else the built-in.
    // A caller may therefore give just showMessage and keep the other two defaults.
    const Sources &installed = installedUpdateSources();
    if (!_sources.refresh)
        _sources.refresh = installed.refresh ? installed.refresh : &refreshCatalogueForUpdates;
    if (!_sources.showMessage)
        _sources.showMessage = installed.showMessage ? installed.showMessage : [](const QString &text) {
            MessageService::instance().showGlobal(text);
        };
    if (!_sources.showUpdateDialog)
        _sources.showUpdateDialog =
            installed.showUpdateDialog ? installed.showUpdateDialog : &ContentUpdateChecker::showThroughDialog;
}

std::vector<CourseStatus> ContentUpdateChecker::coursesForUpdate(const Package &package)
{
    std::vector<CourseStatus> courses;
    for (const ExamContent &examContent : package.exam_contents) {
        if (examContent.id == 5)
            continue;
        for (const CourseStatus &course : examContent.courses) {
            // Strictly below: a subject installed at version 3 is listed when 4 is offered, not
            // when 3 is.
            if (course.installed_version < course.version)
                courses.push_back(course);
        }
    }
    return courses;
}

QCoro::Task<ContentUpdateChecker::Outcome> ContentUpdateChecker::checkForUpdates(Origin origin)
{
    if (!_package)
        throw StateError(QStringLiteral("No package is active"));
    std::pair<std::vector<std::shared_ptr<Package>>, bool> refreshed = co_await _sources.refresh();
    const std::vector<std::shared_ptr<Package>> &packages = refreshed.first;
    const bool reachedServer = refreshed.second;
    // The checker's own package stands in when the refreshed list is empty or lacks its id, so
    // there is still something to compare.
    std::shared_ptr<Package> compared = _package;
    for (const std::shared_ptr<Package> &candidate : packages) {
        if (candidate && candidate->id == _package->id) {
            compared = candidate;
            break;
        }
    }
    PackageHandler handler;
    // The processed package replaces the catalogue entry before the comparison, and it is also the
    // one offered in the dialog.
    compared = co_await handler.processSinglePackage(compared);
    std::vector<CourseStatus> courses = coursesForUpdate(*compared);

    // Spawned rather than awaited, so the result is not held up by the recording. It happens
    // whether or not updates are found.
    if (reachedServer)
        spawn(PackageSettingHandler(_package).recordCourseUpdateTime());
    // Tested before reachability: newer versions in a stored catalogue are still offered when the
    // server was not reached.
    if (!courses.empty()) {
        _sources.showUpdateDialog({ std::move(courses), compared });
        co_return Outcome::updatesFound;
    }
    if (!reachedServer) {
        if (origin == Origin::button)
            _sources.showMessage(unreachableText());
        co_return Outcome::serverUnreachable;
    }
    _sources.showMessage(upToDateText());
    co_return Outcome::upToDate;
}

void ContentUpdateChecker::showThroughDialog(Offer offer)
{
    spawn(askThroughDialog(std::move(offer)));
}

QCoro::Task<void> ContentUpdateChecker::askThroughDialog(Offer offer)
{
    QStringList codes;
    for (const CourseStatus &course : offer.courses)
        codes << course.course_code;
    QVariantMap properties { { QStringLiteral("courseCodes"), codes } };
    const QString url = QStringLiteral("qrc:/BrightPath/Content/updates/SubjectUpdatesDialog.qml");
    const std::optional<bool> answer = co_await DialogService::instance().show(url, std::move(properties));
    // A dialog closed without an answer counts as a refusal.
    if (answer.value_or(false) && offer.package)
        co_await openSetupFor(offer.package);
}

QCoro::Task<void> ContentUpdateChecker::openSetupFor(std::shared_ptr<Package> package)
{
    // The set-up page takes the package with its setting.
    std::shared_ptr<PackageSetting> setting = co_await package->getPackageSetting();
    PackageSetupController::openSetupPage(std::move(package), std::move(setting));
}

bool ContentUpdateChecker::isCheckDue(std::optional<qint64> lastCheckMs, const QDateTime &now)
{
    if (!lastCheckMs)
        return false;
    // secsTo() is negative for a check time in the future, so that is not due. With a last check
    // at 0 ms, 604799 s later is not due and 604800 s later is.
    return QDateTime::fromMSecsSinceEpoch(*lastCheckMs).secsTo(now) >= updateCheckIntervalSeconds;
}

QCoro::Task<bool> ContentUpdateChecker::checkForCourseUpdatesAtLaunch(std::shared_ptr<Package> package)
{
    if (!package)
        throw StateError(QStringLiteral("No package is active"));
    const std::shared_ptr<PackageSetting> setting = co_await package->getPackageSetting();
    if (!setting || !isCheckDue(setting->course_update_check_time, Clock::instance().now()))
        co_return false;
    // The checker lives as long as its check.
    auto checker = std::make_shared<ContentUpdateChecker>(package);
    // The checker is passed as a parameter, not captured: parameters are kept in the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    spawn([](std::shared_ptr<ContentUpdateChecker> owner) -> QCoro::Task<> {
        co_await owner->checkForUpdates(Origin::launch);
    }(checker));
    co_return true;
}

UpdateOfferService::UpdateOfferService(QObject *parent)
    : QObject(parent)
{
}

UpdateCheckerButtonState::UpdateCheckerButtonState(QObject *parent)
    : QObject(parent)
    , _packageSource([] { return FileReader::activePackage(); })
{
}

void UpdateCheckerButtonState::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void UpdateCheckerButtonState::check()
{
    if (_busy)
        return;
    // A QCoro task runs at once up to its first suspension, so busy is set before this returns and
    // a second tap is ignored.
    spawn(runCheck());
}

QCoro::Task<> UpdateCheckerButtonState::runCheck()
{
    setBusy(true);
    try {
        // The package is asked for at each check, so a change of active package counts from the
        // next tap. A null one makes checkForUpdates() throw, which ends in the general handler
        // below.
        ContentUpdateChecker checker(_packageSource(), _sources);
        co_await guarded(this, checker.checkForUpdates(ContentUpdateChecker::Origin::button));
    } catch (const OwnerGone &) {
        // The owner no longer exists here, so busy must not be touched.
        throw;
    } catch (...) {
        setBusy(false);
        throw;
    }
    setBusy(false);
}
