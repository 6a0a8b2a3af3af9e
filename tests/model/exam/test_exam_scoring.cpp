/*
 * Checks how an exam is marked and how its results are stored. A test builds subjects with known
 * answers, calls calculate(), and compares the exam result and the subject results inside it with
 * totals worked out by hand or, for the rounding of percentages, by whole-number arithmetic.
 * Answers go into an activity map that the subject, its saved copy and its result share, so they
 * must be set before marking to count. The later tests read results from JSON and database rows,
 * where some missing values have defaults and others are refused.
 */
#include "fake_time.h"
#include "plain_question.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "support/random_source.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTest>

namespace {

Course codedCourse(qint64 id, const char *code)
{
    return Course::fromJson(Json { { "id", id }, { "course_code", code } });
}

CourseSession sessionPaper(qint64 id, qint64 courseId, const char *session)
{
    return CourseSession::fromJson(Json { { "id", id }, { "course_id", courseId }, { "session", session } });
}

// The answer comes before the topic here and the paper last, unlike plainQuestion(); the call
// below puts them back in its order. Without a topic the question counts for its subject alone.
Question keyedQuestion(qint64 id, const char *answer, std::optional<qint64> topicId = std::nullopt, qint64 paperId = 1)
{
    return plainQuestion(id, paperId, answer, topicId);
}

// A subject of n questions (ids from firstId, answer "A") whose first `correct` are answered "A"
// and the rest "B".
ExamCourse answeredSubject(qint64 courseId, int n, int correct, qint64 firstId)
{
    std::vector<Question> questions;
    for (int i = 0; i < n; ++i)
        questions.push_back(keyedQuestion(firstId + i, "A"));
    ExamCourse::Args args;
    args.questions = questions;
    // The constructor adds a blank activity per question, which the answers below need, so the
    // subject must exist before the loop. The paper's id is ten times the course's.
    ExamCourse subject(codedCourse(courseId, "SUB"), sessionPaper(courseId * 10, courseId, "2019"), n,
                       makeActivityMap(), args);
    for (int i = 0; i < n; ++i)
        subject.questionAttemptHandler.setAnswer(firstId + i, QString(i < correct ? "A" : "B"));
    return subject;
}

// Takes the subjects by value and moves them on, so totals() can give up its vector without a
// copy.
Exam examOfSubjects(std::vector<ExamCourse> subjects)
{
    return Exam(60, 1, std::move(subjects), "Ada");
}

}

// The seeded source is renewed for each test and data row; generated references are therefore
// matched by pattern or compared with one another, not with fixed digits.
class TestExamScoring : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        _random = std::make_unique<SeededRandom>(7);
        RandomSource::setInstance(_random.get());
    }
    void cleanup() { RandomSource::setInstance(nullptr); }

    void totals_data()
    {
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("corrects");
        QTest::addColumn<QList<double>>("percents");
        QTest::addColumn<qint64>("score");
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<double>("scorePercent");
        // The exam's percentage is the sum of its subjects', not their average: 75 + 28.35 =
        // 103.35. It can pass 100, and three full subjects reach 300.
        QTest::newRow("30/40 and 17/60") << QList<int> { 40, 60 } << QList<int> { 30, 17 }
                                         << QList<double> { 75, 28.35 } << qint64(47) << qint64(100) << 103.35;
        // A subject with an empty question list can be marked and gives 0; one with no list at all
        // throws, as subjectWithoutQuestionsCannotBeMarked() shows.
        QTest::newRow("zero questions") << QList<int> { 0 } << QList<int> { 0 } << QList<double> { 0 } << qint64(0)
                                        << qint64(0) << 0.0;
        QTest::newRow("1/3 rounds to 33.35")
            << QList<int> { 3 } << QList<int> { 1 } << QList<double> { 33.35 } << qint64(1) << qint64(3) << 33.35;
        QTest::newRow("three full subjects") << QList<int> { 5, 5, 5 } << QList<int> { 5, 5, 5 }
                                             << QList<double> { 100, 100, 100 } << qint64(15) << qint64(15) << 300.0;
    }

    void totals()
    {
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, corrects);
        QFETCH(QList<double>, percents);
        std::vector<ExamCourse> subjects;
        // Question ids start at 1000 for the first subject and 2000 for the second. No row has
        // more than 60 questions in a subject, so ids never overlap.
        for (int i = 0; i < sizes.size(); ++i)
            subjects.push_back(answeredSubject(i + 1, sizes[i], corrects[i], 1000 * (i + 1)));
        Exam exam = examOfSubjects(std::move(subjects));
        exam.calculate();
        QVERIFY(exam.examResult);
        const ExamResult &result = *exam.examResult;
        QCOMPARE(result.examCourseResults.size(), std::size_t(sizes.size()));
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(result.examCourseResults[i].scorePercent(), percents[i]);
        // QTEST compares with the column of this name in the current row, so the name must match
        // the one in totals_data().
        QTEST(result.score, "score");
        QTEST(result.num_of_questions, "questions");
        QTEST(result.score_percent, "scorePercent");
        QCOMPARE(result.num_of_courses, qint64(sizes.size()));
        QCOMPARE(result.reference, exam.reference);
    }

    // A question count of 0 is replaced by 1 as the divisor: 100 * 1 / 1 = 100. This keeps an
    // empty subject from dividing by zero.
    void zeroQuestionsDividesByOne()
    {
        ExamCourseResult r;
        r.score = 1;
        r.num_of_questions = 0;
        QCOMPARE(r.scorePercent(), 100.0);
    }

    // A subject's percentage rounded to the nearest 0.05, halves up, as exact rational arithmetic
    // gives it.
    void subjectPercentRoundsExactHalvesUp_data()
    {
        QTest::addColumn<qint64>("score");
        QTest::addColumn<qint64>("questions");
        QTest::addColumn<double>("percent");
        // 14.375 is 287.5 twentieths, exactly halfway; up to 288 gives 14.40. Such halves are
        // where a small floating-point error would tip the result down to 14.35.
        QTest::newRow("23 of 160: 14.375") << qint64(23) << qint64(160) << 14.40;
        // This and the next two rows already lie on a step of 0.05 and must come out unchanged.
        QTest::newRow("1 of 80: 1.25") << qint64(1) << qint64(80) << 1.25;
        QTest::newRow("3 of 80: 3.75") << qint64(3) << qint64(80) << 3.75;
        QTest::newRow("1 of 400: 0.25") << qint64(1) << qint64(400) << 0.25;
        // Another exact half: 17.5 twentieths go up to 18, which is 0.90.
        QTest::newRow("7 of 800: 0.875") << qint64(7) << qint64(800) << 0.90;
        QTest::newRow("17 of 60: 28.333") << qint64(17) << qint64(60) << 28.35;
        QTest::newRow("1 of 3: 33.333") << qint64(1) << qint64(3) << 33.35;
        // Rounds down: 66.667 is 1333.33 twentieths, so 1333, which is 66.65.
        QTest::newRow("2 of 3: 66.667") << qint64(2) << qint64(3) << 66.65;
        QTest::newRow("all of them") << qint64(999) << qint64(999) << 100.0;
        QTest::newRow("none") << qint64(0) << qint64(7) << 0.0;
    }

    void subjectPercentRoundsExactHalvesUp()
    {
        QFETCH(qint64, score);
        QFETCH(qint64, questions);
        QFETCH(double, percent);
        ExamCourseResult r;
        r.score = score;
        r.num_of_questions = questions;
        QCOMPARE(r.scorePercent(), percent);
    }

    // Every score of every subject size up to 1000 questions against exact rational rounding:
    // 20 * 100 * score / n rounded half up is round((4000 * score + n) / (2 n)) in whole numbers.
    void subjectPercentMatchesExactRounding()
    {
        // Mismatches are counted instead of failing at once, so the message tells whether one pair
        // or many are wrong.
        int mismatches = 0;
        QString first;
        // Starts at 1 because the formula below divides by 2 * n; zeroQuestionsDividesByOne()
        // covers 0.
        for (qint64 n = 1; n <= 1000; ++n) {
            for (qint64 score = 0; score <= n; ++score) {
                ExamCourseResult r;
                r.score = score;
                r.num_of_questions = n;
                // For 1 of 3: (4000 + 3) / 6 = 667 in whole numbers, and 667 / 20 = 33.35. Adding
                // n before dividing by 2 * n is what rounds a half up.
                const qint64 twentieths = (4000 * score + n) / (2 * n);
                const double expected = double(twentieths) / 20.0;
                // Compared exactly on purpose. QCOMPARE allows doubles a small difference, which
                // would hide a result that is off in its last digits.
                if (r.scorePercent() != expected) {
                    if (mismatches++ == 0)
                        first = QStringLiteral("%1 of %2: %3, not %4")
                                    .arg(score)
                                    .arg(n)
                                    .arg(r.scorePercent(), 0, 'g', 17)
                                    .arg(expected);
                }
            }
        }
        QVERIFY2(mismatches == 0, qPrintable(QStringLiteral("%1 mismatches, first %2").arg(mismatches).arg(first)));
    }

    // One subject with a question for each case that marking must tell apart: right, wrong, opened
    // without an answer, and no activity at all, with and without a topic.
    void activitiesOfEveryKind()
    {
        ExamCourse::Args args;
        args.questions = std::vector<Question> {
            keyedQuestion(1, "B", 7), // answered "b": correct
            keyedQuestion(2, "C", 8), // answered "A": wrong
            keyedQuestion(3, "A", 7), // no activity
            keyedQuestion(4, "A"),    // no topic, opened, never answered
            keyedQuestion(5, "A", 9), // no activity: topic present but empty
            keyedQuestion(6, "D", 8), // activity without answer: wrong for its topic
        };
        ExamCourse subject(codedCourse(4, "MTH"), sessionPaper(40, 4, "2020"), 6, makeActivityMap(), args);
        // The constructor made blanks for all six questions; removing two leaves questions 3 and 5
        // without any activity.
        auto &map = *subject.questionActivities;
        map.erase(3);
        map.erase(5);
        map.find(1)->visited = true;
        map.find(1)->time_spent = 10;
        map.find(2)->visited = true;
        map.find(2)->time_spent = 5;
        map.find(4)->time_spent = 3;
        map.find(6)->time_spent = 4;
        // A lower-case "b" against the key "B": it must count as correct, yet stay lower case in
        // the result.
        subject.questionAttemptHandler.setAnswer(1, QString("b"));
        subject.questionAttemptHandler.setAnswer(2, QString("A"));

        Exam exam = examOfSubjects({ subject });
        exam.calculate();
        const ExamCourseResult &r = exam.examResult->examCourseResults.at(0);
        QCOMPARE(r.score, 1);
        // All six questions count for the subject, including the two without an activity.
        QCOMPARE(r.num_of_questions, 6);
        QCOMPARE(r.attempted, 2);
        // Only questions 1 and 2 were marked as visited; time spent on 4 and 6 does not make them
        // so.
        QCOMPARE(r.visited, 2);
        // 10 + 5 + 3 + 4 = 22. Question 4 has no topic, so its 3 seconds appear in this total but
        // in no topic's.
        QCOMPARE(r.time_spent, 22);
        QCOMPARE(r.topic_results.keys(), (std::vector<qint64> { 7, 8, 9 }));
        const TopicResult &t7 = *r.topic_results.find(7);
        QCOMPARE(t7.correctQuestions, std::vector<qint64> { 1 });
        QVERIFY(t7.wrongQuestions.empty());
        // Topic 7 has questions 1 and 3, but 3 has no activity and is left out of the topic's
        // count.
        QCOMPARE(t7.numOfQuestions, 1);
        QCOMPARE(t7.totalTimeSpent, 10);
        const TopicResult &t8 = *r.topic_results.find(8);
        // Question 6 was never answered, but it has an activity, so its topic lists it as wrong.
        // The subject's attempted count leaves it out.
        QCOMPARE(t8.wrongQuestions, (std::vector<qint64> { 2, 6 }));
        QCOMPARE(t8.numOfQuestions, 2);
        QCOMPARE(t8.totalTimeSpent, 9);
        // The topic of question 5 still gets an entry, with nothing in it, though its one question
        // has no activity.
        const TopicResult &t9 = *r.topic_results.find(9);
        QVERIFY(t9.correctQuestions.empty() && t9.wrongQuestions.empty());
        QCOMPARE(t9.numOfQuestions, 0);
        // The answer is shown as given.
        QCOMPARE(r.question_activities->find(1)->attempt, std::optional<QString>("b"));
    }

    // Case and surrounding spaces are ignored in the attempt as well as in the key. An empty
    // attempt is never correct, not even against an empty key.
    void answerComparison_data()
    {
        QTest::addColumn<QString>("attempt");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("correct");
        QTest::newRow("same") << "B"
                              << "B" << true;
        QTest::newRow("lower case") << "b"
                                    << "B" << true;
        QTest::newRow("spaces") << " B "
                                << "B" << true;
        QTest::newRow("key with space") << "c"
                                        << "C " << true;
        QTest::newRow("other letter") << "C"
                                      << "B" << false;
        QTest::newRow("empty answer counts as answered, not correct") << ""
                                                                      << "B" << false;
        QTest::newRow("empty against empty key") << ""
                                                 << "" << false;
    }

    void answerComparison()
    {
        QFETCH(QString, attempt);
        QFETCH(QString, answer);
        ExamCourse::Args args;
        // The bytes from toUtf8() live until the end of this statement, long enough for
        // keyedQuestion() to read the pointer.
        args.questions = std::vector<Question> { keyedQuestion(1, answer.toUtf8().constData()) };
        // No paper is given: a subject can be marked without one.
        ExamCourse subject(codedCourse(1, "ENG"), std::nullopt, 1, makeActivityMap(), args);
        subject.questionAttemptHandler.setAnswer(1, attempt);
        Exam exam = examOfSubjects({ subject });
        exam.calculate();
        QFETCH(bool, correct);
        QCOMPARE(exam.examResult->score, correct ? 1 : 0);
        // Holds for the empty text too: an answer that is set counts as attempted, whatever it
        // contains.
        QCOMPARE(exam.examResult->examCourseResults[0].attempted, 1);
    }

    void titleAndReference_data()
    {
        QTest::addColumn<bool>("withPaper");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("referenceEnd");
        // The title is the course code, a space, and with a paper " - 2019" after it, which gives
        // the double space. The reference ends in the course id and the paper id, 12 and 90, or
        // the word "null" where there is no paper.
        QTest::newRow("with paper") << true << "ENG  - 2019"
                                    << "1290";
        QTest::newRow("without paper") << false << "ENG "
                                       << "12null";
    }

    void titleAndReference()
    {
        QFETCH(bool, withPaper);
        ExamCourse::Args args;
        args.questions = std::vector<Question> { keyedQuestion(1, "A") };
        std::optional<CourseSession> session;
        if (withPaper)
            session = sessionPaper(90, 12, "2019");
        ExamCourse subject(codedCourse(12, "ENG"), session, 1, makeActivityMap(), args);
        Exam exam = examOfSubjects({ subject });
        exam.calculate();
        const ExamCourseResult &r = exam.examResult->examCourseResults[0];
        QTEST(r.title, "title");
        QFETCH(QString, referenceEnd);
        // The 23 digits before the ending are generated, so they can only be checked by their
        // number.
        QVERIFY2(QRegularExpression("^\\d{23}" + referenceEnd + "$").match(r.reference).hasMatch(),
                 qPrintable(r.reference));
        QCOMPARE(r.exam_reference, exam.reference);
        QCOMPARE(r.course_session_id.has_value(), withPaper);
    }

    void secondMarkingStartsAfresh()
    {
        // Two of four and one of four: 50 + 25 = 75. The second subject's ids start at 100, clear
        // of the first's 1 to 4.
        Exam exam = examOfSubjects({ answeredSubject(1, 4, 2, 1), answeredSubject(2, 4, 1, 100) });
        exam.calculate();
        QCOMPARE(exam.examResult->score, 3);
        QCOMPARE(exam.examResult->score_percent, 75.0);
        // Question 3 was answered "B"; now the first subject has three of four.
        exam.exam_courses[0].questionAttemptHandler.setAnswer(3, QString("A"));
        exam.calculate();
        // Marking again replaces the totals: the score is 3 + 1 = 4, not 3 + 4, and the percentage
        // 75 + 25 = 100. The question count and the list of subject results must not double
        // either.
        QCOMPARE(exam.examResult->score, 4);
        QCOMPARE(exam.examResult->num_of_questions, 8);
        QCOMPARE(exam.examResult->score_percent, 100.0);
        QCOMPARE(exam.examResult->examCourseResults.size(), std::size_t(2));
        QCOMPARE(exam.examResult->examCourseResults[0].score, 3);
    }

    void fewerQuestionsLoadedThanAsked()
    {
        ExamCourse subject = answeredSubject(1, 30, 30, 1);
        // Set after construction to imitate a request that brought fewer questions than it asked
        // for.
        subject.num_of_questions = 40; // asked for 40, 30 came
        Exam exam = examOfSubjects({ subject });
        // This step brings the count down to the 30 questions that are there. With 40 as the
        // divisor, 30 right answers would give 75 and not 100.
        exam.prepareForStart();
        QCOMPARE(exam.exam_courses[0].num_of_questions, 30);
        exam.calculate();
        const ExamCourseResult &r = exam.examResult->examCourseResults[0];
        QCOMPARE(r.num_of_questions, 30);
        QCOMPARE(r.attempted, 30);
        QCOMPARE(r.scorePercent(), 100.0);
    }

    // Here the question list is missing, not empty. Marking refuses such a subject instead of
    // scoring it 0.
    void subjectWithoutQuestionsCannotBeMarked()
    {
        Exam exam = examOfSubjects({ ExamCourse::required(5, codedCourse(1, "ENG")) });
        QVERIFY_THROWS_EXCEPTION(StateError, exam.calculate());
    }

    void showResultFollowsTheEvent()
    {
        Exam exam = examOfSubjects({ answeredSubject(1, 2, 1, 1) });
        const Json eventJson { { "id", 5 },
                               { "code", "C" },
                               { "title", "T" },
                               { "status", "active" },
                               { "num_of_subjects", 1 },
                               { "duration", 30 },
                               { "event_courses", Json::array() },
                               { "exam_content_id", 1 },
                               { "show_result", false } };
        exam.event = Event::fromJson(eventJson);
        // The event's flag is carried into the result. With false as the second argument the
        // result has no subject results, although the exam has a subject.
        QVERIFY(!ExamResult::fromExam(exam, false).show_result);
        QVERIFY(ExamResult::fromExam(exam, false).examCourseResults.empty());
        // Without an event there is no flag to follow, and the result is shown.
        exam.event.reset();
        QVERIFY(ExamResult::fromExam(exam).show_result);
    }

    // The subject, the saved copy and the marked result hold one activity map between them, so an
    // answer set later through the subject appears in all three.
    void sharedActivityMap()
    {
        Exam exam = examOfSubjects({ answeredSubject(1, 3, 0, 1) });
        ExamCourse &subject = exam.exam_courses[0];
        // Takes an answer back: three were set and the count goes down to 2. Setting a new one
        // below brings it to 3 again.
        subject.questionAttemptHandler.setAnswer(1, std::nullopt);
        const Exam lean = exam.cloneForSave();
        exam.calculate();
        const ExamCourseResult &result = exam.examResult->examCourseResults[0];
        // Compares the pointers, not the contents: equal maps in separate objects would pass a
        // comparison of contents but miss later answers.
        QCOMPARE(lean.exam_courses[0].questionActivities.get(), subject.questionActivities.get());
        QCOMPARE(lean.exam_courses[0].questionAttemptHandler.questionActivities.get(),
                 subject.questionActivities.get());
        QCOMPARE(result.question_activities.get(), subject.questionActivities.get());
        QCOMPARE(subject.questionAttemptHandler.attemptCount, 2);

        QVERIFY(subject.questionAttemptHandler.setAnswer(1, QString("D")));
        QCOMPARE(subject.questionActivities->find(1)->attempt, std::optional<QString>("D"));
        QCOMPARE(lean.exam_courses[0].questionActivities->find(1)->attempt, std::optional<QString>("D"));
        QCOMPARE(result.question_activities->find(1)->attempt, std::optional<QString>("D"));
        QCOMPARE(subject.questionAttemptHandler.attemptCount, 3);
        // The copy was made before "D" was given, yet writes it out: the map is read when toJson()
        // runs, not when the exam was cloned.
        const Json saved = lean.toJson();
        QVERIFY(saved["exam_courses"][0]["questionActivities"]["1"]["attempt"] == Json("D"));
    }

    void examResultJson()
    {
        Exam exam = examOfSubjects({ answeredSubject(1, 2, 1, 1) });
        exam.calculate();
        const Json json = exam.examResult->toJson();
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        // The order of the keys is checked along with their names.
        QCOMPARE(keys,
                 (std::vector<std::string> { "id", "duration", "username", "event_id", "reference", "exam_no", "mode",
                                             "exam_content_id", "exam_type", "num_of_courses", "is_uploaded",
                                             "uploaded_at", "show_result", "created_at", "score", "num_of_questions",
                                             "score_percent", "examCourseResults" }));
        // 50 is a whole number, but it must be written as a floating-point value so that the type
        // in the JSON does not depend on the score.
        QVERIFY(json["score_percent"].is_number_float());
        const Json subject = json["examCourseResults"][0];
        std::vector<std::string> subjectKeys;
        for (auto it = subject.begin(); it != subject.end(); ++it)
            subjectKeys.push_back(it.key());
        QCOMPARE(subjectKeys,
                 (std::vector<std::string> { "title", "course_id", "course_session_id", "score", "num_of_questions",
                                             "visited", "attempted", "time_spent", "exam_reference", "reference",
                                             "created_at", "topic_results", "question_activities", "course",
                                             "courseSession" }));
        const ExamResult back = ExamResult::fromJson(parseJson(jsonText(json)));
        QCOMPARE(back.score, 1);
        QCOMPARE(back.score_percent, 50.0);
        QCOMPARE(back.examCourseResults.at(0).question_activities->size(), std::size_t(2));
        QCOMPARE(back.examCourseResults.at(0).reference, exam.examResult->examCourseResults[0].reference);
    }

    // Totals that are missing read as 0 and show_result as true, but a result without its list of
    // subjects is refused. An empty list is enough.
    void examResultJsonDefaults()
    {
        const Json json { { "username", "Ada" },     { "mode", "exam" },
                          { "exam_type", "normal" }, { "reference", "exam-1" },
                          { "exam_content_id", 1 },  { "duration", 60 },
                          { "num_of_courses", 1 },   { "examCourseResults", Json::array() } };
        const ExamResult r = ExamResult::fromJson(json);
        QCOMPARE(r.score, 0);
        QCOMPARE(r.num_of_questions, 0);
        QCOMPARE(r.score_percent, 0.0);
        QCOMPARE(r.is_uploaded, 0);
        QVERIFY(r.show_result);
        Json without = json;
        without.erase("examCourseResults");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamResult::fromJson(without));
    }

    void examResultRow_data()
    {
        // Names the one column to be set to null; an empty text leaves the row as it is.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fails");
        QTest::newRow("as stored") << "" << false;
        QTest::newRow("no show_result") << "show_result" << false;
        QTest::newRow("no is_uploaded") << "is_uploaded" << false;
        QTest::newRow("null score_percent") << "score_percent" << true;
        QTest::newRow("null reference") << "reference" << true;
        QTest::newRow("null score") << "score" << true;
    }

    // The rows split the nullable columns from the others: show_result and is_uploaded have
    // defaults, while a null reference, score or percentage throws.
    void examResultRow()
    {
        QFETCH(QString, change);
        Json row { { "id", 3 },
                   { "local_user_id", "usr_1" },
                   { "event_id", nullptr },
                   { "reference", "exam-9" },
                   { "username", "Ada" },
                   { "exam_type", "normal" },
                   { "mode", "exam" },
                   { "exam_no", nullptr },
                   { "duration", 60 },
                   { "exam_content_id", 1 },
                   { "score", 47 },
                   { "num_of_courses", 2 },
                   { "score_percent", 103.35 },
                   { "is_uploaded", 1 },
                   { "uploaded_at", nullptr },
                   { "show_result", false },
                   { "created_at", "2026-03-14 09:30:00" } };
        if (!change.isEmpty())
            row[change.toStdString()] = nullptr;
        QFETCH(bool, fails);
        if (fails) {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamResult::fromSqliteDb(row));
            return;
        }
        const ExamResult r = ExamResult::fromSqliteDb(row);
        QCOMPARE(r.id, std::optional<qint64>(3));
        // The row has no column for the number of questions, so it stays at 0 even though the
        // score is 47.
        QCOMPARE(r.num_of_questions, 0);
        QCOMPARE(r.score, 47);
        QCOMPARE(r.score_percent, 103.35);
        // The row stores false, so true can only come from the default that replaces a null.
        QCOMPARE(r.show_result, change == "show_result");
        // The row stores 1; a null reads as 0, not yet uploaded.
        QCOMPARE(r.is_uploaded, change == "is_uploaded" ? 0 : 1);
        QCOMPARE(r.created_at, std::optional<QString>("2026-03-14 09:30:00"));
        QVERIFY(r.examCourseResults.empty());
    }

    void courseResultRow_data()
    {
        QTest::addColumn<Json>("topics");
        QTest::addColumn<int>("topicCount");
        QTest::addColumn<QString>("error");
        // The column holds text, so these values are JSON strings with JSON written inside them,
        // which fromSqliteDb() still has to parse.
        QTest::newRow("object") << Json(
            R"({"7":{"correctQuestions":[1],"wrongQuestions":[],"numOfQuestions":1,"totalTimeSpent":4}})")
                                << 1 << "";
        QTest::newRow("empty object") << Json("{}") << 0 << "";
        // A null or empty column is accepted as no topics, with a warning. A list is valid JSON of
        // the wrong type, and "{7:" is not JSON at all, so these two fail with different errors.
        QTest::newRow("null column") << Json(nullptr) << 0 << "";
        QTest::newRow("empty text") << Json("") << 0 << "";
        QTest::newRow("a list") << Json("[]") << 0 << "type";
        QTest::newRow("not json") << Json("{7:") << 0 << "format";
    }

    void courseResultRow()
    {
        QFETCH(Json, topics);
        QFETCH(QString, error);
        const Json row {
            { "id", 1 },
            { "local_user_id", "usr_1" },
            { "title", "ENG  - 2019" },
            { "course_id", 12 },
            { "course_session_id", 90 },
            { "score", 1 },
            { "num_of_questions", 2 },
            { "visited", 2 },
            { "attempted", 2 },
            { "time_spent", 30 },
            { "exam_reference", "exam-1" },
            { "reference", "r1" },
            { "created_at", "2026-03-14 09:30:00" },
            { "topic_results", topics },
            { "question_activities",
              R"({"10":{"course_session_id":90,"time_spent":1},"9":{"course_session_id":90,"time_spent":2}})" }
        };
        if (error == "type") {
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamCourseResult::fromSqliteDb(row));
            return;
        }
        if (error == "format") {
            QVERIFY_THROWS_EXCEPTION(JsonFormatError, ExamCourseResult::fromSqliteDb(row));
            return;
        }
        // Has to be announced before the call that logs it. Qt Test also fails the test if the
        // message never comes, so this checks that the warning is given.
        if (topics.is_null() || topics == Json(""))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without topic_results text"));
        const ExamCourseResult r = ExamCourseResult::fromSqliteDb(row);
        QFETCH(int, topicCount);
        QCOMPARE(int(r.topic_results.size()), topicCount);
        // The keys keep the order of the stored text; sorting by number would put 9 first.
        QCOMPARE(r.question_activities->keys(), (std::vector<qint64> { 10, 9 }));
        QCOMPARE(r.title, QString("ENG  - 2019"));
        // The row has only the ids of the course and the paper, so the objects themselves stay
        // unset.
        QVERIFY(!r.course && !r.courseSession);
    }

private:
    // Keeps the installed source alive for the length of a test; cleanup() withdraws the pointer
    // before init() replaces it.
    std::unique_ptr<SeededRandom> _random;
};

BP_TEST_GUILESS_MAIN(TestExamScoring)
#include "test_exam_scoring.moc"
