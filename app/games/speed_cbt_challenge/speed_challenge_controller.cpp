/*
 * Runs a timed quiz from the choice of exam, subject and mode, through drawing and answering
 * questions, to a result that can be reviewed. The controller holds the choices, questions and
 * per-question results, while _run holds the clock, status, score and streaks and calls back
 * through the three functions given at construction. Choosing an exam reloads its subjects;
 * prepareChallenge then draws the questions, and submitAnswer and advanceOrComplete alternate
 * until completeRun builds the result. Fields are changed first and notify then tells the page.
 * SpeedChallenge creates controllers and turns modes and results into maps for QML.
 */
#include "speed_challenge_controller.h"

#include "content/readers/file_reader.h"
#include "games/common/game_clock.h"
#include "games_log.h"
#include "model/packages/package.h"
#include "support/async.h"
#include "support/errors.h"

#include <QJSEngine>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

const QString kKeepGoing = QStringLiteral("Keep going!");

// The exam list is taken by value so that it lives in the coroutine's own frame while the task is
// suspended; a reference to the caller's local vector would dangle.
QCoro::Task<void> runInitialize(SpeedChallengeController *controller, std::vector<ExamContent> examContents)
{
    co_await controller->initialize(std::move(examContents));
}

QCoro::Task<void> runSelect(SpeedChallengeController *controller, std::optional<ExamContent> examContent)
{
    co_await controller->selectExamContent(std::move(examContent));
}

QCoro::Task<void> runStart(SpeedChallengeController *controller)
{
    // The controller can be destroyed or disposed while the questions are drawn, so both are
    // checked before the signal; QPointer turns null on destruction.
    const QPointer<SpeedChallengeController> guard(controller);
    const bool ready = co_await controller->prepareChallenge();
    if (ready && guard && !guard->isDisposed())
        emit guard->challengeReady();
}

QString examContentName(const ExamContent &examContent)
{
    return examContent.fullname && !examContent.fullname->isEmpty() ? *examContent.fullname : examContent.exam_name;
}

QString courseName(const Course &course)
{
    return course.course_title && !course.course_title->isEmpty() ? *course.course_title : course.course_code;
}

// Reads an id that arrives as a number, matching the double ids put into the item lists. Any
// fraction is cut off, and a value that is missing or not numeric gives none, which makes the
// callers ignore the choice.
std::optional<qint64> idOf(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !value.isValid() || value.isNull())
        return std::nullopt;
    return qint64(number);
}

}

SpeedChallengeController::SpeedChallengeController(SpeedChallengeQuestionService questionService, QObject *parent)
    : PageController(parent)
    , _questionService(std::move(questionService))
    , _mode(SpeedChallengeMode::all().first())
    , _feedback(kKeepGoing)
    , _run(this, { [this] { notify(); }, [this] { completeDueToTime(); }, [this] { advanceOrComplete(); } })
    , _pages(this)
{
    _run.setLimit(_mode.timeLimitSeconds);
}

SpeedChallengeController::~SpeedChallengeController() = default;

SpeedChallengeController::Status SpeedChallengeController::status() const
{
    return _run.statusOf<Status>(Setup);
}

// Emits changed on every call until dispose, but questionChanged only when the pair of draw serial
// and index differs from the last one shown. The serial is needed because every run starts at
// index 0, so by index alone the first question of a new draw could pass for the old one.
void SpeedChallengeController::notify()
{
    if (_isDisposed)
        return;
    const std::pair<quint64, int> shown { _questionsSerial, hasQuestion() ? _currentIndex : -1 };
    const bool another = shown != _shownQuestion;
    // Stored before the signals go out, so a notify called from a connected slot compares against
    // the new question.
    _shownQuestion = shown;
    if (another)
        emit questionChanged();
    emit changed();
}

// The pointer leads into _questions, so it is valid only until the next draw replaces that vector;
// use it at once and do not keep it across a wait. Null when the index is outside the list, as
// when nothing has been drawn.
const Question *SpeedChallengeController::currentQuestion() const
{
    if (_currentIndex < 0 || std::size_t(_currentIndex) >= _questions.size())
        return nullptr;
    return &_questions[std::size_t(_currentIndex)].question;
}

const Course *SpeedChallengeController::currentCourse() const
{
    if (_currentIndex < 0 || std::size_t(_currentIndex) >= _questions.size())
        return nullptr;
    return &_questions[std::size_t(_currentIndex)].course;
}

double SpeedChallengeController::progress() const
{
    if (_questions.empty())
        return 0;
    // Counts the current question as reached: index 2 of 20 gives 3 / 20 = 0.15, and the last
    // question gives 1.
    return double(_currentIndex + 1) / double(_questions.size());
}

QVariantList SpeedChallengeController::examContentItems() const
{
    QVariantList items;
    for (const ExamContent &examContent : _examContents)
        items << QVariantMap { { QStringLiteral("value"), double(examContent.id) },
                               { QStringLiteral("label"), examContentName(examContent) } };
    return items;
}

// Gives the id only when the selected exam is in the list, so that it matches one of the values
// from examContentItems; otherwise an invalid QVariant.
QVariant SpeedChallengeController::selectedExamContentId() const
{
    if (!_selectedExamContent)
        return {};
    for (const ExamContent &examContent : _examContents) {
        if (examContent.id == _selectedExamContent->id)
            return double(examContent.id);
    }
    return {};
}

QVariantList SpeedChallengeController::courseItems() const
{
    QVariantList items;
    for (const Course &course : _courses)
        items << QVariantMap { { QStringLiteral("value"), double(course.id) },
                               { QStringLiteral("label"), courseName(course) } };
    return items;
}

QVariant SpeedChallengeController::selectedCourseId() const
{
    if (!_selectedCourse)
        return {};
    for (const Course &course : _courses) {
        if (course.id == _selectedCourse->id)
            return double(course.id);
    }
    return {};
}

QString SpeedChallengeController::questionHtml() const
{
    const Question *question = currentQuestion();
    return question ? question->question : QString();
}

QVariantList SpeedChallengeController::optionItems() const
{
    QVariantList items;
    const Question *question = currentQuestion();
    if (!question)
        return items;
    for (const auto &[letter, text] : SpeedChallengeAnswers::options(*question))
        items << QVariantMap { { QStringLiteral("letter"), letter }, { QStringLiteral("html"), text } };
    return items;
}

QString SpeedChallengeController::correctLetter() const
{
    const Question *question = currentQuestion();
    return question ? SpeedChallengeAnswers::correctLetter(*question) : QString();
}

// The course's own exam content id comes first, then that of the selected exam, then 0.
int SpeedChallengeController::questionExamContentId() const
{
    const Course *course = currentCourse();
    if (course && course->exam_content_id)
        return int(*course->exam_content_id);
    return _selectedExamContent ? int(_selectedExamContent->id) : 0;
}

int SpeedChallengeController::questionPaperId() const
{
    const Question *question = currentQuestion();
    return question ? int(question->course_session_id) : 0;
}

// Selects the first exam. An empty list selects none, which still clears the old subjects and
// leaves the run, unless questions are being drawn at that moment.
QCoro::Task<void> SpeedChallengeController::initialize(std::vector<ExamContent> examContents)
{
    _examContents = std::move(examContents);
    std::optional<ExamContent> first;
    if (!_examContents.empty())
        first = _examContents.front();
    co_await selectExamContent(std::move(first));
}

QCoro::Task<void> SpeedChallengeController::selectExamContent(std::optional<ExamContent> examContent)
{
    // The choosers are closed while a run's questions are drawn.
    if (_preparing)
        co_return;
    _selectedExamContent = std::move(examContent);
    // The old subject goes before the new read begins, so prepareChallenge cannot start a run that
    // pairs the new exam with a subject of the former one.
    _selectedCourse.reset();
    _courses.clear();
    _run.leave();
    notify();
    // The subjects, read by the page's load (an older read that answers later is dropped).
    co_await load();
}

QCoro::Task<void> SpeedChallengeController::loadPage()
{
    if (!_selectedExamContent)
        co_return;
    // The load number and a copy of the exam are taken before the wait, since another exam can be
    // chosen meanwhile. Afterwards, a number that no longer matches means a newer load is
    // responsible for the subject list, so this one leaves it alone.
    const int thisLoad = currentLoad();
    const ExamContent examContent = *_selectedExamContent;
    std::vector<Course> courses;
    try {
        courses = co_await guarded(this, _questionService.listCourses(examContent));
    } catch (const OwnerGone &) {
        // Passed on ahead of the general handler, which goes on to use the controller.
        throw;
    } catch (const std::exception &error) {
        if (thisLoad == currentLoad())
            qCWarning(lcGames) << "Speed challenge: no subjects for exam content" << examContent.id << error.what();
        throw StateError(
            QStringLiteral("Questions are not available for this selection yet. Please try another exam."));
    }
    if (thisLoad != currentLoad())
        co_return;
    _courses = std::move(courses);
    if (!_courses.empty())
        _selectedCourse = _courses.front();
    notify();
}

void SpeedChallengeController::selectCourse(const Course &course)
{
    // Keeps the chosen subject in step with the questions being drawn for it.
    if (_preparing)
        return;
    _selectedCourse = course;
    notify();
}

void SpeedChallengeController::initializeFromActivePackage()
{
    std::vector<ExamContent> examContents;
    if (const std::shared_ptr<Package> package = FileReader::activePackage())
        examContents = package->orderedExamContents();
    spawn(runInitialize(this, std::move(examContents)));
}

void SpeedChallengeController::selectExamContentById(const QVariant &id)
{
    const std::optional<qint64> wanted = idOf(id);
    if (!wanted)
        return;
    for (const ExamContent &examContent : _examContents) {
        if (examContent.id == *wanted) {
            spawn(runSelect(this, examContent));
            return;
        }
    }
}

void SpeedChallengeController::selectCourseById(const QVariant &id)
{
    const std::optional<qint64> wanted = idOf(id);
    if (!wanted)
        return;
    for (const Course &course : _courses) {
        if (course.id == *wanted) {
            selectCourse(course);
            return;
        }
    }
}

void SpeedChallengeController::selectMode(const QString &id)
{
    const std::optional<SpeedChallengeMode> found = SpeedChallengeMode::byId(id);
    if (!found)
        return;
    // The status stays Setup during a draw, so a mode picked then is still accepted, and
    // prepareChallenge reads it after the wait.
    if (status() != Setup)
        return;
    _mode = *found;
    _run.setLimit(_mode.timeLimitSeconds);
    notify();
}

void SpeedChallengeController::startChallenge()
{
    spawn(runStart(this));
}

QCoro::Task<bool> SpeedChallengeController::prepareChallenge()
{
    // A missing choice is reported to the learner, while a start out of turn, during a run or
    // while something is loading, is dropped without a message.
    if (!_selectedExamContent || !_selectedCourse) {
        setErrorText(QStringLiteral("Please choose an exam and subject before starting."));
        notify();
        co_return false;
    }
    if (status() != Setup || loading())
        co_return false;
    const Course course = *_selectedCourse;
    const ExamContent examContent = *_selectedExamContent;
    // Closes the exam and subject choosers for the wait. It is cleared after success and failure
    // alike, or they would stay closed.
    _preparing = true;
    setErrorText({});
    setLoading(true);
    notify();
    std::vector<SpeedChallengeQuestion> drawn;
    QString refusal;
    try {
        // Every question that can be played: the learner may pick another mode while they are
        // drawn, and the run plays the mode chosen last.
        drawn = co_await guarded(this, _questionService.loadQuestions(course, examContent, -1));
    } catch (const OwnerGone &) {
        throw;
    } catch (const std::exception &error) {
        qCWarning(lcGames) << "Speed challenge: the questions of subject" << course.id
                           << "could not be read:" << error.what();
        refusal = QStringLiteral("We could not start this challenge. Please try again.");
    }
    _preparing = false;
    const SpeedChallengeMode mode = _mode;
    // Checked against the mode chosen last. If it needs 20, a draw of 18 is refused and the former
    // questions stay in place, while a draw of 35 is cut to its first 20. The check also keeps
    // begin() + questionCount inside the vector.
    if (refusal.isEmpty() && int(drawn.size()) < mode.questionCount)
        refusal = QStringLiteral(
            "Not enough questions available for this challenge. Please choose another subject or challenge mode.");
    if (refusal.isEmpty()) {
        drawn.erase(drawn.begin() + mode.questionCount, drawn.end());
        _questions = std::move(drawn);
        ++_questionsSerial;
        resetRun();
        _run.countDown();
    }
    setErrorText(refusal);
    setLoading(false);
    notify();
    co_return refusal.isEmpty();
}

// Clears what belongs to one run but leaves _questions alone, so it serves both a fresh draw and a
// quit. The time limit is that of the current mode.
void SpeedChallengeController::resetRun()
{
    _run.reset(_mode.timeLimitSeconds);
    _currentIndex = 0;
    _timedOutCount = 0;
    _selectedAnswer.reset();
    _results.clear();
    _result.reset();
    _feedback = kKeepGoing;
}

void SpeedChallengeController::startPlaying()
{
    _run.play();
    notify();
}

void SpeedChallengeController::submitAnswer(const QString &letter)
{
    const Question *question = currentQuestion();
    if (status() != Playing || _run.isAnswerLocked() || !question)
        return;
    // Locked before anything is scored, so a second answer to the same question is turned away by
    // the check above and cannot add another result.
    _run.lockAnswer();
    _selectedAnswer = letter;
    const bool correct = SpeedChallengeAnswers::isCorrect(*question, letter);
    const int seconds = _run.secondsOnQuestion();
    // Worked out from the streaks as they stood before this answer; _run.score then stores the new
    // ones, so the two calls cannot change places.
    const SpeedChallengeScoreEvent event =
        _scoringService.scoreAnswer(_mode.secondsPerQuestion(), _run.streak(), _run.bestStreak(), correct, seconds);
    _run.score(correct, event.points, event.streak, event.bestStreak);
    _feedback = event.feedback;
    _results.push_back({ *question, *currentCourse(), SpeedChallengeAnswers::normalize(question->answer), letter,
                         correct, false, seconds, event.points });
    // The page hears of the answer and its feedback before the wait for the next move begins.
    notify();
    _run.waitThenMove(moveDelayMs);
}

void SpeedChallengeController::advanceOrComplete()
{
    // With 10 questions, index 8 moves on to 9, and index 9 completes the run.
    if (std::size_t(_currentIndex) + 1 < _questions.size()) {
        ++_currentIndex;
        // Must be empty for the new question, because completeRun takes a set answer to mean that
        // the current question already has its result.
        _selectedAnswer.reset();
        _run.nextQuestion();
        _feedback = kKeepGoing;
        notify();
        return;
    }
    completeRun(false);
}

void SpeedChallengeController::pause()
{
    if (_run.pause())
        notify();
}

void SpeedChallengeController::resume()
{
    if (!_run.resume())
        return;
    // The resumed state is announced first; a move that the run reports as due then takes place at
    // once.
    notify();
    if (_run.takeMoveDueOnResume())
        advanceOrComplete();
}

// The drawn questions stay in _questions with the index back at 0, until the next successful draw
// replaces them.
void SpeedChallengeController::quitChallenge()
{
    resetRun();
    _run.quit(_mode.timeLimitSeconds);
    notify();
}

void SpeedChallengeController::completeDueToTime()
{
    // A second completion would append the unanswered questions to _results again.
    if (status() == Completed)
        return;
    completeRun(true);
}

void SpeedChallengeController::completeRun(bool timedOut)
{
    _run.complete();
    if (timedOut) {
        // Answered questions before the current index have their results already, so unanswered
        // ones are added from there on. If time runs out between an answer and the move to the
        // next question, the current one has its result too and is skipped. An unanswered current
        // question gets the seconds spent on it, later ones 0.
        for (std::size_t i = std::size_t(std::max(0, _currentIndex)); i < _questions.size(); ++i) {
            const bool current = i == std::size_t(_currentIndex);
            if (current && _selectedAnswer)
                continue;
            const SpeedChallengeQuestion &entry = _questions[i];
            const int seconds = current ? _run.secondsOnQuestion() : 0;
            _results.push_back({ entry.question, entry.course, SpeedChallengeAnswers::normalize(entry.question.answer),
                                 std::nullopt, false, true, seconds, 0 });
        }
    }
    _timedOutCount = int(std::count_if(_results.begin(), _results.end(), [](const auto &one) { return one.timedOut; }));
    // If time runs out on question 7 of 10 before it is answered, 4 results join the 6 present and
    // answered is 6. With 5 of those correct and 120 seconds used, the average is 120 / 6 = 20
    // seconds, while accuracy divides by all 10 questions and is 50.
    const int answered = int(_results.size()) - _timedOutCount;
    const int secondsUsed = _mode.timeLimitSeconds - _run.remainingSeconds();
    const double average = answered > 0 ? double(secondsUsed) / double(answered) : 0.0;
    const double accuracy = _questions.empty() ? 0.0 : double(_run.correctCount()) / double(_questions.size()) * 100.0;
    const int perQuestion = _mode.secondsPerQuestion();
    const QString label = _scoringService.labelFor(accuracy, average, perQuestion, _run.bestStreak());

    SpeedChallengeResult result;
    result.totalQuestions = int(_questions.size());
    result.correct = _run.correctCount();
    result.wrong = _run.wrongCount();
    result.unanswered = _timedOutCount;
    result.score = _run.points();
    result.accuracy = accuracy;
    result.secondsUsed = secondsUsed;
    result.averageSeconds = average;
    result.bestStreak = _run.bestStreak();
    result.title = _scoringService.titleFor(label);
    result.message = _scoringService.messageFor(_run.bestStreak(), label, perQuestion, accuracy, average);
    result.questionResults = _results;
    _result = std::move(result);
    notify();
}

// Silences notify and keeps runStart from emitting challengeReady, even when a draw finishes
// afterwards.
void SpeedChallengeController::dispose()
{
    _isDisposed = true;
    _run.stopClock();
}

void SpeedChallengeController::attachPage(QObject *page)
{
    _pages.attach(page);
}

QVariantList SpeedChallenge::modes() const
{
    QVariantList list;
    for (const SpeedChallengeMode &mode : SpeedChallengeMode::all())
        list << QVariantMap { { QStringLiteral("id"), mode.id },
                              { QStringLiteral("title"), mode.title },
                              { QStringLiteral("description"), mode.description },
                              { QStringLiteral("questionCount"), mode.questionCount },
                              { QStringLiteral("timeLimitSeconds"), mode.timeLimitSeconds },
                              { QStringLiteral("paceTag"), mode.paceTag },
                              { QStringLiteral("purposeTag"), mode.purposeTag } };
    return list;
}

SpeedChallengeController *SpeedChallenge::newController(QObject *page)
{
    auto *controller = new SpeedChallengeController;
    // QML may take ownership of a parentless QObject returned to it and garbage-collect it; this
    // call keeps the controller owned by C++.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    controller->attachPage(page);
    return controller;
}

QString SpeedChallenge::formatClock(int seconds) const
{
    return gameClockText(seconds);
}

QVariantList SpeedChallenge::reviewItems(const SpeedChallengeResult &result) const
{
    QVariantList items;
    int position = 0;
    for (const SpeedChallengeQuestionResult &one : result.questionResults) {
        ++position;
        // timedOut is tested first, because such results also have isCorrect false and would
        // otherwise be listed as incorrect.
        const QString kind = one.timedOut ? QStringLiteral("unanswered")
            : one.isCorrect               ? QStringLiteral("correct")
                                          : QStringLiteral("incorrect");
        const QString status = one.timedOut ? QStringLiteral("Unanswered")
            : one.isCorrect                 ? QStringLiteral("Correct")
                                            : QStringLiteral("Incorrect");
        // An explanation of nothing but whitespace goes out as an empty string; any other is
        // passed on untrimmed.
        const QString explanation = one.question.answer_meta.value_or(QString());
        items << QVariantMap {
            { QStringLiteral("position"), position },
            { QStringLiteral("kind"), kind },
            { QStringLiteral("status"), status },
            { QStringLiteral("points"), one.points },
            { QStringLiteral("questionHtml"), one.question.question },
            { QStringLiteral("yourAnswer"), one.selectedAnswer.value_or(QStringLiteral("Unanswered")) },
            { QStringLiteral("correctAnswer"), one.correctAnswer },
            { QStringLiteral("secondsTaken"), one.secondsTaken },
            { QStringLiteral("explanation"), explanation.trimmed().isEmpty() ? QString() : explanation },
            { QStringLiteral("examContentId"), int(one.course.exam_content_id.value_or(0)) },
            { QStringLiteral("paperId"), int(one.question.course_session_id) }
        };
    }
    return items;
}
