/*
 * Moves a learner through the subjects and questions of one exam, books the time spent, records
 * answers and hands the store a whole copy or a patch. Moving books the seconds of the question
 * being left, then changes the index, then marks the new question visited. Visits, bookings and
 * answers gather in _changedSinceCopy, and saveExamProgress, run here after an answer, turns them
 * into the patch. registerExamTabs has to come before any move, because setQuestionIndex and the
 * booking skip a subject without a tab.
 */
#include "exam_controller.h"

#include "exam/links/exams_in_progress.h"

#include "exam_timer.h"
#include "pending_exam_store.h"

#include "exam/submission/exam_actions.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "support/clock.h"

namespace {

// One activity of the lean copy as it changed.
struct ChangedActivity
{
    std::size_t subject;
    std::string questionId;
    Json activity;
};

// The change of the lean copy (Exam::toJson of Exam::cloneForSave) since the last one, as a JSON
// Patch: the time left, the changed activities (written twice per subject, like the copy does) and
// the answer counts of their subjects. These "add" operations to these paths are all that
// ExamPrefs::getExam reads back beside a copy: a change of another shape marks the copy as damaged.
PendingExamStore::Change copyChange(qint64 timeRemaining, const std::vector<ChangedActivity> &activities,
                                    const std::vector<std::pair<std::size_t, qint64>> &attemptCounts)
{
    Json patch = Json::array();
    const auto set = [&patch](std::string path, Json value) {
        // In a JSON Patch, "add" to an object member that already exists replaces its value, so
        // the same operation serves first and later changes.
        patch.push_back(Json { { "op", "add" }, { "path", std::move(path) }, { "value", std::move(value) } });
    };
    set("/timeRemaining", timeRemaining);
    for (const ChangedActivity &changed : activities) {
        // Question 17 of subject 0 goes to /exam_courses/0/questionActivities/17 and to
        // /exam_courses/0/questionAttemptHandler/questionActivities/17.
        const std::string subject = "/exam_courses/" + std::to_string(changed.subject);
        set(subject + "/questionActivities/" + changed.questionId, changed.activity);
        set(subject + "/questionAttemptHandler/questionActivities/" + changed.questionId, changed.activity);
    }
    for (const auto &[subject, count] : attemptCounts)
        set("/exam_courses/" + std::to_string(subject) + "/questionAttemptHandler/attemptCount", count);
    return patch;
}

}

ExamController::ExamController(std::shared_ptr<Exam> exam, QObject *parent)
    : QObject(parent)
    , _exam(std::move(exam))
{
    Q_ASSERT(_exam);
    _examActions = std::make_unique<ExamActions>(*this);
    // Exam links wait while an exam is being answered.
    if (!_exam->isReview())
        ExamsInProgress::begin(this);
}

ExamController::~ExamController()
{
    // Reached also for a review exam that never called begin, and again after markSubmitted, so
    // end has to accept both.
    ExamsInProgress::end(this);
    stopTimer();
}

QString ExamController::remainingText() const
{
    return ExamTimer::displayText(_remainingSeconds);
}

bool ExamController::isTimed() const
{
    return _exam->examProperty.useTimer;
}

bool ExamController::isRunning() const
{
    return _timer && _timer->isActive();
}

void ExamController::registerExamTabs()
{
    for (std::size_t i = 0; i < _exam->exam_courses.size(); ++i) {
        const int index = int(i);
        if (_tabs.count(index))
            continue;
        const ExamCourse &subject = _exam->exam_courses[i];
        ExamTab tab;
        // With 0 questions setQuestionIndex refuses every index of this subject.
        tab.numOfQuestions = subject.questions ? qint64(subject.questions->size()) : 0;
        _tabs.emplace(index, tab);
    }
    visitCurrentQuestion();
}

void ExamController::start()
{
    // _timer is never cleared, so a countdown that was stopped cannot be started again through
    // here.
    if (!isTimed() || _timer || _submitted)
        return;
    // Until this is set bookTimeOfCurrentQuestion returns early, so time before the countdown is
    // not booked.
    _questionStartTime = Clock::instance().now();
    setRemaining(_exam->timeRemaining);
    _timer = new ExamTimer(
        [this](qint64 seconds) {
            // Kept in the exam too, because copyChange takes the time left from there.
            _exam->timeRemaining = seconds;
            setRemaining(seconds);
        },
        [this] {
            // The timer calls this before its last tick report: timeRemaining still holds the
            // previous tick's value, 1 after a full countdown, and becomes 0 only after submitNow
            // returns.
            emit timeUp();
            _examActions->submitNow();
        },
        [] {}, this);
    _timer->start(_exam->timeRemaining);
}

ExamCourse *ExamController::getCurrentExamCourse(std::optional<int> subjectIndex) const
{
    const int index = subjectIndex.value_or(_currentSubjectIndex);
    if (index < 0 || std::size_t(index) >= _exam->exam_courses.size())
        return nullptr;
    // Points into the exam's own vector, so it is valid only while exam_courses is not resized.
    return &_exam->exam_courses[std::size_t(index)];
}

int ExamController::getCurrentQuestionIndex(int subjectIndex) const
{
    const int index = subjectIndex < 0 ? _currentSubjectIndex : subjectIndex;
    const auto tab = _tabs.find(index);
    // Without a tab the answer is 0, the same as for the first question.
    return tab == _tabs.end() ? 0 : int(tab->second.currentIndex);
}

const Question *ExamController::getCurrentQuestion(std::optional<int> subjectIndex) const
{
    const int index = subjectIndex.value_or(_currentSubjectIndex);
    const ExamCourse *subject = getCurrentExamCourse(index);
    if (!subject || !subject->questions)
        return nullptr;
    const int position = getCurrentQuestionIndex(index);
    if (position < 0 || std::size_t(position) >= subject->questions->size())
        return nullptr;
    return &(*subject->questions)[std::size_t(position)];
}

void ExamController::setQuestionIndex(int subjectIndex, int questionIndex)
{
    const auto tab = _tabs.find(subjectIndex);
    // This check is also what stops prev and next at the ends: with 40 questions, next on index 39
    // asks for 40 and nothing happens.
    if (tab == _tabs.end() || questionIndex < 0 || questionIndex >= tab->second.numOfQuestions)
        return;
    // Must run before the index moves, since the booking looks up the question through
    // currentIndex; afterwards the seconds would go to the new question.
    bookTimeOfCurrentQuestion(subjectIndex);
    tab->second.currentIndex = questionIndex;
    // In a subject that is not on screen only the index moves; tabChanged marks the question
    // visited when the subject is shown.
    if (subjectIndex == _currentSubjectIndex)
        visitCurrentQuestion();
    emit subjectChanged(subjectIndex);
}

void ExamController::prev(int subjectIndex)
{
    setQuestionIndex(subjectIndex, getCurrentQuestionIndex(subjectIndex) - 1);
}

void ExamController::next(int subjectIndex)
{
    setQuestionIndex(subjectIndex, getCurrentQuestionIndex(subjectIndex) + 1);
}

void ExamController::tabChanged(int subjectIndex)
{
    if (subjectIndex == _currentSubjectIndex || subjectIndex < 0
        || std::size_t(subjectIndex) >= _exam->exam_courses.size())
        return;
    // Booked while _currentSubjectIndex still names the subject being left.
    bookTimeOfCurrentQuestion(_currentSubjectIndex);
    _currentSubjectIndex = subjectIndex;
    visitCurrentQuestion();
    emit currentSubjectIndexChanged();
}

bool ExamController::onOptionSelected(const Question &question, const QString &option)
{
    if (_submitted)
        return false;
    ExamCourse *subject = getCurrentExamCourse();
    if (!subject || !subject->questionAttemptHandler.getActivity(question))
        return false;
    subject->questionAttemptHandler.setAttempt(question, option);
    // Has to come before saveExamProgress, which builds the patch from the noted questions only.
    noteChanged(_currentSubjectIndex, question.id);
    emit subjectChanged(_currentSubjectIndex);
    saveExamProgress();
    return true;
}

bool ExamController::selectOption(const QString &option)
{
    const Question *question = getCurrentQuestion();
    if (!question)
        return false;
    // Lets " b " count as "B".
    return onOptionSelected(*question, option.trimmed().toUpper());
}

quint64 ExamController::saveExamProgress()
{
    if (_submitted || !isTimed() || !_exam->canSave())
        return 0;
    // Set when the write is asked for, not when it succeeds, because nobody waits for the store
    // here.
    _ownsPendingCopy = true;
    PendingExamStore &store = PendingExamStore::instance();
    if (_copyTicket) {
        std::vector<ChangedActivity> activities;
        std::vector<std::pair<std::size_t, qint64>> attemptCounts;
        for (const auto &[subjectIndex, questionId] : _changedSinceCopy) {
            const ExamCourse &subject = _exam->exam_courses[std::size_t(subjectIndex)];
            const QuestionActivity *activity =
                subject.questionActivities ? subject.questionActivities->find(questionId) : nullptr;
            if (activity)
                activities.push_back({ std::size_t(subjectIndex), std::to_string(questionId), activity->toJson() });
            // The set is sorted by subject, then question, so comparing with the last entry is
            // enough to give each subject one count: (0,5), (0,9), (1,2) yield counts for subjects
            // 0 and 1.
            if (attemptCounts.empty() || attemptCounts.back().first != std::size_t(subjectIndex))
                attemptCounts.emplace_back(std::size_t(subjectIndex), subject.questionAttemptHandler.attemptCount);
        }
        const quint64 ticket = store.change(_copyTicket, copyChange(_exam->timeRemaining, activities, attemptCounts));
        // The store answers 0 when _copyTicket is no longer its current copy, as after a failed
        // write or a removal. The noted changes are then still in place and a whole copy follows.
        if (ticket) {
            _changedSinceCopy.clear();
            // _copyTicket is left alone: the store checks later changes against the ticket of the
            // whole copy, not against this one.
            return ticket;
        }
    }
    // The copy carries the running exam's reference: a resumed exam keeps it (its result is stored
    // once under it), and the launch check can tell a copy whose exam was already submitted.
    Exam copy = _exam->cloneForSave();
    copy.reference = _exam->reference;
    _changedSinceCopy.clear();
    _copyTicket = store.save(copy.toJson());
    return _copyTicket;
}

void ExamController::noteChanged(int subjectIndex, qint64 questionId)
{
    // Without a whole copy there is nothing to patch, and the next save writes every activity
    // anyway.
    if (_copyTicket)
        _changedSinceCopy.emplace(subjectIndex, questionId);
}

bool ExamController::hasAnswers() const
{
    for (const ExamCourse &subject : _exam->exam_courses)
        if (subject.questionActivities)
            for (const auto &entry : *subject.questionActivities)
                if (entry.second.attempt)
                    return true;
    return false;
}

void ExamController::changeMode()
{
    _exam->setMode(QStringLiteral("review"));
    emit examChanged();
}

void ExamController::setTopics(int subjectIndex, std::vector<Topic> topics)
{
    ExamCourse *subject = getCurrentExamCourse(subjectIndex);
    if (!subject)
        return;
    subject->course.topics = std::move(topics);
    // The copy carries the course: the next one is whole.
    _copyTicket = 0;
    emit topicsChanged(subjectIndex);
}

void ExamController::markSubmitted()
{
    // Set before examChanged, so that listeners reading the submitted property see true. The last
    // question's time must be booked earlier, as booking does nothing once this is set.
    _submitted = true;
    ExamsInProgress::end(this);
    emit examChanged();
}

void ExamController::stopTimer()
{
    // Stopping sends no tick, so the exam and remainingSeconds keep the last reported time.
    if (_timer)
        _timer->stop();
}

void ExamController::bookTimeOfCurrentQuestion(std::optional<int> subjectIndex)
{
    if (!isTimed() || !_questionStartTime || _submitted)
        return;
    const int index = subjectIndex.value_or(_currentSubjectIndex);
    ExamCourse *subject = getCurrentExamCourse(index);
    const Question *question = getCurrentQuestion(index);
    if (!subject || !question || !_tabs.count(index))
        return;
    const QDateTime now = Clock::instance().now();
    // Integer division drops the rest: 7900 ms books 7 seconds.
    const qint64 seconds = _questionStartTime->msecsTo(now) / 1000;
    if (subject->questionAttemptHandler.getActivity(*question)) {
        // A clock that was set back gives a negative span, which is booked as 0.
        subject->questionAttemptHandler.updateTimeSpent(*question, qMax<qint64>(seconds, 0));
        noteChanged(index, question->id);
    }
    // Restarted even when the question has no activity, so its seconds do not fall to the next
    // question.
    _questionStartTime = now;
}

void ExamController::visitCurrentQuestion()
{
    if (_submitted)
        return;
    ExamCourse *subject = getCurrentExamCourse();
    if (const Question *question = getCurrentQuestion()) {
        // subject needs no check: a current question exists only if its subject does.
        subject->questionAttemptHandler.setVisited(*question);
        noteChanged(_currentSubjectIndex, question->id);
    }
}

void ExamController::setRemaining(qint64 seconds)
{
    // start() sets the full time and the timer reports it again at once; this keeps that to one
    // signal.
    if (_remainingSeconds == seconds)
        return;
    _remainingSeconds = seconds;
    emit remainingSecondsChanged();
}
