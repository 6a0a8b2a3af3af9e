// The progress report of a year:
// 1. The first opening: ProgressReportRepository::generate over 10 000 answers and 1 000 exam
//    results stored through 2025, against its floor, reading the same rows with the same columns
//    straight from SQLite. Each run makes both sides afresh before the clock starts:
//    - program: a new DbConnection, that is a new SQL worker thread with a new connection to the
//      file, opened by a read of the cache table; timed: generate for 2025 awaited on this thread
//      (the four range reads of the stores in one job on the worker, the year's and the year
//      before's attempts and results, each row decoded into a record and tallied; then the titles).
//    - floor: a new SqlWorker of its own, that is a new thread with a new connection to the same
//      file, opened by the same read of the cache table; timed: one job on it awaited on this
//      thread, which runs the stores' four statements (the newest rows of each range up to the
//      stores' caps, handed out oldest first) and reads every column of every row, nothing decoded.
//    Both sides read on a thread of their own started for the run (the program reads on its
//    worker), and both are closed at the end of the run. Every thread of the bench runs on one CPU,
//    the first it may use: virtual CPUs of one machine differ in speed for seconds at a time, and
//    sides kept on two CPUs compare the CPUs. Every thread allocates from one malloc arena, and
//    memory freed stays with the process: otherwise a new thread takes over the arena of a thread
//    that ended, or a new one, and how much of it is fresh or was given back to the system (to be
//    faulted in, 10-25 µs a page on a virtual machine) depends on the order of the threads and
//    frees before, not on the side; so both sides read from memory already touched after the
//    first run.
//    Program and floor alternate within each run (which goes first alternates too); median, min and
//    max of each side and of the per-run ratio, program over floor of the same run, the two a
//    fraction of a second apart: the figure to read (the ratio of medians, also given, sets sides
//    of different runs against each other, which a change in the CPU's speed can set apart). Then
//    the same for a later opening over the same connections. The parts (the stores' four reads
//    alone, plain ordered SELECTs on this thread, which skip the stores' newest-rows cap, and the
//    year's attempts decoded two ways) are measured after all runs.
// 2. ProgressReportPdfService::writePdf of that report (twelve monthly rows).
//   progress_report_bench [runs]
#include "../../tests/support/fixed_active_package.h"
#include "bench_support.h"
#include "progress/report/progress_report_pdf_service.h"
#include "progress/report/progress_report_repository.h"
#include "model/packages/package.h"
#include "content/readers/file_reader.h"
#include "storage/database/active_package.h"
#include "storage/database/db_connection.h"
#include "storage/database/exam_result_db.h"
#include "storage/database/exam_result_rows.h"
#include "storage/database/row_records.h"
#include "storage/database/sql_statement.h"
#include "storage/database/sql_worker.h"
#include "storage/database/user_db_schema.h"
#include "storage/practice/cache_db.h"
#include "storage/practice/question_attempt_db.h"
#include "storage/users/active_user_service.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <qcoro/qcorofuture.h>

#include <cstdio>
#include <malloc.h>
#include <memory>

namespace {

using bench::median;
using bench::wait;

const QString kUser = QStringLiteral("usr_bench");

QString stamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void fill(QSqlDatabase &db)
{
    db.transaction();
    QSqlQuery attempt(db);
    attempt.prepare(QStringLiteral(
        "INSERT INTO question_attempt (local_user_id, course_id, course_session_id, question_id, "
        "topic_id, time_spent, attempt, is_correct, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QDateTime start(QDate(2025, 1, 1), QTime(7, 0));
    for (int i = 0; i < 10000; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 3153); // through the year
        const int course = 1 + i % 4;
        for (const QVariant &value :
             QVariantList { kUser, course, course * 100, 100000 + i, course * 1000 + i % 25, 15 + i % 90,
                            QStringLiteral("A"), i % 3 == 0 ? 0 : 1, stamp(at), stamp(at) })
            attempt.addBindValue(value);
        if (!attempt.exec())
            qFatal("insert failed: %s", qPrintable(attempt.lastError().text()));
    }
    QSqlQuery result(db);
    result.prepare(
        QStringLiteral("INSERT INTO exam_result (local_user_id, duration, username, reference, mode, exam_content_id, "
                       "exam_type, num_of_courses, is_uploaded, show_result, score, score_percent, created_at) "
                       "VALUES (?, 60, 'User', ?, 'exam', 1, 'normal', 4, 0, 1, 100, ?, ?)"));
    for (int i = 0; i < 1000; ++i) {
        const QDateTime at = start.addSecs(qint64(i) * 31536 + 600);
        for (const QVariant &value :
             QVariantList { kUser, QStringLiteral("exam-%1").arg(i), 120.0 + i % 200, stamp(at) })
            result.addBindValue(value);
        if (!result.exec())
            qFatal("insert failed: %s", qPrintable(result.lastError().text()));
    }
    db.commit();
}

// The rows generate reads, straight from SQLite with the statements the stores run (the newest
// rows of each range up to the stores' caps, handed out oldest first): every column of each row
// visited. With simpleStatements, a plain ordered SELECT of each range instead, which leaves the
// cap's sorting out of the measure.
qint64 readRaw(QSqlDatabase &db, bool simpleStatements)
{
    const QList<std::pair<QString, QString>> ranges { { "2025-01-01 00:00:00", "2025-12-31 23:59:59" },
                                                      { "2024-01-01 00:00:00", "2024-12-31 23:59:59" } };
    const QList<std::tuple<QString, QString, int>> tables {
        { QStringLiteral("question_attempt"), QString(), QuestionAttemptDb::dateRangeLimit },
        { QStringLiteral("exam_result"), QStringLiteral("AND exam_content_id IN (1) "), ExamResultRows::rangeCap },
    };
    qint64 cells = 0;
    for (const auto &[from, to] : ranges) {
        for (const auto &[table, filter, cap] : tables) {
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (simpleStatements) {
                q.prepare(
                    QStringLiteral("SELECT * FROM %1 WHERE local_user_id = ? AND created_at >= ? AND created_at <= ? "
                                   "ORDER BY created_at ASC, id ASC")
                        .arg(table));
            } else {
                q.prepare(
                    QStringLiteral("SELECT * FROM (SELECT * FROM %1 WHERE local_user_id = ? %2AND created_at >= ? "
                                   "AND created_at <= ? ORDER BY created_at DESC, id DESC LIMIT %3) "
                                   "ORDER BY created_at ASC, id ASC")
                        .arg(table, filter)
                        .arg(cap));
            }
            q.addBindValue(kUser);
            q.addBindValue(from);
            q.addBindValue(to);
            q.exec();
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    cells += q.value(c).isValid() ? 1 : 0;
        }
    }
    return cells;
}

// The year's attempt rows decoded into records the two ways on this thread: straight from the
// query's cells (as the store reads them) or through a JSON object per row.
std::pair<double, double> decodeBothWays(QSqlDatabase &db)
{
    auto query = [&db] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(
            QStringLiteral("SELECT * FROM question_attempt WHERE local_user_id = ? ORDER BY created_at ASC, id ASC"));
        q.addBindValue(kUser);
        q.exec();
        return q;
    };
    const TableDef &table = UserDbSchema::table(QStringLiteral("question_attempt"));
    QElapsedTimer timer;
    timer.start();
    QSqlQuery straight = query();
    const std::size_t a = readRecords<QuestionAttempt>(straight, table).size();
    const double straightMs = timer.nsecsElapsed() / 1e6;
    timer.start();
    QSqlQuery viaJson = query();
    const std::size_t b = toRecords<QuestionAttempt>(readRows(viaJson, table)).size();
    const double jsonMs = timer.nsecsElapsed() / 1e6;
    if (a != b)
        qFatal("the two ways read %zu and %zu records", a, b);
    return { straightMs, jsonMs };
}

// The value of a job on a worker, awaited on this thread's event loop as the stores await theirs.
template <typename T>
QCoro::Task<T> awaited(QFuture<T> future)
{
    co_return co_await future;
}

// The floor's own worker thread with a fresh connection to the file, opened as the program opens
// the database before any report (its schema read through a statement on the cache table),
// nothing of the report's tables read.
std::unique_ptr<SqlWorker> openedFloor(const QString &file)
{
    auto worker = std::make_unique<SqlWorker>(file);
    wait(awaited(worker->submit([](QSqlDatabase &db) {
        QSqlQuery q(db);
        return q.exec(QStringLiteral("SELECT COUNT(*) FROM cache"));
    })));
    return worker;
}

struct Ratio
{
    std::vector<double> program, floor, perRun;
    void add(double programMs, double floorMs)
    {
        program.push_back(programMs);
        floor.push_back(floorMs);
        perRun.push_back(programMs / floorMs);
    }
    QByteArray perRunText() const
    {
        const auto [low, high] = std::minmax_element(perRun.begin(), perRun.end());
        return QByteArray("median ") + QByteArray::number(median(perRun), 'f', 2) + "x, min "
            + QByteArray::number(*low, 'f', 2) + "x, max " + QByteArray::number(*high, 'f', 2) + "x";
    }
};

}

int main(int argc, char **argv)
{
    // Both sides under the same conditions (see the top of this file): one CPU for every thread,
    // one malloc arena for every thread, and memory once freed kept by the process instead of
    // given back and faulted in again.
    const int cpu = bench::pinToOneCpu();
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 11;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("drift_app.db"));
    auto connection = std::make_unique<DbConnection>(dir.path());
    DbConnection::setInstance(connection.get());
    ActiveUserService::instance().setLocalUserId(kUser);
    const FixedActivePackage activePackage(QList<int> { 1 });
    wait(QuestionAttemptDb().fetchAll()); // makes the database

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open the database");
        fill(db);
    }
    QSqlDatabase raw = QSqlDatabase::database(QStringLiteral("bench"));

    // Titles from the active package; no content reader to read topics from.
    auto package = std::make_shared<Package>();
    package->id = 1;
    ExamContent content;
    content.id = 1;
    for (int course = 1; course <= 4; ++course) {
        CourseStatus status;
        status.id = course;
        status.exam_content_id = 1;
        status.course_code = QStringLiteral("Subject %1").arg(course);
        content.courses.push_back(status);
    }
    package->exam_contents.push_back(content);
    ProgressReportRepository::TitleSources sources;
    sources.activePackage = [package] { return package; };
    sources.userSubjects = [](std::shared_ptr<Package>) -> QCoro::Task<std::vector<std::pair<QString, QString>>> {
        co_return std::vector<std::pair<QString, QString>> {};
    };
    sources.makeReader = [](qint64) -> std::unique_ptr<FileReader> { return nullptr; };
    const ProgressReportRepository repository(sources);
    const QDateTime from(QDate(2025, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2025, 12, 31), QTime(12, 0));

    // The four range reads of generate through the stores alone (rows decoded into records).
    auto storeReads = [from, to]() -> QCoro::Task<qint64> {
        const QuestionAttemptDb attempts;
        const ExamResultDb results;
        const QDateTime start(from.date(), QTime(0, 0));
        const QDateTime end(to.date(), QTime(23, 59, 59));
        const QDateTime before(from.date().addDays(-365), QTime(0, 0));
        const QDateTime beforeEnd(from.date().addDays(-1), QTime(23, 59, 59));
        qint64 rows = 0;
        rows += qint64((co_await attempts.fetchByDateRange(start, end)).size());
        rows += qint64((co_await attempts.fetchByDateRange(before, beforeEnd)).size());
        rows += qint64((co_await results.fetchByDateRange(start, end)).size());
        rows += qint64((co_await results.fetchByDateRange(before, beforeEnd)).size());
        co_return rows;
    };
    std::vector<double> storeMs;
    std::vector<double> simpleMs;
    std::vector<double> straightMs;
    std::vector<double> jsonMs;
    Ratio first, later;
    QElapsedTimer timer;
    ProgressReport report;
    qint64 cells = 0;
    DbConnection::setInstance(nullptr);
    connection.reset();
    for (int i = 0; i < runs; ++i) {
        // Both sides open afresh: the program's database (its worker and connection) and the
        // floor's worker and connection, each opened before the clock starts, both closed at the
        // end of the run, so that each side's next threads start from the same state.
        connection = std::make_unique<DbConnection>(dir.path());
        DbConnection::setInstance(connection.get());
        wait(CacheDb().fetchByKey(QStringLiteral("none"), CacheScope::user));
        std::unique_ptr<SqlWorker> floorWorker = openedFloor(file);
        double programMs = 0, floorMs = 0;
        auto program = [&] {
            timer.start();
            report = wait(repository.generate(from, to));
            programMs = timer.nsecsElapsed() / 1e6;
        };
        auto floor = [&] {
            timer.start();
            cells += wait(awaited(floorWorker->submit([](QSqlDatabase &db) { return readRaw(db, false); })));
            floorMs = timer.nsecsElapsed() / 1e6;
        };
        for (int side = 0; side < 2; ++side) {
            if (side == i % 2)
                program();
            else
                floor();
        }
        first.add(programMs, floorMs);
        for (int side = 0; side < 2; ++side) {
            if (side == i % 2)
                program();
            else
                floor();
        }
        later.add(programMs, floorMs);
        floorWorker.reset();
        DbConnection::setInstance(nullptr);
        connection.reset();
    }

    // The parts, measured apart from the runs above so that their reads leave nothing behind in
    // the memory of either side's threads.
    connection = std::make_unique<DbConnection>(dir.path());
    DbConnection::setInstance(connection.get());
    for (int i = 0; i < runs; ++i) {
        timer.start();
        wait(storeReads());
        storeMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        readRaw(raw, true);
        simpleMs.push_back(timer.nsecsElapsed() / 1e6);
        const auto [straight, json] = decodeBothWays(raw);
        straightMs.push_back(straight);
        jsonMs.push_back(json);
    }
    std::printf("every thread on CPU %d\n", cpu);
    std::printf("first opening: generate over a freshly opened database, a year of 10000 answers and 1000 results "
                "(%lld answers, %zu buckets): %s over %d runs\n",
                qlonglong(report.questionsAnswered), report.comparisonPeriods.size(),
                bench::spread(first.program).constData(), runs);
    std::printf("  floor, the same rows and columns read straight from SQLite on a thread of its own over a "
                "fresh connection (%lld cells): %s; ratio per run %s; ratio of medians %.2fx\n",
                qlonglong(cells / (2 * runs)), bench::spread(first.floor).constData(), first.perRunText().constData(),
                median(first.program) / median(first.floor));
    std::printf("later opening: generate again:                                             %s\n",
                bench::spread(later.program).constData());
    std::printf("  floor, the same rows read again:                                           %s; ratio per run %s; "
                "ratio of medians %.2fx\n",
                bench::spread(later.floor).constData(), later.perRunText().constData(),
                median(later.program) / median(later.floor));
    std::printf("  with plain ordered SELECTs instead of the stores' statements:              %s (ratio %.2f)\n",
                bench::spread(simpleMs).constData(), median(later.program) / median(simpleMs));

    std::printf("the stores' four range reads alone (rows decoded into records):              %s\n",
                bench::spread(storeMs).constData());
    std::printf("the year's attempts decoded on this thread straight from the cells:          %s\n",
                bench::spread(straightMs).constData());
    std::printf("  the same through a JSON object per row:                                    %s\n",
                bench::spread(jsonMs).constData());

    std::vector<double> pdfMs;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    for (int i = 0; i < runs; ++i) {
        timer.start();
        ProgressReportPdfService::writePdf(report, QStringLiteral("Lumora"), path);
        pdfMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("writePdf of that report (%lld bytes): median %.1f ms\n", qlonglong(QFileInfo(path).size()),
                median(pdfMs));
    return 0;
}
