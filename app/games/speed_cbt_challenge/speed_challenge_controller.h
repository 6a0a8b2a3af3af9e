#pragma once

#include "speed_challenge_models.h"
#include "speed_challenge_question_service.h"
#include "speed_challenge_scoring_service.h"

#include "core/state/page_controller.h"
#include "games/common/game_run.h"

#include "model/packages/exam_content.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorofwd.h>

#include <optional>
#include <vector>

// Runs one Speed CBT Challenge from the learner's choices (exam, subject, mode) to its result. The
// intro page makes it (through SpeedChallenge.newController) and hands the same object to the
// countdown, play and result pages. The run itself (clock, tally, the wait after an answer) is a
// GameRun. Every change emits changed() until dispose(); after that the controller is silent. Each
// page that shows it registers with attachPage(); once the last of them has gone the controller
// deletes itself.
//
// Before a run, `loading` holds while the chosen exam's subjects are read (the page's load: reload()
// and retry() read them again) and while a run's questions are drawn (isPreparing); `errorText` is
// the set-up message (subjects that cannot be read, a start without a subject, too few questions,
// a draw that failed), cleared by the next choice of an exam or start.
class SpeedChallengeController : public PageController
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by SpeedChallenge.newController")

public:
    // Setup before a run (also while loading and after a failure), then the run's phases.
    enum Status { Setup, Countdown, Playing, Paused, Completed };
    Q_ENUM(Status)

private:
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(bool isPreparing READ isPreparing NOTIFY changed)
    // The exam contents and subjects for the drop-downs: lists of {value: id, label: name}.
    Q_PROPERTY(QVariantList examContentItems READ examContentItems NOTIFY changed)
    Q_PROPERTY(QVariant selectedExamContentId READ selectedExamContentId NOTIFY changed)
    Q_PROPERTY(QVariantList courseItems READ courseItems NOTIFY changed)
    Q_PROPERTY(QVariant selectedCourseId READ selectedCourseId NOTIFY changed)
    Q_PROPERTY(QString modeId READ modeId NOTIFY changed)
    Q_PROPERTY(int timeLimitSeconds READ timeLimitSeconds NOTIFY changed)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(double score READ scoreValue NOTIFY changed)
    Q_PROPERTY(int streak READ streak NOTIFY changed)
    Q_PROPERTY(int bestStreak READ bestStreak NOTIFY changed)
    Q_PROPERTY(int correctCount READ correctCount NOTIFY changed)
    Q_PROPERTY(int wrongCount READ wrongCount NOTIFY changed)
    Q_PROPERTY(int timedOutCount READ timedOutCount NOTIFY changed)
    Q_PROPERTY(int remainingSeconds READ remainingSeconds NOTIFY changed)
    Q_PROPERTY(QString feedback READ feedback NOTIFY changed)
    Q_PROPERTY(QString selectedAnswer READ selectedAnswerText NOTIFY changed)
    Q_PROPERTY(bool isAnswerLocked READ isAnswerLocked NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    // The current question for the play page: its HTML, its options ({letter, html}, A to E), the
    // letter the cards show as right, and the ids its content images are found by. They change
    // (questionChanged) only when another question shows, not on every tick of the clock.
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY changed)
    Q_PROPERTY(QString questionHtml READ questionHtml NOTIFY questionChanged)
    Q_PROPERTY(QVariantList options READ optionItems NOTIFY questionChanged)
    Q_PROPERTY(QString correctLetter READ correctLetter NOTIFY questionChanged)
    Q_PROPERTY(int questionExamContentId READ questionExamContentId NOTIFY questionChanged)
    Q_PROPERTY(int questionPaperId READ questionPaperId NOTIFY questionChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(SpeedChallengeResult result READ resultValue NOTIFY changed)
    Q_PROPERTY(bool isDisposed READ isDisposed NOTIFY changed)

public:
    explicit SpeedChallengeController(SpeedChallengeQuestionService questionService = SpeedChallengeQuestionService(),
                                      QObject *parent = nullptr);
    ~SpeedChallengeController() override;

    Status status() const;
    bool isPreparing() const { return _preparing; }
    const std::vector<ExamContent> &examContents() const { return _examContents; }
    const std::vector<Course> &courses() const { return _courses; }
    const std::optional<ExamContent> &selectedExamContent() const { return _selectedExamContent; }
    const std::optional<Course> &selectedCourse() const { return _selectedCourse; }
    const SpeedChallengeMode &mode() const { return _mode; }
    QString modeId() const { return _mode.id; }
    int timeLimitSeconds() const { return _mode.timeLimitSeconds; }
    const std::vector<SpeedChallengeQuestion> &questions() const { return _questions; }
    int questionCount() const { return int(_questions.size()); }
    const std::vector<SpeedChallengeQuestionResult> &results() const { return _results; }
    const std::optional<SpeedChallengeResult> &result() const { return _result; }
    bool hasResult() const { return _result.has_value(); }
    SpeedChallengeResult resultValue() const { return _result.value_or(SpeedChallengeResult {}); }
    int currentIndex() const { return _currentIndex; }
    qint64 score() const { return _run.points(); }
    double scoreValue() const { return double(_run.points()); }
    int streak() const { return _run.streak(); }
    int bestStreak() const { return _run.bestStreak(); }
    int correctCount() const { return _run.correctCount(); }
    int wrongCount() const { return _run.wrongCount(); }
    int timedOutCount() const { return _timedOutCount; }
    int remainingSeconds() const { return _run.remainingSeconds(); }
    // The remaining seconds when the current question showed.
    int questionStartSeconds() const { return _mode.timeLimitSeconds - _run.questionStartSecond(); }
    QString feedback() const { return _feedback; }
    const std::optional<QString> &selectedAnswer() const { return _selectedAnswer; }
    QString selectedAnswerText() const { return _selectedAnswer.value_or(QString()); }
    bool isAnswerLocked() const { return _run.isAnswerLocked(); }
    bool isDisposed() const { return _isDisposed; }
    // The question and subject at currentIndex; none past the end.
    const Question *currentQuestion() const;
    const Course *currentCourse() const;
    // (currentIndex + 1) / number of questions; 0 without questions.
    double progress() const;

    QVariantList examContentItems() const;
    QVariant selectedExamContentId() const;
    QVariantList courseItems() const;
    QVariant selectedCourseId() const;
    bool hasQuestion() const { return currentQuestion() != nullptr; }
    QString questionHtml() const;
    QVariantList optionItems() const;
    QString correctLetter() const;
    int questionExamContentId() const;
    int questionPaperId() const;

    // Takes the exam contents and selects the first (none when the list is empty).
    QCoro::Task<void> initialize(std::vector<ExamContent> examContents);
    // Selects the exam content and lists its subjects (the first one selected).
    QCoro::Task<void> selectExamContent(std::optional<ExamContent> examContent);
    // Draws the questions of the chosen subject for the mode chosen when the draw ends; true when
    // the run is ready for the countdown, else false with errorText set.
    QCoro::Task<bool> prepareChallenge();

    // For QML: initialize with the active package's ordered exam contents (none without a package).
    Q_INVOKABLE void initializeFromActivePackage();
    // For QML: the exam content or subject with that id (from the drop-downs' items).
    Q_INVOKABLE void selectExamContentById(const QVariant &id);
    Q_INVOKABLE void selectCourseById(const QVariant &id);
    // The mode with that id; also while the questions of a run are drawn (the run plays the mode
    // chosen last), ignored once a run has counted down (it keeps its mode).
    Q_INVOKABLE void selectMode(const QString &id);
    // For QML: prepares the challenge; challengeReady() follows when the run can count down.
    Q_INVOKABLE void startChallenge();

    void selectCourse(const Course &course);
    Q_INVOKABLE void startPlaying();
    // Judges the option letter, scores it, and moves on 720 ms later.
    Q_INVOKABLE void submitAnswer(const QString &letter);
    Q_INVOKABLE void pause();
    // Also performs the move after an answer that came due while paused (the next question, or
    // the end of the run after the last one), so a resumed run never stays locked.
    Q_INVOKABLE void resume();
    Q_INVOKABLE void quitChallenge();
    Q_INVOKABLE void completeDueToTime();
    Q_INVOKABLE void dispose();

    // A page that shows this controller; the controller deletes itself once every such page has gone.
    Q_INVOKABLE void attachPage(QObject *page);

    static constexpr qint64 maxScore = GameRun::maxScore;
    static constexpr int moveDelayMs = 720;

signals:
    void changed();
    // prepareChallenge answered true for startChallenge.
    void challengeReady();
    // Another question (or none) is current.
    void questionChanged();

protected:
    // The selected exam content's subjects, the first one selected.
    QCoro::Task<void> loadPage() override;
    bool canLoad() const override { return _selectedExamContent && !_preparing && status() == Setup; }

private:
    void notify();
    void resetRun();
    void advanceOrComplete();
    void completeRun(bool timedOut);

    SpeedChallengeQuestionService _questionService;
    SpeedChallengeScoringService _scoringService;
    std::vector<ExamContent> _examContents;
    std::vector<Course> _courses;
    std::vector<SpeedChallengeQuestion> _questions;
    std::vector<SpeedChallengeQuestionResult> _results;
    std::optional<ExamContent> _selectedExamContent;
    std::optional<Course> _selectedCourse;
    SpeedChallengeMode _mode;
    std::optional<SpeedChallengeResult> _result;
    QString _feedback;
    int _currentIndex = 0;
    int _timedOutCount = 0;
    std::optional<QString> _selectedAnswer;
    bool _isDisposed = false;
    // The questions of a run are being drawn (loading).
    bool _preparing = false;
    // The drawn list's number and the index last announced by questionChanged.
    quint64 _questionsSerial = 0;
    std::pair<quint64, int> _shownQuestion { 0, -1 };

    GameRun _run;
    GamePages _pages;
};

// The Speed CBT Challenge's modes for the intro page, the maker of controllers and the texts of
// the result and review pages.
class SpeedChallenge : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // {id, title, description, questionCount, timeLimitSeconds, paceTag, purposeTag}, in card order.
    Q_PROPERTY(QVariantList modes READ modes CONSTANT)

public:
    using QObject::QObject;

    QVariantList modes() const;

    // A new controller in its set-up state, shown by page (see attachPage).
    Q_INVOKABLE SpeedChallengeController *newController(QObject *page);

    // Whole minutes, ":", two-digit seconds (95 gives 1:35).
    Q_INVOKABLE QString formatClock(int seconds) const;
    // One map per question result, for the review cards: position (from 1), kind ("correct",
    // "incorrect", "unanswered"), status, points, questionHtml, yourAnswer ("Unanswered" when
    // none), correctAnswer, secondsTaken, explanation (empty when blank), examContentId, paperId.
    Q_INVOKABLE QVariantList reviewItems(const SpeedChallengeResult &result) const;
};
