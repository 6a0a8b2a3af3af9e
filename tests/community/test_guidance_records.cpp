// The guidance records: what the strict readers accept and refuse, the answers' own `ok` envelope
// (only the value true is a success), the writers' key orders as golden JSON, the decoder of the
// department list and the department list the program ships.
#include "asset_folder_fixture.h"
#include "community/guidance/department.h"
#include "community/guidance/guidance_answers.h"
#include "community/guidance/guidance_state.h"
#include "community/guidance/guidance_controller.h"
#include "community/guidance/tertiary_institution.h"
#include "content/readers/file_reader_json.h"
#include "model/json/json_fields.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QSet>
#include <QtTest>

namespace {

// Lets a test hand a raw string literal straight to a record's reader.
Json parsed(const char *text)
{
    return parseJson(QByteArray(text));
}

// What reading an answer gave: its records, a failed answer (ok not true) or an unreadable one.
enum class Outcome { Success, NotOk, Unreadable };

// The defaults describe an answer that could not be read. A reader that throws does so before
// either number or outcome is assigned, so records is still -1, which is what the unreadable rows
// carry.
struct Read
{
    Outcome outcome = Outcome::Unreadable;
    // Kept at -1 so that an unread answer differs from one read with no records, which gives 0.
    int records = -1;
    // Filled from the JsonTypeError and left empty when the answer was read.
    QString failedKey;
};

// Picks the reader by kind and reduces its answer to a Read; a kind other than "detail" or
// "institutes" is read as a career answer. Only JsonTypeError becomes an outcome, and other
// exceptions leave the function.
Read readAnswer(const QString &kind, const QByteArray &text)
{
    Read read;
    try {
        const Json json = parseJson(text);
        if (kind == QLatin1String("detail")) {
            const DepartmentInfo answer = DepartmentInfo::fromJson(json);
            read.outcome = answer.isOk() ? Outcome::Success : Outcome::NotOk;
            // The detail answer holds one optional department instead of a list, so its count is 1
            // or 0.
            read.records = answer.data ? 1 : 0;
        } else if (kind == QLatin1String("institutes")) {
            const InstituteOfferingModel answer = InstituteOfferingModel::fromJson(json);
            read.outcome = answer.isOk() ? Outcome::Success : Outcome::NotOk;
            // Missing data and an empty list both count as 0. The count is taken whatever isOk()
            // says, so a failed answer can still report records.
            read.records = answer.data ? int(answer.data->size()) : 0;
        } else {
            const CareerGuideData answer = CareerGuideData::fromJson(json);
            read.outcome = answer.isOk() ? Outcome::Success : Outcome::NotOk;
            read.records = answer.data ? int(answer.data->size()) : 0;
        }
    } catch (const JsonTypeError &error) {
        read.outcome = Outcome::Unreadable;
        read.failedKey = error.key();
    }
    return read;
}

} // namespace

// Makes the enum known to Qt's meta-type system, through which QTest stores column values. The
// macro belongs at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(Outcome)

class TestGuidanceRecords : public QObject
{
    Q_OBJECT

private slots:
    void departmentWithRequiredKeysOnly();
    void requiredKeys_data();
    void requiredKeys();
    void requirementKeepsItsType();
    void emptyInstitution();
    void answers_data();
    void answers();
    void writers_data();
    void writers();
    void departmentList_data();
    void departmentList();
    void shippedDepartmentList();
};

// A department with only its three required keys, its id written as a real.
void TestGuidanceRecords::departmentWithRequiredKeysOnly()
{
    const Department department = Department::fromJson(parsed(R"({"id": 7.0, "name": "Law", "faculty_id": 2})"));
    // A real with no fraction is accepted as an integer: 7.0 reads as 7.
    QCOMPARE(department.id, 7);
    QCOMPARE(department.name, QStringLiteral("Law"));
    QCOMPARE(department.faculty_id, 2);
    // An absent optional key leaves its field unset, with no default put in its place.
    QVERIFY(!department.description);
    QVERIFY(!department.faculty);
    QVERIFY(!department.department_course_requirements);
    QVERIFY(!department.created_at);
}

// Each reader refuses a required key that is missing, null or of the wrong kind, naming it.
void TestGuidanceRecords::requiredKeys_data()
{
    // The record column picks the reader in requiredKeys(), and key is the name the thrown error
    // must carry.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    QTest::newRow("department without name") << "department" << QByteArray(R"({"id": 3, "faculty_id": 1})") << "name";
    QTest::newRow("department with null name")
        << "department" << QByteArray(R"({"id": 3, "name": null, "faculty_id": 1})") << "name";
    // Text is not converted to a number, even when it holds only digits.
    QTest::newRow("department id as text")
        << "department" << QByteArray(R"({"id": "3", "name": "Law", "faculty_id": 1})") << "id";
    QTest::newRow("department without faculty_id")
        << "department" << QByteArray(R"({"id": 3, "name": "Law"})") << "faculty_id";
    QTest::newRow("faculty without id") << "faculty" << QByteArray(R"({"name": "Faculty of Law"})") << "id";
    QTest::newRow("requirement without type")
        << "requirement" << QByteArray(R"({"id": 1, "department_id": 3, "course_id": 8})") << "type";
    // The key may be absent, as in requirementKeepsItsType(), but a value that is present has to
    // be a boolean, and the number 1 is not taken for true.
    QTest::newRow("requirement with a flag given as 1")
        << "requirement"
        << QByteArray(R"({"id": 1, "department_id": 3, "course_id": 8, "type": "UTME", "is_required": 1})")
        << "is_required";
    // The failure lies in the nested course, and the error names that inner key, course_code, with
    // no mention of the outer key, course.
    QTest::newRow("requirement whose course has no code")
        << "requirement"
        << QByteArray(R"({"id": 1, "department_id": 3, "course_id": 8, "type": "UTME", "course": {"id": 8}})")
        << "course_code";
    QTest::newRow("offering without tertiary_institution_id")
        << "offering" << QByteArray(R"({"id": 1, "department_id": 3})") << "tertiary_institution_id";
    // A cut-off mark may be left out, as other offerings here show, yet once present it must be a
    // number: "200" is refused, not converted.
    QTest::newRow("offering with a cut-off mark as text")
        << "offering"
        << QByteArray(R"({"id": 1, "tertiary_institution_id": 4, "department_id": 3, "cut_off_mark": "200"})")
        << "cut_off_mark";
    // An institution has no required keys, so the only way to make its reader refuse an object is
    // a value of the wrong kind.
    QTest::newRow("institution whose state is a number") << "institution" << QByteArray(R"({"state": 25})") << "state";
}

void TestGuidanceRecords::requiredKeys()
{
    QFETCH(QString, record);
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    // Parsed before the try block, so the error caught below can come only from the record's
    // reader.
    const Json value = parseJson(json);
    try {
        if (record == QLatin1String("department"))
            Department::fromJson(value);
        else if (record == QLatin1String("faculty"))
            Faculty::fromJson(value);
        else if (record == QLatin1String("requirement"))
            DepartmentCourseRequirement::fromJson(value);
        else if (record == QLatin1String("offering"))
            TertiaryInstitutionDepartment::fromJson(value);
        else
            TertiaryInstitution::fromJson(value);
        // Reached only when the chosen reader threw nothing, which means it accepted a record it
        // had to refuse.
        QFAIL("the record was read");
    } catch (const JsonTypeError &error) {
        QCOMPARE(error.key(), key);
    }
}

// The type of a requirement is kept as the server wrote it: "utme" is neither "UTME" nor
// "SSCE", and which section shows it is the pages' matter.
void TestGuidanceRecords::requirementKeepsItsType()
{
    const DepartmentCourseRequirement requirement = DepartmentCourseRequirement::fromJson(
        parsed(R"({"id": 4, "department_id": 3, "course_id": 8.0, "type": "utme"})"));
    QCOMPARE(requirement.type, QStringLiteral("utme"));
    QCOMPARE(requirement.course_id, 8);
    QVERIFY(!requirement.course);
    QVERIFY(!requirement.is_required);
}

// Every key of an institution is optional.
void TestGuidanceRecords::emptyInstitution()
{
    // An empty object is still a readable institution; the writer then puts out all eight keys
    // with null for the unset ones, instead of leaving them out.
    const TertiaryInstitution institution = TertiaryInstitution::fromJson(Json::object());
    QVERIFY(!institution.id);
    QVERIFY(!institution.name);
    QVERIFY(!institution.website);
    QCOMPARE(
        jsonText(institution.toJson()),
        QByteArray(
            R"({"id":null,"name":null,"type":null,"ownership":null,"state":null,"address":null,"email":null,"website":null})"));
}

// The three answers: only `ok` true is a success; one bad element fails the whole answer.
void TestGuidanceRecords::answers_data()
{
    // The records column counts what was decoded even for a failed answer. In unreadable rows it
    // is -1 and answers() compares failedKey in its place.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("failedKey");
    // Shared by the rows below, which join it between raw string pieces; the pieces on either side
    // must supply the enclosing brackets and braces.
    const QByteArray law = R"({"id": 14, "name": "Law", "faculty_id": 3})";
    QTest::newRow("career: ok false") << "career" << QByteArray(R"({"ok": false, "data": []})") << Outcome::NotOk << 0
                                      << "";
    // A missing ok does not stop the decoding: the one department is read and counted, yet the
    // answer is not a success. The next row shows the same for null, with two departments.
    QTest::newRow("career: no ok") << "career" << QByteArray(R"({"data": [)" + law + "]}") << Outcome::NotOk << 1 << "";
    QTest::newRow("career: ok null with full data")
        << "career" << QByteArray(R"({"ok": null, "data": [)" + law + "," + law + "]}") << Outcome::NotOk << 2 << "";
    QTest::newRow("career: ok true, empty data")
        << "career" << QByteArray(R"({"ok": true, "data": []})") << Outcome::Success << 0 << "";
    QTest::newRow("career: ok true, two departments")
        << "career" << QByteArray(R"({"ok": true, "data": [)" + law + "," + law + "]}") << Outcome::Success << 2 << "";
    // The first department is good and the second lacks its name, so no partial list comes back.
    // The error gives the bare key, "name", without the position of the element.
    QTest::newRow("career: a department without name")
        << "career" << QByteArray(R"({"ok": true, "data": [)" + law + R"(, {"id": 2, "faculty_id": 3}]})")
        << Outcome::Unreadable << -1 << "name";
    // The text "true" is a wrong type, so the answer is unreadable. Only false, null or a missing
    // ok lead to the milder NotOk.
    QTest::newRow("career: ok as text") << "career" << QByteArray(R"({"ok": "true", "data": []})")
                                        << Outcome::Unreadable << -1 << "ok";
    QTest::newRow("career: data an object")
        << "career" << QByteArray(R"({"ok": true, "data": {}})") << Outcome::Unreadable << -1 << "data";
    // A null element has no key of its own, so the error names its place in the list, counted from
    // 0.
    QTest::newRow("career: a null element")
        << "career" << QByteArray(R"({"ok": true, "data": [null]})") << Outcome::Unreadable << -1 << "data[0]";
    QTest::newRow("institutes: ok true, empty data")
        << "institutes" << QByteArray(R"({"ok": true, "data": []})") << Outcome::Success << 0 << "";
    // The nested institution is an empty object and still passes, because none of its keys is
    // required; the offering counts as one record.
    QTest::newRow("institutes: an offering of an institution with no keys")
        << "institutes"
        << QByteArray(
               R"({"ok": true, "data": [{"id": 9, "tertiary_institution_id": 4, "department_id": 14, "tertiary_institution": {}}]})")
        << Outcome::Success << 1 << "";
    QTest::newRow("institutes: an offering without institution id")
        << "institutes" << QByteArray(R"({"ok": true, "data": [{"id": 9, "department_id": 14}]})")
        << Outcome::Unreadable << -1 << "tertiary_institution_id";
    QTest::newRow("institutes: ok false")
        << "institutes" << QByteArray(R"({"ok": false})") << Outcome::NotOk << 0 << "";
    QTest::newRow("detail: ok true") << "detail" << QByteArray(R"({"ok": true, "data": )" + law + "}")
                                     << Outcome::Success << 1 << "";
    // Success speaks for ok alone: data may be missing, so a caller has to check it before using
    // the department.
    QTest::newRow("detail: ok true without data")
        << "detail" << QByteArray(R"({"ok": true})") << Outcome::Success << 0 << "";
    QTest::newRow("detail: missing ok") << "detail" << QByteArray(R"({"data": )" + law + "}") << Outcome::NotOk << 1
                                        << "";
    // The raw string ends after the empty list, and the appended brace closes the object, so the
    // text is valid JSON and only the kind of data is wrong.
    QTest::newRow("detail: a list for data")
        << "detail" << QByteArray(R"({"ok": true, "data": [])") + "}" << Outcome::Unreadable << -1 << "data";
    // With no key to blame, the error carries the name of the record type being read.
    QTest::newRow("detail: not an object")
        << "detail" << QByteArray("[]") << Outcome::Unreadable << -1 << "DepartmentInfo";
}

void TestGuidanceRecords::answers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(Outcome, outcome);
    QFETCH(int, records);
    QFETCH(QString, failedKey);
    const Read read = readAnswer(kind, json);
    QCOMPARE(int(read.outcome), int(outcome));
    // An unreadable answer has no count worth comparing, so the key is checked there and the count
    // everywhere else.
    if (outcome == Outcome::Unreadable)
        QCOMPARE(read.failedKey, failedKey);
    else
        QCOMPARE(read.records, records);
}

// The writers' key orders, nested records written as the records themselves, and what they
// write reads back to the same JSON.
void TestGuidanceRecords::writers_data()
{
    // The inputs list their keys in another order than the golden text, so a match shows that the
    // order comes from the writer and not from the input.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("golden");
    // Covers three levels of nesting. The faculty id 3.0 comes out as 3, and most absent keys are
    // written as null, but the course's topics_count, sessions_count and version come out as 0.
    QTest::newRow("department with faculty and a requirement")
        << "department"
        << QByteArray(
               R"({"department_course_requirements": [{"course": {"course_code": "English", "id": 1, "course_title": "English Language"}, "is_required": true, "type": "UTME", "course_id": 1, "department_id": 14, "id": 1401, "created_at": "2026-09-01 08:00:00"}], "faculty": {"name": "Faculty of Law", "id": 3.0, "exam_content_id": 1}, "faculty_id": 3, "name": "Law", "id": 14, "description": "Studies law.", "created_at": "2026-09-01 08:00:00"})")
        << QByteArray(
               R"({"created_at":"2026-09-01 08:00:00","id":14,"name":"Law","description":"Studies law.","faculty_id":3,)"
               R"("faculty":{"created_at":null,"id":3,"exam_content_id":1,"name":"Faculty of Law","description":null},)"
               R"("department_course_requirements":[{"created_at":"2026-09-01 08:00:00","id":1401,"tertiary_institution_id":null,)"
               R"("department_id":14,"course_id":1,"type":"UTME","is_required":true,)"
               R"("course":{"created_at":null,"id":1,"exam_content_id":null,"course_code":"English","course_title":"English Language",)"
               R"("description":null,"syllabus":null,"topics_count":0,"sessions_count":0,"course_sessions":null,"topics":null,"version":0}}]})");
    // An absent nested record or list is written as null, not as an empty object or array.
    QTest::newRow("department with required keys only")
        << "department" << QByteArray(R"({"name": "Law", "faculty_id": 3, "id": 14})")
        << QByteArray(
               R"({"created_at":null,"id":14,"name":"Law","description":null,"faculty_id":3,"faculty":null,"department_course_requirements":null})");
    // The whole real 280.0 is written as 280, and the nested institution gets its own key order,
    // with null for each key the input left out.
    QTest::newRow("offering with its institution")
        << "offering"
        << QByteArray(
               R"({"tertiary_institution": {"website": "https://ekofu.edu.example", "state": "LAGOS", "name": "Eko Federal University", "id": 101}, "comment": "Post-UTME screening required", "cut_off_mark": 280.0, "department_id": 1, "tertiary_institution_id": 101, "id": 101001})")
        << QByteArray(
               R"({"created_at":null,"id":101001,"tertiary_institution_id":101,"department_id":1,"cut_off_mark":280,)"
               R"("comment":"Post-UTME screening required","tertiary_institution":{"id":101,"name":"Eko Federal University",)"
               R"("type":null,"ownership":null,"state":"LAGOS","address":null,"email":null,"website":"https://ekofu.edu.example"}})");
    QTest::newRow("career answer")
        << "career" << QByteArray(R"({"data": [{"faculty_id": 3, "name": "Law", "id": 14}], "ok": true})")
        << QByteArray(R"({"ok":true,"data":[{"created_at":null,"id":14,"name":"Law","description":null,)"
                      R"("faculty_id":3,"faculty":null,"department_course_requirements":null}]})");
    // A missing ok is written as null, not false, so the difference between unanswered and refused
    // survives the writing.
    QTest::newRow("institutes answer without ok")
        << "institutes" << QByteArray(R"({"data": []})") << QByteArray(R"({"ok":null,"data":[]})");
    QTest::newRow("detail answer") << "detail" << QByteArray(R"({"data": null, "ok": false})")
                                   << QByteArray(R"({"ok":false,"data":null})");
}

void TestGuidanceRecords::writers()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, golden);
    // Reads the JSON into its record and writes it out again; a kind not named in the tests below
    // goes through DepartmentInfo, which serves the "detail" row.
    const auto write = [&kind](const Json &json) {
        if (kind == QLatin1String("department"))
            return Department::fromJson(json).toJson();
        if (kind == QLatin1String("offering"))
            return TertiaryInstitutionDepartment::fromJson(json).toJson();
        if (kind == QLatin1String("career"))
            return CareerGuideData::fromJson(json).toJson();
        if (kind == QLatin1String("institutes"))
            return InstituteOfferingModel::fromJson(json).toJson();
        return DepartmentInfo::fromJson(json).toJson();
    };
    const Json written = write(parseJson(input));
    QCOMPARE(jsonText(written), golden);
    // The second pass reads the writer's own output, so the nulls written for absent optional keys
    // must be accepted by the readers and come out as null again.
    QCOMPARE(jsonText(write(written)), golden);
}

// The decoder of the department list: an array of department objects, nothing else.
void TestGuidanceRecords::departmentList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("error"); // "format", "type" or empty
    // Neither the ids (9, then 2) nor the names are in ascending order, so a decoder that sorted
    // the list would fail here.
    QTest::newRow("two, in array order")
        << R"([{"id": 9, "name": "Zoology", "faculty_id": 5}, {"id": 2, "name": "Anatomy", "faculty_id": 1}])"
        << QStringList { "Zoology", "Anatomy" } << "";
    QTest::newRow("empty array") << "[]" << QStringList() << "";
    QTest::newRow("not JSON") << "[{\"id\": 1," << QStringList() << "format";
    // Valid JSON, but not an array: this counts as a format error, like broken JSON. The next rows
    // show that a bad element inside an array is a type error.
    QTest::newRow("an object") << R"({"id": 1, "name": "Law", "faculty_id": 3})" << QStringList() << "format";
    QTest::newRow("an element that is a number")
        << R"([{"id": 1, "name": "Law", "faculty_id": 3}, 4])" << QStringList() << "type";
    QTest::newRow("an element without faculty_id") << R"([{"id": 1, "name": "Law"}])" << QStringList() << "type";
    QTest::newRow("empty text") << "" << QStringList() << "format";
}

void TestGuidanceRecords::departmentList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, error);
    try {
        const std::vector<Department> departments = ParseToModel::departmentModelFromJson(text);
        // Reached only when nothing was thrown, so a row that expects an error fails here instead
        // of passing unnoticed.
        QVERIFY2(error.isEmpty(), "the list was read");
        QStringList read;
        for (const Department &department : departments)
            read.append(department.name);
        QCOMPARE(read, names);
    } catch (const JsonFormatError &) {
        // Also catches a row that expected success: its error column is empty and does not equal
        // "format".
        QCOMPARE(error, QStringLiteral("format"));
    } catch (const JsonTypeError &) {
        QCOMPARE(error, QStringLiteral("type"));
    }
}

// The department list the program ships, loaded as the guidance pages load it: plain JSON
// that decodes whole; every department has an id, a name and a faculty; ids and names are
// unique (the department search tells items apart by name).
void TestGuidanceRecords::shippedDepartmentList()
{
    // Must come before getFile(), which loads from the folder in use. BP_BUILD_DIR has to be set
    // in the environment, since an unset variable would leave the path as just "/data".
    useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
    const QString text = GuidanceState::getFile();
    // Called before the first check because a failing QVERIFY returns from the function at once
    // and would skip a call placed further down.
    useAssetFolder(QString());
    // The same text is kept in two forms: the raw JSON shows which keys are really written, the
    // decoded list gives their values.
    const Json raw = parseJson(text);
    const std::vector<Department> departments = ParseToModel::departmentModelFromJson(text);
    // The loop below would pass without checking anything on an empty list.
    QVERIFY(!departments.empty());
    QSet<qint64> ids;
    QSet<QString> names;
    // One index walks both forms, which relies on the decoder keeping the array order: raw[i] and
    // departments[i] are the same department.
    for (std::size_t i = 0; i < departments.size(); ++i) {
        const Department &department = departments[i];
        QVERIFY2(raw[i].contains("id") && raw[i].contains("name") && raw[i].contains("faculty_id"),
                 qPrintable(department.name));
        QVERIFY(department.id > 0);
        QVERIFY(department.faculty_id > 0);
        // Trimmed first, so a name made only of spaces is refused too.
        QVERIFY(!department.name.trimmed().isEmpty());
        QVERIFY2(!ids.contains(department.id), qPrintable(QStringLiteral("id %1 twice").arg(department.id)));
        // Names are compared exactly as written, including case and surrounding spaces.
        QVERIFY2(!names.contains(department.name), qPrintable(department.name + QStringLiteral(" twice")));
        // Added only after both lookups; inserted earlier, each department would be found as its
        // own duplicate.
        ids.insert(department.id);
        names.insert(department.name);
    }
}

BP_TEST_GUILESS_MAIN(TestGuidanceRecords)
#include "test_guidance_records.moc"
