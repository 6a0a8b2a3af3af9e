#pragma once

#include "download_queue_model.h"
#include "extract_zip_file.h"

#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>

class CourseStatus;
class Package;

// A question put to the learner (a confirmation dialog): confirm goes on, cancel does nothing.
struct DownloadConfirmation
{
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel;
};

// The subject downloads of one package on its set-up page: a queue of subjects in the order they
// were asked for, one transfer and one extraction at a time (a transfer and an extraction of
// different subjects run side by side). A subject is fetched into the zip folder, extracted into
// its exam content's folder through a staging folder (only its own files, SubjectZip), and counts
// as installed only when they pass SubjectZip's check; then its installed version is the course
// file's. A failed transfer leaves no file behind and the next subject starts; an answer without a
// length that ends short of a whole zip is such a failure. A transfer that failed after running for
// the inactivity limit or longer, whatever ended it, fails with it the subjects still waiting for
// the same server (scheme, host and port), which would hold each of them as long; the learner taps
// one to try again. After a quick failure the next one is tried. A failed extraction deletes the
// zip, clears the subject's flags and says why ("Error downloading <code>: <reason>"). A subject is
// not fetched while its zip would leave the disk below the extraction's reserve; that says why too.
// A subject whose files are still installed stays installed after a failure, and the message says
// that its update failed. Nothing is cancelled when the page closes: a running step ends and sets
// the subject's flags in the package object (which it keeps alive; the subject is looked up there
// by its ids, as recomputing the package replaces its records), and the queue stops there.
class CoursesDownloadController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the package set-up page")
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY isPreparingChanged)
    Q_PROPERTY(bool isDownloading READ isDownloading NOTIFY isDownloadingChanged)
    Q_PROPERTY(bool isUnzipping READ isUnzipping NOTIFY isUnzippingChanged)
    Q_PROPERTY(bool downloadConfirmed READ downloadConfirmed NOTIFY downloadConfirmedChanged)
    Q_PROPERTY(DownloadQueueModel *downloadQueue READ downloadQueue CONSTANT)

public:
    using Confirm = std::function<QCoro::Task<bool>(DownloadConfirmation)>;
    // What the controller asks of its surroundings; empty fields take the installed defaults,
    // else: confirmations through the application's confirmation dialog (confirmThroughDialog),
    // messages through MessageService::showGlobal.
    struct Sources
    {
        Confirm confirm;
        std::function<void(const QString &)> showMessage;
        // The limits and the disk of the extractions; the program's defaults when none.
        std::optional<ExtractZipFile::Options> extraction;
    };
    // The sources of controllers made later without their own (tests install fakes). Empty
    // sources restore the built-in ones.
    static void setDefaultSources(Sources sources);
    // A confirmation as the application's confirmation dialog (through DialogService): true only
    // when its confirm button closed it.
    static QCoro::Task<bool> confirmThroughDialog(DownloadConfirmation confirmation);

    explicit CoursesDownloadController(std::shared_ptr<Package> package, Sources sources = {},
                                       QObject *parent = nullptr);
    ~CoursesDownloadController() override;

    const std::shared_ptr<Package> &package() const { return _package; }
    bool isPreparing() const { return _isPreparing; }
    bool isDownloading() const { return _isDownloading; }
    bool isUnzipping() const { return _isUnzipping; }
    bool downloadConfirmed() const { return _downloadConfirmed; }
    DownloadQueueModel *downloadQueue() const { return _queue; }

    // The start of the page: the package's download state recomputed from the disk and stored.
    QCoro::Task<void> init();
    // Starts init() without waiting (an escaping failure goes to the error log).
    void onInit();

    // Queues one subject of the package (no dialog). An outdated subject is fetched again even
    // with its zip on disk; an installed one is left alone; one already queued and not yet
    // extracted is not queued twice; a zip on disk is only extracted.
    void download(CourseStatus &course);
    // download() for every subject of the exam content, in order ("Download all").
    Q_INVOKABLE void downloadAll(qint64 examContentId);
    // The first entry of the subject, or nullptr.
    const DownloadItem *getDownloadItem(const CourseStatus &course) const;
    // Whether the subject's last transfer of this page visit failed (until it is queued again).
    bool transferFailed(const CourseStatus &course) const;
    // The tap on a subject tile: the download question (first tap of the page visit only), the
    // redownload question for an installed subject, then a fresh download unless the subject is
    // still in the queue and not yet extracted. The subject is read before the first question
    // only; after that it is found in the package by its ids.
    QCoro::Task<void> handleCourseDownloadTap(CourseStatus &tapped);
    Q_INVOKABLE void tapCourse(qint64 examContentId, qint64 courseId);
    // The subject of the package, or nullptr.
    CourseStatus *course(qint64 examContentId, qint64 courseId) const;

    // The message after a failed step, with its reason when it has one (a refused zip, a full disk).
    static QString failedMessage(const QString &courseCode, const QString &reason = {});
    // The message after a failed transfer or extraction of a subject that stays installed.
    static QString updateFailedMessage(const QString &courseCode, const QString &reason = {});

signals:
    void isPreparingChanged();
    void isDownloadingChanged();
    void isUnzippingChanged();
    void downloadConfirmedChanged();
    // A subject's flags or installed version changed (tiles read them again).
    void coursesChanged();

private:
    void setPreparing(bool value);
    void setDownloading(bool value);
    void setUnzipping(bool value);
    void processQueue();
    void processZippedQueue();
    void beginDownload(DownloadItem &item);
    // Takes a waiting subject out of the queue without fetching it, saying why.
    void refuseDownload(const DownloadItem &item, const QString &reason);
    void beginUnzipping(DownloadItem &item);
    // The callbacks of the steps, run only while the controller lives.
    void downloadStarted(qint64 examContentId, qint64 courseId);
    void downloadProgress(qint64 examContentId, qint64 courseId, double percent);
    void downloadFinished(qint64 examContentId, qint64 courseId);
    // heldLong: the transfer of url ran for the inactivity limit or longer; the subjects waiting
    // for its server fail too.
    void downloadFailed(qint64 examContentId, qint64 courseId, const QString &url, bool heldLong);
    void unzipStarted(qint64 examContentId, qint64 courseId);
    void unzipProgress(qint64 examContentId, qint64 courseId, double percent);
    void unzipFinished(qint64 examContentId, qint64 courseId);
    void unzipFailed(qint64 examContentId, qint64 courseId);

    std::shared_ptr<Package> _package;
    Sources _sources;
    ExtractZipFile::Options _extraction;
    DownloadQueueModel *_queue;
    QSet<QPair<qint64, qint64>> _failedTransfers; // exam content id, course id
    bool _isPreparing = false;
    bool _downloadConfirmed = false;
    bool _isDownloading = false;
    bool _isUnzipping = false;
};
