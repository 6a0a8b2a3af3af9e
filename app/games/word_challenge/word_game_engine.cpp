/*
 * Runs one word-guessing game as coroutines over a session, a dictionary, statistics and settings
 * held in memory. Loading goes from storage through upgradeEvaluations() and isValidSession() to
 * showLoaded(), and a game that fails the check is replaced by a fresh one. Typing edits the
 * session's input, and submitGuess() turns that input into a marked guess, steps the reveal and
 * records a finished game. State is changed before it is stored and the listener is told through
 * notify(), so views read memory and not the store. initialize() has to succeed first, because
 * daily and practice games both need the dictionary.
 */
#include "word_game_engine.h"

#include "core/custom/custom_param.h"
#include "core/platform/haptics.h"
#include "daily_word_selector.h"
#include "games/games_log.h"
#include "share_result_builder.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/random_source.h"
#include "support/timers.h"

#include <QRegularExpression>
#include <qcoro/qcorotask.h>

#include <algorithm>

namespace {

// Only lower-case a to z passes, so a caller has to lower the text first, as submitGuess() does.
// The pattern is static and is compiled once.
bool isFiveLetterWord(const QString &word)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{5}$"));
    return pattern.match(word).hasMatch();
}

// The star accepts an empty input, which is the normal state before the first letter; the length
// is limited separately to five.
bool isPartialInput(const QString &input)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]*$"));
    return input.size() <= 5 && pattern.match(input).hasMatch();
}

// Gives the marks an order that keyboardEvaluations() can compare, independent of how the enum is
// declared. The last return covers a value outside the enumerators.
int rank(LetterEvaluation mark)
{
    switch (mark) {
    case LetterEvaluation::correct:
        return 3;
    case LetterEvaluation::present:
        return 2;
    case LetterEvaluation::absent:
        return 1;
    case LetterEvaluation::hidden:
        return 0;
    }
    return 0;
}

// Feedback is only ever good for a moment; a failed haptic is not worth more than a log line.
template <typename Call>
void runHaptic(Call call)
{
    // Nothing thrown here may reach the calling coroutine: submitGuess() runs a haptic before it
    // clears _isSubmitting, and an escaping exception would skip that.
    try {
        call(Haptics::instance());
    } catch (...) {
        qCInfo(lcGames).noquote() << "Haptic feedback failed:" << describeException(std::current_exception());
    }
}

} // namespace

std::shared_ptr<WordGameEngine> WordGameEngine::create()
{
    // The constructor is private, so std::make_shared cannot call it. The engine must be owned by
    // a shared_ptr from the start, since shared_from_this() throws without one.
    return std::shared_ptr<WordGameEngine>(new WordGameEngine());
}

void WordGameEngine::notify()
{
    if (!_isDisposed && _listener)
        _listener();
}

void WordGameEngine::dispose()
{
    // Only notification stops here. Running operations hold their own pointer to the engine and
    // carry on with their writes, while dropping the listener also frees whatever it captured.
    _isDisposed = true;
    _listener = nullptr;
}

qint64 WordGameEngine::puzzleNumber() const
{
    return DailyWordSelector::getPuzzleNumber(Clock::instance().now());
}

QString WordGameEngine::answer() const
{
    // The index comes from a session that may have been read from storage, so its range is checked
    // before at(), which requires a valid index.
    if (!_dictionary || !_session || _session->answerIndex < 0 || _session->answerIndex >= _dictionary->answers.size())
        return QString();
    return _dictionary->answers.at(_session->answerIndex);
}

std::map<QChar, LetterEvaluation> WordGameEngine::keyboardEvaluations() const
{
    std::map<QChar, LetterEvaluation> marks;
    if (!_session)
        return marks;
    for (const SubmittedWordGuess &guess : _session->guesses) {
        // Takes the shorter of the two lengths, so a guess with fewer marks than letters is never
        // read past its end.
        const qsizetype count = std::min<qsizetype>(guess.word.size(), qsizetype(guess.evaluations.size()));
        for (qsizetype i = 0; i < count; ++i) {
            const QChar letter = guess.word[i];
            const LetterEvaluation mark = guess.evaluations[std::size_t(i)];
            const auto kept = marks.find(letter);
            // A mark can only rise. If E was present in the first guess and correct in the second,
            // it goes from 2 to 3; an absent E in a third guess (rank 1) leaves it correct.
            if (kept == marks.end())
                marks.emplace(letter, mark);
            else if (rank(mark) > rank(kept->second))
                kept->second = mark;
        }
    }
    return marks;
}

QString WordGameEngine::buildShareText() const
{
    if (!_session)
        return QString();
    return ShareResultBuilder().build(CustomParam::instance().appName(), puzzleNumber(), *_session,
                                      _statistics.currentDailyStreak);
}

// The checks build on each other: the session and dictionary must exist before they are read, and
// the answer index must be in range before the answer is fetched. Finished games can be valid too,
// so callers that want an open game have to test for that themselves.
bool WordGameEngine::isValidSession(const std::optional<WordGameSession> &session, WordGameMode mode,
                                    const std::optional<QString> &puzzleId) const
{
    if (!session || !_dictionary || session->mode != mode)
        return false;
    if (puzzleId && session->puzzleId != *puzzleId)
        return false;
    if (session->answerIndex < 0 || session->answerIndex >= _dictionary->answers.size())
        return false;
    if (session->guesses.size() > 6)
        return false;
    if (!isPartialInput(session->currentInput))
        return false;
    const QString answer = _dictionary->answers.at(session->answerIndex);
    for (const SubmittedWordGuess &guess : session->guesses) {
        if (!isFiveLetterWord(guess.word) || guess.evaluations.size() != 5)
            return false;
        // Marks must equal what the evaluator gives now. A game stored with older marks fails here
        // unless it went through upgradeEvaluations() first.
        if (guess.evaluations != _evaluator.evaluate(answer, guess.word))
            return false;
    }
    const auto solved = [&answer](const SubmittedWordGuess &guess) { return guess.word == answer; };
    const bool anySolved = std::any_of(session->guesses.begin(), session->guesses.end(), solved);
    // The status has to follow from the guesses. Six wrong guesses with status playing are
    // refused, as are five with status lost; a won game must have the answer as its last guess.
    switch (session->status) {
    case WordGameStatus::notStarted:
        return session->guesses.empty();
    case WordGameStatus::playing:
        return !anySolved && session->guesses.size() < 6;
    case WordGameStatus::won:
        return !session->guesses.empty() && solved(session->guesses.back());
    case WordGameStatus::lost:
        return !anySolved && session->guesses.size() == 6;
    }
    return false;
}

std::optional<WordGameSession> WordGameEngine::upgradeEvaluations(const std::optional<WordGameSession> &session) const
{
    if (!session || !_dictionary || session->answerIndex < 0 || session->answerIndex >= _dictionary->answers.size())
        return session;
    const QString answer = _dictionary->answers.at(session->answerIndex);
    WordGameSession upgraded = *session;
    bool changed = false;
    for (SubmittedWordGuess &guess : upgraded.guesses) {
        // One malformed word returns the session untouched, dropping marks already redone in the
        // copy. isValidSession() then refuses it for the same word.
        if (!isFiveLetterWord(guess.word))
            return session;
        std::vector<LetterEvaluation> marks = _evaluator.evaluate(answer, guess.word);
        if (marks != guess.evaluations) {
            guess.evaluations = std::move(marks);
            changed = true;
        }
    }
    // Handing back an equal session lets callers compare it with the stored one and skip a
    // needless write.
    return changed ? std::optional(upgraded) : session;
}

void WordGameEngine::showLoaded(WordGameSession session)
{
    // Another game than the one shown: the old feedback line belongs to the old game.
    if (!_session || _session->puzzleId != session.puzzleId)
        _feedbackMessage.reset();
    // The keyboard shows the marks of every guess already; so does the newest row.
    _revealStep = session.guesses.empty() ? 0 : 5;
    // Comes last, because the puzzle id comparison above needs the old session and the move
    // empties the parameter.
    _session = std::move(session);
}

QCoro::Task<void> WordGameEngine::initialize()
{
    // This local lives in the coroutine's frame, so the engine survives each suspension even if
    // its owner lets go meanwhile. The other operations hold it for the same reason.
    const auto self = shared_from_this();
    _isLoading = true;
    _errorMessage.reset();
    notify();
    try {
        // The dictionary comes first because loadDaily() throws without it. A failure at any step
        // skips the remaining ones and ends in the catch below.
        _dictionary = co_await _dictionaries.load();
        _statistics = co_await _storage.loadStatistics();
        _settings = co_await _storage.loadSettings();
        co_await loadDaily();
    } catch (...) {
        qCWarning(lcGames).noquote() << "The Word Challenge could not load:"
                                     << describeException(std::current_exception());
        _errorMessage = LoadFailedMessage;
    }
    _isLoading = false;
    notify();
}

QCoro::Task<void> WordGameEngine::loadDaily()
{
    const auto self = shared_from_this();
    if (!_dictionary)
        throw StateError(QStringLiteral("The word lists are not loaded."));
    // The time is read once, so the puzzle id, the answer index and the start time belong to the
    // same day even if midnight passes while storage is read.
    const QDateTime now = Clock::instance().now();
    const QString puzzleId = DailyWordSelector::getPuzzleId(now);
    const std::optional<WordGameSession> stored = co_await _storage.loadSession(puzzleId);
    const std::optional<WordGameSession> upgraded = upgradeEvaluations(stored);
    // A finished daily game is valid as well and is shown again, so the day's puzzle cannot be
    // restarted by reloading.
    if (isValidSession(upgraded, WordGameMode::daily, puzzleId)) {
        showLoaded(*upgraded);
        if (upgraded != stored)
            co_await _storage.saveSession(*upgraded);
        co_return;
    }
    // Reached when nothing is stored for this id or the stored game does not hold together.
    WordGameSession fresh;
    fresh.puzzleId = puzzleId;
    fresh.mode = WordGameMode::daily;
    fresh.answerIndex = DailyWordSelector::selectAnswerIndex(_dictionary->answers.size(), now);
    fresh.status = WordGameStatus::playing;
    fresh.startedAt = now;
    showLoaded(fresh);
    co_await _storage.saveSession(fresh);
}

QCoro::Task<void> WordGameEngine::loadOrStartPractice()
{
    const auto self = shared_from_this();
    const std::optional<WordGameSession> stored = co_await _storage.loadCurrentPracticeSession();
    const std::optional<WordGameSession> upgraded = upgradeEvaluations(stored);
    // Unlike a daily game, a finished practice game is not shown again but gives way to a new
    // word. The validity test must stand first, as it rules out an empty optional before the arrow
    // reads it.
    if (!isValidSession(upgraded, WordGameMode::practice) || upgraded->isFinished()) {
        co_await startNewPractice();
        co_return;
    }
    showLoaded(*upgraded);
    if (upgraded != stored)
        co_await _storage.saveSession(*upgraded);
}

QCoro::Task<void> WordGameEngine::switchMode(WordGameMode mode)
{
    const auto self = shared_from_this();
    // Asking for the mode already shown changes nothing; in particular it does not start another
    // practice word.
    if (_session && _session->mode == mode)
        co_return;
    _isLoading = true;
    notify();
    try {
        if (mode == WordGameMode::daily)
            co_await loadDaily();
        else
            co_await loadOrStartPractice();
    } catch (...) {
        qCWarning(lcGames).noquote() << "The Word Challenge could not switch its mode:"
                                     << describeException(std::current_exception());
        _errorMessage = LoadFailedMessage;
    }
    _isLoading = false;
    notify();
}

QCoro::Task<void> WordGameEngine::startNewPractice()
{
    const auto self = shared_from_this();
    // An empty answer list has to stop here, since the draw and the modulo below both need a count
    // above zero.
    if (!_dictionary || _dictionary->answers.isEmpty())
        co_return;
    const qint64 count = _dictionary->answers.size();
    qint64 index = qint64(RandomSource::instance().nextBelow(quint64(count)));
    // Avoids giving the answer of the game just shown twice in a row. With 10 answers, drawing 9
    // again gives (9 + 1) % 10 = 0. With a single answer the repeat is unavoidable.
    if (count > 1 && _session && index == _session->answerIndex)
        index = (index + 1) % count;
    const QDateTime now = Clock::instance().now();
    WordGameSession game;
    // The id is the time in milliseconds times 1000, so 1500 ms gives practice-1500000. The
    // submission code compares ids to tell whether its game is still the one shown.
    game.puzzleId = QStringLiteral("practice-") + QString::number(now.toMSecsSinceEpoch() * 1000);
    game.mode = WordGameMode::practice;
    game.answerIndex = index;
    game.status = WordGameStatus::playing;
    game.startedAt = now;
    _session = game;
    _feedbackMessage.reset();
    _revealStep = 0;
    co_await _storage.saveSession(game);
    notify();
}

void WordGameEngine::lightHaptic()
{
    if (_settings.hapticsEnabled)
        runHaptic([](Haptics &haptics) { haptics.selectionClick(); });
}

QCoro::Task<void> WordGameEngine::addLetter(QString letter)
{
    const auto self = shared_from_this();
    // Input is frozen during a submission, so the row cannot change while its guess is being
    // revealed.
    if (!_session || _session->status != WordGameStatus::playing || _isSubmitting)
        co_return;
    if (_session->currentInput.size() >= 5)
        co_return;
    const QString lower = letter.toLower();
    // The size test comes first because lower[0] needs a character. An empty text, two letters or
    // an accented letter are ignored without feedback.
    if (lower.size() != 1 || lower[0] < QLatin1Char('a') || lower[0] > QLatin1Char('z'))
        co_return;
    _session->currentInput += lower;
    _feedbackMessage.reset();
    // The letter shows at once; the store follows (its write keeps the order of the keys).
    notify();
    lightHaptic();
    co_await _storage.saveSession(*_session);
}

QCoro::Task<void> WordGameEngine::deleteLetter()
{
    const auto self = shared_from_this();
    // With nothing to delete it returns early, so a feedback line already showing stays.
    if (!_session || _session->status != WordGameStatus::playing || _isSubmitting || _session->currentInput.isEmpty())
        co_return;
    _session->currentInput.chop(1);
    _feedbackMessage.reset();
    notify();
    lightHaptic();
    co_await _storage.saveSession(*_session);
}

QCoro::Task<bool> WordGameEngine::reject(QString message)
{
    _feedbackMessage = message;
    // The count rises even when the message is the same as before, so a view can tell two
    // identical rejections apart.
    ++_invalidGuessCount;
    if (_settings.hapticsEnabled)
        runHaptic([](Haptics &haptics) { haptics.vibrate(); });
    notify();
    co_return false;
}

QString WordGameEngine::rejectionOf(const QString &guess) const
{
    // The order decides which text is shown: a three-letter input gets the length message before
    // the word list is consulted. Testing the session first also lets the duplicate check below
    // read it.
    if (!_session || _session->isFinished())
        return QStringLiteral("This challenge has already ended.");
    if (_isSubmitting)
        return QStringLiteral("Please wait while your guess is checked.");
    if (!isFiveLetterWord(guess))
        return QStringLiteral("Enter five letters.");
    if (!_dictionary || !_dictionary->acceptedWords.contains(guess))
        return QStringLiteral("That word is not in the word list.");
    const auto tried = [&guess](const SubmittedWordGuess &earlier) { return earlier.word == guess; };
    if (std::any_of(_session->guesses.begin(), _session->guesses.end(), tried))
        return QStringLiteral("Already tried that word.");
    return QString();
}

QCoro::Task<bool> WordGameEngine::submitGuess(bool animationsDisabled)
{
    const auto self = shared_from_this();
    // Without a session an empty guess is passed, which rejectionOf() refuses; past the return
    // below, _session is therefore known to be set.
    const QString rejection = rejectionOf(_session ? _session->currentInput.toLower().trimmed() : QString());
    if (!rejection.isEmpty())
        co_return co_await reject(rejection);
    const QString guess = _session->currentInput.toLower().trimmed();

    // Set before the first suspension, so a second submission arriving during the reveal is
    // refused and typing is ignored.
    _isSubmitting = true;
    _feedbackMessage.reset();
    _revealStep = 0;
    const QString answer = this->answer();
    // The submission works on its own copy, because a mode switch during the reveal can replace
    // _session. Later steps compare puzzle ids before they touch shown state.
    WordGameSession game = *_session;
    game.guesses.push_back({ guess, _evaluator.evaluate(answer, guess) });
    game.currentInput.clear();
    // The answer is tested before the count, so a correct sixth guess wins; a wrong sixth guess
    // makes the size 6 and loses.
    if (guess == answer)
        game.status = WordGameStatus::won;
    else if (game.guesses.size() >= 6)
        game.status = WordGameStatus::lost;
    if (game.isFinished())
        game.completedAt = Clock::instance().now();
    _session = game;
    notify();
    // The write goes on during the reveal; the submission ends only once it is stored.
    QCoro::Task<void> gameWrite = _storage.saveSession(game);

    const bool reduced = _settings.reducedMotion || animationsDisabled;
    // With motion the reveal takes five waits of 110 ms, 550 ms in all. Reduced motion runs the
    // same five steps and notifications without waiting.
    for (int step = 1; step <= 5; ++step) {
        if (!reduced)
            co_await sleepFor(std::chrono::milliseconds(RevealStepMs));
        // If another game was switched in meanwhile, the reveal step belongs to that game and must
        // not be overwritten.
        if (_session && _session->puzzleId == game.puzzleId)
            _revealStep = step;
        notify();
    }

    // The first write must be finished before recordCompletedGame() saves the same game again with
    // statisticsCounted set; otherwise the older version could land last.
    co_await std::move(gameWrite);
    if (game.isFinished()) {
        co_await recordCompletedGame(game);
        const bool won = game.status == WordGameStatus::won;
        const int attempts = game.attempts();
        if (_session && _session->puzzleId == game.puzzleId) {
            _feedbackMessage = won ? QStringLiteral("Excellent! You solved it in %1 %2.")
                                         .arg(attempts)
                                         .arg(attempts == 1 ? QStringLiteral("attempt") : QStringLiteral("attempts"))
                                   : QStringLiteral("Good effort. Keep building your word power.");
        }
        if (_settings.hapticsEnabled)
            runHaptic([won](Haptics &haptics) { won ? haptics.mediumImpact() : haptics.heavyImpact(); });
    }
    _isSubmitting = false;
    notify();
    co_return true;
}

QCoro::Task<void> WordGameEngine::recordCompletedGame(WordGameSession game)
{
    const auto self = shared_from_this();
    // Keeps a game from being counted twice.
    if (game.statisticsCounted)
        co_return;
    // The game just finished, also when the page switched to another game during the reveal.
    _statistics = _statistics.recordResult(game.attempts(), DailyWordSelector::dateKey(Clock::instance().now()),
                                           game.mode, game.status == WordGameStatus::won);
    game.statisticsCounted = true;
    // The parameter is a copy, so the shown session needs the flag set separately, and only if it
    // is still the same game.
    if (_session && _session->puzzleId == game.puzzleId)
        _session->statisticsCounted = true;
    // Both writes are created before either is awaited, so neither has to wait for the other to be
    // requested.
    QCoro::Task<void> statisticsWrite = _storage.saveStatistics(_statistics);
    QCoro::Task<void> gameWrite = _storage.saveSession(game);
    co_await std::move(statisticsWrite);
    co_await std::move(gameWrite);
}

QCoro::Task<void> WordGameEngine::clearStatistics()
{
    const auto self = shared_from_this();
    _statistics = WordGameStatistics();
    co_await _storage.clearStatistics();
    notify();
}

QCoro::Task<void> WordGameEngine::resetPractice()
{
    const auto self = shared_from_this();
    // The stored practice game is reset before a new one is saved, so the reset cannot remove the
    // new game. A daily game on show is left alone.
    co_await _storage.resetPractice();
    if (_session && _session->mode == WordGameMode::practice)
        co_await startNewPractice();
}

QCoro::Task<void> WordGameEngine::updateSettings(WordGameSettings settings)
{
    const auto self = shared_from_this();
    // Memory is updated before the write, so the next key press or reveal already follows the new
    // settings.
    _settings = settings;
    notify();
    co_await _storage.saveSettings(settings);
}

QCoro::Task<void> WordGameEngine::markInstructionsSeen()
{
    // Starts from the current settings so that the other choices are kept. updateSettings() holds
    // the engine alive, and no member is used here after it is awaited.
    WordGameSettings seen = _settings;
    seen.instructionsSeen = true;
    co_await updateSettings(seen);
}
