// The study coach's logic: what a question asks for, the snapshot of the learner's records it
// answers from (through fake reads and fake content), the readiness estimate and every reply,
// compared character for character.
#include "coach_test_fixture.h"
#include "installed_readers.h"
#include "test_registry.h"

#include "await_task.h"
#include "progress/coach/study_coach_engine.h"
#include "progress/coach/study_coach_intent_detector.h"
#include "progress/coach/study_coach_recommendation_service.h"
#include "progress/coach/study_coach_repository.h"
#include "progress/coach/study_coach_template_service.h"

#include <QTest>
#include <optional>

using namespace coachtest;

namespace {

// Puts a whole list of weak topics into one string, so a single comparison checks names, counts
// and order together, and a failure prints the full list. A topic without an exam content id shows
// "-", so 0 right of 3 for an unknown subject reads "Subject 99/Topic 991 0/3 ec=-".
QString describeTopics(const std::vector<WeakTopicSummary> &topics)
{
    QStringList out;
    for (const WeakTopicSummary &topic : topics) {
        // Both names go in through one arg call, which fills %1 and %2 in a single pass. The later
        // calls then take the lowest marker still left, so their order must stay correct,
        // attempts, id.
        out << QStringLiteral("%1/%2 %3/%4 ec=%5")
                   .arg(topic.subjectName, topic.topicName)
                   .arg(topic.correct)
                   .arg(topic.attempts)
                   .arg(topic.examContentId ? QString::number(*topic.examContentId) : QStringLiteral("-"));
    }
    return out.join(QStringLiteral("; "));
}

// Joins each card's title to the name of its type, as in "Start practice:startPractice". Comparing
// the lists therefore checks wording, action and card order at once; subtitles and payloads are
// left to topicCardsCarryTheirTopic.
QStringList titlesOf(const StudyCoachResponse &response)
{
    QStringList titles;
    for (const StudyCoachSuggestion &suggestion : response.suggestions)
        titles << suggestion.title + QLatin1Char(':') + studyCoachSuggestionTypeName(suggestion.type);
    return titles;
}

// Builds a weak topic by hand for the tests that skip the repository. It belongs to exam content 7
// and gets no time of a last wrong answer; a test that needs another id or a time sets it
// afterwards.
WeakTopicSummary weakTopic(const char *subject, const char *topic, int correct, int wrong, qint64 courseId = 1,
                           qint64 topicId = 11)
{
    WeakTopicSummary summary;
    summary.examContentId = 7;
    summary.courseId = courseId;
    summary.topicId = topicId;
    summary.subjectName = QString::fromLatin1(subject);
    summary.topicName = QString::fromLatin1(topic);
    summary.correct = correct;
    summary.wrong = wrong;
    // Attempts are derived, never passed in, so the three counts cannot disagree: 1 right and 4
    // wrong give 5 attempts and an accuracy of 20%.
    summary.attempts = correct + wrong;
    return summary;
}

SubjectPerformanceSummary subjectSummary(const char *name, int correct, int wrong)
{
    // The braces fill the fields by position: name, attempts, correct, wrong. The callers pass
    // right and wrong counts, so 6 and 14 become 20 attempts with 6 correct, which is 30%.
    return { QString::fromLatin1(name), correct + wrong, correct, wrong };
}

// A learner with history: Algebra 1 of 5 (weakness 7), Geometry 0 of 3 (weakness 6), in the
// context's own order; Mathematics 6 of 20 and Physics 9 of 10.
StudyCoachContext historyContext()
{
    StudyCoachContext context;
    // The totals agree with the two subjects below: 20 + 10 attempts, 14 + 1 of them wrong, 15 of
    // 30 right. Change them together, because the expected replies quote 15 failed questions and a
    // readiness worked out from the 50% accuracy.
    context.attemptCount = 30;
    context.wrongAttemptCount = 15;
    context.accuracy = 50;
    // Algebra stands first here although Geometry has the lower accuracy. That lets the reply
    // tests tell whether a reply uses the recommendation order or the context's own order.
    context.weakTopics = { weakTopic("Mathematics", "Algebra", 1, 4, 1, 11),
                           weakTopic("Mathematics", "Geometry", 0, 3, 1, 12) };
    context.subjectPerformances = { subjectSummary("Mathematics", 6, 14), subjectSummary("Physics", 9, 1) };
    return context;
}

// The reply for a learner without records. Several questions lead to it, and so does a failed
// read, so the text is kept once for those tests.
const QString noHistoryText = QStringLiteral(
    "You do not have enough practice history yet.\n\nStart with a short practice test so I can understand your "
    "strengths and "
    "weak areas. After that, I can recommend topics, failed questions, and a study plan based on your result.");

}

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// slot of the same name without it. The class has no fields: each test builds its own fakes and
// contexts, so no test depends on what another left behind.
class TestStudyCoach : public QObject
{
    Q_OBJECT

private slots:
    // An empty subject or topic in a row means that the detector must report none. The row values
    // are plain literals that the << operator turns into QString, so the columns have to stay
    // QString.
    void intents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("topic");
        // The text also contains a study question, so this row fixes the order of the checks: the
        // greeting wins over "study today".
        QTest::newRow("greeting before study today") << "Hi, what should I study today?"
                                                     << "greeting"
                                                     << ""
                                                     << "";
        // "hello" counts even inside a longer word, so "Othello" is taken as a greeting. The next
        // two rows show that "hey" is treated differently: "they" does not trigger it, the
        // separate word does.
        QTest::newRow("hello inside othello") << "Who wrote Othello"
                                              << "greeting"
                                              << ""
                                              << "";
        QTest::newRow("hey only as a word") << "they said so"
                                            << "unknown"
                                            << ""
                                            << "";
        QTest::newRow("hey as a word") << "hey coach"
                                       << "greeting"
                                       << ""
                                       << "";
        QTest::newRow("nothing known") << "Tell me about rockets"
                                       << "unknown"
                                       << ""
                                       << "";
        // The topic comes back in the spelling of the list handed to the detector, "Algebra", not
        // as typed.
        QTest::newRow("topic with practice") << "I want to practice algebra"
                                             << "topicPractice"
                                             << ""
                                             << "Algebra";
        // "practice" alone is not enough for a topic intent. Photosynthesis is not among the
        // topics passed in, so detection goes on and finds "my progress" later in the same text.
        QTest::newRow("unknown topic falls through") << "practice photosynthesis, and my progress?"
                                                     << "performanceSummary"
                                                     << ""
                                                     << "";
        // "maths" is not in the list of subjects; it has to be mapped to the full name
        // "Mathematics". The row after it shows that the alias must be a whole word, since
        // "mathsy" leaves the question unknown.
        QTest::newRow("revise maths by alias") << "revise maths"
                                               << "subjectRevision"
                                               << "Mathematics"
                                               << "";
        QTest::newRow("mathsy is no alias") << "revise mathsy"
                                            << "unknown"
                                            << ""
                                            << "";
        QTest::newRow("two-word alias") << "Help me revise Christian religion"
                                        << "subjectRevision"
                                        << "Christian Religious Studies"
                                        << "";
        QTest::newRow("progress") << "How is my progress?"
                                  << "performanceSummary"
                                  << ""
                                  << "";
        QTest::newRow("capitals and marks") << "READINESS!!!"
                                            << "readiness"
                                            << ""
                                            << "";
        // Nothing is left of this text once the marks are removed, so it checks that an empty
        // question ends as unknown instead of matching some phrase.
        QTest::newRow("punctuation only") << "?!... ---"
                                          << "unknown"
                                          << ""
                                          << "";
        QTest::newRow("quick weak topics") << "Show my weak topics"
                                           << "weakTopics"
                                           << ""
                                           << "";
        QTest::newRow("quick failed questions") << "Review failed questions"
                                                << "failedQuestions"
                                                << ""
                                                << "";
        QTest::newRow("quick bookmarks") << "Show bookmarks"
                                         << "bookmarks"
                                         << ""
                                         << "";
        QTest::newRow("quick study plan") << "Create study plan"
                                          << "studyPlan"
                                          << ""
                                          << "";
        QTest::newRow("explain answer") << "Why is the answer C?"
                                        << "explainQuestion"
                                        << ""
                                        << "";
        QTest::newRow("help words") << "what can you do"
                                    << "help"
                                    << ""
                                    << "";
    }
    void intents()
    {
        QFETCH(QString, text);
        QFETCH(QString, intent);
        QFETCH(QString, subject);
        QFETCH(QString, topic);
        // The detector knows only the names given in this call. The rows for "algebra", "maths"
        // and "Christian religion" depend on these two lists, so removing a name here changes what
        // those rows find.
        const StudyCoachIntent found = StudyCoachIntentDetector().detect(
            text, { "Mathematics", "English Language", "Christian Religious Studies" }, { "Algebra", "Comprehension" });
        QCOMPARE(studyCoachIntentName(found.type), intent);
        // A missing name becomes a null QString, which compares equal to the empty string of the
        // row. The check therefore does not separate a missing name from one that is present but
        // empty.
        QCOMPARE(found.subjectName.value_or(QString()), subject);
        QCOMPARE(found.topicName.value_or(QString()), topic);
    }

    void normalizes()
    {
        // Letters are lowered, marks, tabs and line breaks act as gaps, runs of gaps shrink to one
        // space and the ends are trimmed. The apostrophe splits "What's" into "what s", and the
        // accented letter is not kept, which leaves "caf".
        QCOMPARE(StudyCoachIntentDetector::normalize(QStringLiteral("  What's\tNEXT?!\n  Café  ")),
                 QStringLiteral("what s next caf"));
    }

    // The snapshot of the records: who is weak, in which order, under which names.
    void weakTopicThresholds()
    {
        // The repository takes no arguments, so the two fakes reach it through what they set up
        // themselves. They have to exist before buildContext is called and stay alive until it has
        // finished.
        CoachContent content;
        FakeCoachReads reads;
        reads.answer(1, 11, true);
        reads.answer(1, 11, false, 2); // 1 of 3: weak
        reads.answer(1, 12, false, 2); // 0 of 2: too few
        reads.answer(2, 21, true, 3);
        reads.answer(2, 21, false, 2); // 3 of 5 = 60 %: not below 60
        StudyCoachRepository repository;
        const StudyCoachContext context = awaitTask(repository.buildContext());
        // Of the three answered topics just Algebra passes both tests: at least 3 attempts and an
        // accuracy below 60%. It has 1 of 3, about 33%. Topic 12 fails on the count and topic 21
        // sits exactly on the 60% limit, which is not weak.
        QCOMPARE(describeTopics(context.weakTopics), QStringLiteral("Mathematics/Algebra 1/3 ec=7"));
        // The totals cover the topics that are not weak as well: 3 + 2 + 5 = 10 attempts, 2 + 2 +
        // 2 = 6 wrong, and 4 right of 10 gives 40%.
        QCOMPARE(context.attemptCount, 10);
        QCOMPARE(context.wrongAttemptCount, 6);
        QCOMPARE(context.accuracy, 40.0);
        // Subjects by accuracy, lowest first; the blank-titled subject is named by its code.
        QCOMPARE(context.subjectPerformances.size(), std::size_t(2));
        // Mathematics has 1 right of 5, which is 20%, and the second subject 3 of 5, which is 60%,
        // so the lower one leads.
        QCOMPARE(context.subjectPerformances[0].subjectName, QStringLiteral("Mathematics"));
        QCOMPARE(context.subjectPerformances[1].subjectName, QStringLiteral("ENG"));
        // These names come from the installed content and not from the answers: Christian
        // Religious Studies and its topic Creation are listed although nothing was answered there.
        // They are what a question's words can be matched against.
        QCOMPARE(context.subjectNames(), (QStringList { "Mathematics", "ENG", "Christian Religious Studies" }));
        QCOMPARE(context.topicNames(), (QStringList { "Algebra", "Geometry", "Comprehension", "Creation" }));
    }

    void weaknessOrderAndRecommendationOrder()
    {
        CoachContent content;
        FakeCoachReads reads;
        reads.answer(1, 11, false, 4, QStringLiteral("2026-03-01 10:00:00"));
        reads.answer(1, 11, true);                                            // A: 1 of 5, weakness 7
        reads.answer(1, 12, false, 3, QStringLiteral("2026-03-02 10:00:00")); // B: 0 of 3, weakness 6
        StudyCoachRepository repository;
        const StudyCoachContext context = awaitTask(repository.buildContext());
        // The context orders by weakness, so Algebra with 4 wrong answers leads, even though its
        // accuracy of 20% is better than Geometry's 0%.
        QCOMPARE(describeTopics(context.weakTopics),
                 QStringLiteral("Mathematics/Algebra 1/5 ec=7; Mathematics/Geometry 0/3 ec=7"));
        QCOMPARE(context.weakTopics[1].lastWrongAt, QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
        // The recommendation service sorts the same topics again, this time with the lowest
        // accuracy first, so Geometry at 0% moves ahead. Both orders are in use, so a change to
        // one must not be carried over to the other.
        QCOMPARE(describeTopics(StudyCoachRecommendationService().weakTopics(context, 5)),
                 QStringLiteral("Mathematics/Geometry 0/3 ec=7; Mathematics/Algebra 1/5 ec=7"));
        // The second argument is an upper limit: with two weak topics and a limit of 1, one is
        // returned.
        QCOMPARE(StudyCoachRecommendationService().weakTopics(context, 1).size(), std::size_t(1));
    }

    // When a weak topic was last answered wrongly: the latest readable time of its wrong answers,
    // whatever their order, their form or the times of its right answers; the same from a later
    // context of the same repository. Answers: "x" wrong or "v" right, then the stored time.
    void lastWrongTime_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QDateTime>("expected");
        // An invalid QDateTime stands for "no time known". The test turns a missing time into the
        // same value, so both sides compare equal.
        const QDateTime none;
        QTest::newRow("latest stored time, read in the middle")
            << QStringList { "x 2026-03-02 09:00:00", "x 2026-03-05 08:00:00", "x 2026-03-01 23:00:00" }
            << QDateTime(QDate(2026, 3, 5), QTime(8, 0));
        QTest::newRow("seconds decide") << QStringList { "x 2026-03-05 08:00:01", "x 2026-03-05 08:00:09",
                                                         "x 2026-03-05 08:00:02" }
                                        << QDateTime(QDate(2026, 3, 5), QTime(8, 0, 9));
        QTest::newRow("ISO time later than the stored ones")
            << QStringList { "x 2026-03-02 09:00:00", "x 2026-03-04T10:00:00.000", "x 2026-03-03 09:00:00" }
            << QDateTime(QDate(2026, 3, 4), QTime(10, 0));
        QTest::newRow("ISO time earlier than the stored ones")
            << QStringList { "x 2026-03-04T10:00:00.000", "x 2026-03-02 09:00:00", "x 2026-03-05 07:30:00" }
            << QDateTime(QDate(2026, 3, 5), QTime(7, 30));
        // February 30, month 13, hour 25 and a plain word cannot be read as times. They must
        // neither win nor stop the search, so the one readable time is the result, although an
        // unreadable one comes before it.
        QTest::newRow("unreadable times passed over")
            << QStringList { "x 2026-02-30 10:00:00", "x 2026-03-01 10:00:00", "x 2026-13-01 10:00:00",
                             "x 2026-03-01 25:00:00", "x yesterday" }
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0));
        // The last entry is a mark and a space with nothing after them, so its stored time is
        // empty. The topic is still weak with 0 of 3; it just has no time.
        QTest::newRow("nothing readable") << QStringList { "x 2026-02-30 10:00:00", "x soon", "x " } << none;
        // The right answer in April is later than the wrong ones and must be passed over. With 1
        // right of 4, or 25%, the topic stays weak, which the test needs in order to find it in
        // the context.
        QTest::newRow("a later right answer does not count")
            << QStringList { "x 2026-03-01 10:00:00", "v 2026-04-01 10:00:00", "x 2026-02-01 10:00:00",
                             "x 2026-01-01 10:00:00" }
            << QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    }

    void lastWrongTime()
    {
        QFETCH(QStringList, answers);
        QFETCH(QDateTime, expected);
        CoachContent content;
        FakeCoachReads reads;
        StudyCoachRepository repository;
        // The second round asks the same repository again, so anything it keeps from the first
        // context must not change the time it finds.
        for (int context = 0; context < 2; ++context) {
            // Each context is built over the same answers, made afresh.
            reads.answers.clear();
            // The first letter tells right from wrong, and mid(2) drops that letter and the space,
            // leaving the stored time. Each row needs at least three answers, as a topic with
            // fewer is not reported as weak.
            for (const QString &answer : answers)
                reads.answer(1, 11, answer.startsWith(QLatin1Char('v')), 1, answer.mid(2));
            const StudyCoachContext built = awaitTask(repository.buildContext());
            // This check comes before front(), which must not be called on an empty list; QCOMPARE
            // leaves the test when it fails.
            QCOMPARE(built.weakTopics.size(), std::size_t(1));
            QCOMPARE(built.weakTopics.front().lastWrongAt.value_or(QDateTime()), expected);
        }
    }

    // The four topics have 0% accuracy, so the tie rules decide: more wrong answers first, then
    // the later last wrong answer, and a topic without such a time at the end.
    void recommendationTies()
    {
        StudyCoachContext context;
        WeakTopicSummary older = weakTopic("Mathematics", "Older", 0, 3, 1, 11);
        older.lastWrongAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
        WeakTopicSummary never = weakTopic("Mathematics", "Never", 0, 3, 1, 12);
        WeakTopicSummary newer = weakTopic("Mathematics", "Newer", 0, 3, 1, 13);
        newer.lastWrongAt = QDateTime(QDate(2026, 2, 1), QTime(8, 0));
        WeakTopicSummary moreWrong = weakTopic("Mathematics", "MoreWrong", 0, 4, 1, 14);
        // The input order differs from the expected one, so returning the list unsorted would
        // fail. The limit of 10 below is larger than the list and cuts nothing off.
        context.weakTopics = { older, never, newer, moreWrong };
        QStringList order;
        for (const WeakTopicSummary &topic : StudyCoachRecommendationService().weakTopics(context, 10))
            order << topic.topicName;
        QCOMPARE(order, (QStringList { "MoreWrong", "Newer", "Older", "Never" }));
    }

    void uninstalledSubjectIsNamedByIds()
    {
        CoachContent content;
        FakeCoachReads reads;
        reads.answer(99, 991, false, 3);
        // The repository is a temporary, but it lives until the end of the full expression, and
        // that includes awaitTask. Do not split this line so that the task outlives the
        // repository.
        const StudyCoachContext context = awaitTask(StudyCoachRepository().buildContext());
        // With no installed content for course 99 the records are kept, not dropped, and named by
        // their ids. The exam content id stays unset.
        QCOMPARE(describeTopics(context.weakTopics), QStringLiteral("Subject 99/Topic 991 0/3 ec=-"));
        QCOMPARE(context.subjectPerformances.front().subjectName, QStringLiteral("Subject 99"));
    }

    // Accuracy from saved results when nothing was answered: each result counts with its mean
    // per subject (a four-subject mock at 60 % stores 240).
    void accuracyFromSavedResults_data()
    {
        QTest::addColumn<QList<double>>("percents");
        QTest::addColumn<QList<int>>("subjects");
        QTest::addColumn<double>("accuracy");
        QTest::newRow("two single-subject results") << QList<double> { 60, 80 } << QList<int> { 1, 1 } << 70.0;
        QTest::newRow("a four-subject mock at 60") << QList<double> { 240 } << QList<int> { 4 } << 60.0;
        // The mock is first reduced to 240 / 4 = 60, then averaged with 90 to give 75. Dividing
        // the sum 330 by the 5 subjects would give 66, so this row tells the two ways apart.
        QTest::newRow("mock and practice") << QList<double> { 240, 90 } << QList<int> { 4, 1 } << 75.0;
        // Without any result the accuracy is 0, so the mean must not divide by the number of
        // results unchecked.
        QTest::newRow("nothing") << QList<double> {} << QList<int> {} << 0.0;
    }
    void accuracyFromSavedResults()
    {
        QFETCH(QList<double>, percents);
        QFETCH(QList<int>, subjects);
        QFETCH(double, accuracy);
        CoachContent content;
        FakeCoachReads reads;
        for (int i = 0; i < percents.size(); ++i)
            reads.result(percents[i], subjects[i]);
        // No single answer is recorded in this test, which is what makes the saved results the
        // source of the accuracy.
        const StudyCoachContext context = awaitTask(StudyCoachRepository().buildContext());
        QCOMPARE(context.accuracy, accuracy);
        QCOMPARE(context.examResultCount, int(percents.size()));
    }

    void readiness_data()
    {
        QTest::addColumn<int>("weakCount");
        QTest::addColumn<int>("installedTopics");
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<double>("score");
        // accuracy 80 (x0.5), streak 2 days = 40 (x0.15), subjects 70 (x0.15), plus the share of
        // installed topics that are not weak (x0.2).
        QTest::newRow("one of ten topics weak") << 1 << 10 << true << 74.5;
        QTest::newRow("five of ten weak") << 5 << 10 << true << 66.5;
        QTest::newRow("no weak topic") << 0 << 10 << true << 76.5;
        // Content is installed but has no topics, so the share counts as 0 and keeps its weight.
        // In the next row nothing is installed: the part is dropped and the rest is divided by the
        // remaining weights, 0.5 + 0.15 + 0.15 = 0.8, which gives 70.625.
        QTest::newRow("content without topics") << 1 << 0 << true << 56.5;
        QTest::newRow("no package: share left out") << 1 << 0 << false << 56.5 / 0.8;
    }
    void readiness()
    {
        QFETCH(int, weakCount);
        QFETCH(int, installedTopics);
        QFETCH(bool, withContent);
        QFETCH(double, score);
        StudyCoachContext context;
        context.attemptCount = 20;
        context.accuracy = 80;
        context.streakDays = 2;
        // 6 of 10 and 8 of 10 are 60% and 80%, whose mean is the 70 used for the subjects part.
        context.subjectPerformances = { subjectSummary("Mathematics", 6, 4), subjectSummary("Physics", 8, 2) };
        for (int i = 0; i < weakCount; ++i)
            context.weakTopics.push_back(weakTopic("Mathematics", "T", 1, 3, 1, 100 + i));
        // This entry names a subject without a topic. It must not count as an installed topic:
        // with 11 instead of 10 in the share, the row with one weak topic would miss 74.5.
        if (withContent)
            context.localContents.push_back({ 7, 1, QStringLiteral("Mathematics"), std::nullopt, std::nullopt });
        for (int i = 0; i < installedTopics; ++i)
            context.localContents.push_back(
                { 7, 1, QStringLiteral("Mathematics"), 100 + i, QStringLiteral("T%1").arg(i) });
        // A small tolerance is used because the weighted sum and the division by 0.8 are
        // floating-point results.
        QVERIFY(qAbs(StudyCoachRecommendationService().readinessScore(context) - score) < 1e-9);
    }

    void streakComponent_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("score");
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("three days") << 3 << 60.0;
        // Each day is worth 20 points and five days reach the cap of 100, so nine days score no
        // more than five.
        QTest::newRow("five days") << 5 << 100.0;
        QTest::newRow("nine days") << 9 << 100.0;
    }
    void streakComponent()
    {
        QFETCH(int, days);
        QFETCH(double, score);
        // With the other parts unknown, the streak's weight is divided by itself and its points
        // become the whole score: 3 days give 60 x 0.15 / 0.15 = 60.
        StudyCoachContext context; // nothing else known: the streak alone
        context.streakDays = days;
        QCOMPARE(StudyCoachRecommendationService().readinessScore(context), score);
    }

    void noPackageLeavesContentOut()
    {
        FakeContent content;
        std::optional<InstalledActivePackage> noPackage;
        // The installed reader hands out a null package, which stands for a learner with nothing
        // installed. The optional allows it to be taken away again before the end of the test.
        noPackage.emplace([] { return std::shared_ptr<Package>(); });
        FakeCoachReads reads;
        reads.answer(1, 11, false, 3);
        const StudyCoachContext context = awaitTask(StudyCoachRepository().buildContext());
        noPackage.reset();
        QVERIFY(context.localContents.empty());
        QVERIFY(context.subjectNames().isEmpty());
        QVERIFY(context.topicNames().isEmpty());
        // The learner's records do not depend on a package: the topic is still found weak, just
        // named by its ids.
        QCOMPARE(describeTopics(context.weakTopics), QStringLiteral("Subject 1/Topic 11 0/3 ec=-"));
    }

    void failingExamContentKeepsTheOthers()
    {
        CoachContent content;
        // Exam content 7 holds Mathematics, the English subject and their three topics. Its
        // failure removes those names and must leave the content read beside it in place.
        content.content.failing[7] = true;
        FakeCoachReads reads;
        StudyCoachRepository repository;
        StudyCoachContext context = awaitTask(repository.buildContext());
        QCOMPARE(context.subjectNames(), QStringList { "Christian Religious Studies" });
        QCOMPARE(context.topicNames(), QStringList { "Creation" });
    }

    void installedContentIsReadOncePerRepository()
    {
        CoachContent content;
        FakeCoachReads reads;
        StudyCoachRepository repository;
        awaitTask(repository.buildContext());
        // The number of content calls after the first context is the mark to compare with. An
        // answer is added next, so the second context has something new in the records while the
        // content must come from what the repository kept.
        const qsizetype calls = content.content.calls.size();
        reads.answer(1, 11, false, 3);
        const StudyCoachContext again = awaitTask(repository.buildContext());
        QCOMPARE(content.content.calls.size(), calls);
        QCOMPARE(reads.reads, 2); // the learner's records are read afresh
        // The new answers were not there for the first context, yet they are named from the
        // content kept since then. Fresh records and kept content have to fit together.
        QCOMPARE(describeTopics(again.weakTopics), QStringLiteral("Mathematics/Algebra 0/3 ec=7"));
        // Every later question still finds the kept subjects and topics.
        for (int i = 0; i < 2; ++i) {
            const StudyCoachContext later = awaitTask(repository.buildContext());
            QCOMPARE(later.subjectNames(), again.subjectNames());
            QCOMPARE(later.topicNames().size(), 4);
            QCOMPARE(describeTopics(later.weakTopics), describeTopics(again.weakTopics));
        }
        // After four contexts the count is still that of the first one.
        QCOMPARE(content.content.calls.size(), calls);
    }

    void readFailureGivesTheEmptyContext()
    {
        CoachContent content;
        FakeCoachReads reads;
        reads.answer(1, 11, false, 3);
        reads.bookmarks = 4;
        // Answers, bookmarks and content are all present, so the empty results below come from the
        // failure alone. One failing read empties the whole context, including the installed
        // content; no half-filled snapshot is handed on.
        reads.failing = true;
        const StudyCoachContext context = awaitTask(StudyCoachRepository().buildContext());
        QCOMPARE(context.attemptCount, 0);
        QCOMPARE(context.bookmarkCount, 0);
        QVERIFY(context.localContents.empty());
        QVERIFY(context.weakTopics.empty());
        // ...and the coach still answers, as if nothing had been practised.
        StudyCoachEngine engine;
        // The engine is asked while the reads still fail. The failure must not reach the caller;
        // the learner gets the ordinary reply for missing history.
        QCOMPARE(awaitTask(engine.respond(QStringLiteral("Show my weak topics"))).text, noHistoryText);
    }

    // Replies.
    void withoutHistory_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cards");
        // The same three cards go with the no-history text, whichever of the three questions below
        // led to it.
        const QStringList diagnostic { "Start diagnostic practice:startPractice", "Choose subject:openSubject",
                                       "Take mock exam:takeMockExam" };
        QTest::newRow("study today") << "What should I study today?" << noHistoryText << diagnostic;
        QTest::newRow("weak topics") << "Show my weak topics" << noHistoryText << diagnostic;
        QTest::newRow("readiness") << "Check readiness" << noHistoryText << diagnostic;
        QTest::newRow("failed questions") << "Review failed questions"
                                          << "You do not have failed questions saved from recent practice yet.\n\nTake "
                                             "a short practice session first. Any "
                                             "wrong answers will help me guide your review."
                                          << QStringList { "Start practice:startPractice", "View results:viewResults" };
        // Bookmarks are not practice history, so their count is reported even when no question was
        // ever answered. The 3 comes from the test body.
        QTest::newRow("bookmarks still counted")
            << "Show bookmarks"
            << "You have **3 bookmarked questions**.\n\nUse them for quick revision before your next mock. Start with "
               "the most "
               "recent ones and remove any question you now understand well."
            << QStringList { "Open bookmarks:viewBookmarks", "Practice bookmarked topics:startPractice" };
        // The plan is given without history too, with general wording in the places where
        // studyPlanWithOneWeakTopic expects a topic's name.
        QTest::newRow("study plan with no weak topic")
            << "Create study plan"
            << "Here is a simple 3-day offline plan:\n\nDay 1:\n- Revise your weakest topic.\n- Answer 20 "
               "questions.\n- Review "
               "all wrong answers.\n\nDay 2:\n- Practise another important topic.\n- Answer 20 questions.\n- Bookmark "
               "difficult "
               "questions.\n\nDay 3:\n- Take a mixed practice test.\n- Review failed questions.\n- Check your "
               "readiness again."
            << QStringList { "Continue study plan:continueStudyPlan", "Start practice:startPractice",
                             "Review failed questions:reviewFailedQuestions" };
        QTest::newRow("greeting")
            << "Good morning"
            << "Hello. I can help you decide what to study, review weak topics, check bookmarks, and "
               "estimate exam readiness using your offline practice records."
            << QStringList {};
        // This wording is not recognised as a request to explain, unlike "explain this question
        // please" further down, and so gets the general help.
        QTest::newRow("help for the unknown")
            << "Explain a question"
            << "I can help with your weak topics, failed questions, bookmarks, study plan, and exam readiness.\n\nTry "
               "asking: "
               "\"What should I study today?\", \"Show my weak topics\", or \"Review my failed questions.\""
            << QStringList {};
        QTest::newRow("explain") << "explain this question please"
                                 << "I can explain a question when it is opened from a question review or bookmarked "
                                    "question screen.\n\nFor now, "
                                    "open the question you want to understand and use its saved explanation. If no "
                                    "explanation exists, revise the "
                                    "topic and practise similar questions."
                                 << QStringList { "Review failed questions:reviewFailedQuestions",
                                                  "Open bookmarks:viewBookmarks" };
    }
    // Runs the whole path from the typed question: detection, snapshot, reply. withHistory instead
    // starts from a finished intent and context.
    void withoutHistory()
    {
        QFETCH(QString, question);
        QFETCH(QString, text);
        QFETCH(QStringList, cards);
        CoachContent content;
        FakeCoachReads reads;
        reads.bookmarks = 3;
        StudyCoachEngine engine;
        // No answers or results are recorded; the bookmarks are the one thing the learner has.
        const StudyCoachResponse response = awaitTask(engine.respond(question));
        QCOMPARE(response.text, text);
        QCOMPARE(titlesOf(response), cards);
    }

    void withHistory_data()
    {
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cards");
        // Geometry is named first although the context lists Algebra first, so this reply uses the
        // recommendation order. Its 0% is 0 of 3.
        QTest::newRow("study today")
            << "studyToday"
            << ""
            << "Today, focus on **Geometry, Algebra**.\n\nStart with Geometry in Mathematics because your accuracy "
               "there is 0%. "
               "Revise for 20 minutes, answer 15 focused questions, then review only the ones you missed."
            << QStringList { "Practice Geometry:openTopic", "Review failed questions:reviewFailedQuestions",
                             "Check readiness:viewResults" };
        QTest::newRow("weak topics") << "weakTopics"
                                     << ""
                                     << "Your weakest topics right now are:\n\n1. Geometry - 0% accuracy\n2. Algebra - "
                                        "20% accuracy\n\nStart with "
                                        "Geometry. You attempted 3 questions and got 0 correct. Revise it first, then "
                                        "answer 15 focused practice questions."
                                     << QStringList { "Practice Geometry:openTopic",
                                                      "Review failed questions:reviewFailedQuestions",
                                                      "Open Mathematics:openSubject" };
        QTest::newRow("failed questions")
            << "failedQuestions"
            << ""
            << "You currently have **15 failed questions** to review.\n\nMost of the recent mistakes are around "
               "Mathematics, "
               "Physics.\n\nReview the latest wrong answers first, then retry practice from the same subjects."
            << QStringList { "Review failed questions:reviewFailedQuestions", "Retry wrong areas:startPractice",
                             "View results:viewResults" };
        // Accuracy gives 50 x 0.5 = 25, the subjects (30 + 90) / 2 x 0.15 = 9 and the missing
        // streak 0. No content is installed, so 34 / 0.8 = 42.5, shown rounded as 43.
        QTest::newRow("readiness")
            << "readiness"
            << ""
            << "Your current readiness estimate is **43%**.\n\nThat means you are building up. This is only an "
               "estimate based on your local practice history, not a guaranteed exam prediction.\n\nYour main risk "
               "areas are "
               "Geometry and Algebra. Focus on them before taking another full mock."
            << QStringList { "Practice weak topics:startPractice", "Take mock exam:takeMockExam",
                             "View results:viewResults" };
        // The name is matched without regard to case but repeated as it was given. Algebra comes
        // first here, so this reply follows the context's order and not the recommendation order.
        // The 30% is 6 of 20.
        QTest::newRow("subject revision")
            << "subjectRevision"
            << "mathematics"
            << "For mathematics revision, Focus on Algebra, Geometry first.\n\nYour recent mathematics accuracy is 30%."
            << QStringList { "Practice Algebra:openTopic", "Open mathematics practice:startPractice" };
        // Neither weak topics nor answers are known for this subject, so the accuracy sentence is
        // left out and a single card remains.
        QTest::newRow("subject revision without weak topics")
            << "subjectRevision"
            << "Chemistry"
            << "For Chemistry revision, Start with a short mixed practice session so I can identify your weak topics "
               "in Chemistry."
            << QStringList { "Open Chemistry practice:startPractice" };
        QTest::newRow("topic practice of a weak topic") << "topicPractice"
                                                        << "algebra"
                                                        << "algebra is currently one of your review areas.\n\nYou "
                                                           "attempted 5 questions and your accuracy is 20%. Revise the "
                                                           "topic briefly, then answer 15 focused questions."
                                                        << QStringList { "Practice algebra:openTopic" };
        // Creation is not among the weak topics, so its card starts general practice, while the
        // weak topic in the row above gets a card that opens the topic.
        QTest::newRow("topic practice of another topic") << "topicPractice"
                                                         << "Creation"
                                                         << "I found Creation in your local content.\n\nOpen the topic "
                                                            "practice area and answer a few questions. After that, I "
                                                            "can use your result to give better guidance."
                                                         << QStringList { "Start topic practice:startPractice" };
    }
    void withHistory()
    {
        QFETCH(QString, intent);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QStringList, cards);
        StudyCoachIntent asked;
        // Turns the name in the row back into the enum value by trying each one. This relies on
        // the values running from 0 without gaps and on unknown being the last; a value placed
        // after it would not be found.
        for (int i = 0; i <= int(StudyCoachIntentType::unknown); ++i) {
            if (studyCoachIntentName(StudyCoachIntentType(i)) == intent)
                asked.type = StudyCoachIntentType(i);
        }
        // The one name column fills both fields, because a row concerns either a subject or a
        // topic and the reply uses the one that fits its intent.
        if (!name.isEmpty()) {
            asked.subjectName = name;
            asked.topicName = name;
        }
        // answer works directly on the given context, so this test needs no fakes and waits for no
        // task.
        const StudyCoachResponse response = StudyCoachEngine().answer(asked, historyContext());
        QCOMPARE(response.text, text);
        QCOMPARE(titlesOf(response), cards);
    }

    void topicCardsCarryTheirTopic()
    {
        StudyCoachContext context = historyContext();
        // The second entry of the context is Geometry, which the recommendation order puts on the
        // first card.
        context.weakTopics[1].examContentId.reset(); // Geometry's subject is not installed
        const StudyCoachResponse response = StudyCoachTemplateService().weakTopics(context);
        const QVariantMap payload = response.suggestions.front().payload;
        // The key must be there even though its value is missing, and the value must be an invalid
        // QVariant, not a 0 that could pass for an id. Hence the two separate checks.
        QVERIFY(payload.contains(QStringLiteral("examContentId")));
        QVERIFY(!payload.value(QStringLiteral("examContentId")).isValid());
        QCOMPARE(payload.value(QStringLiteral("courseId")).toLongLong(), 1);
        QCOMPARE(payload.value(QStringLiteral("topicId")).toLongLong(), 12);
        QCOMPARE(response.suggestions.front().subtitle,
                 QStringLiteral("Revise Geometry, then answer 15 focused practice questions."));
        const QVariantMap subjectPayload = response.suggestions.back().payload;
        // The map returns its keys sorted, so this compares the full set. The subject card carries
        // no topic id.
        QCOMPARE(subjectPayload.keys(), (QStringList { "courseId", "examContentId" }));
    }

    void readinessBands_data()
    {
        QTest::addColumn<double>("accuracy");
        QTest::addColumn<QString>("shown");
        // One saved result and a five-day streak: score = (accuracy x 0.5 + 15) / 0.65.
        QTest::newRow("39") << 20.7 << "**39%**.\n\nThat means you are needs serious revision.";
        QTest::newRow("40") << 22.0 << "**40%**.\n\nThat means you are building up.";
        QTest::newRow("74") << 66.2 << "**74%**.\n\nThat means you are fairly prepared.";
        QTest::newRow("75") << 67.5 << "**75%**.\n\nThat means you are strong.";
        QTest::newRow("90") << 87.0 << "**90%**.\n\nThat means you are excellent.";
    }
    void readinessBands()
    {
        QFETCH(double, accuracy);
        QFETCH(QString, shown);
        StudyCoachContext context;
        // One saved result is enough to count as history and to bring in the accuracy, although no
        // answer is recorded. Without it the reply would not reach the estimate this test is
        // about.
        context.examResultCount = 1;
        context.accuracy = accuracy;
        context.streakDays = 5;
        const QString text = StudyCoachTemplateService().readiness(context).text;
        // The comparison covers the whole text, so it also shows that the paragraph on risk areas
        // is left out when there are no weak topics.
        QCOMPARE(text,
                 QStringLiteral("Your current readiness estimate is ") + shown
                     + QStringLiteral(" This is only an estimate based on your local practice history, not a "
                                      "guaranteed exam prediction."));
    }

    void studyPlanWithOneWeakTopic()
    {
        StudyCoachContext context = historyContext();
        // Removes Geometry and keeps Algebra. Day 1 then names the topic, while day 2 has none
        // left and must fall back to the general line instead of reading past the end of the list.
        context.weakTopics.pop_back();
        const QString text = StudyCoachTemplateService().studyPlan(context).text;
        QVERIFY2(text.contains(QStringLiteral("Day 1:\n- Revise Algebra.\n")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Day 2:\n- Practise another important topic.\n")), qPrintable(text));
    }

    void studyTodayWithoutWeakTopic()
    {
        StudyCoachContext context = historyContext();
        // Without weak topics but with 30 attempts the learner has history, so the reply differs
        // from the no-history text. It suggests Mathematics, whose 30% is lower than the 90% of
        // Physics.
        context.weakTopics.clear();
        const StudyCoachResponse response = StudyCoachTemplateService().studyToday(context);
        QCOMPARE(response.text,
                 QStringLiteral("You do not have a clear weak topic yet, but you have started building practice "
                                "history.\n\nDo one mixed practice session today and include Mathematics. After "
                                "that, review every wrong answer so I can give sharper topic recommendations."));
        QCOMPARE(titlesOf(response).first(), QStringLiteral("Start practice:startPractice"));
    }

    void manyBookmarksAreReadAsTheLimit()
    {
        CoachContent content;
        FakeCoachReads reads;
        reads.answer(1, 11, true);
        // 250 is above the limit of 200, so the reply states the limit and not the true number.
        // The comparison stops after the count, as the rest of the text is checked in
        // withoutHistory.
        reads.bookmarks = 250;
        StudyCoachEngine engine;
        QVERIFY(awaitTask(engine.respond(QStringLiteral("my saved questions")))
                    .text.startsWith(QStringLiteral("You have **200 bookmarked questions**.")));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output has to be included
// below, after the class definition; without it the program would not link.
BP_TEST_MAIN(TestStudyCoach)
#include "test_study_coach.moc"
