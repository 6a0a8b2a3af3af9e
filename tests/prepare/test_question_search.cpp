// The offline search: the scan and its texts (letter case, the 60-hit cap, snippets, the kept texts)
// and the real search page driven by its text field on fake timers (the pause before a search,
// stale answers, the content-type switch, a failed search).

#include "question_bank.h"
#include "prepare_test_support.h"
#include "contrast_ratio.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "screenshots.h"
#include "test_registry.h"

#include "content/readers/content_files.h"
#include "core/theme/app_theme.h"
#include "model/packages/exam_content.h"
#include "model/page_args/question_search_result.h"
#include "prepare/prepare_readers.h"
#include "prepare/search/question_search_controller.h"
#include "prepare/search/question_search_service.h"
#include "prepare/search/search_text.h"
#include "prepare/study/route_argument.h"
#include "fake_time.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <qcoro/qcorotask.h>

using namespace banktest;

namespace {

// Runs the search to its end on the event loop.
std::vector<QuestionSearchResult> searchNow(const QuestionSearchService &service, const QString &query,
                                            QuestionSearchContentType type = QuestionSearchContentType::questions,
                                            std::optional<Course> course = std::nullopt)
{
    // The optional tells a finished search without hits from one that has not ended, which an
    // empty vector alone could not.
    std::optional<std::vector<QuestionSearchResult>> out;
    std::exception_ptr error;
    // The lambda is a named local on purpose: the coroutine reaches its captures through the
    // lambda object, so that object must live until the coroutine is done.
    auto run = [&]() -> QCoro::Task<void> {
        try {
            out = co_await service.search(type, std::move(course), query);
        } catch (...) {
            // An exception is carried out of the coroutine and thrown again in the caller, so a
            // failed search fails the test instead of looking like a search without hits.
            error = std::current_exception();
        }
    };
    QCoro::Task<void> task = run();
    (void)QTest::qWaitFor([&] { return out.has_value() || error; }, 10000);
    if (error)
        std::rethrow_exception(error);
    // If the ten seconds pass without an answer, the caller gets an empty list.
    return out.value_or(std::vector<QuestionSearchResult> {});
}

QStringList hitTitles(const std::vector<QuestionSearchResult> &hits)
{
    // Keeps the order of the hits, so comparing the titles also checks the order in which the scan
    // found them.
    QStringList out;
    for (const QuestionSearchResult &hit : hits)
        out << hit.title;
    return out;
}

// A question whose searchable text is exactly text (empty options: six blanks follow it).
Question bareQuestion(qint64 id, qint64 paperId, const QString &text)
{
    // The question number is the last three digits of the id, so 101001 becomes No. 1.
    return Question(id, paperId, text, id % 1000, QString(), QString(), QString(), QString(), QStringLiteral("A"));
}

}

// Checks the search without a page. The text functions are called directly with literal input, and
// the scan runs through searchNow() against a bank of subjects, papers and questions that each
// test fills for itself on the stack. Because every test has its own bank and its own service,
// texts kept by one service cannot reach another test, and the bank's record of calls shows
// exactly what that test read.
class TestQuestionSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchableTexts()
    {
        // The expected text shows the order in which the parts are joined: the question, the
        // options from first to fifth, then the explanation. Tags are gone and the index is a
        // lowered digit.
        Question q = question(1, 10, 1, QStringLiteral("<p>Which <b>gas</b>?</p>"));
        q.option_e = QStringLiteral("<i>fifth</i>");
        q.answer_meta = QStringLiteral("<p>Because H<sub>2</sub></p>");
        QCOMPARE(searchtext::questionText(q), QStringLiteral("Which gas? first second third fourth fifth Because H₂"));
        Topic t = topic(5, 1, QStringLiteral("Rates"), QStringLiteral("<h1>Rate</h1> of <em>reaction</em>"));
        // The double blank stays, because joining the parts does not collapse whitespace. That
        // happens later, when a snippet is cut.
        QCOMPARE(searchtext::topicText(t), QStringLiteral("Rates  Rate of reaction"));
        // A "<" that never closes stays.
        QCOMPARE(searchtext::removeTags(QStringLiteral("x < 3 and <b>y</b>")), QStringLiteral("x y"));
        // A tag runs from the first "<" to the next ">", whatever lies between. Here "<b<c>" goes
        // as one tag and leaves "ad". In the line above, "< 3 and <b>" goes the same way and
        // leaves "x y". Without any ">" after it, as in the next line, the "<" is plain text.
        QCOMPARE(searchtext::removeTags(QStringLiteral("a<b<c>d")), QStringLiteral("ad"));
        QCOMPARE(searchtext::removeTags(QStringLiteral("x < 3")), QStringLiteral("x < 3"));
    }

    // Stripped text keeps powers and indices readable and the words of two blocks apart.
    void strippedTextStaysReadable_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("powers in superscript digits") << "Simplify 3<sup>2</sup> × 3<sup>3</sup>"
                                                      << "Simplify 3² × 3³";
        QTest::newRow("a worked equation") << "h<sup>2</sup>=5<sup>2</sup>+12<sup>2</sup>=169"
                                           << "h²=5²+12²=169";
        // Tag names match in any letter case, and brackets and the minus sign have raised forms
        // too.
        QTest::newRow("a negative power in brackets") << "10<SUP>(-3)</SUP> m"
                                                      << "10⁽⁻³⁾ m";
        // When a power cannot be raised as a whole, it is written after "^". Several characters
        // get brackets so that the extent of the power stays clear, and a single one goes without:
        // "^(x+y)" but "^k".
        QTest::newRow("a power with no raised form") << "e<sup>x+y</sup> and 2<sup>k</sup>"
                                                     << "e^(x+y) and 2^k";
        QTest::newRow("a formula's index") << "H<sub>2</sub>SO<sub>4</sub>"
                                           << "H₂SO₄";
        // Blanks inside the tag are trimmed before the brackets are put round it, so " rms "
        // becomes "_(rms)".
        QTest::newRow("an index with no lowered form") << "V<sub> rms </sub> = V<sub>0</sub>/√2"
                                                       << "V_(rms) = V₀/√2";
        // The inner tags are removed before the power is raised, otherwise their letters would
        // count as part of it.
        QTest::newRow("markup inside a power") << "x<sup><i>n</i></sup>"
                                               << "xⁿ";
        // The end of a block leaves one blank, without which "triangle" and "The" would run
        // together and a search could match across the join.
        QTest::newRow("paragraphs apart") << "<p>ABC is a right-angled triangle</p><p>The hypotenuse is 13</p>"
                                          << "ABC is a right-angled triangle The hypotenuse is 13";
        QTest::newRow("line breaks, items and cells apart")
            << "one<br/>two<ul><li>three</li><li>four</li></ul><table><tr><td>5</td><td>6</td></tr></table>"
            << "one two three four 5 6";
        // Inline tags leave no blank, so a word that is partly bold stays one word and can still
        // be found.
        QTest::newRow("inline markup joins nothing") << "<b>gas</b>es in <span>air</span>"
                                                     << "gases in air";
        // The blank for a closed block is left out where one already follows.
        QTest::newRow("no second blank beside one") << "<p>Rate</p> of"
                                                    << "Rate of";
        // Without a closing tag there is no telling where the power ends, so the tag is dropped
        // and the digit stays as it was.
        QTest::newRow("a power left open stays as it is") << "x<sup>2"
                                                          << "x2";
    }
    void strippedTextStaysReadable()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(searchtext::removeTags(html), text);
    }

    // A question's snippet shows what its stripped text holds.
    void snippetOfAQuestionWithPowers()
    {
        Question q = bareQuestion(7, 10,
                                  QStringLiteral("<p>In the triangle</p><p>The sides are h, 5 and 12 with "
                                                 "h<sup>2</sup>=5<sup>2</sup>+12<sup>2</sup>=169</p>"));
        const QString text = searchtext::questionText(q);
        // The position must come from the same stripped text that is cut. A position found in the
        // HTML would be too far along, because the tags before the match would count.
        const QString shown = searchtext::snippet(text, searchtext::find(text, QStringLiteral("triangle")));
        QCOMPARE(shown, QStringLiteral("In the triangle The sides are h, 5 and 12 with h²=5²+12²=169"));
    }

    void snippets_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("expected");
        // The expected pieces are cut from the same repeating alphabet that the test builds its
        // text from, so a window that is off by one shows other letters.
        QString hundred;
        for (int i = 0; i < 100; ++i)
            hundred += QChar(u'a' + i % 26);
        // The window reaches 70 characters before the match and 170 from it onwards. For 30 of
        // 100, both ends fall outside the text, so the whole text is shown without dots.
        QTest::newRow("match at 30 of 100: the whole text") << 100 << 30 << hundred;
        QString thousand;
        for (int i = 0; i < 1000; ++i)
            thousand += QChar(u'a' + i % 26);
        // 500 - 70 = 430 is the first character and 500 + 170 = 670 is the first one left out,
        // which makes 240 characters. Text is cut on both sides, so both get dots.
        QTest::newRow("match at 500 of 1000: 430 to 669")
            << 1000 << 500 << (QStringLiteral("... ") + thousand.mid(430, 240) + QStringLiteral(" ..."));
        QTest::newRow("match at 0: no lead") << 1000 << 0 << (thousand.left(170) + QStringLiteral(" ..."));
        // The window starts at 990 - 70 = 920 and would end at 1160, past the text, so there are
        // dots only in front.
        QTest::newRow("match near the end: no tail") << 1000 << 990 << (QStringLiteral("... ") + thousand.mid(920));
        // 5000 is pulled back to the length of 100, and the window then starts at 100 - 70 = 30.
        QTest::newRow("a position past the end is clamped")
            << 100 << 5000 << (QStringLiteral("... ") + hundred.mid(30));
    }
    void snippets()
    {
        QFETCH(int, length);
        QFETCH(int, at);
        QFETCH(QString, expected);
        QString text;
        for (int i = 0; i < length; ++i)
            text += QChar(u'a' + i % 26);
        QCOMPARE(searchtext::snippet(text, at), expected);
    }

    void snippetCollapsesWhitespace()
    {
        // Runs of blanks, line breaks and tabs become one blank, and the ends are trimmed.
        QCOMPARE(searchtext::snippet(QStringLiteral("  one\n\n two\t three   "), 2), QStringLiteral("one two three"));
    }

    void highlight_data()
    {
        QTest::addColumn<QString>("snippet");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("expected");
        // The query is trimmed and matched in any letter case, but the marked letters are the
        // snippet's own: "zINC" marks "Zinc".
        QTest::newRow("keeps the snippet's letters")
            << "The Zinc granules"
            << "  zINC "
            << "The <span style=\"font-weight:800; color:#111; background-color:#eee\">Zinc</span> granules";
        // The snippet's own text is escaped while the span around the match is not, so a "<" in a
        // question shows as a character and does not start a tag.
        QTest::newRow("escapes the text")
            << "a<b & zinc"
            << "zinc"
            << "a&lt;b &amp; <span style=\"font-weight:800; color:#111; background-color:#eee\">zinc</span>";
        // The scan can find a double blank in the full text, but the snippet has been collapsed to
        // single blanks. The query is then not in it, and the snippet comes back unmarked.
        QTest::newRow("a double blank is not in the collapsed snippet") << "zinc granules"
                                                                        << "zinc  granules"
                                                                        << "zinc granules";
    }
    void highlight()
    {
        QFETCH(QString, snippet);
        QFETCH(QString, query);
        QFETCH(QString, expected);
        QCOMPARE(searchtext::highlight(snippet, query, QStringLiteral("#111"), QStringLiteral("#eee")), expected);
    }

    void scan_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // Hits come by subject, then paper, then question number, and each title is built from
        // those three.
        const QStringList zinc { "CHEM - 2019 - No. 1", "CHEM - 2019 - No. 3", "CHEM - 2020 - No. 1",
                                 "PHY - 2018 - No. 2" };
        // At least two characters must be left after trimming. The next row shows that blanks do
        // not count towards them.
        QTest::newRow("one character runs nothing") << "z" << QStringList();
        QTest::newRow("blanks around one character run nothing") << "   z   " << QStringList();
        QTest::newRow("small letters") << "zinc" << zinc;
        QTest::newRow("capitals find the same hits") << "ZINC" << zinc;
        QTest::newRow("blanks around the query are trimmed") << "  Zinc " << zinc;
        // The helper gives every question the same option texts, so all six questions match,
        // including the one about motion that no other row finds.
        QTest::newRow("an option matches")
            << "second" << QStringList { "CHEM - 2019 - No. 1", "CHEM - 2019 - No. 2", "CHEM - 2019 - No. 3",
                                         "CHEM - 2020 - No. 1", "PHY - 2018 - No. 1",  "PHY - 2018 - No. 2" };
        QTest::newRow("the explanation matches") << "because" << QStringList { "CHEM - 2019 - No. 2" };
        // The second question's answer is "AB" and no other text in the bank contains "ab", so a
        // hit here could come only from the answer.
        QTest::newRow("the answer letter is not searched") << "ab" << QStringList();
        // Only the 2020 question has two blanks between the words. "zinc granules" in the 2019
        // paper has one and does not match.
        QTest::newRow("a double blank matches literally") << "zinc  granules" << QStringList { "CHEM - 2020 - No. 1" };
    }
    void scan()
    {
        QuestionBank<PrepareReaders> fixture;
        Bank &bank = fixture.bank;
        bank.courses = { course(1, "CHEM"), course(2, "PHY") };
        bank.papers[1] = { paper(101, 1, "2019"), paper(102, 1, "2020") };
        bank.papers[2] = { paper(201, 2, "2018") };
        Question explained = question(101002, 101, 2, QStringLiteral("Acids"));
        explained.answer_meta = QStringLiteral("<p>Because of the proton</p>");
        explained.answer = QStringLiteral("AB");
        bank.questions[101] = { question(101001, 101, 1, QStringLiteral("<p>Zinc and acid</p>")), explained,
                                question(101003, 101, 3, QStringLiteral("zinc granules")) };
        bank.questions[102] = { question(102001, 102, 1, QStringLiteral("ZINC  granules")) };
        bank.questions[201] = { question(201001, 201, 1, QStringLiteral("Motion")),
                                question(201002, 201, 2, QStringLiteral("zinc rod")) };
        // The id given to the service comes back as examContentId on every hit.
        QuestionSearchService service(3);
        QFETCH(QString, query);
        const std::vector<QuestionSearchResult> hits = searchNow(service, query);
        QTEST(hitTitles(hits), "expected");
        // Each hit carries its question, paper and subject. Rows that expect no hits pass this
        // loop without a check.
        for (const QuestionSearchResult &hit : hits) {
            QCOMPARE(hit.type, QuestionSearchResultType::question);
            QCOMPARE(hit.examContentId, 3);
            QVERIFY(hit.question && hit.courseSession);
            QCOMPARE(hit.courseTitle, hit.course.course_code + " title");
        }
    }

    void capStopsTheScan()
    {
        QuestionBank<PrepareReaders> fixture;
        Bank &bank = fixture.bank;
        bank.courses = { course(1, "CHEM"), course(2, "PHY") };
        bank.papers[1] = { paper(101, 1, "2019"), paper(102, 1, "2020"), paper(103, 1, "2021") };
        bank.papers[2] = { paper(201, 2, "2018") };
        // Four papers of 40 matching questions make 160 possible hits, well above the cap of 60.
        for (qint64 p : { 101, 102, 103, 201 })
            for (int i = 1; i <= 40; ++i)
                bank.questions[p].push_back(question(p * 1000 + i, p, i, QStringLiteral("zinc %1").arg(i)));
        QuestionSearchService service(3);
        const std::vector<QuestionSearchResult> hits = searchNow(service, QStringLiteral("zinc"));
        QCOMPARE(int(hits.size()), 60);
        QCOMPARE(hits.front().title, QStringLiteral("CHEM - 2019 - No. 1"));
        // The cap falls inside the second paper: 40 hits from 2019 fill indexes 0 to 39, and the
        // remaining 20 end at No. 20 of 2020.
        QCOMPARE(hits[39].title, QStringLiteral("CHEM - 2019 - No. 40"));
        QCOMPARE(hits[40].title, QStringLiteral("CHEM - 2020 - No. 1"));
        QCOMPARE(hits.back().title, QStringLiteral("CHEM - 2020 - No. 20"));
        // The second subject is never read.
        QVERIFY(!bank.calls.contains(QStringLiteral("papers 2")));
        // Papers are read as the scan reaches them, not all beforehand, so stopping at the cap
        // also spares the reads.
        QVERIFY(!bank.calls.contains(QStringLiteral("questions 201")));
    }

    void longerLowerCaseKeepsTheSnippet()
    {
        // "İ" lower-cases to two characters: the match must still be placed in the original text.
        QuestionBank<PrepareReaders> fixture;
        Bank &bank = fixture.bank;
        bank.courses = { course(1, "TUR") };
        bank.papers[1] = { paper(101, 1, "2019") };
        // The match stands at 301 in the original text, after 300 letters and a blank. In the
        // lower-cased text it stands at 601, and a snippet cut there would miss the word
        // altogether.
        const QString text = QString(300, QChar(0x0130)) + QStringLiteral(" needle ") + QString(300, QLatin1Char('x'));
        bank.questions[101] = { bareQuestion(101001, 101, text) };
        QuestionSearchService service(3);
        const std::vector<QuestionSearchResult> hits = searchNow(service, QStringLiteral("NEEDLE"));
        QCOMPARE(int(hits.size()), 1);
        // The window runs from 301 - 70 = 231 up to 471. It holds the 69 letters from 231 to 299,
        // then " needle " from 300 to 307, then the 163 letters from 308 to 470.
        const QString expected = QStringLiteral("... ") + QString(69, QChar(0x0130)) + QStringLiteral(" needle ")
            + QString(163, QLatin1Char('x')) + QStringLiteral(" ...");
        QCOMPARE(hits.front().snippet, expected);
    }

    void topicsAreSearched()
    {
        QuestionBank<PrepareReaders> fixture;
        Bank &bank = fixture.bank;
        bank.courses = { course(1, "CHEM") };
        // Without a title, the subject's code has to stand in for it in the hit.
        bank.courses.front().course_title.reset();
        // The word is in this topic's description only, so finding it shows that the description
        // is searched along with the title and body.
        Topic described = topic(12, 1, QStringLiteral("Salts"));
        described.description = QStringLiteral("Neutral salts and their rates");
        bank.topics[1] = { topic(11, 1, QStringLiteral("Rates of reaction"), QStringLiteral("<p>Fast and slow</p>")),
                           described,
                           topic(13, 1, QStringLiteral("Metals"), QStringLiteral("<p>Zinc is a metal</p>")) };
        QuestionSearchService service(3);
        const auto hits = searchNow(service, QStringLiteral("rates"), QuestionSearchContentType::studyMaterials);
        QCOMPARE(hitTitles(hits), (QStringList { "Rates of reaction", "Salts" }));
        QCOMPARE(hits.front().type, QuestionSearchResultType::topic);
        QCOMPARE(hits.front().courseTitle, QStringLiteral("CHEM")); // no title: the code
        QCOMPARE(hits.front().topic->id, 11);
        // One subject only.
        const Course physics = course(2, "PHY");
        // The first subject still has two matching topics, so a single hit shows that the search
        // kept to the subject it was given.
        bank.courses.push_back(physics);
        bank.topics[2] = { topic(21, 2, QStringLiteral("Rates in physics")) };
        QCOMPARE(
            hitTitles(searchNow(service, QStringLiteral("rates"), QuestionSearchContentType::studyMaterials, physics)),
            QStringList { "Rates in physics" });
    }

    void textsAreKeptUntilContentChanges()
    {
        QuestionBank<PrepareReaders> fixture;
        Bank &bank = fixture.bank;
        bank.courses = { course(1, "CHEM") };
        bank.papers[1] = { paper(101, 1, "2019") };
        bank.questions[101] = { question(101001, 101, 1, QStringLiteral("zinc")) };
        QuestionSearchService service(3);
        QCOMPARE(searchNow(service, QStringLiteral("zinc")).size(), std::size_t(1));
        // The count is of reads from the bank, so it shows whether the second search used the
        // texts kept by the first.
        QCOMPARE(int(bank.calls.count(QStringLiteral("questions 101"))), 1);
        // A later query reads nothing again.
        QCOMPARE(searchNow(service, QStringLiteral("first")).size(), std::size_t(1));
        // "first" is an option text of the same question. The search finds it in the kept text
        // although the query is a new one.
        QCOMPARE(int(bank.calls.count(QStringLiteral("questions 101"))), 1);
        // New content: read again, and its new texts are found.
        bank.questions[101].push_back(question(101002, 101, 2, QStringLiteral("zinc again")));
        // The new question is already in the bank, but the service goes on using its kept texts
        // until it is told that the content has changed.
        ContentFiles::contentChanged();
        QCOMPARE(searchNow(service, QStringLiteral("zinc")).size(), std::size_t(2));
        // Two reads in all: one before the change and one after it.
        QCOMPARE(int(bank.calls.count(QStringLiteral("questions 101"))), 2);
    }
};

// The real page: its text field, switch and status line, on fake timers.
class TestQuestionSearchPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuestionBank<PrepareReaders>> _fixture;
    // The pause before a search runs on these timers and passes only through advance(). Reads and
    // scans run in real time, so the tests advance for the pause and wait on a signal for the
    // answer.
    std::unique_ptr<FakeTimerFactory> _timers;
    std::unique_ptr<QmlView> _root;

    // Opens the page and waits until its subjects are listed. It gives null if another page is on
    // top or the loading does not end, so callers check the pointer first.
    QuestionSearchController *open()
    {
        ExamContent content;
        content.id = 3;
        content.exam_name = QStringLiteral("WAEC");
        Router::instance().push(QStringLiteral("/question-search-page"), QVariant::fromValue(content));
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("questionSearchPage"))
            return nullptr;
        auto *controller = page->property("controller").value<QuestionSearchController *>();
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }, 10000))
            return nullptr;
        return controller;
    }
    void type(const QString &text)
    {
        // Sets the field's text in one step, as if the whole text had been typed at once. Each
        // call counts as one change and starts the pause anew.
        QObject *field = findDeep(_root->root(), QStringLiteral("searchField"));
        QVERIFY(field);
        field->setProperty("text", text);
    }
    // Counts how often the subjects were listed. Opening the page lists them once and a search
    // lists them again, so tests compare with the count taken after open().
    int listings() const { return int(_fixture->bank.calls.count(QStringLiteral("courses"))); }

private slots:
    void init()
    {
        _fixture = std::make_unique<QuestionBank<PrepareReaders>>();
        Bank &bank = _fixture->bank;
        bank.courses = { course(1, "CHEM"), course(2, "PHY") };
        bank.papers[1] = { paper(101, 1, "2019") };
        // "zinc" matches two questions and one topic, and "copper" matches one question. The
        // result counts in the tests below rest on this.
        bank.questions[101] = { question(101001, 101, 1, QStringLiteral("zinc and acid")),
                                question(101002, 101, 2, QStringLiteral("zinc granules")),
                                question(101003, 101, 3, QStringLiteral("copper")) };
        bank.topics[1] = { topic(11, 1, QStringLiteral("Zinc metal"), QStringLiteral("<p>zinc</p>")) };
        // The timers are made before the app root, so that the page's pause runs on them from the
        // start.
        _timers = std::make_unique<FakeTimerFactory>();
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The page goes first, so it cannot start another search while the reads under way are
        // waited for. The bank goes last because those reads still use it.
        _root.reset();
        // Reads still under way end before their content goes.
        QTRY_COMPARE(_fixture->bank.underWay, 0);
        _timers.reset();
        _fixture.reset();
    }

    void oneCharacterRunsNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one character") << "z";
        QTest::newRow("blanks around one") << "  z  ";
    }
    void oneCharacterRunsNothing()
    {
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        // Taken after the page has opened, because the opening itself lists the subjects.
        const int before = listings();
        QFETCH(QString, text);
        type(text);
        QCOMPARE(controller->statusText(), QString());
        QCOMPARE(controller->body(), QStringLiteral("prompt"));
        // No timer is running at all: too short a query does not even start the pause.
        QCOMPARE(_timers->activeTimers(), 0);
        // Well past the 450 ms after which a longer query would search.
        _timers->advance(std::chrono::milliseconds(1000));
        // A search would have begun as the time passed.
        QVERIFY(!controller->searching());
        QCOMPARE(listings(), before);
    }

    void typingWithinThePauseSearchesOnce()
    {
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        const int before = listings();
        // The spy stands before the first typing, so a search that came too early would be
        // counted.
        QSignalSpy finished(controller, &QuestionSearchController::searchFinished);
        type(QStringLiteral("zi"));
        QCOMPARE(controller->statusText(), QStringLiteral("Waiting for you to pause..."));
        // The pause is 450 ms and starts again with every change. 300 + 449 + 449 = 1198 ms pass
        // from the first text without a search, because no single gap reaches 450.
        _timers->advance(std::chrono::milliseconds(300));
        type(QStringLiteral("zin"));
        _timers->advance(std::chrono::milliseconds(449));
        type(QStringLiteral("zinc"));
        _timers->advance(std::chrono::milliseconds(449));
        // The pause is still running: no search has begun.
        QCOMPARE(_timers->activeTimers(), 1);
        QVERIFY(!controller->searching());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(listings(), before);
        // The 450th millisecond since the last change ends the pause.
        _timers->advance(std::chrono::milliseconds(1));
        QCOMPARE(controller->statusText(), QStringLiteral("Fetching results..."));
        QVERIFY(finished.wait(5000));
        // Only one more listing: the three texts led to a single search, for the last one.
        QCOMPARE(listings(), before + 1);
        QCOMPARE(controller->resultCount(), 2);
        QCOMPARE(controller->statusText(), QStringLiteral("2 results"));
        QCOMPARE(controller->body(), QStringLiteral("list"));
        // The highlight on screen keeps the snippet's letters.
        QObject *snippet = nullptr;
        QTRY_VERIFY((snippet = findDeep(_root->root(), QStringLiteral("searchSnippet"))));
        // The letters inside the mark come from the question's text.
        QVERIFY(snippet->property("text").toString().contains(QStringLiteral(">zinc</span>")));
        type(QStringLiteral("copper"));
        _timers->advance(std::chrono::milliseconds(450));
        // Waits for a further signal, not the one already counted. The single hit also checks the
        // singular "result".
        QVERIFY(finished.wait(5000));
        QCOMPARE(controller->statusText(), QStringLiteral("1 result"));
    }

    void staleAnswerIsDropped()
    {
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        Bank &bank = _fixture->bank;
        QSignalSpy finished(controller, &QuestionSearchController::searchFinished);
        // Reads are held back, so the first search is still under way when the text changes.
        bank.held = true;
        type(QStringLiteral("zinc"));
        _timers->advance(std::chrono::milliseconds(450));
        QVERIFY(controller->searching());
        // Typed on while the first search runs: its answer is for an old query.
        type(QStringLiteral("zinc gr"));
        bank.held = false;
        // The first search answers: both subjects read (the second one's papers last) and their
        // scans, which run on the thread pool, done.
        QTRY_VERIFY(bank.calls.contains(QStringLiteral("papers 2")) && bank.underWay == 0
                    && QThreadPool::globalInstance()->activeThreadCount() == 0);
        // The fake time has not moved since the second text, so no second search can have begun.
        // Anything reported here would be the old answer.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(controller->resultCount(), 0);
        _timers->advance(std::chrono::milliseconds(450));
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.count(), 1); // the old answer never came out
        // Both zinc questions match "zinc", but only No. 2 goes on with "gr". Two results would
        // mean that the old answer was taken.
        QCOMPARE(controller->resultCount(), 1);
        QCOMPARE(controller->results()->results().front().title, QStringLiteral("CHEM - 2019 - No. 2"));
    }

    // The chosen segment ("Past questions" at first) reads at 4.5:1 on its fill, in both themes
    // (the style's white ink once stood on a dark theme's light primary).
    void chosenSegmentReads_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Theme::Light);
        QTest::newRow("dark") << int(Theme::Dark);
    }
    void chosenSegmentReads()
    {
        QFETCH(int, mode);
        Theme::instance().setMode(Theme::Mode(mode));
        // Puts the shared theme back however the test ends, also when a check returns early.
        const auto light = qScopeGuard([] { Theme::instance().setMode(Theme::Light); });
        QVERIFY(open());
        auto *segment = qobject_cast<QQuickItem *>(findDeep(_root->root(), QStringLiteral("contentType_0")));
        QVERIFY(segment && segment->property("checked").toBool());
        QQuickItem *text = itemNamed(segment, QStringLiteral("contentTypeText"));
        auto *fill = segment->property("background").value<QQuickItem *>();
        QVERIFY(text && fill);
        const QColor ink = text->property("color").value<QColor>();
        const QColor ground = fill->property("color").value<QColor>();
        // A fill that lets the ground through would look different from its own colour, and the
        // ratio below would not be the one on screen.
        QCOMPARE(ground.alpha(), 255);
        QVERIFY2(measuredContrast(ink, ground) >= 4.5, qPrintable(ink.name() + " on " + ground.name()));
    }

    // The page by the keys alone, in a window too low for its results: from the search field, Tab
    // (or Shift+Tab round the other way) reaches the two segments and every result on the way,
    // each in view and showing its focus at 3:1; Space or Return on the fourth result opens it,
    // on "Study materials" switches to them.
    void resultsByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        // The target is counted from 0, so searchResult_3 is the fourth result. The rows vary
        // theme, window size, key and direction together instead of trying every combination.
        QTest::newRow("result, Space") << "light" << QSize(600, 520) << "searchResult_3" << int(Qt::Key_Space) << false;
        QTest::newRow("result, dark, Return")
            << "dark" << QSize(1280, 520) << "searchResult_3" << int(Qt::Key_Return) << false;
        QTest::newRow("result, dark, Shift+Tab, Enter")
            << "dark" << QSize(420, 620) << "searchResult_3" << int(Qt::Key_Enter) << true;
        QTest::newRow("segment, Return") << "light" << QSize(1280, 520) << "contentType_1" << int(Qt::Key_Return)
                                         << false;
        QTest::newRow("segment, dark, Space")
            << "dark" << QSize(600, 520) << "contentType_1" << int(Qt::Key_Space) << false;
    }
    void resultsByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        // Adds four matching questions to the two from init(), which makes six results, more than
        // the low windows can show. This comes before the first search, so no kept texts are out
        // of date.
        for (int n = 4; n <= 7; ++n)
            _fixture->bank.questions[101].push_back(
                question(101000 + n, 101, n, QStringLiteral("zinc oxide %1").arg(n)));
        Theme::instance().setModeName(mode);
        const auto light = qScopeGuard([] { Theme::instance().setMode(Theme::Light); });
        _root->window().resize(size);
        // The root item is sized along with the window, so the layout stands at the tested size.
        _root->root()->setSize(QSizeF(size));
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        QSignalSpy finished(controller, &QuestionSearchController::searchFinished);
        type(QStringLiteral("zinc"));
        _timers->advance(std::chrono::milliseconds(450));
        QVERIFY(finished.wait(5000));
        QCOMPARE(controller->resultCount(), 6);
        QTRY_VERIFY(itemNamed(_root->root(), QStringLiteral("searchResult_0"), ItemVisibility::VisibleOnly));
        // The walk starts from the search field, so the focus has to be there before the first
        // Tab.
        QTRY_VERIFY(_root->window().activeFocusItem()
                    && _root->window().activeFocusItem()->objectName() == QLatin1String("searchField"));
        const FocusWalk walk =
            tabShowingFocus(_root->window(), { QStringLiteral("searchResult_"), QStringLiteral("contentType_") },
                            target, 40, backwards);
        // The walk collects what went wrong on the way as text. An empty text means that it found
        // nothing, and otherwise the text becomes the failure message.
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // Target, theme and width together differ in all five rows, so no picture overwrites
        // another.
        QVERIFY(
            screenshots::save(*_root, QStringLiteral("search_focus_%1_%2_%3.png").arg(target, mode).arg(size.width())));
        if (target == QLatin1String("contentType_1")) {
            QTest::keyClick(&_root->window(), Qt::Key(key));
            QCOMPARE(controller->contentType(), 1);
            // The answer comes without advancing the fake time, because switching the content type
            // does not wait for the pause.
            QVERIFY(finished.wait(5000));
            return;
        }
        // The title is noted before the key is pressed, while the results page is still the one on
        // top.
        const QString fourth = controller->results()->results().at(3).title;
        QTest::keyClick(&_root->window(), Qt::Key(key));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/search-question-preview-page"));
        const auto opened = routeArgument<QuestionSearchResult>(preparetest::topArgument());
        QVERIFY(opened);
        // Equal titles show that the key opened the result that had the focus, and not simply some
        // result.
        QCOMPARE(opened->title, fourth);
    }

    void studyMaterialsSearchAtOnce()
    {
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        QSignalSpy finished(controller, &QuestionSearchController::searchFinished);
        type(QStringLiteral("zinc"));
        _timers->advance(std::chrono::milliseconds(450));
        QVERIFY(finished.wait(5000));
        QObject *studyMaterials = findDeep(_root->root(), QStringLiteral("contentType_1"));
        QVERIFY(studyMaterials);
        // Sends the segment's clicked signal, which reaches the page's handler without a real
        // pointer.
        QMetaObject::invokeMethod(studyMaterials, "clicked");
        QCOMPARE(controller->contentType(), 1);
        // The search is running as soon as the switch is made, although the fake time stands
        // still.
        QVERIFY(controller->searching());
        QVERIFY(finished.wait(5000));
        // The one topic matches, and the two questions found before have given way to it.
        QCOMPARE(controller->resultCount(), 1);
        QCOMPARE(controller->results()->results().front().type, QuestionSearchResultType::topic);
        // The switch leaves no pause running that could start the same search a second time.
        QCOMPARE(_timers->activeTimers(), 0);
    }

    void failedSearchKeepsTheQuery()
    {
        QuestionSearchController *controller = open();
        QVERIFY(controller);
        QSignalSpy finished(controller, &QuestionSearchController::searchFinished);
        // Set only after the page has opened, so the subjects are listed normally and just the
        // search fails.
        _fixture->bank.failing = true;
        type(QStringLiteral("zinc"));
        _timers->advance(std::chrono::milliseconds(450));
        QVERIFY(finished.wait(5000));
        QCOMPARE(controller->searchError(),
                 QStringLiteral("Search could not be completed. Your query has been preserved."));
        // The query must be kept in the controller as well as in the field, because the repeat
        // below is started without typing anything.
        QCOMPARE(controller->query(), QStringLiteral("zinc"));
        QCOMPARE(controller->body(), QStringLiteral("error"));
        QCOMPARE(findDeep(_root->root(), QStringLiteral("searchField"))->property("text").toString(),
                 QStringLiteral("zinc"));
        // "Try again" repeats it.
        _fixture->bank.failing = false;
        controller->refreshSearch();
        // refreshSearch() runs without the pause, so the fake time is not advanced here either.
        QVERIFY(finished.wait(5000));
        QCOMPARE(controller->searchError(), QString());
        QCOMPARE(controller->resultCount(), 2);
    }

    void subjectsThatCannotBeListed()
    {
        // The failure is set before the page opens, so it is the listing of the subjects that
        // fails.
        _fixture->bank.failing = true;
        ExamContent content;
        content.id = 3;
        Router::instance().push(QStringLiteral("/question-search-page"), QVariant::fromValue(content));
        auto *controller = Router::instance().currentItem()->property("controller").value<QuestionSearchController *>();
        // Loading ends on a failure too. Without that, the page would show its busy state for good
        // and never the error text.
        QVERIFY(QTest::qWaitFor([controller] { return !controller->loading(); }, 5000));
        QCOMPARE(controller->errorText(), QStringLiteral("Subjects could not be loaded from this content package."));
        _fixture->bank.failing = false;
        // Retrying works on the same open page, with no new route.
        controller->retry();
        QVERIFY(QTest::qWaitFor([controller] { return !controller->loading(); }, 5000));
        // "All subjects" comes first, followed by the subjects in the bank's order with their
        // titles.
        QCOMPARE(controller->courseNames(), (QStringList { "All subjects", "CHEM title", "PHY title" }));
    }
};

// The macro is used once for each test class, so one program runs both classes.
BP_TEST_MAIN(TestQuestionSearch)
BP_TEST_MAIN(TestQuestionSearchPage)

#include "test_question_search.moc"
