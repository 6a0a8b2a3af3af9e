/*
 * Runs the maths sprint controller through whole games on a fake clock and checks its points,
 * timing, input rules and final result. A typical test builds a SprintRig, then a controller,
 * calls start() to reach the first question, and alternates answer() or skipQuestion() with
 * advancing the fake timers. Time moves only when a test advances it, so the 650 ms wait after an
 * answer, the 450 ms wait after a skip and the one-second ticks can be hit to the millisecond. The
 * random source is a shared global, so the rig must exist before the controller asks for questions
 * and must outlive it.
 */
#include "fake_time.h"
#include "games/maths_sprint/maths_sprint_controller.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Fake clock, timers and a seeded random source for one test.
struct SprintRig
{
    // The clock is declared before the timer factory because the factory is built with its
    // address. Swapping the two would pass on a pointer to a member that is not yet constructed.
    FakeClock clock;
    FakeTimerFactory timers { &clock };
    // A fixed seed keeps the question sequence the same from run to run, so a failure can be
    // repeated.
    SeededRandom random { 2026 };
    // The random source is installed globally, not handed to the controller. Declare the rig
    // before the controller: locals are destroyed in reverse order, so the controller goes first
    // while the source and the timers still exist.
    SprintRig() { RandomSource::setInstance(&random); }
    // Takes the pointer out again, as otherwise the next test would be left with the address of a
    // destroyed object.
    ~SprintRig() { RandomSource::setInstance(nullptr); }
};

// Sends one key per call, as a keypad would, so the controller applies its input rules to every
// single character and not to the string as a whole.
void typeSprintKeys(MathsSprintController &c, const QString &keys)
{
    for (const QChar key : keys)
        c.appendInput(QString(key));
}

// Answers the current question right or wrong through the keys and submits.
void answer(MathsSprintController &c, bool right)
{
    // A failed QVERIFY returns from this helper only. The calling test goes on, so a missing
    // question may be followed by further failures there.
    QVERIFY(c.currentQuestion());
    // Appending a digit turns the right answer into a different text, for example 12 into 121,
    // without knowing the question. The controller stays locked after the submit until the caller
    // advances the timers by 650 ms.
    typeSprintKeys(c, right ? c.currentQuestion()->answer : c.currentQuestion()->answer + QStringLiteral("1"));
    c.submitAnswer();
}

// The choices come first because prepareSprint() builds the run from them, and startPlaying() then
// sets it going. The defaults are the same three choices a fresh controller starts with.
void start(MathsSprintController &c, const QString &mode = QStringLiteral("quick_sprint"),
           const QString &difficulty = QStringLiteral("easy"), const QString &category = QStringLiteral("arithmetic"))
{
    c.selectCategory(category);
    c.selectDifficulty(difficulty);
    c.selectMode(mode);
    c.prepareSprint();
    c.startPlaying();
}

// Collects the points stored with each result. They can add up to less than the score, since a
// wrong answer keeps its -10 even where the score stopped at 0.
QList<int> pointsOf(const MathsSprintController &c)
{
    QList<int> points;
    for (const auto &result : c.results())
        points << result.points;
    return points;
}

}

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests share no members: each one builds what it needs as locals.
class TestMathsSprintController : public QObject
{
    Q_OBJECT

private slots:
    void startsWithTheDefaultChoices()
    {
        SprintRig rig;
        MathsSprintController c;
        QCOMPARE(c.categoryId(), QStringLiteral("arithmetic"));
        QCOMPARE(c.difficultyId(), QStringLiteral("easy"));
        QCOMPARE(c.modeId(), QStringLiteral("quick_sprint"));
        QCOMPARE(c.status(), MathsSprintController::Setup);
        QCOMPARE(c.remainingSeconds(), 60);
        QCOMPARE(c.feedback(), QStringLiteral("Stay sharp!"));
        // Selecting a mode updates the remaining time at once, before any run is prepared. The
        // accuracy challenge is limited by its number of results and not by time, so it shows 0.
        c.selectMode(QStringLiteral("accuracy_challenge"));
        QCOMPARE(c.remainingSeconds(), 0);
        c.selectMode(QStringLiteral("brain_race"));
        QCOMPARE(c.remainingSeconds(), 120);
    }

    // Fast right answers on easy: 50 + 50 each, streak bonuses at 3, 5, 10 and every 5 after 10.
    void streakPoints()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c, QStringLiteral("exam_power_sprint"));
        QStringList feedback;
        for (int i = 0; i < 20; ++i) {
            answer(c, true);
            // The feedback is read before the wait is over, because the move to the next question
            // sets it back to the neutral text.
            feedback << c.feedback();
            rig.timers.advance(650ms);
            QCOMPARE(c.isAnswerLocked(), false);
        }
        // Each entry is 100 plus the streak bonus: 25 at 3 in a row, 60 at 5, 150 at 10, and 100
        // at 15 and at 20. The total is 2000 + 25 + 60 + 150 + 100 + 100 = 2435.
        QCOMPARE(pointsOf(c), (QList<int> { 100, 100, 125, 100, 160, 100, 100, 100, 100, 250,
                                            100, 100, 100, 100, 200, 100, 100, 100, 100, 200 }));
        QCOMPARE(feedback.mid(0, 5),
                 (QStringList { "Nice speed!", "Nice speed!", "Nice speed!", "Nice speed!", "You are on fire!" }));
        QCOMPARE(feedback[9], QStringLiteral("Maths genius!"));
        QCOMPARE(c.score(), qint64(2435));
        QCOMPARE(c.streak(), 20);
        QCOMPARE(c.bestStreak(), 20);
        QCOMPARE(c.correctCount(), 20);
    }

    // The points split into a base of 50, 75 or 100 for easy, medium or hard, and a speed bonus of
    // 50, 30 or 10 for fast, good or slow. Hard after 15 s gives 100 + 30 = 130. The rows sit near
    // the limits, which depend on difficulty and category: 8 s on easy is good for arithmetic but
    // still fast for a word problem.
    void speedBonus_data()
    {
        QTest::addColumn<QString>("difficulty");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("points");
        QTest::newRow("hard after 15 s: good") << "hard"
                                               << "arithmetic" << 15 << 130;
        QTest::newRow("hard after 10 s: fast") << "hard"
                                               << "arithmetic" << 10 << 150;
        QTest::newRow("hard after 19 s: slow") << "hard"
                                               << "arithmetic" << 19 << 110;
        QTest::newRow("hard word problem after 15 s: good") << "hard"
                                                            << "word_problems" << 15 << 130;
        QTest::newRow("hard word problem after 9 s: fast") << "hard"
                                                           << "word_problems" << 9 << 150;
        QTest::newRow("hard word problem after 24 s: good") << "hard"
                                                            << "word_problems" << 24 << 130;
        QTest::newRow("medium after 6 s: fast") << "medium"
                                                << "arithmetic" << 6 << 125;
        QTest::newRow("medium after 7 s: good") << "medium"
                                                << "arithmetic" << 7 << 105;
        QTest::newRow("easy after 8 s: good") << "easy"
                                              << "arithmetic" << 8 << 80;
        QTest::newRow("easy word problem after 8 s: fast") << "easy"
                                                           << "word_problems" << 8 << 100;
        QTest::newRow("easy after 9 s: slow") << "easy"
                                              << "arithmetic" << 9 << 60;
    }
    void speedBonus()
    {
        QFETCH(QString, difficulty);
        QFETCH(QString, category);
        QFETCH(int, seconds);
        QFETCH(int, points);
        SprintRig rig;
        MathsSprintController c;
        // Brain race runs for 120 s, so even the 24 s row is answered well within the run. Only
        // one question is answered, so no streak bonus mixes into the points.
        start(c, QStringLiteral("brain_race"), difficulty, category);
        rig.timers.advance(std::chrono::seconds(seconds));
        answer(c, true);
        QCOMPARE(c.results().size(), 1);
        QCOMPARE(c.results()[0].secondsTaken, seconds);
        QCOMPARE(c.results()[0].points, points);
        QCOMPARE(c.score(), qint64(points));
    }

    // A wrong answer costs 10 points but never takes the score below 0; its result keeps -10.
    void wrongAnswersStopAtZero()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c, QStringLiteral("exam_power_sprint"));
        // 60 + 60 + 85 (slow, with the bonus of three in a row) = 205.
        for (int i = 0; i < 3; ++i) {
            // Nine seconds is just past the good limit for easy arithmetic, so each answer earns
            // 50 + 10.
            rig.timers.advance(9s);
            answer(c, true);
            rig.timers.advance(650ms);
        }
        QCOMPARE(c.score(), qint64(205));
        // Twenty wrong answers take 200 from 205 and leave 5, less than the next penalty. The 21st
        // must therefore stop at 0 instead of reaching -5.
        for (int i = 0; i < 20; ++i) {
            answer(c, false);
            rig.timers.advance(650ms);
        }
        QCOMPARE(c.score(), qint64(5));
        answer(c, false);
        QCOMPARE(c.score(), qint64(0));
        QCOMPARE(c.results().last().points, -10);
        QCOMPARE(c.results().last().isCorrect, false);
        // The timers are not advanced after the last answer, so the current question is still the
        // one just answered and its answer can be compared with the feedback.
        QCOMPARE(c.feedback(), QStringLiteral("Correct answer: ") + c.currentQuestion()->answer);
        QCOMPARE(c.streak(), 0);
        QCOMPARE(c.bestStreak(), 3);
        QCOMPARE(c.wrongCount(), 21);
    }

    // Both questions are answered with no time passing on the fake clock. The time taken still
    // counts as 1 s, never 0, and this feeds the average of the result.
    void answersWithinOneSecondTakeOneSecondEach()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        answer(c, true);
        rig.timers.advance(650ms);
        answer(c, false);
        QCOMPARE(c.results()[0].secondsTaken, 1);
        QCOMPARE(c.results()[1].secondsTaken, 1);
        QCOMPARE(c.results()[1].userAnswer, std::optional<QString>(c.currentQuestion()->answer + QStringLiteral("1")));
    }

    void quickSprintEndsOnTheSixtiethTick()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        // After 59 ticks one second is left and the run is still on; the next tick ends it without
        // any answer being given.
        rig.timers.advance(59s);
        QCOMPARE(c.status(), MathsSprintController::Playing);
        QCOMPARE(c.remainingSeconds(), 1);
        rig.timers.advance(1s);
        QCOMPARE(c.status(), MathsSprintController::Completed);
        QCOMPARE(c.remainingSeconds(), 0);
        QCOMPARE(c.elapsedSeconds(), 60);
        // No answer at all.
        QVERIFY(c.result());
        // With nothing attempted, accuracy and average are plain zeros and not the outcome of a
        // division by zero.
        QCOMPARE(c.result()->accuracy, 0.0);
        QCOMPARE(c.result()->averageSeconds, 0.0);
        QCOMPARE(c.result()->title, QStringLiteral("Rising Mathematician"));
        // Completion has to stop the ticking too, or the elapsed time would go on growing after
        // the end.
        QCOMPARE(rig.timers.activeTimers(), 0);
    }

    // The counted mode ends when its 20th result is in, after the wait of that result.
    void accuracyChallengeEndsAfterTheTwentiethResult_data()
    {
        QTest::addColumn<bool>("lastIsSkip");
        QTest::newRow("answered last") << false;
        QTest::newRow("skipped last") << true;
    }
    void accuracyChallengeEndsAfterTheTwentiethResult()
    {
        QFETCH(bool, lastIsSkip);
        SprintRig rig;
        MathsSprintController c;
        start(c, QStringLiteral("accuracy_challenge"));
        // Here 0 means that there is no countdown. It must not be taken for time that has run out,
        // which would end the run at its first tick.
        QCOMPARE(c.remainingSeconds(), 0);
        for (int i = 0; i < 19; ++i) {
            c.skipQuestion();
            rig.timers.advance(450ms);
        }
        // Progress counts results, skips included: 19 of 20 is 0.95.
        QCOMPARE(c.progress(), 0.95);
        rig.timers.advance(3s);
        // The 19 skips took 19 x 450 ms = 8.55 s, and 3 s more makes 11.55 s, of which 11 whole
        // seconds are counted. The clock keeps running during the waits.
        QCOMPARE(c.elapsedSeconds(), 11);
        QCOMPARE(c.status(), MathsSprintController::Playing);
        // A skip has a shorter wait than an answer, so the moment of completion depends on which
        // one came last.
        const auto wait = lastIsSkip ? 450ms : 650ms;
        if (lastIsSkip)
            c.skipQuestion();
        else
            answer(c, true);
        // Progress is full as soon as the last result is stored, while the status stays Playing
        // until the wait ends. The checks 1 ms before the end and at the end pin that moment.
        QCOMPARE(c.progress(), 1.0);
        rig.timers.advance(wait - 1ms);
        QCOMPARE(c.status(), MathsSprintController::Playing);
        rig.timers.advance(1ms);
        QCOMPARE(c.status(), MathsSprintController::Completed);
        QCOMPARE(c.result()->questionResults.size(), 20);
        QCOMPARE(c.results().last().skipped, lastIsSkip);
    }

    // 3 right, 1 wrong and 6 skipped; the skips take longer, and the average counts them.
    void resultCountsAndAverage()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c, QStringLiteral("exam_power_sprint"));
        for (int i = 0; i < 3; ++i) {
            answer(c, true);
            rig.timers.advance(650ms);
        }
        answer(c, false);
        rig.timers.advance(650ms);
        for (int i = 0; i < 6; ++i) {
            // The time passes before the skip, so it counts towards the skipped question and makes
            // its result longer than those of the quick answers.
            rig.timers.advance(3s);
            c.skipQuestion();
            rig.timers.advance(450ms);
        }
        c.completeSprint();
        QVERIFY(c.result());
        const MathsSprintResult &r = *c.result();
        // Skips are left out of attempted and of accuracy: 3 right of 4 attempted is 75%, not 3 of
        // 10.
        QCOMPARE(r.attempted, 4);
        QCOMPARE(r.correct, 3);
        QCOMPARE(r.wrong, 1);
        QCOMPARE(r.skipped, 6);
        QCOMPARE(r.accuracy, 75.0);
        QCOMPARE(r.title, QStringLiteral("Fast Thinker"));
        QCOMPARE(r.message, QStringLiteral("Great job. You are building strong mental maths confidence."));
        QCOMPARE(r.bestStreak, 3);
        QCOMPARE(r.score, qint64(100 + 100 + 125 - 10));
        QCOMPARE(r.questionResults.size(), 10);
        // Results are kept in the order of play. Indexes 0 to 2 are right, 3 is wrong, and 4 is
        // the first skip, which has no user answer and no points.
        QCOMPARE(r.questionResults[4].skipped, true);
        QCOMPARE(r.questionResults[4].userAnswer, std::nullopt);
        QCOMPARE(r.questionResults[4].points, 0);
        double total = 0;
        for (const auto &one : r.questionResults)
            total += one.secondsTaken;
        QCOMPARE(r.averageSeconds, total / 10);
        // The four answers take 1 s each and the six skips about 3 s, so the average is near 22 /
        // 10 = 2.2. Leaving out the skips would give 1, which this check would catch.
        QVERIFY(r.averageSeconds > 2.0);
        QCOMPARE(c.feedback(), QStringLiteral("Stay sharp!"));
        // A second completion changes nothing.
        QSignalSpy changed(&c, &MathsSprintController::changed);
        // The spy is created after the first completion, so it would count only signals from this
        // second call.
        c.completeSprint();
        QCOMPARE(changed.count(), 0);
    }

    // The top title needs three things together: accuracy of at least 85, an average of at most 10
    // s and a best streak of at least 5. Missing one of them drops to the next title, which
    // depends on accuracy alone, as the row with 70, 20 s and no streak shows. The lower limits of
    // 70 and 50 are inclusive as well, and accuracy is compared unrounded, so 84.6 stays below 85.
    void bands_data()
    {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<double>("average");
        QTest::addColumn<int>("bestStreak");
        QTest::addColumn<QString>("title");
        QTest::newRow("all right, quick, streak of 5") << 100.0 << 4.0 << 5 << "Maths Genius";
        QTest::newRow("exactly the Excellent limits") << 85.0 << 10.0 << 5 << "Maths Genius";
        QTest::newRow("100 with a best streak of 4 is Good") << 100.0 << 2.0 << 4 << "Fast Thinker";
        QTest::newRow("84.6 (shown as 85%) is not Excellent") << 84.6 << 2.0 << 9 << "Fast Thinker";
        QTest::newRow("slower than 10 s on average") << 100.0 << 10.1 << 9 << "Fast Thinker";
        QTest::newRow("70 is Good") << 70.0 << 20.0 << 0 << "Fast Thinker";
        QTest::newRow("69.9 is Fair") << 69.9 << 1.0 << 0 << "Calculation Warrior";
        QTest::newRow("50 is Fair") << 50.0 << 1.0 << 0 << "Calculation Warrior";
        QTest::newRow("49.9 needs practice") << 49.9 << 1.0 << 0 << "Rising Mathematician";
        QTest::newRow("nothing attempted") << 0.0 << 0.0 << 0 << "Rising Mathematician";
    }
    void bands()
    {
        QFETCH(double, accuracy);
        QFETCH(double, average);
        QFETCH(int, bestStreak);
        QFETCH(QString, title);
        QCOMPARE(MathsSprintResult::band(accuracy, average, bestStreak).first, title);
    }

    // A key that does not fit is dropped by itself, and later keys are still taken: in 1.2.3 the
    // second point is ignored but the 3 is added, giving 1.23. A minus counts only at the start,
    // and point, slash and percent are each accepted once.
    void inputRules_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("input");
        QTest::newRow("-12.5/3% key by key") << "-12.5/3%"
                                             << "-12.5/3%";
        QTest::newRow("minus after a digit") << "5-"
                                             << "5";
        QTest::newRow("a second minus") << "--1"
                                        << "-1";
        QTest::newRow("a second point") << "1.2.3"
                                        << "1.23";
        QTest::newRow("a second slash") << "1//2/"
                                        << "1/2";
        QTest::newRow("a second percent") << "5%%"
                                          << "5%";
        QTest::newRow("digits without limit") << "1234567890123"
                                              << "1234567890123";
    }
    void inputRules()
    {
        QFETCH(QString, keys);
        QFETCH(QString, input);
        SprintRig rig;
        MathsSprintController c;
        start(c);
        typeSprintKeys(c, keys);
        QCOMPARE(c.input(), input);
    }

    void backspaceAndClear()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        // The spy starts after start(), so the signals of setting up the run are not counted.
        QSignalSpy changed(&c, &MathsSprintController::changed);
        c.backspace(); // nothing to remove: nothing changes
        QCOMPARE(changed.count(), 0);
        typeSprintKeys(c, QStringLiteral("12."));
        c.backspace();
        QCOMPARE(c.input(), QStringLiteral("12"));
        c.clearInput();
        QCOMPARE(c.input(), QString());
    }

    void blankSubmitShowsAMessageOnly()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        const QString question = c.questionText();
        c.submitAnswer();
        QCOMPARE(c.inputError(), std::optional<QString>(QStringLiteral("Enter an answer before submitting.")));
        QCOMPARE(c.results().size(), 0);
        QCOMPARE(c.isAnswerLocked(), false);
        QCOMPARE(c.score(), qint64(0));
        QCOMPARE(c.questionText(), question);
        // Typing removes the message, and so does clearInput() further down, even though the input
        // is already empty at that point.
        c.appendInput(QStringLiteral("4"));
        QCOMPARE(c.inputError(), std::nullopt);
        c.clearInput();
        c.submitAnswer();
        QVERIFY(c.inputError());
        c.clearInput();
        QCOMPARE(c.inputError(), std::nullopt);
    }

    void lockedWhileTheAnswerIsShown()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        answer(c, false);
        // The typed text stays visible during the wait. Typing, clearing, skipping and submitting
        // again are all ignored, so a double submit cannot add a second result.
        const QString typed = c.input();
        c.appendInput(QStringLiteral("7"));
        c.clearInput();
        c.skipQuestion();
        c.submitAnswer();
        QCOMPARE(c.input(), typed);
        QCOMPARE(c.results().size(), 1);
        // The end of the wait unlocks the input, empties it and resets the feedback in one move.
        rig.timers.advance(650ms);
        QCOMPARE(c.input(), QString());
        QCOMPARE(c.isAnswerLocked(), false);
        QCOMPARE(c.feedback(), QStringLiteral("Stay sharp!"));
    }

    // A pause stops the clock; the part of a second played before it is not counted.
    void pauseStopsTheClock()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        // Two ticks fit into 2.5 s. The remaining half second is dropped by the pause, so after
        // resuming a full second has to pass before the count reaches 3.
        rig.timers.advance(2500ms);
        QCOMPARE(c.elapsedSeconds(), 2);
        c.pause();
        QCOMPARE(c.status(), MathsSprintController::Paused);
        rig.timers.advance(30s);
        QCOMPARE(c.elapsedSeconds(), 2);
        QCOMPARE(c.remainingSeconds(), 58);
        c.resume();
        rig.timers.advance(999ms);
        QCOMPARE(c.elapsedSeconds(), 2);
        rig.timers.advance(1ms);
        QCOMPARE(c.elapsedSeconds(), 3);
    }

    // A pause during the wait after an answer keeps the move; resuming performs it.
    void pauseDuringTheWait_data()
    {
        QTest::addColumn<bool>("lastOfCountedRun");
        QTest::newRow("mid-run: the next question") << false;
        QTest::newRow("at the 20th result: completion") << true;
    }
    void pauseDuringTheWait()
    {
        QFETCH(bool, lastOfCountedRun);
        SprintRig rig;
        MathsSprintController c;
        start(c, QStringLiteral("accuracy_challenge"));
        if (lastOfCountedRun) {
            // Nineteen skips make the following answer the 20th result, so the pending move is the
            // completion instead of the next question.
            for (int i = 0; i < 19; ++i) {
                c.skipQuestion();
                rig.timers.advance(450ms);
            }
        }
        const QString question = c.questionText();
        const QString id = c.currentQuestion()->id;
        answer(c, true);
        rig.timers.advance(300ms);
        c.pause();
        // The wait had 350 ms left and runs out during the pause. The lock and the question must
        // stay as they are until the player returns.
        rig.timers.advance(5s);
        QCOMPARE(c.status(), MathsSprintController::Paused);
        QCOMPARE(c.isAnswerLocked(), true);
        QCOMPARE(c.currentQuestion()->id, id);
        // The move is made inside resume() itself; the timers are not advanced before the checks
        // that follow.
        c.resume();
        if (lastOfCountedRun) {
            QCOMPARE(c.status(), MathsSprintController::Completed);
            QVERIFY(c.result());
            QCOMPARE(c.result()->questionResults.size(), 20);
        } else {
            QCOMPARE(c.status(), MathsSprintController::Playing);
            QCOMPARE(c.isAnswerLocked(), false);
            QVERIFY(c.currentQuestion()->id != id);
            QCOMPARE(c.input(), QString());
            // And the new question is answered as usual.
            answer(c, true);
            QCOMPARE(c.results().size(), 2);
        }
    }

    // A pause and resume before the wait ends: the move comes once, at its time.
    void resumeWithinTheWait()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        const QString id = c.currentQuestion()->id;
        answer(c, true);
        c.pause();
        // The wait keeps running through a short pause: 100 ms here and 550 ms after resuming make
        // up the usual 650 ms. Starting it afresh on resume would leave the input locked at the
        // check below.
        rig.timers.advance(100ms);
        c.resume();
        QCOMPARE(c.currentQuestion()->id, id);
        QCOMPARE(c.isAnswerLocked(), true);
        rig.timers.advance(550ms);
        QCOMPARE(c.isAnswerLocked(), false);
        QVERIFY(c.currentQuestion()->id != id);
    }

    // Quitting during the wait: the old move never touches a later run.
    void quitDuringTheWaitDropsTheMove()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        answer(c, true);
        c.quitSprint();
        QCOMPARE(c.status(), MathsSprintController::Setup);
        QCOMPARE(c.score(), qint64(0));
        QCOMPARE(c.results().size(), 0);
        // The new run starts at the same fake time as the quit, without selecting anything again,
        // so a leftover move would fall due 650 ms into it.
        c.prepareSprint();
        c.startPlaying();
        const QString id = c.currentQuestion()->id;
        // The typed 3 is a marker. An old move would clear it and change the question, so both are
        // compared after the wait.
        typeSprintKeys(c, QStringLiteral("3"));
        rig.timers.advance(650ms);
        QCOMPARE(c.currentQuestion()->id, id);
        QCOMPARE(c.input(), QStringLiteral("3"));
    }

    void silentAfterDispose()
    {
        SprintRig rig;
        MathsSprintController c;
        start(c);
        answer(c, true);
        QSignalSpy changed(&c, &MathsSprintController::changed);
        // Disposed with a wait pending and the clock running: both must be cancelled, and a later
        // call such as quitSprint() must not emit a change either.
        c.dispose();
        rig.timers.advance(5s);
        c.quitSprint();
        QCOMPARE(changed.count(), 0);
        QVERIFY(c.isDisposed());
        QCOMPARE(rig.timers.activeTimers(), 0);
    }

    // Minutes have no leading zero and seconds have two digits: 75 is 1 x 60 + 15 and reads 1:15,
    // while 5 reads 0:05.
    void clockText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("75") << 75 << "1:15";
        QTest::newRow("5") << 5 << "0:05";
        QTest::newRow("600") << 600 << "10:00";
        QTest::newRow("0") << 0 << "0:00";
    }
    void clockText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(MathsSprint().formatClock(seconds), text);
    }

    // The controller goes once the last page that showed it has gone.
    void freedWithItsLastPage()
    {
        SprintRig rig;
        auto *first = new QObject;
        auto *second = new QObject;
        MathsSprint sprint;
        // QPointer turns null by itself when its object is destroyed, so it can be tested after
        // the controller is gone, where a raw pointer would dangle.
        QPointer<MathsSprintController> c = sprint.newController(first);
        c->attachPage(second);
        delete first;
        // No event loop runs inside the test, so deferred deletions are carried out by hand. Doing
        // it after the first page too would reveal a controller deleted too early, while the
        // second page still holds it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(c);
        delete second;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!c);
    }
};

// The moc file is included after the macro because the Q_OBJECT class is defined in this .cpp file
// and not in a header, and its generated code needs the full class definition.
BP_TEST_GUILESS_MAIN(TestMathsSprintController)
#include "test_maths_sprint_controller.moc"
