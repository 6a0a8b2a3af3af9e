/*
 * Turns a picked zip into imported subjects of one exam content and tells the user how it ended.
 * loadFromFile gets a path, from an injected picker or through the fileRequested signal and its
 * answer; importFile cleans it and stores it in _picked; loadPage then works from _picked alone:
 * it builds the catalogue, extracts, has the package processed and announces the result. The
 * extraction reports through callbacks into a shared ImportRun, which loadPage reads once the
 * extraction has ended. Failures leave loadPage as exceptions, while a pick that yields no file is
 * only shown as a message.
 */
#include "content_loader_controller.h"

#include "extract_zip_file.h"
#include "subject_zip.h"
#include "content/content_log.h"
#include "content/files/file_handler.h"
#include "content/packages/package_handler.h"
#include "core/dialogs/file_dialog_check.h"
#include "core/util/message_service.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "storage/packages/package_service.h"
#include "support/async.h"
#include "support/errors.h"

// How one extraction of an import ended.
struct ContentLoaderController::ImportRun
{
    // Stays false until onSuccess runs, so an extraction that ends without calling it counts as
    // failed.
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

// Where subjects belong, as the page's package and the device's catalogue say (a catalogue that
// cannot be read leaves the package alone to say it).
QCoro::Task<SubjectZip::Catalogue> importCatalogue(std::shared_ptr<Package> package, qint64 examContentId)
{
    std::vector<std::shared_ptr<Package>> packages;
    try {
        packages = co_await PackageService::instance().all();
    } catch (const std::exception &error) {
        qCWarning(lcContent).noquote() << "the catalogue could not be read for an import:" << error.what();
    }
    co_return SubjectZip::catalogueFor(*package, packages, examContentId,
                                       FileHandler::getCourseContentDir(examContentId));
}

// "A", "A and B", "A, B and C".
QString listed(const QStringList &items)
{
    // Also keeps last() below from being called on an empty list.
    if (items.size() < 2)
        return items.join(QString());
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

} // namespace

ExtractZipFile::Callbacks ContentLoaderController::importCallbacks(std::shared_ptr<ImportRun> outcome)
{
    // The progress callback may run after the controller is gone, so it checks a QPointer; the
    // other two touch only the shared outcome.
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
    : PageController(parent)
    , _sources(std::move(sources))
{
    // Read once, at construction: a later setDefaultSources does not reach this controller.
    // pickFile may stay empty, and loadFromFile then asks through the signal.
    const Sources &installed = installedLoaderSources();
    if (!_sources.pickFile)
        _sources.pickFile = installed.pickFile;
    if (!_sources.showMessage)
        _sources.showMessage = installed.showMessage ? installed.showMessage : [](const QString &text) {
            MessageService::instance().showGlobal(text);
        };
    // The controller's own options win, then the installed ones, then default ones.
    _extraction = _sources.extraction.value_or(installed.extraction.value_or(ExtractZipFile::Options {}));
    // A failed import says why.
    connect(this, &PageController::errorTextChanged, this, [this] {
        if (!errorText().isEmpty())
            _sources.showMessage(errorText());
    });
}

QString ContentLoaderController::importedText(const QString &examName, const QStringList &subjects, qsizetype leftOut)
{
    // Both values go into one arg call, so a "%2" inside a subject's text is not taken for a
    // placeholder. With two subjects and leftOut 3: "Imported A (1 paper) and B (2 papers) into X.
    // 3 other files of the zip were left out".
    QString text = QStringLiteral("Imported %1 into %2").arg(listed(subjects), examName);
    if (leftOut == 1)
        text += QStringLiteral(". 1 other file of the zip was left out");
    else if (leftOut > 1)
        text += QStringLiteral(". %1 other files of the zip were left out").arg(leftOut);
    return text;
}

QCoro::Task<> ContentLoaderController::loadFromFile(std::shared_ptr<Package> package, qint64 examContentId)
{
    QString path;
    if (_sources.pickFile) {
        path = co_await guarded(this, _sources.pickFile());
    } else {
        // Cleared before the request, because the page may set it while fileRequested is still
        // being emitted.
        _fileDialogFailed = false;
        path = co_await guarded(this, pickThroughSignal());
        // A failed dialog and a cancelled one both give an empty path; the flag tells them apart,
        // and returning here avoids a second message from importFile.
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
    // Stored before load(), since canLoad and loadPage depend on it. An empty path returns earlier
    // and leaves the previous pick in place.
    _picked = PickedFile { std::move(package), examContentId, std::move(path) };
    co_await load();
}

QCoro::Task<> ContentLoaderController::loadPage()
{
    // A copy, so that a pick stored during one of the waits below does not change this import
    // halfway.
    const PickedFile picked = *_picked;
    setProgress(0);
    // setStatus signals only changes, so without this reset a second successful import would not
    // emit statusChanged.
    setStatus(Status::none);
    SubjectZip::Catalogue catalogue = co_await guarded(this, importCatalogue(picked.package, picked.examContentId));
    // Taken before the catalogue is moved into the SubjectZip.
    const QString examName = catalogue.examName;
    auto subjectZip = std::make_shared<SubjectZip>(std::move(catalogue));
    auto outcome = std::make_shared<ImportRun>();
    ExtractZipFile::Callbacks callbacks = importCallbacks(outcome);
    co_await guarded(this,
                     ExtractZipFile::run(picked.path, FileHandler::getCourseContentDir(picked.examContentId),
                                         std::move(callbacks), subjectZip, _extraction));
    // Checked before the package is processed, so a failed extraction never reaches that step.
    if (!outcome->succeeded)
        throw StateError(outcome->reason);
    try {
        PackageHandler handler;
        co_await guarded(this, handler.processSinglePackage(picked.package));
    } catch (const OwnerGone &) {
        // Stands before the general handler so that OwnerGone passes through unchanged instead of
        // becoming a StateError.
        throw;
    } catch (const std::exception &error) {
        throw StateError(QString::fromUtf8(error.what()));
    }
    // Progress and status are final before contentLoaded, so its receivers already see a completed
    // import.
    setProgress(100);
    setStatus(Status::completed);
    emit contentLoaded();
    QStringList subjects;
    for (const SubjectZip::Subject &subject : subjectZip->subjects()) {
        const QString papers =
            subject.papers == 1 ? QStringLiteral("1 paper") : QStringLiteral("%1 papers").arg(subject.papers);
        subjects << QStringLiteral("%1 (%2)").arg(subject.courseCode, papers);
    }
    _sources.showMessage(importedText(examName, subjects, subjectZip->leftOut()));
}

QCoro::Task<QString> ContentLoaderController::pickThroughSignal()
{
    emit fileRequested();
    // A page whose dialog cannot be made answers at once, inside the signal.
    if (_fileDialogFailed)
        co_return QString();
    const QUrl file = co_await qCoro(this, &ContentLoaderController::fileAnswered);
    // An empty URL is not a local file and gives an empty string, which importFile reports as no
    // file selected.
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
    // Set before the signal, so that the pick it resumes finds the flag when loadFromFile checks
    // it.
    _fileDialogFailed = true;
    // A pick that already waits for its answer ends with none.
    emit fileAnswered(QUrl());
}

QString ContentLoaderController::errorTextFor(const std::exception_ptr &failure) const
{
    return failedText(PageController::errorTextFor(failure));
}

void ContentLoaderController::setProgress(double progress)
{
    // qFuzzyCompare compares relative to the values and does not work near 0, hence the shift by
    // 1: 0 and 0.5 are compared as 1 and 1.5, a change.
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
