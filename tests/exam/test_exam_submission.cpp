#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "test_registry.h"

#include "core/streak/record_streak.h"
#include "fake_study_days.h"
#include "core/util/message_service.h"
#include "exam/session/exam_controller.h"
#include "exam/submission/exam_actions.h"
#include "model/server/event.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace examtest;

// Every test gets new stores and a new pending store, so row counts start from nothing and
// `writes` holds only what the test itself caused. The active learner is the exception: it sits in
// a singleton that two tests clear to make a store fail.
class TestExamSubmission : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;
    // Notes each write by name, such as "remove", and can run `onRemove` at the moment a copy is
    // dropped.
    std::unique_ptr<RecordingPendingStore> pending;

    // These counts query the tables directly, so they do not depend on the classes that write the
    // rows.
    qint64 results() { return stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")); }
    qint64 subjectResults() { return stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_course_result")); }
    qint64 attempts() { return stores->count(QStringLiteral("SELECT COUNT(*) FROM question_attempt")); }

private slots:
    void init()
    {
        stores = std::make_unique<ExamStores>();
        // The reply is set up before any exam is submitted, because an upload follows a successful
        // store without a further call.
        stores->server.on(individualPath, StandInServer::Reply::json(R"({"success":true,"message":"Uploaded"})"));
        pending = std::make_unique<RecordingPendingStore>();
    }
    void cleanup()
    {
        // The pending store goes before the stores, the reverse of the order in `init()`.
        pending.reset();
        stores.reset();
    }

    // The result row is stored first; only then does the pending copy go, the answers reach the
    // practice history and the upload marks the row.
    void submissionStoresOnceThenDropsTheCopy()
    {
        auto running = exam({ subject(1, 3, 100), subject(2, 2, 200) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        // A is given to question 100 and, after moving on within subject 0, B to question 101.
        // Question 102 and the whole second subject stay unanswered.
        controller.selectOption(QStringLiteral("A"));
        controller.next(0);
        controller.selectOption(QStringLiteral("B"));
        // The copies caused by the answers must be finished before they are counted, or a late one
        // would be taken for a write made after submission.
        QTRY_VERIFY(pending->isIdle());
        const int copiesBefore = int(pending->writes.size());

        ExamActions &actions = controller.examActions();
        QSignalSpy stored(&actions, &ExamActions::resultStored);
        QSignalSpy uploaded(&actions, &ExamActions::uploadFinished);
        // -1 stands for "never removed". The hook counts the rows at the moment of removal, so 0
        // would mean that the copy went before the result was stored.
        qint64 rowsWhenCopyRemoved = -1;
        pending->onRemove = [&] { rowsWhenCopyRemoved = results(); };
        QCOMPARE(actions.submitNow(), ExamActions::SubmitOutcome::ShowResult);
        QVERIFY(running->isReview());
        // Asks for a second store while the first may still be running; the single row counted
        // below shows that the two requests do not both write.
        actions.saveResult();
        QCOMPARE(actions.submitNow(), ExamActions::SubmitOutcome::Refused);
        QTRY_COMPARE(stored.count(), 1);
        QTRY_COMPARE(rowsWhenCopyRemoved, 1);
        QTRY_COMPARE(uploaded.count(), 1);
        QCOMPARE(uploaded.first().first().toBool(), true);
        QTRY_VERIFY(pending->isIdle());
        // Past the copies made earlier there is exactly one write, the removal: submitting saves
        // no further copy.
        QCOMPARE(pending->writes.mid(copiesBefore), QStringList { QStringLiteral("remove") });
        QCOMPARE(results(), 1);
        // The second subject gets its row although none of its questions was answered, whereas
        // only the two answered questions become attempts.
        QCOMPARE(subjectResults(), 2);
        QTRY_COMPARE(attempts(), 2);
        QCOMPARE(stores->count(QStringLiteral("SELECT is_uploaded FROM exam_result")), 1);
        // The exam in memory is brought up to date along with the row, so an open page sees the
        // same state as the database.
        QVERIFY(running->examResult->created_at.has_value());
        QCOMPARE(running->examResult->is_uploaded, 1);
        // Asked again, nothing is stored: a store would have been queued on the user database
        // at once, so it would be done once the jobs queued before now are.
        actions.saveResult();
        stores->awaitQueuedJobs();
        QCOMPARE(results(), 1);
        QCOMPARE(stored.count(), 1);
        // Answers, letters and copies are refused from now on.
        QVERIFY(!controller.selectOption(QStringLiteral("C")));
        // 0 means that no copy was written.
        QCOMPARE(controller.saveExamProgress(), quint64(0));
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::Close);
    }

    // The answers are set directly on the handler to get an empty one in: question 100 has an
    // empty string and 101 has A. The two single-value queries below are meaningful because
    // exactly one row is expected.
    void emptyAnswersAreNotWritten()
    {
        auto running = exam({ subject(1, 3, 100) }, 60, QStringLiteral("study"));
        ExamController controller(running);
        controller.registerExamTabs();
        ExamCourse &subjectOne = running->exam_courses[0];
        subjectOne.questionAttemptHandler.setAttempt((*subjectOne.questions)[0], QString());
        subjectOne.questionAttemptHandler.setAttempt((*subjectOne.questions)[1], QStringLiteral("A"));
        QSignalSpy stored(&controller.examActions(), &ExamActions::resultStored);
        QSignalSpy uploaded(&controller.examActions(), &ExamActions::uploadFinished);
        QCOMPARE(controller.examActions().submitNow(), ExamActions::SubmitOutcome::ShowResult);
        QTRY_COMPARE(stored.count(), 1);
        QTRY_COMPARE(attempts(), 1);
        QCOMPARE(stores->count(QStringLiteral("SELECT question_id FROM question_attempt")), 101);
        QCOMPARE(stores->count(QStringLiteral("SELECT is_correct FROM question_attempt")), 1);
        // The upload is awaited although nothing about it is checked, so that it does not run on
        // into `cleanup()`.
        QTRY_COMPARE(uploaded.count(), 1);
    }

    // Also in an untimed exam: the learner was told that leaving will offer to save.
    void aFailedStoreIsToldAndOfferedAgain_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("timed") << "exam";
        QTest::newRow("study") << "study";
    }
    void aFailedStoreIsToldAndOfferedAgain()
    {
        QFETCH(QString, mode);
        auto running = exam({ subject(1, 3, 100) }, 60, mode);
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        controller.selectOption(QStringLiteral("A"));
        QTRY_VERIFY(pending->isIdle());
        ExamActions &actions = controller.examActions();
        QSignalSpy failed(&actions, &ExamActions::storeFailed);
        QSignalSpy stored(&actions, &ExamActions::resultStored);
        // No active learner: the store fails.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        // Submitting starts the store by itself; `saveResult()` is not called here.
        actions.submitNow();
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!controller.resultSaved());
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 ExamActions::storeFailedText);
        // Until the result is stored the pending copy is the only saved form of the answers, so a
        // failed store must leave it alone.
        QVERIFY(!pending->writes.contains(QStringLiteral("remove")));
        QCOMPARE(results(), 0);
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::OfferSave);

        // The learner has to be back before the offer is accepted, otherwise the second store
        // would fail like the first.
        ActiveUserService::instance().setLocalUserId(learner);
        // Cleared so that a removal found below can only come from the second attempt.
        pending->writes.clear();
        QSignalSpy uploaded(&actions, &ExamActions::uploadFinished);
        actions.acceptSaveOffer();
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(results(), 1);
        // The timed exam's own copy goes once its result is stored; a study exam wrote none and
        // leaves whatever copy an older exam has.
        if (mode == QStringLiteral("exam")) {
            QTRY_VERIFY(pending->writes.contains(QStringLiteral("remove")));
        } else {
            // Absence can be checked only once the pending store is idle; earlier, a removal might
            // simply not have arrived yet.
            QTRY_VERIFY(pending->isIdle());
            QVERIFY(!pending->writes.contains(QStringLiteral("remove")));
        }
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::Close);
        QTRY_COMPARE(uploaded.count(), 1);
    }

    // Same failure as above, but the learner turns the offer down: the result is given up, and the
    // copy with it.
    void declinedSaveDropsTheCopy()
    {
        auto running = exam({ subject(1, 3, 100) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        // An answer writes the exam's own copy, which the declined result takes with it.
        controller.selectOption(QStringLiteral("A"));
        QTRY_VERIFY(pending->isIdle());
        // Drops the record of the answer's own copy, so that the comparison at the end can demand
        // a single removal and nothing else.
        pending->writes.clear();
        ExamActions &actions = controller.examActions();
        QSignalSpy failed(&actions, &ExamActions::storeFailed);
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        actions.submitNow();
        QTRY_COMPARE(failed.count(), 1);
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::OfferSave);
        actions.declineSaveOffer();
        QTRY_COMPARE(pending->writes, QStringList { QStringLiteral("remove") });
    }

    // An external exam is still marked and shows its result, but leaves no trace: no row, no
    // attempt, no pending copy even for the answer given while it ran, and no request to the
    // server.
    void externalExamsAreNeverStored()
    {
        auto running = exam({ subject(1, 3, 100) }, 60, QStringLiteral("exam"), QStringLiteral("external"));
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        controller.selectOption(QStringLiteral("A"));
        ExamActions &actions = controller.examActions();
        QCOMPARE(actions.submitNow(), ExamActions::SubmitOutcome::ShowResult);
        // Asked for explicitly as well, so the refusal does not depend on submission alone.
        actions.saveResult();
        // A store would have been queued on the user database at once (see above).
        stores->awaitQueuedJobs();
        QVERIFY(running->examResult.has_value());
        QCOMPARE(results(), 0);
        QCOMPARE(attempts(), 0);
        QCOMPARE(pending->writes, QStringList());
        QVERIFY(stores->server.requests().isEmpty());
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::Close);
    }

    // Here the exam does not turn into a review after submission; its mode stays "exam". The
    // refusal of later answers therefore cannot rest on the mode, and the test tries two of them.
    void resultsHidingEventRefusesEveryAnswer()
    {
        auto running = exam({ subject(1, 3, 100) }, 60, QStringLiteral("exam"), QStringLiteral("event-mock"));
        // Event and id are set before the controller is made, so it meets the exam as an event
        // from the beginning.
        running->event = hidingEvent();
        running->event_id = 44;
        // An event's result is uploaded to a path other than the one `init()` prepares, so it
        // needs its own reply.
        stores->server.on(QStringLiteral("/api/offline-app/upload-exam-result"),
                          StandInServer::Reply::json(R"({"success":true,"message":"Uploaded"})"));
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        controller.selectOption(QStringLiteral("A"));
        ExamActions &actions = controller.examActions();
        QSignalSpy stored(&actions, &ExamActions::resultStored);
        QSignalSpy uploaded(&actions, &ExamActions::uploadFinished);
        QCOMPARE(actions.submitNow(), ExamActions::SubmitOutcome::EventCompleted);
        QCOMPARE(running->mode, QStringLiteral("exam"));
        QVERIFY(!controller.selectOption(QStringLiteral("B")));
        QVERIFY(!controller.selectOption(QStringLiteral("C")));
        // Question 100 must still hold A after B and C were refused.
        QCOMPARE(*running->exam_courses[0].questionActivities->find(100)->attempt, QStringLiteral("A"));
        QCOMPARE(controller.saveExamProgress(), quint64(0));
        QCOMPARE(actions.submitNow(), ExamActions::SubmitOutcome::Refused);
        QTRY_COMPARE(stored.count(), 1);
        QCOMPARE(results(), 1);
        QTRY_COMPARE(uploaded.count(), 1);
        QCOMPARE(uploaded.first().first().toBool(), true);
        QCOMPARE(stores->server.requests().last().path, QStringLiteral("/api/offline-app/upload-exam-result"));
    }

    // "Cancel exam" drops the copy and records no study day; leaving a submitted exam records one.
    void cancellingBeforeSubmissionDropsTheCopy()
    {
        // Declared before the recorder, whose callback holds a reference to this list and must not
        // outlive it.
        QList<int> days;
        FakeStudyDayRecorder recorder([&days](StreakType kind, QDateTime) -> QCoro::Task<> {
            days << int(kind);
            co_return;
        });
        auto running = exam({ subject(1, 3, 100) });
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        controller.selectOption(QStringLiteral("A"));
        ExamActions &actions = controller.examActions();
        // While the exam is running, leaving only asks for confirmation; nothing is dropped until
        // `cancelExam()`.
        QCOMPARE(actions.handlePageExit(), ExamActions::ExitStep::ConfirmCancel);
        actions.cancelExam();
        QTRY_VERIFY(pending->isIdle());
        QCOMPARE(pending->writes.last(), QStringLiteral("remove"));
        QVERIFY(!controller.isRunning());
        QCOMPARE(days, QList<int>());

        // An external exam keeps storage out of this half: nothing is saved, so leaving closes at
        // once and the study day is the only effect.
        auto finished = exam({ subject(1, 3, 100) }, 60, QStringLiteral("exam"), QStringLiteral("external"));
        ExamController other(finished);
        other.registerExamTabs();
        other.examActions().submitNow();
        QCOMPARE(other.examActions().handlePageExit(), ExamActions::ExitStep::Close);
        // One entry in the whole list, which also confirms that the cancelled exam did not add one
        // late.
        QTRY_COMPARE(days, QList<int> { int(StreakType::exam) });
    }
};

BP_TEST_MAIN(TestExamSubmission)
#include "test_exam_submission.moc"
