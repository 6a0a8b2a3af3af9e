/*
 * Checks how PostExamReviewAnalyzer turns one answered subject into a summary: the wrong,
 * unattempted, slow and correct-but-slow questions, the limit for slow, and the topics that cost
 * marks. reviewSubjectOf builds a subject and its answers from short descriptions, the analyzer
 * reads it, and numbers reduces the resulting lists to question numbers for comparison with the
 * expected ones. The tests share no state, as every run builds its own subject.
 */
#include "described_answers.h"
#include "model/exam/exam_course.h"
#include "model/json/json_fields.h"
#include "exam/smart_review/post_exam_review_analyzer.h"
#include "test_registry.h"

#include <QTest>

namespace {

// A subject of paper 90 answered as the descriptions say ("topic|answer|seconds", see
// described_answers.h); its topics are 3 "Algebra" and 4 "Geometry".
ExamCourse reviewSubjectOf(const QStringList &descriptions)
{
    Course course(1, QStringLiteral("MTH"));
    course.topics =
        std::vector<Topic> { Topic(3, 1, QStringLiteral("Algebra")), Topic(4, 1, QStringLiteral("Geometry")) };
    ExamCourse::Args args;
    args.questions = describedQuestions(descriptions, 90);
    ExamCourse subject(course, std::nullopt, qint64(descriptions.size()), makeActivityMap(), args);
    // Answers are added once the subject exists, from the same descriptions and the same paper
    // number 90 as its questions, so these arguments have to change together.
    answerDescribed(subject, descriptions, 90);
    return subject;
}

// Keeps the order of the insights, so the comparisons check sequence as well as membership; the
// retry and queue lists are not in ascending order.
QList<int> numbers(const std::vector<ReviewQuestionInsight> &insights)
{
    QList<int> list;
    for (const ReviewQuestionInsight &insight : insights)
        list << insight.number;
    return list;
}

}

class TestPostExamReview : public QObject
{
    Q_OBJECT

private slots:
    // The expected thresholds follow 1.5 times the mean time of the answered questions, held
    // between 45 and 120 seconds. The lists hold question numbers counted from 1.
    void analyze_data()
    {
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<QList<int>>("wrong");
        QTest::addColumn<QList<int>>("unattempted");
        QTest::addColumn<QList<int>>("slow");
        QTest::addColumn<QList<int>>("correctButSlow");
        QTest::addColumn<QStringList>("topics"); // "title/lost marks/seconds"
        QTest::newRow("no questions") << QStringList {} << 45 << QList<int> {} << QList<int> {} << QList<int> {}
                                      << QList<int> {} << QStringList {};
        // Question 3 has no topic, so it is listed as unattempted but adds to no topic. Questions
        // 1 and 4 give Algebra 2 lost marks and 10 + 0 seconds. With no answer to average, the
        // threshold is 45.
        QTest::newRow("nothing answered")
            << QStringList { "3||10", "4|~|0", "-||5", "3|~|0" } << 45 << QList<int> {} << QList<int> { 1, 2, 3, 4 }
            << QList<int> {} << QList<int> {} << QStringList { "Algebra/2/10", "Geometry/1/0" };
        QTest::newRow("mean 20") << QStringList { "-|A|20" } << 45 << QList<int> {} << QList<int> {} << QList<int> {}
                                 << QList<int> {} << QStringList {};
        QTest::newRow("mean 50") << QStringList { "-|A|40", "-|A|60" } << 75 << QList<int> {} << QList<int> {}
                                 << QList<int> {} << QList<int> {} << QStringList {};
        // 31 * 1.5 is 46.5, expected as 47: the half second is not cut off.
        QTest::newRow("mean 31") << QStringList { "-|A|31" } << 47 << QList<int> {} << QList<int> {} << QList<int> {}
                                 << QList<int> {} << QStringList {};
        // 100 * 1.5 would be 150; the upper limit makes it 120.
        QTest::newRow("mean 100") << QStringList { "-|A|100" } << 120 << QList<int> {} << QList<int> {} << QList<int> {}
                                  << QList<int> {} << QStringList {};
        // The mean of 75 and 25 is 50, which gives 75. Question 1 took exactly that long and
        // counts as slow.
        QTest::newRow("time equal to the threshold")
            << QStringList { "-|A|75", "-|B|25" } << 75 << QList<int> { 2 } << QList<int> {} << QList<int> { 1 }
            << QList<int> { 1 } << QStringList {};
        // The unanswered question's 50 seconds stay out of the mean: 20 gives 30, raised to 45.
        // Averaged in, they would put the threshold above 50 and question 2 would not be slow.
        QTest::newRow("unanswered and slow")
            << QStringList { "-|A|20", "3||50" } << 45 << QList<int> {} << QList<int> { 2 } << QList<int> { 2 }
            << QList<int> {} << QStringList { "Algebra/1/50" };
        QTest::newRow("wrong without topic") << QStringList { "-|B|10" } << 45 << QList<int> { 1 } << QList<int> {}
                                             << QList<int> {} << QList<int> {} << QStringList {};
        // The course has no topic 12, so the title is made from the id and the lost mark is still
        // counted.
        QTest::newRow("absent topic 12") << QStringList { "12|B|10" } << 45 << QList<int> { 1 } << QList<int> {}
                                         << QList<int> {} << QList<int> {} << QStringList { "Topic 12/1/10" };
        // All three topics lose 3 marks. Algebra comes last with 30 seconds against 60, and Topic
        // 5 precedes Geometry because its first loss is question 2, not question 3.
        QTest::newRow("ties by seconds, then first loss")
            << QStringList { "3|B|10", "5|C|20", "4|B|20", "3|B|10", "5|B|20", "4|B|20", "3||10", "4||20", "5||20" }
            << 45 << QList<int> { 1, 2, 3, 4, 5, 6 } << QList<int> { 7, 8, 9 } << QList<int> {} << QList<int> {}
            << QStringList { "Topic 5/3/60", "Geometry/3/60", "Algebra/3/30" };
        QTest::newRow("more lost marks first")
            << QStringList { "3|B|100", "4|B|1", "4|B|1" } << 51 << QList<int> { 1, 2, 3 } << QList<int> {}
            << QList<int> { 1 } << QList<int> {} << QStringList { "Geometry/2/2", "Algebra/1/100" };
        // The marking's comparison: a marked-correct answer is never listed wrong.
        QTest::newRow("\"a\" against \"A\"")
            << QStringList { "3|a|10", "3| A |10", "3|B|10" } << 45 << QList<int> { 3 } << QList<int> {}
            << QList<int> {} << QList<int> {} << QStringList { "Algebra/1/10" };
    }
    void analyze()
    {
        QFETCH(QStringList, questions);
        QFETCH(int, threshold);
        QFETCH(QList<int>, wrong);
        QFETCH(QList<int>, unattempted);
        QFETCH(QList<int>, slow);
        QFETCH(QList<int>, correctButSlow);
        QFETCH(QStringList, topics);
        // The insights point into this subject's questions, as the last loop checks, so it must
        // outlive the summary.
        const ExamCourse subject = reviewSubjectOf(questions);
        const PostExamReviewSummary summary = PostExamReviewAnalyzer().analyze(subject);
        QCOMPARE(summary.slowThresholdSeconds, threshold);
        QCOMPARE(numbers(summary.wrongQuestions), wrong);
        QCOMPARE(numbers(summary.unattemptedQuestions), unattempted);
        QCOMPARE(numbers(summary.slowQuestions), slow);
        QCOMPARE(numbers(summary.correctButSlowQuestions), correctButSlow);
        QStringList seen;
        for (const ReviewTopicInsight &topic : summary.topicInsights)
            seen << QStringLiteral("%1/%2/%3").arg(topic.title).arg(topic.lostMarks).arg(topic.secondsSpent);
        QCOMPARE(seen, topics);
        QCOMPARE(summary.weakestTopic().has_value(), !topics.isEmpty());
        for (const ReviewQuestionInsight &insight : summary.wrongQuestions)
            QCOMPARE(insight.question, &(*subject.questions)[std::size_t(insight.number - 1)]);
    }

    void derivedLists()
    {
        // 1 wrong, 2 unanswered, 3 correct and slow, 4 wrong, 5 unanswered without an activity.
        const ExamCourse subject = reviewSubjectOf({ "3|B|10", "3||10", "4|A|200", "-|C|10", "4|~|0" });
        const PostExamReviewSummary summary = PostExamReviewAnalyzer().analyze(subject);
        // Wrong answers come first, then unanswered questions, each group in question order. The
        // queue adds the correct but slow question 3 at the end.
        QCOMPARE(numbers(summary.retryQuestions()), (QList<int> { 1, 4, 2, 5 }));
        QCOMPARE(numbers(summary.queueCandidates()), (QList<int> { 1, 4, 2, 5, 3 }));
        QCOMPARE(summary.weakestTopic()->title, QStringLiteral("Algebra"));
        QCOMPARE(summary.weakestTopic()->topic->id, 3);
        QCOMPARE(summary.unattemptedQuestions.back().number, 5);
        QVERIFY(summary.correctButSlowQuestions.front().isCorrect);
    }
};

BP_TEST_GUILESS_MAIN(TestPostExamReview)
#include "test_post_exam_review.moc"
