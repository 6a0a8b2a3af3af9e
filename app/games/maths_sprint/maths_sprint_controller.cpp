#include "maths_sprint_controller.h"

#include "games/common/game_clock.h"
#include "support/async.h"
#include "support/timers.h"

#include <QJSEngine>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <functional>

namespace {

const QString kSprintStaySharp = QStringLiteral("Stay sharp!");

// Waits, then tells the controller (when it still lives) that the move after an answer is due.
QCoro::Task<void> waitForMove(QPointer<MathsSprintController> controller, std::chrono::milliseconds wait,
                              std::function<void(MathsSprintController *)> due)
{
    co_await sleepFor(wait);
    if (controller)
        due(controller.data());
}

}

MathsSprintController::MathsSprintController(QObject *parent)
    : QObject(parent)
    , _category(MathsSprintTables::categories().first())
    , _difficulty(MathsSprintTables::difficulties().first())
    , _mode(MathsSprintTables::modes().first())
    , _remainingSeconds(_mode.durationSeconds.value_or(0))
    , _feedback(kSprintStaySharp)
{
}

MathsSprintController::~MathsSprintController() = default;

double MathsSprintController::progress() const
{
    const int count = _mode.questionCount.value_or(0);
    if (count <= 0)
        return 0;
    return std::clamp(double(_results.size()) / double(count), 0.0, 1.0);
}

void MathsSprintController::notify()
{
    if (!_isDisposed)
        emit changed();
}

void MathsSprintController::selectCategory(const QString &id)
{
    if (const auto found = MathsSprintTables::category(id)) {
        _category = *found;
        notify();
    }
}

void MathsSprintController::selectDifficulty(const QString &id)
{
    if (const auto found = MathsSprintTables::difficulty(id)) {
        _difficulty = *found;
        notify();
    }
}

void MathsSprintController::selectMode(const QString &id)
{
    if (const auto found = MathsSprintTables::mode(id)) {
        _mode = *found;
        _remainingSeconds = _mode.durationSeconds.value_or(0);
        notify();
    }
}

void MathsSprintController::resetRun()
{
    stopClock();
    _score = 0;
    _streak = 0;
    _bestStreak = 0;
    _correctCount = 0;
    _wrongCount = 0;
    _skippedCount = 0;
    _elapsedSeconds = 0;
    _remainingSeconds = _mode.durationSeconds.value_or(0);
    _questionStartSecond = 0;
    _input.clear();
    _feedback = kSprintStaySharp;
    _inputError.reset();
    _isAnswerLocked = false;
    _results = {};
    _result.reset();
    // A move still waiting belongs to the run that ends here.
    ++_moveSerial;
    _moveDueOnResume = false;
}

void MathsSprintController::prepareSprint()
{
    resetRun();
    _currentQuestion = _generator.generateQuestion(_category, _difficulty);
    _status = Countdown;
    notify();
}

void MathsSprintController::startPlaying()
{
    _status = Playing;
    _questionStartSecond = _elapsedSeconds;
    notify();
    startClock();
}

void MathsSprintController::startClock()
{
    stopClock();
    if (!_timer) {
        _timer = TimerFactory::instance().createTimer(this);
        connect(_timer, &Timer::timeout, this, &MathsSprintController::tick);
    }
    _timer->setSingleShot(false);
    _timer->start(std::chrono::seconds(1));
}

void MathsSprintController::stopClock()
{
    if (_timer)
        _timer->stop();
}

void MathsSprintController::tick()
{
    ++_elapsedSeconds;
    if (!_mode.isTimed) {
        notify();
        return;
    }
    if (_remainingSeconds > 1) {
        --_remainingSeconds;
        notify();
        return;
    }
    _remainingSeconds = 0;
    notify();
    completeSprint();
}

void MathsSprintController::appendInput(const QString &key)
{
    if (_status != Playing || _isAnswerLocked)
        return;
    const bool hadError = _inputError.has_value();
    _inputError.reset();
    const bool ignored = (key == QLatin1String("-") && (!_input.isEmpty() || _input.contains(QLatin1Char('-'))))
                         || (key == QLatin1String(".") && _input.contains(QLatin1Char('.')))
                         || (key == QLatin1String("/") && _input.contains(QLatin1Char('/')))
                         || (key == QLatin1String("%") && _input.contains(QLatin1Char('%')));
    if (ignored) {
        // The key itself changes nothing; a message it took away must still go from the screen.
        if (hadError)
            notify();
        return;
    }
    _input += key;
    notify();
}

void MathsSprintController::backspace()
{
    if (_status != Playing || _isAnswerLocked || _input.isEmpty())
        return;
    _input.chop(1);
    _inputError.reset();
    notify();
}

void MathsSprintController::clearInput()
{
    if (_status != Playing || _isAnswerLocked)
        return;
    _input.clear();
    _inputError.reset();
    notify();
}

int MathsSprintController::secondsOnQuestion() const
{
    return std::max(1, _elapsedSeconds - _questionStartSecond);
}

void MathsSprintController::submitAnswer()
{
    if (_status != Playing || _isAnswerLocked || !_currentQuestion)
        return;
    if (_input.trimmed().isEmpty()) {
        _inputError = QStringLiteral("Enter an answer before submitting.");
        notify();
        return;
    }
    _isAnswerLocked = true;
    _inputError.reset();
    const int seconds = secondsOnQuestion();
    const MathsSprintQuestion &question = *_currentQuestion;
    const bool right = _checker.isCorrect(question, _input);
    const MathsSprintScoreEvent event = right
        ? _scoring.scoreCorrect(_streak, _difficulty, _bestStreak, _category.id == QLatin1String("word_problems"), seconds)
        : _scoring.scoreWrong(_bestStreak);
    _score = std::clamp<qint64>(_score + event.points, 0, maxScore);
    _streak = event.streak;
    _bestStreak = event.bestStreak;
    _feedback = right ? event.feedback : QStringLiteral("Correct answer: ") + question.answer;
    if (right)
        ++_correctCount;
    else
        ++_wrongCount;
    MathsSprintQuestionResult result;
    result.questionText = question.questionText;
    result.correctAnswer = question.answer;
    result.userAnswer = _input;
    result.isCorrect = right;
    result.skipped = false;
    result.secondsTaken = seconds;
    result.points = event.points;
    result.explanation = question.explanation;
    result.category = question.category;
    result.difficulty = question.difficulty;
    _results.append(result);
    notify();
    scheduleMove(650);
}

void MathsSprintController::skipQuestion()
{
    if (_status != Playing || _isAnswerLocked || !_currentQuestion)
        return;
    _isAnswerLocked = true;
    ++_skippedCount;
    _streak = 0;
    _feedback = QStringLiteral("Skipped. Keep calculating!");
    const MathsSprintQuestion &question = *_currentQuestion;
    MathsSprintQuestionResult result;
    result.questionText = question.questionText;
    result.correctAnswer = question.answer;
    result.isCorrect = false;
    result.skipped = true;
    result.secondsTaken = secondsOnQuestion();
    result.points = 0;
    result.explanation = question.explanation;
    result.category = question.category;
    result.difficulty = question.difficulty;
    _results.append(result);
    notify();
    scheduleMove(450);
}

void MathsSprintController::scheduleMove(int milliseconds)
{
    const quint64 serial = ++_moveSerial;
    _moveDueOnResume = false;
    auto due = [serial](MathsSprintController *controller) { controller->moveDue(serial); };
    spawn(waitForMove(QPointer<MathsSprintController>(this), std::chrono::milliseconds(milliseconds), std::move(due)));
}

void MathsSprintController::moveDue(quint64 serial)
{
    // Only the latest wait of the current run counts.
    if (serial != _moveSerial || !_isAnswerLocked)
        return;
    if (_status == Playing)
        nextOrComplete();
    else if (_status == Paused)
        _moveDueOnResume = true;
}

void MathsSprintController::nextOrComplete()
{
    const int count = _mode.questionCount.value_or(0);
    if (!_mode.questionCount || _results.size() < count) {
        _input.clear();
        _inputError.reset();
        _isAnswerLocked = false;
        _feedback = kSprintStaySharp;
        _currentQuestion = _generator.generateQuestion(_category, _difficulty);
        _questionStartSecond = _elapsedSeconds;
        notify();
        return;
    }
    completeSprint();
}

void MathsSprintController::pause()
{
    if (_status != Playing)
        return;
    stopClock();
    _status = Paused;
    notify();
}

void MathsSprintController::resume()
{
    if (_status != Paused)
        return;
    _status = Playing;
    notify();
    startClock();
    if (_moveDueOnResume) {
        _moveDueOnResume = false;
        nextOrComplete();
    }
}

void MathsSprintController::quitSprint()
{
    stopClock();
    resetRun();
    _status = Setup;
    notify();
}

void MathsSprintController::completeSprint()
{
    if (_status == Completed)
        return;
    stopClock();
    _moveDueOnResume = false;
    MathsSprintResult result;
    result.score = _score;
    result.correct = _correctCount;
    result.wrong = _wrongCount;
    result.skipped = _skippedCount;
    result.attempted = _correctCount + _wrongCount;
    result.accuracy = result.attempted > 0 ? double(_correctCount) / double(result.attempted) * 100.0 : 0.0;
    result.averageSeconds = _stats.averageTime(_results);
    result.bestStreak = _bestStreak;
    result.category = _category;
    result.difficulty = _difficulty;
    result.mode = _mode;
    const auto [title, message] = MathsSprintResult::band(result.accuracy, result.averageSeconds, result.bestStreak);
    result.title = title;
    result.message = message;
    result.questionResults = _results;
    _result = std::move(result);
    _status = Completed;
    notify();
}

void MathsSprintController::dispose()
{
    _isDisposed = true;
    stopClock();
}

void MathsSprintController::attachPage(QObject *page)
{
    if (!page || _pages.contains(page))
        return;
    _pages.insert(page);
    connect(page, &QObject::destroyed, this, [this](QObject *gone) {
        _pages.remove(gone);
        if (_pages.isEmpty())
            deleteLater();
    });
}

namespace {

QVariantMap sprintCategoryMap(const MathsSprintCategory &category)
{
    return { { QStringLiteral("id"), category.id },
             { QStringLiteral("title"), category.title },
             { QStringLiteral("description"), category.description },
             { QStringLiteral("icon"), category.icon } };
}

}

QVariantList MathsSprint::categories() const
{
    QVariantList list;
    for (const auto &category : MathsSprintTables::categories())
        list << sprintCategoryMap(category);
    return list;
}

QVariantList MathsSprint::difficulties() const
{
    QVariantList list;
    for (const auto &difficulty : MathsSprintTables::difficulties())
        list << QVariantMap { { QStringLiteral("id"), difficulty.id },
                              { QStringLiteral("title"), difficulty.title },
                              { QStringLiteral("description"), difficulty.description },
                              { QStringLiteral("level"), difficulty.level } };
    return list;
}

QVariantList MathsSprint::modes() const
{
    QVariantList list;
    for (const auto &mode : MathsSprintTables::modes())
        list << QVariantMap { { QStringLiteral("id"), mode.id },
                              { QStringLiteral("title"), mode.title },
                              { QStringLiteral("description"), mode.description },
                              { QStringLiteral("isTimed"), mode.isTimed },
                              { QStringLiteral("purposeTag"), mode.purposeTag },
                              { QStringLiteral("paceTag"), mode.paceTag } };
    return list;
}

MathsSprintController *MathsSprint::newController(QObject *page)
{
    auto *controller = new MathsSprintController;
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    controller->attachPage(page);
    return controller;
}

QString MathsSprint::formatClock(int seconds) const
{
    return gameClockText(seconds);
}

QVariantList MathsSprint::reviewItems(const MathsSprintResult &result) const
{
    QVariantList items;
    int position = 0;
    for (const MathsSprintQuestionResult &one : result.questionResults) {
        ++position;
        const QString kind = one.skipped ? QStringLiteral("skipped") : one.isCorrect ? QStringLiteral("right") : QStringLiteral("wrong");
        const QString status = one.skipped ? QStringLiteral("Skipped") : one.isCorrect ? QStringLiteral("Correct") : QStringLiteral("Incorrect");
        items << QVariantMap { { QStringLiteral("position"), position },
                               { QStringLiteral("kind"), kind },
                               { QStringLiteral("status"), status },
                               { QStringLiteral("points"), one.points },
                               { QStringLiteral("questionText"), one.questionText },
                               { QStringLiteral("userAnswer"), one.userAnswer.value_or(QStringLiteral("Skipped")) },
                               { QStringLiteral("correctAnswer"), one.correctAnswer },
                               { QStringLiteral("secondsTaken"), one.secondsTaken },
                               { QStringLiteral("categoryTitle"), one.category.title },
                               { QStringLiteral("difficultyTitle"), one.difficulty.title },
                               { QStringLiteral("explanation"), one.explanation } };
    }
    return items;
}
