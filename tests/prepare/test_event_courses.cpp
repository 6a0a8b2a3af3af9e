// A teacher's event: the subject chooser (its limit, chips and messages), the questions loaded
// for the chosen papers (by topic or the paper's first ones), the refusals at start, and an event
// that hides its results from the start page to the completion page and back to the Tutor tab.
#include "screenshots.h"
#include "app_root.h"
#include "../exam/exam_storage_fixture.h"
#include "subject_content.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "qml_view.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "exam/links/tutor_exam_controller.h"
#include "exam/session/exam_controller.h"
#include "model/exam/exam.h"
#include "model/packages/package.h"
#include "model/server/event.h"
#include "prepare/events/select_event_course_controller.h"
#include "prepare/events/select_event_course_page_controller.h"
#include "storage/prefs/pref_service.h"
#include "support/random_source.h"

#include <QDir>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSet>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace subjecttest;

namespace {

const QString eventPath = QStringLiteral("/api/events/show");

// English (paper 101, 60 questions; topics 11: questions 1-25, 12: 26-45, 13: 20-30), Mathematics
// (paper 201, 12 questions) and Physics (paper 301, 8 questions).
std::vector<SubjectSpec> eventContent()
{
    // Topic 13 shares questions 20-25 with topic 11 and 26-30 with topic 12. The overlap row of
    // questions_data depends on this: topics 11 and 13 list 25 + 11 = 36 questions but hold 30
    // different ones.
    return {
        { 1,
          "ENG",
          "Use of English",
          { { 101, 60, "2019", {} } },
          { topicOver(11, "Comprehension", 101, 1, 25), topicOver(12, "Lexis", 101, 26, 45),
            topicOver(13, "Oral forms", 101, 20, 30) } },
        { 2, "MTH", "Mathematics", { { 201, 12, "2019", {} } }, {} },
        { 3, "PHY", "", { { 301, 8, "2019", {} } }, {} },
    };
}

// Makes one entry of event_courses. The count and the topics come as Json so that nullptr can be
// passed and written as a JSON null, which stands for no count or no narrowing.
Json paperJson(qint64 paperId, qint64 courseId, const char *code, const char *title, Json count, Json topics)
{
    Json course { { "id", courseId }, { "course_code", code }, { "exam_content_id", 1 } };
    // A null title leaves the key out altogether; the Physics row then has to fall back on its
    // code.
    if (title)
        course["course_title"] = title;
    // The entry's own id differs from its paper's id, 10 against 101 for English, so mixing the
    // two up would show.
    return Json { { "id", paperId / 10 },
                  { "course_session_id", paperId },
                  { "num_of_questions", count },
                  { "topics", topics },
                  { "course_session",
                    Json {
                        { "id", paperId }, { "course_id", courseId }, { "session", "2019" }, { "course", course } } } };
}

// An event over the three papers; English may be narrowed to topics.
Json eventJson(qint64 subjects = 2, bool showResult = true, Json englishTopics = nullptr, qint64 englishCount = 40)
{
    // Each paper asks for a different share: English 40 of its 60 by default, Mathematics 10 of
    // its 12, and Physics has no count, which means the whole paper.
    return Json { { "id", 7001 },
                  { "code", "ENG-TEST-1" },
                  { "title", "Mr. Bello's Mock" },
                  { "status", "active" },
                  { "num_of_subjects", subjects },
                  { "duration", 30 },
                  { "show_result", showResult },
                  { "event_courses",
                    Json::array({ paperJson(101, 1, "ENG", "Use of English", englishCount, englishTopics),
                                  paperJson(201, 2, "MTH", "Mathematics", 10, nullptr),
                                  paperJson(301, 3, "PHY", nullptr, nullptr, nullptr) }) },
                  { "exam_content_id", 1 } };
}

// The message service keeps its last message, so a test that expects a new one, or none, first
// clears it with an empty showGlobal. Otherwise an earlier message could satisfy the check.
QString lastEventMessage()
{
    return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
}

// Keeps the order and any repeats, since the callers check both.
QList<qint64> eventQuestionIds(const std::vector<Question> &questions)
{
    QList<qint64> out;
    for (const Question &question : questions)
        out << question.id;
    return out;
}

}

// Drives the real pages through the router and reads the results from named items, the page's two
// controllers and the last message shown. Qt Test runs init and cleanup around each data row on
// this one object, so whatever a case changes in the members or in the singletons has to be put
// back there. Cases that need a page start with openEventPage; sharedSelection and questions work
// without one.
class TestEventCourses : public QObject
{
    Q_OBJECT

    std::unique_ptr<examtest::ExamStores> stores;
    std::unique_ptr<SubjectContent<>> installed;
    // Null until openEventPage makes it, so item, click, chip and grab must not be called before
    // that.
    std::unique_ptr<QmlView> view;
    // AppState holds the address of this member between init and cleanup. The object itself
    // outlives the cases, which is why init sets the user, the profile and the package afresh.
    AppState appState;

    // Opens the app, puts the Tutor tab on the stack as /home and the event's page over it.
    // Returns the page, or null when the app's root did not load.
    QQuickItem *openEventPage(const Json &event, QSize size = QSize(1280, 720))
    {
        view = openAppRoot(size);
        if (!view->root())
            return nullptr;
        {
            // The replacement route is scoped to this one push; the event page is pushed after the
            // block has ended.
            const TestRoutes routes(
                {}, { TestRoutes::viewOf(QStringLiteral("/home"), "BrightPath.Exam", "links/TutorExamTab.qml") });
            Router::instance().push(QStringLiteral("/home"));
        }
        return Router::instance().push(QStringLiteral("/select-event-courses"),
                                       QVariant::fromValue(std::make_shared<Event>(Event::fromJson(event))));
    }
    QQuickItem *item(const QString &name) const
    {
        // Hidden items are passed over, so a page that is covered on the stack is not found by
        // name. The result is null when nothing visible matches.
        return itemNamed(view->window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    // Null until the page is visible and has its chooser, so the tests wait for it with
    // QTRY_VERIFY. It is looked up anew on each call instead of being kept.
    SelectEventCourseController *chooser() const
    {
        QQuickItem *page = item(QStringLiteral("selectEventCoursePage"));
        return page ? page->property("chooser").value<SelectEventCourseController *>() : nullptr;
    }
    SelectEventCoursePageController *pageState() const
    {
        QQuickItem *page = item(QStringLiteral("selectEventCoursePage"));
        return page ? page->property("controller").value<SelectEventCoursePageController *>() : nullptr;
    }
    // A failed check in here returns from this helper, not from the test that called it: the
    // failure is recorded and the test runs on to its next line.
    void click(const QString &name)
    {
        QQuickItem *target = item(name);
        QVERIFY2(target, qPrintable(name));
        QVERIFY2(clickItem(target), qPrintable(name));
    }
    // A missing chip reads as an empty text, so the caller's comparison fails with a readable
    // difference instead of following a null pointer.
    QString chip(const QString &name) const
    {
        QQuickItem *shown = item(name);
        return shown ? shown->property("text").toString() : QString();
    }
    void grab(const QString &name) { QVERIFY(screenshots::save(*view, name)); }
    // The subject with its question count and topics, as the chooser makes it.
    static ExamCourse chosen(qint64 courseId, const char *code, qint64 paperId, qint64 count,
                             std::optional<std::vector<qint64>> topics = {})
    {
        ExamCourse subject = ExamCourse::required(count, Course(courseId, QString::fromUtf8(code)),
                                                  CourseSession(paperId, courseId, QStringLiteral("2019")));
        // No value means the paper is not narrowed to topics, which is not the same as topics that
        // match nothing.
        subject.topics = std::move(topics);
        return subject;
    }

    // The stack's pages go later than the view (deferred): let them go now, before the next case.
    void closeView()
    {
        view.reset();
        // A null receiver covers the deferred deletions of every object; without this call they
        // would wait for an event loop to handle them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void init()
    {
        stores = std::make_unique<examtest::ExamStores>();
        installed = std::make_unique<SubjectContent<>>(eventContent());
        appState.user = User(QStringLiteral("Ada Obi"), QStringLiteral("08030000000"), QStringLiteral("adaobi"));
        appState.activeProfile = appState.user;
        auto package = std::make_shared<Package>();
        ExamContent examContent;
        // The same id as exam_content_id in the event and in its courses, and the one the
        // questions test gives to FileReader.
        examContent.id = 1;
        package->exam_contents.push_back(examContent);
        appState.package = package;
        AppState::setInstance(&appState);
        MessageService::instance().showGlobal(QString());
    }
    void cleanup()
    {
        // The view goes first, so that its pages are gone before the app state, the content and
        // the stores they were opened over are taken away.
        closeView();
        AppState::setInstance(nullptr);
        installed.reset();
        stores.reset();
        // The theme is a singleton and would stay dark for the next case, even when this one
        // stopped at a failed check.
        Theme::instance().setMode(Theme::Light);
    }

    // Rows in the event's order with the subject's title (its code without one); the chips follow
    // the selection; a third paper of two is refused with a message; a chosen one is let go.
    void choosing()
    {
        QVERIFY(openEventPage(eventJson(2)));
        QTRY_VERIFY(chooser());
        // All three papers are listed although the event asks for two; the limit applies to
        // choosing, not to the rows.
        QCOMPARE(chooser()->rowCount(), 3);
        QCOMPARE(chooser()->data(chooser()->index(2), SelectEventCourseController::NameRole).toString(),
                 QStringLiteral("PHY"));
        QCOMPARE(chip(QStringLiteral("durationChip")), QStringLiteral("30 minutes"));
        QCOMPARE(chip(QStringLiteral("requiredChip")), QStringLiteral("2 subjects required"));
        QCOMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("0 selected"));
        QCOMPARE(item(QStringLiteral("participantNameField"))->property("text").toString(), QStringLiteral("adaobi"));

        // One paper of the two required is not enough, so start must refuse and the page must stay
        // usable for the next click.
        click(QStringLiteral("eventCourseRow0"));
        click(QStringLiteral("startEventExamButton"));
        QCOMPARE(lastEventMessage(), QStringLiteral("You are to select 2 subject{s}"));
        click(QStringLiteral("eventCourseRow2"));
        QCOMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("2 selected"));
        grab(QStringLiteral("event_subjects.png"));
        Theme::instance().setMode(Theme::Dark);
        grab(QStringLiteral("event_subjects_dark.png"));

        MessageService::instance().showGlobal(QString());
        // A third choice neither replaces an earlier one nor counts: the chip stays at 2 and row 1
        // stays unselected.
        click(QStringLiteral("eventCourseRow1"));
        QCOMPARE(lastEventMessage(), QStringLiteral("You cannot select more than 2 subject(s)"));
        QCOMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("2 selected"));
        QVERIFY(!chooser()->data(chooser()->index(1), SelectEventCourseController::SelectedRole).toBool());

        // Cleared so that the empty message below proves that letting a paper go brings no
        // refusal, even with the limit reached.
        MessageService::instance().showGlobal(QString());
        click(QStringLiteral("eventCourseRow0"));
        QCOMPARE(lastEventMessage(), QString());
        QCOMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("1 selected"));
        // Rows 0 and 2 were chosen and row 0 let go, which leaves Physics, paper 301.
        const std::vector<ExamCourse> kept = chooser()->selection()->courses();
        QCOMPARE(kept.size(), std::size_t(1));
        QCOMPARE(kept[0].course_session->id, qint64(301));
        QCOMPARE(kept[0].num_of_questions, qint64(0)); // no count: the whole paper
    }

    // The papers by the keys alone, in a window too low for the page: Tab (or Shift+Tab round the
    // other way) reaches every paper, each in view and showing its focus at 3:1 (a chosen one
    // too), and Space or Return toggles the one focused.
    void papersByKeys_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        // The enumerators are cast because a value in a row must have exactly the type of its
        // column.
        QTest::newRow("Space") << int(Theme::Light) << QSize(1280, 520) << int(Qt::Key_Space) << false;
        QTest::newRow("dark, Return") << int(Theme::Dark) << QSize(600, 420) << int(Qt::Key_Return) << false;
        QTest::newRow("dark, Shift+Tab, Enter") << int(Theme::Dark) << QSize(420, 520) << int(Qt::Key_Enter) << true;
    }
    void papersByKeys()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Theme::instance().setMode(Theme::Mode(mode));
        QVERIFY(openEventPage(eventJson(2), size));
        QTRY_VERIFY(chooser());
        QTRY_VERIFY(item(QStringLiteral("eventCourseRow2")));
        // One paper chosen already: its face is edged in the main colour, the focus must show over it.
        chooser()->toggle(0);
        // The walk has to end with the focus on row 2, as the key presses below go to whatever is
        // focused.
        const FocusWalk walk = tabShowingFocus(view->window(), { QStringLiteral("eventCourseRow") },
                                               QStringLiteral("eventCourseRow2"), 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // The mode and the width are in the name, so the three rows do not overwrite each other's
        // picture.
        grab(QStringLiteral("event_paper_focus_%1_%2.png").arg(mode).arg(size.width()));
        // Row 0 is already chosen, so the first press makes 2 selected and the same key pressed
        // again brings it back to 1.
        QTest::keyClick(&view->window(), Qt::Key(key));
        QTRY_COMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("2 selected"));
        QVERIFY(chooser()->data(chooser()->index(2), SelectEventCourseController::SelectedRole).toBool());
        QTest::keyClick(&view->window(), Qt::Key(key));
        QTRY_COMPARE(chip(QStringLiteral("selectedChip")), QStringLiteral("1 selected"));
    }

    // The chooser works on a selection its owner hands over, as the challenge page does.
    void sharedSelection()
    {
        SelectEventCourseController chooserModel;
        auto selection = std::make_shared<EventSelection>();
        // The topic ids come as strings in the event and must be read as the numbers 11 and 12.
        chooserModel.setEvent(Event::fromJson(eventJson(1, true, Json::array({ "11", "12" }))));
        chooserModel.setSelection(selection);
        chooserModel.toggle(0);
        // The choice is read through the test's own pointer, which shows that the controller
        // writes into the selection it was given and not into one of its own.
        QCOMPARE(selection->size(), 1);
        const ExamCourse english = selection->courses().front();
        QCOMPARE(english.num_of_questions, qint64(40));
        QCOMPARE(english.topics.value_or(std::vector<qint64> {}), (std::vector<qint64> { 11, 12 }));
        QCOMPARE(english.course.course_code, QStringLiteral("ENG"));
    }

    // The questions each chosen subject gets.
    void questions_data()
    {
        QTest::addColumn<QString>("topics"); // "" for none, else the topic ids of English
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<QString>("pool"); // the ids loaded must lie in it: "first N" or "a-b,c-d"
        QTest::newRow("paper of 60, 40 asked: its first 40") << "" << 40 << 40 << "first";
        // A count of 0 means no limit, so the whole paper of 60 is loaded.
        QTest::newRow("paper of 60, none asked: all") << "" << 0 << 60 << "first";
        // The two topics do not overlap and offer 25 + 20 = 45 questions, from which 30 are drawn.
        QTest::newRow("topics of 25 and 20, 30 asked") << "11,12" << 30 << 30 << "1-45";
        // Each topic gives at most the count, its first ones in paper order, before the draw.
        QTest::newRow("topics of 25 and 20, 10 asked: each topic's first 10") << "11,12" << 10 << 10 << "1-10,26-35";
        // More is asked than there is: the six shared questions count once, so 36 listed become 30
        // loaded, and the 50 asked for cannot be met.
        QTest::newRow("overlapping topics: each question once") << "11,13" << 50 << 30 << "1-30";
        // Topics that match nothing must give an empty list and not fall back on the whole paper,
        // as having no topics does.
        QTest::newRow("topics not of this subject: none") << "98,99" << 30 << 0 << "";
    }
    void questions()
    {
        QFETCH(QString, topics);
        QFETCH(int, count);
        QFETCH(int, loaded);
        QFETCH(QString, pool);
        // Stays without a value for an empty column, so the paper is loaded unnarrowed.
        std::optional<std::vector<qint64>> topicIds;
        if (!topics.isEmpty()) {
            topicIds.emplace();
            for (const QString &id : topics.split(QLatin1Char(',')))
                topicIds->push_back(id.toLongLong());
        }
        // A fixed seed makes the draw the same on each run. It must be in place before the load
        // starts.
        SeededRandom random(31);
        RandomSource::setInstance(&random);
        auto load = SelectEventCoursePageController::loadQuestions(FileReader::make(1),
                                                                   { chosen(1, "ENG", 101, count, topicIds) });
        const std::vector<ExamCourse> subjects = awaitTask(std::move(load));
        // Taken out after the load has finished but before the first check: a failing QCOMPARE
        // returns at once, and the source would then point at a local that is gone.
        RandomSource::setInstance(nullptr);
        const QList<qint64> ids = eventQuestionIds(*subjects[0].questions);
        QCOMPARE(int(ids.size()), loaded);
        // The subject's count is rewritten to what was really loaded, for example from 50 to 30,
        // or from 0 to 60.
        QCOMPARE(subjects[0].num_of_questions, qint64(loaded));
        QCOMPARE(int(QSet<qint64>(ids.begin(), ids.end()).size()), loaded);
        if (pool == QLatin1String("first")) {
            // A question's id is its paper's id times 1000 plus its number, so the first 40 of
            // paper 101 are 101001 to 101040, in that order.
            for (int i = 0; i < ids.size(); ++i)
                QCOMPARE(ids[i], qint64(101000 + i + 1));
        } else if (!pool.isEmpty()) {
            const QStringList ranges = pool.split(QLatin1Char(','));
            // An id passes when one of the ranges holds it. With "1-10,26-35", 101026 passes by
            // the second range, while 101011 lies in neither.
            const auto inPool = [&ranges](qint64 id) {
                return std::any_of(ranges.begin(), ranges.end(), [id](const QString &range) {
                    const QStringList bounds = range.split(QLatin1Char('-'));
                    return id >= 101000 + bounds[0].toInt() && id <= 101000 + bounds[1].toInt();
                });
            };
            for (qint64 id : ids)
                QVERIFY2(inPool(id), qPrintable(QString::number(id)));
            // Drawn from the whole pool, not the first topic's first ones.
            QVERIFY(std::any_of(ids.begin(), ids.end(), [](qint64 id) { return id > 101025; }));
        }
    }

    // An event that cannot be sat is refused at start with a message; the page stays.
    void refusedAtStart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing to take") << "no subjects"
                                         << "This event has no subjects to take. Please ask your teacher.";
        QTest::newRow("no learner") << "no learner"
                                    << "Create or select a student profile before starting this event.";
        QTest::newRow("a paper without questions") << "empty paper"
                                                   << "ENG has no questions. Choose another paper or subject.";
    }
    void refusedAtStart()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        // With 0 required subjects the event still lists its papers, yet there is nothing to take.
        Json event = eventJson(situation == QLatin1String("no subjects") ? 0 : 1);
        // No topic 99 exists in the content, so English is chosen normally and turns out empty
        // when its questions are loaded.
        if (situation == QLatin1String("empty paper"))
            event["event_courses"][0]["topics"] = Json::array({ "99" });
        QVERIFY(openEventPage(event));
        QTRY_VERIFY(pageState());
        if (situation != QLatin1String("no subjects"))
            chooser()->toggle(0);
        // The user goes after the page has opened, so it is start that has to notice.
        if (situation == QLatin1String("no learner"))
            appState.user.reset();
        awaitTask(pageState()->start());
        QCOMPARE(lastEventMessage(), message);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-event-courses"));
        // A refusal must also end the loading state, not just a successful start.
        QVERIFY(!pageState()->loading());
    }

    // An event that hides its results: the exam starts under the participant's name, ends on the
    // completion page where nothing is answerable any more, leaves no pending copy, and its code
    // then says it was attempted.
    void hiddenResultsEvent()
    {
        const Json event = eventJson(1, false);
        QVERIFY(openEventPage(event));
        QTRY_VERIFY(pageState());
        // Row 1 is Mathematics, whose count of 10 is below its 12 questions; the size check
        // further down relies on it.
        chooser()->toggle(1);
        QQuickItem *name = item(QStringLiteral("participantNameField"));
        name->setProperty("text", QStringLiteral("Ada O."));
        awaitTask(pageState()->start());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        // The exam has taken the place of the event page on the stack, so leaving it leads back to
        // the Tutor tab and not to the chooser.
        QCOMPARE(Router::instance().routeNames(),
                 (QStringList { QStringLiteral("/home"), QStringLiteral("/exam-page") }));
        QQuickItem *examPage = Router::instance().currentItem();
        // The page may get its controller after it is pushed, hence the wait before the pointer is
        // used.
        QTRY_VERIFY(examPage->property("controller").value<QObject *>());
        auto *controller = examPage->property("controller").value<ExamController *>();
        QVERIFY(controller);
        const Exam &exam = controller->exam();
        QCOMPARE(exam.examType, QStringLiteral("event-mock"));
        QCOMPARE(exam.event_id.value_or(0), qint64(7001));
        QCOMPARE(exam.username, QStringLiteral("Ada O."));
        QCOMPARE(exam.exam_courses[0].questions->size(), std::size_t(10));
        QVERIFY(exam.reference.startsWith(QStringLiteral("1event-event-mock-7001-")));
        // The answer is given once the exam runs, and it has to be accepted here for its refusal
        // after the end to mean anything.
        QTRY_VERIFY(controller->isRunning());
        QVERIFY(controller->selectOption(QStringLiteral("A")));
        // The pending copy must be seen to exist first; otherwise its absence at the end would
        // also fit a copy that was never written.
        QTRY_VERIFY(awaitTask(PrefService::instance().hasPendingExam()));

        // S asks to submit and Y confirms. The dialog has to be open before Y is sent, or the key
        // would go to the exam page.
        QTest::keyClick(&view->window(), Qt::Key_S);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QTest::keyClick(&view->window(), Qt::Key_Y);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/event-exam-completed-message-page"));
        grab(QStringLiteral("event_completed.png"));
        Theme::instance().setMode(Theme::Dark);
        grab(QStringLiteral("event_completed_dark.png"));
        Theme::instance().setMode(Theme::Light);
        QVERIFY(controller->isSubmitted());
        QVERIFY(!controller->selectOption(QStringLiteral("B")));
        QTRY_VERIFY(!awaitTask(PrefService::instance().hasPendingExam()));

        // The server still describes the event as active and says nothing of an attempt, so the
        // answer to the look-up has to come from what was kept on this side.
        stores->server.on(eventPath,
                          StandInServer::Reply::json(
                              QByteArray::fromStdString(Json { { "success", true }, { "data", event } }.dump())));
        MessageService::instance().showGlobal(QString());
        TutorExamController lookup;
        // The comma expression runs a whole new look-up on each try and then compares the message,
        // for up to ten seconds. The extra parentheses keep its comma from splitting the macro's
        // arguments.
        QTRY_VERIFY_WITH_TIMEOUT((awaitTask(lookup.lookUp(QStringLiteral("ENG-TEST-1"))),
                                  lastEventMessage() == TutorExamController::attemptedText),
                                 10000);
        // A code that was already attempted must not open the event's page again.
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/event-exam-completed-message-page"));
    }
};

BP_TEST_MAIN(TestEventCourses)
#include "test_event_courses.moc"
