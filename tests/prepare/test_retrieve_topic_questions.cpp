// More questions of a topic from the content server (the stand-in on 127.0.0.1): the request,
// the questions taken for one exam with no paper, every failure ending in "Questions not
// available, please try again later" with the dialog open, and the road on to the external
// preparation page above the topic choice and from there into the exam.

#include "screenshots.h"
#include "drop_down_wheel.h"
#include "test_registry.h"
#include "topic_test_support.h"

#include "content/html/question_html.h"
#include "core/dialogs/dialog_service.h"
#include "exam/questions/question_image_handler.h"
#include "prepare/topic_practice/retrieve_topic_questions.h"
#include "await_task.h"
#include "core/init/app_settings.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/prepare_exam/prepare_exam_page_controller.h"
#include "prepare/topic_practice/retrieve_topic_questions_controller.h"
#include "prepare/topic_practice/topic_practice_page_controller.h"
#include "qml_items.h"
#include "stand_in_server.h"

#include <QDir>
#include <QTest>

using namespace preparetest;

namespace {

// A server question as the content server sends it; its own course_session_id must not survive.
Json serverQuestion(qint64 id)
{
    // 555 differs from 0, so the later checks for a course_session_id of 0 would fail if the value
    // from the server were kept. The topic_id of 42 is the topic named in kTopicPath.
    return Json { { "id", id },
                  { "topic_id", 42 },
                  { "course_session_id", 555 },
                  { "question", "<p>Server question " + std::to_string(id) + "</p>" },
                  { "question_no", id },
                  { "option_a", "a" },
                  { "option_b", "b" },
                  { "option_c", "c" },
                  { "option_d", "d" },
                  { "answer", "B" },
                  { "created_at", "2026-12-01 10:00:00" } };
}

// Puts data of whatever shape into a reply that reports success. The failure rows use this to
// break the data alone, while the envelope around it stays well formed.
QByteArray topicEnvelope(const Json &data)
{
    return QByteArray::fromStdString(Json { { "success", true }, { "message", "ok" }, { "data", data } }.dump());
}

QByteArray serverQuestions(int count)
{
    // Starts from an explicit array, so a count of 0 would still be sent as an empty list and not
    // as null.
    Json list = Json::array();
    // The ids run from 901 up: a count of 12 gives 901 to 912.
    for (int i = 1; i <= count; ++i)
        list.push_back(serverQuestion(900 + i));
    return topicEnvelope(list);
}

// The path stands here without its query. The reply set for it therefore answers whatever
// number_of_questions is asked, and the tests compare the full target, query included, in the
// recorded requests.
const QString kTopicPath = QStringLiteral("/api/topics/42/topic-questions");

}

// Runs the real pages and the dialog against one local server that lives as long as the class. The
// content, the state and the window are built anew for each test. Most checks look at three
// places: the requests the server recorded, the route stack, and the controller read from the
// "controller" property of a page or dialog.
class TestRetrieveTopicQuestions : public QObject
{
    Q_OBJECT

    StandInServer _server;
    std::unique_ptr<TopicBankFixture> _content;
    // Owned here; AppState::setInstance() is handed the bare pointer, so the instance has to be
    // unset before this is reset.
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;

    // The id 7 is also the course id given to topic 42, and the exam content id 1 is what the
    // hand-over to the external page is later compared with.
    Course biology()
    {
        Course course(7, QStringLiteral("BIO"));
        course.exam_content_id = 1;
        course.course_title = QStringLiteral("Biology");
        return course;
    }
    // Looks for a visible item on the current page and tries again for up to 500 ms. The current
    // page is read anew at each try, so a page change during the wait is followed. Returns null
    // when the time runs out, which the caller has to expect.
    QQuickItem *item(const QString &name)
    {
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                return (found = itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly))
                    != nullptr;
            },
            500);
        return shown ? found : nullptr;
    }
    // A null target fails here, so a lookup can be passed in directly. A failed check returns from
    // this helper alone: the test is marked as failed, but its next line still runs.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }
    QString lastMessage() { return MessageService::instance().lastMessage().value("message").toString(); }

    // The topic choice, the range page of topic 42 over it, and its "Load more questions" dialog.
    RetrieveTopicQuestionsController *openDialog()
    {
        // The numbers 71 and 12 repeat the entry that init() puts into the bank, so the topic
        // points at a paper the fixture knows.
        const Topic topic = topicOf(42, 7, "Photosynthesis", wholePaper(71, 12));
        SelectPracticeTopicArg arg(1, biology());
        arg.addTopic(topic);
        Router::instance().push(QStringLiteral("/games"));
        // The topic choice gets an argument without a topic, while the range page above it gets
        // the one that holds topic 42. Both routes are pushed because the tests later check which
        // of them is left under the new page.
        Router::instance().push(QStringLiteral("/select-practice-topic-page"),
                                QVariant::fromValue(SelectPracticeTopicArg(1, biology())));
        Router::instance().push(QStringLiteral("/prepare-topic-practice-page"), QVariant::fromValue(arg));
        auto *page = Router::instance().currentItem()->property("controller").value<TopicPracticePageController *>();
        // The button is looked for only once the range page has finished loading and has
        // selectors. A page that never gets there yields null, which the caller's QVERIFY reports.
        if (!page || !QTest::qWaitFor([page] { return !page->loading() && !page->selectors().isEmpty(); }))
            return nullptr;
        QQuickItem *loadMore = item("loadMoreButton");
        if (!loadMore)
            return nullptr;
        click(loadMore);
        if (!QTest::qWaitFor([] { return DialogService::instance().isDialogOpen(); }))
            return nullptr;
        // The search starts at the window's root and not at the current page, since the dialog is
        // opened through DialogService and does not belong to the page's own items.
        QObject *dialog = findDeep(_root->root(), QStringLiteral("retrieveTopicQuestionsDialog"));
        return dialog ? dialog->property("controller").value<RetrieveTopicQuestionsController *>() : nullptr;
    }
    QQuickItem *dialogItem(const QString &name)
    {
        QObject *dialog = findDeep(_root->root(), QStringLiteral("retrieveTopicQuestionsDialog"));
        // The dialog is handled as a plain QObject, so its visual items are reached through its
        // contentItem. A closed dialog or a missing contentItem gives null instead of a crash.
        auto *content =
            dialog ? qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>()) : nullptr;
        return content ? itemNamed(content, name) : nullptr;
    }
    // Takes one picture in each theme, and does nothing in a run that wants no screenshots. It
    // ends on the light theme, so the steps after it do not depend on whether pictures were taken.
    void shoot(const QString &name)
    {
        if (!screenshots::wanted())
            return;
        for (const bool dark : { false, true }) {
            Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
            QVERIFY(waitSettled(_root->root()));
            QVERIFY(_root->grab(
                screenshots::path(name + (dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png")))));
        }
        Theme::instance().setMode(Theme::Light);
    }

private slots:
    void initTestCase()
    {
        // The server has to be running before its url is read, and the variable has to be set
        // before the overrides are reset. This happens once for the class, so replies set with
        // on() outlive a test; each test that fetches sets its own.
        QVERIFY(_server.start());
        qputenv("BP_CONTENT_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
        AppSettings::resetServerOverrides();
    }
    void init()
    {
        // The request list is shared by the whole class. Without this, the check for exactly one
        // request would also count those of earlier tests.
        _server.clearRequests();
        _content = std::make_unique<TopicBankFixture>();
        _content->bank.objective = { { 71, 12 } };
        _state = std::make_unique<AppState>();
        // The state is in place before the root is opened, so whatever the root creates already
        // finds it.
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // Takes down in the reverse order of init(): first the dialog, then the window with its
        // pages, and only then the state and the content they may still use. The instance is unset
        // before the state is destroyed, so the global pointer is not left pointing at freed
        // memory.
        DialogService::instance().closeTop();
        _root.reset();
        AppState::setInstance(nullptr);
        _state.reset();
        _content.reset();
    }

    // 12 arrive of 50 asked: the exam set-up counts 12, with no paper, the topic named, each
    // question's paper 0; the dialog and the range page are gone, the external page is above the
    // topic choice; "Ok" could not be pressed while the fetch ran.
    void receivedQuestionsOpenTheExternalPage()
    {
        StandInServer::Reply reply = StandInServer::Reply::json(serverQuestions(12));
        // The delay keeps the fetch running long enough for the two checks straight after the
        // click, loading() and the disabled button. With an instant reply they could come too
        // late.
        reply.delayMs = 300;
        _server.on(kTopicPath, reply);
        RetrieveTopicQuestionsController *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->numberOfQuestions(), 20);
        QCOMPARE(dialogItem("dialogTopic")->property("text").toString(), QStringLiteral("Photosynthesis"));
        shoot(QStringLiteral("get_more_questions"));
        // 50 differs from the initial 20, so the request shows that the chosen number is sent and
        // not the default.
        dialog->setNumberOfQuestions(50);
        click(dialogItem("okButton"));
        QVERIFY(dialog->loading());
        QVERIFY(!dialogItem("okButton")->isEnabled());
        QTRY_COMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("prepareExternalExamPage"));
        QVERIFY(!DialogService::instance().isDialogOpen());

        QCOMPARE(_server.requests().size(), 1);
        QCOMPARE(_server.requests().front().method, QByteArray("GET"));
        QCOMPARE(_server.requests().front().target,
                 QByteArray("/api/topics/42/topic-questions?number_of_questions=50"));
        const QStringList names = Router::instance().routeNames();
        // The last two names prove that the range page was taken off the stack: it stood directly
        // above the topic choice before.
        QCOMPARE(names.mid(names.size() - 2),
                 (QStringList { "/select-practice-topic-page", "/prepare-external-exam-page" }));

        auto *page = Router::instance().currentItem()->property("controller").value<PrepareExamPageController *>();
        QVERIFY(page);
        const std::shared_ptr<ExamPrepareDto> dto = page->dto();
        QCOMPARE(dto->exam_content_id, qint64(1));
        QCOMPARE(dto->examCourses.size(), std::size_t(1));
        const ExamCourse &subject = dto->examCourses.front();
        QCOMPARE(subject.num_of_questions, qint64(12));
        QCOMPARE(page->totalQuestions(), 12);
        QVERIFY(!subject.course_session);
        QCOMPARE(*subject.topics, std::vector<qint64> { 42 });
        QCOMPARE(subject.questions->size(), std::size_t(12));
        for (const Question &question : *subject.questions)
            QCOMPARE(question.course_session_id, qint64(0));
        shoot(QStringLiteral("external_exam"));

        // The exam takes the name typed on this page and the server's questions; the page gives way.
        page->options()->setUsername(QStringLiteral("Tolu"));
        page->options()->setShuffle(true);
        // The number of bank reads is noted just before the start. Finding it unchanged afterwards
        // shows that the exam runs on the questions already received and does not go back to the
        // installed content.
        const int reads = int(_content->bank.reads.size());
        click(item("startExamButton"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        const std::shared_ptr<Exam> exam = topArgument().value<ExamPageDto>().exam;
        QCOMPARE(exam->username, QStringLiteral("Tolu"));
        QVERIFY(exam->shuffle);
        QCOMPARE(exam->exam_courses.front().questions->size(), std::size_t(12));
        QCOMPARE(exam->exam_courses.front().questionActivities->size(), std::size_t(12));
        QCOMPARE(int(_content->bank.reads.size()), reads);
        const QStringList after = Router::instance().routeNames();
        QCOMPARE(after.mid(after.size() - 2), (QStringList { "/select-practice-topic-page", "/exam-page" }));
    }

    // A server question is drawn like an installed one: its scripts dropped, its pictures looked
    // up among the content's images (paper 0), never fetched from the address it names.
    void serverHtmlTakesTheContentPath()
    {
        Json question = serverQuestion(901);
        question["question"] =
            "<p>Which organelle?</p><script>steal()</script><img src=\"https://tracker.example/cell.png\">";
        _server.on(kTopicPath, StandInServer::Reply::json(topicEnvelope(Json::array({ question }))));
        // Runs the fetch on its own, without page or dialog, and waits for its result. What is
        // checked next is therefore what the task itself returns.
        const std::vector<Question> received =
            awaitTask(RetrieveTopicQuestions().run(Topic(42, 7, QStringLiteral("Photosynthesis")), 20));
        QCOMPARE(_server.requests().last().target, QByteArray("/api/topics/42/topic-questions?number_of_questions=20"));
        QCOMPARE(received.size(), std::size_t(1));
        QCOMPARE(received.front().course_session_id, qint64(0));
        // The question may be rendered as several blocks, so their html is joined before the
        // search. Text in a later block is then found as well.
        QString drawn;
        for (const QuestionHtmlBlock &block : QuestionHtml::render(received.front().question))
            drawn += block.html;
        QVERIFY(drawn.contains(QStringLiteral("Which organelle?")));
        QVERIFY(!drawn.contains(QStringLiteral("steal")));
        // With paper 0 the host in the address plays no part in the result: the last path segment,
        // cell.png, is put behind "session0_" and looked up as content.
        const QuestionImageHandler::Source picture =
            QuestionImageHandler::resolve(0, QStringLiteral("https://tracker.example/cell.png"), QString());
        QCOMPARE(picture.kind, QuestionImageHandler::Source::Kind::content);
        QCOMPARE(picture.value, QStringLiteral("session0_cell.png"));
    }

    // firstMessage has three forms. Empty means that the closing message is the only one. A text
    // has to be the first message shown. "*" asks for two messages in total and leaves the wording
    // of the first open.
    void failuresKeepTheDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("firstMessage");
        // One good question beside the number 7: a single bad element makes the whole list fail,
        // and the good one is not used alone.
        QTest::newRow("an element that is not an object")
            << 200 << topicEnvelope(Json::array({ serverQuestion(1), 7 })) << "";
        QTest::newRow("a question that does not decode")
            << 200 << topicEnvelope(Json::array({ Json { { "id", "one" } } })) << "";
        QTest::newRow("data not a list") << 200 << topicEnvelope(Json { { "questions", 3 } }) << "";
        // A well-formed reply with nothing in it counts as a failure too, as there would be no
        // question to set an exam with.
        QTest::newRow("an empty list") << 200 << topicEnvelope(Json::array()) << "";
        QTest::newRow("no JSON at all") << 200 << QByteArray("<html>busy</html>")
                                        << "Unable to connect. Please check your connection and try again.";
        QTest::newRow("500") << 500 << QByteArray("{\"message\":\"Server Error\"}") << "*";
    }
    void failuresKeepTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, firstMessage);
        _server.on(kTopicPath, StandInServer::Reply::json(body, status));
        RetrieveTopicQuestionsController *dialog = openDialog();
        QVERIFY(dialog);
        dialog->setNumberOfQuestions(30);
        QStringList shown;
        // Connected after the dialog is open, so messages from opening the pages are not counted.
        // The lambda writes to a local list, which is why the connection is cut again inside this
        // test.
        QMetaObject::Connection watch =
            connect(&MessageService::instance(), &MessageService::messageRequested, this,
                    [&shown](const QVariantMap &message) { shown << message.value("message").toString(); });
        const int depth = Router::instance().depth();
        dialog->getQuestions();
        // This wait relies on loading() being true by the time getQuestions() returns. Otherwise
        // it would pass at once, before the reply has come in.
        QTRY_VERIFY(!dialog->loading());
        disconnect(watch);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.last(), QStringLiteral("Questions not available, please try again later"));
        if (firstMessage.isEmpty())
            QCOMPARE(shown.size(), 1);
        else if (firstMessage != QLatin1String("*"))
            QCOMPARE(shown.first(), firstMessage);
        else
            QCOMPARE(shown.size(), 2);
        QVERIFY(DialogService::instance().isDialogOpen());
        QCOMPARE(dialog->numberOfQuestions(), 30);
        // An unchanged depth shows that neither the external page was pushed nor the range page
        // removed.
        QCOMPARE(Router::instance().depth(), depth);
        QCOMPARE(_server.requests().last().target, QByteArray("/api/topics/42/topic-questions?number_of_questions=30"));
    }

    // The wheel over the dialog's open drop-down (its six numbers fit the window) moves nothing: the
    // page beneath keeps its place, and the drop-down and the dialog stay open.
    void theWheelOverAnOpenDropDownLeavesThePage()
    {
        QQuickItem *page = pushScrollingPage();
        QVERIFY(page);
        QVERIFY(waitSettled(page));
        const QList<qreal> resting = scrollPositions(page);
        QCOMPARE(resting.size(), 1);
        const Topic topic = topicOf(42, 7, "Photosynthesis", wholePaper(71, 12));
        // Opened straight through the service with the three properties it needs, because the page
        // beneath has to be one that scrolls and not the range page. No request is made, so no
        // reply is set.
        DialogService::instance().openFor(
            QStringLiteral("qrc:/BrightPath/Prepare/topic_practice/RetrieveTopicQuestionsDialog.qml"),
            { { QStringLiteral("topic"), QVariant::fromValue(topic) },
              { QStringLiteral("course"), QVariant::fromValue(biology()) },
              { QStringLiteral("examContentId"), 1 } });
        QTRY_VERIFY(dialogItem(QStringLiteral("numberOfQuestions")));
        QQuickItem *box = dialogItem(QStringLiteral("numberOfQuestions"));
        QQuickItem *list = openDropDownList(box);
        QVERIFY(list);
        QVERIFY(turnWheelDownOver(list));
        // Compared with the position noted before the dialog opened, so a scroll caused by opening
        // the drop-down would show up here too.
        QCOMPARE(scrollPositions(page), resting);
        QVERIFY(dropDownOpen(box));
        QVERIFY(DialogService::instance().isDialogOpen());
    }
};

// The .moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
BP_TEST_MAIN(TestRetrieveTopicQuestions)
#include "test_retrieve_topic_questions.moc"
