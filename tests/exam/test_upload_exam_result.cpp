#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "fake_time.h"
#include "test_registry.h"

#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "exam/upload/upload_exam_result.h"
#include "storage/database/exam_result_db.h"

#include <QTest>

using namespace std::chrono_literals;
using namespace examtest;

namespace {

const QString eventUploadPath = QStringLiteral("/api/offline-app/upload-exam-result");

// A scored exam of one subject (question 100 answered "A", correct; 101 "C", wrong; 102 not
// answered), made at a fixed time.
ExamResult scoredResult(const QString &type, std::optional<qint64> eventId)
{
    // Three questions with ids from 100, so 100 to 102, in an exam of 45 minutes; these figures
    // come back in the expected body as totalNumOfQuestions, the attempt keys and examDuration.
    auto running = exam({ subject(1, 3, 100) }, 45, QStringLiteral("exam"), type);
    running->event_id = eventId;
    // The reference is set before calculate(), because the result made there carries it into the
    // body and into the database queries of the tests.
    running->reference = QStringLiteral("exam-ref-1");
    // A reference, not a copy: the attempts must land in the running exam that calculate() scores.
    ExamCourse &s = running->exam_courses[0];
    s.questionAttemptHandler.setAttempt((*s.questions)[0], QStringLiteral("A"));
    s.questionAttemptHandler.setAttempt((*s.questions)[1], QStringLiteral("C"));
    s.questionAttemptHandler.updateTimeSpent((*s.questions)[0], 12);
    running->calculate();
    ExamResult result = *running->examResult;
    // Set on the copied result after scoring, so that the "date" in the body can be compared with
    // a fixed text.
    result.created_at = QStringLiteral("2026-03-14 09:30:00");
    return result;
}

User profile()
{
    User user(QStringLiteral("Ada Obi"), QStringLiteral("08030000000"), QStringLiteral("adaobi"));
    user.email = QStringLiteral("ada@example.org");
    user.regno = QStringLiteral("REG-77");
    return user;
}

QByteArray subjectJson(const char *partner)
{
    Q_UNUSED(partner);
    // Totals follow from scoredResult(): one right answer gives score 1, two answers give
    // attempted 2, and 12 + 0 + 0 seconds give timeSpent 12. Question 102 was never touched but
    // still has its entry, with a null attempt and visited false.
    return "{\"courseId\":1,\"title\":\"English  - 2019\",\"totalNumOfQuestions\":3,\"selectedNumOfQuestion\":3,"
           "\"yearId\":10,\"course_session_id\":10,\"score\":1,\"visited\":2,\"attempted\":2,\"timeSpent\":12,"
           "\"attempts\":{"
           "\"100\":{\"course_session_id\":10,\"time_spent\":12,\"attempt\":\"A\",\"visited\":true,\"show_"
           "explanation\":false,\"comment\":null,\"score\":0.0},"
           "\"101\":{\"course_session_id\":10,\"time_spent\":0,\"attempt\":\"C\",\"visited\":true,\"show_explanation\":"
           "false,\"comment\":null,\"score\":0.0},"
           "\"102\":{\"course_session_id\":10,\"time_spent\":0,\"attempt\":null,\"visited\":false,\"show_explanation\":"
           "false,\"comment\":null,\"score\":0.0}}}";
}

}

class TestUploadExamResult : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;

    // Read when the test runs, so the expected body follows whichever partner code is configured.
    QByteArray partner() const { return PartnerParams::instance().partnerCode().toUtf8(); }

private slots:
    void init()
    {
        // Qt Test calls init() before every data row, so each row starts with new stores. The rows
        // share the reference exam-ref-1 and expect exactly one request, which leftovers from an
        // earlier row would upset.
        stores = std::make_unique<ExamStores>();
        const auto ok = StandInServer::Reply::json("{\"success\":true,\"message\":\"Result uploaded\"}");
        // Both paths answer with success, so an upload sent to the wrong one would still succeed;
        // the comparison of sent.path in body() is what tells them apart.
        stores->server.on(individualPath, ok);
        stores->server.on(eventUploadPath, ok);
    }
    void cleanup() { stores.reset(); }

    void body_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<std::optional<qint64>>("eventId");
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("head");

        // With a profile, its full name goes inside "user" while the outer "name" stays "Ada"; the
        // registration number appears in both places.
        QTest::newRow("individual, with a profile")
            << "normal" << std::optional<qint64>() << true << individualPath
            << QByteArray("{\"user\":{\"name\":\"Ada "
                          "Obi\",\"username\":\"adaobi\",\"email\":\"ada@example.org\",\"phone\":\"08030000000\",\"reg_"
                          "no\":\"REG-77\"},"
                          "\"name\":\"Ada\",\"reg_no\":\"REG-77\",");
        // Without a profile the missing fields of "user" are null, but the outer reg_no is an
        // empty string. The event id 44 goes with the event path and becomes the eventCode.
        QTest::newRow("challenge, without a profile")
            << "challenge" << std::optional<qint64>(44) << false << eventUploadPath
            << QByteArray("{\"user\":{\"name\":\"Ada\",\"username\":null,\"email\":null,\"phone\":null,\"reg_no\":null}"
                          ",\"name\":\"Ada\",\"reg_no\":\"\",");
        QTest::newRow("event mock") << "event-mock" << std::optional<qint64>(45) << false << eventUploadPath
                                    << QByteArray("{\"user\":{\"name\":\"Ada\",\"username\":null,\"email\":null,"
                                                  "\"phone\":null,\"reg_no\":null},\"name\":\"Ada\",\"reg_no\":\"\",");
        QTest::newRow("practice is individual")
            << "practice" << std::optional<qint64>() << false << individualPath
            << QByteArray("{\"user\":{\"name\":\"Ada\",\"username\":null,\"email\":null,\"phone\":null,\"reg_no\":null}"
                          ",\"name\":\"Ada\",\"reg_no\":\"\",");
    }
    void body()
    {
        QFETCH(QString, type);
        QFETCH(std::optional<qint64>, eventId);
        QFETCH(bool, withProfile);
        QFETCH(QString, path);
        QFETCH(QByteArray, head);

        ExamResult result = scoredResult(type, eventId);
        // The row must exist before the upload, since the test later reads its is_uploaded flag by
        // reference.
        awaitTask(ExamResultDb().createExamResultAndChildren(result));
        UploadExamResult upload(result, withProfile ? std::optional<User>(profile()) : std::nullopt, learner);
        const ServerResult<Json> outcome = awaitTask(upload.run(false));
        QVERIFY(outcome.ok());
        QCOMPARE(outcome.response->message, QStringLiteral("Result uploaded"));
        QCOMPARE(stores->server.requests().size(), 1);
        const StandInServer::Request &sent = stores->server.requests().first();
        QCOMPARE(sent.path, path);
        // A result with no event sends a JSON null, not a zero or a missing key.
        const QByteArray eventCode = eventId ? QByteArray::number(*eventId) : QByteArray("null");
        const QByteArray expected = head + "\"partner\":\"" + partner()
            + "\",\"exam\":{\"examScore\":1,\"examTotalQuestions\":3,"
              "\"examDuration\":45,\"date\":\"2026-03-14 09:30:00\",\"reference\":\"exam-ref-1\",\"eventCode\":"
            + eventCode + ",\"examType\":\"" + type.toUtf8()
            + "\",\"examContentId\":1,\"scorePercent\":33.35,\"examCourses\":[" + subjectJson(partner())
            + "]},\"app_version\":\"2027\"}";
        // Compared byte by byte, so the order of keys, the number format and null against an empty
        // string all count.
        QCOMPARE(sent.body, expected);
        QCOMPARE(stores->count(QStringLiteral("SELECT is_uploaded FROM exam_result WHERE reference = 'exam-ref-1'")),
                 1);
        // The uploader's own result must show the upload as well as the database row.
        QVERIFY(upload.result().uploaded_at.has_value());
        QCOMPARE(upload.result().is_uploaded, 1);
    }

    // A result of the saved list has no subject results: they are read by its reference.
    void savedResultSendsItsSubjectsTotals()
    {
        // No question is answered here: 40 + 60 questions give the expected total of 100, and the
        // second subject must still list 60 attempts.
        auto running = exam({ subject(1, 40, 1000), subject(2, 60, 2000) });
        running->reference = QStringLiteral("exam-ref-100");
        running->calculate();
        ExamResult stored = *running->examResult;
        awaitTask(ExamResultDb().createExamResultAndChildren(stored));
        ExamResult fromList = *awaitTask(ExamResultDb().fetchByReference(QStringLiteral("exam-ref-100")));
        // Clearing the subjects and zeroing the count leaves the database as the source of the
        // totals expected below.
        fromList.examCourseResults.clear();
        fromList.num_of_questions = 0;
        UploadExamResult upload(fromList, std::nullopt, learner);
        const Json body = awaitTask(upload.buildParams());
        QCOMPARE(body.at("exam").at("examTotalQuestions").get<qint64>(), 100);
        QCOMPARE(body.at("exam").at("examCourses").size(), std::size_t(2));
        QCOMPARE(body.at("exam").at("examCourses").at(1).at("totalNumOfQuestions").get<qint64>(), 60);
        QCOMPARE(body.at("exam").at("examCourses").at(1).at("attempts").size(), std::size_t(60));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("timeOut");
        QTest::addColumn<QString>("message");
        // The answer itself reports success, so only the delay can make this row fail.
        QTest::newRow("time-out") << 200 << QByteArray("{\"success\":true}") << true
                                  << "The request timed out. Please try again.";
        // HTTP status 200 is not enough: success false makes the outcome an error that carries the
        // server's message.
        QTest::newRow("refused") << 200 << QByteArray("{\"success\":false,\"message\":\"Duplicate result\"}") << false
                                 << "Duplicate result";
        QTest::newRow("server error") << 500 << QByteArray("{\"message\":\"Server down\"}") << false << "Server down";
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, timeOut);
        QFETCH(QString, message);

        ExamResult result = scoredResult(QStringLiteral("normal"), std::nullopt);
        awaitTask(ExamResultDb().createExamResultAndChildren(result));
        StandInServer::Reply reply = StandInServer::Reply::json(answer, status);
        std::optional<FakeTimerFactory> timers;
        if (timeOut) {
            // The reply is due after 60 seconds and the clock moves only 30, so the time-out comes
            // first.
            reply.delayMs = 60000;
            // The fake timers must be in place before the upload starts. Declared ahead of the
            // uploader and the task, they are also destroyed after them.
            timers.emplace();
        }
        stores->server.on(individualPath, reply);
        UploadExamResult upload(result, std::nullopt, learner);
        std::optional<ServerResult<Json>> outcome;
        // The lambda is kept in a variable because its coroutine reaches the captures through it
        // after suspending; a temporary would be gone by then.
        auto run = [&]() -> QCoro::Task<> { outcome = co_await upload.run(false); };
        auto task = run();
        if (timeOut) {
            // Waits until the request has reached the server before moving the clock, so that the
            // time-out strikes an upload under way.
            QTRY_VERIFY(!stores->server.requests().isEmpty());
            timers->advance(30s);
        }
        QTRY_VERIFY(outcome.has_value());
        QVERIFY(!outcome->ok());
        QCOMPARE(outcome->error, message);
        QVERIFY(!upload.result().uploaded_at.has_value());
        QCOMPARE(stores->count(QStringLiteral("SELECT is_uploaded FROM exam_result WHERE reference = 'exam-ref-1'")),
                 0);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
BP_TEST_MAIN(TestUploadExamResult)
#include "test_upload_exam_result.moc"
