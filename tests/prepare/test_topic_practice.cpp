// Topic practice: the topic loader (papers read once, in order of first appearance, the limit),
// the range tiles, and the two preparation pages on their real QML: gathering in the order ticked,
// each question once, the objective exam that replaces the page and the theory hand-over.

#include "screenshots.h"
#include "test_registry.h"
#include "topic_test_support.h"

#include "await_task.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/exam_page_args.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/prepare_exam/prepare_exam_controller.h"
#include "prepare/topic_practice/load_topic_questions.h"
#include "prepare/topic_practice/topic_practice_page_controller.h"
#include "prepare/topic_practice/topic_question_range_state.h"
#include "prepare/topic_practice/topic_range_selection.h"
#include "qml_items.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

using namespace preparetest;

namespace {

using NamedQuestions = std::vector<std::pair<qint64, int>>;

// Reduces questions to their ids in the order given, so one comparison with a list of ids covers
// order, count and repeats together.
std::vector<qint64> gatheredIds(const std::vector<Question> &questions)
{
    std::vector<qint64> ids;
    for (const Question &question : questions)
        ids.push_back(question.id);
    return ids;
}

// Theory counterpart with the same result. The bank numbers both kinds alike, so the ids alone
// can't tell theory from objective; only the overload chosen and the bank's list of reads can.
std::vector<qint64> gatheredIds(const std::vector<TheoryQuestion> &questions)
{
    std::vector<qint64> ids;
    for (const TheoryQuestion &question : questions)
        ids.push_back(question.id);
    return ids;
}

// Turns (paper, number) pairs into bank ids without sorting or dropping repeats: { 72, 3 } becomes
// 72003. Test rows can so name questions readably and still be compared with what the loader
// returns.
std::vector<qint64> namedIds(const NamedQuestions &named)
{
    std::vector<qint64> ids;
    for (const auto &[paper, i] : named)
        ids.push_back(TopicBank::idOf(paper, i));
    return ids;
}

// Taps on a selection of 25 questions: "t10" taps the tile starting at position 10, "all" the
// all tile.
void tapRanges(TopicRangeSelection &selection, const QString &taps)
{
    // Skipping empty parts matters for the row without taps: splitting an empty text would
    // otherwise give one empty step, which would be taken for a tile tap.
    for (const QString &step : taps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A step other than "all" loses its first character and the rest is read as the zero-based
        // start position, so "t0" is the tile 1 - 10 and "t20" the tile 21 - 25.
        if (step == QLatin1String("all"))
            selection.toggleAll();
        else
            selection.toggleTile(step.mid(1).toLongLong());
    }
}

// Lists the ranges in the order the selection returns them, so the text shows the order of
// ticking. "all " is put before a range that came from the all tile, which sets "all 1 - 25" apart
// from a plain range.
QString rangesText(const TopicRangeSelection &selection)
{
    QStringList parts;
    for (const QuestionRange &range : selection.ranges())
        parts << (range.isAll ? QStringLiteral("all ") : QString()) + range.label();
    return parts.join(QStringLiteral(", "));
}

// Draws one mark per tile in tile order, whatever the order of the taps. Together with rangesText
// it shows both sides of the selection: after "t10 t0" the ranges start with 11 - 20, while the
// marks read "xx.".
QString tickedText(const TopicRangeSelection &selection)
{
    QString marks;
    for (const TopicRangeSelection::Tile &tile : selection.tiles())
        marks += tile.ticked ? QLatin1Char('x') : QLatin1Char('.');
    return marks;
}

}

// The loader tests build their own TopicBankReader over the fixture's bank, while the page tests
// get readers through the installed fixture. Both write to the same list of reads, so either kind
// can check which papers were read.
class TestTopicPractice : public QObject
{
    Q_OBJECT

    std::unique_ptr<TopicBankFixture> _content;
    // AppState::setInstance gets only the raw pointer, so this object has to stay alive until the
    // instance is set back to null.
    std::unique_ptr<AppState> _state;
    // Declared last so that it is also destroyed first, before the state and the readers its pages
    // may still use.
    std::unique_ptr<QmlView> _root;

    // Subject 7 with papers 71 (40 objective, 23 theory), 72 (130, 12) and 73 (5, 0).
    Course biology()
    {
        Course course(7, QStringLiteral("BIO"));
        course.exam_content_id = 1;
        course.course_title = QStringLiteral("Biology");
        // The last two numbers only fill the counts kept on each paper. The questions themselves
        // come from the bank's maps, which init() sets to the same numbers.
        course.course_sessions =
            std::vector<CourseSession> { paperOf(71, 7, 40, 23), paperOf(72, 7, 130, 12), paperOf(73, 7, 5, 0) };
        return course;
    }

    // Waits up to 500 ms for a visible item with this name on the current page and gives null when
    // none appears. A check that an item is absent therefore takes the whole wait.
    QQuickItem *item(const QString &name)
    {
        QQuickItem *found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // The current page is asked for again at each poll, since it can change while the
                // wait runs the event loop.
                return (found = itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly))
                    != nullptr;
            },
            500);
        return shown ? found : nullptr;
    }
    // QVERIFY returns from this helper only: a missing target fails the test and never reaches
    // clickItem, but the calling test goes on with its next line.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(clickItem(target));
    }

    // Opens the objective or theory range page over the topic choice (stack: games, topic page,
    // range page) with these topics chosen in this order.
    TopicPracticePageController *openRanges(const std::vector<Topic> &topics, bool theory)
    {
        SelectPracticeTopicArg arg(1, biology(), std::nullopt, theory);
        // The order of adding becomes the order of the selectors: the first topic is shown as
        // topicSelector_0 and is selector(controller, 0).
        for (const Topic &topic : topics)
            arg.addTopic(topic);
        // The two pages below are pushed so that the tests can see a replacement in the route
        // names: after the start, the topic choice must lie directly under the new page. It gets
        // an argument without topics; only the range page gets the chosen ones.
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/select-practice-topic-page"),
                                QVariant::fromValue(SelectPracticeTopicArg(1, biology(), std::nullopt, theory)));
        Router::instance().push(theory ? QStringLiteral("/prepare-theory-topic-practice-page")
                                       : QStringLiteral("/prepare-topic-practice-page"),
                                QVariant::fromValue(arg));
        QQuickItem *page = Router::instance().currentItem();
        if (!page)
            return nullptr;
        auto *controller = page->property("controller").value<TopicPracticePageController *>();
        // The reader sleeps 1 ms before it answers, so the questions can't be there right after
        // the push. Waiting for both the end of loading and a non-empty selector list lets callers
        // use the selectors at once; a timeout gives null, which they check.
        if (!controller
            || !QTest::qWaitFor([controller] { return !controller->loading() && !controller->selectors().isEmpty(); }))
            return nullptr;
        return controller;
    }
    // Reaches one topic's range state directly, for tests that need a topic ticked but don't test
    // the pointer.
    TopicQuestionRangeState *selector(TopicPracticePageController *controller, int index)
    {
        return controller->selectorList().at(std::size_t(index));
    }
    void shoot(const QString &name) { QVERIFY(screenshots::save(*_root, name + QStringLiteral(".png"))); }

private slots:
    // Qt Test calls this before each test function and again for each data row, so every row
    // starts with an empty list of reads and can change the bank without affecting the next one.
    void init()
    {
        // The readers and the state are installed before the app root opens, so that whatever the
        // QML asks for while it is built already finds them.
        _content = std::make_unique<TopicBankFixture>();
        _content->bank.objective = { { 71, 40 }, { 72, 130 }, { 73, 5 } };
        // Paper 73 has no entry here: the reader looks the count up in the map, gets 0 and returns
        // no theory questions for it.
        _content->bank.theory = { { 71, 23 }, { 72, 12 } };
        _state = std::make_unique<AppState>();
        AppState::setInstance(_state.get());
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // Teardown runs opposite to init(): the view goes while state and readers still exist,
        // then the instance pointer is cleared before its object is deleted. Resetting the fixture
        // last also uninstalls the readers.
        _root.reset();
        AppState::setInstance(nullptr);
        _state.reset();
        _content.reset();
    }

    void loadTopicQuestions_data()
    {
        QTest::addColumn<bool>("theory");
        // The lists travel as QVariant, so the test must unpack exactly the type stored:
        // NamedQuestions for this column, a vector of ids for "expected".
        QTest::addColumn<QVariant>("named");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QVariant>("expected");
        // Rows give the expected questions as pairs, and the conversion to ids happens here, so
        // input and result can be read side by side.
        const auto row = [](const char *name, bool theory, const NamedQuestions &named, const QStringList &reads,
                            const NamedQuestions &expected) {
            QTest::newRow(name) << theory << QVariant::fromValue(named) << reads
                                << QVariant::fromValue(namedIds(expected));
        };
        // Papers in the order they first appear, each in its own order.
        row("three papers", false, { { 72, 3 }, { 71, 2 }, { 73, 1 }, { 72, 1 } },
            { "questions 72", "questions 71", "questions 73" }, { { 72, 1 }, { 72, 3 }, { 71, 2 }, { 73, 1 } });
        // Paper 71 comes first because of question 9, so question 4 also lands before 72001
        // although it is named last: the result is 71004, 71009, 72001.
        row("a repeated paper is read once", false, { { 71, 9 }, { 72, 1 }, { 71, 4 } },
            { "questions 71", "questions 72" }, { { 71, 4 }, { 71, 9 }, { 72, 1 } });
        // Paper 73 holds five questions, so 73006 matches nothing and is left out without an error
        // or a gap; 73002 still comes through.
        row("a question the paper lacks", false, { { 73, 6 }, { 73, 2 } }, { "questions 73" }, { { 73, 2 } });
        row("theory: three papers", true, { { 72, 3 }, { 71, 2 }, { 72, 1 } }, { "theory 72", "theory 71" },
            { { 72, 1 }, { 72, 3 }, { 71, 2 } });
    }
    void loadTopicQuestions()
    {
        QFETCH(bool, theory);
        QFETCH(QVariant, named);
        QFETCH(QStringList, reads);
        QFETCH(QVariant, expected);
        const NamedQuestions identifiers = named.value<NamedQuestions>();
        // The identifiers go into one list only and the other stays empty, so a loader using the
        // wrong list would read no paper and fail the comparison of reads.
        const Topic topic = theory ? topicOf(5, 7, "Cells", {}, identifiers) : topicOf(5, 7, "Cells", identifiers);
        TopicBankReader reader(1, _content->bank);
        // A limit of 100 is far above the four questions a row names at most, so it can't shape
        // these results; limitKeepsTheFirst covers it.
        LoadTopicQuestions load(reader, topic, 100);
        const std::vector<qint64> ids = theory ? gatheredIds(awaitTask(load.getTopicTheoryQuestionsByCourse()))
                                               : gatheredIds(awaitTask(load.getTopicQuestionsByCourse()));
        // Comparing the whole list checks the order of reading and also that no paper was read
        // twice or without need.
        QCOMPARE(_content->bank.reads, reads);
        QCOMPARE(ids, expected.value<std::vector<qint64>>());
    }

    // Several topics at once: each paper is read once, each topic keeps its own questions in its
    // own paper order and its own limit.
    void severalTopicsReadEachPaperOnce()
    {
        // The reader looks at this count when it is asked for the paper, so it has to be set
        // before the load. Thirty questions are enough for the limit of 20 to cut the last topic.
        _content->bank.objective[72] = 30;
        // Taken topic after topic, the papers first appear as 72, 71 (Cells) and then 73
        // (Membranes), which is the order of reads expected below. The later mentions of 71 and 72
        // must not cause another read.
        const std::vector<Topic> topics { topicOf(5, 7, "Cells", { { 72, 3 }, { 71, 2 } }),
                                          topicOf(6, 7, "Membranes", { { 71, 4 }, { 73, 1 }, { 72, 3 } }),
                                          topicOf(7, 7, "Enzymes", wholePaper(72, 30)) };
        TopicBankReader reader(1, _content->bank);
        LoadTopicQuestions load(reader, topics, 20);
        const std::vector<std::vector<Question>> perTopic = awaitTask(load.questionsPerTopic());
        QCOMPARE(_content->bank.reads, (QStringList { "questions 72", "questions 71", "questions 73" }));
        QCOMPARE(perTopic.size(), std::size_t(3));
        QCOMPARE(gatheredIds(perTopic[0]), (std::vector<qint64> { TopicBank::idOf(72, 3), TopicBank::idOf(71, 2) }));
        // Membranes keeps its own order 71, 73, 72, although the papers were read as 72, 71, 73:
        // sharing the reads must not reorder a topic.
        QCOMPARE(gatheredIds(perTopic[1]),
                 (std::vector<qint64> { TopicBank::idOf(71, 4), TopicBank::idOf(73, 1), TopicBank::idOf(72, 3) }));
        QCOMPARE(perTopic[2].size(), std::size_t(20));
        // Ending at 72020 shows that the limit keeps the start of the list. The topics before it
        // named only 2 and 3 questions and lose none, as the limit counts for each topic
        // separately.
        QCOMPARE(perTopic[2].back().id, TopicBank::idOf(72, 20));
    }

    void limitKeepsTheFirst_data()
    {
        QTest::addColumn<bool>("theory");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("kept");
        QTest::newRow("100 of 130") << false << qint64(100) << 100;
        // A limit of 0 switches the limit off rather than keeping nothing, so all 130 questions
        // remain.
        QTest::newRow("no limit") << false << qint64(0) << 130;
        QTest::newRow("theory: 100 of 130") << true << qint64(100) << 100;
    }
    void limitKeepsTheFirst()
    {
        QFETCH(bool, theory);
        QFETCH(qint64, limit);
        QFETCH(int, kept);
        // init() gives paper 72 only 12 theory questions; without raising that, the theory row
        // would never reach its limit of 100.
        _content->bank.theory[72] = 130;
        const NamedQuestions all = wholePaper(72, 130);
        const Topic topic = theory ? topicOf(5, 7, "Cells", {}, all) : topicOf(5, 7, "Cells", all);
        TopicBankReader reader(1, _content->bank);
        LoadTopicQuestions load(reader, topic, limit);
        const std::vector<qint64> ids = theory ? gatheredIds(awaitTask(load.getTopicTheoryQuestionsByCourse()))
                                               : gatheredIds(awaitTask(load.getTopicQuestionsByCourse()));
        // The size is compared first because front() and back() below need a non-empty list; a
        // mismatch ends the test before they run.
        QCOMPARE(int(ids.size()), kept);
        QCOMPARE(ids.front(), TopicBank::idOf(72, 1));
        // With ids rising by one within a paper, the right count and both ends (72001 and 72100
        // when 100 are kept) pin down that the first questions were kept.
        QCOMPARE(ids.back(), TopicBank::idOf(72, kept));
    }

    void rangeTaps_data()
    {
        QTest::addColumn<QString>("taps");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("nothing") << ""
                                 << ""
                                 << "...";
        QTest::newRow("11 - 20 then 1 - 10") << "t10 t0"
                                             << "11 - 20, 1 - 10"
                                             << "xx.";
        // The second tap on 11 - 20 removes it and leaves 1 - 10 where it was, so unticking
        // doesn't disturb the other ranges.
        QTest::newRow("a tile again unticks it") << "t10 t0 t10"
                                                 << "1 - 10"
                                                 << "x..";
        QTest::newRow("all on") << "all"
                                << "all 1 - 25"
                                << "xxx";
        QTest::newRow("all on and off") << "all all"
                                        << ""
                                        << "...";
        // The two earlier ranges give way to the single range 1 - 25. Had they stayed beside it,
        // questions 1 - 10 and 21 - 25 would be covered twice.
        QTest::newRow("all replaces the tiles") << "t20 t0 all"
                                                << "all 1 - 25"
                                                << "xxx";
        // Every tile but the tapped one stays ticked, none twice.
        QTest::newRow("a tile while all is on") << "all t10"
                                                << "1 - 10, 21 - 25"
                                                << "x.x";
        // The single range for all is split into the remaining tiles, which come in tile order
        // because none of them was tapped individually.
        QTest::newRow("the first tile while all is on") << "all t0"
                                                        << "11 - 20, 21 - 25"
                                                        << ".xx";
    }
    void rangeTaps()
    {
        QFETCH(QString, taps);
        QFETCH(QString, ranges);
        QFETCH(QString, ticked);
        // The rows rely on 25 questions: tiles start at positions 0, 10 and 20, and the last one
        // holds just five.
        TopicRangeSelection selection(25);
        tapRanges(selection, taps);
        QCOMPARE(rangesText(selection), ranges);
        QCOMPARE(tickedText(selection), ticked);
    }

    // The last tile ends at the number of questions, not at a full ten. Exactly 10 must not add an
    // empty second tile, and 0 gives no tile.
    void tilesOfTen_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("25") << 25 << QStringList { "1 - 10", "11 - 20", "21 - 25" };
        QTest::newRow("23") << 23 << QStringList { "1 - 10", "11 - 20", "21 - 23" };
        QTest::newRow("10") << 10 << QStringList { "1 - 10" };
        QTest::newRow("none") << 0 << QStringList {};
    }
    void tilesOfTen()
    {
        QFETCH(int, count);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (const TopicRangeSelection::Tile &tile : TopicRangeSelection(count).tiles())
            shown << tile.label();
        QCOMPARE(shown, labels);
    }

    // 25 and 130 questions on the real page: the tiles, the all tile up to 100, ticking by
    // pointer; "Start topic practice" replaces the page with a "topic-practice" exam of the
    // ticked questions in the order ticked, with the page's options.
    void objectiveStart()
    {
        // The topic names 25 of the 40 questions in paper 71, so the count shown on the page has
        // to come from the topic and not from the paper.
        const Topic cells = topicOf(5, 7, "Cells", wholePaper(71, 25));
        const Topic genetics = topicOf(6, 7, "Genetics", wholePaper(72, 130));
        TopicPracticePageController *controller = openRanges({ cells, genetics }, false);
        QVERIFY(controller);
        QCOMPARE(controller->title(), QStringLiteral("Biology"));
        QQuickItem *first = item("topicSelector_0");
        QQuickItem *second = item("topicSelector_1");
        QVERIFY(first && second);
        QCOMPARE(itemNamed(first, "topicCount")->property("text").toString(), QStringLiteral("25 questions available"));
        QCOMPARE(itemNamed(second, "topicCount")->property("text").toString(),
                 QStringLiteral("100 questions available"));
        QCOMPARE(itemNamed(second, "allTile")->property("label").toString(), QStringLiteral("Select all 1 - 100"));
        QCOMPARE(itemsNamed(second, "rangeTile_91 - 100").size(), 1);
        // The 130 named questions are cut to 100 before the tiles are made, hence ten tiles of ten
        // and 91 - 100 as the last.
        QCOMPARE(selector(controller, 1)->tiles().size(), 10);
        QCOMPARE(selector(controller, 1)->tiles().last().toMap().value("label").toString(), QStringLiteral("91 - 100"));

        // 11 - 20 is ticked before 1 - 10 on purpose: only then does the exam's order tell the
        // order of ticking from the order of numbers.
        click(itemNamed(first, "rangeTile_11 - 20"));
        click(itemNamed(first, "rangeTile_1 - 10"));
        QCOMPARE(itemNamed(first, "rangeTile_11 - 20")->property("ticked").toBool(), true);
        click(itemNamed(second, "rangeTile_91 - 100"));
        shoot(QStringLiteral("topic_practice_light"));
        Theme::instance().setMode(Theme::Dark);
        shoot(QStringLiteral("topic_practice_dark"));
        // The theme is a singleton that outlives this test, so light mode is restored for the
        // pages and pictures that follow.
        Theme::instance().setMode(Theme::Light);

        // openRanges returns the base type shared by both pages, while the exam options are
        // reached through the objective page's controller.
        auto *objective = qobject_cast<PrepareTopicPracticePageController *>(controller);
        QVERIFY(objective);
        objective->options()->setMode(QStringLiteral("study"));
        // Shuffling has to be off, because the ids are compared below in exact order.
        objective->options()->setShuffle(false);
        objective->options()->setDuration(45);
        objective->options()->setUsername(QStringLiteral("Ada"));
        click(item("startExamButton"));
        // The exam page may open only after the event loop has run, so the route is polled instead
        // of read once.
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        // Keeping the shared pointer in a local holds the exam alive for the reference to its
        // subject taken below.
        const std::shared_ptr<Exam> exam = topArgument().value<ExamPageDto>().exam;
        QVERIFY(exam);
        QCOMPARE(exam->examType, QStringLiteral("topic-practice"));
        QCOMPARE(exam->exam_courses.size(), std::size_t(1));
        const ExamCourse &subject = exam->exam_courses.front();
        // The exam is drawn from papers 71 and 72, so its subject names no single paper.
        QVERIFY(!subject.course_session);
        QCOMPARE(subject.course.id, qint64(7));
        QCOMPARE(subject.num_of_questions, qint64(30));
        // Builds 71011 to 71020, 71001 to 71010 and 72091 to 72100: topics in the order chosen,
        // and ranges within a topic in the order ticked, 30 questions in all.
        std::vector<qint64> expected;
        for (int i = 11; i <= 20; ++i)
            expected.push_back(TopicBank::idOf(71, i));
        for (int i = 1; i <= 10; ++i)
            expected.push_back(TopicBank::idOf(71, i));
        for (int i = 91; i <= 100; ++i)
            expected.push_back(TopicBank::idOf(72, i));
        QCOMPARE(gatheredIds(*subject.questions), expected);
        QCOMPARE(subject.questionActivities->size(), std::size_t(30));
        QCOMPARE(exam->mode, QStringLiteral("study"));
        QCOMPARE(exam->duration, qint64(45));
        QCOMPARE(exam->username, QStringLiteral("Ada"));
        QVERIFY(exam->reference.startsWith("exam-"));
        // The range page gave way: back from the exam is the topic choice.
        const QStringList names = Router::instance().routeNames();
        QCOMPARE(names.mid(names.size() - 2), (QStringList { "/select-practice-topic-page", "/exam-page" }));
    }

    // A question named by two chosen topics is asked once, where it first comes; shuffle is
    // honoured.
    void aQuestionInTwoTopicsIsAskedOnce()
    {
        const Topic cells = topicOf(5, 7, "Cells", wholePaper(73, 5));
        const Topic membranes = topicOf(6, 7, "Membranes", { { 73, 4 }, { 71, 1 }, { 73, 5 } });
        TopicPracticePageController *controller = openRanges({ cells, membranes }, false);
        QVERIFY(controller);
        // Ticking everything gathers 5 + 3 = 8 entries. 73004 and 73005 are in both topics and
        // count where Cells brings them, which leaves six questions with 71001 at the end.
        selector(controller, 0)->toggleAll();
        selector(controller, 1)->toggleAll();
        controller->start();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-page"));
        const ExamCourse &subject = topArgument().value<ExamPageDto>().exam->exam_courses.front();
        // Membranes reads paper 71 after 73: its list is 73004, 73005, 71001 in paper order.
        QCOMPARE(gatheredIds(*subject.questions), (std::vector<qint64> { 73001, 73002, 73003, 73004, 73005, 71001 }));
        QCOMPARE(subject.num_of_questions, qint64(6));
        // Paper 73, which both topics name, was read once for the whole choice.
        QCOMPARE(_content->bank.reads.filter(QStringLiteral("questions")),
                 (QStringList { "questions 73", "questions 71" }));
    }

    void nothingTickedStartsNothing_data()
    {
        QTest::addColumn<bool>("theory");
        QTest::addColumn<bool>("emptyTopic");
        QTest::newRow("objective, nothing ticked") << false << false;
        QTest::newRow("objective, a topic without questions") << false << true;
        QTest::newRow("theory, nothing ticked") << true << false;
    }
    void nothingTickedStartsNothing()
    {
        QFETCH(bool, theory);
        QFETCH(bool, emptyTopic);
        // The filled topic names its twelve questions in both lists, so the same topic serves the
        // objective and the theory row.
        const Topic topic = emptyTopic ? topicOf(9, 7, "Nothing yet", {})
                                       : topicOf(5, 7, "Cells", wholePaper(71, 12), wholePaper(71, 12));
        TopicPracticePageController *controller = openRanges({ topic }, theory);
        QVERIFY(controller);
        if (emptyTopic) {
            // Its all tile says there is nothing to tick.
            click(itemNamed(item("topicSelector_0"), "allTile"));
            QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                     QStringLiteral("Sorry: There are not questions for this topic yet"));
        }
        const int depth = Router::instance().depth();
        // The spy is created after the all tile was clicked, so that tile's own message isn't
        // counted and the one message expected below belongs to the start button.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        click(item("startExamButton"));
        // The press is answered at once: the refusal is said where the exam would have opened.
        QCOMPARE(messages.count(), 1);
        QCOMPARE(MessageService::instance().lastMessage().value("message").toString(),
                 QStringLiteral("You have to select some questions to start"));
        QCOMPARE(Router::instance().depth(), depth);
    }

    // "Continue to theory setup" replaces the page with "/prepare-theory-exam-page" and a dto
    // whose one subject carries exactly the ticked theory questions in the order ticked.
    void theoryHandsOverTheGatheredQuestions()
    {
        const Topic cells = topicOf(5, 7, "Cells", {}, wholePaper(71, 23));
        const Topic genetics = topicOf(6, 7, "Genetics", {}, wholePaper(72, 12));
        _state->user = User(QStringLiteral("Ada Obi"), QStringLiteral("0802"), QStringLiteral("ada@example.com"));
        // The full name and the username differ, so the comparison with "ada" below shows which of
        // the two the dto carries.
        _state->user->username = QStringLiteral("ada");
        TopicPracticePageController *controller = openRanges({ cells, genetics }, true);
        QVERIFY(controller);
        QQuickItem *first = item("topicSelector_0");
        QVERIFY(first);
        QCOMPARE(itemNamed(first, "topicCount")->property("text").toString(),
                 QStringLiteral("23 theory questions available"));
        QVERIFY(!itemNamed(first, "loadMoreButton", ItemVisibility::VisibleOnly));
        QVERIFY(!item("prepareExamComponent"));
        // The short last tile is ticked first: it must add just questions 21 to 23, and they must
        // stay ahead of 1 to 10.
        click(itemNamed(first, "rangeTile_21 - 23"));
        click(itemNamed(first, "rangeTile_1 - 10"));
        selector(controller, 1)->toggleAll();
        shoot(QStringLiteral("theory_topic_practice_light"));
        Theme::instance().setMode(Theme::Dark);
        shoot(QStringLiteral("theory_topic_practice_dark"));
        Theme::instance().setMode(Theme::Light);
        QCOMPARE(item("startExamButton")->property("label").toString(), QStringLiteral("Continue to theory setup"));
        click(item("startExamButton"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-theory-exam-page"));
        const auto dto = topArgument().value<std::shared_ptr<ExamPrepareDto>>();
        QVERIFY(dto);
        QCOMPARE(dto->exam_content_id, qint64(1));
        QCOMPARE(dto->username, QStringLiteral("ada"));
        QCOMPARE(dto->examCourses.size(), std::size_t(1));
        const ExamCourse &subject = dto->examCourses.front();
        // The expected list is 3 + 10 + 12 = 25 questions: 71021 to 71023, 71001 to 71010, then
        // all of paper 72's theory questions.
        std::vector<qint64> expected;
        for (int i = 21; i <= 23; ++i)
            expected.push_back(TopicBank::idOf(71, i));
        for (int i = 1; i <= 10; ++i)
            expected.push_back(TopicBank::idOf(71, i));
        for (int i = 1; i <= 12; ++i)
            expected.push_back(TopicBank::idOf(72, i));
        // Checked before it is dereferenced below, so an absent list fails the test instead of
        // crashing it.
        QVERIFY(subject.theoryQuestions);
        QCOMPARE(gatheredIds(*subject.theoryQuestions), expected);
        QCOMPARE(subject.num_of_questions, qint64(expected.size()));
        QVERIFY(subject.course_session);
        // Unlike the objective exam, the handed-over subject does name a paper, here 71, even
        // though twelve of its questions come from paper 72.
        QCOMPARE(subject.course_session->id, qint64(71));
        const QStringList names = Router::instance().routeNames();
        QCOMPARE(names.mid(names.size() - 2),
                 (QStringList { "/select-practice-topic-page", "/prepare-theory-exam-page" }));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output is included at the
// end, where the class is already complete.
BP_TEST_MAIN(TestTopicPractice)
#include "test_topic_practice.moc"
