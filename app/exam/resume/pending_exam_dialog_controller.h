#pragma once

#include "reload_saved_exam.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <functional>
#include <memory>

// The "Pending Exam" offer: "Later" keeps the copy, "No, Discard" removes it, "Yes, Start Now"
// rebuilds the exam (loading meanwhile) and opens "/exam-page" on it. A copy that is gone shows
// "Exam record not found"; a rebuild that fails leaves the loading state and says that the exam
// can no longer be resumed, with "No, Discard" and "Later" still offered.
class PendingExamDialogController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY stateChanged)

public:
    explicit PendingExamDialogController(QObject *parent = nullptr);
    ~PendingExamDialogController() override;

    bool loading() const { return _loading; }
    QString failureText() const { return _failureText; }

    Q_INVOKABLE void later();
    Q_INVOKABLE void discard();
    Q_INVOKABLE void startNow();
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
    void stateChanged();
    // The dialog must close.
    void done();
    // No copy was found: show "Record not Found", then close.
    void recordMissing();

private:
    Sources _sources;
    bool _loading = false;
    QString _failureText;
};
