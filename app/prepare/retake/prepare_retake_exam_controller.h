#pragma once

#include "model/page_args/retake_exam_dto.h"
#include "prepare/common/prepare_page_controller.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>

// "/prepare-retake-exam-page": how many of the missed questions to take again (steps of 10 up to
// the number of attempts, all of them at first) and the exam options; "Start Exam" reads the
// questions of the first that many attempts from the installed content and opens the exam above
// this page, so coming back from the exam shows the page again as it was.
class PrepareRetakeExamController : public PreparePageController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    Q_PROPERTY(QString title READ title NOTIFY dtoChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY dtoChanged)
    Q_PROPERTY(QString courseCode READ courseCode NOTIFY dtoChanged)
    Q_PROPERTY(QString topicTitle READ topicTitle NOTIFY dtoChanged)
    // The numbers offered: steps of 10 up to the number of attempts, which is always last.
    Q_PROPERTY(QVariantList counts READ counts NOTIFY dtoChanged)
    // The same as drop-down entries {value, label}.
    Q_PROPERTY(QVariantList countItems READ countItems NOTIFY dtoChanged)
    Q_PROPERTY(
        int selectedNumOfQuestions READ selectedNumOfQuestions WRITE setSelectedNumOfQuestions NOTIFY selectedChanged)

public:
    explicit PrepareRetakeExamController(QObject *parent = nullptr);
    ~PrepareRetakeExamController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    QString title() const { return _dto ? _dto->title : QString(); }
    QString subtitle() const { return _dto ? _dto->subTitle : QString(); }
    QString courseCode() const { return _dto ? _dto->course.course_code : QString(); }
    QString topicTitle() const { return _dto && _dto->topic ? _dto->topic->title : QString(); }
    QVariantList counts() const;
    QVariantList countItems() const;
    int selectedNumOfQuestions() const { return _selected; }
    void setSelectedNumOfQuestions(int count);

signals:
    void selectedChanged();

protected:
    // "Start Exam".
    QCoro::Task<void> startExam() override;
    bool hasDto() const override { return _dto.has_value(); }

private:
    // The page's own copy of the argument: its options are edited here.
    std::optional<RetakeExamDto> _dto;
    int _selected = 0;
};
