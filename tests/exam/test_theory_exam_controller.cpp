// The theory exam controller on fake time and a real user database: the countdown and its
// time-up, the seconds booked per question, moving at the ends, submission storing a pending row,
// marking against the stand-in content server on 127.0.0.1 and its scores, a failed marking that
// keeps the row pending and is completed by a later run, and the texts of the result views.
#include "fixed_active_package.h"
#include "await_task.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "fake_time.h"
#include "test_registry.h"

#include "core/util/message_service.h"
#include "exam/links/exams_in_progress.h"
#include "exam/theory/theory_exam_controller.h"
#include "exam/theory/theory_result_format.h"
#include "model/theory/theory_exam.h"
#include "storage/database/active_package.h"
#include "storage/database/theory_exam_result_db.h"

#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace examtest;
using namespace std::chrono_literals;

namespace {

// Takes the theory exam controller from its start to a stored mark, with a local server giving the
// marks. This helper numbers its questions from 101, and tests look up activities by that id,
// while the controller counts positions from 0, so position 0 is question 101. The exam is shared
// with the controller, which lets a test read answers, times and scores straight from it.
// Submitting stores a pending row first and then marks it, and a later marking run completes the
// same row. Where time matters, the fake clock and timers are created before the controller that
// uses them.
std::shared_ptr<TheoryExam> timedTheoryExam(int questions, qint64 minutes = 30)
{
    std::vector<TheoryQuestion> list;
    for (int i = 1; i <= questions; ++i)
        list.emplace_back(100 + i, 3101, i, QStringLiteral("<p>Question %1</p>").arg(i),
                          QStringLiteral("<p>Answer %1</p>").arg(i));
    Course course(31, QStringLiteral("CHM"));
    CourseSession paper(3101, 31, QStringLiteral("2018"));
    return std::make_shared<TheoryExam>(course, paper, minutes, 3, questions, std::move(list), QStringLiteral("Ada"));
}

}

class TestTheoryExamController : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;
    // An optional, so that init can build it after the stores and cleanup can destroy it before
    // them.
    std::optional<FixedActivePackage> activePackage;
    std::unique_ptr<StandInServer> content;

    // Passes the exam in a QVariant, as a page does with its route argument. The pointer is
    // shared, so what the controller changes can be seen in the test's own exam.
    std::unique_ptr<TheoryExamController> controllerFor(const std::shared_ptr<TheoryExam> &exam)
    {
        auto controller = std::make_unique<TheoryExamController>();
        controller->setExamArgument(QVariant::fromValue(exam));
        return controller;
    }
    // Reads the row afresh from the database. The result is empty when the reference is unknown,
    // so callers check it before use.
    std::optional<TheoryExamResult> stored(const QString &reference)
    {
        return awaitTask(TheoryExamResultDb().fetchByReference(reference));
    }

private slots:
    void init()
    {
        stores = std::make_unique<ExamStores>();
        activePackage.emplace(QList<int> { 3 });
        content = std::make_unique<StandInServer>();
        // The server has to be running before its address is put into the environment below.
        QVERIFY(content->start());
        qputenv("BP_CONTENT_SERVER", content->url(QStringLiteral("/")).toString().toUtf8());
        // Comes after the variable is set, so that an address kept from before is dropped and the
        // new one is read.
        AppSettings::resetServerOverrides();
    }
    void cleanup()
    {
        // The variable and the kept address go before the server does, so nothing is left pointing
        // at a closed port.
        qunsetenv("BP_CONTENT_SERVER");
        AppSettings::resetServerOverrides();
        content.reset();
        activePackage.reset();
        stores.reset();
    }

    // The full time at once; after 1800 ticks the exam submits itself without asking and marking
    // follows.
    void countdownSubmitsAtTimeUpAndMarks()
    {
        content->on(markingPath,
                    StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":80,"comment":"Good"}]})"));
        FakeClock clock;
        // The factory moves the clock it is given, so ticks and measured time advance together.
        FakeTimerFactory timers(&clock);
        const auto exam = timedTheoryExam(3, 30);
        const auto controller = controllerFor(exam);
        QSignalSpy remaining(controller.get(), &TheoryExamController::remainingChanged);
        controller->start();
        QCOMPARE(controller->remainingSeconds(), 1800);
        QCOMPARE(controller->remainingText(), QStringLiteral("00:30:00"));
        QVERIFY(controller->timed());
        controller->addProvidedAnswer(QStringLiteral("Carbon"), 0);

        // 1799 of the 1800 ticks leave one second, and the exam must still be open then; the next
        // tick ends it.
        timers.advance(1799s);
        QCOMPARE(controller->remainingSeconds(), 1);
        // The countdown is written back to the exam as well, not just kept in the controller.
        QCOMPARE(exam->timeRemaining, 1);
        QVERIFY(!controller->review());
        timers.advance(1s);
        // The timer starts the submission without anyone waiting for it, so its effects are
        // awaited here.
        QTRY_VERIFY(controller->review());
        QCOMPARE(controller->title(), QStringLiteral("CHM - Review"));
        QVERIFY(!controller->timed());
        QTRY_VERIFY(controller->evaluated());
        // Exactly one request: the end of the time must not submit or mark twice.
        QCOMPARE(content->requests().size(), 1);
        QCOMPARE(controller->remainingSeconds(), 0);
        QCOMPARE(exam->questionActivities->find(101)->score, 80.0);
        // The page was never changed, so the whole 1800 seconds are booked on the first question.
        QCOMPARE(exam->questionActivities->find(101)->time_spent, 1800);
    }

    // 12.7 s on the first question books 12; the 0.7 s are not carried to a later booking.
    void bookingDropsTheFractionWithoutCarry()
    {
        FakeClock clock;
        FakeTimerFactory timers(&clock);
        const auto exam = timedTheoryExam(3);
        const auto controller = controllerFor(exam);
        controller->start();
        // Moves the clock without firing timers, so the booked time has to come from the clock and
        // not from counted ticks.
        clock.advance(12700ms);
        // Changing the page books the stay on the question being left, here 12.7 s as 12 on
        // question 101.
        controller->nextPage();
        QCOMPARE(exam->questionActivities->find(101)->time_spent, 12);
        clock.advance(500ms);
        controller->previousPage();
        QCOMPARE(exam->questionActivities->find(102)->time_spent, 0);
        clock.advance(500ms);
        // Ends a second stay of 0.5 s on question 101. With the earlier 0.7 s carried over it
        // would make 1.2 s and book 13.
        controller->nextPage();
        QCOMPARE(exam->questionActivities->find(101)->time_spent, 12);
    }

    // Moves past either end and indexes out of range are ignored, not clamped, and send no signal.
    // Of the six moves in this test only setQuestionIndex(2) changes the position, hence a count
    // of 1.
    void movingStopsAtTheEnds()
    {
        const auto exam = timedTheoryExam(3);
        const auto controller = controllerFor(exam);
        controller->start();
        QSignalSpy moved(controller.get(), &TheoryExamController::currentIndexChanged);
        controller->previousPage();
        QCOMPARE(controller->currentIndex(), 0);
        QCOMPARE(moved.count(), 0);
        QCOMPARE(controller->positionText(), QStringLiteral("Question 1 of 3"));
        controller->setQuestionIndex(2);
        QCOMPARE(controller->positionText(), QStringLiteral("Question 3 of 3"));
        // Progress counts the current question as reached, so the last of three gives 3/3 and not
        // 2/3.
        QCOMPARE(controller->progress(), 1.0);
        controller->nextPage();
        controller->setQuestionIndex(-1);
        controller->setQuestionIndex(3);
        QCOMPARE(controller->currentIndex(), 2);
        QCOMPARE(moved.count(), 1);
    }

    // Answers are kept as typed, spaces included.
    void answersAreStoredAsTyped()
    {
        const auto exam = timedTheoryExam(2);
        const auto controller = controllerFor(exam);
        controller->addProvidedAnswer(QStringLiteral("  ions \n"), 1);
        QCOMPARE(exam->questionActivities->find(102)->attempt, std::optional<QString>(QStringLiteral("  ions \n")));
        // Position 5 is beyond the two questions, so the text must not land on any of them;
        // question 101 is checked for that.
        controller->addProvidedAnswer(QStringLiteral("x"), 5);
        QCOMPARE(exam->questionActivities->find(101)->attempt, std::optional<QString>(QString()));
    }

    // Marks 100, 50 and 0: 1.5 marks, 50.0 %, evaluated, and the stored row says so.
    void markedExamIsScoredAndStored()
    {
        // Each score is a percentage of one mark: 1 + 0.5 + 0 gives 1.5 marks, and 150 over 3
        // questions gives 50 %.
        content->on(
            markingPath,
            StandInServer::Reply::json(
                R"({"data":[{"question_id":101,"score":100,"comment":"Full"},{"question_id":102,"score":50,"comment":"Half"},{"question_id":103,"score":0,"comment":"None"}]})"));
        const auto exam = timedTheoryExam(3);
        const auto controller = controllerFor(exam);
        controller->start();
        controller->addProvidedAnswer(QStringLiteral("one"), 0);
        controller->addProvidedAnswer(QStringLiteral("two"), 1);
        controller->addProvidedAnswer(QStringLiteral("three"), 2);
        // Exam links wait while the answers are written, and not after the submission.
        QVERIFY(ExamsInProgress::any());
        // Attached before the submission, as a spy does not see signals sent earlier.
        QSignalSpy finished(controller.get(), &TheoryExamController::markingFinished);
        // The task ends after the marking, so the checks below need no further waiting.
        awaitTask(controller->submitExam());
        QVERIFY(!ExamsInProgress::any());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.front().front().toBool(), true);
        QVERIFY(controller->evaluated());
        QCOMPARE(exam->result->score, 1.5);
        QCOMPARE(exam->result->score_percent, 50.0);
        // Read back from the database, which shows that the scores were written to the row and not
        // just to the exam in memory.
        const std::optional<TheoryExamResult> row = stored(exam->reference);
        QVERIFY(row);
        QVERIFY(row->is_evaluated);
        QCOMPARE(row->score, 1.5);
        QCOMPARE(row->score_percent, 50.0);
        QCOMPARE(row->questionActivities->find(102)->comment, std::optional<QString>(QStringLiteral("Half")));
        // This map is what the result views show, with the headline and status line already put
        // into words.
        const QVariantMap shown = controller->result();
        QCOMPARE(shown.value("headline").toString(), QStringLiteral("1.5 marks earned"));
        QCOMPARE(shown.value("statusLine").toString(), QStringLiteral("50.0% - Good"));
        QCOMPARE(shown.value("questions").toInt(), 3);
        QCOMPARE(shown.value("duration").toInt(), 30);
    }

    // A failed marking says so and leaves the row pending; "Evaluate result" later completes it.
    void failedMarkingStaysPendingUntilARunSucceeds()
    {
        // The replies are used in order, the failure for the submission and the marks for the
        // second run.
        content->onSequence(markingPath,
                            { StandInServer::Reply::json(R"({"message":"down"})", 503),
                              StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":60}]})") });
        const auto exam = timedTheoryExam(2);
        const auto controller = controllerFor(exam);
        controller->start();
        controller->addProvidedAnswer(QStringLiteral("Answer"), 0);
        // The submission completes although the marking fails: the exam goes into review and its
        // row stays stored.
        awaitTask(controller->submitExam());
        QVERIFY(controller->review());
        QVERIFY(controller->pending());
        QCOMPARE(lastMessage(), TheoryExamController::markingFailedText);
        QCOMPARE(controller->result().value("headline").toString(), QStringLiteral("Awaiting evaluation"));
        std::optional<TheoryExamResult> row = stored(exam->reference);
        QVERIFY(row);
        QVERIFY(!row->is_evaluated);

        // Uses the second reply and returns true once the marks are in. It updates the row under
        // the same reference, which is read again below.
        QVERIFY(awaitTask(controller->evaluateExam()));
        QVERIFY(controller->evaluated());
        row = stored(exam->reference);
        QVERIFY(row->is_evaluated);
        // Question 102 was left blank and counts as 0, so 60 over two questions gives 30 %.
        QCOMPARE(row->score_percent, 30.0);
    }

    // The reply comes after 3000 ms and the limit is 300 ms, so the controller gives up first. A
    // time-out is handled like a server error, with the same message and a pending exam. Both
    // waits run in real time, as no fake clock is used here.
    void markingTimeOutSaysSo()
    {
        StandInServer::Reply slow = StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":60}]})");
        slow.delayMs = 3000;
        content->on(markingPath, slow);
        const auto exam = timedTheoryExam(1);
        const auto controller = controllerFor(exam);
        // Set before the submission, which starts the request that the limit applies to.
        controller->setMarkingTimeout(300ms);
        controller->addProvidedAnswer(QStringLiteral("Answer"), 0);
        awaitTask(controller->submitExam());
        QVERIFY(controller->pending());
        QCOMPARE(lastMessage(), TheoryExamController::markingFailedText);
    }

    // Every answer blank: nothing is sent, the exam is scored 0 and evaluated.
    void allBlankIsEvaluatedWithNothing()
    {
        const auto exam = timedTheoryExam(2);
        const auto controller = controllerFor(exam);
        // Covers both kinds of blank: the first answer is just spaces, the second question is
        // never touched.
        controller->addProvidedAnswer(QStringLiteral("   "), 0);
        awaitTask(controller->submitExam());
        // No reply is set up for this test; a request sent by mistake would be listed here.
        QVERIFY(content->requests().isEmpty());
        QVERIFY(controller->evaluated());
        QCOMPARE(exam->result->score_percent, 0.0);
    }

    // An answer of spaces does not count as written, so leaving closes at once with a single
    // signal. With "draft" entered there is something to lose, which the controller reports
    // through hasUnsubmittedAnswers().
    void leavingAsksOnlyWithAWrittenAnswer()
    {
        const auto exam = timedTheoryExam(2);
        const auto controller = controllerFor(exam);
        QSignalSpy closing(controller.get(), &TheoryExamController::closeRequested);
        controller->addProvidedAnswer(QStringLiteral("  "), 0);
        QVERIFY(!controller->hasUnsubmittedAnswers());
        controller->requestExit();
        QCOMPARE(closing.count(), 1);
        controller->addProvidedAnswer(QStringLiteral("draft"), 1);
        QVERIFY(controller->hasUnsubmittedAnswers());
    }

    // "Mitosis" and "Meiosis" count, the blank and the spaces do not, so 2 of 5 leaves 3. When
    // nothing is left over, the clause about unanswered questions is dropped.
    void submitMessage_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("message");
        QTest::newRow("two of five, one only spaces")
            << QStringList { "Mitosis", "", "   ", "Meiosis", "" }
            << "Submitting ends this attempt. You answered 2 of 5 questions and left 3 unanswered.";
        QTest::newRow("all answered") << QStringList { "a", "b" }
                                      << "Submitting ends this attempt. You answered 2 of 2 questions.";
    }
    void submitMessage()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, message);
        // The exam gets as many questions as there are answers, so each answer has its own
        // position.
        const auto exam = timedTheoryExam(int(answers.size()));
        const auto controller = controllerFor(exam);
        for (int i = 0; i < answers.size(); ++i)
            controller->addProvidedAnswer(answers[i], i);
        QCOMPARE(controller->submitConfirmationText(), message);
    }

    // The confirmation, the result's "Answered" and the stored count say the same: an answer of
    // blanks only (spaces, tabs, new lines) is not answered.
    void answeredCountsAgree()
    {
        // The marks name question 101 alone; the scores play no part here, but the marking has to
        // succeed.
        content->on(markingPath, StandInServer::Reply::json(R"({"data":[{"question_id":101,"score":100}]})"));
        const auto exam = timedTheoryExam(5);
        const auto controller = controllerFor(exam);
        // Only positions 0 and 4 hold text, so all three counts have to be 2.
        const QStringList answers { "Mitosis", "   ", "\n\t ", "", "x" };
        for (int i = 0; i < answers.size(); ++i)
            controller->addProvidedAnswer(answers[i], i);
        // Read before the submission, since this text belongs to an exam still open.
        QCOMPARE(controller->submitConfirmationText(),
                 QStringLiteral("Submitting ends this attempt. You answered 2 of 5 questions and left 3 unanswered."));
        awaitTask(controller->submitExam());
        QCOMPARE(controller->result().value("answered").toInt(), 2);
        const std::optional<TheoryExamResult> row = stored(exam->reference);
        QVERIFY(row);
        QCOMPARE(row->attempted_questions(), 2);
    }

    // The number is rounded to one decimal, the band is chosen from the raw value. So 40.99 reads
    // "41.0%" and is still "Poor", and 70.96 reads "71.0%" and is still "Good".
    void resultTexts_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("line");
        QTest::newRow("band from the unrounded value") << 70.96 << "71.0% - Good";
        QTest::newRow("40.99 is poor") << 40.99 << "41.0% - Poor";
        QTest::newRow("one decimal") << 72.46 << "72.5% - Excellent";
        QTest::newRow("71 is excellent") << 71.0 << "71.0% - Excellent";
        QTest::newRow("half") << 50.0 << "50.0% - Good";
    }
    void resultTexts()
    {
        QFETCH(double, percent);
        QFETCH(QString, line);
        QCOMPARE(TheoryResultFormat::percentLine(percent), line);
    }

    // A single question counts as a success from 50 upwards, a different limit from the bands of
    // the whole exam, where "Good" starts at 41. 49.5 falls just short and is not rounded up to
    // 50.
    void questionBadges_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("success");
        QTest::newRow("49.5") << 49.5 << "49.5% scored" << false;
        QTest::newRow("50") << 50.0 << "50.0% scored" << true;
        QTest::newRow("75") << 75.0 << "75.0% scored" << true;
        QTest::newRow("62.5") << 62.5 << "62.5% scored" << true;
        QTest::newRow("0") << 0.0 << "0.0% scored" << false;
    }
    void questionBadges()
    {
        QFETCH(double, score);
        QFETCH(QString, text);
        QFETCH(bool, success);
        QCOMPARE(TheoryResultFormat::questionScoreText(score), text);
        QCOMPARE(TheoryResultFormat::questionScoreIsSuccess(score), success);
    }
};

BP_TEST_MAIN(TestTheoryExamController)
#include "test_theory_exam_controller.moc"
