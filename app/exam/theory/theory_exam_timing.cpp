/*
 * Writes the running time of a theory exam into the exam itself, as time left and as seconds per
 * question. setExam comes before start, which sets the moment the first book measures from. Ticks
 * and bookings run independently of each other.
 */
#include "theory_exam_timing.h"

#include "exam/session/exam_timer.h"
#include "model/theory/theory_exam.h"
#include "support/clock.h"

TheoryExamTiming::TheoryExamTiming(QObject *owner, std::function<void()> ticked, std::function<void()> timeUp)
    : _owner(owner)
    , _ticked(std::move(ticked))
    , _timeUp(std::move(timeUp))
{
}

void TheoryExamTiming::setExam(std::shared_ptr<TheoryExam> exam)
{
    _exam = std::move(exam);
    _remaining = _exam && _exam->examProperty.useTimer ? _exam->timeRemaining : 0;
}

bool TheoryExamTiming::start()
{
    // Without an exam this returns false but leaves _started unset, so a start after setExam still
    // works.
    if (!_exam || _started)
        return false;
    _started = true;
    _questionStart = Clock::instance().now();
    if (!_exam->examProperty.useTimer)
        return true;
    _timer = new ExamTimer(
        [this](qint64 seconds) {
            _exam->timeRemaining = seconds;
            _remaining = seconds;
            _ticked();
        },
        [this] { _timeUp(); }, [] {}, _owner);
    _timer->start(_exam->timeRemaining);
    return true;
}

void TheoryExamTiming::stop()
{
    if (_timer)
        _timer->stop();
}

void TheoryExamTiming::book(int index)
{
    if (!_exam || !_exam->examProperty.useTimer || index < 0 || index >= int(_exam->questions.size()))
        return;
    const TheoryQuestion &question = _exam->questions[std::size_t(index)];
    QuestionActivity *activity = _exam->questionActivities->find(question.id);
    // A question left for the first time has no activity yet; it gets a blank one, marked visited,
    // to carry the seconds.
    if (!activity) {
        QuestionActivity fresh = QuestionActivity::blank(question.course_session_id);
        fresh.visited = true;
        activity = &_exam->questionActivities->insert(question.id, std::move(fresh));
    }
    const QDateTime now = Clock::instance().now();
    // 12900 ms books 12 seconds; the other 900 ms are not carried over.
    activity->updateTimeSpent(_questionStart.msecsTo(now) / 1000);
    _questionStart = now;
}
