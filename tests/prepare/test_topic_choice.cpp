// The road into topic practice on the real pages: "Select Class", the subject lists (objective,
// and theory with the learner's subjects first and only papers with theory questions), and the
// topic choice with its search, its class filter and "Continue".

#include "screenshots.h"
#include "test_registry.h"
#include "topic_test_support.h"

#include "../storage/database/db_test_support.h"
#include "core/dialogs/dialog_service.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/courses/list_courses_controller.h"
#include "prepare/courses/select_class_controller.h"
#include "prepare/topic_practice/select_practice_topic_controller.h"
#include "qml_items.h"

#include <QDir>
#include <QTest>

using namespace preparetest;

// Drives the pages through the real router and root view, then compares both controller values and
// the properties of the QML items on screen. Each test, and each data row, starts from init() with
// its own database, package stores, topic bank and app state, and cleanup() takes them down again.
// A test pushes "/games" first so that the page under test has one beneath it, then finds items by
// name on the current page through item(). The topic bank supplies the subjects, classes and
// links, and records its reads, so a test can change what the pages load before it opens them.
class TestTopicChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<dbtest::TempUserDb> _db;
    std::unique_ptr<MemoryPackageStores> _stores;
    std::unique_ptr<TopicBankFixture> _content;
    std::unique_ptr<AppState> _state;
    // Released first in cleanup(), while the state and the content behind its pages still exist.
    std::unique_ptr<QmlView> _root;

    // Every subject gets exam content 1, the same id the tests pass when they open a page. The
    // code doubles as the course code, which later names the tile, as in "courseTile_Biology".
    static Course subject(qint64 id, const QString &code, std::vector<CourseSession> papers,
                          std::vector<Topic> topics = {})
    {
        Course course(id, code);
        course.exam_content_id = 1;
        course.course_title = code + QStringLiteral(" for UTME");
        course.course_sessions = std::move(papers);
        course.topics = std::move(topics);
        return course;
    }
    // Polls for up to 500 ms and returns null when no visible item of that name turns up. A check
    // such as !item("clearSelection") therefore passes only after the full wait, which gives a
    // leaving item time to go.
    QQuickItem *item(const QString &name)
    {
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // The current page is asked for again on each poll, so the lookup also works while
                // a route change is still under way.
                return (found = itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly))
                    != nullptr;
            },
            500);
        return shown ? found : nullptr;
    }
    // Takes the result of item() directly, so a missing item fails here. QVERIFY returns from this
    // helper only, and the calling test runs on to its next check.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }
    // Sets the field's text as a whole instead of sending keys, so each call replaces the previous
    // search and an empty string clears it.
    void type(const QString &text)
    {
        QQuickItem *field = itemNamed(item("topicSearch"), "searchField");
        QVERIFY(field);
        field->setProperty("text", text);
    }
    // Opens the choice for the first subject in the bank, Biology with id 7, and returns once
    // loading has ended. The result is null when the page has no such controller or loading
    // outlasts the wait, so callers verify it before use. Without a level no class filter applies.
    SelectPracticeTopicController *openTopics(std::optional<Classification> level = std::nullopt, bool theory = false)
    {
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(
            QStringLiteral("/select-practice-topic-page"),
            QVariant::fromValue(SelectPracticeTopicArg(1, _content->bank.courses.front(), level, theory)));
        QQuickItem *page = Router::instance().currentItem();
        auto *controller = page ? page->property("controller").value<SelectPracticeTopicController *>() : nullptr;
        if (!controller || !QTest::qWaitFor([controller] { return !controller->loading(); }))
            return nullptr;
        return controller;
    }
    // Reads the controller's filtered list, so the order and content are checked apart from the
    // cards drawn for it.
    QStringList shownTitles(SelectPracticeTopicController *controller)
    {
        QStringList titles;
        for (const Topic &topic : controller->shown())
            titles << topic.title;
        return titles;
    }
    // Does nothing unless screenshots are wanted. Otherwise one name gives two images:
    // "topic_choice" becomes topic_choice_light.png and topic_choice_dark.png.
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
        // The theme is a shared instance that outlives the test, so the light mode is put back for
        // whatever runs next.
        Theme::instance().setMode(Theme::Light);
    }

private slots:
    void init()
    {
        _db = std::make_unique<dbtest::TempUserDb>();
        _stores = std::make_unique<MemoryPackageStores>();
        _content = std::make_unique<TopicBankFixture>();
        TopicBank &bank = _content->bank;
        // The last number of paperOf is the count of theory questions. Biology has 10 + 0 + 15 =
        // 25 over two of its three papers, Physics has 20, and Chemistry has none, so Chemistry is
        // missing from the theory list.
        bank.courses = {
            subject(7, "Biology", { paperOf(71, 7, 40, 10), paperOf(72, 7, 40, 0), paperOf(73, 7, 40, 15) },
                    { topicOf(1, 7, "Cell Biology", {}), topicOf(2, 7, "Genetics and Heredity", {}),
                      topicOf(3, 7, "Ecology", {}), topicOf(4, 7, "Cell Division", {}) }),
            subject(8, "Chemistry", { paperOf(81, 8, 40, 0) }),
            subject(9, "Physics", { paperOf(91, 9, 40, 20) }),
        };
        // The ids start at 3 while the dialog rows count from 0, so a mix-up of row and id shows:
        // row 1 is "SS 2" with id 4.
        bank.classes = { Classification(3, QStringLiteral("SS 1")), Classification(4, QStringLiteral("SS 2")),
                         Classification(5, QStringLiteral("SS 3")) };
        // Each link holds its own id, a class and a topic. Class 3 has topics 3 and 1, in reverse
        // of the subject's order; class 4 has only topic 99, which no subject contains; class 5
        // has no link.
        bank.links = { TopicClassification(1, 3, 3), TopicClassification(2, 3, 1), TopicClassification(3, 4, 99) };
        _state = std::make_unique<AppState>();
        _state->package = makePackage({ 1 });
        // The instance is a plain pointer and _state keeps ownership, so cleanup() clears the
        // instance before it destroys the object.
        AppState::setInstance(_state.get());
        // The root opens last, when the bank is filled and the app state is in place for its
        // pages.
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The dialog service is shared between tests, so a dialog left open by one test must not
        // reach the next.
        DialogService::instance().closeTop();
        _root.reset();
        AppState::setInstance(nullptr);
        _state.reset();
        _content.reset();
        _stores.reset();
        // The subject list that a list page caches without waiting reaches the database first.
        drainDatabase(_db->db());
        _db.reset();
    }

    // The selection stays through searches, in the order chosen; "Continue" hands it on.
    void selectionSurvivesASearch()
    {
        SelectPracticeTopicController *controller = openTopics();
        QVERIFY(controller);
        QCOMPARE(item("selectedCount")->property("text").toString(), QStringLiteral("0 selected"));
        QCOMPARE(item("continueButton")->property("label").toString(), QStringLiteral("Select at least one topic"));
        QVERIFY(!item("continueButton")->isEnabled());

        // The search ignores case and keeps the subject's order: "CELL" finds topics 1 and 4.
        type(QStringLiteral("CELL"));
        QCOMPARE(shownTitles(controller), (QStringList { "Cell Biology", "Cell Division" }));
        click(item("topicCard_Cell Division"));
        QCOMPARE(item("continueButton")->property("label").toString(), QStringLiteral("Continue with 1 topic"));
        type(QStringLiteral("gen"));
        QCOMPARE(shownTitles(controller), (QStringList { "Genetics and Heredity" }));
        click(item("topicCard_Genetics and Heredity"));
        type(QStringLiteral("zoology"));
        // A search without matches empties the list but not the selection, so the count below
        // still reads 2.
        QVERIFY(item("topicsEmpty"));
        QCOMPARE(controller->emptyTitle(), QStringLiteral("No matching topics"));
        QCOMPARE(item("selectedCount")->property("text").toString(), QStringLiteral("2 selected"));
        type(QString());
        QCOMPARE(shownTitles(controller).size(), 4);
        QVERIFY(item("topicCard_Cell Division")->property("chosen").toBool());
        QVERIFY(!item("topicCard_Cell Biology")->property("chosen").toBool());
        QCOMPARE(item("continueButton")->property("label").toString(), QStringLiteral("Continue with 2 topics"));
        // "ce" leaves the two Cell topics, one chosen and one not, so the picture shows both card
        // states.
        type(QStringLiteral("ce"));
        shoot(QStringLiteral("topic_choice"));

        click(item("continueButton"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        const auto arg = *variantRecord<SelectPracticeTopicArg>(topArgument());
        // Cell Division (4) was clicked before Genetics and Heredity (2), so the keys come as 4,
        // 2; sorted keys or list order would give 2, 4.
        QCOMPARE(arg.topics.keys(), (std::vector<qint64> { 4, 2 }));
        QCOMPARE(arg.course.id, qint64(7));
    }

    // The clear button is there only while something is selected, and the theory flag given on
    // opening decides which practice page follows.
    void clearSelectionAndTheTheoryRoad()
    {
        SelectPracticeTopicController *controller = openTopics(std::nullopt, true);
        QVERIFY(controller);
        controller->toggle(0);
        QVERIFY(item("clearSelection"));
        click(item("clearSelection"));
        QCOMPARE(controller->selectedCount(), 0);
        QVERIFY(!item("clearSelection"));
        // Position 2 is the third topic, Ecology, with id 3. Finding 3 alone in the argument also
        // proves that the earlier choice at position 0 was really dropped.
        controller->toggle(2);
        controller->continueToPractice();
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-theory-topic-practice-page"));
        QCOMPARE(variantRecord<SelectPracticeTopicArg>(topArgument())->topics.keys(), std::vector<qint64> { 3 });
    }

    void classFilter_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QStringList>("titles");
        // An empty title marks a row that expects topics; the test then skips the checks of the
        // empty state.
        QTest::addColumn<QString>("emptyTitle");
        // The topic order of the subject stays, whatever the links' order.
        QTest::newRow("SS 1") << qint64(3) << QStringList { "Cell Biology", "Ecology" } << "";
        QTest::newRow("links naming no topic of the subject") << qint64(4) << QStringList {} << "No topics available";
        QTest::newRow("no links") << qint64(5) << QStringList {} << "No topics available";
    }
    void classFilter()
    {
        QFETCH(qint64, level);
        QFETCH(QStringList, titles);
        QFETCH(QString, emptyTitle);
        // The name "Level" matches no class in the bank, so the expected titles can come only from
        // the id.
        SelectPracticeTopicController *controller = openTopics(Classification(level, QStringLiteral("Level")));
        QVERIFY(controller);
        QCOMPARE(shownTitles(controller), titles);
        // The bank logs its reads; the last one must be the links of exactly this class, for
        // example "links 3".
        QCOMPARE(_content->bank.reads.last(), QStringLiteral("links %1").arg(level));
        if (!emptyTitle.isEmpty()) {
            QVERIFY(item("topicsEmpty"));
            QCOMPARE(item("topicsEmpty")->property("title").toString(), emptyTitle);
            QCOMPARE(item("topicsEmpty")->property("message").toString(),
                     QStringLiteral("Topics are not available for this subject yet."));
        }
    }

    // "Practice by Class": the dialog lists the classes; a class opens the subject list titled
    // after it, whose subject opens the topic choice narrowed to that class.
    void classDialogOpensTheSubjects_data()
    {
        QTest::addColumn<bool>("theory");
        QTest::newRow("objective") << false;
        QTest::newRow("theory") << true;
    }
    void classDialogOpensTheSubjects()
    {
        QFETCH(bool, theory);
        Router::instance().push(QStringLiteral("/games"));
        // The 1 is the exam content id, which must come out unchanged in the topic choice's
        // argument at the end.
        SelectClassController::open(theory, 1);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        // Searched from the root, because item() looks only inside the current page.
        QObject *dialog = findDeep(_root->root(), QStringLiteral("selectClassDialog"));
        QVERIFY(dialog);
        auto *dialogItem = qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>());
        QVERIFY(dialogItem);
        // Rows are numbered from 0, so classRow_1 is the second class, "SS 2" with id 4. The title
        // and the argument below are checked against it.
        QTRY_VERIFY(itemNamed(dialogItem, QStringLiteral("classRow_1"), ItemVisibility::VisibleOnly));
        if (!theory)
            shoot(QStringLiteral("class_dialog"));
        click(itemNamed(dialogItem, QStringLiteral("classRow_1")));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(Router::instance().currentRouteName(),
                 theory ? QStringLiteral("/list-theory-courses-page") : QStringLiteral("/list-courses-page"));
        auto *list = Router::instance().currentItem()->property("controller").value<ListCoursesController *>();
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("Practice for SS 2"));
        QTRY_VERIFY(!list->loading());
        QVERIFY(list->count() > 0);
        list->choose(0);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-practice-topic-page"));
        const auto arg = *variantRecord<SelectPracticeTopicArg>(topArgument());
        QVERIFY(arg.classification);
        QCOMPARE(arg.classification->id, qint64(4));
        // The flag is optional in the argument, and an unset one counts as objective.
        QCOMPARE(arg.isTheory.value_or(false), theory);
        QCOMPARE(arg.examContentId, qint64(1));
    }

    // The dialog reads the classes when it opens: "Loading..." meanwhile; a failed read shows its
    // text with "Try again", which reads them again and lists them.
    void classDialogShowsItsReadAndItsFailure()
    {
        TopicBank &bank = _content->bank;
        // The promise is started but not finished, which holds the read open, so the loading state
        // can be checked without a race. The failure text is set beforehand and takes effect once
        // the gate is finished.
        bank.classesGate = std::make_shared<QPromise<void>>();
        bank.classesGate->start();
        bank.classesFailure = QStringLiteral("The content could not be read.");
        Router::instance().push(QStringLiteral("/games"));
        SelectClassController::open(false, 1);
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QObject *dialog = findDeep(_root->root(), QStringLiteral("selectClassDialog"));
        QVERIFY(dialog);
        auto *body = qobject_cast<QQuickItem *>(dialog->property("contentItem").value<QObject *>());
        QVERIFY(body);
        const auto shown = [body](const char *name) {
            return itemNamed(body, QString::fromLatin1(name), ItemVisibility::VisibleOnly);
        };
        QTRY_VERIFY(shown("classesLoading"));
        QVERIFY(!shown("classesEmpty") && !shown("classesError"));
        shoot(QStringLiteral("h-state-c_select_class_loading"));

        bank.classesGate->finish();
        QTRY_VERIFY(shown("classesError"));
        QVERIFY(!shown("classesLoading") && !shown("classesEmpty") && !shown("classList"));
        QCOMPARE(shown("classesError")->property("title").toString(), bank.classesFailure);
        QCOMPARE(shown("classesError")->property("actionLabel").toString(), QStringLiteral("Try again"));
        shoot(QStringLiteral("h-state-c_select_class_error"));

        // Gate and failure are removed before the click, so the second read can succeed. The title
        // check above had to come first, as it compares with this same text.
        bank.classesGate.reset();
        bank.classesFailure.clear();
        click(itemNamed(shown("classesError"), QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly));
        // Row 2 is the last of the three classes, so its presence shows the list is complete.
        QTRY_VERIFY(shown("classRow_2"));
        QVERIFY(!shown("classesError"));
        // One read for opening and one for "Try again"; a further read would break the count.
        QCOMPARE(bank.reads.count(QStringLiteral("classes")), 2);
        shoot(QStringLiteral("h-state-c_select_class_content"));
    }

    // The objective list is the content's subjects; the theory list puts the learner's subjects
    // first and keeps only papers with theory questions, counting them on the tile.
    void subjectLists_data()
    {
        QTest::addColumn<bool>("theory");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("texts");
        // Only Biology has topics, so only its text names them; the other two show the session
        // count alone.
        QTest::newRow("objective") << false << QStringList { "Biology", "Chemistry", "Physics" }
                                   << QStringList { "4 topics - 3 sessions", "1 sessions", "1 sessions" };
        QTest::newRow("theory") << true << QStringList { "Physics", "Biology" }
                                << QStringList { "20 theory questions", "25 theory questions" };
    }
    void subjectLists()
    {
        QFETCH(bool, theory);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, texts);
        // The learner's subjects are stored under exam content 1 with the subject id as text.
        // Physics, id 9, therefore moves ahead of Biology in the theory list, while the objective
        // list keeps the bank's order.
        _stores->subjects[1] = { { QStringLiteral("9"), QStringLiteral("Physics") } };
        QString chosen;
        // The callback receives the course picked from the list and records its code for the last
        // check.
        ListCourseDetail detail { 1, QStringLiteral("Practice by Topic"),
                                  [&chosen](QObject *, const Course &course) { chosen = course.course_code; } };
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(theory ? QStringLiteral("/list-theory-courses-page")
                                       : QStringLiteral("/list-courses-page"),
                                QVariant::fromValue(detail));
        auto *list = Router::instance().currentItem()->property("controller").value<ListCoursesController *>();
        QVERIFY(list);
        QTRY_VERIFY(!list->loading());
        QStringList shownCodes;
        QStringList shownTexts;
        for (const Course &course : list->courseList()) {
            shownCodes << course.course_code;
            QQuickItem *tile = item(QStringLiteral("courseTile_") + course.course_code);
            QVERIFY(tile);
            shownTexts << tile->property("shownSupportingText").toString();
        }
        QCOMPARE(shownCodes, codes);
        QCOMPARE(shownTexts, texts);
        if (theory) {
            // Biology keeps papers 71 and 73 only.
            QCOMPARE(list->courseList().back().course_sessions->size(), std::size_t(2));
        } else {
            shoot(QStringLiteral("subject_grid"));
        }
        // The last tile is clicked, Physics for objective and Biology for theory, so a list that
        // always handed on its first subject would fail.
        click(item(QStringLiteral("courseTile_") + codes.back()));
        QCOMPARE(chosen, codes.back());
    }

    void emptySubjectList_data()
    {
        QTest::addColumn<bool>("theory");
        QTest::addColumn<QString>("title");
        QTest::newRow("objective") << false << "No subjects available";
        QTest::newRow("theory") << true << "No theory subjects available";
    }
    void emptySubjectList()
    {
        QFETCH(bool, theory);
        QFETCH(QString, title);
        // For theory the content still has a subject, but its only paper has no theory questions,
        // so the filter itself must empty the list. For objective the bank has to be cleared,
        // since Chemistry would be listed.
        _content->bank.courses = { subject(8, "Chemistry", { paperOf(81, 8, 40, 0) }) };
        if (!theory)
            _content->bank.courses.clear();
        Router::instance().push(QStringLiteral("/games"));
        // The callback stays empty because a list without subjects offers nothing to choose.
        Router::instance().push(theory ? QStringLiteral("/list-theory-courses-page")
                                       : QStringLiteral("/list-courses-page"),
                                QVariant::fromValue(ListCourseDetail { 1, QStringLiteral("Practice by Topic"), {} }));
        QTRY_VERIFY(item("coursesEmpty"));
        QCOMPARE(item("coursesEmpty")->property("title").toString(), title);
    }
};

// The class with Q_OBJECT is declared in a source file, so its moc output has to be included below
// it.
BP_TEST_MAIN(TestTopicChoice)
#include "test_topic_choice.moc"
