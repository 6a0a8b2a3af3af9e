#pragma once

#include "model/server/res.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorofwd.h>

class ExamController;

// What happens when an objective exam ends and when the learner leaves its page: submission,
// scoring, storing the result once (then, and only then, dropping the pending copy), the
// practice history, the quiet upload, and the exit rules. One per exam page, made and owned by
// its ExamController. Views show the dialogs; this object decides which.
class ExamActions : public QObject
{
    Q_OBJECT
public:
    // What the page must do when the learner asks to leave.
    enum class ExitStep {
        ConfirmCancel, // "Cancel exam?": a timed exam without a result
        OfferSave,     // "Save Result": a result that is not stored
        Close,         // leave at once
    };
    Q_ENUM(ExitStep)

    // What the page shows after a submission.
    enum class SubmitOutcome {
        Refused,        // already submitted
        ShowResult,     // the exam is in review: open the result dialog
        EventCompleted, // an event that hides its results: open the completion page
    };
    Q_ENUM(SubmitOutcome)

    static inline const QString storeFailedText =
        QStringLiteral("Your result could not be saved. You will be asked to save it when you leave.");

    explicit ExamActions(ExamController &controller);

    // Stops the countdown, books the time of the question on screen, scores the exam, stores it
    // (not awaited) and switches it to review unless its event hides results. Once only.
    Q_INVOKABLE SubmitOutcome submitNow();
    // Stores and uploads the scored result once; a failed store clears the flag so that it can
    // be asked again. Nothing for an "external" exam or an exam without a result.
    Q_INVOKABLE void saveResult();

    bool shouldConfirmCancelOnExit() const;
    bool shouldOfferSaveOnExit() const;
    // The exit rules; records the study day unless the cancel confirmation must be asked first.
    Q_INVOKABLE ExitStep handlePageExit();
    // "Cancel exam" of the cancel confirmation: this exam's pending copy goes (an older exam's
    // copy, kept while this one has no answer, stays).
    Q_INVOKABLE void cancelExam();
    // "Save" of the save offer: stores again; the pending copy goes once the result is stored.
    Q_INVOKABLE void acceptSaveOffer();
    // "No" of the save offer: the learner gives the result up, and with it this exam's pending copy.
    Q_INVOKABLE void declineSaveOffer();

    // Bookmarks the current subject's current question; the outcome's message is shown.
    QCoro::Task<Res<>> bookmarkQuestion();

signals:
    // After every submission that ended the exam (a button, the Y key or the countdown's end):
    // what the page must show.
    void submitted(ExamActions::SubmitOutcome outcome);
    void resultStored();
    void storeFailed(const QString &error);
    void uploadFinished(bool uploaded);

private:
    ExamController &_controller;
};
