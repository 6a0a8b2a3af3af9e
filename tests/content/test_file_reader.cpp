// The content readers over a small fixture: built-in assets and an unpacked exam content folder,
// enciphered with the content cipher's settings as the package format says.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader_archive.h"
#include "content/readers/file_reader_json.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "support/asset_folder.h"
#include "installed_readers.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// Builds one question record as JSON. %1 occurs twice, and a single arg call fills both places:
// question(111, 11, 1) gives id 111, the text Q111, paper 11 and question number 1.
QByteArray question(qint64 id, qint64 session, qint64 no)
{
    return QStringLiteral(
               R"({"id":%1,"course_session_id":%2,"question":"Q%1","question_no":%3,"option_a":"a","option_b":"b","option_c":"c","option_d":"d","answer":"A"})")
        .arg(id)
        .arg(session)
        .arg(no)
        .toUtf8();
}

// Reduces a result to its ids in the order returned, so one comparison checks the selection and
// the order alike. It works for any list of records that have an id.
QList<qint64> recordIds(const auto &records)
{
    QList<qint64> ids;
    for (const auto &record : records)
        ids << record.id;
    return ids;
}

} // namespace

// All slots read one fixture that initTestCase writes below a temporary folder. A slot that needs
// further files either uses ids that the other slots leave alone or puts back what it replaced, so
// the slots do not depend on each other's files.
class TestFileReader : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir _dir;
    QString _assets; // <asset folder>/assets/content/main
    std::shared_ptr<Package> _package;

    // Writes one fixture file, enciphered unless the caller says otherwise; asset and unpacked
    // only choose its folder. Truncate lets a slot replace a file by a shorter one without leaving
    // old bytes at the end.
    void put(const QString &path, const QByteArray &plain, bool encipher = true)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(encipher ? MCrypt::instance().encryptData(plain) : plain);
    }
    void asset(const QString &relative, const QByteArray &plain, bool encipher = true)
    {
        put(_assets + '/' + relative, plain, encipher);
    }
    // The content folder already ends in a slash, so the relative name is appended as it is.
    // FileHandler::extractDir has to be set before the first call.
    void unpacked(qint64 examContentId, const QString &relative, const QByteArray &plain, bool encipher = true)
    {
        put(FileHandler::getCourseContentDir(examContentId) + relative, plain, encipher);
    }

private slots:
    void initTestCase();
    void makeChoosesTheReader_data();
    void makeChoosesTheReader();
    void builtInFallbacks_data();
    void builtInFallbacks();
    void listCoursesOfBuiltInComesFromTheAssetListOnly();
    void archiveListCoursesFollowsTheActivePackage();
    void classesFilesTwoNames();
    void topicClassesFilter_data();
    void topicClassesFilter();
    void questionsForIdsGroupedInPaperOrder();
    void corruptTopicsFile();
    void outOfRangeNumberIsAFormatError();
    void emptySessionsFileIsNoPapers();
    void topicTitlesMapKeysAreDecimalText();
    void cacheFollowsTheFileAndContentChanges();
    void damagedFilesReadAsAbsent_data();
    void damagedFilesReadAsAbsent();
};

void TestFileReader::initTestCase()
{
    QVERIFY(_dir.isValid());
    useAssetFolder(_dir.filePath("data"));
    _assets = _dir.filePath("data/assets/content/main");
    // Set before the first call of unpacked, which derives its paths from extractDir.
    FileHandler::extractDir = _dir.filePath("extract");
    FileHandler::zipDir = _dir.filePath("zips");

    // Built-in exam content 1: subjects 1 and 2; subject 1 has papers 11 and 12 and topics 7, 8.
    asset(
        "questions/courses_1.json",
        R"([{"id":1,"course_code":"English","exam_content_id":1},{"id":2,"course_code":"Maths","exam_content_id":1}])");
    // Only course 1 has a course file in the assets. Course 2 stands in courses_1.json alone,
    // which the subject list row of builtInFallbacks needs.
    asset("questions/course_1.json", R"({"id":1,"course_code":"English","version":4})");
    asset(
        "questions/course_1_sessions.json",
        R"([{"id":11,"course_id":1,"session":"2019","questions_count":2},{"id":12,"course_id":1,"session":"2020","questions_count":3}])");
    asset("questions/course_1_topics.json",
          R"([{"id":7,"course_id":1,"title":"Built-in seven"},{"id":8,"course_id":1,"title":"Built-in eight"}])");
    asset("questions/course_session_11_questions.json", "[" + question(111, 11, 1) + "," + question(112, 11, 2) + "]");
    asset("questions/course_session_12_questions.json",
          "[" + question(121, 12, 1) + "," + question(122, 12, 2) + "," + question(123, 12, 3) + "]");
    asset("questions/course_session_11_theory_questions.json",
          R"([{"id":901,"course_session_id":11,"question_no":1,"question":"T","answer":"A"}])");
    // Classes files are in plain text here, unlike the question files above. The unnamed
    // classes.json is there to show that the built-in reader passes it over: class 51 must not
    // come back.
    asset("questions/classes_1.json", R"([{"id":50,"title":"Built-in class"}])", false);
    asset("questions/classes.json", R"([{"id":51,"title":"Unnamed built-in class"}])", false);

    // Unpacked folder of exam content 1: a downloaded paper 11, an empty topics file, an extra course.
    unpacked(1, "questions/course_session_11_questions.json", "[" + question(211, 11, 1) + "]");
    // A list without records, which sends the built-in reader back to topics 7 and 8 of the
    // assets.
    unpacked(1, "questions/course_1_topics.json", "[]");
    unpacked(1, "questions/course_3.json", R"({"id":3,"course_code":"Downloaded only"})");
    unpacked(1, "questions/course_session_12_theory_questions.json", "[]");

    // Exam content 3: an empty topics file, a corrupt topics file, two papers, classes under the unnamed file.
    unpacked(3, "questions/course_31_topics.json", "[]");
    // Properly enciphered, so it deciphers without trouble and fails only when it is parsed.
    unpacked(3, "questions/course_32_topics.json", "this is not JSON");
    // A file of zero bytes, written without the cipher, as opposed to an enciphered empty list.
    unpacked(3, "questions/course_32_sessions.json", "", false);
    // Paper 3102 stands before 3101, so that the order of the file can be told from the order of
    // the ids.
    unpacked(3, "questions/course_31_sessions.json",
             R"([{"id":3102,"course_id":31,"session":"2019"},{"id":3101,"course_id":31,"session":"2018"}])");
    unpacked(3, "questions/course_session_3101_questions.json",
             "[" + question(1, 3101, 1) + "," + question(2, 3101, 2) + "]");
    unpacked(3, "questions/course_session_3102_questions.json",
             "[" + question(3, 3102, 1) + "," + question(4, 3102, 2) + "]");
    unpacked(3, "questions/classes.json", R"([{"id":60,"title":"Unnamed"}])", false);
    // Links 1 and 3 belong to classification 60 and link 2 to 61, which gives topicClassesFilter
    // something to leave out.
    unpacked(
        3, "questions/topic_classes_3.json",
        R"([{"id":1,"classification_id":60,"topic_id":7},{"id":2,"classification_id":61,"topic_id":8},{"id":3,"classification_id":60,"topic_id":9}])",
        false);
    // Exam content 4: a named classes file with a malformed UTF-8 byte (unreadable) beside the unnamed one.
    unpacked(4, "questions/classes_4.json", "[{\"id\":70,\"title\":\"bad \xff\"}]", false);
    unpacked(4, "questions/classes.json", R"([{"id":71,"title":"Readable"}])", false);

    // Courses 31 and 33 are marked as downloaded and 32 is not. The package has exam content 3
    // only, so a reader for exam content 4 finds nothing of its own in it.
    _package = std::make_shared<Package>(
        Package::fromJson(parseJson(QByteArray(R"({"id":9,"name":"p","identifier":"W","has_theory":false,
        "display_name":"P","year_version":"2024","exam_contents":[{"id":3,"exam_name":"WAEC","courses":[
        {"id":31,"exam_content_id":3,"course_code":"Chemistry","downloaded":true,"topics_count":2,"sessions_count":2},
        {"id":32,"exam_content_id":3,"course_code":"Physics","downloaded":false,"topics_count":1,"sessions_count":1},
        {"id":33,"exam_content_id":3,"course_code":"Biology","downloaded":true,"topics_count":4,"sessions_count":5}]}]})"))));
}

void TestFileReader::makeChoosesTheReader_data()
{
    QTest::addColumn<qint64>("examContentId");
    QTest::addColumn<bool>("builtIn");
    QTest::newRow("1") << qint64(1) << true;
    QTest::newRow("5") << qint64(5) << true;
    QTest::newRow("2") << qint64(2) << false;
    QTest::newRow("3") << qint64(3) << false;
    // An id for which the fixture has no files still gets an archive reader: the choice depends on
    // the id.
    QTest::newRow("42") << qint64(42) << false;
}

void TestFileReader::makeChoosesTheReader()
{
    QFETCH(qint64, examContentId);
    QFETCH(bool, builtIn);
    const auto reader = FileReader::make(examContentId);
    // Both casts are checked, so the reader must be of the one class and must not be of the other.
    QCOMPARE(dynamic_cast<FileReaderJson *>(reader.get()) != nullptr, builtIn);
    QCOMPARE(dynamic_cast<FileReaderArchive *>(reader.get()) != nullptr, !builtIn);
    QCOMPARE(reader->examContentId, examContentId);
}

// Each operation is a verb and, where needed, an id after a blank, which builtInFallbacks takes
// apart. The ids are expected in exactly this order.
void TestFileReader::builtInFallbacks_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<qint64>>("ids");
    // The assets hold questions 111 and 112 for this paper and the unpacked folder holds 211. Only
    // 211 comes back, so the downloaded file replaces the built-in one and the two are not merged.
    QTest::newRow("a downloaded paper wins over the built-in one") << "questions 11" << QList<qint64> { 211 };
    QTest::newRow("a paper not downloaded comes from the assets") << "questions 12" << QList<qint64> { 121, 122, 123 };
    QTest::newRow("an empty unpacked topics file falls back") << "topics 1" << QList<qint64> { 7, 8 };
    // The unpacked list is empty and the assets have no theory file for paper 12; the result is an
    // empty list and not an error.
    QTest::newRow("an empty unpacked theory file falls back to nothing") << "theory 12" << QList<qint64> {};
    QTest::newRow("a theory paper from the assets") << "theory 11" << QList<qint64> { 901 };
    QTest::newRow("papers from the assets") << "sessions 1" << QList<qint64> { 11, 12 };
    QTest::newRow("course file of the unpacked folder") << "course 3" << QList<qint64> { 3 };
    QTest::newRow("course file of the assets") << "course 1" << QList<qint64> { 1 };
    // Neither folder has a course_2.json, so the record comes from courses_1.json.
    QTest::newRow("course from the subject list") << "course 2" << QList<qint64> { 2 };
    QTest::newRow("no such course") << "course 99" << QList<qint64> {};
    QTest::newRow("named built-in classes file only") << "classes" << QList<qint64> { 50 };
}

void TestFileReader::builtInFallbacks()
{
    QFETCH(QString, operation);
    QFETCH(QList<qint64>, ids);
    FileReaderJson reader(1);
    // "questions 11" gives the verb questions and the id 11. "classes" has no second part, so its
    // id becomes 0, which that branch does not use.
    const QString verb = operation.section(' ', 0, 0);
    const qint64 id = operation.section(' ', 1, 1).toLongLong();
    QList<qint64> got;
    if (verb == "questions")
        got = recordIds(awaitTask(reader.listQuestions(id)));
    else if (verb == "topics")
        got = recordIds(awaitTask(reader.getTopics(id)));
    else if (verb == "theory")
        got = recordIds(awaitTask(reader.listTheoryQuestions(id)));
    else if (verb == "sessions")
        got = recordIds(awaitTask(reader.listCourseSessions(id)));
    else if (verb == "classes")
        got = recordIds(awaitTask(reader.listClasses()));
    else if (verb == "course") {
        // An unknown course comes back as an empty optional and leaves got empty, as the row for
        // course 99 expects.
        if (const auto course = awaitTask(reader.getCourse(id)))
            got << course->id;
    }
    QCOMPARE(got, ids);
}

void TestFileReader::listCoursesOfBuiltInComesFromTheAssetListOnly()
{
    FileReaderJson reader(1);
    const auto courses = awaitTask(reader.listCourses());
    // Course 3 has a file in the unpacked folder only and is therefore not listed.
    QCOMPARE(recordIds(courses), (QList<qint64> { 1, 2 }));
    // Nested lists come through the same fallbacks.
    const auto full = awaitTask(reader.listCoursesWithTopicsAndSessions());
    QCOMPARE(recordIds(*full.at(0).course_sessions), (QList<qint64> { 11, 12 }));
    QCOMPARE(recordIds(*full.at(0).topics), (QList<qint64> { 7, 8 }));
    // Course 2 has no sessions file; its list is set but empty, so it can be dereferenced.
    QVERIFY(full.at(1).course_sessions->empty());
}

void TestFileReader::archiveListCoursesFollowsTheActivePackage()
{
    FileReaderArchive reader(3);
    // Cleared first, so that the check does not depend on a source set earlier. Without a source,
    // listing courses throws instead of giving an empty list.
    ActivePackageSource::setInstance(nullptr);
    QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(reader.listCourses()));

    // Kept in an optional so that the source can be put in place after the first check and taken
    // down by reset at the end.
    std::optional<InstalledActivePackage> packageSource;
    packageSource.emplace([this] { return _package; });
    const auto courses = awaitTask(reader.listCourses());
    // Course 32 is left out because the package marks it as not downloaded.
    QCOMPARE(recordIds(courses), (QList<qint64> { 31, 33 }));
    // The package knows only a course code for this subject, and that code becomes the title. The
    // description is set but empty.
    QCOMPARE(courses.at(1).course_title, std::optional<QString>("Biology"));
    QCOMPARE(courses.at(1).description, std::optional<QString>(""));
    QCOMPARE(courses.at(1).sessions_count, 5);

    // Exam content 4 is not in the active package, which is an error and not an empty list.
    FileReaderArchive other(4);
    QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(other.listCourses()));
    packageSource.reset();
}

void TestFileReader::classesFilesTwoNames()
{
    // Exam content 3 has only the unnamed file. Exam content 4 has both, but the byte 0xff in the
    // named one is not valid UTF-8, so the reader moves on to the unnamed file. Exam content 6 has
    // neither and gives an empty list.
    QCOMPARE(recordIds(awaitTask(FileReaderArchive(3).listClasses())), QList<qint64> { 60 });
    QCOMPARE(recordIds(awaitTask(FileReaderArchive(4).listClasses())), QList<qint64> { 71 });
    QCOMPARE(recordIds(awaitTask(FileReaderArchive(6).listClasses())), QList<qint64> {});
    // The built-in assets are asked only for the named file: exam content 5 has none.
    QCOMPARE(recordIds(awaitTask(FileReaderJson(5).listClasses())), QList<qint64> {});
}

void TestFileReader::topicClassesFilter_data()
{
    QTest::addColumn<std::optional<qint64>>("classification");
    QTest::addColumn<QList<qint64>>("ids");
    // An empty optional means no filter at all, while 99 does filter and matches no link.
    QTest::newRow("every link") << std::optional<qint64>() << QList<qint64> { 1, 2, 3 };
    QTest::newRow("one classification") << std::optional<qint64>(60) << QList<qint64> { 1, 3 };
    QTest::newRow("unknown classification") << std::optional<qint64>(99) << QList<qint64> {};
}

void TestFileReader::topicClassesFilter()
{
    QFETCH(std::optional<qint64>, classification);
    QFETCH(QList<qint64>, ids);
    QCOMPARE(recordIds(awaitTask(FileReaderArchive(3).listTopicClasses(classification))), ids);
}

void TestFileReader::questionsForIdsGroupedInPaperOrder()
{
    FileReaderArchive reader(3);
    // Sessions file order is 3102, then 3101; the ids' own order and repeats do not matter.
    const auto questions = awaitTask(reader.getQuestionsForIds(31, { 2, 1, 4, 2, 777 }));
    // Paper 3102 comes first with question 4, then paper 3101 with 1 and 2. The repeated 2 is
    // returned once, and 777, which is in no paper, is dropped without an error.
    QCOMPARE(recordIds(questions), (QList<qint64> { 4, 1, 2 }));
    QCOMPARE(awaitTask(reader.getSumQuestionsCountForCourseId(99)), 0);
}

void TestFileReader::corruptTopicsFile()
{
    FileReaderArchive reader(3);
    // The same broken file is answered in two ways: getTopic gives no value, while getTopics
    // throws.
    QVERIFY(!awaitTask(reader.getTopic(32, 1)).has_value());
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, awaitTask(reader.getTopics(32)));
    // An empty array in the archive reader stays empty.
    QVERIFY(awaitTask(reader.getTopics(31)).empty());
    QVERIFY(!awaitTask(reader.getQuestion(3101, 99)).has_value());
    QCOMPARE(awaitTask(reader.getQuestion(3101, 2))->question_no, 2);
}

void TestFileReader::outOfRangeNumberIsAFormatError()
{
    // 1e999 is well-formed as a JSON number but lies beyond the largest double, about 1.8e308. The
    // reader must report it as a JsonFormatError, like any other malformed content.
    unpacked(3, "questions/course_34_topics.json", R"([{"id":1e999,"course_id":34,"title":"Far too large"}])");
    ContentFiles::contentChanged();
    FileReaderArchive reader(3);
    QVERIFY_THROWS_EXCEPTION(JsonFormatError, awaitTask(reader.getTopics(34)));
}

void TestFileReader::emptySessionsFileIsNoPapers()
{
    FileReaderArchive reader(3);
    // A file of zero bytes means no papers, whereas the broken text in the topics file of the same
    // course throws.
    QVERIFY(awaitTask(reader.listCourseSessions(32)).empty());
    QVERIFY(!awaitTask(reader.getCourseSession(32, 1)).has_value());
    QCOMPARE(awaitTask(reader.getCourseSession(31, 3101))->session, QStringLiteral("2018"));
}

void TestFileReader::topicTitlesMapKeysAreDecimalText()
{
    const auto titles = awaitTask(FileReaderJson(1).getTopicTitlesMap(1));
    // The ids become text keys without padding, so topic 7 is found under "7".
    QCOMPARE(titles, (QMap<QString, QString> { { "7", "Built-in seven" }, { "8", "Built-in eight" } }));
}

void TestFileReader::cacheFollowsTheFileAndContentChanges()
{
    const QString path = FileHandler::getCourseContentDir(7) + "questions/course_session_70_questions.json";
    unpacked(7, "questions/course_session_70_questions.json", "[" + question(701, 70, 1) + "]");
    FileReaderArchive reader(7);
    QCOMPARE(recordIds(awaitTask(reader.listQuestions(70))), QList<qint64> { 701 });

    // Same size and modification time: served from the cache until content is said to change.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
    file.close();
    // 702 has as many digits as 701, so the file keeps its size. Once the old modification time is
    // put back below, neither value shows the change.
    unpacked(7, "questions/course_session_70_questions.json", "[" + question(702, 70, 1) + "]");
    // setFileTime needs an open file, and ReadWrite opens it without truncating it.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(recordIds(awaitTask(reader.listQuestions(70))), QList<qint64> { 701 });
    ContentFiles::contentChanged();
    QCOMPARE(recordIds(awaitTask(reader.listQuestions(70))), QList<qint64> { 702 });

    // A new modification time is new content.
    unpacked(7, "questions/course_session_70_questions.json", "[" + question(703, 70, 1) + "]");
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is set explicitly, because two writes in quick succession could end up with the
    // same time stamp.
    QVERIFY(file.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(recordIds(awaitTask(reader.listQuestions(70))), QList<qint64> { 703 });
}

// An enciphered file damaged in its first block (its padding still valid) is treated as absent:
// the built-in reader falls back to its assets, the archive reader gives nothing; no JSON error.
void TestFileReader::damagedFilesReadAsAbsent_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QList<qint64>>("ids");
    const QStringList damages { "= inside", "- inside", "trailing dashes" };
    // Each of the three kinds of damage is tried with the same six reads, which makes eighteen
    // rows.
    for (const QString &damage : damages) {
        QTest::addRow("%s, downloaded paper", qPrintable(damage))
            << damage << "json questions 12" << QList<qint64> { 121, 122, 123 };
        QTest::addRow("%s, downloaded topics", qPrintable(damage))
            << damage << "json topics 1" << QList<qint64> { 7, 8 };
        QTest::addRow("%s, downloaded course file", qPrintable(damage))
            << damage << "json course 1" << QList<qint64> { 1 };
        QTest::addRow("%s, archive paper", qPrintable(damage))
            << damage << "archive questions 9001" << QList<qint64> {};
        QTest::addRow("%s, archive papers", qPrintable(damage)) << damage << "archive sessions 91" << QList<qint64> {};
        QTest::addRow("%s, archive course file", qPrintable(damage))
            << damage << "archive course 91" << QList<qint64> {};
    }
}

void TestFileReader::damagedFilesReadAsAbsent()
{
    QFETCH(QString, damage);
    QFETCH(QString, operation);
    QFETCH(QList<qint64>, ids);
    const QString kind = operation.section(' ', 0, 0);
    const QString verb = operation.section(' ', 1, 1);
    const qint64 id = operation.section(' ', 2, 2).toLongLong();
    // Exam content 1 has built-in assets to fall back on. Exam content 9 has no fixture files, so
    // the damaged file is all its reader can find.
    const qint64 examContentId = kind == "json" ? 1 : 9;
    QString relative;
    QByteArray plain;
    if (verb == "questions") {
        relative = QStringLiteral("questions/course_session_%1_questions.json").arg(id);
        // For paper 12 these are questions 121 and 122, which the built-in paper has as well. Only
        // the third expected id, 123, shows that the assets answered.
        plain = "[" + question(id * 10 + 1, id, 1) + "," + question(id * 10 + 2, id, 2) + "]";
    } else if (verb == "topics") {
        relative = QStringLiteral("questions/course_%1_topics.json").arg(id);
        plain = R"([{"id":71,"course_id":1,"title":"Downloaded"},{"id":72,"course_id":1,"title":"Downloaded too"}])";
    } else if (verb == "sessions") {
        relative = QStringLiteral("questions/course_%1_sessions.json").arg(id);
        plain = R"([{"id":9001,"course_id":91,"session":"2019"},{"id":9002,"course_id":91,"session":"2020"}])";
    } else {
        relative = QStringLiteral("questions/course_%1.json").arg(id);
        plain = QStringLiteral(
                    R"({"id":%1,"course_code":"Downloaded","version":9,"description":"a course file long enough"})")
                    .arg(id)
                    .toUtf8();
    }
    // The blanks added at the end do not change the JSON but give the text a minimum length. 88
    // characters are the Base64 form of 64 bytes, 22 groups of four, so the characters changed
    // below at positions 5 and 6 lie close to the start.
    QByteArray text = MCrypt::instance().encryptData(plain.leftJustified(60, ' '));
    QVERIFY(text.size() >= 88);
    if (damage == "= inside")
        text[5] = '=';
    else if (damage == "- inside")
        text[6] = '-';
    else
        text.append("----");
    const QString path = FileHandler::getCourseContentDir(examContentId) + relative;
    // A fixture file already at this path, such as the empty topics file of course 1, is set aside
    // and put back afterwards. QFile::rename does not overwrite, so a leftover kept file is
    // removed first.
    const QString kept = path + ".kept";
    QFile::remove(kept);
    if (QFile::exists(path))
        QVERIFY(QFile::rename(path, kept));
    // Written without the cipher, since text is already enciphered and then damaged.
    put(path, text, false);
    // Drops what earlier rows left in the cache, so that the reader has to open the damaged file.
    ContentFiles::contentChanged();

    std::unique_ptr<FileReader> reader;
    if (kind == "json")
        reader = std::make_unique<FileReaderJson>(1);
    else
        reader = std::make_unique<FileReaderArchive>(9);
    QList<qint64> got;
    if (verb == "questions")
        got = recordIds(awaitTask(reader->listQuestions(id)));
    else if (verb == "topics")
        got = recordIds(awaitTask(reader->getTopics(id)));
    else if (verb == "sessions")
        got = recordIds(awaitTask(reader->listCourseSessions(id)));
    else if (const auto course = awaitTask(reader->getCourse(id)))
        got << course->id;

    // The fixture is restored before the result is compared, because a failed QCOMPARE returns at
    // once and would leave the damaged file to the next row.
    QFile::remove(path);
    if (QFile::exists(kept))
        QVERIFY(QFile::rename(kept, path));
    // Announced once more, so that the following rows do not get an answer cached from the damaged
    // file.
    ContentFiles::contentChanged();
    QCOMPARE(got, ids);
}

BP_TEST_GUILESS_MAIN(TestFileReader)
#include "test_file_reader.moc"
