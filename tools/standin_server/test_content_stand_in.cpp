// The stand-in content server over the content the build made: the catalogue decodes as packages
// with the real zip sizes, a subject zip arrives whole and holds the subject's sessions file, and
// unknown courses and paths answer 404.
#include "content_stand_in.h"
#include "content/cipher/m_crypt.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {

// The outcome of one request. The status stays 0 when no HTTP answer came, so a refused connection
// or a timeout matches none of the codes the tests expect.
struct Fetched
{
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Sends one request and blocks until its reply has finished, running an event loop meanwhile, so a
// test can read as a plain sequence of calls. The caller keeps the network manager alive until
// this returns.
Fetched fetch(QNetworkAccessManager &network, const QUrl &url, const QByteArray &method = "GET",
              const QByteArray &body = {})
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    // A body given together with GET is dropped, as get() carries none; other methods go out under
    // their own name with the body.
    QNetworkReply *reply = method == "GET" ? network.get(request) : network.sendCustomRequest(request, method, body);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A reply that has already finished will not emit finished() again, and wait() looks for a new
    // emission, so without this check it would sit out the full ten seconds. After a timeout the
    // code goes on with whatever the reply holds.
    if (!reply->isFinished())
        finished.wait(10000);
    Fetched out;
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    out.body = reply->readAll();
    // The body and headers are copied out by now. The deletion itself happens later, from the
    // event loop.
    reply->deleteLater();
    return out;
}

// Entry name -> bytes of every entry of a zip held in memory.
QMap<QString, QByteArray> unzip(const QByteArray &bytes)
{
    QMap<QString, QByteArray> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer owned by the caller: libzip reads straight from bytes, which must
    // stay unchanged until the archive is closed below.
    zip_source_t *source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // Opening takes over the source only on success, so after a failed open it is still ours
        // to free. The empty map returned here then fails the caller's check for an entry.
        if (source)
            zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
            continue;
        // stat.size is the uncompressed size, so the buffer has room for the whole entry.
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        if (zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0)) {
            zip_fread(file, data.data(), stat.size);
            zip_fclose(file);
        }
        // Should two entries share a name, the later one replaces the earlier.
        entries.insert(QString::fromUtf8(stat.name), data);
    }
    // Closing also frees the source, which the archive has owned since it was opened.
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

} // namespace

// Each test starts a server of its own, so no test depends on what another requested; they share
// just the two paths below. Qt Test runs initTestCase() first and calls a test once per row of the
// _data function of the same name.
class TestContentStandIn : public QObject
{
    Q_OBJECT

private:
    QString _catalogue;
    // Folder of the built zips, laid out as <exam content id>/<course id>.zip.
    QString _zips;

private slots:
    void initTestCase();
    void servesTheCatalogueAndASubjectZip();
    void unknownPathsAnswerNotFound_data();
    void unknownPathsAnswerNotFound();
    void brokenCatalogueAnswersServerError();
    void brochureRefusals_data();
    void brochureRefusals();
    void everyListedDepartmentHasItsRequirements();

private:
    // The usual catalogue and zips plus the department list, which the tests of the brochure paths
    // need.
    ContentStandIn::Options withDepartments() const
    {
        ContentStandIn::Options options { _catalogue, _zips };
        options.departments =
            qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/assets/content/gc_content/departments.json");
        return options;
    }
};

// Needs BP_SOURCE_DIR and BP_BUILD_DIR in the environment. An unset one gives a path starting at
// the root, which the messages below print. A failure here keeps the other tests from running.
void TestContentStandIn::initTestCase()
{
    _catalogue = qEnvironmentVariable("BP_SOURCE_DIR") + QStringLiteral("/assets/json/all_packages.json");
    _zips = qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/content-zips");
    QVERIFY2(QFileInfo(_catalogue).isFile(), qPrintable(_catalogue));
    QVERIFY2(QFileInfo(_zips).isDir(), qPrintable(_zips));
}

void TestContentStandIn::servesTheCatalogueAndASubjectZip()
{
    ContentStandIn server({ _catalogue, _zips });
    QVERIFY(server.start());
    QCOMPARE(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
    // Must be connected before the first request, since a spy records just what is emitted after
    // its creation.
    QSignalSpy served(&server, &ContentStandIn::served);
    QNetworkAccessManager network;

    const Fetched answer =
        fetch(network, server.baseUrl().resolved(QUrl(QStringLiteral("api/contents/packages?partner=lumora"))));
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.contentType.startsWith("application/json"));
    const Json json = parseJson(answer.body);
    QVERIFY(json.is_array());
    std::vector<Package> packages;
    for (const Json &element : json)
        packages.push_back(Package::fromJson(element)); // the client's own reader accepts every package
    // An empty catalogue would pass the loops below without a single check.
    QVERIFY(!packages.empty());
    QCOMPARE(served.size(), 1);
    QVERIFY2(served.at(0).at(0).toString().contains(QLatin1String("/api/contents/packages?partner=lumora -> 200")),
             qPrintable(served.at(0).at(0).toString()));

    // Every subject of the catalogue has a zip (exam content 5 is never offered for download) and
    // is offered with that zip's size; the subjects of exam content 1 also ship built in.
    std::vector<CourseStatus> downloadable;
    for (const Package &package : packages) {
        for (const ExamContent &examContent : package.exam_contents) {
            if (examContent.id == 5)
                continue;
            for (const CourseStatus &course : examContent.courses) {
                // For example, course 12 of exam content 2 is looked up as 2/12.zip under the zip
                // folder.
                const QString zip =
                    QStringLiteral("%1/%2/%3.zip").arg(_zips).arg(course.exam_content_id).arg(course.id);
                QVERIFY2(QFileInfo(zip).isFile(),
                         qPrintable(QStringLiteral("course %1: no %2").arg(course.id).arg(zip)));
                // No file has the size -1, so a course that lists no size fails here too.
                QCOMPARE(course.file_size.value_or(-1), QFileInfo(zip).size());
                if (examContent.id != 1)
                    downloadable.push_back(course);
            }
        }
    }
    // Also guards front() below, which is undefined on an empty vector; a failed check leaves the
    // function.
    QVERIFY2(!downloadable.empty(), "the catalogue offers no downloadable subject");

    const CourseStatus &course = downloadable.front();
    const Fetched zip = fetch(
        network, server.baseUrl().resolved(QUrl(QStringLiteral("api/contents/courses/%1/download").arg(course.id))));
    QCOMPARE(zip.status, 200);
    QCOMPARE(zip.contentType, QByteArray("application/zip"));
    QCOMPARE(qint64(zip.body.size()), course.file_size.value_or(-1));
    const QMap<QString, QByteArray> entries = unzip(zip.body);
    // Course 12 would give questions/course_12_sessions.json.
    const QString sessionsEntry = QStringLiteral("questions/course_%1_sessions.json").arg(course.id);
    QVERIFY2(entries.contains(sessionsEntry), qPrintable(QStringList(entries.keys()).join(QLatin1Char(' '))));
    // The entry is stored encrypted inside the zip, so it has to be decrypted before it can be
    // parsed.
    const Json sessions = parseJson(MCrypt::instance().decryptToUtf8(entries.value(sessionsEntry)));
    QVERIFY(sessions.is_array() && !sessions.empty());
}

void TestContentStandIn::unknownPathsAnswerNotFound_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("course without zip") << QStringLiteral("api/contents/courses/999999/download");
    // The empty id leaves two slashes in a row, so the path keeps its shape but names no course.
    QTest::newRow("no course id") << QStringLiteral("api/contents/courses//download");
    QTest::newRow("other path") << QStringLiteral("api/topics/1/questions");
}

void TestContentStandIn::unknownPathsAnswerNotFound()
{
    QFETCH(QString, path);
    ContentStandIn server({ _catalogue, _zips });
    QVERIFY(server.start());
    QNetworkAccessManager network;
    QCOMPARE(fetch(network, server.baseUrl().resolved(QUrl(path))).status, 404);
}

// The file is valid JSON but an object, so the request must fail on the array check rather than on
// parsing. The server still starts with such a catalogue; the error shows up when the packages are
// requested.
void TestContentStandIn::brokenCatalogueAnswersServerError()
{
    QTemporaryDir dir;
    QFile file(dir.filePath("all_packages.json"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"not":"an array"})");
    // Closing flushes the buffered text, so the server finds the whole file on disk.
    file.close();
    ContentStandIn server({ file.fileName(), _zips });
    QVERIFY(server.start());
    QNetworkAccessManager network;
    const Fetched answer =
        fetch(network, server.baseUrl().resolved(QUrl(QStringLiteral("api/contents/packages?partner="))));
    QCOMPARE(answer.status, 500);
    QVERIFY(answer.body.contains("not a JSON array"));
}

// The guidance paths refuse what they cannot answer, in their own {ok, data} envelope.
void TestContentStandIn::brochureRefusals_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown department") << QByteArray("GET") << "brochure/api/departments/999/show" << QByteArray()
                                        << 404;
    QTest::newRow("unknown department's institutions")
        << QByteArray("GET") << "brochure/api/departments/999/tertiary-institution-departments/university"
        << QByteArray() << 404;
    QTest::newRow("unknown category") << QByteArray("GET")
                                      << "brochure/api/departments/14/tertiary-institution-departments/academy"
                                      << QByteArray() << 404;
    // Well-formed JSON that lacks course_ids is answered with 422, not 404: the path exists but
    // the body cannot be used.
    QTest::newRow("career body without ids")
        << QByteArray("POST") << "brochure/api/department-course-requirements/find-courses-departments"
        << QByteArray(R"({"partner":""})") << 422;
    QTest::newRow("career ids as texts") << QByteArray("POST")
                                         << "brochure/api/department-course-requirements/find-courses-departments"
                                         << QByteArray(R"({"course_ids":["1","2"]})") << 422;
    // Same path as the two rows above, so the method alone decides the 405.
    QTest::newRow("career by GET") << QByteArray("GET")
                                   << "brochure/api/department-course-requirements/find-courses-departments"
                                   << QByteArray() << 405;
}

void TestContentStandIn::brochureRefusals()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    ContentStandIn server(withDepartments());
    QVERIFY(server.start());
    QNetworkAccessManager network;
    const Fetched answer = fetch(network, server.baseUrl().resolved(QUrl(path)), method, body);
    QCOMPARE(answer.status, status);
    // The envelope is checked for 404 and 422; for a 405 the status is the whole test and the body
    // is not parsed.
    if (status != 405) {
        const Json json = parseJson(answer.body);
        QCOMPARE(jsonText(json["ok"]), QByteArray("false"));
    }
}

// Every department of the shipped list has a detail with English Language and three more UTME
// subjects, each with its subject record (a department added to the list without its subjects
// in the stand-in would ask for fewer).
void TestContentStandIn::everyListedDepartmentHasItsRequirements()
{
    // The list read here is the very file the server is given, so the two cannot drift apart.
    const ContentStandIn::Options options = withDepartments();
    QFile file(options.departments);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const Json departments = parseJson(file.readAll());
    QVERIFY(departments.is_array() && !departments.empty());
    ContentStandIn server(options);
    QVERIFY(server.start());
    QNetworkAccessManager network;
    for (const Json &department : departments) {
        const qint64 id = department["id"].get<qint64>();
        const Fetched answer =
            fetch(network, server.baseUrl().resolved(QUrl(QStringLiteral("brochure/api/departments/%1/show").arg(id))));
        QCOMPARE(answer.status, 200);
        const Json detail = parseJson(answer.body);
        QCOMPARE(detail["data"]["name"], department["name"]);
        QStringList utme;
        // A requirement whose course is null or missing its record is not counted, so four UTME
        // entries with one such gap give 3 and fail below.
        for (const Json &requirement : detail["data"]["department_course_requirements"])
            if (requirement["type"] == "UTME" && requirement["course"].is_object())
                utme.append(QString::fromStdString(requirement["course"]["course_title"].get<std::string>()));
        // Both the count and the order matter: exactly four titles with English Language in front.
        // On failure the message shows the department's id and the titles found.
        QVERIFY2(utme.size() == 4 && utme.first() == QLatin1String("English Language"),
                 qPrintable(QStringLiteral("%1: %2").arg(id).arg(utme.join(QLatin1String(", ")))));
    }
}

// Supplies a main() with a QCoreApplication, which gives the network classes their event loop
// without needing a display.
QTEST_GUILESS_MAIN(TestContentStandIn)
#include "test_content_stand_in.moc"
