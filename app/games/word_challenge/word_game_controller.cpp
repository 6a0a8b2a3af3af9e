/*
 * Connects the game page to the WordGameEngine. Page actions start engine tasks; when the engine
 * notifies its listener, refresh() copies the state into the tile and key models and emits
 * changed, upon which the page can read the getters, which ask the engine directly. The controller
 * itself remembers only the date of the last successful load, the puzzle whose result was last
 * shown and the latest announcement. A load must succeed before a return to the window can trigger
 * a reload for a new day.
 */
#include "word_game_controller.h"

#include "core/util/clipboard.h"
#include "core/util/message_service.h"
#include "core/platform/share_service.h"
#include "daily_word_selector.h"
#include "support/async.h"
#include "support/clock.h"
#include "word_board_models.h"
#include "word_game_engine.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

// Awaits an engine operation for the page, then runs `then` on the controller if it still lives.
// (A member function, not a lambda: a coroutine frame holding a lambda's type has no linkage.)
QCoro::Task<void> awaitThen(QCoro::Task<bool> task, QPointer<WordGameController> self,
                            void (WordGameController::*then)(bool))
{
    const bool value = co_await std::move(task);
    // The controller may be destroyed while the task is awaited; the QPointer is then null and the
    // result is dropped.
    if (self)
        (self.data()->*then)(value);
}

// Takes the task by value, so this coroutine's frame keeps it alive until the work ends.
QCoro::Task<void> ignoreResult(QCoro::Task<void> task)
{
    co_await std::move(task);
}

int markOf(LetterEvaluation mark)
{
    // The cast relies on LetterEvaluation and WordMark using the same numbers; reordering one
    // alone would show wrong marks.
    return int(mark);
}

} // namespace

WordGameController::WordGameController(QObject *parent)
    : PageController(parent)
    , _engine(WordGameEngine::create())
    , _tiles(new WordTilesModel(this))
    , _keys(new WordKeysModel(this))
{
    QPointer<WordGameController> self(this);
    // The listener holds a QPointer instead of a bare this, so a notification after the controller
    // is gone does nothing.
    _engine->setListener([self] {
        if (self)
            self->refresh();
    });
    // A return to the window may find a new local date.
    // (A controller made under a plain QCoreApplication, as in tests, has no window state to follow.)
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        // Passing this as the context ends the connection when the controller is destroyed.
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                applicationActivated();
        });
    }
}

WordGameController::~WordGameController()
{
    _engine->dispose();
}

// Lets the owner stop the engine early. The destructor disposes of it again, so the engine has to
// accept a second call.
void WordGameController::dispose()
{
    _engine->dispose();
}

// Rebuilds the whole view state from the engine on every notification. That stays cheap for the
// page, because the models signal only real differences.
void WordGameController::refresh()
{
    const WordGameEngine &e = *_engine;
    // Starts from thirty blank tiles, so with no session the board is cleared.
    std::vector<WordTilesModel::Tile> tiles(30);
    if (const auto &game = e.currentSession()) {
        const int guesses = game->attempts();
        for (int row = 0; row < 6; ++row) {
            QString letters;
            const std::vector<LetterEvaluation> *marks = nullptr;
            int shown = 0;
            if (row < guesses) {
                letters = game->guesses[std::size_t(row)].word;
                marks = &game->guesses[std::size_t(row)].evaluations;
                // Earlier rows show all their marks, while the newest is uncovered step by step:
                // at step 2, columns 0 and 1 have marks and the other three show only letters. The
                // row is complete once the step reaches 5.
                shown = row == guesses - 1 ? e.revealStep() : 5;
            } else if (row == guesses && game->status == WordGameStatus::playing) {
                // The row after the last guess shows the typed letters, but only while the game is
                // being played.
                letters = game->currentInput;
            }
            for (int column = 0; column < 5; ++column) {
                WordTilesModel::Tile &tile = tiles[std::size_t(row * 5 + column)];
                if (column < letters.size())
                    tile.letter = letters[column].toUpper();
                if (marks && column < shown && std::size_t(column) < marks->size())
                    tile.mark = markOf((*marks)[std::size_t(column)]);
            }
        }
    }
    _tiles->update(tiles);

    std::vector<int> letterMarks(26, WordMark::None);
    for (const auto &[letter, mark] : e.keyboardEvaluations()) {
        const int index = letter.unicode() - 'a';
        // A character outside a to z has no slot in the 26 marks and is skipped.
        if (index >= 0 && index < 26)
            letterMarks[std::size_t(index)] = markOf(mark);
    }
    _keys->update(letterMarks);
    setLoading(e.isLoading());
    setErrorText(e.errorMessage().value_or(QString()));
    // Emitted last, so that a handler finds the models, the loading state and the error text
    // already up to date.
    emit changed();
}

// This and the following methods that return a task hand the engine's own task to the caller. The
// void methods further down start the task themselves and return at once.
QCoro::Task<void> WordGameController::initialize()
{
    return _engine->initialize();
}
QCoro::Task<void> WordGameController::switchMode(WordGameMode mode)
{
    return _engine->switchMode(mode);
}
QCoro::Task<void> WordGameController::startNewPractice()
{
    return _engine->startNewPractice();
}
QCoro::Task<void> WordGameController::addLetter(QString letter)
{
    return _engine->addLetter(std::move(letter));
}
QCoro::Task<void> WordGameController::deleteLetter()
{
    return _engine->deleteLetter();
}
QCoro::Task<bool> WordGameController::submitGuess(bool animationsDisabled)
{
    return _engine->submitGuess(animationsDisabled);
}
QCoro::Task<void> WordGameController::clearStatistics()
{
    return _engine->clearStatistics();
}
QCoro::Task<void> WordGameController::resetPractice()
{
    return _engine->resetPractice();
}
QCoro::Task<void> WordGameController::updateSettings(WordGameSettings settings)
{
    return _engine->updateSettings(settings);
}
QCoro::Task<void> WordGameController::markInstructionsSeen()
{
    return _engine->markInstructionsSeen();
}
QString WordGameController::buildShareText() const
{
    return _engine->buildShareText();
}

std::map<QChar, LetterEvaluation> WordGameController::keyboardEvaluations() const
{
    return _engine->keyboardEvaluations();
}

void WordGameController::finishLoad()
{
    // After a failed load the date key keeps its old value and initialized is not emitted.
    if (_engine->errorMessage())
        return;
    _loadedDateKey = DailyWordSelector::dateKey(Clock::instance().now());
    emit initialized();
}

QCoro::Task<void> WordGameController::loadPage()
{
    co_await guarded(this, _engine->initialize());
    // Must follow the awaited load, since it judges success by the error message the engine holds
    // by then.
    finishLoad();
}

void WordGameController::chooseMode(const QString &mode)
{
    // An unknown mode is ignored; without this test it would start practice.
    if (mode != QLatin1String("daily") && mode != QLatin1String("practice"))
        return;
    spawn(ignoreResult(
        _engine->switchMode(mode == QLatin1String("daily") ? WordGameMode::daily : WordGameMode::practice)));
}

void WordGameController::newPracticeWord()
{
    spawn(ignoreResult(_engine->startNewPractice()));
}

void WordGameController::typeLetter(const QString &letter)
{
    spawn(ignoreResult(_engine->addLetter(letter)));
}

void WordGameController::typeDelete()
{
    spawn(ignoreResult(_engine->deleteLetter()));
}

// Runs when the engine has finished with a submitted guess. The page always gets submitted, with 0
// correct letters for a rejected guess; the announcement comes before it and resultReady after it,
// so the page can react to the guess before showing the result.
void WordGameController::finishSubmit(bool accepted)
{
    int correct = 0;
    const auto &game = _engine->currentSession();
    if (accepted && game && !game->guesses.empty()) {
        for (LetterEvaluation mark : game->guesses.back().evaluations)
            correct += mark == LetterEvaluation::correct ? 1 : 0;
        // The same wording for one letter.
        _announcement = QString::number(correct) + QStringLiteral(" letters are in the correct position.");
        emit announcementChanged();
    }
    emit submitted(accepted, correct);
    if (accepted && game && game->isFinished()) {
        // Recorded before the signal, so a handler that calls takeResultToShow() is not offered
        // the same result again.
        _resultShownPuzzleId = game->puzzleId;
        emit resultReady();
    }
}

void WordGameController::submit(bool animationsDisabled)
{
    // The outcome arrives later in finishSubmit, and only if the controller still exists.
    spawn(awaitThen(_engine->submitGuess(animationsDisabled), QPointer(this), &WordGameController::finishSubmit));
}

// Asks for a finished result that has not been shown, and marks it as shown in the same step, so
// asking twice gives true only once. Only the latest puzzle id is kept: after another puzzle's
// result was shown, an earlier one counts as new again.
bool WordGameController::takeResultToShow()
{
    const auto &game = _engine->currentSession();
    if (!game || !game->isFinished() || game->puzzleId == _resultShownPuzzleId)
        return false;
    _resultShownPuzzleId = game->puzzleId;
    return true;
}

// Reloads only when a daily game is open, a load has succeeded before and the local date differs
// from that load's: a page loaded on 2025-03-05 and reopened on 2025-03-06 reloads. Practice games
// are left alone. Returns whether a reload was started.
bool WordGameController::applicationActivated()
{
    const auto &game = _engine->currentSession();
    if (!game || game->mode != WordGameMode::daily || _loadedDateKey.isEmpty()
        || _loadedDateKey == DailyWordSelector::dateKey(Clock::instance().now()))
        return false;
    reload();
    return true;
}

void WordGameController::clearStatisticsNow()
{
    spawn(ignoreResult(_engine->clearStatistics()));
}

void WordGameController::resetPracticeNow()
{
    spawn(ignoreResult(_engine->resetPractice()));
}

void WordGameController::changeSettings(bool WordGameSettings::*field, bool on)
{
    // The engine takes the settings as a whole, so one field is changed in a copy and the others
    // go back with their current values.
    WordGameSettings settings = _engine->settings();
    settings.*field = on;
    spawn(ignoreResult(_engine->updateSettings(settings)));
}

void WordGameController::setHapticsEnabled(bool on)
{
    changeSettings(&WordGameSettings::hapticsEnabled, on);
}
void WordGameController::setHighContrast(bool on)
{
    changeSettings(&WordGameSettings::highContrast, on);
}
void WordGameController::setReducedMotion(bool on)
{
    changeSettings(&WordGameSettings::reducedMotion, on);
}

void WordGameController::instructionsClosed()
{
    spawn(ignoreResult(_engine->markInstructionsSeen()));
}

// Copies the result text to the clipboard. With no text or no clipboard the user gets a message
// instead, and the call returns false.
bool WordGameController::share()
{
    const QString text = buildShareText();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (text.isEmpty() || !clipboard) {
        MessageService::instance().showPageFor(QStringLiteral("Sharing is unavailable on this device."), 4000);
        return false;
    }
    Clipboard::copy(text, ShareService::kCopiedMessage);
    return true;
}

bool WordGameController::hasGame() const
{
    return _engine->currentSession().has_value();
}
QString WordGameController::feedbackMessage() const
{
    return _engine->feedbackMessage().value_or(QString());
}
int WordGameController::revealStep() const
{
    return _engine->revealStep();
}
bool WordGameController::isSubmitting() const
{
    return _engine->isSubmitting();
}
int WordGameController::invalidGuessCount() const
{
    return _engine->invalidGuessCount();
}
bool WordGameController::isDaily() const
{
    const auto &game = _engine->currentSession();
    // With no session yet the page counts as daily.
    return !game || game->mode == WordGameMode::daily;
}
QString WordGameController::status() const
{
    const auto &game = _engine->currentSession();
    return game ? wordGameStatusName(game->status) : QString();
}
bool WordGameController::isFinished() const
{
    const auto &game = _engine->currentSession();
    return game && game->isFinished();
}
bool WordGameController::keyboardEnabled() const
{
    const auto &game = _engine->currentSession();
    // The keys are also off while a guess is being submitted, although the game still counts as
    // playing.
    return game && game->status == WordGameStatus::playing && !_engine->isSubmitting();
}
QString WordGameController::currentInput() const
{
    const auto &game = _engine->currentSession();
    return game ? game->currentInput : QString();
}
int WordGameController::attempts() const
{
    const auto &game = _engine->currentSession();
    return game ? game->attempts() : 0;
}
QString WordGameController::puzzleId() const
{
    const auto &game = _engine->currentSession();
    return game ? game->puzzleId : QString();
}
int WordGameController::puzzleNumber() const
{
    return int(_engine->puzzleNumber());
}
QString WordGameController::revealedAnswer() const
{
    // The answer is handed out only once the game is finished; until then the page gets an empty
    // text.
    return isFinished() ? _engine->answer().toUpper() : QString();
}
bool WordGameController::hapticsEnabled() const
{
    return _engine->settings().hapticsEnabled;
}
bool WordGameController::highContrast() const
{
    return _engine->settings().highContrast;
}
bool WordGameController::reducedMotion() const
{
    return _engine->settings().reducedMotion;
}
bool WordGameController::instructionsSeen() const
{
    return _engine->settings().instructionsSeen;
}
int WordGameController::gamesPlayed() const
{
    return int(_engine->statistics().gamesPlayed);
}
int WordGameController::winPercentage() const
{
    return _engine->statistics().winPercentage();
}
int WordGameController::currentDailyStreak() const
{
    return int(_engine->statistics().currentDailyStreak);
}
int WordGameController::maximumDailyStreak() const
{
    return int(_engine->statistics().maximumDailyStreak);
}
int WordGameController::practiceGamesPlayed() const
{
    return int(_engine->statistics().practiceGamesPlayed);
}
QVariantList WordGameController::guessDistribution() const
{
    QVariantList counts;
    const auto &distribution = _engine->statistics().guessDistribution;
    // The page gets six counts, for wins in 1 to 6 attempts, with 0 where the statistics have no
    // entry: a map holding only 3 -> 2 becomes 0, 0, 2, 0, 0, 0.
    for (qint64 attempts = 1; attempts <= 6; ++attempts) {
        const auto it = distribution.find(attempts);
        counts.append(it == distribution.end() ? 0 : int(it->second));
    }
    return counts;
}
QObject *WordGameController::tiles() const
{
    // The model is a child of the controller, which owns it; the page must not use it after the
    // controller is gone. The same holds for the keys.
    return _tiles;
}
QObject *WordGameController::keys() const
{
    return _keys;
}
