/*
 * Carries a preparation page from its route argument to the start of its exam. takeExamPrepareDto
 * keeps the argument and editOptions puts an options controller over its record, whose changes
 * drive the start hint. start() marks the page as started and calls reload(); loadPage then runs
 * the derived page's startExam. _started is not set back, so later loads need no new press.
 */
#include "prepare_page_controller.h"

#include "core/state/app_state.h"
#include "model/exam/exam_course.h"
#include "model/page_args/exam_prepare_dto.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/prepare_log.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

PreparePageController::PreparePageController(Timing timing, Candidate candidate, QObject *parent)
    : PageController(parent)
    , _timing(timing)
    , _candidate(candidate)
{
}

PreparePageController::~PreparePageController() = default;

QString PreparePageController::startHint() const
{
    // Without options the hint is empty, which alone would allow a start; start() therefore checks
    // hasDto() as well.
    return _options ? _options->minutesHint(_timing == Timing::Always) : QString();
}

void PreparePageController::start()
{
    if (loading() || !hasDto() || !startHint().isEmpty())
        return;
    _started = true;
    reload();
}

QCoro::Task<void> PreparePageController::loadPage()
{
    co_await startExam();
}

bool PreparePageController::canLoad() const
{
    return _started && hasDto() && !loading();
}

void PreparePageController::componentComplete()
{
    PageController::componentComplete();
    applyProfileName();
}

void PreparePageController::editOptions(PrepareExamOptions &record)
{
    // _options is a QPointer, so it turns null with the deletion, and deleting null on the first
    // call does nothing.
    delete _options;
    _options = new PrepareExamController(record, this);
    connect(_options, &PrepareExamController::durationChanged, this, &PreparePageController::startHintChanged);
    // With Timing::Always the hint is asked for a timed exam whatever the mode, so a mode change
    // cannot alter it.
    if (_timing == Timing::ExamModeOnly)
        connect(_options, &PrepareExamController::modeChanged, this, &PreparePageController::startHintChanged);
    // Before the page is complete, componentComplete sets the name; a controller made later has to
    // receive it here.
    if (isComplete())
        applyProfileName();
}

bool PreparePageController::takeExamPrepareDto(const QVariant &value, std::shared_ptr<ExamPrepareDto> &held,
                                               const char *page)
{
    std::shared_ptr<ExamPrepareDto> dto;
    if (value.canConvert<std::shared_ptr<ExamPrepareDto>>())
        dto = value.value<std::shared_ptr<ExamPrepareDto>>();
    // Reached both by a value of another type and by one that holds a null pointer.
    if (!dto) {
        qCWarning(lcPrepare).noquote() << page << "needs an ExamPrepareDto, not" << value.typeName();
        return false;
    }
    // Compares the pointers, not the contents: a separate argument with equal options counts as
    // new.
    if (dto == held)
        return false;
    // The argument is held before its record is edited, since the options controller works on that
    // record and needs it kept alive.
    held = std::move(dto);
    editOptions(held->controller);
    emit dtoChanged();
    emit startHintChanged();
    return true;
}

void PreparePageController::applyProfileName()
{
    // The learner's username replaces the candidate name; otherwise it stays as it was given.
    if (_candidate != Candidate::Learner || !_options || !AppState::isInstalled())
        return;
    const auto &user = AppState::instance().user;
    if (user && !user->username.isEmpty())
        _options->setUsername(user->username);
}

QVariantList PreparePageController::subjectRows(const std::vector<ExamCourse> &subjects,
                                                qint64 (*questionsOf)(const ExamCourse &))
{
    QVariantList rows;
    int position = 0;
    for (const ExamCourse &subject : subjects) {
        QString paper;
        // Checked first, so a random subject reads "Random" even when it also carries a session.
        if (subject.isRandom)
            paper = QStringLiteral("Random");
        else if (subject.course_session && !subject.course_session->session.isEmpty())
            paper = subject.course_session->session;
        else
            paper = QStringLiteral("Default session");
        rows << QVariantMap { { QStringLiteral("position"), ++position },
                              { QStringLiteral("courseCode"), subject.course.course_code },
                              { QStringLiteral("paper"), paper },
                              { QStringLiteral("questions"), int(questionsOf(subject)) } };
    }
    return rows;
}
