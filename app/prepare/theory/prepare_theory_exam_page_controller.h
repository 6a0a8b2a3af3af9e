#pragma once

#include "prepare/common/prepare_page_controller.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"

#include <QObject>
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
class PrepareTheoryExamPageController : public PreparePageController
{
    Q_OBJECT
    QML_ELEMENT
    // The route argument: a std::shared_ptr<ExamPrepareDto>, whose timer the page edits in place.
    Q_PROPERTY(QVariant dto READ dtoValue WRITE setDto NOTIFY dtoChanged)
    // One entry per subject: {position, courseCode, paper, questions}.
    Q_PROPERTY(QVariantList summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(int totalQuestions READ totalQuestions NOTIFY summaryChanged)

public:
    explicit PrepareTheoryExamPageController(QObject *parent = nullptr);
    ~PrepareTheoryExamPageController() override;

    QVariant dtoValue() const;
    void setDto(const QVariant &value);
    std::shared_ptr<ExamPrepareDto> dto() const { return _dto; }
    QVariantList summary() const;
    int totalQuestions() const;

signals:
    void summaryChanged();

protected:
    // "Start theory exam".
    QCoro::Task<void> startExam() override;
    bool hasDto() const override { return _dto != nullptr; }

private:
    std::shared_ptr<ExamPrepareDto> _dto;
};
