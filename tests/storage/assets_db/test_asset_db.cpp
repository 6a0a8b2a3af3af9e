/*
 * Checks how the bundled SQLite file becomes a working copy in the support folder, and how the
 * course, paper, topic and question readers answer from that copy. Each test starts with two new
 * temporary folders, an asset file built from the program's own table definitions and a new
 * connection, which the readers reach through its static instance. Nothing is opened until the
 * first query, so a test sets up or damages the files first and then queries. restart() makes a
 * new connection over the same folders, and the next query decides afresh whether the copy is
 * kept.
 */
#include "asset_folder_fixture.h"
#include "../database/db_test_support.h"
#include "test_registry.h"

#include "storage/assets_db/asset_db_connection.h"
#include "storage/assets_db/asset_db_schema.h"
#include "storage/assets_db/course_db.h"
#include "storage/assets_db/course_session_db.h"
#include "storage/assets_db/question_db.h"
#include "storage/assets_db/topic_db.h"
#include "support/asset_folder.h"

using namespace dbtest;

namespace {

// Rows of our own for the readers: two subjects of exam content 2 (Economics without papers),
// one subject of exam content 9 without a course code, a question without option B.
const QString sampleRows = QStringLiteral(
    "INSERT INTO courses (id, exam_content_id, course_title, course_code, topics_count, sessions_count) VALUES "
    "(1, 2, 'Biology', 'BIO', 2, 2), (2, 2, 'Economics', 'ECO', 1, 0), (3, 9, 'Untitled', NULL, 0, 0);\n"
    "INSERT INTO course_sessions (id, course_id, session, questions_count) VALUES "
    "(11, 1, '2021', 3), (12, 1, '2022', NULL), (13, 1, '2023', 4);\n"
    "INSERT INTO topics (id, course_id, topic_group_id, \"order\", title, questions_count) VALUES "
    "(101, 1, 1, 1, 'Cells', 2), (102, 1, 1, 2, 'Photosynthesis', 1), (201, 2, 2, 1, 'Demand', 0);\n"
    "INSERT INTO questions (id, course_session_id, topic_id, question, question_no, option_a, option_b, option_c, "
    "option_d, answer, answer_meta) VALUES "
    "(1001, 11, 101, 'Q1', 1, 'a', 'b', 'c', 'd', 'A', 'why'), "
    "(1002, 11, 102, 'Q2', 2, 'a', 'b', 'c', 'd', 'B', NULL), "
    "(1005, 12, NULL, 'Q3', 1, 'a', NULL, 'c', 'd', 'A', NULL)");

// Writes an SQLite file at path: the seven tables (when asked) with rows, at the given version.
void makeDatabase(const QString &path, int version, bool withTables, const QString &rows = {})
{
    // An old file has to go first, or creating the tables would fail on those already in it.
    QFile::remove(path);
    DirectConnection file(path);
    // SQLite writes a new file's header only with its first change. A table made and dropped again
    // leaves a real but empty database for the case without tables.
    file.exec(QStringLiteral("CREATE TABLE scratch (x INTEGER)"));
    file.exec(QStringLiteral("DROP TABLE scratch"));
    if (withTables)
        for (const TableDef &table : AssetDbSchema::tables())
            file.exec(table.createStatement());
    // The rows need their tables, so a caller that asks for no tables must pass no rows.
    if (!rows.isEmpty())
        file.script(rows);
    file.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// Replaces the whole content of the file; the bytes are on disk when the function returns, as
// QFile closes itself when it is destroyed.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}

class TestAssetDb : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> assets;
    std::unique_ptr<QTemporaryDir> support;
    std::unique_ptr<AssetDbConnection> connection;

    // Resolved through the asset folder in use, so it is right only after useAssetFolder() has
    // been called.
    QString assetFile() const { return AssetFolder::filePath(AssetDbConnection::assetPath()); }
    QString copyFile() const { return QDir(support->path()).filePath(QStringLiteral("mydatabase.db")); }

    // A new connection over the same folders, as after a restart of the program.
    void restart()
    {
        // The instance is cleared before the old connection is deleted, so it never points to a
        // deleted object. The new connection is built just before the assignment deletes the old
        // one; they do not meet over the copy, since a connection opens it only at its first
        // query.
        AssetDbConnection::setInstance(nullptr);
        connection = std::make_unique<AssetDbConnection>(support->path());
        AssetDbConnection::setInstance(connection.get());
    }

private slots:
    // Runs before each test and each data row. The asset folder is set before assetFile() is used,
    // and the asset is in place before the connection is made.
    void init()
    {
        assets = std::make_unique<QTemporaryDir>();
        support = std::make_unique<QTemporaryDir>();
        useAssetFolder(assets->path());
        QDir().mkpath(QFileInfo(assetFile()).absolutePath());
        makeDatabase(assetFile(), 1, true, sampleRows);
        restart();
    }
    // The connection goes before the folders, because it holds the copy open and an open file
    // cannot be deleted on every platform.
    void cleanup()
    {
        AssetDbConnection::setInstance(nullptr);
        connection.reset();
        useAssetFolder(QString());
        support.reset();
        assets.reset();
    }

    void nothingIsCopiedBeforeTheFirstQuery()
    {
        // Asking for the database object is not a query yet, so it must leave the support folder
        // without a copy.
        AssetDbConnection::instance().database();
        QVERIFY(!QFile::exists(copyFile()));
        QCOMPARE(awaitTask(CourseDb().listCourses(2)).size(), size_t(2));
        QVERIFY(QFile::exists(copyFile()));
        // The asset already has version 1 and its tables, so opening the copy changes no byte of
        // it.
        QCOMPARE(fileBytes(copyFile()), fileBytes(assetFile()));
    }

    void identicalCopyIsKeptAndChangedAssetIsCopiedAgain()
    {
        awaitTask(CourseDb().listCourses(2));
        {
            // A mark in the copy shows whether it was replaced.
            DirectConnection file(copyFile());
            // The row gives a course_code because a NULL there would make the reading of the whole
            // list fail.
            file.exec(QStringLiteral("INSERT INTO courses (id, exam_content_id, course_code) VALUES (50, 2, 'MRK')"));
        }
        restart();
        // Two sample courses and the mark make 3; a replaced copy would give 2. The mark changed
        // the copy's bytes, yet it is kept, so a copy with a known origin is not compared with the
        // asset byte by byte.
        QCOMPARE(awaitTask(CourseDb().listCourses(2)).size(), size_t(3));

        restart();
        // The asset changes after the restart but before the first query, which is when the
        // comparison is made. The single course NEW then shows that the sample rows and the mark
        // are both gone.
        makeDatabase(assetFile(), 1, true,
                     QStringLiteral("INSERT INTO courses (id, exam_content_id, course_code) VALUES (7, 2, 'NEW')"));
        const std::vector<Course> courses = awaitTask(CourseDb().listCourses(2));
        QCOMPARE(courses.size(), size_t(1));
        QCOMPARE(courses.front().course_code, QStringLiteral("NEW"));
    }

    void copyWithoutKnownOriginIsKeptOnlyWhenIdentical()
    {
        // A copy made before the asset's hash was kept beside it.
        QFile::copy(assetFile(), copyFile());
        QCOMPARE(awaitTask(CourseDb().listCourses(2)).size(), size_t(2));
        // The identical copy was accepted, and the asset's hash is now written beside it, so its
        // origin is known from here on.
        QVERIFY(QFile::exists(connection->database().assetHashPath()));

        restart();
        QFile::remove(connection->database().assetHashPath());
        // The count tells the two files apart: this copy has one course of exam content 2, the
        // asset has two.
        makeDatabase(copyFile(), 1, true,
                     QStringLiteral("INSERT INTO courses (id, exam_content_id, course_code) VALUES (8, 2, 'OLD')"));
        QCOMPARE(awaitTask(CourseDb().listCourses(2)).size(), size_t(2)); // a different copy is replaced
    }

    void damagedCopyIsReplacedOnce()
    {
        awaitTask(CourseDb().listCourses(2));
        restart();
        // Written after the restart, while the new connection has not opened the file. The asset
        // and its kept hash still agree, so only opening or reading the copy can show the damage.
        writeBytes(copyFile(), QByteArray(4096, 'x'));
        QCOMPARE(awaitTask(CourseDb().listCourses(2)).size(), size_t(2));
    }

    void damagedAssetFailsEveryQuery()
    {
        writeBytes(assetFile(), QByteArray(4096, 'x'));
        // A new copy of a damaged asset is just as damaged, so replacing it cannot help, and the
        // failure has to reach the readers of different tables.
        QVERIFY(!failureOf(CourseDb().listCourses(2)).isEmpty());
        QVERIFY(!failureOf(TopicDb().getTopicsForCourseId(1)).isEmpty());
    }

    void versionStep_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("withTables");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("courses");
        // Version 0 is brought up to version 1: missing tables are created, which gives 0 courses
        // and no failure, and tables already there keep their rows, which gives 2. Version 2 is
        // refused, and its course count is not used.
        QTest::newRow("version 0 without tables") << 0 << false << true << 0;
        QTest::newRow("version 0 with tables and rows") << 0 << true << true << 2;
        QTest::newRow("version 2") << 2 << true << false << 0;
    }
    void versionStep()
    {
        QFETCH(int, version);
        QFETCH(bool, withTables);
        QFETCH(bool, opens);
        QFETCH(int, courses);
        makeDatabase(assetFile(), version, withTables, withTables ? sampleRows : QString());
        if (!opens) {
            QVERIFY(failureOf(CourseDb().listCourses(2)).contains(QStringLiteral("version 2")));
            // Course 1 is among the asset's rows, so this failure comes from the opening and not
            // from a missing row.
            QVERIFY(!failureOf(CourseDb().find(1)).isEmpty()); // the failure is kept
            return;
        }
        QCOMPARE(int(awaitTask(CourseDb().listCourses(2)).size()), courses);
        AssetDbConnection::setInstance(nullptr);
        connection.reset(); // closes the file
        DirectConnection file(copyFile());
        QCOMPARE(file.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        // Leaves out SQLite's own tables, such as sqlite_sequence, so that only the program's
        // seven are counted.
        QCOMPARE(file.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND "
                                            "name NOT LIKE 'sqlite_%'"))
                     .toInt(),
                 7);
    }

    void findFailsWithoutARow()
    {
        QCOMPARE(awaitTask(CourseDb().find(1)).course_code, QStringLiteral("BIO"));
        // No sample table has a row with id 99. A reader must fail then, and not give back a
        // record with default values.
        QVERIFY(!failureOf(CourseDb().find(99)).isEmpty());
        QVERIFY(!failureOf(CourseSessionDb().find(99)).isEmpty());
        QVERIFY(!failureOf(QuestionDb().find(99)).isEmpty());
        QVERIFY(!failureOf(TopicDb().find(99)).isEmpty());
        // A NULL the record needs fails the reading, although the column allows it.
        QVERIFY(!failureOf(CourseDb().find(3)).isEmpty());
    }

    void questionTotals_data()
    {
        QTest::addColumn<qint64>("course");
        QTest::addColumn<qint64>("total");
        // The papers of course 1 count 3, NULL and 4 questions; the NULL adds nothing, so the sum
        // is 7.
        QTest::newRow("papers with and without counts") << qint64(1) << qint64(7);
        // In SQL a SUM over no rows is NULL, but the reader has to give 0.
        QTest::newRow("no papers") << qint64(2) << qint64(0);
    }
    void questionTotals()
    {
        QFETCH(qint64, course);
        QFETCH(qint64, total);
        QCOMPARE(awaitTask(CourseSessionDb().getSumQuestionsCountForCourseId(course)), total);
    }

    void coursesWithTheirPapersAndTopics()
    {
        const std::vector<Course> courses = awaitTask(CourseDb().listCoursesWithTopicsAndSessions(2));
        QCOMPARE(courses.size(), size_t(2));
        // Picked by id, because the test does not rely on the order of the list.
        const Course &biology = courses[0].id == 1 ? courses[0] : courses[1];
        const Course &economics = courses[0].id == 2 ? courses[0] : courses[1];
        QCOMPARE(biology.course_sessions->size(), size_t(3));
        QCOMPARE(biology.topics->size(), size_t(2));
        // The list must be set and empty: a course without papers differs from one whose papers
        // were not loaded.
        QVERIFY(economics.course_sessions && economics.course_sessions->empty());
        QCOMPARE(economics.topics->size(), size_t(1));
        QCOMPARE(economics.topics->front().title, QStringLiteral("Demand"));
        QVERIFY(awaitTask(CourseDb().listCoursesWithTopicsAndSessions(5)).empty());
    }

    void emptyIdListsGiveEmptyLists()
    {
        // No ids must mean no rows, neither a failure nor the whole table.
        QVERIFY(awaitTask(CourseSessionDb().getSessionsForCourseIds({})).empty());
        QVERIFY(awaitTask(TopicDb().getTopicsForCourseIds({})).empty());
        QVERIFY(awaitTask(QuestionDb().getQuestionsForIds({})).empty());
        // Id 77 has no question and is left out without a failure, so three ids give two records.
        QCOMPARE(awaitTask(QuestionDb().getQuestionsForIds({ 1001, 1002, 77 })).size(), size_t(2));
        QCOMPARE(awaitTask(TopicDb().getTopicsForCourseIds({ 1, 2 })).size(), size_t(3));
    }

    void theoryReadingOfAPaper()
    {
        const auto objective = awaitTask(QuestionDb().fetchQuestionsForCourseSessionId(11));
        const auto theory = awaitTask(QuestionDb().fetchTheoryQuestionsForCourseSessionId(11));
        // Both questions of paper 11 have all four options, so the two readings must give the same
        // questions in the same order.
        QCOMPARE(theory.size(), objective.size());
        for (std::size_t i = 0; i < theory.size(); ++i)
            QCOMPARE(theory[i].id, objective[i].id);
        QCOMPARE(theory.front().answer, QStringLiteral("A"));
        QCOMPARE(theory.front().answer_meta, std::optional<QString>("why"));

        // Question 1005 has no option B: unreadable as an objective question only.
        QVERIFY(!failureOf(QuestionDb().fetchQuestionsForCourseSessionId(12)).isEmpty());
        QCOMPARE(awaitTask(QuestionDb().fetchTheoryQuestionsForCourseSessionId(12)).size(), size_t(1));
    }
};

BP_TEST_GUILESS_MAIN(TestAssetDb)
#include "test_asset_db.moc"
