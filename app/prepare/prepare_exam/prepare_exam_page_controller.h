#pragma once

#include "prepare/common/prepare_page_controller.h"
#include "prepare_exam_controller.h"

#include <QObject>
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
class PrepareExamPageController : public PreparePageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a std::shared_ptr<ExamPrepareDto>, whose options the page edits in place.
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    // One entry per subject: {position, courseCode, paper, questions}.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(int totalQuestions READ totalQuestions NOTIFY summaryChanged)

public:
    explicit PrepareExamPageController(QObject *parent = nullptr);
    ~PrepareExamPageController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    std::shared_ptr<ExamPrepareDto> dto() const { return _dto; }
    QVariantList summary() const;
    int totalQuestions() const;

signals:
    void summaryChanged();

protected:
    // "Start exam".
    QCoro::Task<void> startExam() override;
    bool hasDto() const override { return _dto != nullptr; }

private:
    std::shared_ptr<ExamPrepareDto> _dto;
};
