#include "await_task.h"
#include "core_waits.h"
#include "stand_in_server.h"
#include "core/dialogs/dialog_service.h"
#include "core/dialogs/error_report_controller.h"
#include "core/network/network_request.h"
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/learner/user.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString ReportPath = QStringLiteral("/api/report-error");
const QString CommentPath = QStringLiteral("/api/questions/55/comments/store");
const QString DialogUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/ErrorReportDialog.qml");

// The text comes from a singleton that init() does not reset, so read it only after the send under
// test has ended.
QString lastSnackBar()
{
    return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
}

}

class TestErrorReport : public QObject
{
    Q_OBJECT

    StandInServer _server;
    QObject _host; // the service opens dialogs only while a host is attached
    // Controllers receive its address, so it lives in the fixture and outlasts the ones the tests
    // create.
    AppState _appState;

    // A report controller for question 55 (number 4 of MTH 2019), inside an open dialog.
    std::unique_ptr<ErrorReportController> controller(qint64 courseSessionId,
                                                      const QString &comment = QStringLiteral("Option B is wrong"))
    {
        auto made = std::make_unique<ErrorReportController>();
        made->setAppState(&_appState);
        // openFor() returns the id of the new dialog; dialogOpen() later reads the same property
        // back to ask about this dialog and no other.
        made->setProperty("dialogId", DialogService::instance().openFor(DialogUrl));
        // These are set by name through Qt's property system. A misspelt name still compiles and
        // merely adds a dynamic property, so the names must match the controller's own.
        made->setProperty("courseCode", QStringLiteral("MTH"));
        made->setProperty("session", QStringLiteral("2019"));
        made->setProperty("questionId", qint64(55));
        made->setProperty("courseSessionId", courseSessionId);
        made->setProperty("questionNo", qint64(4));
        made->setComment(comment);
        return made;
    }
    static bool dialogOpen(const ErrorReportController &report)
    {
        return DialogService::instance().isOpen(report.property("dialogId").toInt());
    }
    // Builds the end of the expected body from the running program's own partner code and version,
    // so the expectation follows them. It begins with a comma and ends with the closing brace; the
    // literal put before it must therefore stop right after the question_id value, as in
    // "question_id":55.
    QByteArray partnerTail() const
    {
        return ",\"partner\":\"" + PartnerParams::instance().partnerCode().toUtf8() + "\",\"app_version\":\""
            + NetworkRequest::appVersion.toUtf8() + "\"}";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_server.start());
        qputenv("BP_MAIN_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
        qputenv("BP_CONTENT_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
        DialogService::instance().attachHost(&_host);
    }
    // The service is a singleton and outlives the fixture, so the host is taken away before _host
    // is destroyed.
    void cleanupTestCase() { DialogService::instance().detachHost(&_host); }

    void init()
    {
        User learner(QStringLiteral("Ada Obi"), QStringLiteral("08031234567"), QStringLiteral("ada"));
        learner.email = QStringLiteral("ada@school.example");
        _appState.setUser(learner);
        // Tests read requests().first() and count the list, which works only if it starts empty.
        _server.clearRequests();
        // Default answers for success; a test that needs another one calls on() again for the same
        // path, which replaces the reply.
        _server.on(ReportPath, StandInServer::Reply::json("{\"success\":true,\"message\":\"Report received\"}"));
        _server.on(CommentPath, StandInServer::Reply::json("{\"success\":true,\"message\":\"Stored\"}"));
    }
    void cleanup()
    {
        // A refused report leaves its dialog open, and the singleton would carry it into the next
        // test.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
    }

    void pathByCourseSession_data()
    {
        QTest::addColumn<qint64>("courseSessionId");
        QTest::addColumn<QString>("path");
        // The rows sit on both sides of the boundary: 1 is the smallest id that goes to the
        // comment path, 0 and -1 go to the report path.
        QTest::newRow("paper 1: comment") << qint64(1) << CommentPath;
        QTest::newRow("no paper (0): report") << qint64(0) << ReportPath;
        QTest::newRow("negative: report") << qint64(-1) << ReportPath;
    }
    void pathByCourseSession()
    {
        QFETCH(qint64, courseSessionId);
        QFETCH(QString, path);
        auto report = controller(courseSessionId);
        awaitTask(report->send());
        // Exactly one request shows that the other endpoint was not called as well.
        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().first().path, path);
        QCOMPARE(_server.requests().first().method, QByteArray("POST"));
        QVERIFY(!dialogOpen(*report));
    }

    // Compares raw bytes, which pins the key order and the unquoted numbers as well as the values.
    // A course session id of 0 is sent as 0, not left out.
    void reportBodyBytes()
    {
        auto report = controller(0);
        awaitTask(report->send());
        QCOMPARE(_server.requests().first().body,
                 QByteArray("{\"vendor\":\"\",\"course_name\":\"MTH\",\"session\":\"2019\",\"course_session_id\":0,"
                            "\"question_no\":4,"
                            "\"comment\":\"Option B is "
                            "wrong\",\"phone\":\"08031234567\",\"email\":\"ada@school.example\",\"question_id\":55")
                     + partnerTail());
        QCOMPARE(lastSnackBar(), QStringLiteral("Report received"));
    }

    // Absent values and empty ones are written differently: the invalid session variant and the
    // missing phone and email become null, while the empty comment stays "". The id -1 is sent
    // unchanged.
    void reportWithoutProfileOrPaper()
    {
        // Declared before the controller that points to it, so it is destroyed after it.
        AppState empty;
        auto report = controller(-1, QString());
        report->setAppState(&empty);
        report->setProperty("session", QVariant());
        awaitTask(report->send());
        QCOMPARE(
            _server.requests().first().body,
            QByteArray(
                "{\"vendor\":\"\",\"course_name\":\"MTH\",\"session\":null,\"course_session_id\":-1,\"question_no\":4,"
                "\"comment\":\"\",\"phone\":null,\"email\":null,\"question_id\":55")
                + partnerTail());
    }

    void commentBody_data()
    {
        QTest::addColumn<bool>("withProfile");
        // Holds a JSON fragment with its quotes included, so that a name and a bare null pass
        // through the same search in the body.
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("with a profile") << true << QByteArray("\"Ada Obi\"");
        QTest::newRow("without a profile") << false << QByteArray("null");
    }
    // The reference is checked only by its length, so the body is compared in pieces instead of as
    // a whole.
    void commentBody()
    {
        QFETCH(bool, withProfile);
        QFETCH(QByteArray, name);
        AppState empty;
        auto report = controller(7);
        if (!withProfile)
            report->setAppState(&empty);
        awaitTask(report->send());
        const QByteArray body = _server.requests().first().body;
        const Json sent = parseJson(body);
        QStringList keys;
        for (const auto &entry : sent.items())
            keys.append(QString::fromStdString(entry.key()));
        // This order is not alphabetical: the check relies on Json keeping the keys as they stand
        // in the text.
        QCOMPARE(keys, (QStringList { "comment", "reference", "name", "partner", "app_version" }));
        QVERIFY(body.startsWith("{\"comment\":\"Option B is wrong\",\"reference\":\""));
        QVERIFY(body.contains(",\"name\":" + name + ","));
        QVERIFY(QString::fromStdString(sent["reference"].get<std::string>()).length() > 13);
        QCOMPARE(lastSnackBar(), QStringLiteral("Comment recorded successfully"));
        QVERIFY(!dialogOpen(*report));
    }

    // An answer with success false shows the server's message on both paths; the report keeps
    // its dialog, the comment closes it.
    void successFalse_data()
    {
        QTest::addColumn<qint64>("courseSessionId");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("report") << qint64(0) << true;
        QTest::newRow("comment") << qint64(3) << false;
    }
    void successFalse()
    {
        QFETCH(qint64, courseSessionId);
        QFETCH(bool, staysOpen);
        const QByteArray refused = "{\"success\":false,\"message\":\"Question not found\"}";
        _server.on(ReportPath, StandInServer::Reply::json(refused));
        _server.on(CommentPath, StandInServer::Reply::json(refused));
        auto report = controller(courseSessionId);
        awaitTask(report->send());
        QCOMPARE(lastSnackBar(), QStringLiteral("Question not found"));
        QCOMPARE(dialogOpen(*report), staysOpen);
    }

    // The main server's data, whatever it holds, does not turn a success into a failure.
    void reportAnswerWithData()
    {
        _server.on(
            ReportPath,
            StandInServer::Reply::json("{\"success\":true,\"message\":\"Thanks\",\"data\":{\"id\":9,\"tags\":[1,2]}}"));
        auto report = controller(0);
        awaitTask(report->send());
        QCOMPARE(lastSnackBar(), QStringLiteral("Thanks"));
        QVERIFY(!dialogOpen(*report));
    }

    // Even with status 500 the message in the JSON body reaches the snack bar. The dialog and the
    // typed comment stay and sending() is false again, so the learner can press once more without
    // retyping.
    void failedReportKeepsDialogAndComment()
    {
        _server.on(ReportPath, StandInServer::Reply::json("{\"success\":false,\"message\":\"Server busy\"}", 500));
        auto report = controller(0, QStringLiteral("Answer key is C"));
        awaitTask(report->send());
        QCOMPARE(lastSnackBar(), QStringLiteral("Server busy"));
        QVERIFY(dialogOpen(*report));
        QCOMPARE(report->comment(), QStringLiteral("Answer key is C"));
        QVERIFY(!report->sending());
    }

    void noSecondPressWhileRunning_data()
    {
        QTest::addColumn<qint64>("courseSessionId");
        QTest::addColumn<QString>("path");
        QTest::newRow("report") << qint64(0) << ReportPath;
        QTest::newRow("comment") << qint64(2) << CommentPath;
    }
    void noSecondPressWhileRunning()
    {
        QFETCH(qint64, courseSessionId);
        QFETCH(QString, path);
        StandInServer::Reply slow = StandInServer::Reply::json("{\"success\":true,\"message\":\"ok\"}");
        // Keeps the first request in flight long enough for the second press to arrive while it
        // runs.
        slow.delayMs = 300;
        _server.on(path, slow);
        auto report = controller(courseSessionId);
        QSignalSpy sending(report.get(), &ErrorReportController::sendingChanged);
        // sending() is already true when submit() returns, which is what lets the next call be
        // turned away.
        report->submit();
        QVERIFY(report->sending());
        report->submit();
        QTRY_VERIFY(!report->sending());
        // A second request sent by now would have reached the server before this probe.
        QVERIFY(probeServer(_server));
        QCOMPARE(_server.requests().size(), 2); // the one sent, then the probe
        QCOMPARE(_server.requests().first().path, path);
        // One change to true and one back to false; the ignored press emits nothing.
        QCOMPARE(sending.count(), 2);
    }
};

BP_TEST_MAIN(TestErrorReport)
#include "test_error_report.moc"
