// The synthetic bank: the same seed writes the same files, and a small bank goes through the
// content-pack tool and reads back through the real archive reader with every question, paper
// count and topic reference intact.
#include "await_task.h"
#include "bank_gen.h"
#include "content_pack.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/readers/file_reader.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

// Maps each file's path below root to its bytes. The root is cut off so that banks in different
// folders can be compared, and the map sorts its keys, so the order in which the directory is
// walked does not matter.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // mid() keeps the slash after root: with root "/tmp/x/one" the file
        // "/tmp/x/one/all_packages.json" gets the key "/all_packages.json".
        if (file.open(QIODevice::ReadOnly))
            files.insert(path.mid(root.size()), file.readAll());
    }
    return files;
}

// Unpacks every entry of a zip under folder; false when the zip or an entry cannot be read.
bool extract(const QString &zipPath, const QString &folder)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    bool ok = true;
    // Failures inside the loop set ok and break instead of returning, so zip_close below runs on
    // every path once the archive is open.
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0) {
            ok = false;
            break;
        }
        // An empty target counts as a failure, just like an entry that cannot be opened, and
        // nothing is written for it.
        const QString target = FileHandler::confinedPath(folder, QString::fromUtf8(stat.name));
        zip_file_t *file = target.isEmpty() ? nullptr : zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            ok = false;
            break;
        }
        // The buffer has exactly the entry's unpacked size and can stay uninitialized, because a
        // read that does not fill it sets ok to false and the data is then not written.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        ok = zip_fread(file, data.data(), stat.size) == zip_int64_t(stat.size);
        zip_fclose(file);
        // Entries can lie in subfolders, such as images/, and QFile does not create missing
        // folders when it opens a file.
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        ok = ok && out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(data) == data.size();
    }
    zip_close(archive);
    return ok;
}

} // namespace

class TestBankGen : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedSameFiles();
    // QtTest pairs this with the slot of the same name without _data and runs that slot once per
    // row.
    void refusesWhatItCannotWrite_data();
    void refusesWhatItCannotWrite();
    void smallBankReadsBackThroughTheReaders();
};

// Generates three banks from one options object. The first two runs differ only in their output
// folder, so equal files also show that the folder's path does not leak into the content. The seed
// changes only for the third.
void TestBankGen::sameSeedSameFiles()
{
    QTemporaryDir dir;
    BankGen::Options options;
    options.questions = 150;
    options.examContents = 2;
    options.subjects = 2;
    options.papers = 3;
    options.output = dir.filePath("one");
    QVERIFY(BankGen(options).generate());
    options.output = dir.filePath("two");
    QVERIFY(BankGen(options).generate());
    options.output = dir.filePath("three");
    options.seed += 1;
    QVERIFY(BankGen(options).generate());

    const auto one = filesUnder(dir.filePath("one"));
    QVERIFY(one.contains("/all_packages.json"));
    QVERIFY(one == filesUnder(dir.filePath("two")));
    const auto three = filesUnder(dir.filePath("three"));
    // keys() comes back sorted, so the two lists can be compared directly; the seed may change
    // what is in the files but not which files there are.
    QCOMPARE(three.keys(), one.keys()); // the same ids and layout ...
    QVERIFY(three != one);              // ... with other text
}

void TestBankGen::refusesWhatItCannotWrite_data()
{
    // The column type has to match the type named in QFETCH exactly, which is why the row values
    // are wrapped in qint64.
    QTest::addColumn<qint64>("questions");
    QTest::addColumn<qint64>("firstId");
    // The other options keep their defaults, 4 exam contents x 5 subjects x 10 papers = 200
    // papers, so 3 questions cannot give each paper one.
    QTest::newRow("fewer questions than papers") << qint64(3) << qint64(101);
    QTest::newRow("ids of the shipped content") << qint64(100) << qint64(3);
}

void TestBankGen::refusesWhatItCannotWrite()
{
    QFETCH(qint64, questions);
    QFETCH(qint64, firstId);
    QTemporaryDir dir;
    BankGen::Options options;
    options.output = dir.path();
    options.questions = questions;
    options.firstExamContentId = firstId;
    BankGen generator(options);
    QVERIFY(!generator.generate());
    QVERIFY(!generator.errors().isEmpty());
    // A refusal has to come before the first file is written, not halfway through the bank.
    QCOMPARE(generator.filesWritten(), qint64(0));
}

// Follows one bank through the whole chain: generate the source, pack it into zips, unpack them
// and read the content back. The catalogue states the expected counts and the readers must agree
// with it, so an error in any step shows up as a mismatch.
void TestBankGen::smallBankReadsBackThroughTheReaders()
{
    QTemporaryDir dir;
    BankGen::Options options;
    options.output = dir.filePath("src");
    // 301 = 12 x 25 + 1, so no single paper size can add up to the total; the checks below must
    // take each paper's own count.
    options.questions = 301; // not a multiple of the 12 papers: some papers get one more
    options.examContents = 2;
    options.subjects = 2;
    options.papers = 3;
    options.topics = 3;
    BankGen generator(options);
    QVERIFY2(generator.generate(), qPrintable(generator.errors().join('\n')));
    QCOMPARE(generator.questionsWritten(), options.questions);

    ContentPack pack(MCrypt::instance());
    ContentPack::Options packOptions;
    packOptions.source = options.output;
    packOptions.assets = dir.filePath("assets");
    packOptions.zips = dir.filePath("zips");
    QVERIFY2(pack.build(packOptions), qPrintable(pack.errors().join('\n')));

    QFile catalogueFile(options.output + "/all_packages.json");
    QVERIFY(catalogueFile.open(QIODevice::ReadOnly));
    const Json catalogue = parseJson(catalogueFile.readAll());
    QCOMPARE(catalogue.size(), size_t(options.examContents));

    // These are static members shared by the whole process, so they are set before the first path
    // is asked for and point into the temporary folder.
    FileHandler::extractDir = dir.filePath("extract");
    FileHandler::zipDir = packOptions.zips;
    qint64 questionsRead = 0;
    for (const Json &element : catalogue) {
        const Package package = Package::fromJson(element);
        QCOMPARE(package.exam_contents.size(), size_t(1));
        const ExamContent &examContent = package.exam_contents.front();
        QCOMPARE(examContent.courses.size(), size_t(options.subjects));
        const auto reader = FileReader::make(examContent.id);
        for (const CourseStatus &status : examContent.courses) {
            const QString zip = FileHandler::getCourseZipFile(examContent.id, status.id);
            // Unpacked before the reader is asked for this course. Both courses of an exam content
            // go into the same folder.
            QVERIFY2(extract(zip, FileHandler::getCourseContentDir(examContent.id)), qPrintable(zip));

            const std::optional<Course> course = awaitTask(reader->getCourse(status.id));
            QVERIFY(course);
            QCOMPARE(course->version, status.version);
            const std::vector<CourseSession> papers = awaitTask(reader->listCourseSessions(status.id));
            QCOMPARE(qint64(papers.size()), status.sessions_count);
            // Collected over all papers of the course, because a topic can refer to questions from
            // more than one of them. A new set for each course means that a topic pointing into
            // another course fails.
            QSet<qint64> questionIds;
            for (const CourseSession &paper : papers) {
                const std::vector<Question> questions = awaitTask(reader->listQuestions(paper.id));
                QCOMPARE(qint64(questions.size()), paper.questions_count);
                for (const Question &question : questions) {
                    QVERIFY(question.question_no >= 1 && question.question_no <= paper.questions_count);
                    // The size test is needed besides indexOf, which gives 0 for an empty string
                    // and also for "AB". Letters A to D give 0 to 3 and pass; E gives 4 and passes
                    // only when the question has a fifth option.
                    const qsizetype letter = QStringLiteral("ABCDE").indexOf(question.answer);
                    QVERIFY2(question.answer.size() == 1 && letter >= 0 && (letter < 4 || question.option_e),
                             qPrintable(QStringLiteral("question %1 answer %2").arg(question.id).arg(question.answer)));
                    questionIds.insert(question.id);
                }
                // A paper without passages gives an empty list and is skipped. Passage bounds are
                // question numbers counted from 1 with both ends included, so from_ == to_ is a
                // passage for one question.
                for (const Passage &passage : paper.passages.value_or(std::vector<Passage>()))
                    QVERIFY(passage.from_ >= 1 && passage.from_ <= passage.to_ && passage.to_ <= paper.questions_count);
                QVERIFY(QFile::exists(FileHandler::getCourseContentDir(examContent.id)
                                      + QStringLiteral("images/session%1_figure.png").arg(paper.id)));
                questionsRead += paper.questions_count;
            }
            const std::vector<Topic> topics = awaitTask(reader->getTopics(status.id));
            QCOMPARE(qint64(topics.size()), status.topics_count);
            qint64 linked = 0;
            for (const Topic &topic : topics) {
                for (const QuestionIdentifier &id : topic.question_ids)
                    QVERIFY2(questionIds.contains(id.id), qPrintable(id.toString()));
                linked += qint64(topic.question_ids.size());
            }
            QCOMPARE(linked, qint64(questionIds.size())); // every question belongs to exactly one topic
        }
        QCOMPARE(awaitTask(reader->listClasses()).size(), size_t(2));
        // 2 subjects x 3 topics = 6 topic classes for each exam content.
        QCOMPARE(awaitTask(reader->listTopicClasses(std::nullopt)).size(), size_t(options.subjects * options.topics));
    }
    // Each count added here was compared with the number of questions actually read, so the sum
    // over both exam contents must come back to 301.
    QCOMPARE(questionsRead, options.questions);
}

// Supplies main() and runs the private slots. The moc file is included after it because a Q_OBJECT
// class declared in a .cpp needs its generated code in the same translation unit.
QTEST_MAIN(TestBankGen)
#include "test_bankgen.moc"
