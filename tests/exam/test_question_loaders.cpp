/*
 * Runs the question loaders against an in-memory bank and checks which questions come back, in
 * what order and after how many reads. Questions are picked by count, by activity map, by past
 * attempts, from a stored result or from a saved exam. Each test builds its own LoaderBank, hands
 * its reader to a loader and waits for the task with awaitTask. The fake content logs its calls,
 * which is how the tests can tell a repeated read from a reused one.
 */
#include "exam_test_fixture.h"
#include "fake_file_reader.h"
#include "await_task.h"
#include "test_registry.h"

#include "content/readers/file_reader.h"
#include "exam/loaders/load_exam_from_result.h"
#include "exam/loaders/load_questions.h"
#include "exam/loaders/load_questions_from_activities.h"
#include "exam/loaders/load_questions_from_attempts.h"
#include "exam/resume/reload_saved_exam.h"
#include "model/exam/exam_course_result.h"
#include "support/errors.h"
#include "support/random_source.h"

#include <QTest>

using namespace examtest;

namespace {

// A question bank in memory, exam content 1: course 1 with papers 10 (40 questions, ids 1000...;
// an instruction over questions 1000-1001) and 11 (30 questions, ids 1100...; a passage over
// 1100-1102), and theory paper 10 of 30 questions (ids 5000...). The reads are counted from the
// content's calls.
struct LoaderBank
{
    // Must stay above reader: members are initialised in declaration order, and reader is built
    // from content.
    FakeContent content;
    FakeFileReader reader { 1, content };

    LoaderBank()
    {
        CourseSession first = paper(10, 1, "2019");
        first.instructions = std::vector<Instruction> { Instruction(1000, 1001, QStringLiteral("Answer all"), 1, 10) };
        CourseSession second = paper(11, 1, "2020");
        second.passages = std::vector<Passage> { Passage(1100, 1102, QStringLiteral("<p>Read this</p>"), 1, 11) };
        Course english = course(1, "English");
        english.course_sessions = std::vector<CourseSession> { first, second };
        content.courses[1] = { english };
        // The id is the paper id times 100 plus the position, so paper 10 ends at 1039 and paper
        // 11 at 1129. Dividing an id by 100 gives the paper back, which the attempt records below
        // rely on; it holds while a paper has at most 100 questions.
        for (const qint64 paperId : { 10, 11 }) {
            const int n = paperId == 10 ? 40 : 30;
            for (int i = 0; i < n; ++i)
                content.questions[paperId].push_back(question(paperId * 100 + i, paperId));
        }
        // Theory ids run from 5000 to 5029 and do not follow the times-100 rule, so their paper
        // has to be named separately.
        for (int i = 0; i < 30; ++i)
            content.theoryQuestions[10].push_back(TheoryQuestion::fromJson(Json { { "id", 5000 + i },
                                                                                  { "course_session_id", 10 },
                                                                                  { "question", "Q" },
                                                                                  { "answer", "A" },
                                                                                  { "question_no", i + 1 } }));
    }

    // Reads of each paper's questions, by paper id.
    std::map<qint64, int> questionReads() const
    {
        // A call such as "listQuestions 1 10" has the paper id from its third field on, so
        // section(' ', 2) yields "10". A paper that was not read has no entry, so comparing whole
        // maps also catches reads of unexpected papers.
        std::map<qint64, int> reads;
        for (const QString &call : content.calls)
            if (call.startsWith(QStringLiteral("listQuestions 1 ")))
                ++reads[call.section(QLatin1Char(' '), 2).toLongLong()];
        return reads;
    }
    int courseListReads() const { return int(content.calls.count(QStringLiteral("listCourses 1"))); }
};

// Keeps the order and any duplicates of the items, so comparing the lists checks order and count
// as well as membership.
template <typename T>
QList<qint64> idsOf(const std::vector<T> &items)
{
    QList<qint64> ids;
    for (const T &item : items)
        ids << item.id;
    return ids;
}

// range(1000, 3) gives 1000, 1001, 1002; n is a length, not the last id.
QList<qint64> range(qint64 first, int n)
{
    QList<qint64> out;
    for (int i = 0; i < n; ++i)
        out << first + i;
    return out;
}

// Pairs are question id first, then paper id. The order of the pairs matters, since the loaders
// are expected to return questions in the order they were inserted.
ActivityMap activitiesOf(const QList<QPair<qint64, qint64>> &questionAndPaper)
{
    ActivityMap map;
    for (const auto &[id, paperId] : questionAndPaper)
        map.insert(id, QuestionActivity::blank(paperId));
    return map;
}
}

class TestQuestionLoaders : public QObject
{
    Q_OBJECT

private slots:
    // Zero means no limit, and a count above the paper's 40 questions is cut to 40 without an
    // error.
    void firstQuestions_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("0 gives every question") << qint64(0) << range(1000, 40);
        QTest::newRow("5 of 40, in file order") << qint64(5) << range(1000, 5);
        QTest::newRow("as many as the paper") << qint64(40) << range(1000, 40);
        QTest::newRow("more than the paper") << qint64(100) << range(1000, 40);
    }
    void firstQuestions()
    {
        QFETCH(qint64, count);
        QFETCH(QList<qint64>, ids);
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadQuestions load(reader);
        QCOMPARE(idsOf(awaitTask(load.run(paper(10, 1), count))), ids);

        // The same count goes through a subject here. Its num_of_questions must end as the number
        // really loaded: a count of 0 or of 100 both become 40.
        std::vector<ExamCourse> subjects { ExamCourse::required(count, course(1, "English"), paper(10, 1)) };
        awaitTask(load.applyToExamCourses(subjects));
        QCOMPARE(idsOf(*subjects[0].questions), ids);
        QCOMPARE(subjects[0].num_of_questions, qint64(ids.size()));
    }

    // The subjects are filled in turn and nothing is rolled back. When the second one throws for
    // want of a paper, the first already holds its 5 questions, so a caller that catches the error
    // is left with a partly filled list.
    void aSubjectWithoutAPaperFailsTheLoad()
    {
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadQuestions load(reader);
        std::vector<ExamCourse> subjects { ExamCourse::required(5, course(1, "English"), paper(10, 1)),
                                           ExamCourse::required(5, course(2, "Maths")) };
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(load.applyToExamCourses(subjects)));
        QCOMPARE(subjects[0].questions->size(), std::size_t(5));
        QVERIFY(!subjects[1].questions);
    }

    void randomTheorySubjectsAreShuffledAfterTheCut()
    {
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadQuestions load(reader);
        // The fixed seed makes the shuffle repeatable. The inequality below needs that, because a
        // random order could by chance equal the original one.
        SeededRandom random(3);
        std::vector<ExamCourse> subjects { ExamCourse::required(10, course(1, "English"), paper(10, 1)),
                                           ExamCourse::required(10, course(1, "English"), paper(10, 1)) };
        subjects[0].isRandom = true;
        awaitTask(load.applyToTheoryExamCourses(subjects, random));
        QList<qint64> shuffled = idsOf(*subjects[0].theoryQuestions);
        QCOMPARE(idsOf(*subjects[1].theoryQuestions), range(5000, 10));
        QVERIFY(shuffled != range(5000, 10));
        // Sorting undoes the shuffle and shows which questions were kept. They must be 5000 to
        // 5009, the first ten of the paper; shuffling all 30 before the cut could have let in ids
        // such as 5020.
        std::sort(shuffled.begin(), shuffled.end());
        QCOMPARE(shuffled, range(5000, 10));
    }

    void activitiesReadEachPaperOnce()
    {
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadQuestionsFromActivities load;
        // The two papers alternate, so the result can keep this order only if the loader does not
        // group its output by paper, while the read counts show that it still fetches each paper
        // once.
        const ActivityMap map = activitiesOf({ { 1107, 11 }, { 1003, 10 }, { 1100, 11 }, { 1039, 10 } });
        QCOMPARE(idsOf(awaitTask(load.run(map, course(1, "English"), reader))),
                 (QList<qint64> { 1107, 1003, 1100, 1039 }));
        QCOMPARE(bank.questionReads(), (std::map<qint64, int> { { 10, 1 }, { 11, 1 } }));
    }

    void aMissingQuestionFailsTheObjectiveLoaderOnly()
    {
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadQuestionsFromActivities objective;
        // Paper 10 ends at 1039, so 1099 cannot be found, and the objective loader throws instead
        // of returning the two questions it could find.
        const ActivityMap map = activitiesOf({ { 1001, 10 }, { 1099, 10 }, { 1002, 10 } });
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(objective.run(map, course(1, "English"), reader)));

        LoadQuestionsFromActivities theory;
        // 5999 is beyond the last theory id, 5029. The theory loader leaves it out and keeps the
        // other two in map order, so its result may be shorter than the map.
        const ActivityMap written = activitiesOf({ { 5003, 10 }, { 5999, 10 }, { 5001, 10 } });
        QCOMPARE(idsOf(awaitTask(theory.runForTheory(written, course(1, "English"), reader))),
                 (QList<qint64> { 5003, 5001 }));
    }

    void attempts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QList<qint64>>("attempted");
        QTest::addColumn<QList<qint64>>("ids");
        // 1105 was attempted twice but comes back once, and the questions of paper 10 precede
        // those of paper 11 whatever the order of the attempts.
        QTest::newRow("all, in paper order, each once")
            << qint64(0) << QList<qint64> { 1105, 1002, 1105, 1001 } << QList<qint64> { 1001, 1002, 1105 };
        // The cut comes before the ordering: the first two attempts are 1105 and 1002, which are
        // then put in paper order. Ordering first would have given 1001 and 1002.
        QTest::newRow("the first two attempts")
            << qint64(2) << QList<qint64> { 1105, 1002, 1001 } << QList<qint64> { 1002, 1105 };
        QTest::newRow("more than attempted") << qint64(9) << QList<qint64> { 1003 } << QList<qint64> { 1003 };
    }
    void attempts()
    {
        QFETCH(qint64, count);
        QFETCH(QList<qint64>, attempted);
        QFETCH(QList<qint64>, ids);
        LoaderBank bank;
        FileReader &reader = bank.reader;
        std::vector<QuestionAttempt> records;
        for (const qint64 id : attempted)
            records.emplace_back(1, id / 100, id, QStringLiteral("B"), std::chrono::seconds(3), 0);
        LoadQuestionsFromAttempts load(records, course(1, "English"), reader);
        QCOMPARE(idsOf(awaitTask(load.run(count))), ids);
    }

    // Questions shown without their paper (a retake, its stored result, its pending copy) carry
    // their own paper's instructions and passages.
    void questionsWithoutTheirPaperCarryItsTexts_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("retake") << "retake";
        QTest::newRow("stored retake result") << "result";
        QTest::newRow("resumed retake") << "resumed";
    }
    // Every road starts from the same retake of 1000, 1100 and 1105. The result and resumed roads
    // then replace those questions with reloaded ones, so the shared checks at the end test what
    // the reload attached.
    void questionsWithoutTheirPaperCarryItsTexts()
    {
        QFETCH(QString, road);
        LoaderBank bank;
        FileReader &reader = bank.reader;
        std::vector<QuestionAttempt> records;
        for (const qint64 id : { 1000, 1100, 1105 })
            records.emplace_back(1, id / 100, id, QStringLiteral("B"), std::chrono::seconds(3), 0);
        std::vector<Question> questions =
            awaitTask(LoadQuestionsFromAttempts(records, course(1, "English"), reader).run(0));
        if (road == QStringLiteral("result")) {
            LoadExamFromResult load(reader);
            ExamCourseResult result;
            result.course_id = 1;
            result.num_of_questions = 3;
            *result.question_activities = activitiesOf({ { 1000, 10 }, { 1100, 11 }, { 1105, 11 } });
            questions = *awaitTask(load.loadExamCourse(result)).questions;
        } else if (road == QStringLiteral("resumed")) {
            // The subject is given no paper, so the rebuild cannot take the texts from one and has
            // to find each question's own.
            ExamCourse retake = ExamCourse::required(3, course(1, "English"));
            retake.questions = questions;
            const Json copy = exam({ retake })->cloneForSave().toJson();
            // The callback ignores the id it is passed and always opens content 1. It holds bank
            // by reference, so bank must outlive the rebuild.
            ReloadSavedExam reload([&bank](qint64) { return bank.content.makeReader(1); });
            questions = *awaitTask(reload.rebuild(copy)).exam_courses.front().questions;
        }
        QCOMPARE(idsOf(questions), (QList<qint64> { 1000, 1100, 1105 }));
        // Passing nullptr gives no paper to look in, so the text has to come from the question
        // itself. The instruction covers 1000 to 1001 and the passage 1100 to 1102: question 1000
        // gets the first, 1100 the second, and 1105 falls outside the passage. A text found is
        // followed by a line break tag; none gives an empty string.
        QCOMPARE(questions[0].getInstruction(nullptr), QStringLiteral("Answer all<br>"));
        QCOMPARE(questions[0].getPassage(nullptr), QString());
        QCOMPARE(questions[1].getPassage(nullptr), QStringLiteral("<p>Read this</p><br>"));
        QCOMPARE(questions[1].getInstruction(nullptr), QString());
        QCOMPARE(questions[2].getPassage(nullptr), QString());
    }

    void resultSubjectForReview()
    {
        LoaderBank bank;
        FileReader &reader = bank.reader;
        LoadExamFromResult load(reader);
        ExamCourseResult result;
        result.course_id = 1;
        result.course_session_id = 10;
        result.num_of_questions = 2;
        *result.question_activities = activitiesOf({ { 1004, 10 }, { 1001, 10 } });
        // Set before the load, so that the subject's attempt handler can be checked for seeing an
        // answer recorded in the result.
        result.question_activities->find(1004)->attempt = QStringLiteral("C");
        const ExamCourse subject = awaitTask(load.loadExamCourse(result));
        QCOMPARE(subject.course.id, qint64(1));
        QCOMPARE(subject.course_session->id, qint64(10));
        // The order is that of the activity map, not of the paper, where 1001 comes before 1004.
        QCOMPARE(idsOf(*subject.questions), (QList<qint64> { 1004, 1001 }));
        // The subject works on the result's own map.
        QCOMPARE(subject.questionActivities.get(), result.question_activities.get());
        // The map is shared and not copied, so a later change to the subject's activities also
        // changes the result.
        QVERIFY(subject.questionAttemptHandler.isAttempted((*subject.questions)[0]));
        // The course list is read once per loader.
        awaitTask(load.loadExamCourse(result));
        QCOMPARE(bank.courseListReads(), 1);

        // The bank has no course 9, and an unknown course must fail the load instead of giving an
        // empty subject.
        result.course_id = 9;
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(load.loadExamCourse(result)));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included below it for
// the slots to be found.
BP_TEST_GUILESS_MAIN(TestQuestionLoaders)
#include "test_question_loaders.moc"
