// The guidance state and its three requests against the stand-in content server on 127.0.0.1:
// the paths and the body sent, what is stored and signalled after an answer, what the learner is
// told when an answer fails in each way (and that nothing is said after a success), that a step
// closed before its answer opens nothing, and the one load of the department list.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "community_fixtures.h"
#include "memory_package_stores.h"
#include "content_stand_in.h"
#include "community/guidance/guidance_state.h"
#include "community/guidance/guidance_controller.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/state/app_state.h"
#include "core/util/message_service.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "support/asset_folder.h"
#include "support/async.h"
#include "test_registry.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// Scripted answers are set and recorded bodies are looked up under this path, so it has to equal
// the path the career request really uses. If the two drift apart, careerGuide finds no body and
// the scripted failures are never served.
const QString kFindPath = QStringLiteral("/brochure/api/department-course-requirements/find-courses-departments");

// The stand-in content server as the program's content server, the program's assets, an active
// package (exam content 1) whose preferred subjects the test sets, and the messages shown.
class GuidanceRequestRig
{
public:
    GuidanceRequestRig()
        : server(options())
        , messages(&MessageService::instance(), &MessageService::messageRequested)
    {
        QVERIFY(server.start());
        // The address is asked for only after start has succeeded, and the override has to be in
        // place before a test continues a step.
        pointAt(server.baseUrl().toString());
        useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data"));
        auto package = std::make_shared<Package>();
        package->id = 1;
        package->name = QStringLiteral("utme");
        ExamContent examContent;
        // This id is the key 1 under which prefer files the subjects. Change the two together.
        examContent.id = 1;
        package->exam_contents.push_back(examContent);
        appState.package = package;
        // The program-wide instance is now a plain pointer to a member of this rig, which is why
        // the destructor takes it back.
        AppState::setInstance(&appState);
    }
    // A destructor body runs before the members are destroyed, so the app state is still alive
    // while the program-wide pointer to it is cleared. The asset folder and the server override
    // are also put back, so the next test or data row does not inherit them, including the refused
    // address that failures sets.
    ~GuidanceRequestRig()
    {
        AppState::setInstance(nullptr);
        useAssetFolder(QString());
        AppSettings::resetServerOverrides();
    }
    // A copy would run the destructor a second time and clear the program-wide settings while the
    // first rig still needs them.
    GuidanceRequestRig(const GuidanceRequestRig &) = delete;
    GuidanceRequestRig &operator=(const GuidanceRequestRig &) = delete;

    static ContentStandIn::Options options()
    {
        const QString source = qEnvironmentVariable("BP_SOURCE_DIR");
        ContentStandIn::Options options { source + QStringLiteral("/assets/json/all_packages.json"), QString() };
        options.departments = source + QStringLiteral("/assets/content/gc_content/departments.json");
        // The tests check paths, bodies and request counts afterwards, so the server is told to
        // keep what it receives.
        options.keepRequests = true;
        return options;
    }

    static void pointAt(const QString &base)
    {
        AppSettings::resetServerOverrides();
        AppSettings::applyArguments({ QStringLiteral("--content-server"), base });
    }

    // An address on 127.0.0.1 where nothing listens.
    static QString refusedAddress()
    {
        // Listening on port 0 lets the system pick a free port, and closing the probe frees it
        // again, so a connection to it is refused. The number is read before close because a
        // QTcpServer that is not listening reports port 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

    // Replaces the whole list for exam content 1. It has to be called before the career step is
    // continued, since that step takes its subjects from here.
    void prefer(SubjectChoices subjects) { stores.subjects[1] = std::move(subjects); }

    // Gives each request as method, blank and target, for example "GET
    // /brochure/api/departments/12/show", in the order the server lists them. Probes are left out,
    // so a test can probe the server and still expect an empty list.
    QStringList paths() const
    {
        QStringList paths;
        for (const StandInServer::Request &request : requestsBesidesProbes(server.requests()))
            paths.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + QString::fromUtf8(request.target));
        return paths;
    }

    // Each recorded emission carries a map as its first argument, and the text is under "message".
    // The spy starts with the rig, so only messages emitted from then on are listed, and comparing
    // with an empty list means that nothing at all was said.
    QStringList shown() const
    {
        QStringList texts;
        for (const QList<QVariant> &message : messages)
            texts.append(message.first().toMap().value(QStringLiteral("message")).toString());
        return texts;
    }

    // Members are destroyed in reverse order: the spy first, then the app state and the server,
    // and the stores last.
    MemoryPackageStores stores;
    ContentStandIn server;
    AppState appState;
    QSignalSpy messages;
};

// Keeps the order given and drops no duplicates. The ids stay text here, as in the preferences;
// careerGuide checks that "1" to "4" leave as the numbers 1 to 4.
SubjectChoices subjects(std::initializer_list<std::pair<const char *, const char *>> list)
{
    SubjectChoices choices;
    for (const auto &[id, title] : list)
        choices.emplace_back(QString::fromLatin1(id), QString::fromLatin1(title));
    return choices;
}

// Exactly four entries, the one count the career step accepts. It is built by the function above
// during static initialisation, so it has to stay below it.
const SubjectChoices kSciences =
    subjects({ { "1", "English Language" }, { "2", "Mathematics" }, { "3", "Physics" }, { "4", "Chemistry" } });

// Returns the first match, or 0 when no department has that name. Since select ignores an id that
// is not in the list, a misspelt name would leave the state without a choice rather than fail
// here.
qint64 idOf(const GuidanceState &state, const QString &name)
{
    for (const Department &department : state.allDepartments())
        if (department.name == name)
            return department.id;
    return 0;
}

// The order is kept, so comparing the result with a list checks the sequence as well as the names.
QStringList namesOf(const std::vector<Department> &departments)
{
    QStringList names;
    for (const Department &department : departments)
        names.append(department.name);
    return names;
}

// Runs one step's continue action and waits until its request has ended (the loading flag has
// gone up and down again).
void continueStep(GuidanceController &controller, const QString &step)
{
    // The spy is attached before the action, otherwise the rise of the loading flag could be
    // missed and the count would never reach 2. Any text other than the first two names runs the
    // career step, so a misspelt name does not fail by itself. Tests that expect a refusal before
    // sending call the controller directly instead of coming here.
    GuidanceState *state = controller.state();
    QSignalSpy loading(state, &GuidanceState::loadingChanged);
    if (step == QLatin1String("school finder"))
        controller.continueSchoolFinder();
    else if (step == QLatin1String("department guidance"))
        controller.continueDepartmentGuidance();
    else
        controller.continueCareer();
    QTRY_COMPARE_WITH_TIMEOUT(loading.count(), 2, 10000);
    QVERIFY(!state->loading());
}

} // namespace

// Lets careerNeedsFourSubjects_data carry SubjectChoices in a table column, which stores values as
// QVariant. The macro has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(SubjectChoices)

class TestGuidanceRequests : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row as well as before each test function. MessageService
    // is a single instance for the whole run, so text shown by an earlier row could otherwise
    // still be there.
    void init() { MessageService::instance().showGlobal(QString()); }

    // The institutions of a category offering a department, asked on the department's path with
    // the category unchanged; the answer, empty or not, is stored and signalled.
    void schoolFinder_data()
    {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("institutions");
        // The two rows without institutions are successful answers too: the test still expects one
        // ready signal and no message for them.
        QTest::newRow("Computer Engineering at colleges of education: none") << "Computer Engineering"
                                                                             << "college-of-education" << QStringList();
        QTest::newRow("Law at monotechnics: none") << "Law"
                                                   << "monotechnic" << QStringList();
        // The names are compared as a list, so they have to stand in the order in which the server
        // answers.
        QTest::newRow("Medicine at universities")
            << "Medicine"
            << "university"
            << QStringList { "Eko Federal University", "Oluyole State University", "Sahel Federal University" };
        QTest::newRow("Nursing Science at colleges of health sciences")
            << "Nursing Science"
            << "college-of-health-sciences"
            << QStringList { "Ondo College of Health Technology", "Rayfield College of Health Sciences" };
    }

    void schoolFinder()
    {
        QFETCH(QString, department);
        QFETCH(QString, category);
        QFETCH(QStringList, institutions);
        GuidanceRequestRig rig;
        GuidanceState state;
        const qint64 id = idOf(state, department);
        // Without this check a renamed department would give id 0, select would choose nothing,
        // and the test would fail later as a timeout that hides the cause.
        QVERIFY(id != 0);
        state.select(id);
        state.changeSchoolCategory(category);
        GuidanceController controller;
        controller.setState(&state);
        // Attached before the step runs, since the signal has already been sent by the time
        // continueStep returns.
        QSignalSpy ready(&controller, &GuidanceController::instituteOfferingsReady);

        continueStep(controller, QStringLiteral("school finder"));

        QCOMPARE(rig.paths(),
                 QStringList { QStringLiteral("GET /brochure/api/departments/%1/tertiary-institution-departments/%2")
                                   .arg(id)
                                   .arg(category) });
        QCOMPARE(ready.count(), 1);
        QStringList stored;
        // Each offering has to belong to the department asked for. One without an institution or
        // name adds an empty text, so it shows up as a difference in the comparison below instead
        // of being skipped.
        for (const TertiaryInstitutionDepartment &offering : state.instituteOfferings()) {
            QCOMPARE(offering.department_id, id);
            stored.append(offering.tertiary_institution ? offering.tertiary_institution->name.value_or(QString())
                                                        : QString());
        }
        QCOMPARE(stored, institutions);
        // The list handed to QML is separate from the records, so its length is checked on its
        // own.
        QCOMPARE(state.instituteOfferingItems().size(), institutions.size());
        QCOMPARE(rig.shown(), QStringList());
    }

    // Department 12 and the category "college-of-education" give exactly this path.
    void pathOfDepartmentTwelve()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        state.select(12);
        // An unknown id would leave the state without a choice, so this also shows that the
        // shipped list contains department 12.
        QCOMPARE(state.selectedDepartment()->id, 12);
        state.changeSchoolCategory(QStringLiteral("college-of-education"));
        GuidanceController controller;
        controller.setState(&state);
        continueStep(controller, QStringLiteral("school finder"));
        QCOMPARE(
            rig.paths(),
            QStringList { "GET /brochure/api/departments/12/tertiary-institution-departments/college-of-education" });
    }

    // The department detail: its path, the stored record with both kinds of requirement.
    void departmentGuidance()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        state.select(idOf(state, QStringLiteral("Medicine")));
        const qint64 id = state.selectedDepartment()->id;
        GuidanceController controller;
        controller.setState(&state);
        QSignalSpy ready(&controller, &GuidanceController::departmentInfoReady);

        continueStep(controller, QStringLiteral("department guidance"));

        // The selected id goes into the path; for id 12 it would be
        // /brochure/api/departments/12/show.
        QCOMPARE(rig.paths(), QStringList { QStringLiteral("GET /brochure/api/departments/%1/show").arg(id) });
        QCOMPARE(ready.count(), 1);
        const std::optional<Department> &info = state.departmentInfo();
        QVERIFY(info);
        QCOMPARE(info->name, QStringLiteral("Medicine"));
        QVERIFY(info->faculty);
        QVERIFY(info->department_course_requirements);
        QStringList utme;
        QStringList ssce;
        // Requirements of type "UTME" go to the first list and all others to the second, so a
        // record of an unexpected type would show up as a wrong count of five below.
        for (const DepartmentCourseRequirement &requirement : *info->department_course_requirements)
            (requirement.type == QLatin1String("UTME") ? utme : ssce)
                .append(requirement.course->course_title.value_or(QString()));
        QCOMPARE(utme, (QStringList { "English Language", "Biology", "Chemistry", "Physics" }));
        QCOMPARE(ssce.size(), 5);
        // The map is what QML reads, so it has to describe the same record as the typed value
        // checked above.
        QCOMPARE(state.departmentInfoMap().value(QStringLiteral("name")).toString(), QStringLiteral("Medicine"));
        QCOMPARE(rig.shown(), QStringList());
    }

    // The career guide sends the four preferred subjects' ids, stores them as the chosen
    // subjects and the departments answered; nothing is said on success, whatever the app-wide
    // envelope keys of the answer say.
    void careerGuide_data()
    {
        QTest::addColumn<QByteArray>("scripted"); // empty: the stand-in's own answer
        QTest::addColumn<QStringList>("departments");
        QTest::newRow("the stand-in's matches") << QByteArray()
                                                << QStringList { "Chemical Engineering",
                                                                 "Civil Engineering",
                                                                 "Computer Engineering",
                                                                 "Computer Science",
                                                                 "Electrical and Electronics Engineering",
                                                                 "Geology",
                                                                 "Industrial Chemistry",
                                                                 "Mathematics",
                                                                 "Mechanical Engineering",
                                                                 "Petroleum Engineering",
                                                                 "Physics" };
        // Only "ok" decides here: "success" is false and a message is present, yet the one
        // department is stored and nothing is shown.
        QTest::newRow("ok true beside success false and a message") << QByteArray(
            R"({"success": false, "message": "ignored", "ok": true, "data": [{"id": 14, "name": "Law", "faculty_id": 3}]})")
                                                                    << QStringList { "Law" };
        // An empty list under "data" is a valid answer. It differs from a missing "data", which
        // failures_data expects to be reported.
        QTest::newRow("ok true, no departments") << QByteArray(R"({"ok": true, "data": []})") << QStringList();
    }

    void careerGuide()
    {
        QFETCH(QByteArray, scripted);
        QFETCH(QStringList, departments);
        GuidanceRequestRig rig;
        if (!scripted.isEmpty())
            rig.server.answerWith(kFindPath, jsonAnswer(200, scripted));
        rig.prefer(kSciences);
        GuidanceState state;
        GuidanceController controller;
        controller.setState(&state);
        QSignalSpy ready(&controller, &GuidanceController::careerDepartmentsReady);

        continueStep(controller, QStringLiteral("career"));

        // Exactly one body also shows that the career step sent its request once.
        const QList<QByteArray> bodies = rig.server.bodiesFor(kFindPath);
        QCOMPARE(bodies.size(), 1);
        const Json body = parseJson(bodies.first());
        QCOMPARE(jsonText(body["course_ids"]), QByteArray("[1,2,3,4]"));
        // Collects the keys in the order the parsed object gives them. The expected order is not
        // alphabetical, so the check relies on Json keeping keys as they were written, and an
        // additional key would fail it too.
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, (QStringList { "course_ids", "partner", "app_version" }));

        QCOMPARE(ready.count(), 1);
        QCOMPARE(namesOf(state.departmentsOfferings()), departments);
        QCOMPARE(rig.shown(), QStringList());
        // A preferred subject has only an id and a title, so the title is expected as both course
        // code and course title. The id has become a number, and the order is that of the
        // preferences.
        QCOMPARE(state.chosenSubjectItems(),
                 (QVariantList {
                     QVariantMap {
                         { "id", 1 }, { "course_code", "English Language" }, { "course_title", "English Language" } },
                     QVariantMap { { "id", 2 }, { "course_code", "Mathematics" }, { "course_title", "Mathematics" } },
                     QVariantMap { { "id", 3 }, { "course_code", "Physics" }, { "course_title", "Physics" } },
                     QVariantMap { { "id", 4 }, { "course_code", "Chemistry" }, { "course_title", "Chemistry" } } }));
    }

    // Anything but four preferred subjects (or no package at all) is refused before sending.
    void careerNeedsFourSubjects_data()
    {
        QTest::addColumn<SubjectChoices>("preferred");
        QTest::addColumn<bool>("package");
        // Three and five sit directly on either side of the accepted count, so a check for "at
        // least" or "at most" four would fail one of these rows.
        QTest::newRow("three") << subjects({ { "1", "English Language" }, { "2", "Mathematics" }, { "3", "Physics" } })
                               << true;
        QTest::newRow("five") << subjects({ { "1", "English Language" },
                                            { "2", "Mathematics" },
                                            { "3", "Physics" },
                                            { "4", "Chemistry" },
                                            { "5", "Biology" } })
                              << true;
        QTest::newRow("none") << SubjectChoices() << true;
        // The subjects alone would be accepted here, so the refusal can only come from the missing
        // package.
        QTest::newRow("four, but no active package") << kSciences << false;
    }

    void careerNeedsFourSubjects()
    {
        QFETCH(SubjectChoices, preferred);
        QFETCH(bool, package);
        GuidanceRequestRig rig;
        rig.prefer(preferred);
        // Only the active package goes; the four subjects remain in the stores.
        if (!package)
            rig.appState.package.reset();
        GuidanceState state;
        GuidanceController controller;
        controller.setState(&state);
        QSignalSpy ready(&controller, &GuidanceController::careerDepartmentsReady);
        controller.continueCareer();
        QTRY_COMPARE(rig.shown(), QStringList { "Please select 4 subjects" });
        // The probe makes a round trip to the server first, so a request sent by mistake has time
        // to arrive before the list is expected to be empty.
        QVERIFY(probeServer(rig.server, probePath));
        QCOMPARE(rig.paths(), QStringList());
        QCOMPARE(ready.count(), 0);
        // The subjects are stored as chosen only when the request goes ahead, so a refusal leaves
        // the earlier choice untouched, here an empty one.
        QVERIFY(state.chosenSubjects().empty());
    }

    // The two department steps refuse to send without a chosen department.
    void stepsNeedADepartment()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        GuidanceController controller;
        controller.setState(&state);
        // Both actions are called in a row on the same state. Two messages are expected, so the
        // first refusal must not leave anything behind that blocks the second step.
        controller.continueSchoolFinder();
        controller.continueDepartmentGuidance();
        QCOMPARE(rig.shown(), (QStringList { "Please select a course", "Please select a course" }));
        QVERIFY(probeServer(rig.server, probePath));
        QCOMPARE(rig.paths(), QStringList());
    }

    // Every way an answer can fail, for each request: the learner is told, nothing is stored,
    // nothing opens and the step can be continued again.
    void failures_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("status"); // 0: the connection is refused
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The table separates two texts. An answer that can be read but whose "ok" is not true
        // gives failedText; one that never came or cannot be read gives connectionText.
        const QString failed = GuidanceController::failedText;
        const QString connection = NetworkRequest::connectionText;
        const QStringList steps { "school finder", "department guidance", "career" };
        const QByteArray law = R"({"id": 14, "name": "Law", "faculty_id": 3})";
        for (const QString &step : steps) {
            // The school finder and the career step answer with a list, the department guidance
            // with a single record, so the scripted data has to differ in shape.
            const bool list = step != QLatin1String("department guidance");
            // Valid data for the step, so in the first three rows "ok" is the only thing wrong
            // with the answer.
            const QByteArray good = list ? "[]" : law;
            // The same record without its name. This shows that "name" is required and that one
            // unreadable record fails the whole answer.
            const QByteArray bad =
                list ? QByteArray(R"([{"id": 14, "faculty_id": 3}])") : QByteArray(R"({"id": 14, "faculty_id": 3})");
            // Puts the step in front of each row name, because eight rows for each of three steps
            // need 24 distinct names. The returned bytes live until the end of the newRow
            // statement, which is long enough for the pointer passed to it.
            const auto row = [&step](const char *what) {
                return (step + QStringLiteral(": ") + QLatin1String(what)).toUtf8();
            };
            QTest::newRow(row("ok false").constData())
                << step << 200 << QByteArray(R"({"ok": false, "data": )" + good + "}") << failed;
            QTest::newRow(row("no ok").constData()) << step << 200 << QByteArray(R"({"data": )" + good + "}") << failed;
            QTest::newRow(row("ok null with data").constData())
                << step << 200 << QByteArray(R"({"ok": null, "data": )" + good + "}") << failed;
            QTest::newRow(row("ok true without data").constData())
                << step << 200 << QByteArray(R"({"ok": true})") << connection;
            QTest::newRow(row("a record that cannot be read").constData())
                << step << 200 << QByteArray(R"({"ok": true, "data": )" + bad + "}") << connection;
            QTest::newRow(row("not JSON").constData()) << step << 200 << QByteArray("<html>busy</html>") << connection;
            // With a failure status the server's own message reaches the learner in place of
            // either fixed text.
            QTest::newRow(row("a failure status with a message").constData())
                << step << 500 << QByteArray(R"({"message": "Server is busy"})") << "Server is busy";
            QTest::newRow(row("refused connection").constData()) << step << 0 << QByteArray() << connection;
        }
    }

    void failures()
    {
        QFETCH(QString, step);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        GuidanceRequestRig rig;
        rig.prefer(kSciences);
        GuidanceState state;
        const qint64 id = idOf(state, QStringLiteral("Law"));
        state.select(id);
        const QString path = step == QLatin1String("career") ? kFindPath
            : step == QLatin1String("school finder")
            ? QStringLiteral("/brochure/api/departments/%1/tertiary-institution-departments/university").arg(id)
            : QStringLiteral("/brochure/api/departments/%1/show").arg(id);
        if (status == 0)
            GuidanceRequestRig::pointAt(GuidanceRequestRig::refusedAddress());
        else
            rig.server.answerWith(path, jsonAnswer(status, body));
        GuidanceController controller;
        controller.setState(&state);
        QSignalSpy institutes(&controller, &GuidanceController::instituteOfferingsReady);
        QSignalSpy detail(&controller, &GuidanceController::departmentInfoReady);
        QSignalSpy career(&controller, &GuidanceController::careerDepartmentsReady);
        // Attached after select, which emits changed itself and would otherwise be counted below.
        QSignalSpy changed(&state, &GuidanceState::changed);

        continueStep(controller, step);

        QCOMPARE(rig.shown(), QStringList { message });
        // Counts cannot be negative, so a sum of 0 means that none of the three signals was sent.
        QCOMPARE(institutes.count() + detail.count() + career.count(), 0);
        QVERIFY(state.instituteOfferings().empty());
        QVERIFY(!state.departmentInfo());
        QVERIFY(state.departmentsOfferings().empty());
        // Only the subjects sent were stored (the career step), nothing of the answer.
        QCOMPARE(changed.count(), step == QLatin1String("career") ? 1 : 0);
        // One request means that a failed answer is not followed by a second try. With a refused
        // connection the server has nothing to count.
        if (status != 0)
            QCOMPARE(rig.server.requests().size(), 1);
    }

    // A step closed while its answer is under way: nothing of the answer lands (no record, no
    // signal, no message) and the shared loading flag does not stay set for the other steps.
    void stepLeftBeforeItsAnswer_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("school finder") << "school finder";
        QTest::newRow("department guidance") << "department guidance";
        QTest::newRow("career") << "career";
    }

    void stepLeftBeforeItsAnswer()
    {
        QFETCH(QString, step);
        GuidanceRequestRig rig;
        rig.prefer(kSciences);
        // The delay keeps the answer back long enough for the controller to be destroyed while the
        // request is still under way.
        rig.server.setBrochureDelay(400);
        GuidanceState state;
        state.select(idOf(state, QStringLiteral("Medicine")));
        auto controller = std::make_unique<GuidanceController>();
        controller->setState(&state);
        int opened = 0;
        // The loop works because the three signals have the same pointer type, having no
        // parameters. One counter is enough, as none of them may be sent.
        for (auto signal : { &GuidanceController::instituteOfferingsReady, &GuidanceController::departmentInfoReady,
                             &GuidanceController::careerDepartmentsReady })
            QObject::connect(controller.get(), signal, [&opened] { ++opened; });
        if (step == QLatin1String("school finder"))
            controller->continueSchoolFinder();
        else if (step == QLatin1String("department guidance"))
            controller->continueDepartmentGuidance();
        else
            controller->continueCareer();
        QTRY_VERIFY(state.loading());
        // Waits until the server has the request, so the controller is destroyed after sending and
        // not before.
        QTRY_COMPARE(rig.server.requests().size(), 1);

        // Attached before the controller goes, because destroying it may end the request at once
        // and the finished signal would then be missed.
        QSignalSpy ended(&NetworkRequest::accessManager(), &QNetworkAccessManager::finished);
        controller.reset();
        // Checked without returning to the event loop: the flag has to be down as soon as the
        // controller is gone, not only when the request ends.
        QVERIFY(!state.loading());
        // The request has ended: cut short with its controller, or answered.
        QTRY_VERIFY(ended.count() > 0);

        QCOMPARE(opened, 0);
        QVERIFY(state.instituteOfferings().empty());
        QVERIFY(!state.departmentInfo());
        QVERIFY(state.departmentsOfferings().empty());
        QCOMPARE(rig.shown(), QStringList());

        // The next step page's request goes ahead.
        rig.server.setBrochureDelay(0);
        // A new controller on the same state, as when the learner opens another step. A loading
        // flag left set would block its request and continueStep would time out.
        GuidanceController next;
        next.setState(&state);
        QSignalSpy ready(&next, &GuidanceController::departmentInfoReady);
        continueStep(next, QStringLiteral("department guidance"));
        QCOMPARE(ready.count(), 1);
    }

    // The entry page closed while a step's answer is under way: the answer lands nowhere, the
    // step's controller reads no state and signals nothing.
    void stateGoneBeforeTheAnswer()
    {
        GuidanceRequestRig rig;
        rig.server.setBrochureDelay(300);
        auto state = std::make_unique<GuidanceState>();
        state->select(idOf(*state, QStringLiteral("Law")));
        GuidanceController controller;
        controller.setState(state.get());
        // Attached after setState, so the count of 1 below comes from the state's destruction and
        // not from binding it.
        QSignalSpy stateChanged(&controller, &GuidanceController::stateChanged);
        QSignalSpy ready(&controller, &GuidanceController::departmentInfoReady);
        QSignalSpy answered(&NetworkRequest::accessManager(), &QNetworkAccessManager::finished);
        controller.continueDepartmentGuidance();
        QTRY_COMPARE(rig.server.requests().size(), 1);
        // The controller outlives the state here. It has to notice the destruction, drop its
        // pointer and send stateChanged once, so that bindings do not keep the old object.
        state.reset();
        QCOMPARE(stateChanged.count(), 1);
        QCOMPARE(controller.state(), nullptr);
        // Only after the request has finished does a ready count of 0 mean that the answer was
        // dropped and not merely still to come.
        QTRY_VERIFY(answered.count() > 0);
        QCOMPARE(ready.count(), 0);
        QCOMPARE(rig.shown(), QStringList());
        // Without a state the action has to do nothing. The server still lists a single request
        // after the probe.
        controller.continueDepartmentGuidance();
        QVERIFY(probeServer(rig.server, probePath));
        QCOMPARE(requestsBesidesProbes(rig.server.requests()).size(), 1);
    }

    // The two types as the guidance pages use them from QML: the entry page's state, a step's
    // controller bound to it, the department list, a choice and the result signal.
    void fromQml()
    {
        GuidanceRequestRig rig;
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport BrightPath.Community\n"
                          "Item {\n"
                          "  property int departments: guidanceState.allDepartments.length\n"
                          "  property string chosen: guidanceState.hasSelectedDepartment ? "
                          "guidanceState.selectedDepartment.name : ''\n"
                          "  property string opened: ''\n"
                          "  property bool busy: guidanceState.loading\n"
                          "  GuidanceState { id: guidanceState }\n"
                          "  GuidanceController { id: step; state: guidanceState\n"
                          "    onDepartmentInfoReady: opened = guidanceState.departmentInfo.name }\n"
                          "  function choose(id) { guidanceState.select(id) }\n"
                          "  function go() { step.continueDepartmentGuidance() }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:/guidance_test.qml")));
        std::unique_ptr<QObject> page(component.create());
        QVERIFY2(page, qPrintable(component.errorString()));
        QVERIFY(page->property("departments").toInt() > 0);
        // A QPointer turns null by itself when its object is destroyed, which lets the last line
        // show that closing the page also destroys the state declared in it.
        const QPointer<GuidanceState> state = page->findChild<GuidanceState *>();
        QVERIFY(state);
        // Functions written in QML take their arguments as QVariant. The id is passed as 14.0
        // because numbers in JavaScript are doubles, so the conversion to an integer id is tested
        // as well.
        QMetaObject::invokeMethod(page.get(), "choose", Q_ARG(QVariant, QVariant(14.0)));
        QCOMPARE(page->property("chosen").toString(), QStringLiteral("Law"));
        QMetaObject::invokeMethod(page.get(), "go");
        // The text is filled by the page's own signal handler, so this waits for the entire round
        // trip: request, stored record, signal and handler.
        QTRY_COMPARE_WITH_TIMEOUT(page->property("opened").toString(), QStringLiteral("Law"), 10000);
        QVERIFY(!page->property("busy").toBool());
        page.reset();
        QVERIFY(state.isNull());
    }

    // While a request is under way the continue actions send nothing more.
    void oneRequestAtATime()
    {
        GuidanceRequestRig rig;
        // The first answer has to be still outstanding during the next two calls, otherwise they
        // would be allowed to send.
        rig.server.setBrochureDelay(300);
        GuidanceState state;
        state.select(idOf(state, QStringLiteral("Law")));
        GuidanceController controller;
        controller.setState(&state);
        QSignalSpy ready(&controller, &GuidanceController::departmentInfoReady);
        controller.continueDepartmentGuidance();
        // One repeat of the same step and one call of another: both are held back, so the guard is
        // not kept separately for each step.
        controller.continueDepartmentGuidance();
        controller.continueSchoolFinder();
        QTRY_COMPARE_WITH_TIMEOUT(ready.count(), 1, 5000);
        QVERIFY(probeServer(rig.server, probePath));
        QCOMPARE(requestsBesidesProbes(rig.server.requests()).size(), 1);
        QCOMPARE(ready.count(), 1);
    }

    // Each answer replaces the one before: a second school-finder answer that is empty leaves no
    // institution of the first.
    void answersReplaceEarlierOnes()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        state.select(idOf(state, QStringLiteral("Law")));
        GuidanceController controller;
        controller.setState(&state);
        continueStep(controller, QStringLiteral("school finder"));
        // Makes sure that there is something to replace; without it the empty result at the end
        // would prove nothing.
        QVERIFY(!state.instituteOfferings().empty());
        state.changeSchoolCategory(QStringLiteral("monotechnic"));
        continueStep(controller, QStringLiteral("school finder"));
        QVERIFY(state.instituteOfferings().empty());
        QCOMPARE(rig.paths().size(), 2);
    }

    // The department list is read once, when the state is made: stepping into the steps again
    // (new step controllers on the same state) reuses it, and so does asking for it again.
    void departmentListLoadedOnce()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        const QVariantList first = state.allDepartmentItems();
        QVERIFY(!state.allDepartments().empty());
        const std::size_t shipped = state.allDepartments().size();

        QTemporaryDir other;
        // Opening a file for writing does not create its folders, so the folder part of
        // departmentsAsset is made first.
        QVERIFY(QDir(other.path()).mkpath(QStringLiteral("assets/content/gc_content")));
        QFile file(other.path() + QStringLiteral("/") + GuidanceState::departmentsAsset);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A single department under an id and name of its own, so a second reading of the list
        // would change both the size and the items compared below.
        file.write(R"([{"id": 900, "name": "Only Department", "faculty_id": 1}])");
        file.close();
        useAssetFolder(other.path());

        for (int entry = 0; entry < 3; ++entry) {
            GuidanceController step;
            step.setState(&state);
            state.allDepartment();
        }
        QCOMPARE(state.allDepartments().size(), shipped);
        QCOMPARE(state.allDepartmentItems(), first);

        // Shows that the folder was really switched: a state made now reads the new file. Without
        // this, the checks above would also pass if the old folder were still in use.
        GuidanceState fresh;
        QCOMPARE(namesOf(fresh.allDepartments()), QStringList { "Only Department" });
    }

    // A department list that cannot be read leaves the search empty and is reported.
    void unreadableDepartmentList()
    {
        // There is no rig in this test, so it sets and resets the asset folder itself. The folder
        // is empty, which makes the department list a missing file.
        QTemporaryDir empty;
        useAssetFolder(empty.path());
        QStringList reported;
        ErrorSink::setHandler([&reported](const QString &text) { reported.append(text); });
        {
            GuidanceState state;
            QVERIFY(state.allDepartments().empty());
            QVERIFY(!state.loading());
        }
        ErrorSink::setHandler({});
        useAssetFolder(QString());
        // One report for one state: the failed reading is neither repeated nor reported twice, and
        // the text names the asset concerned.
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first().contains(GuidanceState::departmentsAsset));
    }

    // select keeps the department chosen before when given an id that is not in the list (the
    // search's placeholder is 0); every call rebuilds.
    void select_data()
    {
        QTest::addColumn<qint64>("second");
        QTest::addColumn<QString>("kept");
        // The column type is qint64, and Qt Test insists on an exact match, so the literals are
        // converted explicitly.
        QTest::newRow("another department") << qint64(14) << "Law";
        QTest::newRow("the placeholder") << qint64(0) << "Medicine";
        QTest::newRow("an id not in the list") << qint64(9999) << "Medicine";
    }

    void select()
    {
        QFETCH(qint64, second);
        QFETCH(QString, kept);
        GuidanceRequestRig rig;
        GuidanceState state;
        QVERIFY(!state.hasSelectedDepartment());
        QVERIFY(state.selectedDepartmentMap().isEmpty());
        QSignalSpy changed(&state, &GuidanceState::changed);
        state.select(idOf(state, QStringLiteral("Medicine")));
        state.select(second);
        // Two changes are expected in all rows, even where the second call keeps Medicine.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(state.selectedDepartment()->name, kept);
        QCOMPARE(state.selectedDepartmentMap().value(QStringLiteral("name")).toString(), kept);
    }

    // Each entry page's state is its own: a second state alive beside the first starts empty and
    // keeps its choices to itself, and closing it leaves the first as it was.
    void statesAreTheirOwn()
    {
        GuidanceRequestRig rig;
        auto first = std::make_unique<GuidanceState>();
        first->select(idOf(*first, QStringLiteral("Law")));
        {
            GuidanceState second;
            QVERIFY(!second.hasSelectedDepartment());
            QCOMPARE(second.allDepartments().size(), first->allDepartments().size());
            second.select(idOf(second, QStringLiteral("Medicine")));
            second.changeSchoolCategory(QStringLiteral("polytechnic"));
            QCOMPARE(second.selectedDepartment()->name, QStringLiteral("Medicine"));
            QCOMPARE(first->selectedDepartment()->name, QStringLiteral("Law"));
            // The second state has just moved to "polytechnic", so the default here shows that the
            // category is not shared either.
            QCOMPARE(first->schoolCategory(), GuidanceState::defaultSchoolCategory);
        }
        QCOMPARE(first->selectedDepartment()->name, QStringLiteral("Law"));
        QVERIFY(!first->allDepartments().empty());
    }

    // Removing a chosen subject removes every subject with that id and rebuilds; on an empty list
    // nothing happens. The category takes only the six known values.
    void chosenSubjectsAndCategory()
    {
        GuidanceRequestRig rig;
        GuidanceState state;
        QSignalSpy changed(&state, &GuidanceState::changed);
        state.deleteCourse(3);
        QCOMPARE(changed.count(), 0);
        std::vector<Course> chosen;
        // Id 3 appears twice, so removing it takes four entries down to two, and Chemistry moves
        // from index 3 to index 1.
        for (const auto &[id, code] : { std::pair { 1, "English" }, std::pair { 3, "Physics" },
                                        std::pair { 3, "Physics" }, std::pair { 4, "Chemistry" } })
            chosen.emplace_back(id, QString::fromLatin1(code));
        state.setChosenSubjects(chosen);
        state.deleteCourse(3);
        QCOMPARE(state.chosenSubjects().size(), std::size_t(2));
        QCOMPARE(state.chosenSubjectItems().at(1).toMap().value(QStringLiteral("course_code")).toString(),
                 QStringLiteral("Chemistry"));

        QCOMPARE(state.schoolCategory(), QStringLiteral("university"));
        QSignalSpy category(&state, &GuidanceState::schoolCategoryChanged);
        state.changeSchoolCategory(QStringLiteral("innovation-enterprise"));
        // The category becomes the last part of the school finder's path, so a value outside the
        // known ones is ignored. The earlier value stays and no second signal is sent, which
        // leaves the count at 1.
        state.changeSchoolCategory(QStringLiteral("../show"));
        QCOMPARE(state.schoolCategory(), QStringLiteral("innovation-enterprise"));
        QCOMPARE(category.count(), 1);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it, as the next line does.
BP_TEST_MAIN(TestGuidanceRequests)
#include "test_guidance_requests.moc"
