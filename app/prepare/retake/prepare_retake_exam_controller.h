#pragma once

#include "model/page_args/retake_exam_dto.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

class PrepareExamController;

// "/prepare-retake-exam-page": how many of the missed questions to take again (steps of 10 up to
// the number of attempts, all of them at first) and the exam options; "Start Exam" reads the
// questions of the first that many attempts from the installed content and opens the exam above
// this page, so coming back from the exam shows the page again as it was.
class PrepareRetakeExamController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    Q_PROPERTY(QString title READ title NOTIFY dtoChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY dtoChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY dtoChanged)
    Q_PROPERTY(QString topicTitle READ topicTitle NOTIFY dtoChanged)
    Q_PROPERTY(PrepareExamController *options READ options NOTIFY dtoChanged)
    // The numbers offered: steps of 10 up to the number of attempts, which is always last.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY dtoChanged)
    // The same as drop-down entries {value, label}.
    Q_PROPERTY(QVariantList countItems READ countItems NOTIFY dtoChanged)
    Q_PROPERTY(int selectedNumOfQuestions READ selectedNumOfQuestions WRITE setSelectedNumOfQuestions NOTIFY selectedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    explicit PrepareRetakeExamController(QObject *parent = nullptr);
    ~PrepareRetakeExamController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    QString title() const { return _dto ? _dto->title : QString(); }
    QString subtitle() const { return _dto ? _dto->subTitle : QString(); }
    QString courseCode() const { return _dto ? _dto->course.course_code : QString(); }
    QString topicTitle() const { return _dto && _dto->topic ? _dto->topic->title : QString(); }
    PrepareExamController *options() const { return _options; }
    QVariantList counts() const;
    QVariantList countItems() const;
    int selectedNumOfQuestions() const { return _selected; }
    void setSelectedNumOfQuestions(int count);
    bool loading() const { return _loading; }
    QString startHint() const;

    // "Start Exam".
    Q_INVOKABLE void start();
    QCoro::Task<void> startExam();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void dtoChanged();
    void selectedChanged();
    void loadingChanged();
    void startHintChanged();

private:
    void setLoading(bool loading);
    void applyProfileName();

    // The page's own copy of the argument: its options are edited here.
    std::optional<RetakeExamDto> _dto;
    QPointer<PrepareExamController> _options;
    int _selected = 0;
    bool _loading = false;
    bool _complete = false;
};
