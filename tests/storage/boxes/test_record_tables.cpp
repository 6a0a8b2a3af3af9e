/*
 * Drives each row of test data through one templated check. A row names a record type as text and
 * carries its JSON; the name picks an instantiation of the template from a map, since a QTest data
 * column can hold a value but not a type. The check reads the record from JSON, carries it through
 * the box codec with a registry built for that run, and compares both forms with what went in. A
 * record type is therefore covered only when it has an adapter, a map entry and at least one row.
 */
#include "test_registry.h"

#include "model/json/record_json.h"
#include "storage/boxes/record_adapters.h"

#include <QTest>

#include <functional>
#include <map>

// Each record with a field table through both of its codecs: JSON -> record -> JSON and
// box -> record -> box give back what went in, and a record carried through the box keeps every
// field its JSON holds.

namespace {

// One registry serves all the checks, so a record that nests others, such as a package with its
// exam contents, finds their adapters here too. The download status occurs in the rows only as a
// field of an exam content, so it has an adapter here but no entry in recordTableChecks.
BoxTypeRegistry recordTableTypes()
{
    BoxTypeRegistry types;
    types.add(std::make_unique<UserAdapter>());
    types.add(std::make_unique<PackageAdapter>());
    types.add(std::make_unique<SettingAdapter>());
    types.add(std::make_unique<PackageSettingAdapter>());
    types.add(std::make_unique<CenterAdapter>());
    types.add(std::make_unique<ExamContentAdapter>());
    types.add(std::make_unique<CourseStatusAdapter>());
    types.add(std::make_unique<DownloadStatusAdapter>());
    types.add(std::make_unique<RelatedPackageAdapter>());
    return types;
}

// The fields only the box keeps, set so that the box round trip covers them.
template <typename Record>
void setBoxOnlyFields(Record &)
{
}

// Must stay ahead of recordTableChecks: the User entry there instantiates the call to this
// function, and specializing a template after such a use is ill-formed.
template <>
void setBoxOnlyFields(User &user)
{
    user.localUserId = QStringLiteral("usr_5d0c8f3e-0a51-4c1e-9a57-3b4f5e6d7c8b");
    user.isBaseUser = true;
    // Three different instants, 86400000 ms (one day) apart from 2026-01-01 00:00 UTC, so that a
    // time read into the wrong field changes the re-encoded bytes.
    user.createdAt = QDateTime::fromMSecsSinceEpoch(1767225600000, Qt::UTC);
    user.updatedAt = QDateTime::fromMSecsSinceEpoch(1767312000000, Qt::UTC);
    user.lastActiveAt = QDateTime::fromMSecsSinceEpoch(1767398400000, Qt::UTC);
    // As a 64-bit value this is the positive number 4281558681; it does not fit a signed 32-bit
    // integer, so the round trip also shows that the upper bit survives.
    user.profileColor = qint64(0xff336699);
}

// Checks the JSON codec first, because the box half starts from the record it produced. A failing
// QVERIFY or QCOMPARE returns from this function and marks the current row as failed.
template <typename Record>
void checkRecordTable(const QByteArray &text)
{
    const BoxTypeRegistry types = recordTableTypes();
    const Json json = parseJson(text);

    Record record = readRecordFields<Record>(JsonReader(json));
    // Compared as text, so a dropped or added key fails, and so does a null that comes back as an
    // empty string.
    QCOMPARE(jsonText(record.toJson()), jsonText(json));

    // Set only after the JSON comparison and before encoding, so the bytes hold these fields. The
    // JSON text compared at the end must still equal the input, so they may not show up in
    // toJson().
    setBoxOnlyFields(record);
    const QByteArray bytes = encodeBoxValue(types, BoxValue::copyOfRecord(record));
    const auto fromBox = BoxReader::decode(types, bytes).template record<Record>();
    // The lines below dereference the result, so an empty one has to stop the check here.
    QVERIFY(fromBox);
    // Encoding the decoded record again stands in for a comparison field by field; hex keeps a
    // mismatch readable.
    QCOMPARE(encodeBoxValue(types, BoxValue::copyOfRecord(*fromBox)).toHex(), bytes.toHex());
    // Catches a field that the box skips both when writing and when reading: the bytes would
    // agree, but its JSON value would be lost.
    QCOMPARE(jsonText(fromBox->toJson()), jsonText(json));
}

// JSON text written with ' for " (the rows stay readable).
QByteArray recordJson(const char *text)
{
    // Replaces each apostrophe, so a value in a row cannot contain one: {'id':5} becomes {"id":5}.
    return QByteArray(text).replace('\'', '"');
}

// The keys must match the "record" column of the rows exactly, since at() throws for a name that
// is missing here.
const std::map<QString, std::function<void(const QByteArray &)>> recordTableChecks {
    { QStringLiteral("Center"), checkRecordTable<Center> },
    { QStringLiteral("User"), checkRecordTable<User> },
    { QStringLiteral("Setting"), checkRecordTable<Setting> },
    { QStringLiteral("PackageSetting"), checkRecordTable<PackageSetting> },
    { QStringLiteral("Package"), checkRecordTable<Package> },
    { QStringLiteral("ExamContent"), checkRecordTable<ExamContent> },
    { QStringLiteral("CourseStatus"), checkRecordTable<CourseStatus> },
    { QStringLiteral("RelatedPackage"), checkRecordTable<RelatedPackage> },
};

}

class TestRecordTables : public QObject
{
    Q_OBJECT

private slots:
    // Each row: a record's JSON with every key of its table, in the order the record writes them.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("center, every field")
            << QStringLiteral("Center")
            << recordJson("{'created_at':'2026-01-02 03:04:05','id':7,'name':'Bright Tutors',"
                          "'logo':'https://centre.example/logo.png','logo_file_path':'/data/centers/7.png',"
                          "'phone':'08010000000','email':'desk@centre.example','type':'tutorial',"
                          "'address':'1 Marina Road','website':'https://centre.example','can_customize':true,"
                          "'updated_at':'2026-02-03 04:05:06'}");
        // The absent values are written out as null, so the record has to write the keys back
        // rather than leave them out.
        QTest::newRow("center, only the id")
            << QStringLiteral("Center")
            << recordJson(
                   "{'created_at':null,'id':8,'name':null,'logo':null,'logo_file_path':null,'phone':null,"
                   "'email':null,'type':null,'address':null,'website':null,'can_customize':false,'updated_at':null}");
        QTest::newRow("user, every field")
            << QStringLiteral("User")
            << recordJson(
                   "{'id':12,'username':'ada','name':'Ada Obi','phone':'08020000000','email':'ada@example.com',"
                   "'country':'Ghana','gender':'female','type':'teacher','referrer':'bola','regno':'12345678AB'}");
        // The empty regno next to the null referrer checks that empty text and no value stay
        // distinct.
        QTest::newRow("user, no optional field")
            << QStringLiteral("User")
            << recordJson("{'id':null,'username':'u','name':'N','phone':'0','email':null,'country':'Nigeria',"
                          "'gender':'male','type':'student','referrer':null,'regno':''}");
        QTest::newRow("setting, every field")
            << QStringLiteral("Setting")
            << recordJson("{'active_user':3,'unique_key':'k-1','active_package':9,'is_first_launch':false}");
        QTest::newRow("setting, nothing active")
            << QStringLiteral("Setting")
            << recordJson("{'active_user':null,'unique_key':'k-2','active_package':null,'is_first_launch':true}");
        QTest::newRow("package setting, checked")
            << QStringLiteral("PackageSetting")
            << recordJson("{'package_id':9,'course_update_check_time':1767225600000}");
        QTest::newRow("package setting, never checked")
            << QStringLiteral("PackageSetting") << recordJson("{'package_id':10,'course_update_check_time':null}");
        QTest::newRow("related package")
            << QStringLiteral("RelatedPackage")
            << recordJson("{'id':4,'display_name':'WAEC','identifier':'W','logo':'https://p.example/w.png'}");
        QTest::newRow("related package, no logo")
            << QStringLiteral("RelatedPackage")
            << recordJson("{'id':5,'display_name':'NECO','identifier':'N','logo':null}");
        // The versions differ (5 and 4), so mixing up the two fields would show.
        QTest::newRow("course status")
            << QStringLiteral("CourseStatus")
            << recordJson("{'id':3,'exam_content_id':1,'course_code':'PHY','downloaded':true,'topics_count':40,"
                          "'sessions_count':12,'version':5,'installed_version':4,'isArchived':true,'file_size':1536}");
        QTest::newRow("exam content")
            << QStringLiteral("ExamContent")
            << recordJson("{'id':1,'exam_name':'UTME','fullname':'Unified Tertiary Matriculation Examination',"
                          "'courses':[{'id':3,'exam_content_id':1,'course_code':'PHY','downloaded':false,"
                          "'topics_count':40,'sessions_count':12,'version':5,'installed_version':0,'isArchived':false,"
                          "'file_size':0}],'downloadStatus':'partial'}");
        // An empty list must come back as [] and not as null.
        QTest::newRow("exam content, no subjects")
            << QStringLiteral("ExamContent")
            << recordJson("{'id':2,'exam_name':'WASSCE','fullname':null,'courses':[],'downloadStatus':'none'}");
        // The deepest row: a package holding a list of exam contents, which in turn hold a list of
        // courses, and a second list of related packages.
        QTest::newRow("package")
            << QStringLiteral("Package")
            << recordJson(
                   "{'id':8,'name':'JAMB','logo':null,'identifier':'U','exam_contents':[{'id':1,'exam_name':'UTME',"
                   "'fullname':null,'courses':[],'downloadStatus':'all'}],'has_theory':true,'display_name':'JAMB UTME',"
                   "'syllabus_url':'https://s.example/utme','topic_mapped':false,'year_version':'2026',"
                   "'related_packages':[{'id':4,'display_name':'WAEC','identifier':'W','logo':null}]}");
    }

    void roundTrips()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        recordTableChecks.at(record)(json);
    }
};

BP_TEST_GUILESS_MAIN(TestRecordTables)
#include "test_record_tables.moc"
