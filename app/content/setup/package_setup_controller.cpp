/*
 * Turns the package's subject states and the download queue into the set-up page's header figures
 * and cards, and hands taps on to the download and import controllers. Those controllers are made
 * once both a package has arrived and the QML component is complete, whichever comes last. From
 * then on their signals meet in changed(), which has the cards and header figures read again. The
 * package is shared with them rather than copied, so counts are worked out on each read instead of
 * being stored. Continue makes the package active and then leaves for the home page.
 */
#include "package_setup_controller.h"

#include "content/download/content_loader_controller.h"
#include "content/download/courses_download_controller.h"
#include "content/download/download_queue_model.h"
#include "core/init/app_settings.h"
#include "core/layout/responsive.h"
#include "core/links/url_launcher.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/util/clipboard.h"
#include "core/util/helpers.h"
#include "core/util/message_service.h"
#include "core/util/subject_icons.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/packages/package_service.h"
#include "storage/practice/cache_handler.h"
#include "support/async.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

#include <cmath>

namespace {

// A function-local static is built on first use, so it does not depend on the initialisation order
// of other source files. An empty function in it means that the built-in default applies.
PackageSetupController::Sources &installedSetupSources()
{
    static PackageSetupController::Sources sources;
    return sources;
}

// Takes its pointers by value so that the coroutine frame owns them across the await; references
// could outlive what they refer to.
QCoro::Task<void> setupActivatesPackage(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> setting)
{
    co_await AppState::instance().setPackage(std::move(package), std::move(setting));
}

QCoro::Task<void> setupDropsCourseList(qint64 examContentId)
{
    co_await CacheHandler::instance().deleteCourseList(examContentId);
}

void setupMessageDialog(QString title, QString message)
{
    MessageService::instance().showDialog(title, message);
}

} // namespace

// Reaches only controllers constructed afterwards, because each one copies its sources in the
// constructor.
void PackageSetupController::setDefaultSources(Sources sources)
{
    installedSetupSources() = std::move(sources);
}

// Each source is chosen on its own: an installed set that fills in only goToHomePage leaves the
// other four at their defaults.
PackageSetupController::PackageSetupController(QObject *parent)
    : QObject(parent)
    , _cards(new ExamContentCardModel(this))
{
    const Sources &installed = installedSetupSources();
    _sources.setPackage = installed.setPackage ? installed.setPackage : &setupActivatesPackage;
    // The default store is spawned rather than awaited, so activatePackage goes on towards the
    // home page without waiting for it to finish.
    _sources.storePackage = installed.storePackage ? installed.storePackage : [](std::shared_ptr<Package> package) {
        spawn(PackageService::instance().add(std::move(package)));
    };
    _sources.deleteCourseList = installed.deleteCourseList ? installed.deleteCourseList : &setupDropsCourseList;
    _sources.goToHomePage = installed.goToHomePage ? installed.goToHomePage : [] { Helpers::goToHomePage(); };
    _sources.showMessageDialog = installed.showMessageDialog ? installed.showMessageDialog : &setupMessageDialog;
}

PackageSetupController::~PackageSetupController() = default;

// The arguments travel as a QVariant holding PackageSetupArgs, the one type that setArgs accepts.
void PackageSetupController::openSetupPage(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> setting)
{
    PackageSetupArgs args { std::move(package), std::move(setting) };
    Router::instance().push(pageRoute(), QVariant::fromValue(args));
}

// Ignores a variant of another type, and anything that arrives once the download controller
// exists, since that controller and the cards are tied to the first package. Arguments that come
// before completion are only stored; componentComplete picks them up.
void PackageSetupController::setArgs(const QVariant &args)
{
    if (!args.canConvert<PackageSetupArgs>() || _downloads)
        return;
    _args = args.value<PackageSetupArgs>();
    emit argsChanged();
    if (_complete)
        makeControllers();
}

// QML calls this after the component's initial properties are set. If no package has come by then,
// makeControllers returns early, and the flag set here lets a later setArgs call it again.
void PackageSetupController::componentComplete()
{
    _complete = true;
    makeControllers();
}

// Takes effect once: it does nothing without a package, and nothing again after _downloads is set.
void PackageSetupController::makeControllers()
{
    if (_downloads || !_args.package)
        return;
    _downloads = new CoursesDownloadController(_args.package, {}, this);
    _loader = new ContentLoaderController({}, this);
    DownloadQueueModel *queue = _downloads->downloadQueue();
    // Progress, additions, removals and resets of the queue each alter the waiting and in-progress
    // counts, so all four signals lead to changed().
    connect(queue, &QAbstractItemModel::dataChanged, this, &PackageSetupController::changed);
    connect(queue, &QAbstractItemModel::rowsInserted, this, &PackageSetupController::changed);
    connect(queue, &QAbstractItemModel::rowsRemoved, this, &PackageSetupController::changed);
    connect(queue, &QAbstractItemModel::modelReset, this, &PackageSetupController::changed);
    connect(_downloads, &CoursesDownloadController::coursesChanged, this, &PackageSetupController::changed);
    connect(_downloads, &CoursesDownloadController::isPreparingChanged, this, &PackageSetupController::changed);
    // An import shows its recomputed subjects at once.
    connect(_loader, &ContentLoaderController::contentLoaded, this, &PackageSetupController::changed);
    // The rows are in place and the signals connected before onInit starts work, so a change it
    // reports is not missed by the page.
    _cards->rebuild();
    emit controllersChanged();
    _downloads->onInit();
}

// Only has existing rows read again; which cards exist is settled by rebuild() in makeControllers.
void PackageSetupController::changed()
{
    _cards->refresh();
    emit stateChanged();
}

QString PackageSetupController::displayName() const
{
    return _args.package ? _args.package->display_name : QString();
}

QString PackageSetupController::headerTitle() const
{
    return QStringLiteral("Set up ") + (_args.package ? _args.package->name : QString());
}

// Leaves out exam content 5, as the cards do. With 10 subjects in exam content 1 and 4 in exam
// content 5, the total is 10.
int PackageSetupController::totalSubjects() const
{
    int total = 0;
    if (_args.package) {
        for (const ExamContent &examContent : _args.package->exam_contents) {
            if (examContent.id != 5)
                total += int(examContent.courses.size());
        }
    }
    return total;
}

// Must skip the same exam content as totalSubjects, or the ready count could exceed the total. A
// subject with an update pending still counts, since only its downloaded flag is looked at.
int PackageSetupController::readySubjects() const
{
    int ready = 0;
    if (_args.package) {
        for (const ExamContent &examContent : _args.package->exam_contents) {
            if (examContent.id == 5)
                continue;
            for (const CourseStatus &course : examContent.courses)
                ready += course.downloaded ? 1 : 0;
        }
    }
    return ready;
}

QString PackageSetupController::readyText() const
{
    return readyLine(readySubjects(), totalSubjects());
}

QString PackageSetupController::percentText() const
{
    return QString::number(readyPercent(readySubjects(), totalSubjects())) + QStringLiteral("%");
}

// Not rounded, unlike percentText: 3 of 8 gives 0.375 here and "38%" there. An empty package gives
// 0 instead of dividing by zero.
double PackageSetupController::readyFraction() const
{
    const int total = totalSubjects();
    return total == 0 ? 0.0 : double(readySubjects()) / total;
}

// Counts queued entries across the whole queue, whatever their exam content. Two queued and one
// downloading make "2 subjects waiting to download".
QString PackageSetupController::waitingText() const
{
    int waiting = 0;
    if (_downloads) {
        for (const DownloadItem &item : _downloads->downloadQueue()->items())
            waiting += item.status == DownloadItemStatus::queued ? 1 : 0;
    }
    return waitingLine(waiting);
}

QString PackageSetupController::bulkDownloadUrl()
{
    return AppSettings::bulkDownloadUrl();
}

CourseStatus *PackageSetupController::course(qint64 examContentId, qint64 courseId) const
{
    return _downloads ? _downloads->course(examContentId, courseId) : nullptr;
}

// Null before the controllers are made, which CourseDownloadState::from treats as a subject with
// no queue entry.
const DownloadItem *PackageSetupController::queueEntry(const CourseStatus &course) const
{
    return _downloads ? _downloads->getDownloadItem(course) : nullptr;
}

bool PackageSetupController::transferFailed(const CourseStatus &course) const
{
    return _downloads && _downloads->transferFailed(course);
}

QString PackageSetupController::examContentCountText(qint64 examContentId) const
{
    if (!_args.package)
        return {};
    const std::optional<ExamContent> examContent = _args.package->getExamContent(examContentId);
    if (!examContent)
        return {};
    int ready = 0;
    for (const CourseStatus &course : examContent->courses)
        ready += course.downloaded ? 1 : 0;
    int inProgress = 0;
    if (_downloads) {
        for (const DownloadItem &item : _downloads->downloadQueue()->items()) {
            if (item.examContentId != examContentId)
                continue;
            // An entry counts while it waits, downloads or unzips. The tests are joined in one
            // condition, so an entry matching two of them is still counted once.
            if (item.status == DownloadItemStatus::queued || item.status == DownloadItemStatus::downloading
                || item.zipStatus == ZipStatus::unzipping)
                ++inProgress;
        }
    }
    return examContentLine(ready, int(examContent->courses.size()), inProgress);
}

// The pointers lead into the package's own subject vectors, so they hold only while the package
// lives and those vectors are not resized. As exam content 5 is included, Continue can succeed
// while the header still says 0 subjects are ready.
std::vector<const CourseStatus *> PackageSetupController::downloadedCourses() const
{
    std::vector<const CourseStatus *> courses;
    if (_args.package) {
        for (const ExamContent &examContent : _args.package->exam_contents) {
            for (const CourseStatus &course : examContent.courses) {
                if (course.downloaded)
                    courses.push_back(&course);
            }
        }
    }
    return courses;
}

void PackageSetupController::continuePressed()
{
    spawn(okPressed());
}

QCoro::Task<void> PackageSetupController::okPressed()
{
    if (!downloadedCourses().empty()) {
        co_await activatePackage();
        co_return;
    }
    _sources.showMessageDialog(QStringLiteral("Download Subjects"),
                               QStringLiteral("You need to download some subjects first"));
}

// Needs a package in _args. okPressed ensures this, because downloadedCourses is empty without
// one.
QCoro::Task<void> PackageSetupController::activatePackage()
{
    // Home replaces this page: the frame keeps what it needs.
    const Sources sources = _sources;
    const PackageSetupArgs args = _args;
    // The active package is set before anything else, and home opens last, after the cached course
    // list has been dropped.
    co_await sources.setPackage(args.package, args.setting);
    sources.storePackage(args.package);
    // The check guards front(), which is undefined on an empty vector. Only the first exam
    // content's cached list is deleted.
    if (!args.package->exam_contents.empty())
        co_await sources.deleteCourseList(args.package->exam_contents.front().id);
    sources.goToHomePage();
}

void PackageSetupController::downloadAll(qint64 examContentId)
{
    if (_downloads)
        _downloads->downloadAll(examContentId);
}

void PackageSetupController::importFile(qint64 examContentId)
{
    if (_loader && _args.package)
        spawn(_loader->loadFromFile(_args.package, examContentId));
}

void PackageSetupController::tapCourse(qint64 examContentId, qint64 courseId)
{
    if (_downloads)
        _downloads->tapCourse(examContentId, courseId);
}

void PackageSetupController::copyBulkDownloadUrl()
{
    Clipboard::copy(bulkDownloadUrl(), QStringLiteral("Download Url copied"));
}

void PackageSetupController::openBulkDownloadUrl()
{
    UrlLauncherAll::instance().launchUrl(bulkDownloadUrl());
}

int PackageSetupController::columnsFor(double width)
{
    return Responsive::columnsFor(width, { 360, 620, 920 });
}

int PackageSetupController::readyPercent(int ready, int total)
{
    if (total <= 0)
        return 0;
    return int(std::floor(double(ready) * 100.0 / total + 0.5));
}

QString PackageSetupController::readyLine(int ready, int total)
{
    return QString::number(ready) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" subjects ready");
}

QString PackageSetupController::waitingLine(int waiting)
{
    if (waiting <= 0)
        return {};
    return QString::number(waiting) + QStringLiteral(" subject") + (waiting == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" waiting to download");
}

QString PackageSetupController::examContentLine(int ready, int total, int inProgress)
{
    QString line =
        QString::number(ready) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" downloaded");
    if (inProgress >= 1)
        line += QStringLiteral(" \u2022 ") + QString::number(inProgress) + QStringLiteral(" in progress");
    return line;
}
