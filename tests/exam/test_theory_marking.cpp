// Marking of written answers against the stand-in server on 127.0.0.1: which answers are sent and
// how, how strictly the marks are read, what a failed marking leaves behind, and the deterministic
// marks of the stand-in content server that lets the theory road be tried without a real one.
#include "await_task.h"
#include "content_stand_in.h"
#include "exam_fixtures.h"
#include "stand_in_server.h"
#include "test_registry.h"

#include "core/init/app_settings.h"
#include "exam/theory/evaluate_theory_questions.h"
#include "model/json/json_fields.h"

#include <QTest>

namespace {

// The one id is used as the question's id, as its third constructor argument and in its text, so
// question 11 reads "Question 11". The paper number 3101 is the same one that Paper passes to
// QuestionActivity::blank, which keeps questions and activities on one paper.
TheoryQuestion markingQuestion(qint64 id)
{
    return TheoryQuestion(id, 3101, id, QStringLiteral("<p>Question %1</p>").arg(id), QStringLiteral("<p>Answer</p>"));
}

// Four questions: 11 answered with spaces around its text, 12 empty, 13 only white space, 14 answered.
struct Paper
{
    std::vector<TheoryQuestion> questions { markingQuestion(11), markingQuestion(12), markingQuestion(13),
                                            markingQuestion(14) };
    // A shared handle: marking.run() receives it and writes the marks into the map that score()
    // and comment() read afterwards. A deep copy here would hide the outcome of a marking from the
    // tests.
    SharedActivityMap activities = makeActivityMap();

    Paper()
    {
        // Paired with the questions by position, so both lists must keep the same length. Question
        // 12 gets an attempt that is present but empty; the case of no attempt at all,
        // std::nullopt, is set up in nothingWorthSendingMakesNoRequest().
        const QStringList answers { QStringLiteral("  Light energy makes sugar  "), QString(),
                                    QStringLiteral("  \n\t "), QStringLiteral("Osmosis") };
        for (std::size_t i = 0; i < questions.size(); ++i) {
            QuestionActivity activity = QuestionActivity::blank(3101);
            activity.attempt = answers[qsizetype(i)];
            activities->insert(questions[i].id, activity);
        }
    }
    // Precondition for this and for comment(): the id is one of 11 to 14, which the constructor
    // inserted, because the result of find() is dereferenced unchecked.
    double score(qint64 id) const { return activities->find(id)->score; }
    // std::nullopt and an empty string mean different things here: nullopt says that no mark was
    // written, an empty string that a mark came without a comment.
    std::optional<QString> comment(qint64 id) const { return activities->find(id)->comment; }
};

}

using Marks = QMap<qint64, double>;
using Comments = QMap<qint64, QString>;

class TestTheoryMarking : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandInServer> server;

    Res<> mark(Paper &paper, std::chrono::milliseconds timeout = std::chrono::seconds(10))
    {
        // The time limit goes in through ProcessTheoryQuestions, and awaitTask() returns once the
        // task has ended, so a caller can read the marks straight after mark(). Ten seconds is
        // ample for a local reply; the time-out test passes 300 ms instead.
        EvaluateTheoryQuestions marking { ProcessTheoryQuestions(timeout) };
        return awaitTask(marking.run(paper.questions, paper.activities));
    }

private slots:
    void init()
    {
        server = std::make_unique<StandInServer>();
        QVERIFY(server->start());
        // The server must have started before its address is taken, and the overrides are reset
        // after the variable is set. cleanup() keeps the same order: first the environment, then
        // the reset.
        qputenv("BP_CONTENT_SERVER", server->url(QStringLiteral("/")).toString().toUtf8());
        AppSettings::resetServerOverrides();
    }
    void cleanup()
    {
        // The environment belongs to the whole process, so the address of a server about to stop
        // must not stay in it. Tests that have already reset the server can still come through
        // here, since resetting an empty unique_ptr does nothing.
        qunsetenv("BP_CONTENT_SERVER");
        AppSettings::resetServerOverrides();
        server.reset();
    }

    // Only the non-blank answers go, in question order, exactly as typed; the body's keys come in
    // the order the server reads them.
    void requestCarriesTheNonBlankAnswersAsTyped()
    {
        // The reply marks question 11 alone although 14 is sent too. That is enough for success,
        // and this test looks at the request, not at the marks.
        server->on(examtest::markingPath,
                   StandInServer::Reply::json(R"({"data":[{"question_id":11,"score":75,"comment":null}]})"));
        Paper paper;
        QVERIFY(mark(paper).isSuccess);
        QCOMPARE(server->requests().size(), 1);
        const StandInServer::Request &sent = server->requests().front();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        const Json body = Json::parse(sent.body.toStdString());
        std::vector<std::string> keys;
        // Sorted by name the keys would run app_version, partner, theory_questions. The comparison
        // below therefore also needs a Json type that keeps the keys as they stood in the text.
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys, (std::vector<std::string> { "theory_questions", "partner", "app_version" }));
        // As JSON text: the version goes as a string.
        QCOMPARE(QString::fromStdString(body["app_version"].dump()), QStringLiteral("\"2027\""));
        // Parsing and dumping the expected text again gives both sides the same formatting, while
        // the order of the keys and the type of each value still count: an id sent as "11" would
        // not match 11.
        const Json expected =
            Json::parse(R"([{"id":11,"attempt":"  Light energy makes sugar  "},{"id":14,"attempt":"Osmosis"}])");
        QCOMPARE(QString::fromStdString(body["theory_questions"].dump()), QString::fromStdString(expected.dump()));
    }

    void nothingWorthSendingMakesNoRequest()
    {
        Paper paper;
        // With 12 and 13 blank from the start, these two changes leave nothing to send. The two
        // blanks differ on purpose: 11 holds white space, 14 holds no value. Having nothing to
        // mark counts as success, told apart by its message.
        paper.activities->find(11)->attempt = QStringLiteral("   ");
        paper.activities->find(14)->attempt = std::nullopt;
        const Res<> outcome = mark(paper);
        QVERIFY(outcome.isSuccess);
        QCOMPARE(outcome.message, QStringLiteral("No questions were attempted"));
        QVERIFY(server->requests().isEmpty());
    }

    void replies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<Marks>("marks");       // expected scores of 11 and 14
        QTest::addColumn<Comments>("comments"); // expected comments (absent key: none)

        // Zero is the score a blank activity starts with. The failing rows use this map to show
        // that a refused reply leaves no partial marks behind.
        const Marks untouched { { 11, 0 }, { 14, 0 } };
        // A null comment arrives as an empty string, not as an absent one, so 11 is listed in the
        // expected comments with "".
        QTest::newRow("marks and a null comment")
            << 200
            << QByteArray(
                   R"({"success":true,"data":[{"question_id":11,"score":75,"comment":null},{"question_id":14,"score":40,"comment":"Name the membrane."}]})")
            << true << Marks { { 11, 75 }, { 14, 40 } } << Comments { { 11, "" }, { 14, "Name the membrane." } };
        QTest::newRow("missing comment") << 200 << QByteArray(R"({"data":[{"question_id":14,"score":100}]})") << true
                                         << Marks { { 11, 0 }, { 14, 100 } } << Comments { { 14, "" } };
        QTest::newRow("success false is not read")
            << 200
            << QByteArray(
                   R"({"success":false,"message":"quota","data":[{"question_id":11,"score":60,"comment":"ok"}]})")
            << true << Marks { { 11, 60 }, { 14, 0 } } << Comments { { 11, "ok" } };
        // Question 99 is not in the paper. Its mark is skipped and the rest still counts, because
        // one usable mark, that of 11, remains; compare the row in which no usable mark remains.
        QTest::newRow("unknown id ignored")
            << 200
            << QByteArray(
                   R"({"data":[{"question_id":99,"score":100,"comment":"x"},{"question_id":11,"score":50,"comment":"half"}]})")
            << true << Marks { { 11, 50 }, { 14, 0 } } << Comments { { 11, "half" } };
        QTest::newRow("later mark of a question wins")
            << 200
            << QByteArray(
                   R"({"data":[{"question_id":11,"score":20,"comment":"a"},{"question_id":11,"score":30,"comment":"b"}]})")
            << true << Marks { { 11, 30 }, { 14, 0 } } << Comments { { 11, "b" } };
        // The valid mark of 11 comes before the bad one and still must not be written. The reply
        // therefore has to be checked as a whole before the first activity is changed.
        QTest::newRow("a real score fails the whole reply")
            << 200
            << QByteArray(
                   R"({"data":[{"question_id":11,"score":80,"comment":"a"},{"question_id":14,"score":7.5,"comment":"b"}]})")
            << false << untouched << Comments {};
        QTest::newRow("a text id fails the whole reply")
            << 200 << QByteArray(R"({"data":[{"question_id":"11","score":80}]})") << false << untouched << Comments {};
        QTest::newRow("a number comment fails the whole reply")
            << 200 << QByteArray(R"({"data":[{"question_id":11,"score":80,"comment":5}]})") << false << untouched
            << Comments {};
        QTest::newRow("an element that is no object")
            << 200 << QByteArray(R"({"data":[{"question_id":11,"score":80},7]})") << false << untouched << Comments {};
        // Question 12 belongs to the paper but was blank and so not sent, which makes its mark as
        // unusable as that of 99. With nothing left to apply, the marking fails.
        QTest::newRow("marks only for questions not sent")
            << 200 << QByteArray(R"({"data":[{"question_id":99,"score":100},{"question_id":12,"score":90}]})") << false
            << untouched << Comments {};
        QTest::newRow("empty data") << 200 << QByteArray(R"({"success":true,"data":[]})") << false << untouched
                                    << Comments {};
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true,"message":"done"})") << false << untouched
                                 << Comments {};
        QTest::newRow("data not a list") << 200 << QByteArray(R"({"data":{"question_id":11,"score":80}})") << false
                                         << untouched << Comments {};
        QTest::newRow("reply not an object")
            << 200 << QByteArray(R"([{"question_id":11,"score":80}])") << false << untouched << Comments {};
        // With status 200 this body would give question 11 its 80, so the status alone decides the
        // outcome here.
        QTest::newRow("server error with marks")
            << 500 << QByteArray(R"({"data":[{"question_id":11,"score":80}]})") << false << untouched << Comments {};
    }
    void replies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, success);
        QFETCH(Marks, marks);
        QFETCH(Comments, comments);
        server->on(examtest::markingPath, StandInServer::Reply::json(reply, status));
        Paper paper;
        const Res<> outcome = mark(paper);
        QCOMPARE(outcome.isSuccess, success);
        // The failing rows share one message whatever the cause: wrong types, no usable marks or
        // an error status.
        QCOMPARE(outcome.message,
                 success ? QStringLiteral("Questions evaluated successfully")
                         : QStringLiteral("No response found, please try again"));
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            QCOMPARE(paper.score(it.key()), it.value());
        // Both sent questions are checked in each row. An id without an entry in the expected map
        // must have no comment at all, which an empty string would not satisfy.
        for (qint64 id : { 11, 14 }) {
            if (comments.contains(id))
                QCOMPARE(paper.comment(id), std::optional<QString>(comments.value(id)));
            else
                QCOMPARE(paper.comment(id), std::optional<QString>());
        }
        // Questions that were not sent keep what they had.
        QCOMPARE(paper.score(12), 0.0);
        QCOMPARE(paper.score(13), 0.0);
    }

    void timeOutIsAFailureThatChangesNothing()
    {
        StandInServer::Reply slow = StandInServer::Reply::json(R"({"data":[{"question_id":11,"score":80}]})");
        // Ten times the limit of 300 ms given below. The reply itself is valid, so a limit that
        // was ignored would show up as success and a score of 80.
        slow.delayMs = 3000;
        server->on(examtest::markingPath, slow);
        Paper paper;
        const Res<> outcome = mark(paper, std::chrono::milliseconds(300));
        QVERIFY(!outcome.isSuccess);
        QCOMPARE(paper.score(11), 0.0);
    }

    void unreachableServerIsAFailure()
    {
        // The server stops while BP_CONTENT_SERVER still holds its address, so the request goes to
        // a port where this server no longer listens.
        server.reset();
        Paper paper;
        QVERIFY(!mark(paper).isSuccess);
        QCOMPARE(paper.score(11), 0.0);
    }

    // Marking again with a reply that marks only one question keeps the other's earlier mark.
    void secondRunKeepsEarlierMarksOfOthers()
    {
        // The replies are handed out in order, one for each call of mark(). Question 11 goes from
        // 40 to 70 and its comment from "a" to "c", while 14 stays at 90 with "b" although it is
        // sent again.
        server->onSequence(
            examtest::markingPath,
            { StandInServer::Reply::json(
                  R"({"data":[{"question_id":11,"score":40,"comment":"a"},{"question_id":14,"score":90,"comment":"b"}]})"),
              StandInServer::Reply::json(R"({"data":[{"question_id":11,"score":70,"comment":"c"}]})") });
        Paper paper;
        QVERIFY(mark(paper).isSuccess);
        QVERIFY(mark(paper).isSuccess);
        QCOMPARE(paper.score(11), 70.0);
        QCOMPARE(paper.comment(11), std::optional<QString>(QStringLiteral("c")));
        QCOMPARE(paper.score(14), 90.0);
        QCOMPARE(paper.comment(14), std::optional<QString>(QStringLiteral("b")));
    }

    // The stand-in content server marks 10 per cent a word, at most 100.
    void standInContentServerMarksDeterministically()
    {
        // The scripted server of init() gives way to the content server, and the settings are
        // pointed at the new address in the same order as in init(). cleanup() removes that
        // address again.
        server.reset();
        ContentStandIn standIn(ContentStandIn::Options {});
        QVERIFY(standIn.start());
        qputenv("BP_CONTENT_SERVER", standIn.baseUrl().toString().toUtf8());
        AppSettings::resetServerOverrides();
        Paper paper;
        // Twelve words at 10 each would be 120, which the cap brings down to 100. Question 11
        // keeps its four words and gets 40; the spaces around them add nothing.
        paper.activities->find(14)->attempt = QString(QStringLiteral("word ")).repeated(12);
        QVERIFY(mark(paper).isSuccess);
        QCOMPARE(paper.score(11), 40.0);
        QCOMPARE(paper.comment(11),
                 std::optional<QString>(QStringLiteral("Stand-in marking: 4 word(s), 10 percent each.")));
        QCOMPARE(paper.score(14), 100.0);
        QCOMPARE(paper.score(12), 0.0);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the .moc file included below must come
// after it for its meta-object code to be compiled.
BP_TEST_MAIN(TestTheoryMarking)
#include "test_theory_marking.moc"
