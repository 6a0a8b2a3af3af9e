/*
 * Checks how package, course status and user records fill in missing values and turn stored fields
 * into display text. Records are built by hand or read from a JSON fixture, then asked for logos,
 * sizes, syllabus links and defaults. Qt Test runs a slot once per row of its matching _data slot.
 * The syllabus and dummy-user tests install a local object as a shared instance and put back null
 * when they are done with it.
 */
#include "model/json/json_fields.h"
#include "model/learner/user.h"
#include "model/packages/edition_info.h"
#include "model/packages/package.h"
#include "support/random_source.h"
#include "test_registry.h"

#include <QTest>

namespace {

// Offers one link under key 1, the same number packageJson() gives its only exam content as id.
class SyllabusEdition final : public EditionInfo
{
public:
    std::map<qint64, QString> syllabusUrls() const override
    {
        return { { 1, QStringLiteral("https://edition/jamb") } };
    }
};

// The nested braces after exam_contents build a list holding one object. Keys such as
// syllabus_url, topic_mapped and related_packages are absent, so catalogueDefaults() sees what the
// reader supplies for them.
Json packageJson()
{
    return { { "id", 4 },
             { "name", "n" },
             { "identifier", "U" },
             { "has_theory", false },
             { "display_name", "d" },
             { "year_version", "2026" },
             { "exam_contents", { { { "id", 1 }, { "exam_name", "UTME" } } } } };
}

}

class TestPackageRecords : public QObject
{
    Q_OBJECT

private slots:
    void logoUrl_data()
    {
        QTest::addColumn<QVariant>("logo");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own logo wins") << QVariant(QStringLiteral("l.png")) << "U"
                                       << "l.png";
        // A QVariant holding a null QString is still valid, so logoUrl() stores an empty logo,
        // while a bare QVariant() leaves it unset. The two differ for identifier "X": empty gives
        // an empty result, unset gives the blank picture.
        QTest::newRow("empty logo, B") << QVariant(QString()) << "B"
                                       << "assets/images/exam_body/waec.png";
        QTest::newRow("P") << QVariant() << "P"
                           << "assets/images/exam_body/post_utme.jpg";
        QTest::newRow("empty logo, other") << QVariant(QString()) << "X"
                                           << "";
        QTest::newRow("no logo, other") << QVariant() << "X"
                                        << "assets/images/exam_body/blank_logo.png";
    }

    void logoUrl()
    {
        QFETCH(QVariant, logo);
        QFETCH(QString, identifier);
        QFETCH(QString, expected);
        Package p;
        if (logo.isValid())
            p.logo = logo.toString();
        p.identifier = identifier;
        QCOMPARE(p.logoUrl(), expected);
    }

    void fileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << "0 B";
        QTest::newRow("negative") << qint64(-5) << "0 B";
        QTest::newRow("500") << qint64(500) << "500.00 B";
        // The unit changes well before 1024: 500 bytes stay in B, but 512 is shown as 512 / 1024 =
        // 0.50 KB.
        QTest::newRow("512") << qint64(512) << "0.50 KB";
        QTest::newRow("1023") << qint64(1023) << "1.00 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB";
        QTest::newRow("1 MiB") << qint64(1048576) << "1.00 MB";
        // TB is the last unit, so 2^50 / 2^40 prints as 1024.00 instead of moving up again.
        QTest::newRow("2^50 stays in TB") << (qint64(1) << 50) << "1024.00 TB";
    }

    void fileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        CourseStatus s;
        s.file_size = bytes;
        QCOMPARE(s.fileSize(), expected);
        s.file_size.reset();
        QCOMPARE(s.fileSize(), QStringLiteral("0 B"));
    }

    void catalogueDefaults()
    {
        const Package p = Package::fromJson(packageJson());
        QCOMPARE(p.syllabus_url, QString());
        QVERIFY(p.topic_mapped);
        QVERIFY(p.related_packages.empty());
        QCOMPARE(p.exam_contents[0].downloadStatus, DownloadStatus::none);
        QVERIFY(p.exam_contents[0].courses.empty());
        QVERIFY(p.isForUtme() && p.showForum() && !p.isWaec());
        QVERIFY((p.exam_contents[0].preSelectedCourses() == std::vector<qint64> { 1 }));
        QVERIFY(!p.getExamContent(9));
        QCOMPARE(p.getExamContent(1)->exam_name, QStringLiteral("UTME"));

        // Each broken key gets a fresh fixture, so only one fault can cause the throw.
        Json bad = packageJson();
        bad["exam_contents"][0]["downloadStatus"] = "some";
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Package::fromJson(bad));
        bad = packageJson();
        bad.erase("year_version");
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Package::fromJson(bad));
    }

    void syllabusUrl()
    {
        Package p = Package::fromJson(packageJson());
        p.syllabus_url = QStringLiteral("own");
        QCOMPARE(p.syllabusUrl(), std::optional<QString>(QStringLiteral("own")));
        SyllabusEdition edition;
        EditionInfo::setInstance(&edition);
        QCOMPARE(p.syllabusUrl(), std::optional<QString>(QStringLiteral("https://edition/jamb")));
        // The package's own link is still set here, yet without exam contents the result is
        // nullopt while an edition is installed.
        p.exam_contents.clear();
        QCOMPARE(p.syllabusUrl(), std::nullopt);
        // The edition lives on this stack frame, so the shared pointer must not outlast it.
        EditionInfo::setInstance(nullptr);
    }

    void userJsonAndDummy()
    {
        // Null country and absent gender both take defaults, and the real id 7.9 is cut to 7.
        const User u = User::fromJson(
            { { "name", "A" }, { "phone", "1" }, { "username", "a" }, { "country", nullptr }, { "id", 7.9 } });
        QCOMPARE(u.country, QStringLiteral("Nigeria"));
        QCOMPARE(u.gender, std::optional<QString>(QStringLiteral("male")));
        QCOMPARE(u.id, std::optional<qint64>(7));
        QVERIFY(
            u.toJson().dump()
            == R"({"id":7,"username":"a","name":"A","phone":"1","email":null,"country":"Nigeria","gender":"male","type":"student","referrer":null,"regno":""})");

        SeededRandom random(5);
        RandomSource::setInstance(&random);
        const User a = User::dummy();
        const User b = User::dummy();
        RandomSource::setInstance(nullptr);
        QCOMPARE(a.name, QStringLiteral("Anonymous User"));
        // Unlike a user read from JSON, a dummy gets no default gender.
        QVERIFY(!a.gender);
        QCOMPARE(a.type, std::optional<QString>(QStringLiteral("student")));
        QCOMPARE(a.regno, std::optional<QString>(QString()));
        QVERIFY(a.email != b.email);
        QVERIFY(QRegularExpression(QStringLiteral("^1[0-8]\\d{8}@")).match(*a.email).hasMatch());
    }
};

BP_TEST_GUILESS_MAIN(TestPackageRecords)
#include "test_package_records.moc"
