#pragma once

#include "core/state/page_controller.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <memory>
#include <vector>

class ExamCourse;
class ExamPrepareDto;
struct PrepareExamOptions;

// What the preparation pages that start an exam from their route argument share: the exam options
// over the argument's options record, why the start button cannot be pressed, and the start as the
// page's load: `loading` while the questions load, `errorText` when they could not, retry() ("Try
// again") starts again, and a press while a start is under way does nothing. Nothing loads when
// the page opens; the first press of the start button does.
//     QCoro::Task<void> MyPageController::startExam()
//     {
//         ... load (a failure throws the text the page shows), then open the exam ...
//     }
class PreparePageController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the preparation pages' controllers")
    Q_PROPERTY(PrepareExamController *options READ options NOTIFY dtoChanged)
    // Why the start button cannot be pressed ("" when it can).
    Q_PROPERTY(QString startHint READ startHint NOTIFY startHintChanged)

public:
    ~PreparePageController() override;

    PrepareExamController *options() const { return _options; }
    QString startHint() const;

    // The start button: starts unless a start is under way, the page has no argument or the
    // options forbid it.
    Q_INVOKABLE void start();

    void componentComplete() override;

signals:
    void dtoChanged();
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
    // The start: loads what the exam needs and opens it; throws what the page shows when the
    // questions could not be loaded.
    virtual QCoro::Task<void> startExam() = 0;
    // Puts a new options controller over the argument's record (which must outlive it).
    void editOptions(PrepareExamOptions &record);
    // Takes a route argument that holds an ExamPrepareDto into `held` and edits its options; false
    // (with a warning naming the page) for any other value, and for the argument already held.
    bool takeExamPrepareDto(const QVariant &value, std::shared_ptr<ExamPrepareDto> &held, const char *page);
    // The summary's rows, one per subject: position, course code, paper ("Random", its session or
    // "Default session") and the number of questions that questionsOf gives for it.
    static QVariantList subjectRows(const std::vector<ExamCourse> &subjects, qint64 (*questionsOf)(const ExamCourse &));

private:
    QCoro::Task<void> loadPage() final;
    bool canLoad() const final;
    void applyProfileName();

    const Timing _timing;
    const Candidate _candidate;
    QPointer<PrepareExamController> _options;
    // Whether the learner pressed the start: only then is there anything to load.
    bool _started = false;
};
