/*
 * Drives a real ExamController over a small exam, with fake timers and a recording store, and
 * checks what it books, saves and signals. Most of the work is table driven: a row holds a script,
 * play turns its steps into controller calls and timer advances, and bookedTimes or the store's
 * copies show the outcome. The rig is made anew for each row and has to exist before the
 * controller. Tabs are registered before start, and the store is read only after it has become
 * idle.
 */
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "test_registry.h"

#include "exam/session/exam_controller.h"
#include "exam/submission/exam_actions.h"
#include "model/content/topic.h"
#include "model/json/json_fields.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace examtest;

namespace {

// Runs a script of steps on the controller: "wait <ms>", "next <s>", "prev <s>", "tab <s>",
// "goto <s> <q>", "answer <letter>", separated by ";".
void play(ExamController &controller, FakeTimerFactory &timers, const QString &script)
{
    // Steps are trimmed one by one, so the space after a semicolon does not end up in the verb.
    for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = step.trimmed().split(QLatin1Char(' '));
        const QString verb = words.value(0);
        // An argument left out reads as 0, because value() gives an empty string past the end of
        // the list and toInt() turns that into 0. Time moves only with "wait", so "answer b; next
        // 0; answer C" books no seconds.
        const int a = words.value(1).toInt();
        if (verb == QLatin1String("wait"))
            timers.advance(std::chrono::milliseconds(a));
        else if (verb == QLatin1String("next"))
            controller.next(a);
        else if (verb == QLatin1String("prev"))
            controller.prev(a);
        else if (verb == QLatin1String("tab"))
            controller.tabChanged(a);
        else if (verb == QLatin1String("goto"))
            controller.setQuestionIndex(a, words.value(2).toInt());
        else if (verb == QLatin1String("answer"))
            controller.selectOption(words.value(1));
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// "id=seconds" of every question with time booked, subject by subject.
QString bookedTimes(const Exam &exam)
{
    // Questions with zero seconds are left out, so an empty result means that nothing was booked
    // in any subject.
    QStringList out;
    for (const ExamCourse &subject : exam.exam_courses)
        for (const auto &[id, activity] : *subject.questionActivities)
            if (activity.time_spent)
                out << QStringLiteral("%1=%2").arg(id).arg(activity.time_spent);
    return out.join(QLatin1Char(','));
}

}

class TestExamController : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamControllerRig> rig;

private slots:
    // Runs before each data row, so no write or elapsed time carries over. The controllers are
    // locals of the test functions and are gone before cleanup releases the rig.
    void init() { rig = std::make_unique<ExamControllerRig>(); }
    void cleanup() { rig.reset(); }

    // Subjects: 1 (questions 100-102) and 2 (questions 200-201, without a paper when asked).
    void booking_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("secondHasPaper");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("times");
        QTest::addColumn<QStringList>("copies");

        // Times are whole seconds by question id. Copies lists the writes the store may make, and
        // its last entry has to be the last write.
        QTest::newRow("next books the question left") << "exam" << true << "wait 5000; next 0"
                                                      << "100=5" << QStringList();
        QTest::newRow("12.7 s books 12") << "exam" << true << "wait 12700; next 0"
                                         << "100=12" << QStringList();
        // The 3 seconds go to 100 when goto leaves it. Question 102 is the last, so next has
        // nowhere to go and the 4 and 1 seconds after that stay unbooked.
        QTest::newRow("next on the last books nothing")
            << "exam" << true << "wait 3000; goto 0 2; wait 4000; next 0; wait 1000; next 0"
            << "100=3" << QStringList();
        QTest::newRow("prev on the first books nothing") << "exam" << true << "wait 4000; prev 0"
                                                         << "" << QStringList();
        // Question 100 is left twice, after 2 and after 4 seconds, which makes 6; question 101 is
        // left once, after 3.
        QTest::newRow("back and forth adds up")
            << "exam" << true << "wait 2000; next 0; wait 3000; prev 0; wait 4000; next 0"
            << "100=6,101=3" << QStringList();
        // Going to tab 1 leaves 100 after 7 seconds, and coming back leaves 200 after 2.
        QTest::newRow("a tab change books the question left") << "exam" << true << "wait 7000; tab 1; wait 2000; tab 0"
                                                              << "100=7,200=2" << QStringList();
        QTest::newRow("the same tab books nothing") << "exam" << true << "wait 7000; tab 0"
                                                    << "" << QStringList();
        QTest::newRow("an out-of-range index books nothing") << "exam" << true << "wait 7000; goto 0 3; goto 0 -1"
                                                             << "" << QStringList();
        // The lower-case b is stored as B, and the second copy holds both answers, not just the
        // new one.
        QTest::newRow("an answer writes a copy with it") << "exam" << true << "answer b; next 0; answer C"
                                                         << "" << QStringList { "save:100=B", "save:100=B,101=C" };
        QTest::newRow("a second answer replaces the first") << "exam" << true << "answer B; answer C"
                                                            << "" << QStringList { "save:100=B", "save:100=C" };
        QTest::newRow("study mode books nothing and writes no copy")
            << "study" << true << "wait 5000; next 0; answer A; wait 3000; tab 1"
            << "" << QStringList();
        // Only the second subject lacks a paper here; the first one still books its time and saves
        // its answer.
        QTest::newRow("a subject without a paper is pending too (a retake)")
            << "exam" << false << "answer A; wait 2000; next 0"
            << "100=2" << QStringList { "save:100=A" };
    }
    void booking()
    {
        QFETCH(QString, mode);
        QFETCH(bool, secondHasPaper);
        QFETCH(QString, script);
        QFETCH(QString, times);
        QFETCH(QStringList, copies);

        auto running = exam({ subject(1, 3, 100), subject(2, 2, 200, secondHasPaper) }, 60, mode);
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        play(controller, rig->timers, script);
        QCOMPARE(bookedTimes(*running), times);
        // The writes finish in their own time, so the list is compared only once the store has
        // nothing left to do.
        QTRY_VERIFY(rig->store.isIdle());
        // Writes may be coalesced; the last one always holds the last answer.
        if (copies.isEmpty()) {
            // An empty list is strict: not a single write may have been made.
            QCOMPARE(rig->store.writes, QStringList());
        } else {
            // With two answers the store may write twice or only the second time. Both pass, but
            // an entry that is not in the row fails.
            QVERIFY(!rig->store.writes.isEmpty());
            QCOMPARE(rig->store.writes.last(), copies.last());
            for (const QString &written : rig->store.writes)
                QVERIFY2(copies.contains(written), qPrintable(written));
        }
    }

    // After the first whole copy the controller hands the store only what changed; every copy
    // the store writes must still be the whole exam, as a whole copy would be, at every answer.
    void everyCopyIsTheWholeExam_data()
    {
        QTest::addColumn<bool>("secondHasPaper");
        QTest::addColumn<QString>("script"); // play() steps, and "topics <s>": the subject gets its topics
        QTest::newRow("answers across subjects")
            << true << "answer B; next 0; wait 3000; answer C; tab 1; wait 2000; answer D; tab 0; answer A";
        // The 61 seconds pass a whole minute before the second answer, and prev books them on
        // question 102, so both the time left and the activities differ from the copy before.
        QTest::newRow("time left and booked time change between answers")
            << true << "wait 5000; answer A; goto 0 2; wait 61000; answer B; prev 0; wait 1500; answer D; answer E";
        QTest::newRow("topics arrive between answers")
            << true << "answer A; next 0; topics 0; answer B; tab 1; topics 1; answer C";
        QTest::newRow("a subject without a paper")
            << false << "tab 1; wait 4000; answer A; next 1; answer B; tab 0; answer C";
    }
    void everyCopyIsTheWholeExam()
    {
        QFETCH(bool, secondHasPaper);
        QFETCH(QString, script);
        auto running = exam({ subject(1, 3, 100), subject(2, 2, 200, secondHasPaper) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        int answers = 0;
        for (const QString &step : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList words = step.trimmed().split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("topics")) {
                // The step gives the index of the subject, while the topic needs the course id,
                // which is one higher here: index 0 is course 1.
                controller.setTopics(words.value(1).toInt(),
                                     { Topic(5, words.value(1).toInt() + 1, QStringLiteral("Topic")) });
                continue;
            }
            // Steps are played singly so that the store can be compared after each answer and not
            // just at the end of the script.
            play(controller, rig->timers, step);
            if (words.value(0) != QLatin1String("answer"))
                continue;
            ++answers;
            QTRY_VERIFY(rig->store.isIdle());
            // Nothing advances the fake timers between the answer and this clone, so the seconds
            // left are the same in both.
            Exam whole = running->cloneForSave();
            // The reference is copied over by hand, as the stored copy is expected to carry that
            // of the running exam.
            whole.reference = running->reference;
            // Compared as text, so a mismatch prints both exams in the test's output.
            QCOMPARE(QString::fromUtf8(jsonText(rig->store.copies.back())),
                     QString::fromUtf8(jsonText(whole.toJson())));
        }
        // Without this, a script that has no answer step would pass with nothing compared.
        QVERIFY(answers > 0);
    }

    void answerCountsOnceAndMarksVisited()
    {
        auto running = exam({ subject(1, 3, 100), subject(2, 2, 200) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        // The spy is made after start, so it counts only what the two answers below signal.
        QSignalSpy changed(&controller, &ExamController::subjectChanged);
        // A reference to the live map, so the checks further down see what the controller changes
        // later.
        const ActivityMap &activities = *running->exam_courses[0].questionActivities;
        QVERIFY(activities.find(100)->visited);
        QVERIFY(!activities.find(101)->visited);
        QVERIFY(controller.selectOption(QStringLiteral("B")));
        QVERIFY(controller.selectOption(QStringLiteral("C")));
        QCOMPARE(*activities.find(100)->attempt, QStringLiteral("C"));
        // The second answer replaces the first on the same question, so the count stays at 1
        // although the signal comes twice.
        QCOMPARE(running->exam_courses[0].questionAttemptHandler.attemptCount, 1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.first().first().toInt(), 0);
        controller.next(0);
        QVERIFY(activities.find(101)->visited);
        controller.tabChanged(1);
        QVERIFY(running->exam_courses[1].questionActivities->find(200)->visited);
        QVERIFY(!running->exam_courses[1].questionActivities->find(201)->visited);
    }

    // The lean copy holds the seconds left at the moment of the answer, in seconds.
    void copyHoldsTheSecondsLeft()
    {
        auto running = exam({ subject(1, 3, 100) }, 2);
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        rig->timers.advance(6s);
        controller.selectOption(QStringLiteral("A"));
        QTRY_VERIFY(rig->store.isIdle());
        QCOMPARE(rig->store.copies.size(), std::size_t(1));
        // The exam lasts 2 minutes: 120 seconds less the 6 that have passed leaves 114.
        QCOMPARE(rig->store.copies.back().at("timeRemaining").get<qint64>(), 114);
        QCOMPARE(rig->store.copies.back().at("exam_courses").size(), std::size_t(1));
    }

    void changeModeAsksForTheWholePage()
    {
        auto running = exam({ subject(1, 3, 100) });
        ExamController controller(running);
        controller.registerExamTabs();
        QSignalSpy changed(&controller, &ExamController::examChanged);
        controller.changeMode();
        QCOMPARE(changed.count(), 1);
        QVERIFY(running->isReview());
        QVERIFY(!running->examProperty.useTimer);
        // Review serves navigation and books nothing.
        rig->timers.advance(5s);
        controller.next(0);
        // The index still moves from 0 to 1, yet the 5 seconds on the first question are not
        // booked.
        QCOMPARE(controller.getCurrentQuestionIndex(0), 1);
        QCOMPARE(bookedTimes(*running), QString());
    }
};

BP_TEST_GUILESS_MAIN(TestExamController)
#include "test_exam_controller.moc"
