#pragma once

#include "prepare/prepare_exam/prepare_exam_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <vector>

class ExamCourse;
struct PrepareExamOptions;

// What the preparation pages that start an exam from their route argument share: the exam options
// over the argument's options record, why the start button cannot be pressed, the busy state of a
// start with the text of its last failure, and one start for two presses (a press while a start is
// under way does nothing).
//     QCoro::Task<void> MyPageController::startExam()
//     {
//         if (!beginStart())
//             co_return;
//         ... load, then setBusy(false) (and setErrorText(...) on failure) ...
//     }
class PreparePageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    QML_UNCREATABLE("The base of the preparation pages' controllers")
    Q_PROPERTY(PrepareExamController *options READ options NOTIFY dtoChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last failed load; "Try again" starts again.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // Why the start button cannot be pressed ("" when it can).
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    ~PreparePageController() override;

    PrepareExamController *options() const { return _options; }
    bool busy() const { return _busy; }
    QString errorText() const { return _errorText; }
    QString startHint() const;

    // The start button: starts unless a start is under way, the page has no argument or the
    // options forbid it.
    Q_INVOKABLE void start();
    virtual QCoro::Task<void> startExam() = 0;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void dtoChanged();
    void busyChanged();
    void errorTextChanged();
    void startHintChanged();

protected:
    enum class Timing {
        ExamModeOnly, // only an exam in exam mode needs minutes
        Always,       // every exam of the page is timed
    };
    enum class Candidate {
        Learner, // the learner's username replaces the candidate name once the page is made
        AsGiven, // the argument's candidate name stays
    };
    PreparePageController(Timing timing, Candidate candidate, QObject *parent);

    // Whether the page holds its route argument.
    virtual bool hasDto() const = 0;
    // Puts a new options controller over the argument's record (which must outlive it).
    void editOptions(PrepareExamOptions &record);
    // The first step of startExam: false while a start is under way or without an argument; else
    // busy, with the last failure cleared.
    bool beginStart();
    void setBusy(bool busy);
    void setErrorText(const QString &text);
    // The summary's rows, one per subject: position, course code, paper ("Random", its session or
    // "Default session") and the number of questions that questionsOf gives for it.
    static QVariantList subjectRows(const std::vector<ExamCourse> &subjects, qint64 (*questionsOf)(const ExamCourse &));

private:
    void applyProfileName();

    const Timing _timing;
    const Candidate _candidate;
    QPointer<PrepareExamController> _options;
    bool _busy = false;
    bool _complete = false;
    QString _errorText;
};
