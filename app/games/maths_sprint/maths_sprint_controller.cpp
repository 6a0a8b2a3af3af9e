/*
 * Drives a sprint by joining the question generator, the checker and the scoring to a GameRun,
 * which holds the clock, points, streaks and answer lock. A run goes from prepareSprint() to
 * startPlaying(), then loops through submitAnswer() or skipQuestion(), a short wait and
 * nextOrComplete(), until completeSprint() builds the result. GameRun calls back into this class
 * through the three functions given to it in the constructor. Input, feedback, the current
 * question and the list of question results live here, and pages learn of changes through one
 * signal. MathsSprint turns the tables and results into lists of maps for QML and creates the
 * controllers.
 */
#include "maths_sprint_controller.h"

#include "games/common/game_clock.h"

#include <QJSEngine>

#include <algorithm>

namespace {

const QString kSprintStaySharp = QStringLiteral("Stay sharp!");

}

// The first row of each table is the default choice, so reordering a table changes what a new
// controller starts with. The callbacks capture this, which is sound because _run is a member and
// cannot outlive the controller.
MathsSprintController::MathsSprintController(QObject *parent)
    : QObject(parent)
    , _category(MathsSprintTables::categories().first())
    , _difficulty(MathsSprintTables::difficulties().first())
    , _mode(MathsSprintTables::modes().first())
    , _feedback(kSprintStaySharp)
    , _run(this, { [this] { notify(); }, [this] { completeSprint(); }, [this] { nextOrComplete(); } })
    , _pages(this)
{
    // Needs _mode to be set already, since limit() reads it.
    _run.setLimit(limit());
}

MathsSprintController::~MathsSprintController() = default;

MathsSprintController::Status MathsSprintController::status() const
{
    return _run.statusOf<Status>(Setup);
}

// No value means the run has no time limit at all, which differs from 0; a timed mode without a
// duration would get a limit of 0 seconds.
std::optional<int> MathsSprintController::limit() const
{
    if (!_mode.isTimed)
        return std::nullopt;
    return _mode.durationSeconds.value_or(0);
}

// Skipped questions count too, because they are also added to _results: 4 answers and 1 skip out
// of 20 give 0.25.
double MathsSprintController::progress() const
{
    const int count = _mode.questionCount.value_or(0);
    if (count <= 0)
        return 0;
    return std::clamp(double(_results.size()) / double(count), 0.0, 1.0);
}

// Changes go through here rather than emitting directly, so that the disposed flag silences them
// all.
void MathsSprintController::notify()
{
    if (!_isDisposed)
        emit changed();
}

// Copies the table row. The question already on show is left as it is; the new category takes
// effect when the next one is generated.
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
        // The run keeps its own limit, so it must be told whenever the mode changes.
        _run.setLimit(limit());
        notify();
    }
}

// Emits nothing, so callers notify once their own changes are in place. _currentQuestion is not
// cleared here; prepareSprint() replaces it.
void MathsSprintController::resetRun()
{
    _run.reset(limit());
    _skippedCount = 0;
    _input.clear();
    _feedback = kSprintStaySharp;
    _inputError.reset();
    _results = {};
    _result.reset();
}

// The first question is generated before the countdown begins, so it is ready by the time
// startPlaying() is called.
void MathsSprintController::prepareSprint()
{
    resetRun();
    _currentQuestion = _generator.generateQuestion(_category, _difficulty);
    _run.countDown();
    notify();
}

void MathsSprintController::startPlaying()
{
    _run.play();
    notify();
}

// Keys are dropped outside play and while an answer is locked, so the text that was judged cannot
// change during the wait.
void MathsSprintController::appendInput(const QString &key)
{
    if (status() != Playing || _run.isAnswerLocked())
        return;
    const bool hadError = _inputError.has_value();
    _inputError.reset();
    // A minus is accepted only as the first character, and the point, slash and percent sign at
    // most once each: after "1.5" a second "." is ignored, and so is "-".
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
    if (status() != Playing || _run.isAnswerLocked() || _input.isEmpty())
        return;
    _input.chop(1);
    _inputError.reset();
    notify();
}

void MathsSprintController::clearInput()
{
    if (status() != Playing || _run.isAnswerLocked())
        return;
    _input.clear();
    _inputError.reset();
    notify();
}

// Fills in what answered and skipped questions have in common. It reads the time from the run, so
// it must be called before the run moves to the next question.
MathsSprintQuestionResult MathsSprintController::resultOf(const MathsSprintQuestion &question) const
{
    MathsSprintQuestionResult result;
    result.questionText = question.questionText;
    result.correctAnswer = question.answer;
    result.secondsTaken = _run.secondsOnQuestion();
    result.explanation = question.explanation;
    result.category = question.category;
    result.difficulty = question.difficulty;
    return result;
}

// Judges, scores and records the input, in that order. Blank input only sets an error message: the
// question stays open and nothing is scored or recorded.
void MathsSprintController::submitAnswer()
{
    if (status() != Playing || _run.isAnswerLocked() || !_currentQuestion)
        return;
    if (_input.trimmed().isEmpty()) {
        _inputError = QStringLiteral("Enter an answer before submitting.");
        notify();
        return;
    }
    // Locking comes first, so a second tap on submit or skip during the wait is refused and one
    // question cannot produce two results.
    _run.lockAnswer();
    _inputError.reset();
    const MathsSprintQuestion &question = *_currentQuestion;
    MathsSprintQuestionResult result = resultOf(question);
    const bool right = _checker.isCorrect(question, _input);
    // Scoring receives the streaks as they were before this answer; the run takes over the new
    // ones from the event just below.
    const MathsSprintScoreEvent event = right
        ? _scoring.scoreCorrect(_run.streak(), _difficulty, _run.bestStreak(),
                                _category.id == QLatin1String("word_problems"), result.secondsTaken)
        : _scoring.scoreWrong(_run.bestStreak());
    _run.score(right, event.points, event.streak, event.bestStreak);
    _feedback = right ? event.feedback : QStringLiteral("Correct answer: ") + question.answer;
    result.userAnswer = _input;
    result.isCorrect = right;
    result.skipped = false;
    result.points = event.points;
    _results.append(result);
    notify();
    // The wait leaves the feedback on show before nextOrComplete() replaces it.
    _run.waitThenMove(650);
}

// A skip breaks the streak and adds a result with no points. userAnswer stays empty, which is how
// reviewItems() knows to show "Skipped" in its place.
void MathsSprintController::skipQuestion()
{
    if (status() != Playing || _run.isAnswerLocked() || !_currentQuestion)
        return;
    _run.lockAnswer();
    ++_skippedCount;
    _run.breakStreak();
    _feedback = QStringLiteral("Skipped. Keep calculating!");
    MathsSprintQuestionResult result = resultOf(*_currentQuestion);
    result.isCorrect = false;
    result.skipped = true;
    result.points = 0;
    _results.append(result);
    notify();
    _run.waitThenMove(450);
}

// Reached after the wait, or from resume() when the move came due during a pause.
void MathsSprintController::nextOrComplete()
{
    const int count = _mode.questionCount.value_or(0);
    // Without a question count there is no last question, so only something else can end the run.
    // With a count of 20, the 19th result still leads to a new question and the 20th completes the
    // sprint.
    if (!_mode.questionCount || _results.size() < count) {
        _input.clear();
        _inputError.reset();
        _feedback = kSprintStaySharp;
        _currentQuestion = _generator.generateQuestion(_category, _difficulty);
        _run.nextQuestion();
        notify();
        return;
    }
    completeSprint();
}

void MathsSprintController::pause()
{
    if (_run.pause())
        notify();
}

// Pages hear of the resumed state first; a move that came due meanwhile is then taken once, and it
// notifies again itself.
void MathsSprintController::resume()
{
    if (!_run.resume())
        return;
    notify();
    if (_run.takeMoveDueOnResume())
        nextOrComplete();
}

// Everything gathered is thrown away and no result is built, unlike in completeSprint().
void MathsSprintController::quitSprint()
{
    resetRun();
    _run.quit(limit());
    notify();
}

// Can be reached from QML, from the run's callback and from nextOrComplete(). The status check
// makes a repeated call harmless, so a finished result is not rebuilt.
void MathsSprintController::completeSprint()
{
    if (status() == Completed)
        return;
    _run.complete();
    MathsSprintResult result;
    result.score = _run.points();
    result.correct = _run.correctCount();
    result.wrong = _run.wrongCount();
    result.skipped = _skippedCount;
    // Skips are left out of the accuracy: 8 right, 2 wrong and 3 skipped give 10 attempted and 80
    // percent. With nothing attempted the accuracy is 0, which avoids dividing by zero.
    result.attempted = result.correct + result.wrong;
    result.accuracy = result.attempted > 0 ? double(result.correct) / double(result.attempted) * 100.0 : 0.0;
    result.averageSeconds = _stats.averageTime(_results);
    result.bestStreak = _run.bestStreak();
    result.category = _category;
    result.difficulty = _difficulty;
    result.mode = _mode;
    const auto [title, message] = MathsSprintResult::band(result.accuracy, result.averageSeconds, result.bestStreak);
    result.title = title;
    result.message = message;
    result.questionResults = _results;
    // Stored before notifying, so a page that reacts to the completed status finds the result
    // there.
    _result = std::move(result);
    notify();
}

// The flag is set before the clock stops, so nothing that happens from here on reaches the pages.
// The object itself stays alive until its pages have gone.
void MathsSprintController::dispose()
{
    _isDisposed = true;
    _run.stopClock();
}

void MathsSprintController::attachPage(QObject *page)
{
    _pages.attach(page);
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
    // A parentless object returned from an invokable would otherwise belong to the QML engine,
    // whose garbage collector could delete it while pages still use it.
    QJSEngine::setObjectOwnership(controller, QJSEngine::CppOwnership);
    controller->attachPage(page);
    return controller;
}

QString MathsSprint::formatClock(int seconds) const
{
    return gameClockText(seconds);
}

// Keeps the order in which the questions were answered.
QVariantList MathsSprint::reviewItems(const MathsSprintResult &result) const
{
    QVariantList items;
    int position = 0;
    for (const MathsSprintQuestionResult &one : result.questionResults) {
        ++position;
        // Skipped is tested first because a skipped result also has isCorrect false and would
        // otherwise be shown as wrong.
        const QString kind = one.skipped ? QStringLiteral("skipped")
            : one.isCorrect              ? QStringLiteral("right")
                                         : QStringLiteral("wrong");
        const QString status = one.skipped ? QStringLiteral("Skipped")
            : one.isCorrect                ? QStringLiteral("Correct")
                                           : QStringLiteral("Incorrect");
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
