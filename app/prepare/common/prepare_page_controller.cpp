#include "prepare_page_controller.h"

#include "core/state/app_state.h"
#include "model/exam/exam_course.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "support/async.h"

#include <qcoro/qcorotask.h>

PreparePageController::PreparePageController(Timing timing, Candidate candidate, QObject *parent)
    : QObject(parent)
    , _timing(timing)
    , _candidate(candidate)
{
}

PreparePageController::~PreparePageController() = default;

QString PreparePageController::startHint() const
{
    return _options ? _options->minutesHint(_timing == Timing::Always) : QString();
}

void PreparePageController::start()
{
    if (_busy || !hasDto() || !startHint().isEmpty())
        return;
    spawn(startExam());
}

void PreparePageController::componentComplete()
{
    _complete = true;
    applyProfileName();
}

void PreparePageController::editOptions(PrepareExamOptions &record)
{
    delete _options;
    _options = new PrepareExamController(record, this);
    connect(_options, &PrepareExamController::durationChanged, this, &PreparePageController::startHintChanged);
    if (_timing == Timing::ExamModeOnly)
        connect(_options, &PrepareExamController::modeChanged, this, &PreparePageController::startHintChanged);
    if (_complete)
        applyProfileName();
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

bool PreparePageController::beginStart()
{
    if (_busy || !hasDto())
        return false;
    setBusy(true);
    setErrorText({});
    return true;
}

void PreparePageController::setBusy(bool busy)
{
    if (_busy == busy)
        return;
    _busy = busy;
    emit busyChanged();
}

void PreparePageController::setErrorText(const QString &text)
{
    if (_errorText == text)
        return;
    _errorText = text;
    emit errorTextChanged();
}

QVariantList PreparePageController::subjectRows(const std::vector<ExamCourse> &subjects,
                                                qint64 (*questionsOf)(const ExamCourse &))
{
    QVariantList rows;
    int position = 0;
    for (const ExamCourse &subject : subjects) {
        QString paper;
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
