#pragma once

#include "prepare_exam_controller.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>

class ExamPrepareDto;

// "Prepare Exam": the chosen subjects and the exam options of an ExamPrepareDto (the route
// argument), and the start: the questions load off the UI thread behind the busy state, the exam
// is built from the dto and its options, checked, prepared for start, and the page is replaced by
// "/exam-page" with an ExamPageDto. A second press while busy does nothing.
class PrepareExamPageController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The route argument: a std::shared_ptr<ExamPrepareDto>, whose options the page edits in place.
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    Q_PROPERTY(PrepareExamController *options READ options NOTIFY dtoChanged)
    // One entry per subject: {position, courseCode, paper, questions}.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(int totalQuestions READ totalQuestions NOTIFY summaryChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last failed load; "Try again" starts again.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    // Why "Start exam" cannot be pressed ("" when it can).
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    explicit PrepareExamPageController(QObject *parent = nullptr);
    ~PrepareExamPageController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    std::shared_ptr<ExamPrepareDto> dto() const { return _dto; }
    PrepareExamController *options() const { return _options; }
    QVariantList summary() const;
    int totalQuestions() const;
    bool busy() const { return _busy; }
    QString errorText() const { return _errorText; }
    QString startHint() const;

    // "Start exam".
    Q_INVOKABLE void start();
    QCoro::Task<void> startExam();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void dtoChanged();
    void summaryChanged();
    void busyChanged();
    void errorTextChanged();
    void startHintChanged();

private:
    void setBusy(bool busy);
    void setErrorText(const QString &text);
    void applyProfileName();

    std::shared_ptr<ExamPrepareDto> _dto;
    QPointer<PrepareExamController> _options;
    bool _busy = false;
    bool _complete = false;
    QString _errorText;
};
