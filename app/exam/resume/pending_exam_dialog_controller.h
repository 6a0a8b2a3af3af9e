#pragma once

#include "reload_saved_exam.h"

#include "core/state/page_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

// The "Pending Exam" offer: "Later" keeps the copy, "No, Discard" removes it, "Yes, Start Now"
// rebuilds the exam (loading meanwhile) and opens "/exam-page" on it. A copy that is gone shows
// "Exam record not found"; a rebuild that fails leaves the loading state and says that the exam
// can no longer be resumed (errorText), with "No, Discard" and "Later" still offered. The rebuild
// is the dialog's load, started by "Yes, Start Now".
class PendingExamDialogController : public PageController
{
    Q_OBJECT
    QML_ELEMENT

public:
    static inline const QString cannotResumeText = QStringLiteral("This exam can no longer be resumed.");

    explicit PendingExamDialogController(QObject *parent = nullptr);
    ~PendingExamDialogController() override;

    Q_INVOKABLE void later();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void startNow();
    // "Yes, Start Now", awaited: nothing while a rebuild runs.
    QCoro::Task<void> continueExam();

    using Rebuild = std::function<std::unique_ptr<ReloadSavedExam>()>;
    struct Sources
    {
        // The rebuild the dialog runs: over the content readers; tests rebuild over their own.
        Rebuild rebuild = [] { return std::make_unique<ReloadSavedExam>(); };
    };
    // The sources of dialogs made later; tests install fakes, empty sources restore the defaults.
    static void setDefaultSources(Sources sources);

    // The dialog's view, opened by the launch actions.
    static QString dialogUrl();
    static void open();

signals:
    // The dialog must close.
    void done();
    // No copy was found: show "Record not Found", then close.
    void recordMissing();

protected:
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _started; }

private:
    Sources _sources;
    // Whether "Yes, Start Now" was pressed: only then is there anything to rebuild.
    bool _started = false;
};
