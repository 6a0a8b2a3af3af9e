/*
 * Pins down the JSON form of the content records and the small rules built on them. Reader tests
 * push text through readOutcome(), which folds either a described record or the key of a type
 * error into one string, so good and bad input share a table. Writer tests compare exact text,
 * because key order and the difference between null, an empty string and an empty list all matter.
 * Other tests build papers and questions in memory with helpers whose fixed ids match paper 9 of
 * course 3, then check cloning and number ranges.
 */
#include "model/content/classification.h"
#include "model/content/course.h"
#include "model/content/course_session.h"
#include "model/content/question.h"
#include "model/content/theory_question.h"
#include "model/content/topic.h"
#include "model/json/json_fields.h"
#include "test_registry.h"

#include <QTest>

namespace {

// "error:<key>" when the reader fails with a type error, else what describe() makes of the record.
template <typename Record, typename Describe>
QString readOutcome(const QByteArray &json, Describe describe)
{
    // Parsing, reading and describing all run inside the try, so a type error from any of them
    // becomes a row result. Other exceptions pass through and fail the test instead of being taken
    // for an expected rejection.
    try {
        return describe(Record::fromJson(parseJson(json)));
    } catch (const JsonTypeError &error) {
        return QStringLiteral("error:") + error.key();
    }
}

// Only an unset value becomes "none"; a set but empty string stays empty. The option_e rows depend
// on this, printing e=[] for "" and e=[none] for a missing key.
QString opt(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("none");
}
QString opt(const std::optional<qint64> &n)
{
    return n ? QString::number(*n) : QStringLiteral("none");
}
// An empty list gives 0 and an unset one gives "none", so a row can tell "topics": [] from a null
// or absent key.
template <typename T>
QString count(const std::optional<std::vector<T>> &list)
{
    return list ? QString::number(list->size()) : QStringLiteral("none");
}

// Numbers become strings first because this form of arg() takes strings only. It fills all nine
// places in one pass, so a title that happened to contain %8 would not be filled again, as it
// could be with chained calls.
QString describeCourse(const Course &c)
{
    return QStringLiteral("id=%1 code=%2 title=%3 content=%4 topics_count=%5 sessions_count=%6 version=%7 "
                          "sessions=%8 topics=%9")
        .arg(QString::number(c.id), c.course_code, opt(c.course_title), opt(c.exam_content_id),
             QString::number(c.topics_count), QString::number(c.sessions_count), QString::number(c.version),
             count(c.course_sessions), count(c.topics));
}

// The two fixed numbers come out as course_id 3 and course_session_id 9 in the round-trip text.
// The bounds are passed on as given, which lets a test build a reversed run such as 7 to 3.
Passage passage(qint64 from, qint64 to, const QString &text)
{
    return Passage(from, to, text, 3, 9);
}

Instruction instruction(qint64 from, qint64 to, const QString &text)
{
    return Instruction(from, to, text, 3, 9);
}

// The text follows the number, so no = 2 gives "Q2". The paper id is fixed at 9 and the answer at
// "B"; option_e, topic_id and answer_meta stay unset until a test fills them.
Question numberedQuestion(qint64 id, qint64 no)
{
    return Question(id, 9, QStringLiteral("Q%1").arg(no), no, QStringLiteral("a"), QStringLiteral("b"),
                    QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("B"));
}

}

class TestContentRecords : public QObject
{
    Q_OBJECT

private slots:
    void readsCourse_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("result");

        // Shared by the rows whose extra or odd input must make no difference to the record. A new
        // field in describeCourse() has to be added here as well.
        const QString minimal = QStringLiteral("id=7 code=MTH title=none content=none topics_count=0 sessions_count=0 "
                                               "version=0 sessions=none topics=none");
        QTest::newRow("only required keys") << QByteArray(R"({"id": 7, "course_code": "MTH"})") << minimal;
        // The fraction is cut off, not rounded: 7.9 reads as 7, where rounding would give 8.
        QTest::newRow("real id truncated") << QByteArray(R"({"id": 7.9, "course_code": "MTH"})") << minimal;
        // Digits inside a string are not converted, even where a real number would be accepted.
        QTest::newRow("id as text") << QByteArray(R"({"id": "7", "course_code": "MTH"})") << "error:id";
        QTest::newRow("code missing") << QByteArray(R"({"id": 7})") << "error:course_code";
        QTest::newRow("code null") << QByteArray(R"({"id": 7, "course_code": null})") << "error:course_code";
        QTest::newRow("code as number") << QByteArray(R"({"id": 7, "course_code": 12})") << "error:course_code";
        // Null counts as absent for these keys: optional ones stay unset and counters fall back to
        // 0. The required course_code is stricter and rejects null in the row above.
        QTest::newRow("nulls for optional and defaulted keys")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "course_title": null, "exam_content_id": null,
                              "topics_count": null, "version": null, "topics": null})")
            << minimal;
        QTest::newRow("unknown keys ignored")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "slug": 5, "meta": {"x": [1]}})") << minimal;
        // A real such as 4.0 is accepted for a counter. The empty lists must come out as 0, not
        // "none", since they were present.
        QTest::newRow("counted with empty lists")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "course_title": "Maths", "exam_content_id": 2,
                              "topics_count": 4.0, "sessions_count": 3, "version": 5,
                              "course_sessions": [], "topics": []})")
            << "id=7 code=MTH title=Maths content=2 topics_count=4 sessions_count=3 version=5 sessions=0 topics=0";
        QTest::newRow("nested papers and topics")
            << QByteArray(R"({"id": 7, "course_code": "MTH",
                              "course_sessions": [{"id": 1, "course_id": 7, "session": "2019"}],
                              "topics": [{"id": 2, "course_id": 7, "title": "Sets"}, {"id": 3, "course_id": 7, "title": "Logs"}]})")
            << "id=7 code=MTH title=none content=none topics_count=0 sessions_count=0 version=0 sessions=1 topics=2";
        // A list entry has no key of its own, so the error names the list and the zero-based
        // position.
        QTest::newRow("paper not an object")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "course_sessions": ["2019"]})")
            << "error:course_sessions[0]";
        // Here the entry is an object but lacks course_id. The error carries just that inner key,
        // without a course_sessions[0] prefix.
        QTest::newRow("bad key inside a nested paper")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "course_sessions": [{"id": 1, "session": "2019"}]})")
            << "error:course_id";
        QTest::newRow("list given as object")
            << QByteArray(R"({"id": 7, "course_code": "MTH", "topics": {"id": 2}})") << "error:topics";
        QTest::newRow("version as text") << QByteArray(R"({"id": 7, "course_code": "MTH", "version": "2"})")
                                         << "error:version";
    }

    void readsCourse()
    {
        QFETCH(QByteArray, json);
        // QTEST fetches the "result" column itself, using the type of the actual value, so that
        // column must stay QString.
        QTEST(readOutcome<Course>(json, describeCourse), "result");
    }

    void writesEveryCourseKeyInOrder()
    {
        // The input lists course_code before id, so the order checked below can only come from
        // toJson(). Unset fields are still written, as null or 0.
        const Course course = Course::fromJson(parseJson(QByteArray(R"({"course_code": "MTH", "id": 7})")));
        QCOMPARE(jsonText(course.toJson()),
                 QByteArray("{\"created_at\":null,\"id\":7,\"exam_content_id\":null,\"course_code\":\"MTH\","
                            "\"course_title\":null,\"description\":null,\"syllabus\":null,\"topics_count\":0,"
                            "\"sessions_count\":0,\"course_sessions\":null,\"topics\":null,\"version\":0}"));
    }

    void readsTopicAndQuestion_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Selects the reader for the row, which lets topics and questions share one table.
        QTest::addColumn<bool>("isTopic");
        QTest::addColumn<QString>("result");

        // A topic's id lists are plain lists, not optional ones, so missing keys give length 0.
        // The next row shows the same for an explicit null.
        QTest::newRow("topic without question ids has empty lists")
            << QByteArray(R"({"id": 1, "course_id": 7, "title": "Sets"})") << true
            << "ids=0 theory=0 order=0 course=none";
        QTest::newRow("topic with ids and nested course")
            << QByteArray(R"({"id": 1, "course_id": 7, "title": "Sets", "order": 2,
                              "question_ids": [{"id": 5, "course_session_id": 9}, {"id": 6, "course_session_id": 9}],
                              "theory_question_ids": null, "course": {"id": 7, "course_code": "MTH"}})")
            << true << "ids=2 theory=0 order=2 course=MTH";
        QTest::newRow("topic title missing") << QByteArray(R"({"id": 1, "course_id": 7})") << true << "error:title";
        // Each entry of question_ids needs its paper id too. As with nested papers, the error
        // names the inner key alone.
        QTest::newRow("identifier without paper")
            << QByteArray(R"({"id": 1, "course_id": 7, "title": "Sets", "question_ids": [{"id": 5}]})") << true
            << "error:course_session_id";

        // A fragment without braces and without an answer, so each row adds its own ending and
        // closes the object. It already holds a valid question_no, which is why the row testing
        // that key spells out the whole object.
        const QByteArray base = R"("id": 4, "course_session_id": 9, "question": "Q", "question_no": 1,
                                   "option_a": "a", "option_b": "b", "option_c": "c", "option_d": "d")";
        QTest::newRow("question with empty option e")
            << "{" + base + R"(, "answer": "C", "option_e": ""})" << false << "e=[] answer=C topic=none";
        // Truncation applies to optional ids as well: 3.5 reads as 3.
        QTest::newRow("question without option e")
            << "{" + base + R"(, "answer": "C", "topic_id": 3.5})" << false << "e=[none] answer=C topic=3";
        QTest::newRow("question without answer") << "{" + base + "}" << false << "error:answer";
        QTest::newRow("question number as text")
            << QByteArray(R"({"id": 4, "course_session_id": 9, "question": "Q", "question_no": "1", "option_a": "a",
                              "option_b": "b", "option_c": "c", "option_d": "d", "answer": "C"})")
            << false << "error:question_no";
    }

    void readsTopicAndQuestion()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isTopic);
        QFETCH(QString, result);
        // Each branch needs its own lambda because the description takes a different record type;
        // the text it returns is then compared in the same way.
        if (isTopic) {
            QCOMPARE(readOutcome<Topic>(json,
                                        [](const Topic &t) {
                                            return QStringLiteral("ids=%1 theory=%2 order=%3 course=%4")
                                                .arg(t.question_ids.size())
                                                .arg(t.theory_question_ids.size())
                                                .arg(t.order)
                                                .arg(t.course ? t.course->course_code : QStringLiteral("none"));
                                        }),
                     result);
        } else {
            QCOMPARE(readOutcome<Question>(json,
                                           [](const Question &q) {
                                               return QStringLiteral("e=[%1] answer=%2 topic=%3")
                                                   .arg(opt(q.option_e), q.answer, opt(q.topic_id));
                                           }),
                     result);
        }
    }

    void topicWritesEmptyIdListsAsLists()
    {
        const Topic topic(1, 7, QStringLiteral("Sets"));
        // Being const, the object cannot gain a key through json["..."], so the lookups below
        // leave the later size check undisturbed.
        const Json json = topic.toJson();
        QCOMPARE(jsonText(json["question_ids"]), QByteArray("[]"));
        QVERIFY(json["course"].is_null());
        QCOMPARE(json.begin().key(), std::string("created_at"));
        // The total catches a key added to or dropped from the topic's output, which the single
        // lookups would miss.
        QCOMPARE(json.size(), std::size_t(14));
    }

    void paperRoundTripKeepsKeyOrderAndNulls()
    {
        CourseSession paper(9, 3, QStringLiteral("2019"));
        paper.questions_count = 2;
        paper.course = Course(3, QStringLiteral("ENG"));
        Question first = numberedQuestion(41, 1);
        // A null QString still counts as a set option. It must be written as "", while the second
        // question, whose option_e is left unset, must be written as null.
        first.option_e = QString();
        first.topic_id = 12;
        Question second = numberedQuestion(42, 2);
        second.answer_meta = QStringLiteral("<p>because</p>");
        paper.questions = std::vector<Question> { first, second };
        paper.passages = std::vector<Passage> { passage(1, 2, QStringLiteral("<p>P</p>")) };
        // Set but empty, so the output must hold [] and not null, and reading it back must give a
        // list again.
        paper.instructions = std::vector<Instruction>();

        const QByteArray text = jsonText(paper.toJson());
        const QByteArray expected =
            "{\"created_at\":null,\"id\":9,\"course_id\":3,\"session\":\"2019\",\"general_instructions\":null,"
            "\"file_version\":null,\"file_path\":null,\"video_link\":null,\"questions_count\":2,"
            "\"theory_questions_count\":0,"
            "\"course\":{\"created_at\":null,\"id\":3,\"exam_content_id\":null,\"course_code\":\"ENG\","
            "\"course_title\":null,\"description\":null,\"syllabus\":null,\"topics_count\":0,\"sessions_count\":0,"
            "\"course_sessions\":null,\"topics\":null,\"version\":0},"
            "\"questions\":["
            "{\"created_at\":null,\"id\":41,\"course_session_id\":9,\"topic_id\":12,\"question\":\"Q1\","
            "\"question_no\":1,\"option_a\":\"a\",\"option_b\":\"b\",\"option_c\":\"c\",\"option_d\":\"d\","
            "\"option_e\":\"\",\"answer\":\"B\",\"answer_meta\":null,\"video_link\":null},"
            "{\"created_at\":null,\"id\":42,\"course_session_id\":9,\"topic_id\":null,\"question\":\"Q2\","
            "\"question_no\":2,\"option_a\":\"a\",\"option_b\":\"b\",\"option_c\":\"c\",\"option_d\":\"d\","
            "\"option_e\":null,\"answer\":\"B\",\"answer_meta\":\"<p>because</p>\",\"video_link\":null}],"
            "\"instructions\":[],"
            "\"passages\":[{\"created_at\":null,\"id\":null,\"from_\":1,\"to_\":2,\"passage\":\"<p>P</p>\","
            "\"course_id\":3,\"course_session_id\":9}]}";
        QCOMPARE(text, expected);

        const CourseSession back = CourseSession::fromJson(parseJson(text));
        QCOMPARE(back.questions->size(), std::size_t(2));
        // Qt compares a null QString and an empty one as equal, so this checks that the option is
        // set and has no text, not which of the two forms it has.
        QCOMPARE(back.questions->at(0).option_e, std::optional<QString>(QString()));
        QCOMPARE(back.questions->at(1).option_e, std::optional<QString>());
        QCOMPARE(back.questions->at(0).topic_id, std::optional<qint64>(12));
        QCOMPARE(back.course->course_code, QStringLiteral("ENG"));
        QVERIFY(back.instructions && back.instructions->empty());
        // Writing the reread paper again covers what the single checks skip, such as the passages
        // and answer_meta: anything lost in reading would change this text.
        QCOMPARE(jsonText(back.toJson()), expected);
    }

    void clonesDropWhatTheyShould()
    {
        // Fields get values other than their defaults, so a reset is visible: questions_count has
        // to go from 50 to 0 instead of starting at 0.
        CourseSession paper(9, 3, QStringLiteral("2019"));
        paper.created_at = QStringLiteral("2024-01-01");
        paper.file_path = QStringLiteral("q/9.json");
        paper.file_version = 4;
        paper.general_instructions = QStringLiteral("Answer all");
        paper.questions_count = 50;
        paper.theory_questions_count = 6;
        paper.course = Course(3, QStringLiteral("ENG"));
        paper.questions = std::vector<Question> { numberedQuestion(1, 1) };
        paper.passages = std::vector<Passage> { passage(1, 1, QStringLiteral("P")) };
        const CourseSession saved = paper.cloneForSave();
        QCOMPARE(saved.questions_count, qint64(0));
        QCOMPARE(saved.theory_questions_count, qint64(0));
        // The file details and general instructions must survive the clone, while counters return
        // to 0 and the nested course, questions and passages are dropped.
        QCOMPARE(saved.file_path, paper.file_path);
        QCOMPARE(saved.file_version, paper.file_version);
        QCOMPARE(saved.general_instructions, paper.general_instructions);
        QVERIFY(!saved.course && !saved.questions && !saved.passages && !saved.instructions && !saved.created_at);

        Course course(3, QStringLiteral("ENG"));
        course.syllabus = QStringLiteral("<p>novel</p>");
        course.created_at = QStringLiteral("2024-01-01");
        course.course_title = QStringLiteral("English");
        course.topics_count = 8;
        course.version = 3;
        course.course_sessions = std::vector<CourseSession> { paper };
        // Not a plain copy minus the papers: title and topics_count 8 survive, but version goes
        // from 3 back to 0, and syllabus and created_at are cleared as well.
        const Course bare = course.cloneWithoutSessions();
        QCOMPARE(bare.course_title, course.course_title);
        QCOMPARE(bare.topics_count, qint64(8));
        QCOMPARE(bare.version, qint64(0));
        QVERIFY(!bare.syllabus && !bare.created_at && !bare.course_sessions && !bare.topics);
    }

    // Both ends of a run count. Number 5 closes A (1-5) and opens B (5-10), so both texts appear,
    // each followed by its own <br>. They keep list order and are not sorted by start, which is
    // why X (from 5) comes before Y (from 1).
    void passagesAndInstructionsCoveringAQuestion_data()
    {
        QTest::addColumn<qint64>("questionNo");
        QTest::addColumn<QString>("passages");
        QTest::addColumn<QString>("instructions");

        // Passages: A 1-5, B 5-10, C 7-3 (reversed: covers nothing). Instructions: X 5-5, Y 1-20.
        QTest::newRow("overlap in list order") << qint64(5) << "A<br>B<br>"
                                               << "X<br>Y<br>";
        QTest::newRow("first only") << qint64(1) << "A<br>"
                                    << "Y<br>";
        // C runs from 7 to 3. Number 7 equals its start but exceeds its end, so it does not match,
        // and the bounds are not swapped to make it fit.
        QTest::newRow("second only, reversed run ignored") << qint64(7) << "B<br>"
                                                           << "Y<br>";
        // One past the end of Y (1-20), the longest run, so nothing matches and the result is an
        // empty string without a stray <br>.
        QTest::newRow("beyond every run") << qint64(21) << ""
                                          << "";
        QTest::newRow("number zero") << qint64(0) << ""
                                     << "";
    }

    void passagesAndInstructionsCoveringAQuestion()
    {
        QFETCH(qint64, questionNo);
        CourseSession paper(9, 3, QStringLiteral("2019"));
        paper.passages = std::vector<Passage> { passage(1, 5, QStringLiteral("A")), passage(5, 10, QStringLiteral("B")),
                                                passage(7, 3, QStringLiteral("C")) };
        paper.instructions = std::vector<Instruction> { instruction(5, 5, QStringLiteral("X")),
                                                        instruction(1, 20, QStringLiteral("Y")) };
        const Question q = numberedQuestion(1, questionNo);
        // The paper is handed over as a pointer here and inside an optional on the next line, so
        // both ways of passing it are exercised.
        QTEST(q.getPassage(&paper), "passages");
        QTEST(q.getInstruction(std::optional<CourseSession>(paper)), "instructions");
    }

    // A null pointer, an empty optional and a paper whose lists were not set all give an empty
    // string, so a caller need not check for a paper first.
    void passageWithoutPaperOrLists()
    {
        const Question q = numberedQuestion(1, 3);
        QCOMPARE(q.getPassage(nullptr), QString());
        QCOMPARE(q.getInstruction(std::optional<CourseSession>()), QString());
        const CourseSession bare(9, 3, QStringLiteral("2019"));
        QCOMPARE(q.getPassage(&bare), QString());
        QCOMPARE(q.getInstruction(&bare), QString());
    }

    void randomPaper_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("random");
        // The match is exact: another letter case or a trailing blank makes it an ordinary paper,
        // so the session text must not be trimmed or folded beforehand.
        QTest::newRow("exact") << "Random" << true;
        QTest::newRow("lower case") << "random" << false;
        QTest::newRow("trailing blank") << "Random " << false;
        QTest::newRow("year") << "2019" << false;
    }

    void randomPaper()
    {
        QFETCH(QString, session);
        QTEST(CourseSession(1, 1, session).isRandom(), "random");
    }

    void dummyPaperIsFreshEachTime()
    {
        CourseSession dummy = CourseSession::dummyCourseSession();
        QVERIFY(dummy.isRandom());
        QCOMPARE(dummy.id, qint64(0));
        QCOMPARE(dummy.course_id, qint64(0));
        QCOMPARE(dummy.questions_count, qint64(100));
        QCOMPARE(dummy.theory_questions_count, qint64(30));
        // Changes the local copy, then asks for a new dummy. Still getting 100 shows that the edit
        // did not reach a shared object.
        dummy.questions_count = 5;
        QCOMPARE(CourseSession::dummyCourseSession().questions_count, qint64(100));
    }

    void theoryQuestionTimeTakenKeepsMicroseconds()
    {
        const Json json = parseJson(QByteArray(R"({"id": 4, "course_session_id": 9, "question_no": 2,
            "question": "Q", "answer": "A", "time_taken": 90000000, "score_percent": 70.5})"));
        const TheoryQuestion q = TheoryQuestion::fromJson(json);
        // The JSON number is in microseconds: 90000000 / 1000000 = 90 seconds. The explicit cast
        // is needed because chrono does not narrow to a coarser whole-number unit by itself.
        QCOMPARE(std::chrono::duration_cast<std::chrono::seconds>(*q.time_taken), std::chrono::seconds(90));
        // The score is stored as a whole number, so 70.5 loses its fraction and becomes 70.
        QCOMPARE(q.score_percent, std::optional<qint64>(70));
        QCOMPARE(q.toJson()["time_taken"].get<qint64>(), qint64(90000000));
        // The unset topic_id is printed as the word null, not left blank.
        QCOMPARE(q.toString(), QStringLiteral("TheoryQuestion{id: 4, topic_id: null, course_session_id: 9}"));
        QCOMPARE(QuestionIdentifier(5, 9).toString(),
                 QStringLiteral("QuestionIdentifier{id: 5, course_session_id: 9}"));
    }

    void classificationsRead()
    {
        // The unknown key "extra" is accepted on reading but not kept, so it is missing from the
        // text written below.
        const auto link = TopicClassification::fromJson(
            parseJson(QByteArray(R"({"id": 1, "classification_id": 2, "topic_id": 3, "extra": true})")));
        QCOMPARE(link.topic_id, qint64(3));
        QCOMPARE(jsonText(link.toJson()),
                 QByteArray("{\"created_at\":null,\"id\":1,\"classification_id\":2,\"topic_id\":3}"));
        // An id alone is not enough for a classification; the reader must throw instead of filling
        // in the rest.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Classification::fromJson(parseJson(QByteArray(R"({"id": 1})"))));
    }
};

// The test class has Q_OBJECT in a .cpp file, so the generated .moc has to be included after it,
// and its name must follow the name of this source file.
BP_TEST_GUILESS_MAIN(TestContentRecords)
#include "test_content_records.moc"
