// The Word Challenge's controller over small word lists and the real preference store: typing,
// rejections, the reveal, results and statistics, restoring stored games and the keyboard marks.
#include "asset_folder_fixture.h"
#include "test_registry.h"
#include "word_game_fixture.h"

#include "games/word_challenge/word_board_models.h"
#include "games/word_challenge/word_game_controller.h"
#include "games/word_challenge/word_game_engine.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::optional<WordGameSession>)

namespace {

// A controller of a page, initialised.
std::unique_ptr<WordGameController> openGame()
{
    auto controller = std::make_unique<WordGameController>();
    awaitTask(controller->initialize());
    return controller;
}

void typeLetters(WordGameController &controller, const QString &letters)
{
    for (const QChar letter : letters)
        awaitTask(controller.addLetter(QString(letter)));
}

// Submits with the reveal cut short (reduced motion from the platform).
bool enter(WordGameController &controller, const QString &word)
{
    typeLetters(controller, word);
    return awaitTask(controller.submitGuess(true));
}

WordGameSession sessionOf(const QString &puzzleId, WordGameMode mode, qint64 answerIndex, const QStringList &words,
                          const QString &input, WordGameStatus status,
                          const QStringList &answers = WordGameFixture::Answers)
{
    WordGameSession game;
    game.puzzleId = puzzleId;
    game.mode = mode;
    game.answerIndex = answerIndex;
    for (const QString &word : words)
        game.guesses.push_back({ word, WordEvaluator().evaluate(answers.at(answerIndex), word) });
    game.currentInput = input;
    game.status = status;
    game.startedAt = QDateTime(QDate(2026, 3, 14), QTime(8, 0));
    return game;
}

} // namespace

class TestWordGameController : public QObject
{
    Q_OBJECT

private slots:
    void typing()
    {
        WordGameFixture fixture;
        auto game = openGame();
        QCOMPARE(game->currentInput(), QString());
        for (const QString &key : QStringList { "A", "1", QStringLiteral("\u00e4"), "b", "ab", "" })
            awaitTask(game->addLetter(key));
        QCOMPARE(game->currentInput(), QStringLiteral("ab"));
        QCOMPARE(fixture.storedSession(fixture.todayId())->currentInput, QStringLiteral("ab"));
        typeLetters(*game, QStringLiteral("cdef"));
        QCOMPARE(game->currentInput(), QStringLiteral("abcde"));
        awaitTask(game->deleteLetter());
        QCOMPARE(fixture.storedSession(fixture.todayId())->currentInput, QStringLiteral("abcd"));
        QCOMPARE(fixture.haptics.calls, QStringList(6, QStringLiteral("selection")));

        // With haptics off the keys stay silent.
        WordGameSettings quiet = game->engine().settings();
        quiet.hapticsEnabled = false;
        awaitTask(game->updateSettings(quiet));
        awaitTask(game->deleteLetter());
        QCOMPARE(fixture.haptics.calls.size(), 6);
        QCOMPARE(game->currentInput(), QStringLiteral("abc"));
    }

    void rejections_data()
    {
        QTest::addColumn<bool>("haptics");
        QTest::newRow("haptics on") << true;
        QTest::newRow("haptics off") << false;
    }
    // Each rejection says why, counts, keeps the typed letters and vibrates only with haptics on.
    void rejections()
    {
        QFETCH(bool, haptics);
        WordGameFixture fixture;
        auto game = openGame();
        WordGameSettings settings = game->engine().settings();
        settings.hapticsEnabled = haptics;
        awaitTask(game->updateSettings(settings));
        const QString wrong =
            fixture.todaysAnswer() == QLatin1String("plant") ? QStringLiteral("crane") : QStringLiteral("plant");

        const auto rejected = [&](const QString &expected, const QString &input, int count) {
            QCOMPARE(game->feedbackMessage(), expected);
            QCOMPARE(game->currentInput(), input);
            QCOMPARE(game->invalidGuessCount(), count);
            QCOMPARE(int(fixture.haptics.calls.count(QStringLiteral("vibrate"))), haptics ? count : 0);
        };
        typeLetters(*game, QStringLiteral("plan"));
        QVERIFY(!awaitTask(game->submitGuess(true)));
        rejected(QStringLiteral("Enter five letters."), QStringLiteral("plan"), 1);
        typeLetters(*game, QStringLiteral("x"));
        QVERIFY(!awaitTask(game->submitGuess(true)));
        rejected(QStringLiteral("That word is not in the word list."), QStringLiteral("planx"), 2);
        awaitTask(game->deleteLetter());
        awaitTask(game->deleteLetter());
        awaitTask(game->deleteLetter());
        awaitTask(game->deleteLetter());
        awaitTask(game->deleteLetter());
        QVERIFY(enter(*game, wrong));
        typeLetters(*game, wrong);
        QVERIFY(!awaitTask(game->submitGuess(true)));
        rejected(QStringLiteral("Already tried that word."), wrong, 3);

        // A second submission during a reveal waits its turn.
        for (int i = 0; i < 5; ++i)
            awaitTask(game->deleteLetter());
        typeLetters(*game, QStringLiteral("eerie"));
        QCoro::Task<bool> first = game->submitGuess(false);
        QTRY_COMPARE(fixture.timers.activeTimers(), 1);
        QVERIFY(!awaitTask(game->submitGuess(false)));
        QCOMPARE(game->feedbackMessage(), QStringLiteral("Please wait while your guess is checked."));
        QCOMPARE(game->invalidGuessCount(), 4);
        fixture.timers.advance(550ms);
        QVERIFY(awaitTask(std::move(first)));

        // After the end, nothing more is taken.
        QVERIFY(enter(*game, fixture.todaysAnswer()));
        typeLetters(*game, QStringLiteral("pla"));
        QCOMPARE(game->currentInput(), QString());
        QVERIFY(!awaitTask(game->submitGuess(true)));
        QCOMPARE(game->feedbackMessage(), QStringLiteral("This challenge has already ended."));
        QCOMPARE(game->invalidGuessCount(), 5);
    }

    void revealPace_data()
    {
        QTest::addColumn<bool>("settingReduced");
        QTest::addColumn<bool>("platformReduced");
        QTest::newRow("full motion") << false << false;
        QTest::newRow("reduced by the setting") << true << false;
        QTest::newRow("reduced by the platform") << false << true;
    }
    void revealPace()
    {
        QFETCH(bool, settingReduced);
        QFETCH(bool, platformReduced);
        WordGameFixture fixture;
        auto game = openGame();
        WordGameSettings settings = game->engine().settings();
        settings.reducedMotion = settingReduced;
        awaitTask(game->updateSettings(settings));
        typeLetters(*game, QStringLiteral("eerie"));
        QCoro::Task<bool> submission = game->submitGuess(platformReduced);
        if (settingReduced || platformReduced) {
            QVERIFY(awaitTask(std::move(submission)));
            QCOMPARE(game->revealStep(), 5);
            QCOMPARE(fixture.timers.elapsed(), 0ms);
            return;
        }
        QTRY_COMPARE(fixture.timers.activeTimers(), 1);
        QCOMPARE(game->revealStep(), 0);
        QCOMPARE(game->tilesModel()->tiles()[0].mark, int(WordMark::None));
        for (int step = 1; step <= 5; ++step) {
            fixture.timers.advance(109ms);
            QCOMPARE(game->revealStep(), step - 1);
            fixture.timers.advance(1ms);
            QCOMPARE(game->revealStep(), step);
            QVERIFY(game->tilesModel()->tiles()[std::size_t(step - 1)].mark != WordMark::None);
            QCOMPARE(game->tilesModel()->tiles()[std::size_t(std::min(step, 4))].mark == WordMark::None, step < 5);
        }
        QVERIFY(awaitTask(std::move(submission)));
        QVERIFY(!game->isSubmitting());
    }

    void results_data()
    {
        QTest::addColumn<int>("misses");
        QTest::addColumn<bool>("won");
        QTest::addColumn<QString>("feedback");
        QTest::addColumn<QString>("haptic");
        QTest::newRow("first guess") << 0 << true << "Excellent! You solved it in 1 attempt."
                                     << "medium";
        QTest::newRow("fourth guess") << 3 << true << "Excellent! You solved it in 4 attempts."
                                      << "medium";
        QTest::newRow("six misses") << 6 << false << "Good effort. Keep building your word power."
                                    << "heavy";
    }
    // The result's text and haptic, and statistics counted once, also across a reopen.
    void results()
    {
        QFETCH(int, misses);
        QFETCH(bool, won);
        QFETCH(QString, feedback);
        QFETCH(QString, haptic);
        WordGameFixture fixture;
        auto game = openGame();
        const QString answer = fixture.todaysAnswer();
        QStringList wrong;
        for (const QString &word : WordGameFixture::Guesses) {
            if (word != answer && wrong.size() < misses)
                wrong.append(word);
        }
        for (const QString &word : wrong)
            QVERIFY(enter(*game, word));
        if (won)
            QVERIFY(enter(*game, answer));
        QCOMPARE(game->status(), won ? QStringLiteral("won") : QStringLiteral("lost"));
        QCOMPARE(game->feedbackMessage(), feedback);
        QCOMPARE(fixture.haptics.calls.last(), haptic);
        QCOMPARE(game->revealedAnswer(), answer.toUpper());
        QCOMPARE(game->gamesPlayed(), 1);
        QCOMPARE(game->currentDailyStreak(), won ? 1 : 0);
        const std::optional<WordGameSession> stored = fixture.storedSession(fixture.todayId());
        QVERIFY(stored->statisticsCounted);
        QVERIFY(stored->completedAt);

        auto reopened = openGame();
        QCOMPARE(reopened->status(), game->status());
        QCOMPARE(reopened->revealStep(), 5);
        QVERIFY(!awaitTask(reopened->submitGuess(true)));
        QCOMPARE(reopened->gamesPlayed(), 1);
        QCOMPARE(WordGameStatistics::fromJson(parseJson(fixture.stored(QStringLiteral(":statistics")))).gamesPlayed,
                 qint64(1));
        if (won)
            QCOMPARE(reopened->guessDistribution().at(misses).toInt(), 1);
    }

    void restoreDaily_data()
    {
        WordGameFixture lists; // for today's puzzle and answer
        const QString today = lists.todayId();
        const qint64 index = WordGameFixture::Answers.indexOf(lists.todaysAnswer());
        const QString answer = lists.todaysAnswer();
        const QString miss = answer == QLatin1String("plain") ? QStringLiteral("paper") : QStringLiteral("plain");
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("resumed");
        QTest::addColumn<bool>("restored");

        const WordGameSession playing =
            sessionOf(today, WordGameMode::daily, index, { miss }, QStringLiteral("ca"), WordGameStatus::playing);
        QTest::newRow("valid game") << QString::fromUtf8(jsonText(playing.toJson())) << true << false;
        WordGameSession oldMarks = playing;
        oldMarks.guesses[0].evaluations = std::vector(5, LetterEvaluation::hidden);
        QTest::newRow("old marks") << QString::fromUtf8(jsonText(oldMarks.toJson())) << true << true;
        WordGameSession malformed = playing;
        malformed.guesses[0].word = QStringLiteral("Plain");
        QTest::newRow("malformed word") << QString::fromUtf8(jsonText(malformed.toJson())) << false << true;
        WordGameSession seven = sessionOf(today, WordGameMode::daily, index, {}, QString(), WordGameStatus::lost);
        for (int i = 0; i < 7; ++i)
            seven.guesses.push_back(playing.guesses[0]);
        QTest::newRow("seven guesses") << QString::fromUtf8(jsonText(seven.toJson())) << false << true;
        WordGameSession longInput = playing;
        longInput.currentInput = QStringLiteral("abcdef");
        QTest::newRow("six-letter input") << QString::fromUtf8(jsonText(longInput.toJson())) << false << true;
        WordGameSession contradiction = playing;
        contradiction.status = WordGameStatus::won;
        QTest::newRow("won without the answer") << QString::fromUtf8(jsonText(contradiction.toJson())) << false << true;
        WordGameSession otherIndex = playing;
        otherIndex.answerIndex = 9;
        QTest::newRow("answer index outside the list")
            << QString::fromUtf8(jsonText(otherIndex.toJson())) << false << true;
        QTest::newRow("unreadable") << QStringLiteral("{\"schemaVersion\":2}") << false << true;
    }
    // A valid stored game resumes with its input and revealed marks (marks of an earlier rule are
    // redone and stored); any other is replaced by a fresh game of today.
    void restoreDaily()
    {
        QFETCH(QString, json);
        QFETCH(bool, resumed);
        QFETCH(bool, restored);
        WordGameFixture fixture;
        const QString suffix = QStringLiteral(":session:") + fixture.todayId();
        fixture.store(suffix, json);
        auto game = openGame();
        QCOMPARE(game->puzzleId(), fixture.todayId());
        if (resumed) {
            QCOMPARE(game->attempts(), 1);
            QCOMPARE(game->currentInput(), QStringLiteral("ca"));
            QCOMPARE(game->revealStep(), 5);
            QVERIFY(game->tilesModel()->tiles()[4].mark != WordMark::None);
            QCOMPARE(game->tilesModel()->tiles()[5].letter, QStringLiteral("C"));
            QVERIFY(game->engine().isValidSession(fixture.storedSession(fixture.todayId()), WordGameMode::daily));
        } else {
            QCOMPARE(game->attempts(), 0);
            QCOMPARE(game->currentInput(), QString());
            QCOMPARE(game->status(), QStringLiteral("playing"));
            QCOMPARE(fixture.storedSession(fixture.todayId())->guesses.size(), std::size_t(0));
        }
        QCOMPARE(fixture.stored(suffix) != json, restored);
    }

    void restorePractice()
    {
        WordGameFixture fixture;
        const QString pointer = QStringLiteral(":current_practice");
        const WordGameSession practice = sessionOf(QStringLiteral("practice-1"), WordGameMode::practice, 3, { "paper" },
                                                   QStringLiteral("ap"), WordGameStatus::playing);
        fixture.store(QStringLiteral(":session:practice-1"), QString::fromUtf8(jsonText(practice.toJson())));
        fixture.store(pointer, QStringLiteral("practice-1"));
        auto game = openGame();
        awaitTask(game->switchMode(WordGameMode::practice));
        QCOMPARE(game->puzzleId(), QStringLiteral("practice-1"));
        QCOMPARE(game->currentInput(), QStringLiteral("ap"));
        QCOMPARE(game->revealStep(), 5);

        // Finished: a new game, which becomes the current practice game.
        typeLetters(*game, QStringLiteral("ple"));
        QVERIFY(awaitTask(game->submitGuess(true)));
        QCOMPARE(game->status(), QStringLiteral("won"));
        QCOMPARE(game->practiceGamesPlayed(), 1);
        QCOMPARE(game->gamesPlayed(), 0);
        awaitTask(game->switchMode(WordGameMode::daily));
        awaitTask(game->switchMode(WordGameMode::practice));
        QVERIFY(game->puzzleId() != QLatin1String("practice-1"));
        QCOMPARE(fixture.stored(pointer), game->puzzleId());
        QCOMPARE(game->status(), QStringLiteral("playing"));

        // A broken practice game is replaced too.
        fixture.store(QStringLiteral(":session:") + game->puzzleId(), QStringLiteral("{\"schemaVersion\":1}"));
        awaitTask(game->switchMode(WordGameMode::daily));
        const QString broken = fixture.stored(pointer);
        fixture.clock.advance(1s);
        awaitTask(game->switchMode(WordGameMode::practice));
        QVERIFY2(game->puzzleId() != broken, qPrintable(game->puzzleId() + QLatin1Char(' ') + broken));
        QCOMPARE(game->attempts(), 0);
    }

    // Never the answer of the game shown while there are two answers or more; with one, always it.
    void practiceAnswers()
    {
        {
            WordGameFixture fixture;
            auto game = openGame();
            for (int i = 0; i < 40; ++i) {
                const qint64 shown = game->engine().currentSession()->answerIndex;
                awaitTask(game->startNewPractice());
                QVERIFY(game->engine().currentSession()->answerIndex != shown);
            }
        }
        WordGameFixture single(QStringList { "plant" });
        auto game = openGame();
        for (int i = 0; i < 5; ++i) {
            awaitTask(game->startNewPractice());
            QCOMPARE(game->engine().currentSession()->answerIndex, qint64(0));
        }
    }

    void keyboardMarks()
    {
        WordGameFixture fixture(QStringList { "speed" });
        auto game = openGame();
        QVERIFY(enter(*game, QStringLiteral("geese")));
        const std::map<QChar, LetterEvaluation> expected { { 'g', LetterEvaluation::absent },
                                                           { 'e', LetterEvaluation::correct },
                                                           { 's', LetterEvaluation::present } };
        QCOMPARE(game->keyboardEvaluations(), expected);
        // s present first, then correct: correct; a later present does not lower it.
        QVERIFY(enter(*game, QStringLiteral("sword")));
        QVERIFY(enter(*game, QStringLiteral("those")));
        QCOMPARE(game->keyboardEvaluations().at('s'), LetterEvaluation::correct);
        const auto &keys = game->keysModel()->keys();
        const auto key = [&keys](const QString &name) {
            return *std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.key == name; });
        };
        QCOMPARE(key(QStringLiteral("s")).mark, int(WordMark::Correct));
        QCOMPARE(WordKeysModel::accessibleName(key(QStringLiteral("s"))),
                 QStringLiteral("Letter S, confirmed correct"));
        QCOMPARE(key(QStringLiteral("g")).mark, int(WordMark::Absent));
        QCOMPARE(WordKeysModel::accessibleName(key(QStringLiteral("g"))), QStringLiteral("Letter G"));
    }

    // A submission under way when the page goes records and stores, without a notification.
    void disposalDuringReveal()
    {
        WordGameFixture fixture;
        auto game = openGame();
        typeLetters(*game, fixture.todaysAnswer());
        QCoro::Task<bool> submission = game->submitGuess(false);
        QTRY_COMPARE(fixture.timers.activeTimers(), 1);
        fixture.timers.advance(220ms);
        QSignalSpy changes(game.get(), &WordGameController::changed);
        game->dispose();
        game.reset();
        fixture.timers.advance(330ms);
        QVERIFY(awaitTask(std::move(submission)));
        QCOMPARE(changes.count(), 0);
        QTRY_VERIFY(fixture.storedSession(fixture.todayId())->statisticsCounted);
        QCOMPARE(WordGameStatistics::fromJson(parseJson(fixture.stored(QStringLiteral(":statistics")))).gamesWon,
                 qint64(1));
    }

    // Clearing statistics resets every number at once and keeps the game and the settings.
    void clearStatistics()
    {
        WordGameFixture fixture;
        auto game = openGame();
        QVERIFY(enter(*game, fixture.todaysAnswer()));
        awaitTask(game->markInstructionsSeen());
        awaitTask(game->clearStatistics());
        QCOMPARE(game->gamesPlayed(), 0);
        QCOMPARE(game->currentDailyStreak(), 0);
        QCOMPARE(fixture.stored(QStringLiteral(":statistics")), QString());
        QCOMPARE(game->status(), QStringLiteral("won"));
        QVERIFY(game->instructionsSeen());
        QVERIFY(fixture.storedSession(fixture.todayId()));
    }

    // A return to the window on another date reloads a daily game; the same date or practice does not.
    void dateChangeOnActivation()
    {
        WordGameFixture fixture;
        auto game = std::make_unique<WordGameController>();
        QSignalSpy loaded(game.get(), &WordGameController::initialized);
        game->reload();
        QTRY_COMPARE(loaded.count(), 1);
        QVERIFY(!game->applicationActivated());
        fixture.clock.set(fixture.clock.now().addDays(1));
        awaitTask(game->switchMode(WordGameMode::practice));
        QVERIFY(!game->applicationActivated());
        awaitTask(game->switchMode(WordGameMode::daily));
        // The mode switch loaded the new day already; the date loaded by the page is older.
        QVERIFY(game->applicationActivated());
        QTRY_COMPARE(loaded.count(), 2);
        QCOMPARE(game->loadedDateKey(), DailyWordSelector::dateKey(fixture.clock.now()));
        QVERIFY(!game->applicationActivated());
    }

    void unavailableWithoutWordLists()
    {
        WordGameFixture fixture;
        useAssetFolder(QStringLiteral("/nonexistent-word-assets"));
        auto game = openGame();
        QVERIFY(!game->loading());
        QCOMPARE(game->errorText(), WordGameEngine::LoadFailedMessage);
        QVERIFY(!game->hasGame());
    }
};

BP_TEST_GUILESS_MAIN(TestWordGameController)
#include "test_word_game_controller.moc"
