#pragma once

#include "package_setup_models.h"

#include <QMetaType>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContentLoaderController;
class CourseStatus;
class CoursesDownloadController;
class Package;
class PackageSetting;
struct DownloadItem;

// What the package set-up page is opened with: the package (the object itself, whose subject
// states the page's controllers update in place) and its package setting.
struct PackageSetupArgs
{
    std::shared_ptr<Package> package;
    std::shared_ptr<PackageSetting> setting;
};
Q_DECLARE_METATYPE(PackageSetupArgs)

// The package set-up page's state: the download and import controllers for the page's lifetime
// (made once the page is complete), the header figures, the exam-content cards with their tiles,
// "Continue" and the package's activation.
class PackageSetupController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QVariant args READ args WRITE setArgs NOTIFY argsChanged)
    Q_PROPERTY(CoursesDownloadController *downloadController READ downloadController NOTIFY controllersChanged)
    Q_PROPERTY(ContentLoaderController *contentLoaderController READ contentLoaderController NOTIFY controllersChanged)
    Q_PROPERTY(ExamContentCardModel *examContents READ examContents CONSTANT)
    Q_PROPERTY(QString displayName READ displayName NOTIFY argsChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY argsChanged)
    Q_PROPERTY(QString readyText READ readyText NOTIFY stateChanged)
    Q_PROPERTY(QString percentText READ percentText NOTIFY stateChanged)
    Q_PROPERTY(double readyFraction READ readyFraction NOTIFY stateChanged)
    Q_PROPERTY(QString waitingText READ waitingText NOTIFY stateChanged)
    Q_PROPERTY(QString bulkDownloadUrl READ bulkDownloadUrl CONSTANT)

public:
    struct Sources
    {
        // AppState::setPackage.
        std::function<QCoro::Task<void>(std::shared_ptr<Package>, std::shared_ptr<PackageSetting>)> setPackage;
        // PackageService::add (not awaited).
        std::function<void(std::shared_ptr<Package>)> storePackage;
        // CacheHandler::deleteCourseList.
        std::function<QCoro::Task<void>(qint64)> deleteCourseList;
        // Helpers::goToHomePage.
        std::function<void()> goToHomePage;
        // A message dialog: title, message (its only button "Continue" closes it).
        std::function<void(QString, QString)> showMessageDialog;
    };
    static void setDefaultSources(Sources sources);

    explicit PackageSetupController(QObject *parent = nullptr);
    ~PackageSetupController() override;

    // Pushes the set-up page for the package with its setting (no route name).
    static void openSetupPage(std::shared_ptr<Package> package, std::shared_ptr<PackageSetting> setting);
    static QString pageRoute() { return QStringLiteral("/show-package-content-page"); }

    void classBegin() override {}
    void componentComplete() override;

    QVariant args() const { return QVariant::fromValue(_args); }
    void setArgs(const QVariant &args);
    const std::shared_ptr<Package> &package() const { return _args.package; }

    CoursesDownloadController *downloadController() const { return _downloads; }
    ContentLoaderController *contentLoaderController() const { return _loader; }
    ExamContentCardModel *examContents() const { return _cards; }

    QString displayName() const;
    QString headerTitle() const;
    QString readyText() const;
    QString percentText() const;
    double readyFraction() const;
    QString waitingText() const;
    static QString bulkDownloadUrl();

    // The listed exam contents' subjects: how many there are and how many are installed.
    int totalSubjects() const;
    int readySubjects() const;
    // The subject of the package, or nullptr.
    CourseStatus *course(qint64 examContentId, qint64 courseId) const;
    const DownloadItem *queueEntry(const CourseStatus &course) const;
    bool transferFailed(const CourseStatus &course) const;
    // The count line of an exam content's card.
    QString examContentCountText(qint64 examContentId) const;

    // "Continue": the package made active and home opened once a subject is installed, else the
    // "Download Subjects" message.
    Q_INVOKABLE void continuePressed();
    QCoro::Task<void> okPressed();
    QCoro::Task<void> activatePackage();
    // Every installed subject of every exam content (exam content 5 included), in package order.
    std::vector<const CourseStatus *> downloadedCourses() const;

    Q_INVOKABLE void downloadAll(qint64 examContentId);
    Q_INVOKABLE void importFile(qint64 examContentId);
    Q_INVOKABLE void tapCourse(qint64 examContentId, qint64 courseId);
    Q_INVOKABLE void copyBulkDownloadUrl();
    Q_INVOKABLE void openBulkDownloadUrl();

    // The tile grid's column count at an available width: 4 from 920, 3 from 620, 2 from 360, else 1.
    Q_INVOKABLE static int columnsFor(double width);
    // ready / total x 100 rounded to the nearest whole number, halves up; 0 when total is 0.
    static int readyPercent(int ready, int total);
    static QString readyLine(int ready, int total);
    // "" for none, else k + " subject" + "s" unless k is 1 + " waiting to download".
    static QString waitingLine(int waiting);
    // ready + " of " + n + " downloaded", then " • " + m + " in progress" when m >= 1.
    static QString examContentLine(int ready, int total, int inProgress);

signals:
    void argsChanged();
    void controllersChanged();
    // The subjects' states or the queue changed.
    void stateChanged();

private:
    void changed();
    void makeControllers();

    Sources _sources;
    PackageSetupArgs _args;
    CoursesDownloadController *_downloads = nullptr; // a child: lives as long as this
    ContentLoaderController *_loader = nullptr;      // a child
    ExamContentCardModel *_cards;
    bool _complete = false;
};
