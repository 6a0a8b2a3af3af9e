/*
 * Drives the speed challenge controller through its life on a fake clock: set-up, loading
 * questions, countdown, play, pause and result. SpeedRig owns the clock, the timers, the random
 * source and the question bank, and it builds controllers that read from that bank. Helpers bring
 * a controller into play and answer its current question, while the tests move time by advancing
 * the timers. After an answer the question stays locked for 720 ms before the run moves on, and
 * many of the expected times depend on that wait.
 */
#include "await_task.h"
#include "fake_time.h"
#include "games/speed_cbt_challenge/speed_challenge_controller.h"
#include "speed_challenge_fixture.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Fake clock and timers, a seeded random source and a bank with exam content 1 ("UTME") holding
// subject 10 ("MTH", 12 questions on two papers) and subject 20 ("ENG", 9 questions).
struct SpeedRig
{
    // The order of the members matters: the timers keep the clock's address, so the clock is built
    // before them and destroyed after them.
    FakeClock clock;
    FakeTimerFactory timers { &clock };
    // A fixed seed, so the questions drawn and their order repeat from run to run.
    SeededRandom random { 43 };
    SpeedBank bank;
    SpeedRig()
    {
        RandomSource::setInstance(&random);
        // Two papers of six: neither can fill the ten questions of a Quick Sprint alone, but
        // together they can.
        bank.addSubject(1, 10, QStringLiteral("MTH"), { 6, 6 });
        bank.addSubject(1, 20, QStringLiteral("ENG"), { 9 });
    }
    // The body runs before the members are destroyed, so the shared pointer is cleared while the
    // random source still exists.
    ~SpeedRig() { RandomSource::setInstance(nullptr); }

    // The ids match those given to the bank, so the subjects listed here and the bank's papers
    // belong together.
    std::vector<ExamContent> examContents() const
    {
        return { speedExamContent(1, QStringLiteral("UTME"),
                                  { { 10, QStringLiteral("MTH") }, { 20, QStringLiteral("ENG") } }) };
    }
    // A controller on this bank with its subjects listed (MTH selected).
    std::unique_ptr<SpeedChallengeController> controller()
    {
        auto c = std::make_unique<SpeedChallengeController>(SpeedChallengeQuestionService(bank.maker()));
        // Waits until the subjects are listed; without a selected subject prepareChallenge() would
        // refuse to start.
        awaitTask(c->initialize(examContents()));
        return c;
    }
    // Prepares a run of the mode and starts playing it.
    bool play(SpeedChallengeController &c, const QString &mode = QStringLiteral("quick_sprint"))
    {
        // The mode has to be set before preparing, as it decides how many questions are needed and
        // how long the run lasts.
        c.selectMode(mode);
        if (!awaitTask(c.prepareChallenge()))
            return false;
        // Goes straight from the countdown to play without advancing the clock, so the run begins
        // with its full time.
        c.startPlaying();
        return c.status() == SpeedChallengeController::Playing;
    }
};

// Needs a current question, because the pointer is dereferenced unchecked. Call it only while a
// run has one.
QString rightLetter(const SpeedChallengeController &c)
{
    return SpeedChallengeAnswers::correctLetter(*c.currentQuestion());
}

// Gives B when A is right and A otherwise, so the result differs from the right letter.
QString wrongLetter(const SpeedChallengeController &c)
{
    return rightLetter(c) == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
}

// Answers the current question after the given time, then lets the 720 ms wait pass.
void answerAfter(SpeedRig &rig, SpeedChallengeController &c, std::chrono::milliseconds after, bool right)
{
    // The challenge clock also runs during the wait, so one call uses up the given time plus 720
    // ms of the limit.
    rig.timers.advance(after);
    c.submitAnswer(right ? rightLetter(c) : wrongLetter(c));
    rig.timers.advance(720ms);
}

// Collects the times in question order, so that a whole run can be compared in one step.
QList<int> secondsOf(const std::vector<SpeedChallengeQuestionResult> &results)
{
    QList<int> seconds;
    for (const auto &one : results)
        seconds << one.secondsTaken;
    return seconds;
}

}

// The tests that use a controller declare their rig first. Locals are destroyed in reverse order,
// so the controller goes before the clock, timers and bank it works with.
class TestSpeedChallengeController : public QObject
{
    Q_OBJECT

private slots:
    // Looks at a controller before initialize(). Quick Sprint is the default mode, progress is 0
    // without questions, and choosing another mode in set-up resets the remaining time to that
    // mode's limit.
    void startsInSetUp()
    {
        SpeedRig rig;
        SpeedChallengeController c(SpeedChallengeQuestionService(rig.bank.maker()));
        QCOMPARE(c.status(), SpeedChallengeController::Setup);
        QCOMPARE(c.modeId(), QStringLiteral("quick_sprint"));
        QCOMPARE(c.remainingSeconds(), 180);
        QCOMPARE(c.feedback(), QStringLiteral("Keep going!"));
        QCOMPARE(c.progress(), 0.0);
        c.selectMode(QStringLiteral("exam_rush"));
        QCOMPARE(c.remainingSeconds(), 1200);
    }

    // The reader's subjects, each given the exam content's id; the first one selected.
    void subjectsFromTheReader()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QCOMPARE(c->status(), SpeedChallengeController::Setup);
        QCOMPARE(c->selectedExamContent()->id, 1);
        QCOMPARE(c->courses().size(), std::size_t(2));
        QCOMPARE(c->courses()[1].course_code, QStringLiteral("ENG"));
        QCOMPARE(c->courses()[1].exam_content_id, std::optional<qint64>(1));
        QCOMPARE(c->selectedCourse()->id, 10);
        QCOMPARE(c->courseItems().size(), 2);
        QCOMPARE(c->selectedCourseId().toInt(), 10);
    }

    // The subjects are the page's load (`loading` while they are read, the choosers closed); those of
    // the exam chosen last stay, also when an older read answers after it. retry() reads them again.
    void subjectsOfTheExamChosenLast()
    {
        SpeedRig rig;
        // A second exam content with a different subject, so the test can tell whose list ended up
        // in the controller.
        rig.bank.addSubject(2, 30, QStringLiteral("PHY"), { 10 });
        auto c = rig.controller();
        // The first read takes 300 ms and the second only 100 ms, so the older request answers
        // last.
        rig.bank.delay = 300ms;
        // The task is kept instead of awaited, so the test can look at the controller while the
        // read is still under way.
        QCoro::Task<void> first = c->selectExamContent(rig.examContents().front());
        QVERIFY(c->loading());
        // The old subjects go at once, before the new ones arrive, so none of them can be picked
        // for the wrong exam.
        QVERIFY(c->courses().empty());
        rig.bank.delay = 100ms;
        QCoro::Task<void> second = c->selectExamContent(speedExamContent(2, QStringLiteral("SSCE")));
        rig.timers.advance(100ms);
        awaitTask(std::move(second));
        QCOMPARE(c->selectedCourse()->id, 30);
        // Brings the total to 300 ms, when the older read answers. Its subjects must be dropped,
        // leaving exam content 2 and its subject 30 in place.
        rig.timers.advance(200ms);
        awaitTask(std::move(first));
        QVERIFY(!c->loading());
        QCOMPARE(c->courses().size(), std::size_t(1));
        QCOMPARE(c->selectedCourse()->id, 30);
        QCOMPARE(c->selectedExamContent()->id, 2);
        QVERIFY(c->errorText().isEmpty());

        // Clears the log so that it holds only what retry() asks for, which must be one read for
        // the exam chosen last.
        rig.bank.calls.clear();
        rig.bank.delay = 0ms;
        c->retry();
        // No task is awaited for retry(), so the test lets the event loop run until loading ends.
        QTRY_VERIFY(!c->loading());
        QCOMPARE(rig.bank.calls, QStringList { QStringLiteral("listCourses 2") });
        QCOMPARE(c->selectedCourse()->id, 30);
    }

    // A reader that fails or finds nothing gives way to the exam content's own subject list.
    void subjectFallback_data()
    {
        QTest::addColumn<bool>("readerFails");
        QTest::newRow("reader fails") << true;
        QTest::newRow("reader finds none") << false;
    }
    // Both rows must end alike: no error message, and the two subjects taken from the exam content
    // with its id filled in.
    void subjectFallback()
    {
        QFETCH(bool, readerFails);
        SpeedRig rig;
        if (readerFails)
            rig.bank.failCourses = true;
        else
            rig.bank.courses.clear();
        SpeedChallengeController c(SpeedChallengeQuestionService(rig.bank.maker()));
        awaitTask(c.initialize({ speedExamContent(1, QStringLiteral("UTME"),
                                                  { { 10, QStringLiteral("MTH") }, { 20, QStringLiteral("ENG") } }) }));
        QCOMPARE(c.status(), SpeedChallengeController::Setup);
        QVERIFY(c.errorText().isEmpty());
        QCOMPARE(c.courses().size(), std::size_t(2));
        QCOMPARE(c.selectedCourse()->id, 10);
        QCOMPARE(c.selectedCourse()->course_title, std::optional<QString>(QStringLiteral("MTH")));
        QCOMPARE(c.selectedCourse()->exam_content_id, std::optional<qint64>(1));
        // The fallback subject still draws its questions through the reader.
        QVERIFY(rig.play(c));
        // Subject 10 of the fallback list has the same id as in the bank, so its 12 questions are
        // found and ten are drawn.
        QCOMPARE(c.questionCount(), 10);
    }

    // No exam content, or one without subjects anywhere: nothing to start.
    void noContent_data()
    {
        QTest::addColumn<bool>("examContent");
        QTest::newRow("no exam content") << false;
        QTest::newRow("an exam content without subjects") << true;
    }
    void noContent()
    {
        QFETCH(bool, examContent);
        SpeedRig rig;
        // Empties the reader's list, so that subjects could only come from the exam content, which
        // has none here.
        rig.bank.courses.clear();
        SpeedChallengeController c(SpeedChallengeQuestionService(rig.bank.maker()));
        std::vector<ExamContent> list;
        if (examContent)
            list.push_back(speedExamContent(3, QStringLiteral("WASSCE")));
        awaitTask(c.initialize(list));
        QCOMPARE(c.status(), SpeedChallengeController::Setup);
        // An exam content without subjects is still selected; only the subject is missing. The
        // refusal and its message are the same in both rows.
        QCOMPARE(c.selectedExamContentId().isValid(), examContent);
        QVERIFY(c.courses().empty());
        QCOMPARE(awaitTask(c.prepareChallenge()), false);
        QCOMPARE(c.errorText(), QStringLiteral("Please choose an exam and subject before starting."));
        QCOMPARE(c.status(), SpeedChallengeController::Setup);
    }

    // Enough playable questions, counted over the papers that can be read.
    void enoughQuestions_data()
    {
        // Quick Sprint needs ten questions, and the rows sit at that limit. The list gives the
        // number of questions in each paper.
        QTest::addColumn<QList<int>>("papers");
        QTest::addColumn<int>("blankTexts");  // questions of the first paper whose text is blank
        QTest::addColumn<bool>("failSecond"); // the second paper cannot be read
        QTest::addColumn<bool>("starts");
        // The first questions of the first paper that a comprehension passage or a section
        // instruction covers ("passage"/"instruction"), and how many.
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("covered");
        QTest::newRow("9 questions refuse Quick Sprint") << QList<int> { 5, 4 } << 0 << false << false << "" << 0;
        QTest::newRow("10 questions start it") << QList<int> { 5, 5 } << 0 << false << true << "" << 0;
        // 6 + 5 = 11 questions, less the 2 blank ones, leaves 9.
        QTest::newRow("blank texts do not count") << QList<int> { 6, 5 } << 2 << false << false << "" << 0;
        // Without the second paper 4 + 6 = 10 remain, just enough. One unreadable paper must not
        // stop the whole draw.
        QTest::newRow("an unreadable paper is skipped") << QList<int> { 4, 6, 6 } << 0 << true << true << "" << 0;
        // Only the 6 questions of the first paper remain.
        QTest::newRow("an unreadable paper can leave too few") << QList<int> { 6, 6 } << 0 << true << false << "" << 0;
        // 6 + 5 - 2 = 9, one too few.
        QTest::newRow("questions on a passage do not count")
            << QList<int> { 6, 5 } << 0 << false << false << "passage" << 2;
        // 6 + 6 - 2 = 10, so the uncovered questions of the same paper must count.
        QTest::newRow("the rest of a paper with a passage plays")
            << QList<int> { 6, 6 } << 0 << false << true << "passage" << 2;
        // All ten questions are needed here, including the five under the instruction.
        QTest::newRow("questions under an instruction count")
            << QList<int> { 5, 5 } << 0 << false << true << "instruction" << 5;
    }
    void enoughQuestions()
    {
        QFETCH(QList<int>, papers);
        QFETCH(int, blankTexts);
        QFETCH(bool, failSecond);
        QFETCH(bool, starts);
        QFETCH(QString, run);
        QFETCH(int, covered);
        SpeedRig rig;
        // Replaces the rig's usual content with one subject, so that no other question can make up
        // the number. Its papers get the ids 3001, 3002 and so on.
        rig.bank.courses.clear();
        rig.bank.papers.clear();
        rig.bank.questions.clear();
        rig.bank.addSubject(1, 30, QStringLiteral("BIO"), papers);
        for (int i = 0; i < blankTexts; ++i)
            rig.bank.questions[3001][std::size_t(i)].question = QStringLiteral(" \n ");
        if (failSecond)
            rig.bank.failingPapers.insert(3002);
        // A run over the first questions of the first paper, and a blank passage over the rest.
        CourseSession &first = rig.bank.papers[30][0];
        const std::vector<Question> &firstQuestions = rig.bank.questions[3001];
        const qint64 from = firstQuestions.front().question_no;
        // The run includes both ends: with 2 covered it spans the first question and the one after
        // it. With 0 covered the range is not used, since those rows name no run.
        const qint64 to = from + covered - 1;
        // The blank passage over the rest must not exclude anything. If it did, the row with two
        // papers of six would be left with 6 questions instead of 10.
        if (run == QLatin1String("passage"))
            first.passages = std::vector<Passage> {
                Passage(from, to, QStringLiteral("<p>Read the passage and answer.</p>"), 30, 3001),
                Passage(to + 1, firstQuestions.back().question_no, QStringLiteral(" "), 30, 3001)
            };
        else if (run == QLatin1String("instruction"))
            first.instructions = std::vector<Instruction> { Instruction(
                from, to, QStringLiteral("<p>Choose the nearest meaning.</p>"), 30, 3001) };
        // Built only now, because the controller reads its subjects from the bank while it is set
        // up.
        auto c = rig.controller();
        const bool ready = awaitTask(c->prepareChallenge());
        QCOMPARE(ready, starts);
        if (starts) {
            QCOMPARE(c->status(), SpeedChallengeController::Countdown);
            // The run takes ten questions even when more are playable, as with the 11 or 12 a row
            // may offer.
            QCOMPARE(c->questionCount(), 10);
            QVERIFY(c->errorText().isEmpty());
            for (const SpeedChallengeQuestion &drawn : c->questions()) {
                QVERIFY(!drawn.question.question.trimmed().isEmpty());
                QVERIFY(!failSecond || drawn.question.course_session_id != 3002);
                // Questions of the first paper may be drawn only from behind the passage; the
                // other papers are not limited.
                if (run == QLatin1String("passage"))
                    QVERIFY(drawn.question.course_session_id != 3001 || drawn.question.question_no > to);
                QCOMPARE(drawn.course.exam_content_id, std::optional<qint64>(1));
            }
        } else {
            QCOMPARE(c->status(), SpeedChallengeController::Setup);
            QCOMPARE(c->errorText(),
                     QStringLiteral("Not enough questions available for this challenge. Please choose another subject "
                                    "or challenge mode."));
        }
    }

    // The draw takes every paper's questions in a seeded random order.
    void drawIsShuffledFromEveryPaper()
    {
        // Ten of twelve questions from two papers of six must include at least four of each paper,
        // so both papers appear whatever the order.
        SpeedRig rig;
        auto c = rig.controller();
        c->selectMode(QStringLiteral("quick_sprint"));
        QVERIFY(awaitTask(c->prepareChallenge()));
        QSet<qint64> papers;
        QList<qint64> ids;
        for (const SpeedChallengeQuestion &drawn : c->questions()) {
            papers << drawn.question.course_session_id;
            ids << drawn.question.id;
        }
        QCOMPARE(papers.size(), 2);
        QList<qint64> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        // The ids must not come out in ascending order. The fixed seed keeps this check from
        // depending on luck.
        QVERIFY(ids != sorted);
        // Ten different ids: no question is drawn twice.
        QCOMPARE(QSet<qint64>(ids.begin(), ids.end()).size(), 10);
    }

    // Failing to list the papers stops the start with a general message, unlike one unreadable
    // paper, which is skipped. The failure is switched on after the controller is built, so the
    // subjects themselves are listed normally.
    void paperListFails()
    {
        SpeedRig rig;
        auto c = rig.controller();
        rig.bank.failPaperLists = true;
        QCOMPARE(awaitTask(c->prepareChallenge()), false);
        QCOMPARE(c->status(), SpeedChallengeController::Setup);
        QCOMPARE(c->errorText(), QStringLiteral("We could not start this challenge. Please try again."));
        // A new choice clears the message.
        rig.bank.failPaperLists = false;
        awaitTask(c->selectExamContent(rig.examContents().front()));
        QVERIFY(c->errorText().isEmpty());
    }

    // A mode chosen while the questions are drawn is the one the run plays (or the one it lacks
    // questions for).
    void modeChosenWhileLoadingIsPlayed_data()
    {
        QTest::addColumn<QString>("startMode");
        QTest::addColumn<QString>("laterMode");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<int>("limit");
        // The 12 MTH questions are enough for Quick Sprint but not for Exam Rush, so the outcome
        // shows which mode the controller applied.
        QTest::newRow("Exam Rush chosen over Quick Sprint") << "quick_sprint"
                                                            << "exam_rush" << false << 1200;
        QTest::newRow("Quick Sprint chosen over Exam Rush") << "exam_rush"
                                                            << "quick_sprint" << true << 180;
    }
    void modeChosenWhileLoadingIsPlayed()
    {
        QFETCH(QString, startMode);
        QFETCH(QString, laterMode);
        QFETCH(bool, starts);
        QFETCH(int, limit);
        SpeedRig rig;
        auto c = rig.controller();
        c->selectMode(startMode);
        rig.bank.delay = 100ms;
        QSignalSpy ready(c.get(), &SpeedChallengeController::challengeReady);
        c->startChallenge();
        // While the questions load the status is still Setup, with isPreparing() set. This is what
        // lets the mode change in the meantime.
        QCOMPARE(c->status(), SpeedChallengeController::Setup);
        QVERIFY(c->loading());
        QVERIFY(c->isPreparing());
        c->selectMode(laterMode);
        QCOMPARE(c->modeId(), laterMode);
        // Long enough for the delayed reads of the paper list and the papers to finish.
        rig.timers.advance(1s);
        QCOMPARE(c->isPreparing(), false);
        QVERIFY(!c->loading());
        QCOMPARE(c->modeId(), laterMode);
        QCOMPARE(c->remainingSeconds(), limit);
        // challengeReady must be sent once for a run that can start and not at all for one that
        // lacks questions.
        QCOMPARE(ready.size(), starts ? 1 : 0);
        if (starts) {
            QCOMPARE(c->status(), SpeedChallengeController::Countdown);
            QCOMPARE(c->questionCount(), 10);
            QCOMPARE(c->timeLimitSeconds(), limit);
            // Once counted down the run keeps its mode.
            c->selectMode(startMode);
            QCOMPARE(c->modeId(), laterMode);
        } else {
            QCOMPARE(c->status(), SpeedChallengeController::Setup);
            QVERIFY(c->errorText().startsWith(QStringLiteral("Not enough questions")));
        }
    }

    // Ten right answers within 3 s each (2.1 s to answer, then the 0.72 s wait).
    void perfectQuickSprint()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        QStringList feedback;
        for (int i = 0; i < 10; ++i) {
            // Progress counts the question on show, so it begins at 0.1 and reaches 1.0 on the
            // last question, before that one is answered.
            QCOMPARE(c->progress(), (i + 1) / 10.0);
            rig.timers.advance(2100ms);
            c->submitAnswer(rightLetter(*c));
            // Read before the wait ends, while the feedback still belongs to this answer.
            feedback << c->feedback();
            rig.timers.advance(720ms);
        }
        QCOMPARE(c->status(), SpeedChallengeController::Completed);
        QCOMPARE(feedback.mid(0, 5),
                 (QStringList { "Nice speed!", "Nice speed!", "3 Streak!", "4 Streak!", "On Fire!" }));
        QCOMPARE(feedback.last(), QStringLiteral("Speed Genius!"));
        const SpeedChallengeResult &r = *c->result();
        QCOMPARE(r.totalQuestions, 10);
        QCOMPARE(r.correct, 10);
        QCOMPARE(r.wrong, 0);
        QCOMPARE(r.unanswered, 0);
        // 10 x 150, and streak bonuses 30 (3), 70 (5), 30 (6), 30 (9), 150 (10).
        QCOMPARE(r.score, qint64(1500 + 30 + 70 + 30 + 30 + 150));
        QCOMPARE(r.accuracy, 100.0);
        // Ten rounds of 2.82 s take 28.2 s, of which 28 whole seconds have ticked. The average is
        // 28 / 10 = 2.8, so it includes the waits.
        QCOMPARE(r.secondsUsed, 28);
        QCOMPARE(r.averageSeconds, 2.8);
        QCOMPARE(r.bestStreak, 10);
        QCOMPARE(r.title, QStringLiteral("Speed Genius"));
        QCOMPARE(r.message, QStringLiteral("You are exam-ready! Your speed and accuracy are impressive."));
        // Times are differences of whole ticks, not rounded durations. Question 7 appears at 16.92
        // s and is answered at 19.02 s, so 19 - 16 = 3, though it took 2.1 s like the others.
        QCOMPARE(secondsOf(r.questionResults), (QList<int> { 2, 2, 2, 2, 2, 2, 3, 2, 2, 2 }));
        QCOMPARE(r.questionResults[0].selectedAnswer, std::optional<QString>(r.questionResults[0].correctAnswer));
    }

    // The score never goes below 0; a wrong answer keeps the best streak.
    void wrongAnswersStopAtZero()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        answerAfter(rig, *c, 4s, true);
        QCOMPARE(c->score(), qint64(150));
        // Seven wrong answers at 20 points each take 150 down to 10.
        for (int i = 0; i < 7; ++i)
            answerAfter(rig, *c, 1s, false);
        QCOMPARE(c->score(), qint64(10));
        answerAfter(rig, *c, 1s, false);
        QCOMPARE(c->score(), qint64(0));
        // The result keeps the full -20, although the score could only fall by 10. Adding up the
        // points of the results therefore need not give the score.
        QCOMPARE(c->results().back().points, -20);
        QCOMPARE(c->streak(), 0);
        QCOMPARE(c->bestStreak(), 1);
        QCOMPARE(c->feedback(), QStringLiteral("Keep going!"));
    }

    // An answer in the first second counts 1 second; a second answer in the wait does nothing.
    void oneAnswerPerQuestion()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        QSignalSpy changed(c.get(), &SpeedChallengeController::changed);
        // No whole second has ticked yet, so the plain difference would be 0; the result is
        // expected to hold 1.
        rig.timers.advance(300ms);
        const QString right = rightLetter(*c);
        c->submitAnswer(right);
        QCOMPARE(c->results().size(), std::size_t(1));
        QCOMPARE(c->results()[0].secondsTaken, 1);
        QVERIFY(c->isAnswerLocked());
        QCOMPARE(c->selectedAnswer(), std::optional<QString>(right));
        const int notified = int(changed.size());
        // Only 600 ms have passed since the start, so no clock tick adds a notification. An
        // unchanged count then means that the second answer was ignored.
        rig.timers.advance(300ms);
        c->submitAnswer(wrongLetter(*c));
        QCOMPARE(c->results().size(), std::size_t(1));
        QCOMPARE(c->score(), qint64(150));
        QCOMPARE(int(changed.size()), notified);
        // Completes the 720 ms since the first answer. The refused answer must not have started
        // the wait again.
        rig.timers.advance(420ms);
        QCOMPARE(c->currentIndex(), 1);
        QVERIFY(!c->isAnswerLocked());
        QVERIFY(!c->selectedAnswer());
    }

    // Time runs out on question 4 of 10 with no answer on it.
    void timeUpOnQuestionFour()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        // With the waits the fourth question appears after 11.22 + 21.22 + 5.22 = 37.66 s. 37
        // whole seconds have ticked, so 180 - 37 = 143 remain.
        answerAfter(rig, *c, 10500ms, true);  // 10 s
        answerAfter(rig, *c, 20500ms, false); // 20 s
        answerAfter(rig, *c, 4500ms, true);   // 4 s; 143 s left when question 4 shows
        QCOMPARE(c->currentIndex(), 3);
        QCOMPARE(c->questionStartSeconds(), 143);
        rig.timers.advance(143s);
        QCOMPARE(c->status(), SpeedChallengeController::Completed);
        QCOMPARE(c->remainingSeconds(), 0);
        const SpeedChallengeResult &r = *c->result();
        QCOMPARE(r.questionResults.size(), std::size_t(10));
        // The open question is charged with all the time that was left, 143 s, and the questions
        // not yet shown get 0.
        QCOMPARE(secondsOf(r.questionResults), (QList<int> { 10, 20, 4, 143, 0, 0, 0, 0, 0, 0 }));
        for (std::size_t i = 3; i < 10; ++i) {
            QVERIFY(r.questionResults[i].timedOut);
            QVERIFY(!r.questionResults[i].selectedAnswer);
            QCOMPARE(r.questionResults[i].points, 0);
            QCOMPARE(r.questionResults[i].correctAnswer,
                     SpeedChallengeAnswers::normalize(c->questions()[i].question.answer));
        }
        QCOMPARE(r.unanswered, 7);
        QCOMPARE(r.correct, 2);
        QCOMPARE(r.wrong, 1);
        QCOMPARE(r.secondsUsed, 180);
        // The average divides by the answered questions, 180 / 3 = 60, while the accuracy divides
        // by all ten, 2 / 10 = 20%.
        QCOMPARE(r.averageSeconds, 60.0);
        QCOMPARE(r.accuracy, 20.0);
        QCOMPARE(r.title, QStringLiteral("Rising Scholar"));
        QCOMPARE(r.message, QStringLiteral("Keep practicing. Speed improves when your confidence grows."));
    }

    // Time running out in the 720 ms after the last answer records no timed-out question; the
    // wait then ends without a second completion.
    void timeUpInTheLastWait()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        for (int i = 0; i < 9; ++i)
            answerAfter(rig, *c, 1500ms, true); // 19.98 s in all
        // 19.98 + 159.52 = 179.5 s. Only 179 whole seconds have ticked, so the display still shows
        // 1.
        rig.timers.advance(159520ms);           // 0.5 s left
        QCOMPARE(c->remainingSeconds(), 1);
        c->submitAnswer(rightLetter(*c));
        // Attached after the answer, so the answer's own notification is not counted.
        QSignalSpy changed(c.get(), &SpeedChallengeController::changed);
        // The time runs out 500 ms into the wait and completes the run; the wait then ends 220 ms
        // later on a finished run.
        rig.timers.advance(720ms);
        QCOMPARE(c->status(), SpeedChallengeController::Completed);
        const SpeedChallengeResult &r = *c->result();
        QCOMPARE(r.unanswered, 0);
        QCOMPARE(r.questionResults.size(), std::size_t(10));
        QCOMPARE(r.correct, 10);
        QCOMPARE(r.secondsUsed, 180);
        QCOMPARE(r.averageSeconds, 18.0);
        QCOMPARE(changed.size(), 2); // the last tick and the completion
    }

    // With no answers the average must be 0 instead of a division by zero. The first question, on
    // show all along, is charged with the full 180 s.
    void nothingAnswered()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        rig.timers.advance(180s);
        const SpeedChallengeResult &r = *c->result();
        QCOMPARE(r.unanswered, 10);
        QCOMPARE(r.accuracy, 0.0);
        QCOMPARE(r.averageSeconds, 0.0);
        QCOMPARE(r.score, qint64(0));
        QCOMPARE(r.questionResults[0].secondsTaken, 180);
        QCOMPARE(r.title, QStringLiteral("Rising Scholar"));
        QCOMPARE(
            r.message,
            QStringLiteral("You were fast but missed too many questions. Slow down slightly and focus on accuracy."));
    }

    // A pause during the wait keeps the move; resuming performs it, once.
    void pauseInTheWait_data()
    {
        QTest::addColumn<int>("answered");  // questions answered before the one paused after
        QTest::addColumn<int>("pausedFor"); // milliseconds of pause
        // The pause begins 100 ms into the wait, leaving 620 ms. 5000 ms runs past that and 200 ms
        // does not. With 9 questions answered before, the move after the wait is the completion of
        // the run.
        QTest::newRow("paused past the wait") << 0 << 5000;
        QTest::newRow("paused and resumed within the wait") << 0 << 200;
        QTest::newRow("paused after the last answer") << 9 << 5000;
    }
    void pauseInTheWait()
    {
        QFETCH(int, answered);
        QFETCH(int, pausedFor);
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        for (int i = 0; i < answered; ++i)
            answerAfter(rig, *c, 1500ms, true);
        // Remembered to show that the question does not change during the pause, even when the
        // wait would have ended in it.
        const int index = c->currentIndex();
        rig.timers.advance(300ms);
        c->submitAnswer(rightLetter(*c));
        rig.timers.advance(100ms);
        c->pause();
        const int remaining = c->remainingSeconds();
        rig.timers.advance(std::chrono::milliseconds(pausedFor));
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        QCOMPARE(c->remainingSeconds(), remaining);
        QCOMPARE(c->currentIndex(), index);
        QVERIFY(c->isAnswerLocked());
        c->resume();
        if (pausedFor < 620) {
            // The wait still runs: the move comes at its normal time.
            QCOMPARE(c->currentIndex(), index);
            // 620 - 200 = 420 ms remain, so the move comes 720 ms after the answer in all; the
            // pause does not stretch the wait. After a long pause the move comes with resume()
            // itself.
            rig.timers.advance(620ms - std::chrono::milliseconds(pausedFor));
        }
        if (answered == 9) {
            QCOMPARE(c->status(), SpeedChallengeController::Completed);
            QCOMPARE(c->result()->correct, 10);
            return;
        }
        QCOMPARE(c->status(), SpeedChallengeController::Playing);
        QCOMPARE(c->currentIndex(), index + 1);
        QVERIFY(!c->isAnswerLocked());
        // The new question is timed from the moment it appears, so the time before the move is not
        // charged to it.
        QCOMPARE(c->questionStartSeconds(), c->remainingSeconds());
        // Well beyond another wait, so a move made twice would show in the index.
        rig.timers.advance(5s);
        QCOMPARE(c->currentIndex(), index + 1);
        // The clock runs again: the pause restarted the running second.
        QCOMPARE(c->remainingSeconds(), remaining - 5);
    }

    // A quit during the wait: the wait moves nothing; the controller is back in set-up.
    void quitInTheWait()
    {
        // Quits from a pause with the wait still pending, which must leave nothing of the run
        // behind: no results, score or index, and the full time again.
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        rig.timers.advance(2s);
        c->submitAnswer(rightLetter(*c));
        c->pause();
        c->quitChallenge();
        // Passes the end of the abandoned wait, which could otherwise move the index or complete a
        // run that is gone.
        rig.timers.advance(5s);
        QCOMPARE(c->status(), SpeedChallengeController::Setup);
        QCOMPARE(c->currentIndex(), 0);
        QCOMPARE(c->score(), qint64(0));
        QVERIFY(c->results().empty());
        QCOMPARE(c->remainingSeconds(), 180);
        QVERIFY(!c->result());
    }

    // After dispose nothing is notified, and the clock stops.
    void silentAfterDispose()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        // Leaves a wait pending, so dispose() has to silence both that and the running clock.
        c->submitAnswer(rightLetter(*c));
        QSignalSpy changed(c.get(), &SpeedChallengeController::changed);
        QSignalSpy question(c.get(), &SpeedChallengeController::questionChanged);
        c->dispose();
        // Longer than the whole limit of 180 s: a clock still running would reach zero and
        // complete the run.
        rig.timers.advance(200s);
        c->selectMode(QStringLiteral("smart_race"));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(question.size(), 0);
        // Nearly all of the time is left, which shows that the countdown stopped and not just its
        // notifications.
        QVERIFY(c->remainingSeconds() > 170);
    }

    // The question's own properties change only with the question, not with the clock.
    void questionChangesOnlyWithTheQuestion()
    {
        SpeedRig rig;
        auto c = rig.controller();
        QVERIFY(rig.play(*c));
        QSignalSpy question(c.get(), &SpeedChallengeController::questionChanged);
        // Three clock ticks, none of which may count as a change of question.
        rig.timers.advance(3s);
        QCOMPARE(question.size(), 0);
        // Answering locks the question but does not replace it, so the signal comes only with the
        // move after the wait.
        c->submitAnswer(rightLetter(*c));
        QCOMPARE(question.size(), 0);
        rig.timers.advance(720ms);
        QCOMPARE(question.size(), 1);
        // Once the signal has arrived, the text, options and paper id must already be those of the
        // second question.
        QCOMPARE(c->questionHtml(), c->questions()[1].question.question);
        QCOMPARE(c->optionItems().size(), 4);
        QCOMPARE(c->questionPaperId(), int(c->questions()[1].question.course_session_id));
    }
};

BP_TEST_MAIN(TestSpeedChallengeController)
#include "test_speed_challenge_controller.moc"
