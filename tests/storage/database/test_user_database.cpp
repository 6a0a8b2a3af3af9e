/*
 * Opens, creates, upgrades and refuses user database files, and then checks how jobs run on the
 * open database and how stored cells are read. Tests of older files write one with direct SQL,
 * issue a first statement through DbConnection, which triggers the opening and any upgrade, close
 * that connection and inspect the file directly. selectOne is the usual trigger, since its own
 * work is trivial and a failure therefore comes from the opening. The last part runs a table of
 * stored values through the row reader and through the two ways of reading a record's fields,
 * which must agree.
 */
#include "db_test_support.h"
#include "storage/database/sql_statement.h"
#include "test_registry.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <qcoro/qcorotask.h>

using namespace dbtest;

namespace {

// The nine tables of an older file, before profiles existed (versions 1 to 3).
const char *const version3Script = R"(
CREATE TABLE "app_notification" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "title" TEXT NULL, "message" TEXT NULL, "thumbnail" TEXT NULL, "payload" TEXT NULL, "created_at" TEXT NULL, "viewed_at" TEXT NULL);
CREATE TABLE "bookmarked_question" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "exam_content_id" INTEGER NULL, "question" TEXT NULL, "topic" TEXT NULL, "course_id" INTEGER NULL, "course_session_id" INTEGER NULL, "question_id" INTEGER NULL, "question_no" INTEGER NULL, "course_code" TEXT NULL, "session" TEXT NULL, "created_at" TEXT NULL);
CREATE TABLE "exam_result" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "event_id" INTEGER NULL, "username" TEXT NULL, "mode" TEXT NULL, "reference" TEXT NULL, "exam_no" TEXT NULL, "exam_content_id" INTEGER NULL, "exam_type" TEXT NULL, "duration" INTEGER NULL, "score" INTEGER NULL, "num_of_courses" INTEGER NULL, "is_uploaded" INTEGER NOT NULL DEFAULT 0, "score_percent" REAL NULL, "show_result" INTEGER NOT NULL DEFAULT 1 CHECK ("show_result" IN (0, 1)), "created_at" TEXT NULL);
CREATE TABLE "exam_course_result" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "title" TEXT NULL, "course_id" INTEGER NULL, "course_session_id" INTEGER NULL, "exam_reference" TEXT NULL, "reference" TEXT NULL, "score" INTEGER NULL, "num_of_questions" INTEGER NULL, "visited" INTEGER NULL, "attempted" INTEGER NULL, "time_spent" INTEGER NULL, "topic_results" TEXT NULL, "question_activities" TEXT NULL, "created_at" TEXT NULL);
CREATE TABLE "question_attempt" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "course_id" INTEGER NULL, "course_session_id" INTEGER NULL, "question_id" INTEGER NULL, "topic_id" INTEGER NULL, "time_spent" INTEGER NOT NULL DEFAULT 0, "attempt" TEXT NULL, "is_correct" INTEGER NULL, "created_at" TEXT NULL, "updated_at" TEXT NULL);
CREATE TABLE "streak" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "practice_type" TEXT NOT NULL, "date_reference" TEXT NOT NULL, "batch_reference" TEXT NOT NULL, "created_at" TEXT NULL, "updated_at" TEXT NULL);
CREATE TABLE "streak_count" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "count" INTEGER NULL, "active" INTEGER NOT NULL DEFAULT 1, "start_date" TEXT NOT NULL, "end_date" TEXT NOT NULL, "batch_reference" TEXT NOT NULL, "created_at" TEXT NULL, "updated_at" TEXT NULL);
CREATE TABLE "cache" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "key" TEXT NOT NULL, "value" TEXT NOT NULL, "created_at" TEXT NULL, "updated_at" TEXT NULL);
CREATE TABLE "theory_exam_result" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "event_id" INTEGER NULL, "username" TEXT NULL, "reference" TEXT NULL, "exam_content_id" INTEGER NULL, "course_id" INTEGER NULL, "course_session_id" INTEGER NULL, "course_code" TEXT NULL, "duration" INTEGER NULL, "time_spent" INTEGER NULL, "score" REAL NULL, "score_percent" REAL NULL, "num_of_questions" INTEGER NULL, "question_activities" TEXT NULL, "is_evaluated" INTEGER NOT NULL DEFAULT 0 CHECK ("is_evaluated" IN (0, 1)), "created_at" TEXT NULL);
)";

// What versions 4 and 5 added: the owner column on eight tables and their indexes.
const char *const version4Additions = R"(
ALTER TABLE "bookmarked_question" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "exam_result" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "exam_course_result" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "question_attempt" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "streak" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "streak_count" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "cache" ADD COLUMN "local_user_id" TEXT NULL;
ALTER TABLE "theory_exam_result" ADD COLUMN "local_user_id" TEXT NULL;
CREATE INDEX idx_bookmarked_question_user_question ON bookmarked_question (local_user_id, question_id);
CREATE INDEX idx_exam_result_user_reference ON exam_result (local_user_id, reference);
CREATE INDEX idx_exam_result_user_content_created ON exam_result (local_user_id, exam_content_id, created_at);
CREATE INDEX idx_exam_course_result_user_exam ON exam_course_result (local_user_id, exam_reference);
CREATE INDEX idx_exam_course_result_user_course ON exam_course_result (local_user_id, course_id);
CREATE INDEX idx_question_attempt_user_question ON question_attempt (local_user_id, question_id);
CREATE INDEX idx_question_attempt_user_course ON question_attempt (local_user_id, course_id);
CREATE INDEX idx_question_attempt_user_course_topic ON question_attempt (local_user_id, course_id, topic_id);
CREATE INDEX idx_streak_user_date ON streak (local_user_id, date_reference);
CREATE INDEX idx_streak_count_user_batch ON streak_count (local_user_id, batch_reference);
CREATE INDEX idx_cache_user_key ON cache (local_user_id, key);
CREATE INDEX idx_cache_key ON cache (key);
CREATE INDEX idx_theory_exam_result_user_reference ON theory_exam_result (local_user_id, reference);
)";

// These are the tables that get local_user_id. writeOldFile updates each of them in an old file,
// so a table that exists only in newer files, such as mistake_review_entry, must not be added
// here.
const QStringList ownerTables {
    "bookmarked_question", "exam_result", "exam_course_result", "question_attempt", "streak",
    "streak_count",        "cache",       "theory_exam_result"
};

// Sorted by name, because it is compared with a query that uses ORDER BY name; a new index has to
// go in at its sorted place. The 13 indexes of version 4 plus the two for mistake_review_entry
// make 15. New and upgraded files are held to the same list.
const QStringList allIndexes {
    "idx_bookmarked_question_user_question",
    "idx_cache_key",
    "idx_cache_user_key",
    "idx_exam_course_result_user_course",
    "idx_exam_course_result_user_exam",
    "idx_exam_result_user_content_created",
    "idx_exam_result_user_reference",
    "idx_mistake_review_entry_user_due",
    "idx_mistake_review_entry_user_question",
    "idx_question_attempt_user_course",
    "idx_question_attempt_user_course_topic",
    "idx_question_attempt_user_question",
    "idx_streak_count_user_batch",
    "idx_streak_user_date",
    "idx_theory_exam_result_user_reference",
};

// Writes an old file of the given version with a few rows; owner is the owner of the rows in
// files that already have owners (version 4 and 5).
void writeOldFile(const QString &path, int version, const QString &owner = QStringLiteral("usr_old"))
{
    // The connection is local, so the file is closed again on return and the database under test
    // finds it at rest.
    DirectConnection c(path);
    c.script(QString::fromLatin1(version3Script));
    // Versions 1 to 3 get the same tables here and differ only in the version number, and so do 4
    // and 5.
    if (version >= 4)
        c.script(QString::fromLatin1(version4Additions));
    c.exec("INSERT INTO exam_result (reference, username, exam_content_id, created_at) VALUES ('exam-1', 'Ada', 1, "
           "'2024-01-02 10:00:00')");
    c.exec("INSERT INTO exam_course_result (reference, exam_reference, course_id) VALUES ('sub-1', 'exam-1', 7)");
    c.exec("INSERT INTO bookmarked_question (question_id) VALUES (42)");
    c.exec("INSERT INTO streak (practice_type, date_reference, batch_reference) VALUES ('exam', '2024-01-02', 'b1')");
    // Two kinds of cache key are needed, because the upgrade treats course lists differently from
    // other entries: list_courses_for_exam_1 can lose its owner, while performance_1 keeps one.
    c.exec("INSERT INTO cache (key, value) VALUES ('list_courses_for_exam_1', '[]')");
    c.exec("INSERT INTO cache (key, value) VALUES ('performance_1', '{}')");
    // ALTER TABLE appends the column, so in a version 6 file uploaded_at comes after
    // local_user_id, just as in a file that is upgraded from version 4 or 5.
    if (version >= 6)
        c.exec("ALTER TABLE exam_result ADD COLUMN uploaded_at TEXT NULL");
    if (version >= 4) {
        // The owner is set before the row below is inserted; the other way round, that row would
        // get an owner too and the check on the missing backfill would lose its subject.
        for (const QString &table : ownerTables)
            c.exec(QStringLiteral("UPDATE %1 SET local_user_id = ?").arg(table), { owner });
        // A row that version 4 left without owner stays so: the backfill belongs to older files.
        c.exec("INSERT INTO question_attempt (question_id, attempt) VALUES (9, 'A')");
    }
    c.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Field 1 of each table_info row is the column name, and the rows come in the order of the table's
// columns, which the callers compare as well.
QStringList columnsOf(const DirectConnection &c, const QString &table)
{
    return c.column(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table), 1);
}

// A QCoro task starts running when it is called, so the job is already on its way before anyone
// awaits the result. It gives 1 on success and passes on the error of a failed opening.
QCoro::Task<int> selectOne()
{
    auto job = [](QSqlDatabase &db) {
        QSqlQuery q = runSql(db, QStringLiteral("SELECT 1"));
        return q.next() ? q.value(0).toInt() : 0;
    };
    const int one = co_await DbConnection::instance().database().run(job);
    co_return one;
}

}

// Values stored in the columns of the kinds table below, and how the row reader reads them.
void userDbStoredKindRows()
{
    // Each row holds the column, an SQL literal to store, and the JSON text expected back, where
    // an empty text means the reader refuses the value. What the reader meets depends on SQLite's
    // column affinity, which may convert the literal on the way in.
    QTest::newRow("integer") << "n"
                             << "42"
                             << "42";
    QTest::newRow("text of a number in an integer column") << "n"
                                                           << "'42'"
                                                           << "42"; // stored as 42
    // Affinity cannot turn this into a number, so SQLite stores it as text and the reader finds
    // the wrong kind.
    QTest::newRow("text in an integer column") << "n"
                                               << "'abc'"
                                               << "";
    // Empty text is not taken as 0 or as null; it is refused like other text.
    QTest::newRow("empty text in an integer column") << "n"
                                                     << "''"
                                                     << "";
    // A fraction cannot become an integer without loss, so SQLite keeps 2.5 as a real and the
    // reader refuses it instead of rounding.
    QTest::newRow("fraction in an integer column") << "n"
                                                   << "2.5"
                                                   << "";
    QTest::newRow("blob in an integer column") << "n"
                                               << "x'01'"
                                               << "";
    QTest::newRow("real") << "r"
                          << "2.5"
                          << "2.5";
    // REAL affinity stores 3 as 3.0, and the JSON text keeps the fraction, so the expected text is
    // 3.0 and not 3.
    QTest::newRow("integer in a real column") << "r"
                                              << "3"
                                              << "3.0";
    QTest::newRow("text in a real column") << "r"
                                           << "'abc'"
                                           << "";
    QTest::newRow("flag") << "f"
                          << "1"
                          << "true";
    QTest::newRow("text in a flag column") << "f"
                                           << "'yes'"
                                           << "";
    QTest::newRow("text") << "t"
                          << "'abc'"
                          << "\"abc\"";
    // TEXT affinity turns the number into text on insert, so it reads as a JSON string, quotes
    // included.
    QTest::newRow("number in a text column") << "t"
                                             << "12"
                                             << "\"12\"";
    // Affinity leaves blobs alone, so the bytes arrive as a blob and are refused even where text
    // is expected.
    QTest::newRow("blob in a text column") << "t"
                                           << "x'00ff'"
                                           << "";
    QTest::newRow("NULL in a column that allows it") << "t"
                                                     << "NULL"
                                                     << "null";
}

// Every test works on a file of its own. Tests that need another active profile than usr_active,
// or none, set it before their first statement, because that is when an upgrade looks for it.
class TestUserDatabase : public QObject
{
    Q_OBJECT

private slots:
    // A string on the heap (not a literal's static data), so that a copy destroyed twice on the
    // way to the upgrade's worker would show.
    void init() { ActiveUserService::instance().setLocalUserId(QString::fromUtf8("usr_active")); }
    void cleanup() { ActiveUserService::instance().setLocalUserId(std::nullopt); }

    void newFileHasTheWholeSchemaAfterTheFirstStatement()
    {
        TempUserDb temp;
        // Only makes the database object. The file must not appear until a statement needs it,
        // which the next check confirms.
        temp.db();
        QVERIFY2(!QFile::exists(temp.path()), "making the database must not touch the file");

        QCOMPARE(awaitTask(selectOne()), 1);
        QVERIFY(QFile::exists(temp.path()));
        // Closes the database under test, so that the direct connection looks at a finished file
        // that nothing else holds open.
        temp.connection.reset();

        DirectConnection c(temp.path());
        QCOMPARE(c.scalar("PRAGMA user_version").toInt(), 7);
        // Ordering by rowid gives the order of creation, so a table added to the schema has to be
        // added at the matching place here. The name filter drops sqlite_sequence, which SQLite
        // makes by itself for AUTOINCREMENT.
        QCOMPARE(
            c.column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"),
            QStringList({ "app_notification", "bookmarked_question", "exam_result", "exam_course_result",
                          "question_attempt", "streak", "streak_count", "cache", "theory_exam_result",
                          "mistake_review_entry" }));
        QCOMPARE(
            c.column("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            allIndexes);
        // The list of names would not notice an index over the wrong columns, so one index is
        // checked by its full statement.
        QCOMPARE(
            c.scalar("SELECT sql FROM sqlite_master WHERE name = 'idx_exam_result_user_content_created'").toString(),
            QStringLiteral("CREATE INDEX idx_exam_result_user_content_created ON exam_result (local_user_id, "
                           "exam_content_id, created_at)"));

        // In a new file local_user_id comes second and uploaded_at follows is_uploaded, while an
        // upgraded file has both at the end. SQL that runs on either file therefore has to go by
        // column names and not by position.
        QCOMPARE(columnsOf(c, "exam_result"),
                 QStringList({ "id", "local_user_id", "event_id", "username", "mode", "reference", "exam_no",
                               "exam_content_id", "exam_type", "duration", "score", "num_of_courses", "is_uploaded",
                               "uploaded_at", "score_percent", "show_result", "created_at" }));
        QCOMPARE(columnsOf(c, "exam_course_result"),
                 QStringList({ "id", "local_user_id", "title", "course_id", "course_session_id", "exam_reference",
                               "reference", "score", "num_of_questions", "visited", "attempted", "time_spent",
                               "topic_results", "question_activities", "created_at" }));
        QCOMPARE(
            columnsOf(c, "theory_exam_result"),
            QStringList({ "id", "local_user_id", "event_id", "username", "reference", "exam_content_id", "course_id",
                          "course_session_id", "course_code", "duration", "time_spent", "score", "score_percent",
                          "num_of_questions", "question_activities", "is_evaluated", "created_at" }));
        // Notifications have no local_user_id, since they belong to no single learner.
        QCOMPARE(columnsOf(c, "app_notification"),
                 QStringList({ "id", "title", "message", "thumbnail", "payload", "created_at", "viewed_at" }));
        QCOMPARE(columnsOf(c, "cache"),
                 QStringList({ "id", "local_user_id", "key", "value", "created_at", "updated_at" }));
        QCOMPARE(columnsOf(c, "streak_count"),
                 QStringList({ "id", "local_user_id", "count", "active", "start_date", "end_date", "batch_reference",
                               "created_at", "updated_at" }));

        // sqlite_master keeps the text of the CREATE statement, so types, defaults, quoting and
        // spacing all have to match here.
        QCOMPARE(
            c.scalar("SELECT sql FROM sqlite_master WHERE name = 'exam_result'").toString(),
            QStringLiteral("CREATE TABLE \"exam_result\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                           "\"local_user_id\" TEXT NULL, \"event_id\" INTEGER NULL, \"username\" TEXT NULL, "
                           "\"mode\" TEXT NULL, \"reference\" TEXT NULL, \"exam_no\" TEXT NULL, "
                           "\"exam_content_id\" INTEGER NULL, \"exam_type\" TEXT NULL, \"duration\" INTEGER NULL, "
                           "\"score\" INTEGER NULL, \"num_of_courses\" INTEGER NULL, \"is_uploaded\" INTEGER NOT NULL "
                           "DEFAULT 0, \"uploaded_at\" TEXT NULL, \"score_percent\" REAL NULL, \"show_result\" INTEGER "
                           "NOT NULL DEFAULT 1 CHECK (\"show_result\" IN (0, 1)), \"created_at\" TEXT NULL)"));

        // Defaults and checks hold.
        c.exec("INSERT INTO exam_result (reference) VALUES ('r')");
        // Only reference was given, so both values come from the defaults: is_uploaded 0 and
        // show_result 1, joined as 0/1.
        QCOMPARE(c.scalar("SELECT is_uploaded || '/' || show_result FROM exam_result").toString(),
                 QStringLiteral("0/1"));
        QSqlQuery bad(c.db());
        // The CHECK allows only 0 and 1.
        QVERIFY(!bad.exec("INSERT INTO theory_exam_result (is_evaluated) VALUES (2)"));
        // batch_reference is missing, and it is NOT NULL without a default.
        QVERIFY(!bad.exec("INSERT INTO streak (practice_type, date_reference) VALUES ('exam', 'd')"));
    }

    // Each row gives a starting version and the owners expected afterwards, so the rows together
    // show which steps still run from where. The text <null> stands for a row whose owner is NULL,
    // and an empty unownedAttempt means there is no such row at all.
    void upgradesOlderFiles_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("owner");           // owner of the old rows afterwards
        QTest::addColumn<QString>("courseListOwner"); // owner of the cached course list afterwards
        QTest::addColumn<QString>("unownedAttempt");  // the version-4 row without owner afterwards
        // The old rows have no owner yet, so they go to the active profile, except for the cached
        // course list, which ends without one. writeOldFile adds the unowned attempt only from
        // version 4 on, so none is expected.
        QTest::newRow("3: owners, backfill, global course lists") << 3 << "usr_active"
                                                                  << "<null>"
                                                                  << "";
        // Owners already exist and are kept. The course list starts with usr_old and has its owner
        // removed, while the unowned attempt is not handed to the active profile.
        QTest::newRow("4: global course lists, no backfill") << 4 << "usr_old"
                                                             << "<null>"
                                                             << "<null>";
        // From version 5 on, the step that clears the owner of course lists is over, so a list
        // owned by usr_old keeps that owner.
        QTest::newRow("5: only uploaded_at") << 5 << "usr_old"
                                             << "usr_old"
                                             << "<null>";
        QTest::newRow("6: only the mistake-review rows") << 6 << "usr_old"
                                                         << "usr_old"
                                                         << "<null>";
    }

    void upgradesOlderFiles()
    {
        QFETCH(int, version);
        QFETCH(QString, owner);
        QFETCH(QString, courseListOwner);
        QFETCH(QString, unownedAttempt);

        TempUserDb temp;
        // Has to happen before the first statement, since that is when the file is opened and its
        // version read.
        writeOldFile(temp.path(), version);
        QCOMPARE(awaitTask(selectOne()), 1);
        temp.connection.reset();

        DirectConnection c(temp.path());
        QCOMPARE(c.scalar("PRAGMA user_version").toInt(), 7);
        for (const QString &table : ownerTables) {
            const QStringList columns = columnsOf(c, table);
            // ALTER TABLE adds columns at the end, and only exam_result gets another one after the
            // owner. There the end reads created_at, local_user_id, uploaded_at, so the owner is
            // second from last.
            const QString last = table == "exam_result" ? columns.at(columns.size() - 2) : columns.last();
            QCOMPARE(last, QStringLiteral("local_user_id"));
        }
        QCOMPARE(columnsOf(c, "exam_result").last(), QStringLiteral("uploaded_at"));
        // Old results get no upload time, as nothing in the old file says when an upload took
        // place.
        QCOMPARE(c.column("SELECT uploaded_at FROM exam_result"), QStringList { "<null>" });
        // An upgraded file must end with the same indexes as a new one, including the two on
        // mistake_review_entry, a table the old file did not have.
        QCOMPARE(
            c.column("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            allIndexes);

        QCOMPARE(c.column("SELECT local_user_id FROM exam_result"), QStringList { owner });
        QCOMPARE(c.column("SELECT local_user_id FROM exam_course_result"), QStringList { owner });
        QCOMPARE(c.column("SELECT local_user_id FROM bookmarked_question"), QStringList { owner });
        QCOMPARE(c.column("SELECT local_user_id FROM streak"), QStringList { owner });
        QCOMPARE(c.column("SELECT local_user_id FROM cache WHERE key = 'performance_1'"), QStringList { owner });
        QCOMPARE(c.column("SELECT local_user_id FROM cache WHERE key = 'list_courses_for_exam_1'"),
                 QStringList { courseListOwner });
        // For version 3 the query finds no row and the list is empty; from version 4 on it finds
        // one row whose owner is still NULL.
        QCOMPARE(c.column("SELECT local_user_id FROM question_attempt WHERE question_id = 9"),
                 unownedAttempt.isEmpty() ? QStringList() : QStringList { unownedAttempt });
        // Old rows survive whole.
        QCOMPARE(c.column("SELECT username || ' ' || created_at FROM exam_result"),
                 QStringList { "Ada 2024-01-02 10:00:00" });
    }

    // With no usable active profile, the backfill asks the profile provider. The id it gives owns
    // the old rows and also becomes the active learner, so later queries find those rows.
    void upgradeWithoutActiveProfileUsesTheDefaultProfile()
    {
        ActiveUserService::instance().setLocalUserId(QString());
        FixedProfileProvider profiles(QStringLiteral("usr_default"));
        TempUserDb temp;
        writeOldFile(temp.path(), 2);
        QCOMPARE(awaitTask(selectOne()), 1);
        // One question to the provider has to be enough for the whole upgrade, however many tables
        // are filled.
        QCOMPARE(profiles.calls, 1);
        QCOMPARE(ActiveUserService::instance().localUserId(), std::optional<QString>(QStringLiteral("usr_default")));
        temp.connection.reset();
        DirectConnection c(temp.path());
        QCOMPARE(c.column("SELECT local_user_id FROM exam_result"), QStringList { "usr_default" });
    }

    // Neither an active profile nor a default one exists, so the old rows cannot be given an
    // owner. The upgrade must fail without touching the file, and a later start with a profile
    // must be able to finish it.
    void failedUpgradeLeavesTheFileAsItWasAndIsRetriedAtTheNextStart()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        FixedProfileProvider profiles(std::nullopt);
        TempUserDb temp;
        writeOldFile(temp.path(), 3);
        const QByteArray before = fileBytes(temp.path());

        const QString message = QStringLiteral("A local user profile is required to migrate student records.");
        QCOMPARE(failureOf(selectOne()), message);
        // Latched: the same error without a new attempt.
        QCOMPARE(failureOf(selectOne()), message);
        // The count stays at 1 after two failed statements, which shows that the second got the
        // stored error and did not start the upgrade again.
        QCOMPARE(profiles.calls, 1);
        temp.connection.reset();
        // Equal bytes are a stronger check than equal rows, since they also cover the version
        // number and the schema. The connection is closed first so that no work of its own is
        // still pending.
        QCOMPARE(fileBytes(temp.path()), before);

        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_later"));
        // The failure is remembered only for the life of a connection, so a restart is needed
        // before the file is tried again.
        temp.restart();
        QCOMPARE(awaitTask(selectOne()), 1);
        temp.connection.reset();
        DirectConnection c(temp.path());
        QCOMPARE(c.scalar("PRAGMA user_version").toInt(), 7);
        QCOMPARE(c.column("SELECT local_user_id FROM streak"), QStringList { "usr_later" });
    }

    // The upgrade has already changed other tables when it reaches the missing one. SQLite
    // includes ALTER TABLE and the version number in a transaction, so a single rollback takes all
    // of it back.
    void failingUpgradeStatementRollsEverythingBack()
    {
        TempUserDb temp;
        writeOldFile(temp.path(), 3);
        {
            DirectConnection c(temp.path());
            c.exec("DROP TABLE theory_exam_result"); // the last ALTER TABLE of the upgrade fails
        }
        // Taken after the direct connection has been closed, so its DROP TABLE is part of the
        // state that must survive.
        const QByteArray before = fileBytes(temp.path());
        // The error names the missing table, which shows that the upgrade failed at the intended
        // statement and not earlier.
        QVERIFY(failureOf(selectOne()).contains("theory_exam_result"));
        temp.connection.reset();
        QCOMPARE(fileBytes(temp.path()), before);
        DirectConnection c(temp.path());
        // Still 3, so the next start would begin the same upgrade from the same point.
        QCOMPARE(c.scalar("PRAGMA user_version").toInt(), 3);
        QVERIFY(!columnsOf(c, "exam_result").contains("local_user_id"));
    }

    void newerFileIsRefusedUntouched()
    {
        TempUserDb temp;
        {
            DirectConnection c(temp.path());
            c.exec("CREATE TABLE future (id INTEGER)");
            // One above the current version 7. When the schema version goes up, this number and
            // the one in the expected message have to go up with it, or the file would no longer
            // count as newer.
            c.exec("PRAGMA user_version = 8");
        }
        const QByteArray before = fileBytes(temp.path());
        const QString first = failureOf(selectOne());
        QVERIFY2(first.contains("version 8"), qPrintable(first));
        // The refusal is remembered like a failed upgrade, so later statements get the same
        // message.
        QCOMPARE(failureOf(selectOne()), first);
        temp.connection.reset();
        QCOMPARE(fileBytes(temp.path()), before);
    }

    // The first statement creates the file and the second opens it again after a restart. Opening
    // a file that is already at the current version must not write, not even the same version
    // number again.
    void currentFileIsOpenedWithoutChange()
    {
        TempUserDb temp;
        QCOMPARE(awaitTask(selectOne()), 1);
        temp.restart();
        const QByteArray before = fileBytes(temp.path());
        QCOMPARE(awaitTask(selectOne()), 1);
        temp.connection.reset();
        QCOMPARE(fileBytes(temp.path()), before);
    }

    void fileThatCannotBeOpenedFailsEveryStatement()
    {
        QTemporaryDir dir;
        const QString blocker = QDir(dir.path()).filePath("blocker");
        {
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        DbConnection connection(QDir(blocker).filePath("support")); // a folder below a plain file
        // No TempUserDb is used here, so the test has to install its own connection, since
        // selectOne reaches the database through the instance.
        DbConnection::setInstance(&connection);
        const QString first = failureOf(selectOne());
        QVERIFY(!first.isEmpty());
        // The second statement gets the same error as the first; it is neither left waiting nor
        // given a different message.
        QCOMPARE(failureOf(selectOne()), first);
        // The instance is cleared before the local connection it points to goes out of scope.
        DbConnection::setInstance(nullptr);
    }

    void statementsWaitingForTheOpeningRunAfterIt()
    {
        TempUserDb temp;
        // Three statements issued together: the first opens and creates, the others wait for it.
        QCoro::Task<int> first = selectOne();
        // Nothing has been awaited yet, so the opening started by the first task is still under
        // way when this one and the next are issued.
        QCoro::Task<int> second = selectOne();
        QCoro::Task<int> third = selectOne();
        // The last task is awaited first, so the test does not depend on collecting the results in
        // the order they were issued.
        QCOMPARE(awaitTask(std::move(third)), 1);
        QCOMPARE(awaitTask(std::move(first)), 1);
        QCOMPARE(awaitTask(std::move(second)), 1);
    }

    void jobsRunOnTheWorkerAndTheUiKeepsTicking()
    {
        TempUserDb temp;
        // Gets the opening and the schema creation out of the way, so that the job below has only
        // its own work to do.
        QCOMPARE(awaitTask(selectOne()), 1);

        // Atomic because the timer raises it on the UI thread while the job reads it on the
        // worker.
        QAtomicInt ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ticks.fetchAndAddRelaxed(1); });
        timer.start(1);

        QThread *const uiThread = QThread::currentThread();
        // The job writes and reads 10 000 rows, then waits until the UI thread's timer has ticked
        // a few more times: this can only end when the job does not hold the UI thread.
        auto job = [&ticks, uiThread](QSqlDatabase &db) {
            // The job reports trouble through its result: -1 when it runs on the UI thread and -2
            // when the timer did not tick. Otherwise it gives the number of rows read.
            if (QThread::currentThread() == uiThread)
                return -1;
            // One transaction around all inserts, since SQLite would otherwise commit each of the
            // 10 000 rows separately.
            db.transaction();
            for (int i = 0; i < 10000; ++i)
                runSql(db, QStringLiteral("INSERT INTO app_notification (title) VALUES (?)"), { QString::number(i) });
            db.commit();
            QSqlQuery q = runSql(db, QStringLiteral("SELECT * FROM app_notification"));
            const int rows = int(readRows(q, UserDbSchema::table("app_notification")).size());
            // Ticks are counted from here, after the database work. If 40 have been seen, the job
            // waits for 43, sleeping 1 ms at a time for at most 5000 rounds, so a blocked UI
            // thread ends in -2 and not in a hang.
            const int seen = ticks.loadRelaxed();
            for (int i = 0; i < 5000 && ticks.loadRelaxed() < seen + 3; ++i)
                QThread::msleep(1);
            return ticks.loadRelaxed() >= seen + 3 ? rows : -2;
        };
        // The timer can tick only while awaitTask lets the event loop run, so this also checks
        // that waiting for a job keeps the UI thread alive.
        QCOMPARE(awaitTask(DbConnection::instance().database().run(job)), 10000);
    }

    // The first insert is valid and the second fails, because the NOT NULL columns date_reference
    // and batch_reference of streak are missing. The error must reach the caller, and the first
    // insert must be undone with it.
    void transactionRollsBackWhenTheJobFails()
    {
        TempUserDb temp;
        auto job = [](QSqlDatabase &db) {
            runSql(db, QStringLiteral("INSERT INTO app_notification (title) VALUES (?)"), { QStringLiteral("one") });
            runSql(db, QStringLiteral("INSERT INTO streak (practice_type) VALUES (?)"), { QStringLiteral("exam") });
        };
        QVERIFY(failureOf(DbConnection::instance().database().transaction(job)).contains("NOT NULL"));
        auto count = [](QSqlDatabase &db) {
            QSqlQuery q = runSql(db, QStringLiteral("SELECT COUNT(*) FROM app_notification"));
            return q.next() ? q.value(0).toInt() : -1;
        };
        // Counted in a separate job, which also shows that the connection is usable again after
        // the rollback.
        QCOMPARE(awaitTask(DbConnection::instance().database().run(count)), 0);
    }

    void boundValuesNeverChangeTheStatement()
    {
        TempUserDb temp;
        // Pasted into the statement, the quote and bracket would end the value and the rest would
        // run as SQL. Bound, it is plain text to store.
        const QString hostile = QStringLiteral("x'); DROP TABLE cache; --");
        auto job = [hostile](QSqlDatabase &db) {
            runSql(db, QStringLiteral("INSERT INTO cache (key, value) VALUES (?, ?)"), { hostile, hostile });
            QVariantList values;
            const QStringList keys { hostile, QStringLiteral("1) OR (1=1") };
            // bindEach adds one value for each key and sqlPlaceholders makes as many placeholders,
            // here two. The two counts have to agree or the statement cannot run.
            bindEach(values, keys);
            QSqlQuery q =
                runSql(db, QStringLiteral("SELECT key FROM cache WHERE key IN (%1)").arg(sqlPlaceholders(keys.size())),
                       values);
            QStringList found;
            while (q.next())
                found << q.value(0).toString();
            return found;
        };
        // The first key comes back whole, the second matches no row, and the cache table is still
        // there to be read.
        QCOMPARE(awaitTask(DbConnection::instance().database().run(job)), QStringList { hostile });
    }

    // The row reader takes a stored value only when it is of its column's kind.
    void rowReaderChecksTheStoredKind_data()
    {
        QTest::addColumn<QString>("column"); // of the table below
        QTest::addColumn<QString>("stored"); // an SQL literal stored in it
        QTest::addColumn<QString>("read");   // the value read as JSON text, "" when reading fails
        // The rows are shared with the test that compares the two ways of reading, so a row added
        // there runs in both.
        userDbStoredKindRows();
    }

    void rowReaderChecksTheStoredKind()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, read);
        // One column for each kind, all of them nullable, so a row can fill the column under test
        // and leave the other three NULL.
        const TableDef table { QStringLiteral("kinds"),
                               { { QStringLiteral("n"), SqlKind::Integer, true, std::nullopt, {} },
                                 { QStringLiteral("r"), SqlKind::Real, true, std::nullopt, {} },
                                 { QStringLiteral("f"), SqlKind::Boolean, true, std::nullopt, {} },
                                 { QStringLiteral("t"), SqlKind::Text, true, std::nullopt, {} } } };
        TempUserDb temp;
        auto job = [table, column, stored](QSqlDatabase &db) -> QString {
            runSql(db, table.createStatement());
            // The literal becomes part of the statement instead of being bound, so that SQLite
            // itself reads x'01' as a blob, 'abc' as text and NULL as null.
            runSql(db, QStringLiteral("INSERT INTO kinds (%1) VALUES (%2)").arg(column, stored));
            QSqlQuery q = runSql(db, QStringLiteral("SELECT %1 FROM kinds").arg(column));
            if (!q.next())
                return QStringLiteral("no row");
            // The error is caught inside the job, so that a refusal becomes a result that can be
            // compared with the expected text.
            try {
                const nlohmann::ordered_json row = readRow(q, table);
                return QString::fromStdString(row.at(column.toStdString()).dump());
            } catch (const DatabaseError &error) {
                // Only the message about this column and its stored kind counts as the expected
                // refusal. Another database error is returned with its own text, so it cannot pass
                // for one.
                return error.message().contains(QStringLiteral("Column %1 of kinds holds").arg(column))
                    ? QString()
                    : error.message();
            }
        };
        QCOMPARE(awaitTask(DbConnection::instance().database().run(job)), read);
    }

    // A record reading a row's cells straight from the query gets what it gets from the row's
    // JSON: the same values, the same failures with the same messages.
    void cellsReadStraightAgreeWithTheRowsJson_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read"); // unused here
        userDbStoredKindRows();
        // m accepts NULL when the table is created but is read with a definition that forbids it,
        // which is how the value gets into the file in the first place.
        QTest::newRow("NULL in a column that allows none") << "m"
                                                           << "NULL"
                                                           << "";
        // The largest 64-bit integer. A detour through double would turn it into
        // 9223372036854775808, so either way of reading has to keep it as an integer.
        QTest::newRow("large integer") << "n"
                                       << "9223372036854775807"
                                       << "";
        QTest::newRow("negative real") << "r"
                                       << "-7.75"
                                       << "";
    }

    void cellsReadStraightAgreeWithTheRowsJson()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        // The same table in two versions that differ only in whether m may be NULL: the lenient
        // one creates it and the strict one reads it.
        auto kinds = [](bool mNullable) {
            return TableDef { QStringLiteral("kinds"),
                              { { QStringLiteral("n"), SqlKind::Integer, true, std::nullopt, {} },
                                { QStringLiteral("r"), SqlKind::Real, true, std::nullopt, {} },
                                { QStringLiteral("f"), SqlKind::Boolean, true, std::nullopt, {} },
                                { QStringLiteral("t"), SqlKind::Text, true, std::nullopt, {} },
                                { QStringLiteral("m"), SqlKind::Integer, mNullable, std::nullopt, {} } } };
        };
        TempUserDb temp;
        auto job = [kinds, column, stored](QSqlDatabase &db) -> QStringList {
            runSql(db, kinds(true).createStatement());
            runSql(db, QStringLiteral("INSERT INTO kinds (%1) VALUES (%2)").arg(column, stored));
            const TableDef read = kinds(false); // m is read as a column that allows no NULL
            // The lambdas below pass key.constData() to the readers, so the bytes are kept in a
            // variable that outlives them all.
            const QByteArray key = column.toLatin1();
            QStringList differences;
            // Reads one field both ways and notes a difference when the outcomes are not the same
            // text. The outcome starts with the kind of result, so a value, a JsonTypeError and a
            // DatabaseError differ even if the words after that match.
            auto compare = [&](const char *how, auto viaJson, auto viaRow) {
                auto outcome = [](auto reading) -> QString {
                    try {
                        return QStringLiteral("value ") + reading();
                    } catch (const JsonTypeError &error) {
                        return QStringLiteral("JsonTypeError ") + error.message();
                    } catch (const DatabaseError &error) {
                        return QStringLiteral("DatabaseError ") + error.message();
                    }
                };
                // Each comparison runs a fresh query on the one stored row. The result column
                // named second is not in the definition of kinds, so both ways also have to cope
                // with a column the definition does not know.
                QSqlQuery q = runSql(db, QStringLiteral("SELECT %1, t AS second FROM kinds").arg(column));
                q.next();
                const std::vector<ResultColumn> columns = resultColumns(q, read);
                const QString json = outcome([&] {
                    // The whole row is read inside the outcome, so a refusal by readRow itself
                    // counts as the result of the JSON way and must be matched by the direct way.
                    const Json row = readRow(q, read);
                    return viaJson(JsonReader(row));
                });
                const QString straight = outcome([&] { return viaRow(RowReader(q, columns, read)); });
                // Differences are collected and the test goes on, so one run shows every field and
                // type on which the two ways disagree.
                if (json != straight)
                    differences << QStringLiteral("%1: %2 | %3").arg(QLatin1String(how), json, straight);
            };
            auto text = [](const auto &value) {
                // Qt has no QString::number for a QString, so the choice must be made at compile
                // time; an ordinary if would not compile for text.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                    return value;
                else
                    return QString::number(value);
            };
            // An empty optional becomes the word none, which keeps it apart from a value of 0 or
            // an empty text.
            auto optionalText = [text](const auto &value) { return value ? text(*value) : QStringLiteral("none"); };
            // Runs the three comparisons for one C++ type: required, optional, and a field that
            // the row does not have. The type arrives as an empty type_identity argument, which
            // lets a plain call choose T.
            auto each = [&](auto type, const char *name) {
                using T = typename decltype(type)::type;
                const QByteArray how(name);
                compare((how + " required").constData(),
                        [&](const JsonReader &r) { return text(r.required<T>(key.constData())); },
                        [&](const RowReader &r) { return text(r.required<T>(key.constData())); });
                compare((how + " optional").constData(),
                        [&](const JsonReader &r) { return optionalText(r.optional<T>(key.constData())); },
                        [&](const RowReader &r) { return optionalText(r.optional<T>(key.constData())); });
                // Asks for a field that is not in the query, so that the messages about a missing
                // field are compared as well.
                compare((how + " absent").constData(),
                        [&](const JsonReader &r) {
                            return optionalText(r.optional<T>("absent")) + text(r.required<T>("absent"));
                        },
                        [&](const RowReader &r) {
                            return optionalText(r.optional<T>("absent")) + text(r.required<T>("absent"));
                        });
            };
            // All four types are asked of the one stored column, whatever its kind, so mismatches
            // such as text from an integer are covered too. That makes 4 x 3 = 12 comparisons for
            // each data row.
            each(std::type_identity<qint64> {}, "integer");
            each(std::type_identity<double> {}, "number");
            each(std::type_identity<bool> {}, "flag");
            each(std::type_identity<QString> {}, "text");
            return differences;
        };
        // An empty list means that the two ways agreed everywhere; otherwise the failure output
        // shows the disagreements.
        QCOMPARE(awaitTask(DbConnection::instance().database().run(job)), QStringList {});
    }
};

// Comes after the class, as does the moc output that a Q_OBJECT class defined in a .cpp needs.
BP_TEST_GUILESS_MAIN(TestUserDatabase)
#include "test_user_database.moc"
