// The reader of the built-in content database: each operation answers from its data-access call,
// by the id the operation's table names (the course id, or the paper, topic or question id alone).
#include "asset_folder_fixture.h"
#include "../storage/database/db_test_support.h"
#include "await_task.h"
#include "test_registry.h"

#include "content/readers/file_reader.h"
#include "content/readers/file_reader_db.h"
#include "storage/assets_db/asset_db_connection.h"
#include "storage/assets_db/asset_db_schema.h"
#include "support/asset_folder.h"

#include <functional>

namespace {

// Two subjects of exam content 2, one of exam content 9; papers, topics and questions of our own.
const QString readerDbRows = QStringLiteral(
    "INSERT INTO courses (id, exam_content_id, course_title, course_code, topics_count, sessions_count) VALUES "
    "(1, 2, 'Biology', 'BIO', 2, 2), (2, 2, 'Economics', 'ECO', 1, 0), (3, 9, 'Other', 'OTH', 0, 0);\n"
    "INSERT INTO course_sessions (id, course_id, session, questions_count) VALUES "
    "(11, 1, '2021', 3), (12, 1, '2022', 4), (21, 3, '2020', 1);\n"
    "INSERT INTO topics (id, course_id, topic_group_id, \"order\", title, questions_count) VALUES "
    "(101, 1, 1, 1, 'Cells', 2), (102, 1, 1, 2, 'Photosynthesis', 1), (201, 2, 2, 1, 'Demand', 0);\n"
    "INSERT INTO questions (id, course_session_id, topic_id, question, question_no, option_a, option_b, option_c, "
    "option_d, answer, answer_meta) VALUES "
    "(1001, 11, 101, 'Q1', 1, 'a', 'b', 'c', 'd', 'A', NULL), "
    "(1002, 11, 102, 'Q2', 2, 'a', 'b', 'c', 'd', 'B', NULL), "
    "(1005, 12, NULL, 'Q3', 1, 'a', 'b', 'c', 'd', 'C', NULL)");

template <typename T>
QString joinedIds(const std::vector<T> &records)
{
    QStringList ids;
    for (const T &record : records)
        ids << QString::number(record.id);
    return ids.join(',');
}

template <typename T>
QString idOf(const std::optional<T> &record)
{
    return record ? QString::number(record->id) : QStringLiteral("none");
}

using ReaderCall = std::function<QString(FileReader &)>;

} // namespace

Q_DECLARE_METATYPE(ReaderCall)

class TestFileReaderDb : public QObject
{
    Q_OBJECT

    QTemporaryDir _assets;
    QTemporaryDir _support;
    std::unique_ptr<AssetDbConnection> _connection;

private slots:
    void initTestCase()
    {
        useAssetFolder(_assets.path());
        const QString asset = AssetFolder::filePath(AssetDbConnection::assetPath());
        QDir().mkpath(QFileInfo(asset).absolutePath());
        {
            dbtest::DirectConnection file(asset);
            for (const TableDef &table : AssetDbSchema::tables())
                file.exec(table.createStatement());
            file.script(readerDbRows);
            file.exec(QStringLiteral("PRAGMA user_version = 1"));
        }
        _connection = std::make_unique<AssetDbConnection>(_support.path());
        AssetDbConnection::setInstance(_connection.get());
    }

    void cleanupTestCase()
    {
        AssetDbConnection::setInstance(nullptr);
        _connection.reset();
    }

    void operations_data()
    {
        QTest::addColumn<ReaderCall>("call");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char *name, ReaderCall call, const char *expected) {
            QTest::newRow(name) << call << QString(expected);
        };
        row(
            "listCourses: the exam content's subjects",
            [](FileReader &r) { return joinedIds(awaitTask(r.listCourses())); }, "1,2");
        row(
            "listCoursesWithTopicsAndSessions",
            [](FileReader &r) {
                QStringList parts;
                for (const Course &course : awaitTask(r.listCoursesWithTopicsAndSessions()))
                    parts << QStringLiteral("%1[%2|%3]")
                                 .arg(course.id)
                                 .arg(joinedIds(course.course_sessions.value_or(std::vector<CourseSession>())),
                                      joinedIds(course.topics.value_or(std::vector<Topic>())));
                return parts.join(' ');
            },
            "1[11,12|101,102] 2[|201]");
        row(
            "getCourse by course id", [](FileReader &r) { return idOf(awaitTask(r.getCourse(3))); }, "3");
        row(
            "listCourseSessions", [](FileReader &r) { return joinedIds(awaitTask(r.listCourseSessions(1))); }, "11,12");
        row(
            "getCourseSession: by paper id, the course id unused",
            [](FileReader &r) { return idOf(awaitTask(r.getCourseSession(999, 21))); }, "21");
        row(
            "getSumQuestionsCountForCourseId",
            [](FileReader &r) { return QString::number(awaitTask(r.getSumQuestionsCountForCourseId(1))); }, "7");
        row(
            "getTopics", [](FileReader &r) { return joinedIds(awaitTask(r.getTopics(1))); }, "101,102");
        row(
            "getTopic: by topic id, the course id unused",
            [](FileReader &r) { return idOf(awaitTask(r.getTopic(999, 201))); }, "201");
        row(
            "getTopicTitlesMap",
            [](FileReader &r) { return QStringList(awaitTask(r.getTopicTitlesMap(1)).values()).join(','); },
            "Cells,Photosynthesis");
        row(
            "listQuestions", [](FileReader &r) { return joinedIds(awaitTask(r.listQuestions(11))); }, "1001,1002");
        row(
            "getQuestion: by question id, the paper id unused",
            [](FileReader &r) { return idOf(awaitTask(r.getQuestion(999, 1005))); }, "1005");
        row(
            "getQuestionsForIds",
            [](FileReader &r) {
                return joinedIds(awaitTask(r.getQuestionsForIds(999, { 1005, 1001 })));
            },
            "1001,1005");
        row(
            "listTheoryQuestions: the paper's rows",
            [](FileReader &r) { return joinedIds(awaitTask(r.listTheoryQuestions(12))); }, "1005");
        row(
            "listClasses: always empty",
            [](FileReader &r) { return QString::number(awaitTask(r.listClasses()).size()); }, "0");
        row(
            "listTopicClasses: always empty",
            [](FileReader &r) { return QString::number(awaitTask(r.listTopicClasses(std::nullopt)).size()); }, "0");
    }

    void operations()
    {
        QFETCH(ReaderCall, call);
        QFETCH(QString, expected);
        FileReaderDb reader(2);
        QCOMPARE(call(reader), expected);
    }

    void missingRowFails()
    {
        FileReaderDb reader(2);
        QVERIFY_THROWS_EXCEPTION(AppError, awaitTask(reader.getCourse(77)));
    }

    void noExamContentSelectsTheDatabase()
    {
        for (qint64 id : { 1, 2, 3, 5, 9 })
            QVERIFY(FileReader::getDomain(id) != FileDomain::db);
    }
};

BP_TEST_GUILESS_MAIN(TestFileReaderDb)
#include "test_file_reader_db.moc"
