// Finishing an exam and answering in one:
// 1. Finishing: a 4-subject exam with 180 answered questions submitted as the learner waits for
//    it, from Submit (scoring the exam, taking its answers) until the result is stored (result and
//    subject rows, practice history, mistake-review queue), with a queue of 0 and of 5 000 entries
//    already stored; the store alone is given too. The floor: raw prepared inserts of every row
//    that finish wrote, in one transaction, over an open connection, into a copy of the user
//    database as it stood before the finish (same schema, same stored queue, same durability
//    settings). Program and floor alternate within the run; median, min and max of the runs.
//    Every thread of the bench runs on one CPU (the program writes on its worker while this
//    thread waits, so it loses no parallel work): virtual CPUs of one machine differ in speed for
//    seconds at a time, and the two sides on two CPUs would compare the CPUs.
// 2. Answering: the time per answer of a running timed exam of 100, 360, 720 and 1 440 questions,
//    from the answer until its pending copy is durable: the CPU time of the whole process (the
//    UI thread, the store's worker and the box's writer; waiting for the disk is not counted),
//    the median over every question answered once (and the mean, which counts the answers
//    that write the copy whole). The floor: the answered question's activity
//    written as one row in one transaction to a SQLite file with the box's settings. Program and
//    floor alternate within the run; median, min and max of the runs' medians.
//   exam_store_bench [runs] [answers]   ("answers": the second part only)
#include "bench_queue.h"
#include "bench_support.h"
#include "exam/session/exam_controller.h"
#include "exam/session/pending_exam_store.h"
#include "exam/submission/save_question_attempts.h"
#include "model/exam/exam.h"
#include "model/json/json_fields.h"
#include "progress/progress_install.h"
#include "storage/boxes/box_store.h"
#include "storage/database/db_connection.h"
#include "storage/practice/cache_db.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <numeric>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <set>
#include <vector>

namespace {

using bench::median;
using bench::wait;

const QString learner = QStringLiteral("usr_bench");

Question question(qint64 id, qint64 paperId)
{
    return Question::fromJson(Json { { "id", id },
                                     { "course_session_id", paperId },
                                     { "topic_id", 700 + id % 9 },
                                     { "question", "<p>Which of these is correct?</p>" },
                                     { "question_no", id % 100 },
                                     { "option_a", "<p>a</p>" },
                                     { "option_b", "<p>b</p>" },
                                     { "option_c", "<p>c</p>" },
                                     { "option_d", "<p>d</p>" },
                                     { "answer", "A" } });
}

// 4 subjects of perSubject questions each, prepared, nothing answered.
std::shared_ptr<Exam> examOf(int perSubject, const QString &reference)
{
    std::vector<ExamCourse> subjects;
    for (qint64 c = 1; c <= 4; ++c) {
        std::vector<Question> questions;
        for (int i = 0; i < perSubject; ++i)
            questions.push_back(question(c * 1000 + i, c * 10));
        ExamCourse::Args args;
        args.questions = questions;
        subjects.emplace_back(
            Course::fromJson(Json { { "id", c }, { "course_code", "SUBJECT" } }),
            CourseSession::fromJson(Json { { "id", c * 10 }, { "course_id", c }, { "session", "2019" } }), perSubject,
            makeActivityMap(), args);
    }
    auto exam = std::make_shared<Exam>(120, 1, std::move(subjects), QStringLiteral("Ada"));
    exam->reference = reference;
    exam->prepareForStart();
    return exam;
}

// 180 questions, every one answered (one in four right) and given some time.
std::shared_ptr<Exam> finishedExam(int run)
{
    auto exam = examOf(45, QStringLiteral("exam-bench-%1").arg(run));
    for (ExamCourse &s : exam->exam_courses)
        for (const Question &q : *s.questions) {
            s.questionAttemptHandler.setAttempt(q, QString(QLatin1Char("ABCD"[q.id % 4])));
            s.questionAttemptHandler.updateTimeSpent(q, q.id % 50);
        }
    return exam;
}

struct Table
{
    QString name;
    QStringList columns;
    std::vector<QVariantList> rows;
};

// The rows a finish wrote into the file: every row of the result and history tables, and of the
// mistake-review queue its stored form (the queue row of the cache, or the entry rows of the
// exam's questions).
std::vector<Table> writtenRows(const QString &file, const std::set<qint64> &questionIds)
{
    std::vector<Table> tables;
    {
        QSqlDatabase source = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("from"));
        source.setDatabaseName(file);
        source.open();
        QSqlQuery names(source);
        names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        QStringList present;
        while (names.next())
            present << names.value(0).toString();
        const std::vector<std::pair<QString, QString>> selects {
            { QStringLiteral("exam_result"), QString() },
            { QStringLiteral("exam_course_result"), QString() },
            { QStringLiteral("question_attempt"), QString() },
            { QStringLiteral("cache"), QStringLiteral("key = 'mistake_review_queue'") },
            { QStringLiteral("mistake_review_entry"), QStringLiteral("question_id IS NOT NULL") },
        };
        for (const auto &[name, where] : selects) {
            if (!present.contains(name))
                continue;
            Table t { name, {}, {} };
            QSqlQuery q(source);
            q.exec(QStringLiteral("SELECT * FROM %1%2")
                       .arg(name, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
            const QSqlRecord record = q.record();
            for (int i = 0; i < record.count(); ++i)
                if (record.fieldName(i) != QLatin1String("id"))
                    t.columns << record.fieldName(i);
            const int questionColumn = record.indexOf(QStringLiteral("question_id"));
            while (q.next()) {
                if (name == QLatin1String("mistake_review_entry")
                    && !questionIds.count(q.value(questionColumn).toLongLong()))
                    continue;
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
    return tables;
}

// Plain prepared inserts of the rows into the file in one transaction; gives the milliseconds. The
// connection has read the schema before the clock starts, as the program's has.
double rawInserts(const std::vector<Table> &tables, const QString &to)
{
    QSqlDatabase target = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("to"));
    target.setDatabaseName(to);
    target.open();
    {
        QSqlQuery schema(target);
        schema.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        schema.next();
    }
    QElapsedTimer clock;
    clock.start();
    target.transaction();
    for (const Table &t : tables) {
        QSqlQuery insert(target);
        QStringList marks;
        for (int i = 0; i < t.columns.size(); ++i)
            marks << QStringLiteral("?");
        insert.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.name, t.columns.join(u','), marks.join(u',')));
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

// A user database in folder with its schema made, installed as the process's.
DbConnection *openDatabase(const QString &folder)
{
    auto *connection = new DbConnection(folder);
    DbConnection::setInstance(connection);
    wait(CacheDb().fetchByKey(QStringLiteral("none"), CacheScope::user));
    return connection;
}

struct Spread
{
    double median, min, max;
};

Spread spreadOf(const std::vector<double> &values)
{
    return { median(values), *std::min_element(values.begin(), values.end()),
             *std::max_element(values.begin(), values.end()) };
}

double threadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void finishing(int runs)
{
    installProgress();
    for (const int queued : { 0, 5000 }) {
        std::vector<double> program, store, floor, ratio;
        std::size_t floorRows = 0;
        for (int run = 0; run < runs; ++run) {
            QTemporaryDir ours, theirs;
            DbConnection *mine = openDatabase(ours.path());
            if (queued > 0) {
                wait(CacheDb().create(Cache(QStringLiteral("mistake_review_queue"),
                                            bench::mistakeQueueOf(queued, QDateTime::currentDateTime())),
                                      CacheScope::user));
                // A stored queue is read once before the timing, as any earlier call would.
                wait(MistakeReviewQueueRepository().dueCount());
            }
            // The floor starts from the file as the finish finds it (no job runs now, every change
            // is committed).
            const QString ourFile = QDir(ours.path()).filePath(QStringLiteral("drift_app.db"));
            const QString theirFile = QDir(theirs.path()).filePath(QStringLiteral("drift_app.db"));
            if (!QFile::copy(ourFile, theirFile)) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(ourFile));
                std::exit(1);
            }
            std::shared_ptr<Exam> exam = finishedExam(run);
            std::set<qint64> questionIds;
            for (const ExamCourse &s : exam->exam_courses)
                for (const Question &q : *s.questions)
                    questionIds.insert(q.id);

            // From Submit: the exam scored, its result and answers taken, then stored.
            QElapsedTimer clock;
            clock.start();
            exam->calculate();
            ExamResult result = *exam->examResult;
            SaveQuestionAttempts attempts(*exam);
            const qint64 storeStart = clock.nsecsElapsed();
            wait(attempts.storeWithResult(result));
            const qint64 end = clock.nsecsElapsed();
            program.push_back(double(end) / 1e6);
            store.push_back(double(end - storeStart) / 1e6);
            DbConnection::setInstance(nullptr);
            delete mine;

            const std::vector<Table> rows = writtenRows(ourFile, questionIds);
            floorRows = 0;
            for (const Table &t : rows)
                floorRows += t.rows.size();
            floor.push_back(rawInserts(rows, theirFile));
            ratio.push_back(program.back() / floor.back());
        }
        const Spread p = spreadOf(program), st = spreadOf(store), f = spreadOf(floor), r = spreadOf(ratio);
        std::printf("finish, 180 answers, queue of %d: from Submit to stored %.2f ms (min %.2f, max %.2f; the store "
                    "alone %.2f ms, min %.2f, max %.2f); floor, raw inserts of the %zu rows written, one transaction: "
                    "%.2f ms (min %.2f, max %.2f); ratio of medians %.2fx (store alone %.2fx; per run: median %.2fx, "
                    "min %.2fx, max %.2fx) over %d runs\n",
                    queued, p.median, p.min, p.max, st.median, st.min, st.max, floorRows, f.median, f.min, f.max,
                    p.median / f.median, st.median / f.median, r.median, r.min, r.max, runs);
    }
}

// CPU time of the whole process (every thread: the UI thread, the store's worker and the box's
// writer), so that waiting for the disk is not counted.
double processCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One timed exam of 4 x perSubject questions answered once each, every answer awaited until its
// pending copy is durable; gives the CPU time of each answer, of the process and of the UI thread.
struct AnswerCosts
{
    std::vector<double> process, uiThread;
    qint64 copyBytes = 0;
};

AnswerCosts answerAll(int perSubject)
{
    AnswerCosts costs;
    std::shared_ptr<Exam> running = examOf(perSubject, QStringLiteral("exam-bench-answers"));
    {
        ExamController controller(running);
        controller.registerExamTabs();
        controller.start();
        for (int s = 0; s < 4; ++s) {
            controller.tabChanged(s);
            for (int i = 0; i < perSubject; ++i) {
                const double cpu = processCpuMs();
                const double ui = threadCpuMs();
                controller.setQuestionIndex(s, i);
                controller.selectOption(QString(QLatin1Char("ABCD"[i % 4])));
                while (!PendingExamStore::instance().isIdle())
                    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                costs.process.push_back(processCpuMs() - cpu);
                costs.uiThread.push_back(threadCpuMs() - ui);
            }
        }
        controller.stopTimer();
    }
    costs.copyBytes = jsonText(running->cloneForSave().toJson()).size();
    wait(PrefService::instance().removeExam());
    return costs;
}

// The floor of one answer: what changed (the answered question's activity under its key) written
// durably as one transaction of one small row, over an open connection to a file with the box's
// settings (write-ahead log, full sync); CPU time of the process per answer.
std::vector<double> floorAnswers(int answers, const QString &file)
{
    std::vector<double> costs;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("floor"));
        db.setDatabaseName(file);
        db.open();
        QSqlQuery setup(db);
        setup.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        setup.exec(QStringLiteral("PRAGMA synchronous = FULL"));
        setup.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY, value BLOB)"));
        QSqlQuery put(db);
        put.prepare(QStringLiteral("INSERT OR REPLACE INTO entries(key, value) VALUES(?, ?)"));
        for (int i = 0; i < answers; ++i) {
            const double cpu = processCpuMs();
            const Json activity { { "attempt", std::string(1, "ABCD"[i % 4]) },
                                  { "visited", true },
                                  { "timeSpent", 0 } };
            db.transaction();
            put.bindValue(0, QStringLiteral("active_exam:%1:12:%2").arg(learner).arg(i + 1));
            put.bindValue(1, jsonText(Json { { "id", 1000 + i }, { "activity", activity } }));
            put.exec();
            db.commit();
            costs.push_back(processCpuMs() - cpu);
        }
        setup.exec(QStringLiteral("DELETE FROM entries"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("floor"));
    return costs;
}

void answering(int runs)
{
    QTemporaryDir boxDir;
    BoxStore boxes;
    boxes.init(boxDir.path());
    BoxStore::setInstance(&boxes);
    PrefService prefs;
    PrefService::setInstance(&prefs);
    installStorage();
    prefs.setActivePackageSource([] { return std::optional<qint64>(12); });
    wait(prefs.saveActiveUserId(learner));
    QTemporaryDir floorDir;
    const QString floorFile = QDir(floorDir.path()).filePath(QStringLiteral("floor.db"));
    for (const int perSubject : { 25, 90, 180, 360 }) {
        // Per run: the median answer of the program, of its UI thread and of the floor.
        std::vector<double> program, mean, uiThread, floor, ratio;
        qint64 copyBytes = 0;
        for (int run = 0; run < runs; ++run) {
            const AnswerCosts costs = answerAll(perSubject);
            copyBytes = costs.copyBytes;
            program.push_back(median(costs.process));
            mean.push_back(std::accumulate(costs.process.begin(), costs.process.end(), 0.0)
                           / double(costs.process.size()));
            uiThread.push_back(median(costs.uiThread));
            floor.push_back(median(floorAnswers(perSubject * 4, floorFile)));
            ratio.push_back(program.back() / floor.back());
        }
        const Spread p = spreadOf(program), m = spreadOf(mean), u = spreadOf(uiThread), f = spreadOf(floor),
                     r = spreadOf(ratio);
        std::printf("answering %4d questions (copy of %lld bytes): CPU per answer until its copy is durable %.3f ms "
                    "(min %.3f, max %.3f; UI thread %.3f ms; mean answer %.3f ms, min %.3f, max %.3f); floor, one "
                    "row of the changed activity in one transaction %.3f ms (min %.3f, max %.3f); ratio %.2fx "
                    "(min %.2fx, max %.2fx) over %d runs\n",
                    perSubject * 4, copyBytes, p.median, p.min, p.max, u.median, m.median, m.min, m.max, f.median,
                    f.min, f.max, r.median, r.min, r.max, runs);
        std::fflush(stdout);
    }
    PackageStores::setInstance(nullptr);
    PrefService::setInstance(nullptr);
    BoxStore::setInstance(nullptr);
}

}

int main(int argc, char **argv)
{
    const int cpu = bench::pinToOneCpu();
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    std::printf("every thread on CPU %d\n", cpu);
    ActiveUserService::instance().setLocalUserId(learner);
    const bool answersOnly = argc > 2 && qstrcmp(argv[2], "answers") == 0;
    if (!answersOnly)
        finishing(runs);
    answering(runs);
    return 0;
}
