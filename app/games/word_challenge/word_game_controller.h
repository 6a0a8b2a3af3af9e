#pragma once

#include "word_game_models.h"
#include "core/state/page_controller.h"

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantList>
#include <qcoro/qcorofwd.h>

#include <map>
#include <memory>

class WordGameEngine;
class WordKeysModel;
class WordTilesModel;

// The controller of the Word Challenge page: the game's state for the views (one change signal),
// the board's tiles and the keyboard's keys as lists, and the page's operations. The rules and
// the stored state live in a WordGameEngine that every running operation keeps alive: when the
// page goes away during a submission, the submission still records and stores its result, and
// only the notifications stop (dispose(), also run by the destructor). loading and errorText
// follow the engine's: a load, a mode switch or a new practice word shows as loading. The game
// is initialised when the page is complete, and again by retry().
class WordGameController : public PageController
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(bool hasGame READ hasGame NOTIFY changed)
    Q_PROPERTY(QString feedbackMessage READ feedbackMessage NOTIFY changed)
    Q_PROPERTY(int revealStep READ revealStep NOTIFY changed)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY changed)
    Q_PROPERTY(int invalidGuessCount READ invalidGuessCount NOTIFY changed)
    Q_PROPERTY(bool isDaily READ isDaily NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(bool isFinished READ isFinished NOTIFY changed)
    Q_PROPERTY(bool keyboardEnabled READ keyboardEnabled NOTIFY changed)
    Q_PROPERTY(QString currentInput READ currentInput NOTIFY changed)
    Q_PROPERTY(int attempts READ attempts NOTIFY changed)
    Q_PROPERTY(QString puzzleId READ puzzleId NOTIFY changed)
    Q_PROPERTY(int puzzleNumber READ puzzleNumber NOTIFY changed)
    // The answer in upper case once the game has ended; empty before.
    Q_PROPERTY(QString revealedAnswer READ revealedAnswer NOTIFY changed)
    Q_PROPERTY(bool hapticsEnabled READ hapticsEnabled NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY changed)
    Q_PROPERTY(bool instructionsSeen READ instructionsSeen NOTIFY changed)
    Q_PROPERTY(int gamesPlayed READ gamesPlayed NOTIFY changed)
    Q_PROPERTY(int winPercentage READ winPercentage NOTIFY changed)
    Q_PROPERTY(int currentDailyStreak READ currentDailyStreak NOTIFY changed)
    Q_PROPERTY(int maximumDailyStreak READ maximumDailyStreak NOTIFY changed)
    Q_PROPERTY(int practiceGamesPlayed READ practiceGamesPlayed NOTIFY changed)
    // Counts of won daily games by attempts 1 to 6.
    Q_PROPERTY(QVariantList guessDistribution READ guessDistribution NOTIFY changed)
    // The latest screen-reader announcement after an accepted guess.
    Q_PROPERTY(QString announcement READ announcement NOTIFY announcementChanged)
    Q_PROPERTY(QObject *tiles READ tiles CONSTANT)
    Q_PROPERTY(QObject *keys READ keys CONSTANT)

public:
    explicit WordGameController(QObject *parent = nullptr);
    ~WordGameController() override;

    // The operations, for C++ callers and tests.
    QCoro::Task<void> initialize();
    QCoro::Task<void> switchMode(WordGameMode mode);
    QCoro::Task<void> startNewPractice();
    QCoro::Task<void> addLetter(QString letter);
    QCoro::Task<void> deleteLetter();
    QCoro::Task<bool> submitGuess(bool animationsDisabled);
    QCoro::Task<void> clearStatistics();
    QCoro::Task<void> resetPractice();
    QCoro::Task<void> updateSettings(WordGameSettings settings);
    QCoro::Task<void> markInstructionsSeen();
    Q_INVOKABLE QString buildShareText() const;
    // Stops the notifications; work under way runs on and stores its results.
    Q_INVOKABLE void dispose();

    const WordGameEngine &engine() const { return *_engine; }
    std::map<QChar, LetterEvaluation> keyboardEvaluations() const;
    // The date key of the last successful initialisation; empty before.
    const QString &loadedDateKey() const { return _loadedDateKey; }

    // The page's flows, from QML (they run without being waited for).
    Q_INVOKABLE void chooseMode(const QString &mode);
    Q_INVOKABLE void newPracticeWord();
    Q_INVOKABLE void typeLetter(const QString &letter);
    Q_INVOKABLE void typeDelete();
    // Submits; an accepted guess sets the announcement, and a guess that ends the game says
    // resultReady() once its reveal has finished.
    Q_INVOKABLE void submit(bool animationsDisabled);
    // Whether the result sheet is due for the game shown (finished, and not yet shown for its
    // puzzle by this page); a true answer counts as shown.
    Q_INVOKABLE bool takeResultToShow();
    // The window became active again (run on every change of the application's state to active):
    // a daily game of another date than the one loaded loads today's game (a practice game, or
    // the same date, changes nothing). True when it reloads.
    Q_INVOKABLE bool applicationActivated();
    Q_INVOKABLE void clearStatisticsNow();
    Q_INVOKABLE void resetPracticeNow();
    Q_INVOKABLE void setHapticsEnabled(bool on);
    Q_INVOKABLE void setHighContrast(bool on);
    Q_INVOKABLE void setReducedMotion(bool on);
    Q_INVOKABLE void instructionsClosed();
    // Puts the share text on the clipboard and says so; without a clipboard, says that sharing is
    // unavailable (for 4 s). False then.
    Q_INVOKABLE bool share();

    bool hasGame() const;
    QString feedbackMessage() const;
    int revealStep() const;
    bool isSubmitting() const;
    int invalidGuessCount() const;
    bool isDaily() const;
    QString status() const;
    bool isFinished() const;
    bool keyboardEnabled() const;
    QString currentInput() const;
    int attempts() const;
    QString puzzleId() const;
    int puzzleNumber() const;
    QString revealedAnswer() const;
    bool hapticsEnabled() const;
    bool highContrast() const;
    bool reducedMotion() const;
    bool instructionsSeen() const;
    int gamesPlayed() const;
    int winPercentage() const;
    int currentDailyStreak() const;
    int maximumDailyStreak() const;
    int practiceGamesPlayed() const;
    QVariantList guessDistribution() const;
    QString announcement() const { return _announcement; }
    QObject *tiles() const;
    QObject *keys() const;
    WordTilesModel *tilesModel() const { return _tiles; }
    WordKeysModel *keysModel() const { return _keys; }

signals:
    void changed();
    void announcementChanged();
    // A load ended without an error.
    void initialized();
    // submit() ended: accepted or not, and the number of letters in place of an accepted guess.
    void submitted(bool accepted, int correctLetters);
    void resultReady();

protected:
    // Initialises; on success remembers today's date key and says initialized().
    QCoro::Task<void> loadPage() override;

private:
    void refresh();
    void changeSettings(bool WordGameSettings::*field, bool on);
    void finishLoad();
    void finishSubmit(bool accepted);

    std::shared_ptr<WordGameEngine> _engine;
    WordTilesModel *_tiles;
    WordKeysModel *_keys;
    QString _loadedDateKey;
    QString _resultShownPuzzleId;
    QString _announcement;
};
