// The launch of a linked exam: the configuration's reading rules, the launch page's failures
// against a stand-in main server (text and kind), "Try again", and the preparation that follows;
// a linked exam sat twice keeps both attempts and every upload names the server's reference.
#include "screenshots.h"
#include "app_root.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "exam_test_fixture.h"
#include "subject_content.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/routes/route_generator.h"
#include "core/network/network_request.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "exam/links/exam_launch_configuration.h"
#include "exam/links/exam_launch_controller.h"
#include "exam/links/exam_launch_preparation_service.h"
#include "exam/upload/upload_exam_result.h"
#include "model/packages/package.h"
#include "model/page_args/exam_prepare_dto.h"
#include "storage/database/exam_result_db.h"
#include "support/errors.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace subjecttest;

namespace {

const QString launchReference = QStringLiteral("Mock_2026-A");
const QString launchPath = QStringLiteral("/api/exams/Mock_2026-A/launch");

// One paper of 40 questions for each subject; the count limits in failures() are measured against
// these. Mathematics is left without a title on purpose: the "maths short" row needs that to see
// the message fall back to the code MTH.
std::vector<SubjectSpec> launchContent()
{
    return {
        { 1, "ENG", "Use of English", { { 101, 40, "2019", {} } }, {} },
        { 2, "MTH", "", { { 201, 40, "2019", {} } }, {} },
    };
}

// A configuration over launchContent(): English 101 and Mathematics 201, with the given counts.
Json launchConfig(qint64 english = 40, qint64 maths = 20)
{
    // With the default arguments this is a configuration that reads cleanly and can be prepared,
    // since 40 and 20 both fit the 40 questions of each installed paper. Rows then spoil one thing
    // at a time, so a failure can be put down to that change. The mode is "study" and not the
    // default "exam", which lets a row tell a value that was read from one that was filled in.
    return Json {
        { "courses",
          Json::array(
              { Json { { "course_id", 1 }, { "course_session_id", 101 }, { "number_of_questions", english } },
                Json { { "course_id", 2 }, { "course_session_id", 201 }, { "number_of_questions", maths } } }) },
        { "id", 77 },
        { "reference", launchReference.toStdString() },
        { "exam_content_id", 1 },
        { "duration_minutes", 45 },
        { "exam_type", "normal" },
        { "mode", "study" },
        { "shuffle", true }
    };
}

// Serves refusals as well as configurations: the body is serialised as it stands and only the
// status tells them apart.
StandInServer::Reply launchReply(const Json &body, int status = 200)
{
    return StandInServer::Reply::json(QByteArray::fromStdString(body.dump()), status);
}

// For answers that launchReply() cannot produce: an empty body, or one that is not JSON. The
// content type is given by the caller, so a row can send HTML or plain text labelled as such.
StandInServer::Reply rawReply(const QByteArray &body, int status, const QByteArray &type)
{
    StandInServer::Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers.append(qMakePair(QByteArray("Content-Type"), type));
    return reply;
}

}

class TestLinksLaunch : public QObject
{
    Q_OBJECT

    std::unique_ptr<examtest::ExamStores> stores;
    // Installed after the stores are made and released before them, in init() and cleanup(); keep
    // that order if either changes.
    std::unique_ptr<SubjectContent<>> installed;
    // Optional so that the routes are registered in initTestCase() and dropped in
    // cleanupTestCase(), not whenever the test object happens to be built and destroyed.
    std::optional<TestRoutes> routes;
    std::unique_ptr<QmlView> view;
    // Handed to AppState by address, so cleanup() takes the pointer back before the next case
    // refills this object.
    AppState appState;

    // The launch page for the reference, pushed over a first page as a link would.
    QQuickItem *openLaunchPage()
    {
        // The view comes first and a missing root gives null, which stops the caller at its
        // QVERIFY. The page under the launch page matters: success() expects "/home" to remain
        // when the launch page is replaced, and closedWhileLoading() expects it to be what is left
        // after the pop.
        view = openAppRoot();
        if (!view->root())
            return nullptr;
        Router::instance().push(QStringLiteral("/home"));
        return Router::instance().push(QStringLiteral("/exam-deep-link"), launchReference);
    }
    // Looks the controller up on the top page at every call, so no pointer is kept to a page that
    // may go. It is null when the stack is empty or the top page has no such controller, as after
    // the preparation page has taken over; call it only while the launch page is on top.
    ExamLaunchController *launch() const
    {
        QQuickItem *top = Router::instance().currentItem();
        return top ? top->property("controller").value<ExamLaunchController *>() : nullptr;
    }
    // Counts from zero in each case, because the server belongs to the stores that init() creates.
    // Requests to other paths are left out.
    int launchRequests() const
    {
        int count = 0;
        for (const StandInServer::Request &request : stores->server.requests())
            count += request.path == launchPath ? 1 : 0;
        return count;
    }
    // Pictures of the page, light and dark, when BP_SCREENSHOT_DIR names a folder (under Xvfb).
    void grab(const QString &name)
    {
        // Without the folder nothing is drawn and the theme is not touched. With it, the name
        // "exam_launch_offline" gives exam_launch_offline.png in light and
        // exam_launch_offline_dark.png in dark, and the theme ends on light for the steps that
        // follow.
        if (!screenshots::wanted())
            return;
        for (const bool dark : { false, true }) {
            Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
            QVERIFY(waitSettled(view->root()));
            QVERIFY(
                view->grab(screenshots::path(name + (dark ? QStringLiteral("_dark.png") : QStringLiteral(".png")))));
        }
        Theme::instance().setMode(Theme::Light);
    }

    // The stack's pages go later than the view (deferred): let them go now, before the next case.
    void closeView()
    {
        // The null receiver makes Qt carry out the pending deletions of every object in this
        // thread, so the pages are included and not just what the view itself owned.
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void initTestCase()
    {
        // The launch route is not listed, as its page is the one under test; these two are only
        // the pages before and after it.
        routes.emplace(QStringList { QStringLiteral("/home"), QStringLiteral("/prepare-exam-page") });
    }
    void cleanupTestCase() { routes.reset(); }
    void init()
    {
        // Stores, content, then application state: cleanup() undoes them in the opposite order.
        stores = std::make_unique<examtest::ExamStores>();
        installed = std::make_unique<SubjectContent<>>(launchContent());
        // Set again for every case because the "no learner" row of failures() clears it.
        appState.user = User(QStringLiteral("Ada Obi"), QStringLiteral("08030000000"), QStringLiteral("adaobi"));
        appState.activeProfile = appState.user;
        appState.package = std::make_shared<Package>();
        AppState::setInstance(&appState);
    }
    void cleanup()
    {
        // The view goes first, so that its pages are destroyed while the application state and the
        // stores they may read still exist.
        closeView();
        AppState::setInstance(nullptr);
        installed.reset();
        stores.reset();
    }

    // Each change replaces whole top-level keys of launchConfig(), so a row that sends "courses"
    // replaces the full list and not one entry of it.
    void configuration_data()
    {
        QTest::addColumn<QByteArray>(
            "change");                        // a JSON object merged into the configuration; "wrap" wraps it in "data"
        QTest::addColumn<QString>("outcome"); // "duration/mode/type/shuffle/reference" or "invalid:<key>"
        QTest::newRow("as sent") << QByteArray("{}") << "45/study/normal/true/Mock_2026-A";
        QTest::newRow("wrapped in data") << QByteArray("wrap") << "45/study/normal/true/Mock_2026-A";
        QTest::newRow("duration as text")
            << QByteArray(R"({"duration_minutes":"45"})") << "45/study/normal/true/Mock_2026-A";
        // Zero, negative and fractional durations are refused, never rounded or replaced by a
        // default, and the error has to name the key.
        QTest::newRow("duration 0") << QByteArray(R"({"duration_minutes":0})") << "invalid:duration_minutes";
        QTest::newRow("duration -5") << QByteArray(R"({"duration_minutes":-5})") << "invalid:duration_minutes";
        QTest::newRow("duration 45.5") << QByteArray(R"({"duration_minutes":45.5})") << "invalid:duration_minutes";
        // Whole in value but still refused: the JSON parser keeps 12.0 as a floating-point number,
        // and the rule looks at the kind of number.
        QTest::newRow("duration 12.0") << QByteArray(R"({"duration_minutes":12.0})") << "invalid:duration_minutes";
        QTest::newRow("duration abc") << QByteArray(R"({"duration_minutes":"abc"})") << "invalid:duration_minutes";
        // The merge writes null over the value and does not remove the key, so this row tests a
        // duration that is present but null.
        QTest::newRow("no duration") << QByteArray(R"({"duration_minutes":null})") << "invalid:duration_minutes";
        // A shuffle that is text or a number is not an error. It reads as false even where the
        // text says "true".
        QTest::newRow("shuffle as text") << QByteArray(R"({"shuffle":"true"})") << "45/study/normal/false/Mock_2026-A";
        QTest::newRow("shuffle as 1") << QByteArray(R"({"shuffle":1})") << "45/study/normal/false/Mock_2026-A";
        // Blank text and null both count as not given. The mode becomes "exam" although
        // launchConfig() says "study", which proves that the default was used; the type becomes
        // "normal".
        QTest::newRow("blank type and mode")
            << QByteArray(R"({"exam_type":"  ","mode":null})") << "45/exam/normal/true/Mock_2026-A";
        QTest::newRow("mode review") << QByteArray(R"({"mode":"review"})") << "invalid:mode";
        QTest::newRow("mode not text") << QByteArray(R"({"mode":3})") << "invalid:mode";
        // A number is taken as a reference and turned into text, so 12 reads as "12", whereas a
        // mode given as a number is refused above.
        QTest::newRow("numeric reference") << QByteArray(R"({"reference":12})") << "45/study/normal/true/12";
        QTest::newRow("blank reference") << QByteArray(R"({"reference":" "})") << "invalid:reference";
        // The id is nulled in the same row, yet the key reported has to be "courses".
        QTest::newRow("courses not a list") << QByteArray(R"({"courses":{},"id":null})") << "invalid:courses";
        // Numbers written as text are accepted in a course too. The outcome string holds nothing
        // of the courses, so what this row proves is that reading them raises no error.
        QTest::newRow("course count as text")
            << QByteArray(R"({"courses":[{"course_id":1,"course_session_id":"101","number_of_questions":"5"}]})")
            << "45/study/normal/true/Mock_2026-A";
        // The error names the field inside the course, while an entry that is no object at all, in
        // the next row, is blamed on the list.
        QTest::newRow("course count 0") << QByteArray(
            R"({"courses":[{"course_id":1,"course_session_id":101,"number_of_questions":0}]})")
                                        << "invalid:number_of_questions";
        QTest::newRow("course not an object") << QByteArray(R"({"courses":[7]})") << "invalid:courses";
        QTest::newRow("id 0") << QByteArray(R"({"id":0})") << "invalid:id";
    }
    void configuration()
    {
        // "wrap" is not JSON, so it is picked out before the parse. The wrapper is taken off here
        // in the test, because fromJson() is given the configuration itself.
        QFETCH(QByteArray, change);
        QFETCH(QString, outcome);
        Json json = launchConfig();
        if (change == "wrap")
            json = Json { { "success", true }, { "data", json } };
        else
            json.update(Json::parse(change.toStdString()));
        const Json &config = json.contains("data") ? json["data"] : json;
        // Both ways out compare with the same outcome, so neither kind of mistake slips through. A
        // duration of 0 throws and gives "invalid:duration_minutes"; were it accepted instead, the
        // text "0/study/normal/true/Mock_2026-A" would be compared with that and fail.
        try {
            const ExamLaunchConfiguration read = ExamLaunchConfiguration::fromJson(config);
            QCOMPARE(QStringLiteral("%1/%2/%3/%4/%5")
                         .arg(read.duration_minutes)
                         .arg(read.mode, read.exam_type, read.shuffle ? "true" : "false", read.reference),
                     outcome);
        } catch (const JsonTypeError &error) {
            QCOMPARE(QStringLiteral("invalid:") + error.key(), outcome);
        }
    }

    // What the launch page shows for each failure, and whether as offline.
    void failures_data()
    {
        // The situation is a key that failures() turns into a server reply or a changed state, so
        // a new row needs a branch there, or it falls through to a good configuration.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("offline");
        QTest::newRow("connection refused") << "refused"
                                            << "Unable to connect. Please check your connection and try again." << true;
        // Same status as the next row, but counted as offline: the body makes the difference, not
        // the 404.
        QTest::newRow("404 with a connect message") << "404 connect"
                                                    << "Could not connect to the exam store." << true;
        QTest::newRow("404 with a plain message") << "404 message"
                                                  << "This exam has closed." << false;
        QTest::newRow("empty 500") << "500 empty"
                                   << "Unable to retrieve this exam. Please try again." << false;
        QTest::newRow("HTML 500") << "500 html"
                                  << "Unable to retrieve this exam. Please try again." << false;
        // The message is left empty because failures() works it out from the long text it sends.
        QTest::newRow("long markup message, plain and cut") << "500 long"
                                                            << "" << false;
        // An answer that is not JSON is treated like no connection at all, in spite of its status
        // 200.
        QTest::newRow("200 that is not JSON")
            << "200 text"
            << "Unable to connect. Please check your connection and try again." << true;
        QTest::newRow("200 list") << "200 list"
                                  << "The exam configuration is invalid or incomplete." << false;
        QTest::newRow("200 bad configuration") << "200 bad"
                                               << "The exam configuration is invalid or incomplete." << false;
        QTest::newRow("no learner") << "no learner"
                                    << "Create or select a student profile before opening this exam." << false;
        QTest::newRow("paper not installed")
            << "not installed"
            << "This exam needs content that is not installed on this device." << false;
        QTest::newRow("50 of 40 questions")
            << "50 of 40"
            << "Use of English does not have enough local questions for this exam." << false;
        QTest::newRow("no title: the code") << "maths short"
                                            << "MTH does not have enough local questions for this exam." << false;
        QTest::newRow("no subjects") << "no courses"
                                     << "This exam has no valid subjects." << false;
    }
    void failures()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QFETCH(bool, offline);
        // The marked-up start is 14 characters long, so the whole text has 414. The expected
        // message keeps the first 297 and adds three dots, 300 in all, with the tags still in it
        // as plain characters.
        const QString longText = QStringLiteral("<b>Closed</b> ") + QString(400, QLatin1Char('x'));
        if (situation == QLatin1String("refused")) {
            // Port 0 lets the system pick a free port. Closing the listener leaves nobody on it,
            // so the connection is refused at once and the case need not wait for a timeout.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            const quint16 port = probe.serverPort();
            probe.close();
            AppSettings::applyArguments(
                { QStringLiteral("--main-server"), QStringLiteral("http://127.0.0.1:%1/").arg(port) });
        } else if (situation == QLatin1String("404 connect")) {
            stores->server.on(
                launchPath,
                launchReply(Json { { "success", false }, { "message", "Could not connect to the exam store." } }, 404));
        } else if (situation == QLatin1String("404 message")) {
            stores->server.on(launchPath, launchReply(Json { { "message", "This exam has closed." } }, 404));
        } else if (situation == QLatin1String("500 empty")) {
            stores->server.on(launchPath, rawReply(QByteArray(), 500, "application/json"));
        } else if (situation == QLatin1String("500 html")) {
            stores->server.on(launchPath,
                              rawReply("<html><body><h1>Internal Server Error</h1></body></html>", 500, "text/html"));
        } else if (situation == QLatin1String("500 long")) {
            stores->server.on(launchPath, launchReply(Json { { "message", longText.toStdString() } }, 500));
            message = longText.left(297) + QStringLiteral("...");
        } else if (situation == QLatin1String("200 text")) {
            stores->server.on(launchPath, rawReply("exam ready", 200, "text/plain"));
        } else if (situation == QLatin1String("200 list")) {
            // The configuration inside the list is a good one; it is refused because the answer's
            // outer value is not an object.
            stores->server.on(launchPath, launchReply(Json::array({ launchConfig() })));
        } else if (situation == QLatin1String("200 bad")) {
            // The outer fields are all valid, and only "data" is poor. The expected refusal shows
            // that "data", when present, is what gets read. It differs from the "no courses" row,
            // which empties the list but keeps the other fields and so gets the message about
            // subjects.
            Json bad = launchConfig();
            bad["data"] = Json { { "courses", Json::array() } };
            stores->server.on(launchPath, launchReply(bad));
        } else {
            // Here the server's answer is well formed and the refusal comes from comparing it with
            // this device. 299 is no installed paper, and 50 and 41 exceed the 40 questions there
            // are, 41 by just one. "no learner" changes the state and leaves the configuration
            // alone.
            Json config = launchConfig();
            if (situation == QLatin1String("not installed"))
                config["courses"][1]["course_session_id"] = 299;
            else if (situation == QLatin1String("50 of 40"))
                config["courses"][0]["number_of_questions"] = 50;
            else if (situation == QLatin1String("maths short"))
                config["courses"][1]["number_of_questions"] = 41;
            else if (situation == QLatin1String("no courses"))
                config["courses"] = Json::array();
            else if (situation == QLatin1String("no learner"))
                appState.user.reset();
            stores->server.on(launchPath, launchReply(Json { { "success", true }, { "data", config } }));
        }

        // The controller is checked for null before the wait, since the lines after it use it
        // directly.
        QVERIFY(openLaunchPage());
        QVERIFY(launch());
        QTRY_VERIFY(!launch()->loading());
        QCOMPARE(launch()->errorText(), message);
        QCOMPARE(launch()->networkFailure(), offline);
        // A failure leaves the launch page where it is, with its message, and opens nothing over
        // it.
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-deep-link"));
        // Shown as text, never as markup.
        auto *state = qobject_cast<QQuickItem *>(view->find(QStringLiteral("examLaunchState")));
        QVERIFY(state);
        for (const char *name : { "emptyHeading", "emptyMessage" }) {
            auto *shown = state->findChild<QQuickItem *>(QLatin1String(name));
            QVERIFY(shown);
            QCOMPARE(shown->property("textFormat").toInt(), int(Qt::PlainText));
        }
        if (situation == QLatin1String("refused"))
            grab(QStringLiteral("exam_launch_offline"));
        else if (situation == QLatin1String("50 of 40"))
            grab(QStringLiteral("exam_launch_failed"));
    }

    // The reference goes into the path as one encoded segment; 40 of 40 questions pass; the
    // preparation page replaces the launch page with the server's options and the learner.
    void success()
    {
        // Both counts equal what is installed, the highest that passes. The configuration is sent
        // bare here and under "data" in failures(), and the launch has to take both forms.
        stores->server.on(launchPath, launchReply(launchConfig(40, 40)));
        QVERIFY(openLaunchPage());
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-exam-page"));
        // Exactly two entries: the launch page was replaced, so going back from the preparation
        // leads to "/home" and does not start the launch again.
        QCOMPARE(Router::instance().routeNames(),
                 (QStringList { QStringLiteral("/home"), QStringLiteral("/prepare-exam-page") }));
        const auto dto =
            Router::instance().currentItem()->property("routeArgument").value<std::shared_ptr<ExamPrepareDto>>();
        QVERIFY(dto);
        QCOMPARE(dto->examCourses.size(), std::size_t(2));
        QCOMPARE(dto->examCourses[0].course_session->id, qint64(101));
        QCOMPARE(dto->examCourses[1].num_of_questions, qint64(40));
        QCOMPARE(dto->controller.duration, qint64(45));
        QCOMPARE(dto->controller.mode, QStringLiteral("study"));
        QVERIFY(dto->controller.shuffle);
        QCOMPARE(dto->controller.username, QStringLiteral("adaobi"));
        QCOMPARE(dto->serverReference.value_or(QString()), launchReference);
        QCOMPARE(launchRequests(), 1);
        // Compares the request target byte for byte, where launchRequests() goes by the path.
        QCOMPARE(stores->server.requests().last().target, QByteArray("/api/exams/Mock_2026-A/launch"));
    }

    // "Try again" shows the loading state again and repeats the whole launch, request included.
    void tryAgain()
    {
        // The server's own message has to appear word for word, even with a 503.
        StandInServer::Reply slow = launchReply(Json { { "message", "Please wait a moment." } }, 503);
        stores->server.on(launchPath, slow);
        QVERIFY(openLaunchPage());
        QTRY_VERIFY(!launch()->loading());
        QCOMPARE(launch()->errorText(), QStringLiteral("Please wait a moment."));
        grab(QStringLiteral("exam_launch_error"));

        StandInServer::Reply ok = launchReply(launchConfig());
        // Long enough to check the loading state and take its pictures before the answer comes,
        // and well inside the five seconds that QTRY_COMPARE waits by default.
        ok.delayMs = 1500;
        stores->server.on(launchPath, ok);
        auto *state = qobject_cast<QQuickItem *>(view->find(QStringLiteral("examLaunchState")));
        // Called by name, as the method is reached from QML. Caller and controller share a thread,
        // so the call runs at once and loading() must be true as soon as it returns.
        QMetaObject::invokeMethod(launch(), "retry");
        QVERIFY(launch()->loading());
        QCOMPARE(state->property("title").toString(), QStringLiteral("Preparing your exam"));
        grab(QStringLiteral("exam_launch_loading"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-exam-page"));
        // One request from opening the page and one from the retry; a retry that reused the first
        // answer would leave the count at 1.
        QCOMPARE(launchRequests(), 2);
    }

    // Closing the page while it loads drops the outcome, good or bad: nothing replaces the page
    // under it, and nothing touches the page that went.
    void closedWhileLoading_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("configuration arrives") << false;
        QTest::newRow("server refuses") << true;
    }
    void closedWhileLoading()
    {
        QFETCH(bool, fails);
        StandInServer::Reply ok =
            fails ? launchReply(Json { { "message", "Closed." } }, 404) : launchReply(launchConfig());
        ok.delayMs = 200;
        stores->server.on(launchPath, ok);
        // Watches the network manager the application shares, and is set up before the page opens
        // so that the end of the reply cannot be missed.
        QSignalSpy answered(&NetworkRequest::accessManager(), &QNetworkAccessManager::finished);
        QVERIFY(openLaunchPage());
        // Waits until the server has the request. The 200 ms delay then leaves room to close the
        // page between question and answer.
        QTRY_COMPARE(launchRequests(), 1);
        Router::instance().pop();
        // Popping only schedules the page's deletion; this carries it out, so the answer arrives
        // when the page is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The late answer is handled as its reply ends, before the next round of events.
        QTRY_COMPARE(answered.size(), 1);
        QCOMPARE(Router::instance().routeNames(), QStringList { QStringLiteral("/home") });
    }

    // A linked exam sat twice is stored twice under local references of its own; every upload,
    // that of an attempt resumed from its pending copy too, names the server's reference.
    void attemptsKeptAndUploadedUnderTheServerReference()
    {
        // The preparation is run without the page. 3 and 2 questions are asked for, which the
        // installed papers easily cover.
        auto prepare = ExamLaunchPreparationService().prepare(ExamLaunchConfiguration::fromJson(launchConfig(3, 2)),
                                                              QStringLiteral("adaobi"));
        const std::shared_ptr<ExamPrepareDto> dto = awaitTask(std::move(prepare));
        stores->server.on(examtest::individualPath,
                          launchReply(Json { { "success", true }, { "message", "Uploaded" } }));

        QStringList localReferences;
        // All three attempts start from the same prepared data: the first two are fresh sittings,
        // the third goes through its saved form.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Exam exam = Exam::fromExamPrepareDto(*dto);
            // The trip through JSON does what saving and reading back would do to the exam, and
            // must not lose the server's reference.
            if (attempt == 2) // interrupted, then resumed from its pending copy
                exam = Exam::fromJson(exam.cloneForSave().toJson());
            // Each subject gets one question, with an id built from its paper: 101 * 1000 + 1 =
            // 101001, and 201001 for the other, so the two cannot clash.
            for (ExamCourse &subject : exam.exam_courses)
                subject.questions = std::vector<Question> { paperQuestion(subject.course_session->id * 1000 + 1,
                                                                          subject.course_session->id) };
            exam.prepareForStart();
            // The two references have separate jobs: exam_no carries the server's "Mock_2026-A",
            // while reference is the local one, which starts with "Mock_2026-A-" and differs
            // between attempts.
            QCOMPARE(exam.exam_no.value_or(QString()), launchReference);
            if (attempt < 2)
                QVERIFY(exam.reference.startsWith(launchReference + QLatin1Char('-')));
            // Has to come before the next line, which takes the result out without checking that
            // there is one.
            exam.calculate();
            ExamResult result = *exam.examResult;
            awaitTask(ExamResultDb().createExamResultAndChildren(result));
            localReferences << result.reference;
            UploadExamResult upload(result, appState.user, examtest::learner);
            const ServerResult<Json> outcome = awaitTask(upload.run(false));
            QVERIFY(outcome.ok());
        }
        // The set drops duplicates, so two attempts sharing a local reference would bring the size
        // below 3.
        QCOMPARE(int(QSet<QString>(localReferences.begin(), localReferences.end()).size()), 3);
        // All three rows are found under the one server reference, so no attempt has overwritten
        // another.
        QCOMPARE(
            stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result WHERE exam_no = ?"), { launchReference }),
            qint64(3));

        int uploads = 0;
        for (const StandInServer::Request &request : stores->server.requests()) {
            if (request.path != examtest::individualPath)
                continue;
            ++uploads;
            const Json body = Json::parse(request.body.toStdString());
            // What goes out as the exam's reference is the server's, not the local one the result
            // is stored under.
            QCOMPARE(QString::fromStdString(body["exam"]["reference"].get<std::string>()), launchReference);
        }
        // Without this count the loop above would also pass if nothing had been uploaded.
        QCOMPARE(uploads, 3);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated moc file has to be included
// after it.
BP_TEST_MAIN(TestLinksLaunch)
#include "test_links_launch.moc"
