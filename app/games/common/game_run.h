#pragma once

#include <QSet>
#include <QtGlobal>

#include <functional>
#include <optional>

class QObject;
class Timer;

// The run of a quick-fire game that Maths Sprint and the Speed CBT Challenge share: its phase
// from the count-down to the result, its one-second clock, the tally (score, streaks, right and
// wrong answers), the lock on a question once it is answered and the wait before the next one.
// The controller that owns it says what a tick, a due move and the end of time do, and keeps
// what is its own: the questions, the input and the result's texts. UI thread only.
class GameRun
{
public:
    enum class Phase { Idle, Countdown, Playing, Paused, Completed };

    static constexpr qint64 maxScore = qint64(1) << 31;

    struct Hooks
    {
        // After each tick of the clock.
        std::function<void()> ticked;
        // A timed run's clock reached 0 (after ticked).
        std::function<void()> timeUp;
        // The wait after an answer ended while playing, or a resume found it ended while paused.
        std::function<void()> moveDue;
    };

    // owner: the controller; the clock is its child, and a wait that ends after it has gone does
    // nothing.
    GameRun(QObject *owner, Hooks hooks);

    Phase phase() const { return _phase; }
    // The run's phase as a game's own status enum (whose names follow the phases); `idle` stands
    // for the time before a run (a game may be loading or failed then).
    template <typename Status>
    Status statusOf(Status idle) const
    {
        switch (_phase) {
        case Phase::Idle:
            return idle;
        case Phase::Countdown:
            return Status::Countdown;
        case Phase::Playing:
            return Status::Playing;
        case Phase::Paused:
            return Status::Paused;
        case Phase::Completed:
            return Status::Completed;
        }
        return idle;
    }
    bool isTimed() const { return _limitSeconds.has_value(); }

    // A new run of limitSeconds (none: counts up without a limit): tally, clock and lock back to
    // their start, a wait still pending forgotten. Stops the clock; the phase stays.
    void reset(std::optional<int> limitSeconds);
    // The time limit while no run is set up (a mode chosen on the set-up page).
    void setLimit(std::optional<int> limitSeconds);
    void countDown() { _phase = Phase::Countdown; }
    // Back to the set-up, the tally and the clock as they are.
    void leave() { _phase = Phase::Idle; }
    // Starts the clock and the first question's time.
    void play();
    // False (nothing changes) unless playing.
    bool pause();
    // False (nothing changes) unless paused. Restarts the clock; then takeMoveDueOnResume() says
    // whether the move after an answer came due during the pause.
    bool resume();
    bool takeMoveDueOnResume();
    // Stops the clock and forgets a pending wait.
    void complete();
    // Back to Idle with a fresh run of limitSeconds.
    void quit(std::optional<int> limitSeconds);
    void stopClock();

    // An answer: points added (the score stays within 0..maxScore), the streaks the scoring gave,
    // and one more right or wrong answer.
    void score(bool correct, qint64 points, int streak, int bestStreak);
    void breakStreak() { _streak = 0; }

    void lockAnswer() { _answerLocked = true; }
    bool isAnswerLocked() const { return _answerLocked; }
    // The next question shows: unlocked, its time starts now.
    void nextQuestion();
    // Calls moveDue after milliseconds, unless the run moved on, ended or was reset by then.
    void waitThenMove(int milliseconds);

    qint64 points() const { return _score; }
    int streak() const { return _streak; }
    int bestStreak() const { return _bestStreak; }
    int correctCount() const { return _correctCount; }
    int wrongCount() const { return _wrongCount; }
    int elapsedSeconds() const { return _elapsedSeconds; }
    int remainingSeconds() const { return _remainingSeconds; }
    int questionStartSecond() const { return _questionStartSecond; }
    // The seconds spent on the current question, at least 1.
    int secondsOnQuestion() const;

private:
    void startClock();
    void tick();
    void moveDue(quint64 serial);

    QObject *_owner;
    Hooks _hooks;
    Phase _phase = Phase::Idle;
    std::optional<int> _limitSeconds;
    qint64 _score = 0;
    int _streak = 0;
    int _bestStreak = 0;
    int _correctCount = 0;
    int _wrongCount = 0;
    int _elapsedSeconds = 0;
    int _remainingSeconds = 0;
    int _questionStartSecond = 0;
    bool _answerLocked = false;
    Timer *_timer = nullptr;
    // The wait after an answer: its number, and whether it ended while paused.
    quint64 _moveSerial = 0;
    bool _moveDueOnResume = false;
};

// The pages that show a game controller: once the last of them has gone, the controller deletes
// itself.
class GamePages
{
public:
    explicit GamePages(QObject *controller)
        : _controller(controller)
    {
    }

    void attach(QObject *page);

private:
    QObject *_controller;
    QSet<QObject *> _pages;
};
