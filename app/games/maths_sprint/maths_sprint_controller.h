#pragma once

#include "maths_sprint_answer_checker.h"
#include "maths_sprint_question.h"
#include "maths_sprint_question_generator.h"
#include "maths_sprint_result.h"
#include "maths_sprint_scoring_service.h"

#include "games/common/game_run.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Runs one Maths Sprint from the learner's choices to its result, on a GameRun (clock, tally and
// the wait after an answer). The intro page makes it (through MathsSprint.newController) and
// hands the same object to the countdown, play and result pages.
// Every change emits changed() until dispose(); after that the controller is silent. Each page
// that shows it registers with attachPage(); once the last of them has gone the controller
// deletes itself.
class MathsSprintController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by MathsSprint.newController")

public:
    enum Status { Setup, Countdown, Playing, Paused, Completed };
    Q_ENUM(Status)

private:
    Q_PROPERTY(QString categoryId READ categoryId NOTIFY changed)
    Q_PROPERTY(QString difficultyId READ difficultyId NOTIFY changed)
    Q_PROPERTY(QString modeId READ modeId NOTIFY changed)
    Q_PROPERTY(QString categoryTitle READ categoryTitle NOTIFY changed)
    Q_PROPERTY(QString difficultyTitle READ difficultyTitle NOTIFY changed)
    Q_PROPERTY(QString modeTitle READ modeTitle NOTIFY changed)
    Q_PROPERTY(bool isTimed READ isTimed NOTIFY changed)
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    Q_PROPERTY(QString questionText READ questionText NOTIFY changed)
    Q_PROPERTY(double score READ scoreValue NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(int bestStreak READ bestStreak NOTIFY changed)
    Q_PROPERTY(int correctCount READ correctCount NOTIFY changed)
    Q_PROPERTY(int wrongCount READ wrongCount NOTIFY changed)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(int elapsedSeconds READ elapsedSeconds NOTIFY changed)
    Q_PROPERTY(QString input READ input NOTIFY changed)
    Q_PROPERTY(QString feedback READ feedback NOTIFY changed)
    Q_PROPERTY(QString inputError READ inputErrorText NOTIFY changed)
    Q_PROPERTY(bool isAnswerLocked READ isAnswerLocked NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(MathsSprintResult result READ resultValue NOTIFY changed)
    Q_PROPERTY(bool isDisposed READ isDisposed NOTIFY changed)

public:
    explicit MathsSprintController(QObject *parent = nullptr);
    ~MathsSprintController() override;

    const MathsSprintCategory &category() const { return _category; }
    const MathsSprintDifficulty &difficulty() const { return _difficulty; }
    const MathsSprintMode &mode() const { return _mode; }
    QString categoryId() const { return _category.id; }
    QString difficultyId() const { return _difficulty.id; }
    QString modeId() const { return _mode.id; }
    QString categoryTitle() const { return _category.title; }
    QString difficultyTitle() const { return _difficulty.title; }
    QString modeTitle() const { return _mode.title; }
    bool isTimed() const { return _mode.isTimed; }
    Status status() const;
    const std::optional<MathsSprintQuestion> &currentQuestion() const { return _currentQuestion; }
    bool hasQuestion() const { return _currentQuestion.has_value(); }
    QString questionText() const { return _currentQuestion ? _currentQuestion->questionText : QString(); }
    const std::optional<MathsSprintResult> &result() const { return _result; }
    bool hasResult() const { return _result.has_value(); }
    MathsSprintResult resultValue() const { return _result.value_or(MathsSprintResult {}); }
    const QList<MathsSprintQuestionResult> &results() const { return _results; }
    qint64 score() const { return _run.points(); }
    double scoreValue() const { return double(_run.points()); }
    int streak() const { return _run.streak(); }
    int bestStreak() const { return _run.bestStreak(); }
    int correctCount() const { return _run.correctCount(); }
    int wrongCount() const { return _run.wrongCount(); }
    int skippedCount() const { return _skippedCount; }
    int remainingSeconds() const { return _run.remainingSeconds(); }
    int elapsedSeconds() const { return _run.elapsedSeconds(); }
    int questionStartSecond() const { return _run.questionStartSecond(); }
    QString input() const { return _input; }
    QString feedback() const { return _feedback; }
    const std::optional<QString> &inputError() const { return _inputError; }
    QString inputErrorText() const { return _inputError.value_or(QString()); }
    bool isAnswerLocked() const { return _run.isAnswerLocked(); }
    bool isDisposed() const { return _isDisposed; }
    // 0 without a question count, else results / count, clamped to 0..1.
    double progress() const;

    // The choices, by id; an unknown id changes nothing.
    Q_INVOKABLE void selectCategory(const QString &id);
    Q_INVOKABLE void selectDifficulty(const QString &id);
    Q_INVOKABLE void selectMode(const QString &id);

    Q_INVOKABLE void prepareSprint();
    Q_INVOKABLE void startPlaying();
    // One key of the keypad: a digit, ".", "/", "-" or "%".
    Q_INVOKABLE void appendInput(const QString &key);
    Q_INVOKABLE void backspace();
    Q_INVOKABLE void clearInput();
    // Judges the input, then moves on 650 ms later.
    Q_INVOKABLE void submitAnswer();
    // Records a skip, then moves on 450 ms later.
    Q_INVOKABLE void skipQuestion();
    Q_INVOKABLE void pause();
    // Also performs a move that came due while paused (the next question, or the completion of a
    // counted run that has its last result), so a resumed run never stays locked.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void quitSprint();
    Q_INVOKABLE void completeSprint();
    Q_INVOKABLE void dispose();

    // A page that shows this controller; the controller deletes itself once every such page has gone.
    Q_INVOKABLE void attachPage(QObject *page);

    static constexpr qint64 maxScore = GameRun::maxScore;

signals:
    void changed();

private:
    void notify();
    void resetRun();
    // The mode's time limit; none for the counted mode.
    std::optional<int> limit() const;
    void nextOrComplete();
    MathsSprintQuestionResult resultOf(const MathsSprintQuestion &question) const;

    MathsSprintQuestionGenerator _generator;
    MathsSprintAnswerChecker _checker;
    MathsSprintScoringService _scoring;
    MathsSprintStatsService _stats;

    MathsSprintCategory _category;
    MathsSprintDifficulty _difficulty;
    MathsSprintMode _mode;
    std::optional<MathsSprintQuestion> _currentQuestion;
    std::optional<MathsSprintResult> _result;
    QList<MathsSprintQuestionResult> _results;
    int _skippedCount = 0;
    QString _input;
    QString _feedback;
    std::optional<QString> _inputError;
    bool _isDisposed = false;

    GameRun _run;
    GamePages _pages;
};

// The Maths Sprint tables for the intro page, and the maker of controllers.
class MathsSprint : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList categories READ categories CONSTANT)
    Q_PROPERTY(QVariantList difficulties READ difficulties CONSTANT)
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)

public:
    using QObject::QObject;

    QVariantList categories() const;
    QVariantList difficulties() const;
    QVariantList modes() const;

    // A new controller with the default choices, shown by page (see attachPage).
    Q_INVOKABLE MathsSprintController *newController(QObject *page);

    // The clock's text: whole minutes, ":", two-digit seconds (75 gives 1:15, 600 gives 10:00).
    Q_INVOKABLE QString formatClock(int seconds) const;
    // One map per question result of a run, for its review cards: position (from 1), kind
    // ("right", "wrong", "skipped"), status, points, questionText, userAnswer ("Skipped" when
    // none), correctAnswer, secondsTaken, categoryTitle, difficultyTitle, explanation.
    Q_INVOKABLE QVariantList reviewItems(const MathsSprintResult &result) const;
};
