#pragma once

#include "theory_exam_timing.h"
#include "theory_question_list_model.h"

#include "core/dialogs/page_dialogs.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <chrono>
#include <memory>

class TheoryExam;
class TheoryResultStore;

// Runs one theory exam: the current question and the move between questions, its time (a
// TheoryExamTiming), the typed answers (stored as typed), submission (a pending result row, then review)
// and marking by the content server, after which the exam is scored, the row updated and the
// result overview opened. A marking that fails says so and leaves the result pending, so it can be
// run again from the page, from the overview, or later from the saved review (which runs this
// controller over the rebuilt exam). The page owns the controller: the countdown ends with it.
class TheoryExamController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The TheoryExam (a std::shared_ptr<TheoryExam>); taken once.
    Q_PROPERTY(QVariant examArgument READ examArgument WRITE setExamArgument NOTIFY examChanged)
    Q_PROPERTY(TheoryQuestionListModel *questions READ questions CONSTANT)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY examChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // "Question 3 of 12".
    Q_PROPERTY(QString positionText READ positionText NOTIFY currentIndexChanged)
    Q_PROPERTY(double progress READ progress NOTIFY currentIndexChanged)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY remainingChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY remainingChanged)
    Q_PROPERTY(int examContentId READ examContentId NOTIFY examChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY examChanged)
    // "CHM - Exam", "CHM - Review".
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    Q_PROPERTY(bool timed READ timed NOTIFY modeChanged)
    Q_PROPERTY(bool review READ review NOTIFY modeChanged)
    // The suggested answers show (review, and study).
    Q_PROPERTY(bool showsSuggestedAnswer READ showsSuggestedAnswer NOTIFY modeChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool evaluated READ evaluated NOTIFY resultChanged)
    // A result that waits for its marks: "Evaluate result" is offered.
    Q_PROPERTY(bool pending READ pending NOTIFY resultChanged)
    // TheoryResultFormat::summary of the result (empty without one).
    Q_PROPERTY(QVariantMap result READ result NOTIFY resultChanged)
    // The TheoryExamResult itself (invalid without one), for the views that read the record.
    Q_PROPERTY(QVariant resultRecord READ resultRecord NOTIFY resultChanged)
    // Submitting or marking is under way.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    static inline const QString markingFailedText =
        QStringLiteral("Marking failed. Check your connection and try again.");
    static inline const QString overviewUrl =
        QStringLiteral("qrc:/BrightPath/Exam/theory/TheoryExamResultOverview.qml");
    static inline const QString loadingDialogUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/LoadingDialog.qml");

    explicit TheoryExamController(QObject *parent = nullptr);
    ~TheoryExamController() override;

    QVariant examArgument() const;
    void setExamArgument(const QVariant &argument);
    std::shared_ptr<TheoryExam> exam() const { return _exam; }

    TheoryQuestionListModel *questions() const { return _model; }
    int questionCount() const;
    int currentIndex() const { return _currentIndex; }
    QString positionText() const;
    double progress() const;
    int remainingSeconds() const { return int(_timing.remainingSeconds()); }
    QString remainingText() const;
    int examContentId() const;
    QString courseCode() const;
    QString title() const;
    bool timed() const;
    bool review() const;
    bool showsSuggestedAnswer() const;
    bool hasResult() const;
    bool evaluated() const;
    bool pending() const { return hasResult() && !evaluated(); }
    QVariantMap result() const;
    QVariant resultRecord() const;
    bool busy() const { return _submitting || _marking; }

    // Records the start time and starts the countdown of a timed exam (once).
    Q_INVOKABLE void start();
    Q_INVOKABLE void setQuestionIndex(int index);
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    // Stores the text, exactly as typed, as the answer of the question at the index.
    Q_INVOKABLE void addProvidedAnswer(const QString &text, int index);
    // The "Submit exam" confirmation's message, counted now.
    Q_INVOKABLE QString submitConfirmationText() const;

    // "Submit exam": asks "Submit theory exam?"; "View result": the overview at once.
    Q_INVOKABLE void requestSubmit();
    // Submits (or in review opens the overview) without asking: the confirmation, time-up.
    Q_INVOKABLE void submit();
    QCoro::Task<void> submitExam();
    // The header's "Evaluate result": asks "Evaluate theory exam?" first.
    Q_INVOKABLE void requestEvaluate();
    // Marks the answers; the overview's "Evaluate result".
    Q_INVOKABLE void evaluate();
    // True when the exam was marked, scored and stored.
    QCoro::Task<bool> evaluateExam();
    // The result overview; with "Evaluate result" while the result is pending.
    Q_INVOKABLE void showOverview();
    // Leaving the page: an exam not yet submitted with a non-blank answer asks "Discard your
    // answers?" first; otherwise closeRequested at once.
    Q_INVOKABLE void requestExit();
    Q_INVOKABLE bool hasUnsubmittedAnswers() const;

    // Where results are stored (TheoryExamResultDb unless set; must outlive the controller).
    void setStore(TheoryResultStore *store) { _store = store; }
    void setMarkingTimeout(std::chrono::milliseconds timeout) { _markingTimeout = timeout; }

signals:
    void examChanged();
    void currentIndexChanged();
    void remainingChanged();
    void modeChanged();
    void resultChanged();
    void busyChanged();
    // The page leaves.
    void closeRequested();
    // The outcome of each marking run (for the views and tests).
    void markingFinished(bool success);

private:
    TheoryResultStore &store();

    std::shared_ptr<TheoryExam> _exam;
    QVariant _argument;
    TheoryQuestionListModel *_model;
    TheoryExamTiming _timing;
    int _currentIndex = 0;
    bool _submitting = false;
    bool _marking = false;
    TheoryResultStore *_store = nullptr;
    std::chrono::milliseconds _markingTimeout;
    PageDialogs _dialogs;
};
