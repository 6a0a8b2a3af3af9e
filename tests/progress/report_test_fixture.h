#pragma once

// A learner's stored answers and exam results for the progress report's tests: a user database in
// a temporary folder, the active learner "usr_a", an active package of exam contents 1 and 2 as
// the stores see it, and a standing clock. Rows are stored at the times given.

#include "fixed_active_package.h"
#include "../storage/database/db_test_support.h"

#include "fake_time.h"
#include "model/exam/exam_course_result.h"
#include "model/exam/exam_result.h"
#include "model/practice/question_attempt.h"
#include "progress/report/progress_report_page_controller.h"
#include "storage/database/active_package.h"
#include "storage/database/exam_course_result_db.h"
#include "storage/database/exam_result_db.h"
#include "storage/practice/question_attempt_db.h"

#include <memory>
#include <optional>

namespace reporttest {

inline QDateTime at(int y, int m, int d, int h = 12, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

class ReportFixture
{
public:
    ReportFixture()
        : clock(at(2025, 3, 10, 9, 0))
    {
        db = std::make_unique<dbtest::TempUserDb>();
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        activePackage.emplace(QList<int> { 1, 2 });
    }
    ~ReportFixture()
    {
        activePackage.reset();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        db.reset();
    }

    // One answer (each to its own question), stored at the given time.
    void answer(const QDateTime &when, qint64 course, std::optional<qint64> topic, bool correct, int seconds = 30)
    {
        clock.set(when);
        QuestionAttempt attempt(course, course * 100, ++_question, QStringLiteral("A"), std::chrono::seconds(seconds),
                                correct ? 1 : 0);
        attempt.topic_id = topic;
        awaitTask(QuestionAttemptDb().create(attempt));
    }
    // correct of total answers of one subject and topic, one second apart.
    void answers(const QDateTime &when, qint64 course, std::optional<qint64> topic, int correct, int total,
                 int seconds = 30)
    {
        for (int i = 0; i < total; ++i)
            answer(when.addSecs(i), course, topic, i < correct, seconds);
    }
    // An exam result of the active package's exam content 1.
    void result(const QDateTime &when, double scorePercent, qint64 subjects = 1)
    {
        ExamResult::Args args;
        args.score_percent = scorePercent;
        args.created_at = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        ExamResult stored(60, std::nullopt, 1, std::nullopt, QStringLiteral("normal"), QStringLiteral("exam"), subjects,
                          QStringLiteral("exam-") + QString::number(++_reference), true, QStringLiteral("User"), args);
        awaitTask(ExamResultDb().createExamResultAndChildren(stored));
    }
    // A stored subject result of the course with that title.
    void subjectResult(qint64 course, const QString &title)
    {
        ExamCourseResult stored;
        stored.title = title;
        stored.course_id = course;
        stored.exam_reference = QStringLiteral("exam-") + QString::number(++_reference);
        stored.reference = stored.exam_reference + QStringLiteral("-1");
        awaitTask(ExamCourseResultDb().create(stored));
    }

    FakeClock clock;
    std::unique_ptr<dbtest::TempUserDb> db;
    std::optional<FixedActivePackage> activePackage;

private:
    qint64 _question = 0;
    qint64 _reference = 0;
};

// What the report page shows of its controller's state: "loading", "error", "dates" (only the
// date toolbar: a range refused before any report), "empty" or "report".
inline QString shownPart(const ProgressReportPageController *controller)
{
    if (controller->loading())
        return QStringLiteral("loading");
    if (!controller->errorText().isEmpty())
        return QStringLiteral("error");
    if (!controller->hasReport())
        return controller->dateError().isEmpty() ? QString() : QStringLiteral("dates");
    return controller->reportEmpty() ? QStringLiteral("empty") : QStringLiteral("report");
}

}
