// Storing a finished exam: a 4-subject result with 180 answered questions written through
// ExamResultDb and the practice history (QuestionAttemptDb::updateOrCreateAll), against raw
// SQLite inserts of the very same rows in one transaction, in the same run. Then the UI-thread
// time of one pending copy of that exam (ExamController::saveExamProgress).
//   exam_store_bench [runs]
#include "bench_support.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "exam/submission/save_question_attempts.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "storage/boxes/box_store.h"
#include "storage/database/db_connection.h"
#include "storage/database/exam_result_db.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/prefs/pref_service.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

using bench::wait;
using bench::median;

const QString learner = QStringLiteral("usr_bench");

Question question(qint64 id, qint64 paperId)
{
    return Question::fromJson(Json { { "id", id }, { "course_session_id", paperId }, { "topic_id", 700 + id % 9 },
                                     { "question", "<p>Which of these is correct?</p>" }, { "question_no", id % 100 },
                                     { "option_a", "<p>a</p>" }, { "option_b", "<p>b</p>" }, { "option_c", "<p>c</p>" },
                                     { "option_d", "<p>d</p>" }, { "answer", "A" } });
}

// 4 subjects of 45 questions, every question answered and given some time.
std::shared_ptr<Exam> finishedExam(int run)
{
    std::vector<ExamCourse> subjects;
    for (qint64 c = 1; c <= 4; ++c) {
        std::vector<Question> questions;
        for (int i = 0; i < 45; ++i)
            questions.push_back(question(c * 1000 + i, c * 10));
        ExamCourse::Args args;
        args.questions = questions;
        subjects.emplace_back(Course::fromJson(Json { { "id", c }, { "course_code", "SUBJECT" } }),
                              CourseSession::fromJson(Json { { "id", c * 10 }, { "course_id", c }, { "session", "2019" } }), 45,
                              makeActivityMap(), args);
    }
    auto exam = std::make_shared<Exam>(120, 1, std::move(subjects), QStringLiteral("Ada"));
    exam->reference = QStringLiteral("exam-bench-%1").arg(run);
    exam->prepareForStart();
    for (ExamCourse &s : exam->exam_courses)
        for (const Question &q : *s.questions) {
            s.questionAttemptHandler.setAttempt(q, QString(QLatin1Char("ABCD"[q.id % 4])));
            s.questionAttemptHandler.updateTimeSpent(q, q.id % 50);
        }
    return exam;
}

// Copies every row of the three tables from one database file into another (same schema) with
// plain prepared inserts in one transaction; gives the milliseconds.
double rawCopy(const QString &from, const QString &to)
{
    struct Table
    {
        QString name;
        std::vector<QVariantList> rows;
        QStringList columns;
    };
    std::vector<Table> tables;
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("from"));
        source.setDatabaseName(from);
        source.open();
        for (const char *name : { "exam_result", "exam_course_result", "question_attempt" }) {
            Table t { QString::fromLatin1(name), {}, {} };
            QSqlQuery q(source);
            q.exec(QStringLiteral("SELECT * FROM %1").arg(t.name));
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                if (record.fieldName(i) != QLatin1String("id"))
                    t.columns << record.fieldName(i);
            while (q.next()) {
                QVariantList row;
                for (const QString &column : t.columns)
                    row << q.value(column);
                t.rows.push_back(row);
            }
            tables.push_back(t);
        }
        source.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("from"));

    QSqlDatabase target = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("to"));
    target.setDatabaseName(to);
    target.open();
    QElapsedTimer clock;
    clock.start();
    target.transaction();
    for (const Table &t : tables) {
        QSqlQuery insert(target);
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i)
            marks << QStringLiteral("?");
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, t.columns.join(u','), marks.join(u',')));
        for (const QVariantList &row : t.rows) {
            for (int i = 0; i < row.size(); ++i)
                insert.bindValue(i, row.at(i));
            if (!insert.exec())
                std::fprintf(stderr, "raw insert failed: %s\n", qPrintable(insert.lastError().text()));
        }
    }
    target.commit();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    target.close();
    target = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("to"));
    return ms;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    ActiveUserService::instance().setLocalUserId(learner);

    std::vector<double> stored, raw, resultRows, history;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir ours, theirs;
        // Both files get the schema before anything is timed.
        auto *mine = new DbConnection(ours.path());
        DbConnection::setInstance(mine);
        wait(QuestionAttemptDb().fetchAll());
        {
            auto *other = new DbConnection(theirs.path());
            DbConnection::setInstance(other);
            wait(QuestionAttemptDb().fetchAll());
            DbConnection::setInstance(mine);
            delete other;
        }
        std::shared_ptr<Exam> exam = finishedExam(run);
        exam->calculate();
        ExamResult result = *exam->examResult;
        QElapsedTimer clock;
        clock.start();
        wait(ExamResultDb().createExamResultAndChildren(result));
        resultRows.push_back(double(clock.nsecsElapsed()) / 1e6);
        SaveQuestionAttempts attempts(*exam);
        wait(attempts.run());
        stored.push_back(double(clock.nsecsElapsed()) / 1e6);
        history.push_back(stored.back() - resultRows.back());
        DbConnection::setInstance(nullptr);
        delete mine;
        raw.push_back(rawCopy(QDir(ours.path()).filePath(QStringLiteral("drift_app.db")),
                              QDir(theirs.path()).filePath(QStringLiteral("drift_app.db"))));
    }
    const double s = median(stored), r = median(raw);
    std::printf("store 4 subjects + 180 answers: %.2f ms (median of %d); raw inserts of the same rows in one "
                "transaction: %.2f ms; ratio %.2fx\n", s, runs, r, s / r);
    std::printf("  of which: result and subject rows %.2f ms, practice history of 180 answers with the cache drops %.2f ms\n",
                median(resultRows), median(history));

    // The pending copy: the UI thread's share of saveExamProgress on a running timed exam.
    QTemporaryDir boxDir;
    BoxStore boxes;
    boxes.init(boxDir.path());
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    wait(prefs.saveActiveUserId(learner));
    std::shared_ptr<Exam> running = finishedExam(999);
    ExamController controller(running);
    controller.registerExamTabs();
    std::vector<double> copies;
    for (int i = 0; i < std::max(runs, 30); ++i) {
        QElapsedTimer clock;
        clock.start();
        controller.saveExamProgress();
        copies.push_back(double(clock.nsecsElapsed()) / 1e6);
        while (!PendingExamStore::instance().isIdle())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const QByteArray copyText = jsonText(running->cloneForSave().toJson());
    std::printf("one pending copy of that exam (%lld bytes of JSON): %.2f ms on the UI thread (median of %zu)\n",
                qint64(copyText.size()), median(copies), copies.size());
    PrefService::setInstance(nullptr);
    BoxStore::setInstance(nullptr);
    return 0;
}
