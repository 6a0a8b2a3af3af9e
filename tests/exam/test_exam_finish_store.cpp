#include "../storage/database/db_test_support.h"
#include "test_registry.h"

#include "exam/submission/mistake_review_queue.h"
#include "exam/submission/save_question_attempts.h"
#include "fake_time.h"
#include "plain_question.h"
#include "model/exam/exam.h"
#include "exam/mistake_review/mistake_review_queue_repository.h"
#include "storage/practice/cache_handler.h"

#include <QtCore/qfloat16.h> // QCOMPARE of two Json values weighs Qt Test's qfloat16 overload

using namespace dbtest;

namespace {

Question finishQuestion(qint64 id)
{
    return plainQuestion(id, 90);
}

// A scored exam of two subjects, questions 1-3 and 11-13: 1 and 11 right, the others wrong.
std::shared_ptr<Exam> scoredExam()
{
    std::vector<ExamCourse> subjects;
    for (qint64 c = 1; c <= 2; ++c) {
        ExamCourse::Args args;
        args.questions = std::vector<Question> { finishQuestion(c * 10 - 9), finishQuestion(c * 10 - 8),
                                                 finishQuestion(c * 10 - 7) };
        subjects.emplace_back(Course(c, QStringLiteral("ENG")), std::nullopt, 3, makeActivityMap(), args);
    }
    auto exam = std::make_shared<Exam>(60, 7, std::move(subjects), QStringLiteral("Ada"));
    exam->reference = QStringLiteral("exam-finish-1");
    exam->prepareForStart();
    for (ExamCourse &subject : exam->exam_courses)
        for (const Question &question : *subject.questions)
            subject.questionAttemptHandler.setAttempt(
                question, question.id % 10 == 1 ? QStringLiteral("A") : QStringLiteral("B"));
    exam->calculate();
    return exam;
}

// What the file holds of a finish: result, subject results, history rows, queue rows, cached
// analyses.
QString storedOfFinish(const QString &path)
{
    DirectConnection file(path);
    return QStringLiteral("%1/%2/%3/%4/%5")
        .arg(file.scalar("SELECT COUNT(*) FROM exam_result").toInt())
        .arg(file.scalar("SELECT COUNT(*) FROM exam_course_result").toInt())
        .arg(file.scalar("SELECT COUNT(*) FROM question_attempt").toInt())
        .arg(file.scalar("SELECT COUNT(*) FROM mistake_review_entry").toInt())
        .arg(file.scalar("SELECT COUNT(*) FROM cache WHERE key LIKE '%performance_analysis%'").toInt());
}

}

class TestExamFinishStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeClock> clock;

private slots:
    void init()
    {
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2024, 5, 6), QTime(8, 0, 0)));
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    }
    void cleanup()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        clock.reset();
    }

    // A finish is stored whole or not at all: when any of its writes fails, none of its rows is
    // there and the cached analyses stay; once the fault is gone it is stored whole, once.
    void finishIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("fault"); // a trigger that fails one of the finish's writes
        QTest::newRow("a subject result") << "BEFORE INSERT ON exam_course_result WHEN NEW.course_id = 2";
        QTest::newRow("a history row") << "BEFORE INSERT ON question_attempt WHEN NEW.question_id = 12";
        QTest::newRow("a queue row") << "BEFORE INSERT ON mistake_review_entry WHEN NEW.question_id = 13";
        QTest::newRow("the drop of an analysis") << "BEFORE DELETE ON cache";
    }
    void finishIsAllOrNothing()
    {
        QFETCH(QString, fault);
        TempUserDb temp;
        awaitTask(CacheHandler::instance().setPerformanceAnalysis({}));
        awaitTask(CacheHandler::instance().setCoursePerformanceAnalysis(1, {}));
        {
            DirectConnection file(temp.path());
            file.exec(QStringLiteral("CREATE TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(fault));
        }
        const std::shared_ptr<Exam> exam = scoredExam();
        ExamResult result = *exam->examResult;
        QVERIFY(failureOf(SaveQuestionAttempts(*exam).storeWithResult(result)).contains("disk full"));
        QCOMPARE(storedOfFinish(temp.path()), QStringLiteral("0/0/0/0/2"));

        {
            DirectConnection file(temp.path());
            file.exec("DROP TRIGGER fault");
        }
        ExamResult again = *exam->examResult;
        awaitTask(SaveQuestionAttempts(*exam).storeWithResult(again));
        QCOMPARE(storedOfFinish(temp.path()), QStringLiteral("1/2/6/4/0"));
        // Stored already: a second store of the same result writes none of it again.
        ExamResult third = *exam->examResult;
        awaitTask(SaveQuestionAttempts(*exam).storeWithResult(third));
        QCOMPARE(storedOfFinish(temp.path()), QStringLiteral("1/2/6/4/0"));
        QCOMPARE(third.created_at, again.created_at);
        QVERIFY(third.id);
        for (const MistakeReviewItem &item : awaitTask(MistakeReviewQueueRepository().fetchAll()))
            QCOMPARE(item.missed_count, 1);
    }
};

BP_TEST_GUILESS_MAIN(TestExamFinishStore)
#include "test_exam_finish_store.moc"
