#pragma once

#include "prepare/prepare_exam/prepare_exam_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

class ExamPrepareDto;

// "Prepare Exam" of a theory exam: the chosen subject and the exam timer of an ExamPrepareDto
// (the route argument), and "Start theory exam": the theory questions load for the subjects that
// carry none yet (a subject prepared by topic practice keeps the questions chosen there), the
// theory exam is built from the first subject and the page is replaced by "/theory-exam-page". A
// second press while busy does nothing; a failed load says so and frees the button.
class PrepareTheoryExamPageController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a std::shared_ptr<ExamPrepareDto>, whose timer the page edits in place.
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    Q_PROPERTY(PrepareExamController *options READ options NOTIFY dtoChanged)
    // One entry per subject: {position, courseCode, paper, questions}.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(int totalQuestions READ totalQuestions NOTIFY summaryChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // Why "Start theory exam" cannot be pressed ("" when it can).
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    explicit PrepareTheoryExamPageController(QObject *parent = nullptr);
    ~PrepareTheoryExamPageController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    std::shared_ptr<ExamPrepareDto> dto() const { return _dto; }
    PrepareExamController *options() const { return _options; }
    QVariantList summary() const;
    int totalQuestions() const;
    bool busy() const { return _busy; }
    QString errorText() const { return _errorText; }
    QString startHint() const;

    Q_INVOKABLE void start();
    QCoro::Task<void> startExam();

signals:
    void dtoChanged();
    void summaryChanged();
    void busyChanged();
    void errorTextChanged();
    void startHintChanged();

private:
    void setBusy(bool busy);
    void setErrorText(const QString &text);

    std::shared_ptr<ExamPrepareDto> _dto;
    QPointer<PrepareExamController> _options;
    bool _busy = false;
    QString _errorText;
};
