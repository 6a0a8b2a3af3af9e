// The subject update check: installed against offered versions after the catalogue refresh, exam
// content 5 left out, the check time recorded only when the server answered, and a server that
// cannot be reached reported by the button and not by the launch actions.
#include "asset_folder_fixture.h"
#include "await_task.h"
#include "fake_time.h"
#include "stand_in_server.h"
#include "content/cipher/m_crypt.h"
#include "content/files/file_handler.h"
#include "content/updates/content_update_checker.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_setting.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"
#include "storage/prefs/pref_service.h"
#include "storage/storage_install.h"
#include "support/asset_folder.h"
#include "support/errors.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// "id:offered" per subject of exam content 3, and the same for exam content 5.
qint64 checkedPackageId = 70;

// A package of its own id per call: check times recorded for one never show in another.
std::shared_ptr<Package> versionedPackage(const QList<QPair<qint64, qint64>> &content3,
                                          const QList<QPair<qint64, qint64>> &content5 = {}, bool samePackage = false)
{
    // With samePackage set the counter stays put, so the result carries the id of the package
    // built just before it. That is how a refreshed catalogue is matched to the active package, so
    // no other package may be built between the two calls. The first ordinary call gives id 71.
    if (!samePackage)
        ++checkedPackageId;
    // Joins the subjects into the inside of a JSON array. The pair (31, 4) becomes code "C31" with
    // version 4. "downloaded" is false and "installed_version" 0 whatever a test has installed, so
    // the catalogue text by itself never marks a subject as installed; install() does that through
    // files.
    const auto courses = [](qint64 examContentId, const QList<QPair<qint64, qint64>> &list) {
        QStringList out;
        for (const auto &[id, version] : list)
            out << QStringLiteral(
                       R"({"id":%1,"exam_content_id":%2,"course_code":"C%1","downloaded":false,"topics_count":1,"sessions_count":1,"version":%3,"installed_version":0,"isArchived":false})")
                       .arg(id)
                       .arg(examContentId)
                       .arg(version);
        // An empty list joins to an empty string, which leaves "courses":[] and so still valid
        // JSON.
        return out.join(',');
    };
    // The two-argument arg() fills %1 and %2 in one pass, so text inserted for one is not searched
    // for the other. The last arg() then fills the lowest marker left, which is %3, the package
    // id. This holds only while the subject text itself contains no % markers.
    const QString json =
        QStringLiteral(
            R"({"id":%3,"name":"p","identifier":"W","has_theory":false,"display_name":"P","year_version":"2024","exam_contents":[{"id":3,"exam_name":"E3","courses":[%1],"downloadStatus":"none"},{"id":5,"exam_name":"E5","courses":[%2],"downloadStatus":"none"}]})")
            .arg(courses(3, content3), courses(5, content5))
            .arg(checkedPackageId);
    return std::make_shared<Package>(Package::fromJson(parseJson(json.toUtf8())));
}

} // namespace

class TestContentUpdateChecker : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Declared before _store, so it is destroyed after it: the box folder is removed only once the
    // store is gone.
    QTemporaryDir _boxes;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PrefService> _prefs;
    std::unique_ptr<PackageService> _packages;
    std::unique_ptr<FakeClock> _clock;
    QStringList _messages;
    std::vector<ContentUpdateChecker::Offer> _offers;

    // An installed subject: sessions file and course file of that version in exam content 3.
    void install(qint64 id, qint64 version)
    {
        // Opening a QFile for writing does not create missing folders, so the path is made first.
        // init() sets the folders anew for each row, so install() has to be called from inside a
        // test.
        const QString folder = FileHandler::getCourseContentDir(3) + "questions/";
        QDir().mkpath(folder);
        // Opening it for writing is enough to create the sessions file; nothing is written, so it
        // stays at zero bytes.
        QFile sessions(folder + QStringLiteral("course_%1_sessions.json").arg(id));
        // QVERIFY returns from install() only. A failure here marks the test as failed, but the
        // calling test still runs on with the subject half installed.
        QVERIFY(sessions.open(QIODevice::WriteOnly));
        QFile course(folder + QStringLiteral("course_%1.json").arg(id));
        QVERIFY(course.open(QIODevice::WriteOnly));
        // The installed version is stored inside the encrypted JSON: install(31, 3) encrypts
        // {"id":31,"course_code":"C31","version":3}. The QFile closes at the end of this method,
        // so the content is flushed before a check started afterwards reads it.
        course.write(MCrypt::instance().encryptData(
            QStringLiteral(R"({"id":%1,"course_code":"C%1","version":%2})").arg(id).arg(version).toUtf8()));
    }

    // Makes sources whose refresh yields the given packages together with whether the server
    // answered. The two are independent: an empty list with reached set to true is a server that
    // answered without sending any package.
    ContentUpdateChecker::Sources sources(std::vector<std::shared_ptr<Package>> refreshed, bool reached)
    {
        ContentUpdateChecker::Sources out;
        out.refresh = [refreshed, reached]() -> QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> {
            // The inner lambda is the coroutine, and it takes its data as parameters because those
            // are copied into the coroutine frame. Captures live in the closure object instead,
            // and a coroutine resumed after that object is gone would read freed memory. The outer
            // lambda only copies its captures, so refresh can be called more than once.
            return [](std::vector<std::shared_ptr<Package>> packages,
                      bool answered) -> QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> {
                co_return std::make_pair(std::move(packages), answered);
            }(refreshed, reached);
        };
        // Both callbacks write to members through this, so a checker holding these sources must
        // not call them after the test object is gone.
        out.showMessage = [this](const QString &text) { _messages << text; };
        out.showUpdateDialog = [this](ContentUpdateChecker::Offer offer) { _offers.push_back(std::move(offer)); };
        return out;
    }

    // Gives nullopt in three cases alike: no setting for the package, a null setting, or a setting
    // without a check time. The settings map is keyed by the id as decimal text, so id 71 is
    // looked up as "71".
    std::optional<qint64> recordedCheck(qint64 packageId)
    {
        const PackageSettingsMap settings = awaitTask(PrefService::instance().packageSettings());
        const auto it = settings.find(QString::number(packageId));
        return it == settings.end() || !it->second ? std::nullopt : it->second->course_update_check_time;
    }

private slots:
    void initTestCase()
    {
        // One store for the whole run: box writes started by a test may end after it.
        _store = std::make_unique<BoxStore>();
        _store->init(_boxes.path());
        // setInstance() is handed a raw pointer while the unique_ptr member keeps ownership, so
        // the member has to live as long as anything uses the instance. The same goes for the two
        // services below.
        BoxStore::setInstance(_store.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
        _packages = std::make_unique<PackageService>();
        PackageService::setInstance(_packages.get());
    }

    // Qt Test calls this before each data row, not just each test function, so a subject installed
    // by one row is not found by the next.
    void init()
    {
        _dir = std::make_unique<QTemporaryDir>();
        useAssetFolder(_dir->filePath("data"));
        FileHandler::extractDir = _dir->filePath("extract");
        FileHandler::zipDir = _dir->filePath("zips");
        // The recorded check time is later compared to the exact millisecond, which a running
        // clock would not allow.
        _clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        _messages.clear();
        _offers.clear();
    }

    void cleanup()
    {
        // The preference writes of the test are on disk before its clock goes: a write through
        // the same box ends after every write made before it.
        awaitTask(PrefService::instance().savePackageSettings());
        _clock.reset();
    }

    void comparesInstalledWithOffered_data()
    {
        QTest::addColumn<QList<qint64>>("installedVersions"); // of subjects 31, 32, 33 (0: not installed)
        QTest::addColumn<QList<qint64>>("offeredVersions");   // in the refreshed catalogue
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("all current") << QList<qint64> { 3, 2, 5 } << QList<qint64> { 3, 2, 5 } << QStringList {};
        QTest::newRow("one raised by the refresh")
            << QList<qint64> { 3, 2, 5 } << QList<qint64> { 4, 2, 5 } << QStringList { "C31" };
        // A 0 makes the test skip install(), so no file exists for subject 32, and the offered
        // version 1 counts as newer.
        QTest::newRow("never installed is listed")
            << QList<qint64> { 3, 0, 5 } << QList<qint64> { 3, 1, 5 } << QStringList { "C32" };
        // Subject 31 is installed at 4 and offered at 3, so a plain "differs" comparison would
        // list it wrongly. Only 33, going from 5 to 6, is expected.
        QTest::newRow("installed above offered is not")
            << QList<qint64> { 4, 2, 5 } << QList<qint64> { 3, 2, 6 } << QStringList { "C33" };
        QTest::newRow("several in package order")
            << QList<qint64> { 1, 1, 1 } << QList<qint64> { 2, 2, 2 } << QStringList { "C31", "C32", "C33" };
    }

    void comparesInstalledWithOffered()
    {
        QFETCH(QList<qint64>, installedVersions);
        QFETCH(QList<qint64>, offeredVersions);
        QFETCH(QStringList, listed);
        const QList<qint64> ids { 31, 32, 33 };
        QList<QPair<qint64, qint64>> stored;
        QList<QPair<qint64, qint64>> offered;
        for (int i = 0; i < ids.size(); ++i) {
            if (installedVersions.at(i) > 0)
                install(ids.at(i), installedVersions.at(i));
            // The active package offers just the installed versions, so nothing in it is newer. In
            // the row "one raised by the refresh" it has 3 for subject 31 and only the refreshed
            // package has 4, so the update shows up only if the check uses the refreshed
            // catalogue.
            stored << qMakePair(ids.at(i), installedVersions.at(i));
            offered << qMakePair(ids.at(i), offeredVersions.at(i));
        }
        // Exam content 5 offers a newer version of a subject that is never listed.
        auto active = versionedPackage(stored, { { 51, 9 } });
        awaitTask(active->getPackageSetting());
        ContentUpdateChecker checker(active, sources({ versionedPackage(offered, { { 51, 9 } }, true) }, true));
        const auto outcome = awaitTask(checker.checkForUpdates());

        QStringList shown;
        if (!_offers.empty()) {
            for (const CourseStatus &course : _offers.front().courses)
                shown << course.course_code;
            // Compared by id and not by pointer, since the active and the refreshed package are
            // separate objects with the same id.
            QCOMPARE(_offers.front().package->id, active->id);
        }
        // With no offer made, shown stays empty, so this line also covers the rows where no dialog
        // may appear. The order of the codes counts too.
        QCOMPARE(shown, listed);
        QCOMPARE(outcome,
                 listed.isEmpty() ? ContentUpdateChecker::Outcome::upToDate
                                  : ContentUpdateChecker::Outcome::updatesFound);
        QCOMPARE(_messages, listed.isEmpty() ? QStringList { "All subjects are upto date" } : QStringList {});
        // The time may reach the settings after the check has returned, so this polls. It is
        // expected in every row, whether or not updates were found.
        QTRY_COMPARE(recordedCheck(active->id), std::optional<qint64>(_clock->now().toMSecsSinceEpoch()));
    }

    void serverDown_data()
    {
        QTest::addColumn<int>("origin");
        QTest::addColumn<QStringList>("messages");
        // The origin travels as an int, a type Qt's data tables already know, and is cast back
        // when the check is called.
        QTest::newRow("button") << int(ContentUpdateChecker::Origin::button)
                                << QStringList { ContentUpdateChecker::unreachableText() };
        QTest::newRow("launch actions") << int(ContentUpdateChecker::Origin::launch) << QStringList {};
    }

    void serverDown()
    {
        QFETCH(int, origin);
        QFETCH(QStringList, messages);
        // Installed and stored catalogue both have version 3, so there is nothing to offer and the
        // unreachable server decides the outcome.
        install(31, 3);
        auto active = versionedPackage({ { 31, 3 } });
        awaitTask(active->getPackageSetting());
        ContentUpdateChecker checker(active, sources({}, false));
        const auto outcome = awaitTask(checker.checkForUpdates(ContentUpdateChecker::Origin(origin)));
        QCOMPARE(outcome, ContentUpdateChecker::Outcome::serverUnreachable);
        QCOMPARE(_messages, messages);
        QVERIFY(_offers.empty());
        // A check that reaches the server records its time; once that record is in, one of the
        // check above would be too.
        auto reached = versionedPackage({ { 31, 3 } });
        awaitTask(reached->getPackageSetting());
        ContentUpdateChecker witness(reached, sources({}, true));
        awaitTask(witness.checkForUpdates(ContentUpdateChecker::Origin(origin)));
        QTRY_VERIFY(recordedCheck(reached->id).has_value());
        QCOMPARE(recordedCheck(active->id), std::nullopt);
    }

    void serverDownStillOffersStoredUpdates()
    {
        install(31, 3);
        // The stored catalogue already offers 4 against the installed 3. That is enough for an
        // offer without a refresh, and finding one takes precedence over reporting the server as
        // unreachable.
        auto active = versionedPackage({ { 31, 4 } });
        ContentUpdateChecker checker(active, sources({}, false));
        QCOMPARE(awaitTask(checker.checkForUpdates()), ContentUpdateChecker::Outcome::updatesFound);
        QCOMPARE(_offers.size(), std::size_t(1));
        QVERIFY(_messages.isEmpty());
    }

    void launchRule_data()
    {
        QTest::addColumn<std::optional<qint64>>("daysAgo");
        QTest::addColumn<bool>("due");
        // A package without a recorded check is not due, so the launch rule never starts the first
        // check.
        QTest::newRow("never checked") << std::optional<qint64>() << false;
        QTest::newRow("6 days") << std::optional<qint64>(6) << false;
        QTest::newRow("7 days") << std::optional<qint64>(7) << true;
        QTest::newRow("30 days") << std::optional<qint64>(30) << true;
    }

    void launchRule()
    {
        QFETCH(std::optional<qint64>, daysAgo);
        QFETCH(bool, due);
        const QDateTime now = _clock->now();
        const std::optional<qint64> last =
            daysAgo ? std::optional<qint64>(now.addDays(-*daysAgo).toMSecsSinceEpoch()) : std::nullopt;
        QCOMPARE(ContentUpdateChecker::isCheckDue(last, now), due);
    }

    void buttonIsBusyWhileChecking()
    {
        auto active = versionedPackage({ { 31, 3 } });
        UpdateCheckerButtonState button;
        button.setPackageSource([active] { return active; });
        button.setSources(sources({}, true));
        QList<bool> busy;
        // Stores the value at each change, so the list shows the order and also any extra signal.
        connect(&button, &UpdateCheckerButtonState::busyChanged, this, [&] { busy << button.busy(); });
        awaitTask(button.runCheck());
        // The inner parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(busy, (QList<bool> { true, false }));

        // A failure (no active package) clears it too.
        busy.clear();
        // The null package makes runCheck() throw a StateError, which comes out of awaitTask().
        // The second comparison shows that busy was still raised first and lowered again on the
        // way out.
        button.setPackageSource([] { return std::shared_ptr<Package>(); });
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(button.runCheck()));
        QCOMPARE(busy, (QList<bool> { true, false }));
    }
};

BP_TEST_GUILESS_MAIN(TestContentUpdateChecker)
#include "test_content_update_checker.moc"
