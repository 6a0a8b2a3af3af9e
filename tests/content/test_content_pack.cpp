// The content-pack tool round-trips: what it writes from content-src/, the readers read back to
// the same records as the plain sources.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "content_pack.h"
#include "content/cipher/m_crypt.h"
#include "content/download/extract_zip_file.h"
#include "content/files/file_handler.h"
#include "content/readers/content_files.h"
#include "content/readers/file_reader.h"
#include "content/tex/tex_renderer.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

// Serialises the records one by one through toJson and keeps their order, so a comparison of two
// such arrays also fails when the same records come back in a different order. An empty vector
// gives an empty array rather than null.
template <typename T>
Json asJson(const std::vector<T> &records)
{
    Json list = Json::array();
    for (const T &record : records)
        list.push_back(record.toJson());
    return list;
}

// Brings a plain source text into the form the readers' results are compared in: parsed, turned
// into T and serialised again. Both sides thus pass through the same toJson, so spacing or key
// order in the source makes no difference. An object gives one record; anything else is read as a
// list of T.
template <typename T>
Json sourceAsJson(const QByteArray &text)
{
    const Json json = parseJson(text);
    if (json.is_object())
        return T::fromJson(json).toJson();
    return asJson(jsonfields::readValue<std::vector<T>>(json, QStringLiteral("source")));
}

// Unpacks every entry of a zip into folder (the tool's own zips: names are plain relative paths).
bool unzipInto(const QString &zipPath, const QString &folder)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // confinedPath gives an empty path for a name that would leave the folder, and the check
        // below then ends the unpacking before that entry is written. For a name with a folder in
        // it, such as questions/course_9.json, the parent must be made first.
        const QString path = FileHandler::confinedPath(folder, QString::fromUtf8(stat.name));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (path.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return false;
    }
    zip_close(archive);
    return true;
}

// Writes a source file of the fixture.
bool writeSource(const QString &path, const QByteArray &json)
{
    // QFile creates the file but not its missing parent folders, hence mkpath first. A short write
    // counts as a failure, because write must report exactly json.size() bytes.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size();
}

// One entry of a zip, or none.
std::optional<QByteArray> zipEntry(const QString &zipPath, const QString &name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return std::nullopt;
    // Stays empty unless the entry is found and read to its full size, so a missing entry and a
    // partly read one both come out as nullopt.
    std::optional<QByteArray> bytes;
    zip_stat_t stat;
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) == 0) {
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        zip_file_t *file = zip_fopen(archive, name.toUtf8().constData(), 0);
        if (file && zip_fread(file, data.data(), stat.size) == zip_int64_t(stat.size))
            bytes = data;
        // The open can fail although the lookup succeeded; there is then no handle to close and
        // bytes stays empty.
        if (file)
            zip_fclose(file);
    }
    zip_close(archive);
    return bytes;
}

ContentPack::Typesetter buildTypesetter()
{
    return ContentPack::nodeTypesetter(QStandardPaths::findExecutable(QStringLiteral("node")),
                                       qEnvironmentVariable("BP_SOURCE_DIR")
                                           + QStringLiteral("/tools/texbundle/typeset_batch.js"),
                                       qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data/tex/tex_svg.js"));
}

} // namespace

// initTestCase builds the packs from content-src once, and the slots that read assets, zips and
// images share that build through _dir. Qt Test runs the slots in the order they are declared,
// after initTestCase. The malformed-source and formula tests build from temporary sources of their
// own and leave the shared build alone.
class TestContentPack : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    // The content-src folder, set by initTestCase. It is the reference side of the comparisons.
    QString _source;

    // Every source file of the exam content, read back through its reader.
    void compareExamContent(qint64 examContentId);

private slots:
    void initTestCase();
    void builtInAssetsReadBack();
    void subjectZipsReadBack();
    void imagesBecomePng();
    void malformedSourceFailsTheBuild();
    void defaultCatalogueMatchesTheSources();
    void subjectsShipTheirFormulas();
};

void TestContentPack::initTestCase()
{
    QVERIFY(_dir.isValid());
    _source = qEnvironmentVariable("BP_SOURCE_DIR") + "/content-src";
    ContentPack pack(MCrypt::instance());
    ContentPack::Options options;
    options.source = _source;
    // The readers look for built-in content under assets/content/main of the asset folder, so the
    // build writes there and useAssetFolder below is given the data folder above it.
    options.assets = _dir.filePath("data/assets/content/main");
    options.zips = _dir.filePath("zips");
    // When this fails, Qt Test runs none of the other slots, so the joined error list is the whole
    // report.
    QVERIFY2(pack.build(options), qPrintable(pack.errors().join('\n')));
    useAssetFolder(_dir.filePath("data"));
    // These static folders decide where the readers and the unpacking look: with this value
    // getCourseContentDir(3) is the extract/3/ folder of the temporary directory.
    FileHandler::extractDir = _dir.filePath("extract");
    FileHandler::zipDir = _dir.filePath("zips");
}

// Goes through every .json file in the exam content's questions folder, picks the reader call by
// the file's name and compares both results as Json. A failing check returns from this method
// only: the slot that called it carries on, though the test is recorded as failed.
void TestContentPack::compareExamContent(qint64 examContentId)
{
    const auto reader = FileReader::make(examContentId);
    const QDir questions(QStringLiteral("%1/%2/questions").arg(_source).arg(examContentId));
    const QStringList files = questions.entryList({ "*.json" }, QDir::Files);
    // Without this check a missing or empty folder would pass with nothing compared.
    QVERIFY(!files.isEmpty());
    for (const QString &name : files) {
        QFile file(questions.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // Takes the first capture group as an id: for course_session_201_questions.json the
        // pattern ^course_session_([0-9]+) gives 201. A name that does not match gives an empty
        // capture and so 0.
        const auto number = [&name](const char *pattern) {
            return QRegularExpression(QLatin1String(pattern)).match(name).captured(1).toLongLong();
        };
        Json expected;
        Json actual;
        // Anchored at both ends, so that course_2.json is taken here while course_2_sessions.json
        // and course_2_topics.json go on to the suffix checks.
        if (name.contains(QRegularExpression("^course_[0-9]+\\.json$"))) {
            expected = sourceAsJson<Course>(text);
            actual = awaitTask(reader->getCourse(number("^course_([0-9]+)")))->toJson();
        } else if (name.endsWith("_sessions.json")) {
            expected = sourceAsJson<CourseSession>(text);
            actual = asJson(awaitTask(reader->listCourseSessions(number("^course_([0-9]+)"))));
        } else if (name.endsWith("_topics.json")) {
            expected = sourceAsJson<Topic>(text);
            actual = asJson(awaitTask(reader->getTopics(number("^course_([0-9]+)"))));
        } else if (name.endsWith("_theory_questions.json")) {
            // Checked before the plain _questions.json suffix:
            // course_session_11_theory_questions.json ends with both, and in the other order it
            // would be read as ordinary questions.
            expected = sourceAsJson<TheoryQuestion>(text);
            actual = asJson(awaitTask(reader->listTheoryQuestions(number("^course_session_([0-9]+)"))));
        } else if (name.endsWith("_questions.json")) {
            expected = sourceAsJson<Question>(text);
            actual = asJson(awaitTask(reader->listQuestions(number("^course_session_([0-9]+)"))));
        } else if (name.startsWith("classes")) {
            expected = sourceAsJson<Classification>(text);
            actual = asJson(awaitTask(reader->listClasses()));
        } else if (name.startsWith("topic_classes")) {
            expected = sourceAsJson<TopicClassification>(text);
            // No classification is given, because the source file holds the links of all
            // classifications and a filtered list would not match it.
            actual = asJson(awaitTask(reader->listTopicClasses(std::nullopt)));
        } else if (name.startsWith("courses_")) {
            expected = sourceAsJson<Course>(text);
            actual = asJson(awaitTask(reader->listCourses()));
        } else {
            // A name that fits no branch fails instead of being skipped, so a new kind of source
            // file needs a branch of its own here.
            QFAIL(qPrintable("unexpected source file " + name));
        }
        QVERIFY2(expected == actual, qPrintable(name));
    }
}

// Runs before any zip is unpacked, so the extract folder is still empty and the readers can answer
// only from the built-in assets.
void TestContentPack::builtInAssetsReadBack()
{
    compareExamContent(1);
    compareExamContent(5);
}

void TestContentPack::subjectZipsReadBack()
{
    // Every non-built-in exam content: unpack all its subject zips, then read back.
    const QDir zips(_dir.filePath("zips"));
    for (const QString &examContent : zips.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // These two are read from the built-in assets, which builtInAssetsReadBack compares.
        if (examContent == "1" || examContent == "5")
            continue;
        // All zips of an exam content are unpacked into one folder, because its reader takes the
        // files of each subject from there. The comparison covers the whole exam content, so it
        // has to wait for the last zip.
        for (const QString &zip : QDir(zips.filePath(examContent)).entryList({ "*.zip" }))
            QVERIFY(unzipInto(zips.filePath(examContent + '/' + zip),
                              FileHandler::getCourseContentDir(examContent.toLongLong())));
        compareExamContent(examContent.toLongLong());
    }
    // The loop above would pass without comparing anything if there were no zip folders, so one
    // zip is asked for by name. Exam content 5 must have no zip folder at all.
    QVERIFY(QFile::exists(_dir.filePath("zips/3/31.zip")));
    QVERIFY(!QDir(_dir.filePath("zips/5")).exists());
}

void TestContentPack::imagesBecomePng()
{
    // Every built-in source image is a PNG of the built-in assets (SVG drawn at its own size).
    const QDir images(_source + "/1/images");
    const QStringList sources = images.entryList(QDir::Files);
    QVERIFY(!sources.isEmpty());
    for (const QString &name : sources) {
        // completeBaseName cuts off only the last suffix, so a source named a.b.svg is looked up
        // as a.b.png.
        const QString png = QFileInfo(name).completeBaseName() + ".png";
        // A QImage is null both when the file is missing and when it cannot be decoded, so the one
        // check below covers both cases.
        const QImage image(_dir.filePath("data/assets/content/main/images/" + png));
        QVERIFY2(!image.isNull(), qPrintable(png));
        if (name.endsWith(".svg"))
            QCOMPARE(image.size(), QSvgRenderer(images.filePath(name)).defaultSize());
    }
}

// A list cut off in the middle of its first record must make build return false and name the file.
// The broken source has a temporary folder of its own, apart from the shared build.
void TestContentPack::malformedSourceFailsTheBuild()
{
    QTemporaryDir source;
    QDir().mkpath(source.filePath("3/questions"));
    QFile bad(source.filePath("3/questions/course_9_sessions.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("[{\"id\":1,");
    // QFile buffers what is written, so the file is closed before the build reads it; otherwise
    // the build could find it empty.
    bad.close();
    ContentPack pack(MCrypt::instance());
    ContentPack::Options options { source.path(), source.filePath("out/assets"), source.filePath("out/zips") };
    QVERIFY(!pack.build(options));
    // One broken file gives exactly one error. The check also guards front() below, as a failed
    // QCOMPARE returns at once.
    QCOMPARE(pack.errors().size(), 1);
    QVERIFY(pack.errors().front().contains("course_9_sessions.json"));
}

// Checks both directions by elimination. sourceCourses starts with the course files of an exam
// content, and each catalogue entry takes its own file out and is compared with it field by field.
// A name left at the end is a source course that the catalogue does not list.
void TestContentPack::defaultCatalogueMatchesTheSources()
{
    QFile file(qEnvironmentVariable("BP_SOURCE_DIR") + "/assets/json/all_packages.json");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const auto packages = jsonfields::readValue<std::vector<Package>>(parseJson(file.readAll()), "all_packages.json");
    QVERIFY(!packages.empty());
    for (const Package &package : packages) {
        for (const ExamContent &examContent : package.exam_contents) {
            const QDir questions(QStringLiteral("%1/%2/questions").arg(_source).arg(examContent.id));
            // The wildcard also takes names such as course_1_sessions.json; the pattern keeps only
            // the course files themselves.
            QStringList sourceCourses =
                questions.entryList({ "course_*.json" }).filter(QRegularExpression("^course_[0-9]+\\.json$"));
            for (const CourseStatus &status : examContent.courses) {
                const QString name = QStringLiteral("course_%1.json").arg(status.id);
                // removeAll returns how many names it took out. It gives 0 when the source file
                // does not exist, and also when the catalogue lists the same course twice, since
                // the first entry has already removed the name.
                QVERIFY2(sourceCourses.removeAll(name) == 1, qPrintable(questions.filePath(name) + " is missing"));
                QFile courseFile(questions.filePath(name));
                QVERIFY(courseFile.open(QIODevice::ReadOnly));
                const Course course = Course::fromJson(parseJson(courseFile.readAll()));
                // The status carries its own exam content id, which has to agree with the exam
                // content it is nested in.
                QCOMPARE(status.exam_content_id, examContent.id);
                QCOMPARE(status.course_code, course.course_code);
                QCOMPARE(status.topics_count, course.topics_count);
                QCOMPARE(status.sessions_count, course.sessions_count);
                QCOMPARE(status.version, course.version);
            }
            QVERIFY2(sourceCourses.isEmpty(), qPrintable("not in the catalogue: " + sourceCourses.join(", ")));
        }
    }
}

// Each subject ships its formulas typeset (built in and in its zip, enciphered like its
// neighbours) as the program's renderer would typeset them; a build with the same cache typesets
// nothing again; an installed subject's formulas are drawn without the script engine.
void TestContentPack::subjectsShipTheirFormulas()
{
    QTemporaryDir source;
    // Holds the same formula twice, to show that a repeated formula is typeset and shipped once.
    const QByteArray fraction = "<p>Simplify <math><mfrac><mi>a</mi><mi>b</mi></mfrac></math> twice: "
                                "<math><mfrac><mi>a</mi><mi>b</mi></mfrac></math></p>";
    const QByteArray root = "<p>Find <math><msqrt><mi>x</mi></msqrt></math></p>";
    const QByteArray square = "<math><msup><mi>x</mi><mn>2</mn></msup></math>";
    QVERIFY(writeSource(source.filePath("1/questions/course_2.json"), R"({"id":2,"course_code":"MTH"})"));
    QVERIFY(writeSource(source.filePath("1/questions/course_2_sessions.json"), R"([{"id":201,"course_id":2}])"));
    QVERIFY(writeSource(source.filePath("1/questions/course_session_201_questions.json"),
                        R"([{"id":20101,"question":")" + fraction + R"(","option_a":"1"}])"));
    QVERIFY(writeSource(source.filePath("3/questions/course_9.json"), R"({"id":9,"course_code":"PHY"})"));
    QVERIFY(writeSource(source.filePath("3/questions/course_9_sessions.json"), R"([{"id":901,"course_id":9}])"));
    QVERIFY(writeSource(source.filePath("3/questions/course_session_901_questions.json"),
                        R"([{"id":90101,"question":")" + root + R"(","option_a":")" + square + R"("}])"));
    // A subject without formulas ships no formulas file.
    QVERIFY(writeSource(source.filePath("3/questions/course_8.json"), R"({"id":8,"course_code":"ENG"})"));

    // With { 1 } as the fourth field, exam content 1 ends up in out/assets and exam content 3 in
    // out/zips, as the paths read below show.
    ContentPack::Options options { source.path(), source.filePath("out/assets"), source.filePath("out/zips"), { 1 } };
    options.typesetter = buildTypesetter();
    options.formulaCache = source.filePath("cache");
    ContentPack pack(MCrypt::instance());
    QVERIFY2(pack.build(options), qPrintable(pack.errors().join('\n')));
    // Three different formulas: the fraction, which occurs twice but counts once, the root and the
    // square.
    QCOMPARE(pack.typesetCount(), 3);

    // The expected keys come from formulasOf on the same markup, so the test does not have to
    // spell out the text a formula is stored under.
    const QStringList physics =
        ContentPack::formulasOf("[{\"question\":\"" + root + "\",\"option_a\":\"" + square + "\"}]");
    QCOMPARE(physics.size(), 2);
    const QStringList maths = ContentPack::formulasOf("[{\"question\":\"" + fraction + "\"}]");
    QCOMPARE(maths.size(), 1);

    const std::optional<QByteArray> zipped =
        zipEntry(source.filePath("out/zips/3/9.zip"), "questions/course_9_formulas.json");
    QVERIFY(zipped.has_value());
    QVERIFY(!zipEntry(source.filePath("out/zips/3/8.zip"), "questions/course_8_formulas.json").has_value());
    // Written out just as it came from the zip, still enciphered, because ContentFiles::load takes
    // a file path.
    const QString shippedZip = source.filePath("unzipped/course_9_formulas.json");
    QVERIFY(writeSource(shippedZip, *zipped));
    const QString builtIn = source.filePath("out/assets/questions/course_2_formulas.json");
    QVERIFY(QFile::exists(builtIn));

    TexRenderer engine(qEnvironmentVariable("BP_BUILD_DIR") + "/data/tex/tex_svg.js", QString());
    const QList<std::pair<QString, QStringList>> shipped { { shippedZip, physics }, { builtIn, maths } };
    for (const auto &[file, texs] : shipped) {
        // A JSON object in plain text would begin with a brace. A file that cannot be loaded
        // passes this check as empty bytes, but the load below then fails.
        QVERIFY2(!ContentFiles::load(file, false).value_or(QByteArray()).startsWith('{'),
                 "the formulas ship in plain text");
        const std::optional<QByteArray> plain = ContentFiles::load(file, true);
        QVERIFY2(plain.has_value(), qPrintable(file + " does not decipher"));
        const Json formulas = parseJson(*plain);
        // Equal sizes rule out formulas nobody expects, so the loop only has to find each expected
        // one.
        QCOMPARE(int(formulas.size()), int(texs.size()));
        for (const QString &tex : texs) {
            // Checked before the indexing below, because formulas is const and cannot add a
            // missing key.
            QVERIFY2(formulas.contains(tex.toStdString()), qPrintable(tex));
            const TexSvg svg = TexSvg::fromSvg(QString::fromStdString(formulas[tex.toStdString()].get<std::string>()));
            QVERIFY(svg.ok());
            const TexSvg typeset = awaitTask(engine.typeset(tex), std::chrono::seconds(20));
            QCOMPARE(svg.svg, typeset.svg);
        }
    }

    // Built again with the same cache: nothing is typeset, the same formulas ship.
    const std::optional<QByteArray> firstBuild = ContentFiles::load(builtIn, true);
    // A new ContentPack has its own count, so the 0 below shows that the formulas came from
    // options.formulaCache and not from the first object's memory.
    ContentPack again(MCrypt::instance());
    QVERIFY2(again.build(options), qPrintable(again.errors().join('\n')));
    QCOMPARE(again.typesetCount(), 0);
    QCOMPARE(ContentFiles::load(builtIn, true), firstBuild);

    // Installed from its zip: the subject's formulas come without the script engine.
    TexRenderer renderer(qEnvironmentVariable("BP_BUILD_DIR") + "/data/tex/tex_svg.js", QString());
    // Set before the extraction starts, since run takes no renderer as an argument.
    TexRenderer::setInstance(&renderer);
    // A failing check returns early while the renderer is a local object. The guard is declared
    // after it and so runs first, clearing the instance before the renderer is destroyed.
    const auto restore = qScopeGuard([] { TexRenderer::setInstance(nullptr); });
    awaitTask(ExtractZipFile::run(source.filePath("out/zips/3/9.zip"), source.filePath("installed/3"), {}),
              std::chrono::seconds(20));
    QVERIFY(QFile::exists(source.filePath("installed/3/questions/course_9_formulas.json")));
    for (const QString &tex : physics) {
        QFuture<TexSvg> drawn = renderer.request(tex);
        // Checked straight after the request, with no wait in between, so the SVG must already
        // have been at hand. It also keeps result() below from blocking on unfinished work.
        QVERIFY(drawn.isFinished());
        QVERIFY(drawn.result().ok());
        QVERIFY(!renderer.image(tex, drawn.result(), 19, Qt::black, 1).isNull());
    }
    QCOMPARE(renderer.typesetCount(), 0);
}

BP_TEST_GUI_MAIN(TestContentPack)
#include "test_content_pack.moc"
