/*
 * Exercises the preference service, together with the package service and the package records,
 * against real box files in a temporary folder. Each test gets its own folder, store, services and
 * log capture, and the services are installed as the global instances that other code looks up. A
 * restart replaces the store and the services over the same folder, so what is read afterwards
 * must have come from disk. Many tests put entries straight into the box, to plant old or damaged
 * data or to pin the key layout, and then read through the service. Keys that belong to a learner
 * are built from the active user id and often the active package, so those tests save an id first.
 */
#include "await_task.h"
#include "fake_time.h"
#include "log_capture.h"
#include "model/json/json_fields.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "nested_json.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/packages/package_service.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "support/async.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <qcoro/qcorotask.h>

// The value a box holds, of kind T (a default T when it holds another kind). Taken by value, as
// as<T>() is not offered on a temporary.
template <typename T>
T heldAs(const BoxValue &value)
{
    // The pointer leads into the parameter, so the value is copied out before that ends. A default
    // T looks the same as a stored false, 0 or empty text, so compare the result only with other
    // values.
    const T *held = value.as<T>();
    return held ? *held : T();
}

namespace {

// The order of the ids given here is the catalogue order that the ordering tests fall back to.
Package packageWith(qint64 id, std::vector<qint64> examContentIds)
{
    Package p;
    p.id = id;
    for (const qint64 examId : examContentIds) {
        ExamContent e;
        e.id = examId;
        e.exam_name = QStringLiteral("Exam %1").arg(examId);
        p.exam_contents.push_back(e);
    }
    return p;
}

// One question's activity in a pending exam's copy, as the running exam writes it.
Json pendingActivity(const Json &attempt = nullptr)
{
    // A null attempt means unanswered. Changes replace an activity as a whole, so a test that
    // answers a question passes the attempt here and sends the full object.
    return Json { { "course_session_id", 10 },   { "time_spent", 0 },    { "attempt", attempt }, { "visited", false },
                  { "show_explanation", false }, { "comment", nullptr }, { "score", nullptr } };
}

// A pending exam's copy in the shape the running exam stores it: one subject of `questions`
// questions (ids from 100), none answered, with its activities written twice.
Json pendingCopy(int questions)
{
    Json activities = Json::object();
    // Eight questions get the ids 100 to 107, so the paths ending in 100 and 105 used below meet
    // an existing activity.
    for (int i = 0; i < questions; ++i)
        activities[std::to_string(100 + i)] = pendingActivity();
    const Json subject = { { "course", { { "id", 1 }, { "course_code", "English" } } },
                           { "num_of_questions", questions },
                           { "questionActivities", activities },
                           { "isRandom", false },
                           { "questionAttemptHandler",
                             { { "questionActivities", activities }, { "attemptCount", 0 } } } };
    return Json { { "duration", 60 },    { "exam_content_id", 1 },  { "exam_courses", Json::array({ subject }) },
                  { "username", "Ada" }, { "timeRemaining", 3600 }, { "reference", "exam-1" } };
}

// The text of a change of the given operations, one JSON object text each.
QString pendingChange(const QList<QByteArray> &operations)
{
    // The operations are joined as raw text without being parsed, so two of them become
    // [{...},{...}].
    return QString::fromUtf8("[" + operations.join(',') + "]");
}

// A damaged change of 17 "copy" operations (263 KB): each copies the subjects into the innermost
// list of the copy before it, so the nesting doubles with each one, to 131 072 levels.
QString deepCopiesChange()
{
    // Before operation k the path to the innermost list has 2^k - 1 steps of "/1": 0, 1, 3, 7 and
    // so on. One list thus becomes 2, 4, 8 nested lists, and 2^17 = 131 072 after the last copy.
    // The paths double in length as well, and they make up nearly all of the 263 KB.
    QList<QByteArray> operations;
    QByteArray innermost = "/exam_courses";
    for (int k = 0; k < 17; ++k) {
        operations << R"({"op":"copy","from":"/exam_courses","path":")" + innermost + R"(/-"})";
        // The copy went in at index 1 of that list, and its own innermost list lies as deep again.
        innermost += "/1" + innermost.mid(int(qstrlen("/exam_courses")));
    }
    return pendingChange(operations);
}

std::vector<qint64> idsOf(const std::vector<ExamContent> &contents)
{
    std::vector<qint64> ids;
    for (const auto &c : contents)
        ids.push_back(c.id);
    return ids;
}

}

class TestPrefService : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // These members own the objects, while setInstance() receives plain pointers to them. An
    // object must therefore outlive its time as the installed instance.
    std::unique_ptr<BoxStore> store;
    std::unique_ptr<PrefService> prefs;
    std::unique_ptr<PackageService> packages;
    std::optional<LogCapture> log;
    // Valid only between init() and cleanup(), as the capture does not exist outside them.
    const QStringList &logged() const { return log->messages(); }
    int catalogueReads = 0;

    // The store is initialised and installed before the services that read from it. The active
    // package source is set after installStorage(), so package 12 holds whatever that call may
    // have set. Keys such as active_exam:u1:12 in the tests come from this number.
    void start()
    {
        store = std::make_unique<BoxStore>();
        store->init(dir->path());
        BoxStore::setInstance(store.get());
        prefs = std::make_unique<PrefService>();
        PrefService::setInstance(prefs.get());
        installStorage();
        prefs->setActivePackageSource([] { return std::optional<qint64>(12); });
        packages = std::make_unique<PackageService>();
        PackageService::setInstance(packages.get());
        // The catalogue offers package 7 only. firstStartOnEmptyFolder selects the same id and
        // still finds no stored package, so offering a package here does not store it.
        packages->setDefaultCatalogue([this]() -> QCoro::Task<std::vector<Package>> {
            ++catalogueReads;
            co_return std::vector<Package> { packageWith(7, { 1 }) };
        });
    }

    // Another run of the program over the same folder.
    void restart()
    {
        // The service instances are withdrawn before their objects are destroyed, and the store
        // goes last because the services work on it. The folder and the log capture are kept, so
        // messages from before the restart still count in logged().
        PrefService::setInstance(nullptr);
        PackageService::setInstance(nullptr);
        prefs.reset();
        packages.reset();
        store.reset();
        start();
    }

    // Fetching the box also opens it. Tests call this without using the result when a synchronous
    // read, which cannot wait for the opening, comes next.
    std::shared_ptr<Box> box() { return awaitTask(prefs->getBox()); }

private slots:
    // The box stays known after it was handed out again (a cached value returned from a coroutine
    // must not be moved out of the cache).
    void openedBoxStaysAfterRepeatedGets()
    {
        // If the second get emptied the cache, openedBox() would return null or the last get would
        // return another box.
        const std::shared_ptr<Box> first = box();
        QCOMPARE(box(), first);
        QCOMPARE(prefs->openedBox(), first);
        QCOMPARE(box(), first);
    }

    // The log capture starts before the services do, so a message written while they start is
    // counted too.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        catalogueReads = 0;
        log.emplace();
        start();
    }

    // All instances are withdrawn before their owners are reset. The folder stays until the next
    // init() replaces it, which is after the boxes in it were let go.
    void cleanup()
    {
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        PackageService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
        prefs.reset();
        packages.reset();
        store.reset();
        log.reset();
    }

    // A folder without a stored version is treated like an outdated one: init() resets the
    // packages and records version 4. The unique key is made on that first start and must come
    // back unchanged from disk on the second.
    void firstStartOnEmptyFolder()
    {
        awaitTask(prefs->init());
        QCOMPARE(awaitTask(prefs->prefVersion()), 4);
        const auto setting = awaitTask(prefs->setting());
        QVERIFY(setting->is_first_launch);
        QVERIFY(!setting->unique_key.isEmpty());
        QVERIFY(!setting->active_package);
        QVERIFY(store->isBoxOpen(QStringLiteral("packages"))); // reset: deleted and opened again

        const QString key = setting->unique_key;
        // The choice is stored without checking that package 7 exists. Reading the active package
        // later gives null and not an error.
        awaitTask(setting->setActivePackage(7));
        restart();
        awaitTask(prefs->init());
        const auto again = awaitTask(prefs->setting());
        QCOMPARE(again->unique_key, key); // made once
        QCOMPARE(again->active_package, std::optional<qint64>(7));
        QCOMPARE(awaitTask(again->getActivePackage()), std::shared_ptr<Package>()); // no such package stored
    }

    void olderVersionResetsPackagesOnce()
    {
        // The old version has to be in the box before init() runs, since init() compares it and
        // raises it to 4. Package 30 is lost in that step, while package 31, added under version
        // 4, survives the next start.
        awaitTask(box()->put(QStringLiteral("pref_version"), qint64(3)));
        awaitTask(packages->add(std::make_shared<Package>(packageWith(30, { 1 }))));
        awaitTask(prefs->init());
        QCOMPARE(awaitTask(prefs->prefVersion()), 4);
        QVERIFY(!awaitTask(packages->getPackageById(30)));

        awaitTask(packages->add(std::make_shared<Package>(packageWith(31, { 1 }))));
        restart();
        awaitTask(prefs->init());
        QVERIFY(awaitTask(packages->getPackageById(31))); // version 4: left alone
    }

    // Without an active learner both writing and reading throw, so a value can't land under a key
    // that all learners share.
    void perLearnerKeysNeedAnActiveId()
    {
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(prefs->setScorePrediction(true)));
        try {
            awaitTask(prefs->showScorePrediction());
            QFAIL("no error");
        } catch (const StateError &error) {
            QCOMPARE(error.message(), QStringLiteral("An active local user is required for this preference."));
        }
        // An empty id counts as no id. Otherwise the exam key would become "active_exam::12", the
        // same for everyone without an id.
        awaitTask(prefs->saveActiveUserId(QString()));
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(prefs->hasPendingExam()));

        awaitTask(prefs->saveActiveUserId(QStringLiteral("usr_a")));
        awaitTask(prefs->setScorePrediction(true));
        awaitTask(prefs->setDisallowAppRatingPrompt(true));
        // The fixed clock makes the login time predictable; it is stored as whole milliseconds
        // since the epoch.
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        awaitTask(prefs->startUserSession());
        const Package p = packageWith(12, { 3 });
        awaitTask(prefs->setSubjects(p, 3, { { QStringLiteral("5"), QStringLiteral("Physics") } }));

        const auto b = box();
        // The raw keys are pinned because entries already on disk are found only by these exact
        // names. In "subjects:usr_a:12-3" the last part is package 12 and exam content 3.
        QCOMPARE(heldAs<bool>(b->get(QStringLiteral("user_pref:usr_a:show_score_prediction"))), true);
        QCOMPARE(heldAs<bool>(b->get(QStringLiteral("user_pref:usr_a:disallow_app_rating_prompt"))), true);
        QCOMPARE(heldAs<qint64>(b->get(QStringLiteral("user_pref:usr_a:login_time"))), clock.now().toMSecsSinceEpoch());
        QCOMPARE(heldAs<QString>(b->get(QStringLiteral("subjects:usr_a:12-3"))), QStringLiteral("{\"5\":\"Physics\"}"));
        QCOMPARE(awaitTask(prefs->loginTime()), std::optional<QDateTime>(clock.now()));

        // A second learner gets the defaults, false and empty, and sees nothing of what usr_a
        // stored.
        awaitTask(prefs->saveActiveUserId(QStringLiteral("usr_b")));
        QVERIFY(!awaitTask(prefs->showScorePrediction()));
        QVERIFY(awaitTask(prefs->getSubjects(p, 3)).empty());
    }

    // Numbers among the stored choices are turned into text, 17 into "17" and 2.5 into "2.5",
    // instead of being dropped.
    void subjectValuesReadAsText()
    {
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u")));
        awaitTask(
            box()->put(QStringLiteral("subjects:u:12-3"), QStringLiteral("{\"5\":17,\"6\":\"Maths\",\"7\":2.5}")));
        const SubjectChoices expected { { QStringLiteral("5"), QStringLiteral("17") },
                                        { QStringLiteral("6"), QStringLiteral("Maths") },
                                        { QStringLiteral("7"), QStringLiteral("2.5") } };
        QVERIFY(awaitTask(prefs->getSubjects(packageWith(12, {}), 3)) == expected);

        // Unreadable text gives an empty choice and one log entry. As the total is 1, the readable
        // text before it logged nothing.
        awaitTask(box()->put(QStringLiteral("subjects:u:12-3"), QStringLiteral("{broken")));
        QVERIFY(awaitTask(prefs->getSubjects(packageWith(12, {}), 3)).empty());
        QCOMPARE(logged().size(), 1);
    }

    void legacyMigration()
    {
        const auto b = box();
        // No active id is saved in this test, as the migration takes the learner as its argument.
        // "active_exam12" must become "active_exam:u1:12". The bare names and the key that already
        // has a learner must stay, and the integer key checks that keys which are not text are
        // passed over.
        awaitTask(b->putAll({
            { QStringLiteral("active_exam12"), QStringLiteral("{\"old\":1}") },
            { QStringLiteral("subjects12-3"), QStringLiteral("{\"1\":\"English\"}") },
            { QStringLiteral("reminders"), QStringLiteral("{\"old\":[]}") },
            { QStringLiteral("user_pref:u1:reminders"), QStringLiteral("{\"new\":[]}") },
            { QStringLiteral("show_score_prediction"), true },
            { QStringLiteral("active_exam"), QStringLiteral("bare") },
            { QStringLiteral("active_exam:u9:4"), QStringLiteral("already per learner") },
            { QStringLiteral("subjects"), QStringLiteral("bare") },
            { qint64(5), QStringLiteral("integer key") },
        }));
        awaitTask(prefs->migrateLegacyUserPreferences(QStringLiteral("u1")));

        // An empty optional means that the key must be gone. That includes the old "reminders",
        // which is dropped although its value lost to the newer entry.
        const std::map<QString, std::optional<QString>> expected {
            { QStringLiteral("active_exam:u1:12"), QStringLiteral("{\"old\":1}") },
            { QStringLiteral("subjects:u1:12-3"), QStringLiteral("{\"1\":\"English\"}") },
            { QStringLiteral("user_pref:u1:reminders"), QStringLiteral("{\"new\":[]}") }, // the new entry wins
            { QStringLiteral("active_exam"), QStringLiteral("bare") },
            { QStringLiteral("active_exam:u9:4"), QStringLiteral("already per learner") },
            { QStringLiteral("subjects"), QStringLiteral("bare") },
            { QStringLiteral("active_exam12"), std::nullopt },
            { QStringLiteral("subjects12-3"), std::nullopt },
            { QStringLiteral("reminders"), std::nullopt },
            { QStringLiteral("show_score_prediction"), std::nullopt },
        };
        restart(); // what is on disk counts
        const auto after = box();
        for (const auto &[key, value] : expected) {
            QCOMPARE(after->contains(key), value.has_value());
            if (value)
                QCOMPARE(heldAs<QString>(after->get(key)), *value);
        }
        // Checked apart from the map, which compares texts: the flag must arrive as a bool under
        // its new key.
        QCOMPARE(heldAs<bool>(after->get(QStringLiteral("user_pref:u1:show_score_prediction"))), true);
        QVERIFY(after->contains(qint64(5)));
    }

    // The exam is found only under the pair of learner and package it was saved with. Changing
    // either one hides it without deleting it.
    void pendingExamPerLearnerAndPackage()
    {
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        QVERIFY(!awaitTask(prefs->hasPendingExam()));
        QVERIFY(!awaitTask(prefs->getExam()));
        Json exam = { { "reference", "exam-1" }, { "timeRemaining", 300 } };
        awaitTask(prefs->saveExam(exam));
        QVERIFY(box()->contains(QStringLiteral("active_exam:u1:12")));
        QVERIFY(awaitTask(prefs->hasPendingExam()));
        QVERIFY(*awaitTask(prefs->getExam()) == exam);

        prefs->setActivePackageSource([] { return std::optional<qint64>(13); });
        QVERIFY(!awaitTask(prefs->hasPendingExam()));
        prefs->setActivePackageSource([] { return std::optional<qint64>(12); });
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u2")));
        QVERIFY(!awaitTask(prefs->hasPendingExam()));

        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        awaitTask(prefs->removeExam());
        QVERIFY(!awaitTask(prefs->hasPendingExam()));

        // With no source there is no active package, and saving must throw instead of writing a
        // key that lacks the package part.
        prefs->setActivePackageSource({});
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(prefs->saveExam(exam)));
    }

    // The two rows fail in different ways: the first text ends too early, the second is refused
    // for its depth alone.
    void corruptPendingExamIsRemoved_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("cut off") << QByteArray("{\"reference\": ");
        QTest::newRow("nested past 64 levels") << QByteArray("{\"reference\": " + nestedJson(100000) + "}");
    }

    // An unreadable exam is reported as no exam, not as an error. The read itself deletes the
    // entry and logs once.
    void corruptPendingExamIsRemoved()
    {
        QFETCH(QByteArray, stored);
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        awaitTask(box()->put(QStringLiteral("active_exam:u1:12"), QString::fromUtf8(stored)));
        QVERIFY(!awaitTask(prefs->getExam()));
        QVERIFY(!box()->contains(QStringLiteral("active_exam:u1:12")));
        QCOMPARE(logged().size(), 1);
    }

    // The exam reads back as its copy with the changes stored beside it applied in their order
    // (the tenth after the ninth), also in another run; changes of another package's exam stay
    // apart. Saving the copy whole, or removing it, takes its changes with it.
    void pendingExamChangesApplyInOrder()
    {
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        // Wraps a single "add" in an array, since a stored change is a list of operations, and
        // encodes the text in the form the box takes.
        const auto change = [](const char *path, const Json &value) {
            return Box::encodeText(QString::fromUtf8(
                jsonText(Json::array({ Json { { "op", "add" }, { "path", path }, { "value", value } } }))));
        };
        const char *answered = "/exam_courses/0/questionActivities/105";
        awaitTask(prefs->saveExam(pendingCopy(8)));
        // The values fall from 299 to 288, so the last change decides. Sorted as text, 10, 11 and
        // 12 would come before 2, and change 9 would leave 291.
        for (int n = 1; n <= 12; ++n)
            awaitTask(prefs->saveExamChange(n, change("/timeRemaining", 300 - n)));
        awaitTask(prefs->saveExamChange(13, change(answered, pendingActivity("B"))));
        // This change belongs to package 123, whose key begins with the same characters as
        // "active_exam:u1:12". A prefix match without the closing colon would apply it and turn
        // the answer into "C".
        awaitTask(box()->put(QStringLiteral("active_exam:u1:123:14"), change(answered, pendingActivity("C"))));
        Json expected = pendingCopy(8);
        expected["timeRemaining"] = 288;
        // Only the first copy of the activities changes. The one inside questionAttemptHandler
        // keeps its null, as a change touches nothing but its own path.
        expected["exam_courses"][0]["questionActivities"]["105"]["attempt"] = "B";
        QCOMPARE(QString::fromUtf8(jsonText(*awaitTask(prefs->getExam()))), QString::fromUtf8(jsonText(expected)));
        restart();
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        QCOMPARE(QString::fromUtf8(jsonText(*awaitTask(prefs->getExam()))), QString::fromUtf8(jsonText(expected)));

        // Lists the text keys of pending exams; integer keys can occur in a box and are skipped.
        const auto stored = [this] {
            QStringList keys;
            for (const BoxKey &key : box()->keys())
                if (const QString *name = std::get_if<QString>(&key); name && name->startsWith("active_exam:"))
                    keys << *name;
            return keys;
        };
        // The thirteen earlier changes must go with the old copy. If they stayed, change 13 would
        // name a subject that exam-2 lacks and make the new exam unreadable.
        awaitTask(prefs->saveExam(Json { { "reference", "exam-2" } }));
        QCOMPARE(stored(), QStringList({ "active_exam:u1:12", "active_exam:u1:123:14" }));
        QVERIFY(*awaitTask(prefs->getExam()) == Json({ { "reference", "exam-2" } }));
        awaitTask(prefs->saveExamChange(1, change("/timeRemaining", 5)));
        awaitTask(prefs->removeExam());
        QCOMPARE(stored(), QStringList({ "active_exam:u1:123:14" }));
        restart();
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        QVERIFY(!awaitTask(prefs->getExam()));
        QCOMPARE(stored(), QStringList({ "active_exam:u1:123:14" }));
    }

    // A change that cannot be read or applied makes the exam unreadable: it is logged and
    // removed with its changes.
    void unreadablePendingChangeRemovesTheExam_data()
    {
        // The three rows fail at different stages: parsing the text, finding the parent of the
        // path, and recognising the operation when "op" is absent.
        QTest::addColumn<QString>("change");
        QTest::newRow("not JSON") << R"([{"op": "add", )";
        QTest::newRow("a path the copy lacks") << R"([{"op": "add", "path": "/missing/9", "value": 1}])";
        QTest::newRow("not an operation") << R"([{"path": "/timeRemaining", "value": 1}])";
    }
    void unreadablePendingChangeRemovesTheExam()
    {
        QFETCH(QString, change);
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        // The first change is good and the second is not. The exam is not rolled back to the state
        // after change 1; the copy and both changes are removed, with one log entry for all three
        // keys.
        awaitTask(prefs->saveExam(pendingCopy(2)));
        awaitTask(
            prefs->saveExamChange(1, Box::encodeText(R"([{"op": "add", "path": "/timeRemaining", "value": 9}])")));
        awaitTask(prefs->saveExamChange(2, Box::encodeText(change)));
        QVERIFY(!awaitTask(prefs->getExam()));
        for (const char *key : { "active_exam:u1:12", "active_exam:u1:12:1", "active_exam:u1:12:2" })
            QVERIFY2(!box()->contains(QString::fromLatin1(key)), key);
        QCOMPARE(logged().size(), 1);
    }

    // A damaged change beside a pending exam's copy, found in the box at the next start, is refused
    // before it is applied: only the operations the running exam writes are read, and only while
    // the changes stay fewer and lighter than it writes them. The exam is removed with its changes
    // and the reason logged, and the next start finds none of it.
    void damagedPendingChangeRemovesTheExam_data()
    {
        // Each text in "changes" is stored as one change, numbered from 1. "reason" is a part of
        // the expected log message, so a row passes only if the intended check refused it.
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QString>("reason");
        const QString notAdd = QStringLiteral(R"(an operation other than "add")");
        const QByteArray doubling = R"({"op":"copy","from":"/exam_courses","path":"/exam_courses/-"})";
        QTest::newRow("17 copies nesting 131 072 levels in 263 KB") << QStringList { deepCopiesChange() } << notAdd;
        // Each copy appends the list to itself, so one subject becomes 2, 4, 8 and finally 2^30,
        // over a billion, from under 2 KB of text.
        QTest::newRow("30 doubling copies in 1.8 KB")
            << QStringList { pendingChange(QList<QByteArray>(30, doubling)) } << notAdd;
        // This move would do little harm, but the kind of operation decides, not its effect.
        QTest::newRow("a move") << QStringList { pendingChange({ R"({"op":"move","from":"/username","path":"/u"})" }) }
                                << notAdd;
        QTest::newRow("a path the exam does not write")
            << QStringList { pendingChange({ R"({"op":"add","path":"/username","value":"Bo"})" }) }
            << QStringLiteral("the path /username is not one the exam writes");
        QTest::newRow("a part of an activity") << QStringList {
            pendingChange({ R"({"op":"add","path":"/exam_courses/0/questionActivities/100/attempt","value":"A"})" })
        } << QStringLiteral("is not one the exam writes");
        // The path is one the exam does write; here the value is at fault, a list where an
        // activity object belongs.
        QTest::newRow("an activity that is no object") << QStringList {
            pendingChange({ R"({"op":"add","path":"/exam_courses/0/questionActivities/100","value":[]})" })
        } << QStringLiteral("is not one the exam writes");
        // The path has an accepted form, but pendingCopy() has a single subject at index 0. The
        // refusal therefore comes from comparing with the copy, and its reason differs from the
        // rows above.
        QTest::newRow("a subject the exam lacks") << QStringList {
            pendingChange({ R"({"op":"add","path":"/exam_courses/1/questionAttemptHandler/attemptCount","value":1})" })
        } << QStringLiteral("does not fit the exam");
        const QString time = pendingChange({ R"({"op":"add","path":"/timeRemaining","value":3599})" });
        // Each of these changes is valid by itself. One more than the limit of 4096 is enough to
        // refuse them all.
        QTest::newRow("more changes than the exam writes")
            << QStringList(4097, time) << QStringLiteral("4097 changes beside it, more than 4096");
        Json heavy = pendingActivity("A");
        // The copy of 1 440 questions is about 375 000 characters of compact text, so this comment
        // of 400 000 alone outweighs it. If pendingCopy() grows or the question count is raised,
        // this length has to grow too.
        heavy["comment"] = std::string(400000, 'x');
        const Json outweighing = Json::array(
            { Json { { "op", "add" }, { "path", "/exam_courses/0/questionActivities/100" }, { "value", heavy } } });
        QTest::newRow("changes outweighing the exam")
            << QStringList { time, QString::fromUtf8(jsonText(outweighing)) } << QStringLiteral("outweigh it");
    }
    void damagedPendingChangeRemovesTheExam()
    {
        QFETCH(QStringList, changes);
        QFETCH(QString, reason);
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        // As large as an exam of 1 440 questions: the damaged changes weigh less than it.
        awaitTask(prefs->saveExam(pendingCopy(1440)));
        // The rows go into the box directly, under the keys that saved changes have, and in one
        // write even for 4097 of them.
        std::vector<std::pair<BoxKey, BoxValue>> rows;
        for (qsizetype n = 0; n < changes.size(); ++n)
            rows.emplace_back(QStringLiteral("active_exam:u1:12:%1").arg(n + 1), BoxValue(changes.at(n)));
        awaitTask(box()->putAll(std::move(rows)));
        const auto storedKeys = [this] {
            QStringList keys;
            for (const BoxKey &key : box()->keys())
                if (const QString *name = std::get_if<QString>(&key); name && name->startsWith("active_exam:"))
                    keys << *name;
            return keys;
        };
        // Makes sure the changes and the copy are really there; otherwise the empty list expected
        // later would prove nothing.
        QCOMPARE(storedKeys().size(), changes.size() + 1);

        restart();
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        QVERIFY(!awaitTask(prefs->getExam()));
        QCOMPARE(storedKeys(), QStringList());
        // One message for the whole exam, however many changes were removed with it.
        QCOMPARE(logged().size(), 1);
        QVERIFY2(logged().first().startsWith(
                     QStringLiteral("The unfinished exam under active_exam:u1:12 is unreadable and was removed: ")),
                 qPrintable(logged().first().left(300)));
        QVERIFY2(logged().first().contains(reason), qPrintable(logged().first().left(300)));
        // Another start shows that the removal reached the disk and not just the open box.
        restart();
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u1")));
        QCOMPARE(storedKeys(), QStringList());
        QVERIFY(!awaitTask(prefs->hasPendingExam()));
    }

    // The edited user carries only the three constructor values. Saving it must take the name from
    // it but keep the id, the base flag, the creation time and the colour of the stored profile,
    // and set the update time from the clock.
    void saveUserKeepsLocalProfileFields()
    {
        FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        auto base = std::make_shared<User>(QStringLiteral("Ada"), QStringLiteral("0801"), QStringLiteral("ada"));
        base->localUserId = QStringLiteral("usr_1");
        base->isBaseUser = true;
        base->createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0));
        base->profileColor = 0xff112233;
        awaitTask(prefs->saveUserProfiles({ base }));
        // The active id links the edit to its profile, as the edited object has no localUserId of
        // its own.
        awaitTask(prefs->saveActiveUserId(QStringLiteral("usr_1")));

        auto edited = std::make_shared<User>(QStringLiteral("Ada L."), QStringLiteral("0802"), QStringLiteral("ada"));
        awaitTask(prefs->saveUser(edited));
        restart();
        const auto profiles = awaitTask(prefs->userProfiles());
        QCOMPARE(profiles.size(), std::size_t(1));
        QCOMPARE(profiles[0]->name, QStringLiteral("Ada L."));
        QCOMPARE(profiles[0]->localUserId, std::optional<QString>(QStringLiteral("usr_1")));
        QVERIFY(profiles[0]->isBaseUser);
        QCOMPARE(profiles[0]->createdAt, base->createdAt);
        QCOMPARE(profiles[0]->updatedAt, std::optional<QDateTime>(clock.now()));
        QCOMPARE(profiles[0]->profileColor, std::optional<qint64>(0xff112233));
        QCOMPARE(awaitTask(prefs->user())->name, QStringLiteral("Ada L."));

        // An active id that matches no profile: only "user" is written.
        awaitTask(prefs->saveActiveUserId(QStringLiteral("usr_missing")));
        awaitTask(prefs->saveUser(std::make_shared<User>(QStringLiteral("Solo"), QString(), QStringLiteral("s"))));
        QCOMPARE(awaitTask(prefs->userProfiles())[0]->name, QStringLiteral("Ada L."));
        QCOMPARE(awaitTask(prefs->user())->name, QStringLiteral("Solo"));
    }

    void themeCenterAndPackageSettings()
    {
        QCOMPARE(awaitTask(prefs->getActiveTheme()), ThemeMode::light);
        // Theme names are matched exactly: "Dark" with a capital is unknown and gives light, as an
        // absent entry does.
        awaitTask(box()->put(QStringLiteral("active_theme"), QStringLiteral("Dark")));
        QCOMPARE(awaitTask(prefs->getActiveTheme()), ThemeMode::light);
        std::optional<ThemeMode> applied;
        // Saving a theme must both call the applier and store the value. The lambda refers to a
        // local variable, so it must not be called after this test; restart() below replaces the
        // service it was given to.
        prefs->setThemeApplier([&](ThemeMode mode) { applied = mode; });
        awaitTask(prefs->saveActiveTheme(ThemeMode::dark));
        QCOMPARE(applied, std::optional<ThemeMode>(ThemeMode::dark));
        QCOMPARE(awaitTask(prefs->getActiveTheme()), ThemeMode::dark);

        QVERIFY(!awaitTask(prefs->isCenterChecked()));
        auto centre = std::make_shared<Center>();
        centre->id = 4;
        centre->created_at = QStringLiteral("2026-01-01");
        awaitTask(prefs->saveCenter(centre));
        // Saving null must leave the stored centre in place, so its id is still 4 afterwards.
        awaitTask(prefs->saveCenter(nullptr));
        QVERIFY(awaitTask(prefs->isCenterChecked()));
        QCOMPARE(awaitTask(prefs->center())->id, 4);

        Package p = packageWith(12, { 1 });
        auto made = awaitTask(p.getPackageSetting());
        auto again = awaitTask(p.getPackageSetting());
        QCOMPARE(again.get(), made.get()); // stored once, the same record afterwards
        // The change is made on the shared record itself, and savePackageSettings() takes no
        // argument. It reaches the disk only because getPackageSetting() hands out the very object
        // that is saved.
        again->course_update_check_time = 1700000000000;
        awaitTask(prefs->savePackageSettings());
        restart();
        QCOMPARE(awaitTask(prefs->center())->created_at,
                 std::optional<QString>(QStringLiteral("2026-01-01"))); // box field 11
        const auto settings = awaitTask(prefs->packageSettings());
        QCOMPARE(settings.at(QStringLiteral("12"))->course_update_check_time, std::optional<qint64>(1700000000000));
    }

    // Selecting an exam content moves it to the front and shifts the others back: 12 gives 12, 10,
    // 11, 13, then 13 gives 13, 12, 10, 11. An id the package lacks, 99, changes nothing.
    void examContentOrder()
    {
        const Package four = packageWith(40, { 10, 11, 12, 13 }); // A, B, C, D
        QVERIFY(prefs->getExamContentOrderSync(four).empty());    // box not open yet
        box();
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 10, 11, 12, 13 }));
        awaitTask(prefs->markExamContentAsSelected(four, 12));
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 12, 10, 11, 13 }));
        QCOMPARE(heldAs<QString>(box()->get(QStringLiteral("exam_content_order40"))), QStringLiteral("[12,10,11,13]"));
        awaitTask(prefs->markExamContentAsSelected(four, 13));
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 13, 12, 10, 11 }));
        awaitTask(prefs->markExamContentAsSelected(four, 99));
        QCOMPARE(heldAs<QString>(box()->get(QStringLiteral("exam_content_order40"))), QStringLiteral("[13,12,10,11]"));

        // With three exam contents no order is kept, and one that is already stored is ignored.
        // With four, as above, it is used.
        const Package three = packageWith(41, { 1, 2, 3 });
        awaitTask(prefs->markExamContentAsSelected(three, 3));
        QVERIFY(!box()->contains(QStringLiteral("exam_content_order41")));
        awaitTask(box()->put(QStringLiteral("exam_content_order41"), QStringLiteral("[3,2,1]")));
        QVERIFY((idsOf(three.orderedExamContents()) == std::vector<qint64> { 1, 2, 3 }));
    }

    // The package records reach the preference service installed now: after a restart the new
    // service answers, in the catalogue's order until its box is open, then with the order the old
    // one stored.
    void recordsReachTheInstalledService()
    {
        const Package four = packageWith(42, { 5, 6, 7, 8 });
        box();
        awaitTask(prefs->markExamContentAsSelected(four, 7));
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 7, 5, 6, 8 }));
        // The package object was made before the restart and is used after it, so it must look up
        // the service at each call. The old one no longer exists.
        restart();
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 5, 6, 7, 8 }));
        box();
        QVERIFY((idsOf(four.orderedExamContents()) == std::vector<qint64> { 7, 5, 6, 8 }));
    }

    void storedOrderIsNormalised_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QList<qint64>>("expected");
        // The unknown 9 and the second 2 are dropped, leaving 2 and 7. The ids not mentioned, 8
        // and 10, follow in catalogue order, so no exam content is lost.
        QTest::newRow("unknown and repeated ids") << QStringLiteral("[9,2,2,7]") << QList<qint64> { 2, 7, 8, 10 };
        // 10.9 counts as 10, while the text "8" and null are skipped. That leaves 10 and 7, and 8
        // returns at the end after 2 as an id not mentioned.
        QTest::newRow("reals truncated, others skipped")
            << QStringLiteral("[10.9,\"8\",null,7]") << QList<qint64> { 10, 7, 2, 8 };
        // A stored value that is no list falls back to the full catalogue order, not to an empty
        // one.
        QTest::newRow("not an array") << QStringLiteral("{\"a\":1}") << QList<qint64> { 2, 7, 8, 10 };
        QTest::newRow("not JSON") << QStringLiteral("[1,") << QList<qint64> { 2, 7, 8, 10 };
    }

    void storedOrderIsNormalised()
    {
        QFETCH(QString, stored);
        QFETCH(QList<qint64>, expected);
        awaitTask(box()->put(QStringLiteral("exam_content_order50"), stored));
        const auto order = prefs->getExamContentOrderSync(packageWith(50, { 2, 7, 8, 10 }));
        QCOMPARE(QList<qint64>(order.begin(), order.end()), expected);
    }

    // The choices of the first sixteen exam contents are merged in order, and a later one replaces
    // an earlier one under the same key: "s" ends as "shared 2". The seventeenth is left out.
    void userSubjectsReadsFirstSixteen()
    {
        awaitTask(prefs->saveActiveUserId(QStringLiteral("u")));
        std::vector<qint64> ids;
        for (qint64 i = 1; i <= 17; ++i)
            ids.push_back(i);
        const Package p = packageWith(60, ids);
        awaitTask(p.saveUserSubjects(
            { { QStringLiteral("1"), QStringLiteral("from 1") }, { QStringLiteral("s"), QStringLiteral("shared 1") } },
            1));
        awaitTask(p.saveUserSubjects({ { QStringLiteral("s"), QStringLiteral("shared 2") } }, 2));
        awaitTask(p.saveUserSubjects({ { QStringLiteral("17"), QStringLiteral("from 17") } }, 17));
        const SubjectChoices expected { { QStringLiteral("1"), QStringLiteral("from 1") },
                                        { QStringLiteral("s"), QStringLiteral("shared 2") } };
        QVERIFY(awaitTask(p.userSubjects()) == expected);

        // Choosing exam content 17 brings it into the first sixteen.
        awaitTask(prefs->markExamContentAsSelected(p, 17));
        // The order is now 17, 1, 2 and so on up to 15, and 16 has dropped out. The merged keys
        // are "17", "1" and "s".
        QCOMPARE(awaitTask(p.userSubjects()).size(), std::size_t(3));
    }
};

BP_TEST_GUILESS_MAIN(TestPrefService)
#include "test_pref_service.moc"
