#pragma once

#include "exam/session/exam_controller.h"
#include "exam/submission/exam_actions.h"

#include "core/dialogs/page_dialogs.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class Exam;

// The state of "/exam-page": it takes the route's ExamPageDto, makes the exam's ExamController
// (the page owns it through this object, so the countdown ends with the page), writes the pending
// copy of a resumed exam again, and carries out what the page's buttons and keys ask for through the exam's
// ExamActions: the submit confirmations, the result dialog or the completion page after every
// submission (the countdown's end included), the exit rules, the bookmark and the error report.
class ExamPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The ExamPageDto (as a value or a std::shared_ptr); taken once.
    Q_PROPERTY(QVariant examArgument READ examArgument WRITE setExamArgument NOTIFY controllerChanged)
    Q_PROPERTY(ExamController *controller READ controller NOTIFY controllerChanged)
    // The subjects' course codes, in exam order: one tab each.
    Q_PROPERTY(QStringList subjectCodes READ subjectCodes NOTIFY controllerChanged)
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    // "Exam", "Study", "Review".
    Q_PROPERTY(QString title READ title NOTIFY modeChanged)
    // The countdown is shown.
    Q_PROPERTY(bool timed READ timed NOTIFY modeChanged)
    Q_PROPERTY(bool review READ review NOTIFY modeChanged)
    // The navigation bar's middle button: none in study mode, "View results" in review, else
    // "Submit exam".
    Q_PROPERTY(bool showsSubmitButton READ showsSubmitButton NOTIFY modeChanged)
    Q_PROPERTY(QString submitLabel READ submitLabel NOTIFY modeChanged)
    Q_PROPERTY(QString submitIcon READ submitIcon NOTIFY modeChanged)
    // One of this page's dialogs is open (the page's keys then do nothing).
    Q_PROPERTY(bool asking READ asking NOTIFY askingChanged)

public:
    static inline const QString keyboardSubmitDialogUrl =
        QStringLiteral("qrc:/BrightPath/Exam/page/KeyboardSubmitDialog.qml");
    static inline const QString resultDialogUrl =
        QStringLiteral("qrc:/BrightPath/Exam/result_overview/ShowResultDialog.qml");
    static inline const QString completedRoute = QStringLiteral("/event-exam-completed-message-page");

    explicit ExamPageController(QObject *parent = nullptr);
    ~ExamPageController() override;

    QVariant examArgument() const;
    void setExamArgument(const QVariant &argument);
    ExamController *controller() const { return _controller; }
    std::shared_ptr<Exam> exam() const { return _exam; }

    QStringList subjectCodes() const;
    QString mode() const;
    QString title() const;
    bool timed() const;
    bool review() const;
    bool showsSubmitButton() const;
    QString submitLabel() const;
    QString submitIcon() const;
    bool asking() const { return !_dialogs.isEmpty(); }

    // The countdown of a timed exam; the page calls it after its first frame.
    Q_INVOKABLE void start();
    // The same once the window (a QQuickWindow) has shown its next frame; at once without one.
    Q_INVOKABLE void startAfterFirstFrame(QObject *window);
    // The navigation bar's middle button: the result dialog in review, else "Submit Exam?" (once
    // submitted, an event that hides its results answers it with its completion page again).
    Q_INVOKABLE void requestSubmit();
    // The S key: the result dialog in review, else the confirmation that answers Y and R.
    Q_INVOKABLE void requestKeyboardSubmit();
    // The result dialog; nothing for an event that hides its results.
    Q_INVOKABLE void showResult();
    // The back button and the system back request: the exit rules.
    Q_INVOKABLE void requestExit();
    Q_INVOKABLE void bookmarkQuestion();
    Q_INVOKABLE void reportError();

signals:
    void controllerChanged();
    void modeChanged();
    void askingChanged();
    // The exam has just been submitted: the page closes its calculator and menu.
    void submitted();
    // The exit rules let the learner go: the page closes itself.
    void closeRequested();

private:
    void submitConfirmed();
    // The exam belongs to an event that hides its results from the candidate.
    bool hidesResult() const;
    void showCompleted();
    void onSubmitted(ExamActions::SubmitOutcome outcome);

    QVariant _argument;
    std::shared_ptr<Exam> _exam;
    QPointer<ExamController> _controller;
    PageDialogs _dialogs { this, [this] { emit askingChanged(); } };
};
