#include "content_loader_controller.h"

#include "extract_zip_file.h"
#include "staged_subject.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "core/dialogs/file_dialog_check.h"
#include "core/util/message_service.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/errors.h"

// How one extraction of an import ended.
struct ContentLoaderController::ImportRun
{
    bool succeeded = false;
    QString reason;
};

#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace {

ContentLoaderController::Sources &installedLoaderSources()
{
    static ContentLoaderController::Sources sources;
    return sources;
}

// Every subject the zip holds must pass the check downloads make, before anything moves in: one
// that does not refuses the whole zip, and the installed files stay as they are.
void checkImportedSubjects(const QString &staging)
{
    const std::vector<qint64> courseIds = StagedSubject::courseIds(staging);
    if (courseIds.empty())
        throw AppError(QStringLiteral("The zip holds no subject"));
    for (const qint64 courseId : courseIds)
        StagedSubject::check(staging, courseId);
}

} // namespace

ExtractZipFile::Callbacks ContentLoaderController::importCallbacks(std::shared_ptr<ImportRun> outcome)
{
    const QPointer<ContentLoaderController> owner(this);
    ExtractZipFile::Callbacks callbacks;
    callbacks.onProgress = [owner](double percent) {
        if (owner)
            owner->setProgress(percent);
    };
    callbacks.onSuccess = [outcome] { outcome->succeeded = true; };
    callbacks.onError = [outcome](const QString &reason) { outcome->reason = reason; };
    return callbacks;
}

void ContentLoaderController::setDefaultSources(Sources sources)
{
    installedLoaderSources() = std::move(sources);
}

ContentLoaderController::ContentLoaderController(Sources sources, QObject *parent)
    : QObject(parent)
    , _sources(std::move(sources))
{
    const Sources &installed = installedLoaderSources();
    if (!_sources.pickFile)
        _sources.pickFile = installed.pickFile;
    if (!_sources.showMessage)
        _sources.showMessage = installed.showMessage ? installed.showMessage : [](const QString &text) {
            MessageService::instance().showGlobal(text);
        };
}

QCoro::Task<> ContentLoaderController::loadFromFile(std::shared_ptr<Package> package, qint64 examContentId)
{
    QString path;
    if (_sources.pickFile) {
        path = co_await guarded(this, _sources.pickFile());
    } else {
        _fileDialogFailed = false;
        path = co_await guarded(this, pickThroughSignal());
        if (_fileDialogFailed) {
            _sources.showMessage(fileDialogFailedText());
            co_return;
        }
    }
    co_await importFile(std::move(package), examContentId, std::move(path));
}

QCoro::Task<> ContentLoaderController::importFile(std::shared_ptr<Package> package, qint64 examContentId, QString path)
{
    if (path.startsWith(QLatin1String("file:")))
        path = QUrl(path).toLocalFile();
    if (path.isEmpty()) {
        _sources.showMessage(noFileText());
        co_return;
    }
    setProgress(0);
    setStatus(Status::processing);
    auto outcome = std::make_shared<ImportRun>();
    ExtractZipFile::Callbacks callbacks = importCallbacks(outcome);
    co_await guarded(this,
                     ExtractZipFile::run(path, FileHandler::getCourseContentDir(examContentId), std::move(callbacks),
                                         &checkImportedSubjects));
    if (!outcome->succeeded) {
        importFailed(outcome->reason);
        co_return;
    }
    try {
        PackageHandler handler;
        co_await guarded(this, handler.processSinglePackage(package));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        importFailed(QString::fromUtf8(error.what()));
        co_return;
    }
    setProgress(100);
    setStatus(Status::completed);
    emit contentLoaded();
}

void ContentLoaderController::importFailed(const QString &reason)
{
    setStatus(Status::none);
    _sources.showMessage(failedText(reason));
}

QCoro::Task<QString> ContentLoaderController::pickThroughSignal()
{
    emit fileRequested();
    // A page whose dialog cannot be made answers at once, inside the signal.
    if (_fileDialogFailed)
        co_return QString();
    const QUrl file = co_await qCoro(this, &ContentLoaderController::fileAnswered);
    co_return file.isLocalFile() ? file.toLocalFile() : file.toString();
}

void ContentLoaderController::answerFile(const QUrl &file)
{
    emit fileAnswered(file);
}

void ContentLoaderController::openFileDialog(QObject *dialog)
{
    if (dialog && FileDialogCheck::instance().loads(qmlEngine(dialog))) {
        QMetaObject::invokeMethod(dialog, "open");
        return;
    }
    _fileDialogFailed = true;
    // A pick that already waits for its answer ends with none.
    emit fileAnswered(QUrl());
}

void ContentLoaderController::setProgress(double progress)
{
    if (qFuzzyCompare(_progress + 1, progress + 1))
        return;
    _progress = progress;
    emit progressChanged();
}

void ContentLoaderController::setStatus(Status status)
{
    if (_status == status)
        return;
    _status = status;
    emit statusChanged();
}
