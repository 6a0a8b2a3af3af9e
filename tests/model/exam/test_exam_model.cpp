/*
 * Checks an exam from construction to its saved copy, using small subjects that the helpers at the
 * top build from JSON. A subject starts with one blank activity per question, and its answer
 * handler writes into that same activity map, so the tests look into the map to see what an
 * answer, a copy or a restart did. Options go in through constructor arguments, a preparation DTO,
 * an event or a stored result, and the exam is then read directly or sent through JSON. A seeded
 * random source is installed before a test and withdrawn after it.
 */
#include "fake_time.h"
#include "plain_question.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "model/learner/user.h"
#include "model/page_args/exam_prepare_dto.h"
#include "model/page_args/retake_exam_dto.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "support/random_source.h"
#include "test_registry.h"

#include "support/errors.h"

#include <QRegularExpression>

#include <QTest>

#include <algorithm>

namespace {

// The syllabus and the session list are there to be dropped: leanCopyRoundTrip() checks that a
// saved copy has neither.
Course courseWithSession(qint64 id, const char *code)
{
    Json json { { "id", id }, { "course_code", code }, { "syllabus", "<p>long</p>" }, { "version", 3 } };
    json["course_sessions"] = Json::array({ Json { { "id", 90 }, { "course_id", id }, { "session", "2019" } } });
    return Course::fromJson(json);
}

// The count of 50 is unlike the 0 that a saved copy must show, so leanCopyRoundTrip() can tell
// that it was reset.
CourseSession paperOfFifty(qint64 id, qint64 courseId)
{
    return CourseSession::fromJson(
        Json { { "id", id }, { "course_id", courseId }, { "session", "2019" }, { "questions_count", 50 } });
}

// The answer key is whatever plainQuestion() sets by default; answerBook() needs it to differ from
// "C". The default paper, 90, is the id of the paper that subjectWith() uses.
Question questionKeyedA(qint64 id, qint64 paperId = 90)
{
    return plainQuestion(id, paperId);
}

// The activity map goes in empty and the constructor fills it, one blank per question in the order
// of the ids. The paper's id stays 90 for any courseId, so two subjects of one exam can share it.
ExamCourse subjectWith(const std::vector<qint64> &ids, qint64 courseId = 1)
{
    std::vector<Question> questions;
    for (qint64 id : ids)
        questions.push_back(questionKeyedA(id));
    ExamCourse::Args args;
    args.questions = questions;
    args.topics = std::vector<qint64> { 3, 4 };
    return ExamCourse(courseWithSession(courseId, "ENG"), paperOfFifty(90, courseId), qint64(ids.size()),
                      makeActivityMap(), args);
}

// Reads through the optional question list, so it must not be given a subject from a saved copy,
// which has no list.
std::vector<qint64> order(const ExamCourse &subject)
{
    std::vector<qint64> ids;
    for (const Question &q : *subject.questions)
        ids.push_back(q.id);
    return ids;
}

// Both ends are included: range(1, 3) gives 1, 2, 3. If from is greater than to, the result is
// empty.
std::vector<qint64> range(qint64 from, qint64 to)
{
    std::vector<qint64> ids;
    for (qint64 id = from; id <= to; ++id)
        ids.push_back(id);
    return ids;
}

// Constructor options with one or two of them set.
Exam::Args withType(const char *examType)
{
    Exam::Args args;
    args.examType = examType;
    return args;
}

Exam::Args withMode(const char *mode)
{
    Exam::Args args;
    args.mode = mode;
    return args;
}

Exam::Args shuffled()
{
    Exam::Args args;
    args.shuffle = true;
    return args;
}

// Thirteen digits and then ten, so 23 in a row after "exam-". The anchors reject a longer or
// shorter run.
const QRegularExpression examReference("^exam-\\d{13}\\d{10}$");

}

// Qt Test calls init() before and cleanup() after each test function, and for data-driven tests
// around each row, so no test sees the random numbers another has used up.
class TestExamModel : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Assigning here destroys the source of the test before. That is harmless because
        // cleanup() has already withdrawn the pointer to it; the new source must exist before it
        // is installed on the next line.
        _random = std::make_unique<SeededRandom>(11);
        RandomSource::setInstance(_random.get());
    }
    // Withdraws the pointer but leaves the object alive in _random until the next init() or the
    // end of the class.
    void cleanup() { RandomSource::setInstance(nullptr); }

    void constructionDefaults()
    {
        const Exam exam(90, 1, { subjectWith({ 1, 2 }) }, "Ada");
        QVERIFY2(examReference.match(exam.reference).hasMatch(), qPrintable(exam.reference));
        // The duration is in minutes and the remaining time in seconds: 90 minutes give 5400.
        QCOMPARE(exam.timeRemaining, 90 * 60);
        QCOMPARE(exam.mode, QString("exam"));
        QCOMPARE(exam.examType, QString("normal"));
        QVERIFY(!exam.shuffle);
        QVERIFY(exam.examProperty.useTimer && !exam.examProperty.showAnswer);
        QVERIFY(exam.canSave());
        // The type alone decides here: the same exam with the default type can be saved, as the
        // line above shows.
        QVERIFY(!Exam(90, 1, {}, "Ada", withType("external")).canSave());
        // A reference found in the JSON is kept as it is, even one that does not fit the generated
        // pattern.
        Json withReference = Exam(90, 1, {}, "Ada").toJson();
        withReference["reference"] = "given";
        QCOMPARE(Exam::fromJson(withReference).reference, QString("given"));
        QVERIFY(Exam(90, 1, {}, "Ada", withMode("study")).isStudy());
    }

    // The exam begins in the default mode, with the timer on and answers hidden, so setMode() has
    // to turn these flags round and not just store the name.
    void setModeReview()
    {
        Exam exam(30, 1, {}, "Ada");
        exam.setMode("review");
        QVERIFY(exam.isReview());
        QVERIFY(exam.examProperty.showAnswer && exam.examProperty.showExplanation);
        QVERIFY(exam.examProperty.highlightOptionSelection && !exam.examProperty.useTimer);
    }

    // The values a user changes in the DTO's controller must all reach the exam. Each one is set
    // to something other than its default, so a value that was not carried over would show.
    void preparationOptions()
    {
        ExamPrepareDto dto(1, { subjectWith({ 1, 2, 3 }) }, "Ada");
        QCOMPARE(dto.controller.duration, 120);
        QCOMPARE(dto.controller.mode, QString("exam"));
        QCOMPARE(dto.controller.username, QString("Ada"));
        // An empty name falls back to "User".
        QCOMPARE(ExamPrepareDto(1, {}, "").controller.username, QString("User"));
        dto.controller.duration = 45;
        dto.controller.mode = "study";
        dto.controller.shuffle = true;
        dto.controller.username = "Bola";
        const Exam exam = Exam::fromExamPrepareDto(dto);
        QCOMPARE(exam.duration, 45);
        QCOMPARE(exam.timeRemaining, 45 * 60);
        QCOMPARE(exam.username, QString("Bola"));
        QVERIFY(exam.isStudy() && exam.examProperty.showAnswer);
        QVERIFY(exam.shuffle);
        QVERIFY(examReference.match(exam.reference).hasMatch());
        // Until now the DTO had no reference and the exam made its own. A given one is taken
        // unchanged, though "exam-42" does not fit the generated pattern.
        dto.reference = QString("exam-42");
        QCOMPARE(Exam::fromExamPrepareDto(dto).reference, QString("exam-42"));
    }

    void blankActivitiesAtConstruction()
    {
        const ExamCourse subject = subjectWith({ 5, 6, 7, 8, 9 });
        QCOMPARE(subject.questionActivities->keys(), (std::vector<qint64> { 5, 6, 7, 8, 9 }));
        // Blank activities do not count as attempts; the count rises when an answer is set.
        QCOMPARE(subject.questionAttemptHandler.attemptCount, 0);
        const QuestionActivity &blank = *subject.questionActivities->find(7);
        // The questions and the subject's paper both have id 90 here. answerBook() uses a question
        // of paper 91 to show which of the two a later activity gets.
        QCOMPARE(blank.course_session_id, 90);
        QVERIFY(!blank.attempt && !blank.visited && blank.time_spent == 0);
        QVERIFY(!subject.isRandom);
    }

    // Preparing twice must neither add activities nor blank those that hold an answer or time,
    // because a resumed exam is prepared again with its progress in place.
    void prepareForStartIsIdempotent()
    {
        Exam exam(60, 1, { subjectWith({ 1, 2, 3 }) }, "Ada");
        // A reference into the exam, so the checks below see what prepareForStart() did to this
        // very subject.
        ExamCourse &subject = exam.exam_courses[0];
        subject.questionAttemptHandler.setAnswer(2, QString("C"));
        subject.questionActivities->find(2)->updateTimeSpent(12);
        exam.prepareForStart();
        exam.prepareForStart();
        QCOMPARE(subject.questionActivities->size(), std::size_t(3));
        QCOMPARE(subject.questionActivities->find(2)->attempt, std::optional<QString>("C"));
        QCOMPARE(subject.questionActivities->find(2)->time_spent, 12);
        QCOMPARE(order(subject), (std::vector<qint64> { 1, 2, 3 })); // no shuffle asked
    }

    // The source is passed to prepareForStart() directly, so each run depends on its own seed and
    // not on the one that init() installed.
    void shufflePerSubjectWithSeededSource()
    {
        // Builds a new exam for each call; reusing one would shuffle an order that was already
        // shuffled. Both subjects get the same ids, so their orders can be compared.
        const auto shuffledOrders = [](std::uint64_t seed) {
            Exam exam(60, 1, { subjectWith(range(1, 20), 1), subjectWith(range(1, 20), 2) }, "Ada", shuffled());
            SeededRandom random(seed);
            exam.prepareForStart(random);
            return std::make_pair(order(exam.exam_courses[0]), order(exam.exam_courses[1]));
        };
        const auto [first, second] = shuffledOrders(3);
        for (const auto &ids : { first, second }) {
            // Sorting a copy and comparing it with 1 to 20 proves that the shuffle lost no
            // question and doubled none.
            std::vector<qint64> sorted = ids;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(sorted, range(1, 20));
        }
        // The seed is fixed, so this cannot fail now and then by a shuffle that happens to restore
        // the order.
        QVERIFY(first != range(1, 20));
        QVERIFY(first != second);                                   // each subject is shuffled on its own
        QCOMPARE(shuffledOrders(3), std::make_pair(first, second)); // same seed, same order
        QVERIFY(shuffledOrders(4).first != first);
    }

    // Shuffling moves the questions only. Activities are found by question id and their keys stay
    // in the original order, so an answer given before the shuffle still belongs to question 4.
    void shuffleLeavesActivitiesAlone()
    {
        Exam exam(60, 1, { subjectWith(range(1, 10)) }, "Ada", shuffled());
        exam.exam_courses[0].questionAttemptHandler.setAnswer(4, QString("B"));
        exam.prepareForStart();
        QCOMPARE(exam.exam_courses[0].questionActivities->keys(), range(1, 10));
        QCOMPARE(exam.exam_courses[0].questionActivities->find(4)->attempt, std::optional<QString>("B"));
    }

    void leanCopyRoundTrip()
    {
        Exam::Args args = withType("challenge");
        args.event_id = 5;
        // The ids run downwards on purpose: a map sorted by number would give 9 before 10, and the
        // order checks below would notice.
        Exam exam(60, 1, { subjectWith({ 10, 9 }) }, "Ada", args);
        exam.exam_courses[0].isRandom = true;
        exam.exam_courses[0].questionAttemptHandler.setAnswer(9, QString("D"));
        // Unlike the full 3600 seconds, so a remaining time worked out again from the duration
        // would be caught.
        exam.timeRemaining = 1234;

        const Exam lean = exam.cloneForSave();
        // The copy gets a reference of its own, in the usual form, and does not take over that of
        // the running exam.
        QVERIFY(lean.reference != exam.reference);
        QVERIFY(examReference.match(lean.reference).hasMatch());
        const ExamCourse &leanSubject = lean.exam_courses[0];
        // The bulky parts are left out of the copy: questions, syllabus and the course's sessions.
        // The paper remains with its count at 0 instead of 50, and the chosen topics stay.
        QVERIFY(!leanSubject.questions && !leanSubject.theoryQuestions);
        QVERIFY(!leanSubject.course.syllabus && !leanSubject.course.course_sessions);
        QCOMPARE(leanSubject.course_session->questions_count, 0);
        QCOMPARE(leanSubject.topics, std::optional<std::vector<qint64>>({ 3, 4 }));

        const QByteArray text = jsonText(lean.toJson());
        QVERIFY(text.indexOf("\"10\":") < text.indexOf("\"9\":"));
        Exam back = Exam::fromJson(parseJson(text));
        // The exam is prepared while its questions are still absent. That must leave the two
        // activities, the answer and num_of_questions as they were.
        back.prepareForStart();
        QVERIFY(back.reference != exam.reference);
        QCOMPARE(back.mode, QString("exam"));
        QVERIFY(!back.shuffle);
        QCOMPARE(back.timeRemaining, 1234);
        QCOMPARE(back.duration, 60);
        QCOMPARE(back.event_id, std::optional<qint64>(5));
        QCOMPARE(back.examType, QString("challenge"));
        const ExamCourse &subject = back.exam_courses[0];
        QCOMPARE(subject.questionActivities->keys(), (std::vector<qint64> { 10, 9 }));
        QCOMPARE(subject.questionActivities->find(9)->attempt, std::optional<QString>("D"));
        // After parsing, the handler must point at the subject's own map. With a map of its own,
        // new answers would never reach the subject or the next save.
        QCOMPARE(subject.questionAttemptHandler.questionActivities.get(), subject.questionActivities.get());
        QCOMPARE(subject.questionAttemptHandler.attemptCount, 1);
        QCOMPARE(subject.num_of_questions, 2);
        QVERIFY(!subject.isRandom); // the lean copy starts from the constructor

        // An answer given after resumption reaches the next saved copy.
        Exam resumed = back;
        // Copying an exam shares the activity map, so the answer set in resumed is seen in back as
        // well.
        resumed.exam_courses[0].questionAttemptHandler.setAnswer(10, QString("A"));
        QCOMPARE(back.exam_courses[0].questionActivities->find(10)->attempt, std::optional<QString>("A"));
        QVERIFY(resumed.cloneForSave().toJson()["exam_courses"][0]["questionActivities"]["10"]["attempt"] == Json("A"));
    }

    // Saved before any second has passed, the exam must already hold 60 * 60 = 3600 and not 0. If
    // the key is missing from the JSON, the time is worked out from the duration.
    void leanCopyBeforeFirstTickKeepsTheFullTime()
    {
        const Exam exam(60, 1, { subjectWith({ 1 }) }, "Ada");
        const Exam back = Exam::fromJson(parseJson(jsonText(exam.cloneForSave().toJson())));
        QCOMPARE(back.timeRemaining, 3600);
        Json withoutTime = exam.toJson();
        withoutTime.erase("timeRemaining");
        QCOMPARE(Exam::fromJson(withoutTime).timeRemaining, 3600);
    }

    void examJsonKeysAndDefaults()
    {
        const Exam exam(60, 1, { subjectWith({ 1 }) }, "Ada");
        Json json = exam.toJson();
        std::vector<std::string> keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys.push_back(it.key());
        // Order counts as well as names, since two vectors are compared. A new field in toJson()
        // has to be added here in its place.
        QCOMPARE(keys,
                 (std::vector<std::string> { "id", "event_id", "reference", "exam_no", "created_at", "duration",
                                             "timeRemaining", "event", "exam_courses", "username", "mode",
                                             "exam_content_id", "examType", "shuffle", "examResult", "examProperty" }));
        std::vector<std::string> subjectKeys;
        for (auto it = json["exam_courses"][0].begin(); it != json["exam_courses"][0].end(); ++it)
            subjectKeys.push_back(it.key());
        QCOMPARE(subjectKeys,
                 (std::vector<std::string> { "created_at", "id", "exam_id", "course", "course_session", "questions",
                                             "theoryQuestions", "topics", "isRandom", "questionActivities",
                                             "questionAttemptHandler", "num_of_questions" }));
        // Missing or null values that have a default: the type becomes "normal", the mode "exam",
        // shuffle false, and a reference is generated. examJsonRejects() covers keys that have
        // none.
        json.erase("examType");
        json.erase("mode");
        json["shuffle"] = nullptr;
        json.erase("reference");
        const Exam back = Exam::fromJson(json);
        QCOMPARE(back.examType, QString("normal"));
        QCOMPARE(back.mode, QString("exam"));
        QVERIFY(!back.shuffle);
        QVERIFY(examReference.match(back.reference).hasMatch());
        // Unlike cloneForSave(), a plain toJson() keeps the questions.
        QCOMPARE(back.exam_courses[0].questions->size(), std::size_t(1));
    }

    void examJsonRejects_data()
    {
        QTest::addColumn<QString>("key");
        // Each row takes one key out of an otherwise complete exam, so a failure names the key
        // that was let through.
        for (const char *key : { "examProperty", "duration", "exam_content_id", "exam_courses", "username" })
            QTest::newRow(key) << QString(key);
    }

    void examJsonRejects()
    {
        QFETCH(QString, key);
        Json json = Exam(60, 1, { subjectWith({ 1 }) }, "Ada").toJson();
        json.erase(key.toStdString());
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Exam::fromJson(json));
    }

    // The stored flags win: useTimer is changed in the JSON alone and must come back as true, not
    // be set again from the mode "study".
    void examPropertyIsTakenAsStored()
    {
        Json json = Exam(60, 1, {}, "Ada", withMode("study")).toJson();
        json["examProperty"]["useTimer"] = true;
        const Exam back = Exam::fromJson(json);
        QVERIFY(back.isStudy());
        QVERIFY(back.examProperty.useTimer);
    }

    // The count is read from the handler's JSON and not recounted: it is 7 though neither question
    // is answered. The activities come from the subject's own key, so the handler's emptied copy
    // does not matter. Without the handler the subject is refused.
    void subjectJsonTakesTheHandlerCount()
    {
        Json json = subjectWith({ 1, 2 }).toJson();
        json["questionAttemptHandler"]["attemptCount"] = 7;
        json["questionAttemptHandler"]["questionActivities"] = Json::object();
        const ExamCourse subject = ExamCourse::fromJson(json);
        QCOMPARE(subject.questionAttemptHandler.attemptCount, 7);
        QCOMPARE(subject.questionActivities->size(), std::size_t(2));
        json.erase("questionAttemptHandler");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, ExamCourse::fromJson(json));
    }

    void fromEvent_data()
    {
        QTest::addColumn<QString>("type");
        // An empty type stands for a call without the last argument, which must give "event-mock".
        QTest::newRow("default") << QString();
        QTest::newRow("challenge") << QString("challenge");
    }

    void fromEvent()
    {
        QFETCH(QString, type);
        const Event event = Event::fromJson(Json { { "id", 77 },
                                                   { "code", "EV" },
                                                   { "title", "Mock" },
                                                   { "status", "active" },
                                                   { "num_of_subjects", 1 },
                                                   { "duration", 45 },
                                                   { "event_courses", Json::array() },
                                                   { "exam_content_id", 3 } });
        const User user("Ada Obi", "0800", "ada");
        const Exam exam = type.isEmpty() ? Exam::fromEvent(event, { subjectWith({ 1 }) }, user)
                                         : Exam::fromEvent(event, { subjectWith({ 1 }) }, user, type);
        const QString expectedType = type.isEmpty() ? QString("event-mock") : type;
        QCOMPARE(exam.examType, expectedType);
        // For a challenge this expects "1event-challenge-77-" and 23 digits, where 77 is the
        // event's id.
        QVERIFY2(QRegularExpression("^1event-" + expectedType + "-77-\\d{23}$").match(exam.reference).hasMatch(),
                 qPrintable(exam.reference));
        // Event exams are shuffled without being asked, unlike exams made by the constructor.
        QVERIFY(exam.shuffle);
        QCOMPARE(exam.duration, 45);
        QCOMPARE(exam.timeRemaining, 45 * 60);
        QCOMPARE(exam.exam_content_id, 3);
        QCOMPARE(exam.username, QString("Ada Obi"));
        QCOMPARE(exam.event_id, std::optional<qint64>(77));
        QVERIFY(exam.event);
    }

    // An exam rebuilt from a stored result opens for review, keeps the old reference so that it
    // still matches the result, and has its questions in their given order.
    void fromExamResult()
    {
        const ExamResult stored(40, 5, 3, QString("EX-1"), "challenge", "exam", 1, "exam-123", true, "Ada");
        const Exam exam = Exam::fromExamResult(stored, { subjectWith({ 1 }) });
        QVERIFY(exam.isReview());
        QVERIFY(exam.examProperty.highlightOptionSelection);
        QCOMPARE(exam.reference, QString("exam-123"));
        QCOMPARE(exam.exam_no, std::optional<QString>("EX-1"));
        QCOMPARE(exam.examType, QString("challenge"));
        QCOMPARE(exam.timeRemaining, 40 * 60);
        QVERIFY(!exam.shuffle);
        QVERIFY(exam.examResult);
        QCOMPARE(exam.examResult->reference, QString("exam-123"));
    }

    // A retake starts from the same defaults as preparationOptions() finds in a new preparation.
    void retakeOptionsAndTexts()
    {
        const RetakeExamDto retake(courseWithSession(1, "ENG"), 2, {}, std::nullopt);
        QCOMPARE(retake.title, QString("Retake Exam"));
        QCOMPARE(retake.subTitle, QString("Make another attempt to pass these questions"));
        QCOMPARE(retake.controller.duration, 120);
        QCOMPARE(retake.controller.mode, QString("exam"));
        QVERIFY(!retake.controller.shuffle);
        QCOMPARE(retake.controller.username, QString("User"));
    }

    // The answer book: letters replace each other and count once; a visit without an activity
    // adds a fresh one; questions without an activity cannot take answers or time.
    void answerBook()
    {
        ExamCourse subject = subjectWith({ 17, 5 });
        QuestionAttemptHandler &book = subject.questionAttemptHandler;
        const Question q17 = questionKeyedA(17);
        book.setAttempt(q17, QStringLiteral("B"));
        book.setAttempt(q17, QStringLiteral("C"));
        // The second letter replaces the first, and the count stays at 1 because the question was
        // already answered.
        QCOMPARE(*book.getActivity(q17)->attempt, QStringLiteral("C"));
        QVERIFY(book.getActivity(q17)->visited);
        QCOMPARE(book.attemptCount, qint64(1));
        QVERIFY(book.isAttempted(q17));
        QVERIFY(!book.isCorrect(q17)); // the key of questionKeyedA() is not "C"
        book.updateTimeSpent(q17, 12);
        book.updateTimeSpent(q17, 3);
        // Times add up: 12 + 3 = 15.
        QCOMPARE(book.getActivity(q17)->time_spent, qint64(15));

        const Question q5 = questionKeyedA(5);
        QVERIFY(!book.isAttempted(q5));
        QVERIFY(!book.isCorrect(q5));
        // Answering with the question's own key makes it correct whatever letter plainQuestion()
        // chose.
        book.setAttempt(q5, q5.answer);
        QVERIFY(book.isCorrect(q5));
        QCOMPARE(book.attemptCount, qint64(2));

        // An id that the subject does not hold, on paper 91 instead of 90. The two failed calls
        // must leave no activity behind, as the null result after them shows.
        const Question stranger = questionKeyedA(230, 91);
        QVERIFY_THROWS_EXCEPTION(StateError, book.setAttempt(stranger, QStringLiteral("A")));
        QVERIFY_THROWS_EXCEPTION(StateError, book.updateTimeSpent(stranger, 4));
        QVERIFY(!book.getActivity(stranger));
        book.setVisited(stranger);
        const QuestionActivity *fresh = subject.questionActivities->find(230);
        QVERIFY(fresh);
        QVERIFY(fresh->visited);
        // The paper comes from the question (91), not from the subject (90).
        QCOMPARE(fresh->course_session_id, qint64(91));
        QCOMPARE(fresh->time_spent, qint64(0));
        QVERIFY(!fresh->attempt);
        QCOMPARE(book.attemptCount, qint64(2));
    }

    // Adding a topic whose id is already there replaces its title but keeps its place, so the keys
    // stay 7, 8.
    void practiceTopicsAreKeptOncePerId()
    {
        SelectPracticeTopicArg arg(2, courseWithSession(1, "ENG"));
        QVERIFY(arg.topics.empty());
        arg.addTopic(Topic(7, 1, "Algebra"));
        arg.addTopic(Topic(8, 1, "Geometry"));
        arg.addTopic(Topic(7, 1, "Algebra again"));
        QCOMPARE(arg.topics.keys(), (std::vector<qint64> { 7, 8 }));
        QCOMPARE(arg.topics.find(7)->title, QString("Algebra again"));
    }

private:
    // Owns the source; RandomSource is handed the bare pointer, so this must outlive its use in a
    // test.
    std::unique_ptr<SeededRandom> _random;
};

BP_TEST_GUILESS_MAIN(TestExamModel)
#include "test_exam_model.moc"
