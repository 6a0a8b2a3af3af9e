// Study materials and literature on their real pages: the subject grid with a locked subject, the
// topic list (only topics with a note, the title filter), the note's footer, the image names, the
// novels and their chapter buttons, and the reading text's chapters.

#include "question_bank.h"
#include "prepare_test_support.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "screenshots.h"
#include "test_registry.h"

#include "content/display/display_html_page_controller.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "model/packages/exam_content.h"
#include "model/page_args/html_page_file.h"
#include "model/page_args/list_page_args.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/literature/literature_controllers.h"
#include "prepare/prepare_readers.h"
#include "prepare/study/load_study_materials.h"
#include "prepare/study/route_argument.h"
#include "core/lists/row_list_model.h"
#include "prepare/study/study_lists_controller.h"
#include "prepare/study/study_note_page.h"

#include <QApplication>
#include <QTest>

using namespace banktest;

namespace {

// The note text is built from the title, so a test can work out what a page should show: "Rates of
// reaction" gives "<p>Note of Rates of reaction</p>", which noteFooter compares.
Topic notedTopic(qint64 id, qint64 courseId, const QString &title)
{
    return topic(id, courseId, title, QStringLiteral("<p>Note of %1</p>").arg(title));
}

// Finds the role number by searching the model's role names for the field, then reads the row's
// value under it. QHash::key gives 0 for a name it does not hold, so a misspelt field reads role 0
// instead of failing here; the comparison in the test has to catch it.
QVariant studyRowValue(RowListModel *model, int row, const char *field)
{
    const QHash<int, QByteArray> roles = model->roleNames();
    return model->data(model->index(row), roles.key(field));
}

}

// Each test function, and each row of a data-driven one, runs between its own init and cleanup, so
// tests may change the bank, the package or the theme freely. Most tests enter through a route or
// a LoadStudyMaterials call, wait until the controller has stopped loading, and then compare what
// the page shows.
class TestStudyMaterials : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuestionBank<PrepareReaders>> _fixture;
    // Tests set its order member to decide which exam content the learner has put first;
    // readingText and rowsByKeys do so before they open the page.
    std::unique_ptr<preparetest::MemoryPackageStores> _stores;
    std::unique_ptr<AppState> _state;
    std::unique_ptr<QmlView> _root;

    // The search covers the whole view, not just the page on top; the current page only guards
    // against an empty router. The result may be null, so check it before use.
    template <typename T>
    T *topController(const char *name)
    {
        QQuickItem *page = Router::instance().currentItem();
        return page ? preparetest::objectInView<T>(_root.get(), QString::fromLatin1(name)) : nullptr;
    }
    // Waits for the HTML page on top and gives its controller.
    DisplayHtmlPageController *htmlPage()
    {
        // The wait matters because a note need not be on top as soon as it is opened. After 5
        // seconds without the route the result is null, which the callers turn into a failed test.
        if (!QTest::qWaitFor(
                [] { return Router::instance().currentRouteName() == QLatin1String("/display-html-page"); }, 5000))
            return nullptr;
        return Router::instance().currentItem()->property("controller").value<DisplayHtmlPageController *>();
    }
    // An item of the page's footer as shown (not a footer the page has just let go of).
    QQuickItem *footerItem(const QString &name)
    {
        return itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly);
    }

private slots:
    void init()
    {
        _fixture = std::make_unique<QuestionBank<PrepareReaders>>();
        Bank &bank = _fixture->bank;
        // The third number is the topic count the subject states, and the grid shows that number.
        // CHEM states 3 although four topics are stored for it below, and PHY states 0, which
        // locks it. Tests pick subjects by position: courses[0] is CHEM and courses[2] is BIO.
        bank.courses = { course(1, "CHEM", 3), course(2, "PHY", 0), course(3, "BIO", 2) };
        Topic video = notedTopic(11, 1, "Rates of reaction");
        // A video but no questions: noteFooter expects the video button alone for this topic.
        video.video_link = QStringLiteral("https://video.example.com/rates");
        Topic both = notedTopic(12, 1, "Algebra of moles");
        both.video_link = QStringLiteral("https://video.example.com/moles");
        both.question_ids = { QuestionIdentifier(101001, 101) };
        // Only this topic carries a course record of its own, and its note page takes the subtitle
        // "CHEM title" from it.
        both.course = course(1, "CHEM");
        Topic bare = topic(13, 1, "Without a note");
        // The order counts. With the bare topic left out the list shows Rates, Algebra, Acids, so
        // open(0) and open(1) in noteFooter mean topics 11 and 12, and topicFilter expects its
        // titles in this order.
        bank.topics[1] = { video, both, bare, notedTopic(14, 1, "Acids") };
        // BIO states two topics, so the grid would not lock it, yet neither has a note. That is
        // the case subjectWithoutNotes needs: an open subject with an empty list.
        bank.topics[3] = { topic(31, 3, "Cells"), topic(32, 3, "Genes", QString()) };
        _stores = std::make_unique<preparetest::MemoryPackageStores>();
        _state = std::make_unique<AppState>();
        _state->package = preparetest::makePackage({ 3, 4 });
        // The state is in place before the view opens, and cleanup takes it away only after the
        // view has gone, so pages find it for as long as they live.
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The view goes first, because its pages and controllers still use the state, the stores
        // and the bank that are released further down.
        _root.reset();
        // The theme is shared by the whole process. rowsByKeys switches it to dark, and without
        // this line the tests after it would start dark.
        Theme::instance().setModeName(QStringLiteral("light"));
        // Reads still under way end before their content goes.
        QTRY_COMPARE(_fixture->bank.underWay, 0);
        // The global pointer is cleared before the object it points to is destroyed, so it is not
        // left dangling.
        AppState::setInstance(nullptr);
        _state.reset();
        _stores.reset();
        _fixture.reset();
    }

    // These are plain functions, so no page is opened. The topic's id goes in front of the file
    // name, which keeps images of the same name in two topics apart.
    void imageNames()
    {
        // Without a separate file name the last part of the path is used: "images/graph.png" in
        // topic 12 becomes "topic12_graph.png", and the folder is dropped.
        QCOMPARE(studynotes::imageName(12, QStringLiteral("images/graph.png"), QString()),
                 QStringLiteral("topic12_graph.png"));
        // A file name, when given, wins over the source: "blob" has no extension, and the result
        // takes "cell.jpg" instead.
        QCOMPARE(studynotes::imageName(7, QStringLiteral("blob"), QStringLiteral("cell.jpg")),
                 QStringLiteral("topic7_cell.jpg"));
        // The first argument, 3, leaves no trace in the expected path; the image is told apart by
        // its topic alone.
        QCOMPARE(studynotes::imagePath(3, 12, QStringLiteral("graph.png"), QString()),
                 QStringLiteral("assets/content/main/images/topic12_graph.png"));
    }

    void subjectGrid()
    {
        LoadStudyMaterials(3).run();
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/list-courses-grid-page"));
        auto *grid = topController<CoursesGridController>("coursesGridController");
        QVERIFY(grid);
        // The page is on top at once, but its rows arrive later, so nothing about them is read
        // before loading ends.
        QTRY_VERIFY(!grid->loading());
        QCOMPARE(grid->title(), QStringLiteral("Study Materials"));
        QCOMPARE(grid->subtitle(), QStringLiteral("Sample study materials - choose a subject"));
        // The rows follow the order of the bank's courses: row 0 is CHEM with its stated 3, and
        // row 1 is PHY, whose 0 gives both the other wording and the false "available".
        QCOMPARE(studyRowValue(grid->courses(), 0, "supporting").toString(), QStringLiteral("3 study topics"));
        QCOMPARE(studyRowValue(grid->courses(), 1, "supporting").toString(), QStringLiteral("No topics available yet"));
        QCOMPARE(studyRowValue(grid->courses(), 1, "available").toBool(), false);
        QQuickItem *locked = preparetest::objectInView<QQuickItem>(_root.get(), QStringLiteral("studyCourseTile_PHY"));
        QVERIFY(locked);
        QVERIFY(!locked->isEnabled());
        // A locked subject ignores taps; an open one leads to its topics.
        grid->open(1);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/list-courses-grid-page"));
        // This emits the tile's clicked signal directly, without a mouse event, so it tests what
        // the tile is wired to and not whether the pointer can reach it. The handler runs within
        // the call, which is why the route is compared without a wait.
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("studyCourseTile_CHEM")), "clicked");
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/list-topics-page"));
        auto *topics = topController<TopicListController>("topicListController");
        QVERIFY(topics);
        QCOMPARE(topics->title(), QStringLiteral("Study Materials for CHEM"));
        QCOMPARE(topics->subtitle(), QStringLiteral("CHEM learning topics"));
    }

    void topicFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("emptyTitle");
        // Topic 13 has no note and is missing from the expected titles even though no filter is
        // set.
        QTest::newRow("no filter: only topics with a note")
            << "" << QStringList { "Rates of reaction", "Algebra of moles", "Acids" } << "";
        QTest::newRow("capitals") << "ALGEBRA" << QStringList { "Algebra of moles" } << "";
        // The filter ignores case but is not trimmed: "acids" alone would find "Acids", while the
        // blank after it occurs in no title at that place.
        QTest::newRow("a trailing blank counts") << "acids " << QStringList() << "No matching topics";
        QTest::newRow("inside a title") << "of " << QStringList { "Rates of reaction", "Algebra of moles" } << "";
        QTest::newRow("no title holds it") << "xyz" << QStringList() << "No matching topics";
    }
    void topicFilter()
    {
        // Enters where a chosen subject would, without going through the grid, so this test does
        // not depend on the tiles.
        LoadStudyMaterials(3).onCourseSelected(nullptr, _fixture->bank.courses[0]);
        auto *topics = topController<TopicListController>("topicListController");
        QVERIFY(topics);
        QTRY_VERIFY(!topics->loading());
        QFETCH(QString, filter);
        // Through the page's search field.
        QObject *field = findDeep(Router::instance().currentItem(), QStringLiteral("searchField"));
        QVERIFY(field);
        // Setting the field's text runs the same bindings as typing would. The list is read
        // straight afterwards, so the filter has to take effect at once, without a delay.
        field->setProperty("text", filter);
        QStringList shown;
        for (const Topic &t : topics->shownTopics())
            shown << t.title;
        QTEST(shown, "shown");
        QTEST(topics->emptyTitle(), "emptyTitle");
        // Rows that find something end here. The rest go on to check the hint and that clearing
        // the field brings back all three noted topics.
        if (!shown.isEmpty())
            return;
        QCOMPARE(topics->emptyMessage(), QStringLiteral("Try a different search term."));
        field->setProperty("text", QString());
        QCOMPARE(int(topics->shownTopics().size()), 3);
    }

    void subjectWithoutNotes()
    {
        LoadStudyMaterials(3).onCourseSelected(nullptr, _fixture->bank.courses[2]);
        auto *topics = topController<TopicListController>("topicListController");
        QTRY_VERIFY(!topics->loading());
        // The wording differs from the "No matching topics" of a filter that finds nothing, so the
        // learner can tell a missing note from a poor search term.
        QCOMPARE(topics->emptyTitle(), QStringLiteral("No study topics available"));
        QCOMPARE(topics->emptyMessage(), QStringLiteral("Study material has not been added for this subject yet."));
        QVERIFY(findDeep(_root->root(), QStringLiteral("topicsEmpty"))->property("visible").toBool());
    }

    void noteFooter()
    {
        LoadStudyMaterials(3).onCourseSelected(nullptr, _fixture->bank.courses[0]);
        auto *topics = topController<TopicListController>("topicListController");
        QTRY_VERIFY(!topics->loading());

        // A video and no questions: only the video button.
        topics->open(0);
        DisplayHtmlPageController *note = htmlPage();
        QVERIFY(note);
        QCOMPARE(note->title(), QStringLiteral("Rates of reaction"));
        QCOMPARE(note->subtitle(), QString()); // no course record of its own
        QTRY_COMPARE(note->content(), QStringLiteral("<p>Note of Rates of reaction</p>"));
        // The button is waited for first; only then does its presence show that the footer stands,
        // and the absence of "Practice" on the next line means something.
        QTRY_VERIFY(footerItem(QStringLiteral("studyNoteVideo")));
        QVERIFY(!footerItem(QStringLiteral("button Practice")));
        // Back to the topic list before the next note is opened. Both notes use the same route, so
        // if the first stayed on top, htmlPage would return at once with the old controller.
        Router::instance().pop();

        // Both: the video at the left, "Practice" at the right.
        topics->open(1);
        note = htmlPage();
        QVERIFY(note);
        QCOMPARE(note->subtitle(), QStringLiteral("CHEM title"));
        // The footer under the note once it has loaded (until then it stands under the empty message).
        QTRY_VERIFY(note->hasContent() && !note->loading());
        QTRY_VERIFY(footerItem(QStringLiteral("button Practice")));
        QQuickItem *video = footerItem(QStringLiteral("studyNoteVideo"));
        QQuickItem *practice = footerItem(QStringLiteral("button Practice"));
        QVERIFY(video && practice);
        // Both positions are taken in scene coordinates, since the buttons may have different
        // parents. The left edge of "Practice" must lie beyond the right edge of the video button;
        // the wait gives the layout time to settle.
        QTRY_VERIFY(practice->mapToScene(QPointF(0, 0)).x() > video->mapToScene(QPointF(0, 0)).x() + video->width());
        QQuickItem *row = footerItem(QStringLiteral("studyNoteFooterRow"));
        // Compares right edges, allowing less than one pixel for rounding, so "Practice" ends
        // where the row ends.
        QVERIFY(qAbs(practice->mapToScene(QPointF(practice->width(), 0)).x()
                     - row->mapToScene(QPointF(row->width(), 0)).x())
                < 1);
        // "Practice" opens topic practice of that topic.
        QMetaObject::invokeMethod(practice, "clicked");
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        const auto arg = routeArgument<SelectPracticeTopicArg>(preparetest::topArgument());
        QVERIFY(arg);
        // The 3 given to LoadStudyMaterials at the start has travelled through the list and the
        // note into the practice page's argument.
        QCOMPARE(arg->examContentId, 3);
        QCOMPARE(arg->course.id, 1);
        QCOMPARE(int(arg->topics.size()), 1);
        QVERIFY(arg->topics.contains(12));
    }

    void novels()
    {
        Bank &bank = _fixture->bank;
        // Three novels for the row text: one with a description, one whose description is set to a
        // null string, and one left as the helper makes it. The last two must show the same stock
        // sentence.
        Course told = course(51, "Things Fall Apart");
        told.description = QStringLiteral("A village story");
        told.syllabus = QStringLiteral("<p>Summary</p>");
        Course blank = course(52, "The Lion");
        blank.description = QString();
        bank.courses = { told, blank, course(53, "No blurb") };
        // One chapter with a note and one without: the chapter list must show just "Chapter one",
        // whichever button opens it.
        bank.topics[52] = { notedTopic(521, 52, "Chapter one"), topic(522, 52, "Chapter two") };
        ExamContent literature;
        literature.id = 5;
        Router::instance().push(QStringLiteral("/list-novel-page"), QVariant::fromValue(literature));
        auto *novels = topController<LiteratureNovelsController>("literatureNovelsController");
        QVERIFY(novels);
        QTRY_VERIFY(!novels->loading());
        QCOMPARE(studyRowValue(novels->novels(), 0, "description").toString(), QStringLiteral("A village story"));
        QCOMPARE(studyRowValue(novels->novels(), 1, "description").toString(),
                 QStringLiteral("Novel summary and chapter study material"));
        QCOMPARE(studyRowValue(novels->novels(), 2, "description").toString(),
                 QStringLiteral("Novel summary and chapter study material"));

        // A novel without a summary opens empty, with both chapter buttons.
        novels->open(1);
        DisplayHtmlPageController *summary = htmlPage();
        QVERIFY(summary);
        QCOMPARE(summary->title(), QStringLiteral("The Lion"));
        QVERIFY(!summary->hasContent());
        QCOMPARE(int(summary->actions().size()), 1);
        QVERIFY(summary->footer());
        // Both buttons lead to the same list of chapters. Each turn ends with a pop, so the next
        // button is looked for on the summary page again.
        for (const char *button : { "button Chapter Summary", "button Chapter By Chapter Summary" }) {
            // Shown on the empty page, and pressed by a click.
            QQuickItem *pressed = nullptr;
            // The item is looked up anew at each attempt, so the pointer left in pressed is the
            // one that was visible when the wait ended, not one from a footer since replaced.
            QTRY_VERIFY((pressed = qobject_cast<QQuickItem *>(
                             findDeep(Router::instance().currentItem(), QString::fromLatin1(button))))
                        && pressed->isVisible());
            QVERIFY(clickItem(pressed));
            QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/list-topics-page"));
            auto *chapters = topController<TopicListController>("topicListController");
            QCOMPARE(chapters->title(), QStringLiteral("Study Materials for The Lion"));
            QTRY_VERIFY(!chapters->loading());
            QCOMPARE(int(chapters->shownTopics().size()), 1);
            Router::instance().pop();
        }
    }

    void readingText()
    {
        Bank &bank = _fixture->bank;
        // The ids 901, 877 and 5 are deliberately out of order, so the checks below show that
        // chapters keep the order the bank gives them. Chapter 877 has no text of its own.
        bank.topics[168] = { topic(901, 168, "Arrival", QStringLiteral("<p>They came</p>")),
                             topic(877, 168, "The fight"), topic(5, 168, "Departure", QStringLiteral("<p>Gone</p>")) };
        // The learner's order puts exam content 4 first.
        _stores->order = { 4, 3 };
        _state->package = preparetest::makePackage({ 3, 4, 6, 7 });
        // No argument is passed: the page has to find the exam content itself, from the active
        // package and the learner's order.
        Router::instance().push(QStringLiteral("/list-reading-text-chapters-page"));
        auto *chapters = topController<ReadingTextChaptersController>("readingTextChaptersController");
        QVERIFY(chapters);
        QTRY_VERIFY(!chapters->loading());
        QCOMPARE(chapters->examContentId(), 4);
        // The bank keeps a log of the reads it gets; this entry shows that the chapters came from
        // the topics of course 168.
        QVERIFY(bank.calls.contains(QStringLiteral("topics 168")));
        // The number is the row's place counted from 1, so row 2 shows 3; it has nothing to do
        // with the chapter's id, which is 5.
        QCOMPARE(studyRowValue(chapters->chapters(), 2, "number").toInt(), 3);
        QCOMPARE(studyRowValue(chapters->chapters(), 2, "title").toString(), QStringLiteral("Departure"));
        // A chapter without content shows its title.
        chapters->open(1);
        DisplayHtmlPageController *page = htmlPage();
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("Lekki Headmaster"));
        QCOMPARE(page->subtitle(), QStringLiteral("The fight"));
        QTRY_COMPARE(page->content(), QStringLiteral("The fight"));
    }

    // The topic list and the reading text's chapters by the keys alone, in a window too low for
    // their rows: Tab (or Shift+Tab from the end) reaches every row on the way, each in view and
    // showing its focus at 3:1, and Space or Return on the fourth opens that one.
    void rowsByKeys_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("topics, Space") << "topics"
                                       << "light" << QSize(600, 420) << int(Qt::Key_Space) << false;
        QTest::newRow("topics, dark, Return") << "topics"
                                              << "dark" << QSize(1280, 420) << int(Qt::Key_Return) << false;
        QTest::newRow("topics, dark, Shift+Tab, Enter") << "topics"
                                                        << "dark" << QSize(420, 520) << int(Qt::Key_Enter) << true;
        QTest::newRow("chapters, Return") << "chapters"
                                          << "light" << QSize(600, 420) << int(Qt::Key_Return) << false;
        QTest::newRow("chapters, dark, Shift+Tab, Space") << "chapters"
                                                          << "dark" << QSize(1280, 420) << int(Qt::Key_Space) << true;
    }
    void rowsByKeys()
    {
        QFETCH(QString, list);
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Bank &bank = _fixture->bank;
        // Three more noted topics join the three from init, giving the six rows checked below. The
        // fourth is then "Topic 15", and among the chapters it is "Chapter 904".
        for (qint64 id = 15; id <= 17; ++id)
            bank.topics[1].push_back(notedTopic(id, 1, QStringLiteral("Topic %1").arg(id)));
        for (qint64 id = 901; id <= 906; ++id)
            bank.topics[168].push_back(
                topic(id, 168, QStringLiteral("Chapter %1").arg(id), QStringLiteral("<p>Text</p>")));
        _stores->order = { 4, 3 };
        _state->package = preparetest::makePackage({ 3, 4, 6, 7 });
        Theme::instance().setModeName(mode);
        _root->window().resize(size);
        _root->root()->setSize(QSizeF(size));
        const bool topics = list == QLatin1String("topics");
        QString fourth;
        if (topics) {
            LoadStudyMaterials(3).onCourseSelected(nullptr, bank.courses[0]);
            auto *controller = topController<TopicListController>("topicListController");
            QVERIFY(controller);
            QTRY_VERIFY(!controller->loading());
            QCOMPARE(int(controller->shownTopics().size()), 6);
            fourth = controller->shownTopics().at(3).title;
        } else {
            Router::instance().push(QStringLiteral("/list-reading-text-chapters-page"));
            auto *controller = topController<ReadingTextChaptersController>("readingTextChaptersController");
            QVERIFY(controller);
            QTRY_VERIFY(!controller->loading());
            fourth = studyRowValue(controller->chapters(), 3, "title").toString();
        }
        // Rows are named by the prefix and their index from 0, so the fourth row ends in 3.
        const QString prefix = topics ? QStringLiteral("topicRow_") : QStringLiteral("chapterRow_");
        // The walk starts once the list has laid out its rows (a row is made before its width is set).
        QTRY_VERIFY([&] {
            QQuickItem *row = itemNamed(_root->root(), prefix + QLatin1Char('0'), ItemVisibility::VisibleOnly);
            return row && row->width() > 0 && row->height() > 0;
        }());
        const FocusWalk walk = tabShowingFocus(_root->window(), { prefix }, prefix + QLatin1Char('3'), 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // Taken between the walk and the key press, while the fourth row still has the focus.
        QVERIFY(screenshots::save(*_root, QStringLiteral("%1_focus_%2_%3.png").arg(list, mode).arg(size.width())));
        // The key goes to the window, not to a row, so it acts on whatever holds the focus;
        // opening the right title proves the walk ended on the right row.
        QTest::keyClick(&_root->window(), Qt::Key(key));
        DisplayHtmlPageController *opened = htmlPage();
        QVERIFY(opened);
        // A note has its topic's name as title. A chapter's page has the reading text's name there
        // and the chapter in the subtitle.
        QCOMPARE(topics ? opened->title() : opened->subtitle(), fourth);
    }

    void readingTextWithoutContent_data()
    {
        QTest::addColumn<bool>("package");
        QTest::newRow("no active package") << false;
        QTest::newRow("a package without exam contents") << true;
    }
    void readingTextWithoutContent()
    {
        QFETCH(bool, package);
        // Two ways of having nothing to read: no package at all, and a package with an empty list.
        // The page must treat them alike.
        _state->package = package ? preparetest::makePackage({}) : nullptr;
        Router::instance().push(QStringLiteral("/list-reading-text-chapters-page"));
        auto *chapters = topController<ReadingTextChaptersController>("readingTextChaptersController");
        QTRY_VERIFY(!chapters->loading());
        QObject *state = findDeep(_root->root(), QStringLiteral("chaptersState"));
        QVERIFY(state->property("visible").toBool());
        QCOMPARE(state->property("title").toString(), QStringLiteral("No chapters available"));
        // The log is still empty: with no exam content to ask for, the page must not read from the
        // bank at all.
        QCOMPARE(_fixture->bank.calls, QStringList());
    }
};

// The class with Q_OBJECT is declared in this source file, so its generated moc code has to be
// included below; without that include the program does not link.
BP_TEST_MAIN(TestStudyMaterials)
#include "test_study_materials.moc"
