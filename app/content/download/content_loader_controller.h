#pragma once

#include "extract_zip_file.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>
#include <optional>

class Package;

// The import of a subject zip chosen on the computer into one exam content's folder ("Import
// file" on an exam content card). The zip is not copied; the subjects it holds, and only their own
// files, go through a staging folder into the exam content folder once every one of them passes
// SubjectZip's check and is a subject of that exam content (a zip without a subject, with one that
// does not decode, or with a subject of another exam content is refused whole, naming it, and
// nothing moves in). An import is the controller's load: `loading` while it runs (the set-up page
// covers its body meanwhile); it ends completed after a success (the package recomputed and
// stored, contentLoaded emitted so the set-up page shows it at once, and a message that says what
// went in), or with errorText "Import failed: " and the reason, also shown as a message, and the
// status none. retry() imports the last picked file again.
class ContentLoaderController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the package set-up page")
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
    // Whether the last import went in.
    enum class Status { none, completed };
    Q_ENUM(Status)

    // Asks the learner for one "*.zip" file; an empty path when nothing was picked.
    using PickFile = std::function<QCoro::Task<QString>()>;
    struct Sources
    {
        PickFile pickFile;
        std::function<void(const QString &)> showMessage;
        // The limits and the disk of the extraction; the program's defaults when none.
        std::optional<ExtractZipFile::Options> extraction;
    };
    // The sources of controllers made later without their own; empty sources restore the
    // built-in ones: the file picker through fileRequested/answerFile, messages through
    // MessageService::showGlobal.
    static void setDefaultSources(Sources sources);

    explicit ContentLoaderController(Sources sources = {}, QObject *parent = nullptr);

    double progress() const { return _progress; }
    Status status() const { return _status; }

    // Picks a zip and imports it into the exam content's folder; the package is recomputed after
    // a success. Never throws (a failure is shown).
    QCoro::Task<void> loadFromFile(std::shared_ptr<Package> package, qint64 examContentId);
    // The import of a picked path (a local file URL or a path); an empty one is "No file selected".
    QCoro::Task<void> importFile(std::shared_ptr<Package> package, qint64 examContentId, QString path);

    // The answer to the last fileRequested: the picked file's URL, or an empty URL.
    Q_INVOKABLE void answerFile(const QUrl &file);
    // Opens the page's FileDialog for fileRequested when it can be made in the page's engine
    // (FileDialogCheck); otherwise the import ends with fileDialogFailedText, as Qt crashes
    // opening a dialog that failed to load.
    Q_INVOKABLE void openFileDialog(QObject *dialog);

    static QString noFileText() { return QStringLiteral("No file selected"); }
    static QString failedText(const QString &reason) { return QStringLiteral("Import failed: ") + reason; }
    // What a successful import says: each subject with its papers, and the files of the zip that
    // were left out, if any.
    static QString importedText(const QString &examName, const QStringList &subjects, qsizetype leftOut);
    static QString fileDialogFailedText()
    {
        return failedText(
            QStringLiteral("the file picker cannot be opened on this computer (a Qt module it needs is missing)"));
    }

signals:
    void progressChanged();
    void statusChanged();
    // The import completed and the package was recomputed (the views read it again).
    void contentLoaded();
    // Asks the page to open its file picker for "*.zip" and to answer with answerFile().
    void fileRequested();
    void fileAnswered(const QUrl &file);

protected:
    // The import of the last picked file.
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _picked.has_value(); }
    // "Import failed: " and the reason.
    QString errorTextFor(const std::exception_ptr &failure) const override;

private:
    struct ImportRun;
    // A picked file and where it goes.
    struct PickedFile
    {
        std::shared_ptr<Package> package;
        qint64 examContentId = 0;
        QString path;
    };
    QCoro::Task<QString> pickThroughSignal();
    ExtractZipFile::Callbacks importCallbacks(std::shared_ptr<ImportRun> outcome);
    void setProgress(double progress);
    void setStatus(Status status);

    Sources _sources;
    std::optional<PickedFile> _picked;
    ExtractZipFile::Options _extraction;
    double _progress = 0;
    Status _status = Status::none;
    // Set when the page's file dialog could not be made for the pick under way.
    bool _fileDialogFailed = false;
};
