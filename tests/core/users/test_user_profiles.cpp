#include "await_task.h"
#include "core/partners/partner_params.h"
#include "core/state/app_state.h"
#include "core/users/register_user_details.h"
#include "core/users/user_profile_service.h"
#include "fake_time.h"
#include "stand_in_server.h"
#include "storage/boxes/box_store.h"
#include "storage/boxes/record_adapters.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "storage/users/active_user_service.h"
#include "support/random_source.h"
#include "test_metatypes.h"
#include "test_registry.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Without a second argument the profile has no local id, the state in which createProfile has to
// make one and updateProfile has to refuse.
User profileNamed(const QString &name, const std::optional<QString> &localId = std::nullopt)
{
    User user(name, QStringLiteral("0801"), name.toLower());
    user.localUserId = localId;
    return user;
}

}

class TestUserProfiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> _dir;
    // Held by pointer, like its neighbours, so that init can build a new set for each test and
    // cleanup can take it down in a chosen order.
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PrefService> _prefs;
    std::unique_ptr<FakeClock> _clock;
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    SeededRandom _random { 7 };
    StandInServer _server;

    std::shared_ptr<Box> box() { return awaitTask(_prefs->getBox()); }
    std::optional<QString> storedActiveId() { return awaitTask(_prefs->activeUserId()); }
    // The active profile is also kept by itself under this key, apart from the list that stored()
    // reads. Tests compare the two to see that an operation has updated both, or only the list.
    std::shared_ptr<User> storedCopy() { return box()->getRecord<User>(QStringLiteral("user")); }
    QList<User> stored() { return awaitTask(UserProfileService::instance().getProfiles()); }

    // Stores profiles as a previous run would have left them.
    void storeProfiles(const QList<User> &profiles, const std::optional<QString> &activeId)
    {
        // Each profile is copied into a record of its own, so a test may go on changing its
        // objects without touching what was stored.
        std::vector<std::shared_ptr<User>> list;
        for (const User &profile : profiles)
            list.push_back(std::make_shared<User>(profile));
        awaitTask(_prefs->saveUserProfiles(list));
        // An empty id stands for a device on which no active profile was recorded. The separate
        // copy and the id in memory are not set here, so ensureDefaultProfile has to bring them in
        // line.
        awaitTask(_prefs->saveActiveUserId(activeId));
    }

private slots:
    void initTestCase()
    {
        // The partner code is part of the registration request, where
        // registrationSendsTheBaseProfileOnce expects to find it.
        PartnerParams::_partner = QStringLiteral("brightpath");
        RandomSource::setInstance(&_random);
        QVERIFY(_server.start());
        // The server is started first because its own address goes into this variable.
        qputenv("BP_MAIN_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
    }

    // The shared pointer refers to a member of this object, so it is cleared before the object
    // goes.
    void cleanupTestCase() { RandomSource::setInstance(nullptr); }

    void init()
    {
        // The clock stands still until a test advances it, so times can be compared for equality
        // with _clock->now().
        _clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        _dir = std::make_unique<QTemporaryDir>();
        _store = std::make_unique<BoxStore>();
        _store->init(_dir->path());
        BoxStore::setInstance(_store.get());
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        // Takes no arguments and so has to find the store and the preferences through their shared
        // instances, which are therefore set first.
        installStorage();
        awaitTask(_prefs->init());
        // This service outlives a test, so the id that the previous one left in memory is dropped.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        _server.clearRequests();
    }

    void cleanup()
    {
        // The shared pointers are cleared before the objects behind them go. The preferences are
        // then released before the store they read from, and the store before the directory that
        // holds its files.
        PackageStores::setInstance(nullptr);
        PrefService::setInstance(nullptr);
        BoxStore::setInstance(nullptr);
        _prefs.reset();
        _store.reset();
        _dir.reset();
        _clock.reset();
    }

    void localIdsAreVersion4Uuids()
    {
        // The 4 that opens the third group is the UUID version. The digit that opens the fourth
        // group is 8, 9, a or b because its two top bits are fixed to 10.
        const QRegularExpression shape(
            QStringLiteral("^usr_[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QSet<QString> seen;
        for (int i = 0; i < 200; ++i) {
            const QString id = UserProfileService::newLocalUserId();
            // Four characters for "usr_" and 36 for the UUID, which has 32 digits and 4 hyphens.
            QCOMPARE(id.size(), 40);
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
            seen.insert(id);
        }
        // The set drops repeats, so 200 entries after 200 calls mean that no id came twice.
        QCOMPARE(seen.size(), 200);
    }

    void ensureDefaultProfile_data()
    {
        // The setup column only names a state; the test below turns it into stored data before it
        // calls the service. The other columns hold what is expected afterwards.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("activeName");
        QTest::addColumn<std::optional<qint64>>("serverId");
        QTest::addColumn<int>("profileCount");
        QTest::newRow("fresh device") << "fresh" << User::dummy().name << std::optional<qint64>() << 1;
        QTest::newRow("legacy single user with a server id") << "legacy"
                                                             << "Ada Obi" << std::optional<qint64>(42) << 1;
        QTest::newRow("stored active id") << "second active"
                                          << "Bola" << std::optional<qint64>() << 2;
        QTest::newRow("active id matches no profile") << "stale id"
                                                      << "Ada" << std::optional<qint64>() << 2;
        QTest::newRow("no active id stored") << "no id"
                                             << "Ada" << std::optional<qint64>() << 2;
    }

    void ensureDefaultProfile()
    {
        QFETCH(QString, setup);
        QFETCH(QString, activeName);
        QFETCH(std::optional<qint64>, serverId);
        QFETCH(int, profileCount);

        // Ada is the base profile and comes first in the list. The start falls back on her when
        // the stored active id is missing or matches nobody.
        User ada = profileNamed(QStringLiteral("Ada"), QStringLiteral("usr_00000000-0000-4000-8000-00000000000a"));
        ada.isBaseUser = true;
        ada.createdAt = QDateTime(QDate(2025, 1, 1), QTime(8, 0));
        const User bola =
            profileNamed(QStringLiteral("Bola"), QStringLiteral("usr_00000000-0000-4000-8000-00000000000b"));
        if (setup == QLatin1String("legacy")) {
            // Legacy data is a lone record with no local id, list or active id. The start has to
            // make a list of one from it and keep the server id and the email address.
            User single = profileNamed(QStringLiteral("Ada Obi"));
            single.id = 42;
            single.email = QStringLiteral("ada@example.com");
            awaitTask(box()->put(QStringLiteral("user"), BoxValue::ofRecord(std::make_shared<User>(single))));
        } else if (setup == QLatin1String("second active")) {
            storeProfiles({ ada, bola }, bola.localUserId);
        } else if (setup == QLatin1String("stale id")) {
            storeProfiles({ ada, bola }, QStringLiteral("usr_gone"));
        } else if (setup == QLatin1String("no id")) {
            storeProfiles({ ada, bola }, std::nullopt);
        }

        const User active = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        QCOMPARE(active.name, activeName);
        QCOMPARE(active.id, serverId);
        QVERIFY(active.localUserId);
        // The ids written by hand above have the length of generated ones, 4 + 36 = 40, so this
        // holds for every row.
        QCOMPARE(active.localUserId->size(), 40);
        // Activation stamps the profile with the current time even if it was stored long before.
        QCOMPARE(active.lastActiveAt, std::optional<QDateTime>(_clock->now()));

        // "users", "active_user_id", "user" and the in-memory id all name this profile.
        const QList<User> profiles = stored();
        QCOMPARE(profiles.size(), profileCount);
        QCOMPARE(storedActiveId(), active.localUserId);
        QCOMPARE(ActiveUserService::instance().localUserId(), active.localUserId);
        QVERIFY(storedCopy());
        QCOMPARE(storedCopy()->localUserId, active.localUserId);
        QCOMPARE(storedCopy()->name, activeName);
        QCOMPARE(awaitTask(_prefs->loginTime()), std::optional<QDateTime>(_clock->now()));

        // In these two rows the start makes the list itself, so its only profile becomes the base
        // profile and is dated now.
        if (setup == QLatin1String("fresh") || setup == QLatin1String("legacy")) {
            QVERIFY(active.isBaseUser);
            QCOMPARE(active.createdAt, std::optional<QDateTime>(_clock->now()));
            QCOMPARE(profiles.first().localUserId, active.localUserId);
            QVERIFY(profiles.first().isBaseUser);
        }
        if (setup == QLatin1String("legacy"))
            QCOMPARE(active.email, std::optional<QString>(QStringLiteral("ada@example.com")));
        if (setup == QLatin1String("fresh")) {
            QCOMPARE(active.username, QStringLiteral("user"));
            QCOMPARE(active.phone, QStringLiteral("09000000000"));
            QCOMPARE(active.country, QStringLiteral("Nigeria"));
            QVERIFY(!active.gender);
        }
        if (setup == QLatin1String("stale id") || setup == QLatin1String("no id")) {
            QCOMPARE(active.localUserId, ada.localUserId);
            QCOMPARE(profiles.first().createdAt, ada.createdAt); // an existing profile keeps its dates
        }
        // A second start activates the same profile again.
        const User again = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        QCOMPARE(again.localUserId, active.localUserId);
        QCOMPARE(stored().size(), profileCount);
    }

    // Reading the active profile hands out a copy: the stored list keeps its records whole.
    void readingTheActiveProfileLeavesTheStoredOnesWhole()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        const std::optional<User> active = awaitTask(UserProfileService::instance().getActiveProfile());
        QVERIFY(active);
        QCOMPARE(active->localUserId, base.localUserId);
        // Read a second time because a first read that moved the contents out of the stored record
        // would leave an empty profile behind.
        const std::optional<User> again = awaitTask(UserProfileService::instance().getActiveProfile());
        QVERIFY(again);
        QCOMPARE(again->name, base.name);
        QCOMPARE(stored().first().localUserId, base.localUserId);
        QCOMPARE(stored().first().name, base.name);
    }

    void createLeavesTheActiveProfile()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        // Moves the time on so that the new profile's dates cannot be mistaken for those of the
        // base profile.
        _clock->advance(std::chrono::minutes(5));
        User claimed = profileNamed(QStringLiteral("Chi"));
        // The caller claims the base flag, and createProfile has to drop it; the stored base
        // profile stays the only one.
        claimed.isBaseUser = true;
        const User created = awaitTask(UserProfileService::instance().createProfile(claimed));
        QVERIFY(!created.isBaseUser);
        QVERIFY(created.localUserId && *created.localUserId != *base.localUserId);
        QCOMPARE(created.createdAt, std::optional<QDateTime>(_clock->now()));
        QCOMPARE(created.updatedAt, std::optional<QDateTime>(_clock->now()));
        QCOMPARE(created.lastActiveAt, std::optional<QDateTime>(_clock->now()));
        QCOMPARE(storedActiveId(), base.localUserId);
        QCOMPARE(stored().size(), 2);
        QCOMPARE(stored().last().localUserId, created.localUserId);

        // A local id that the caller brings along is kept; a new one is made only where it is
        // missing.
        const User withId = awaitTask(UserProfileService::instance().createProfile(
            profileNamed(QStringLiteral("Dayo"), QStringLiteral("usr_keep"))));
        QCOMPARE(withId.localUserId, std::optional<QString>(QStringLiteral("usr_keep")));
    }

    void updateKeepsStoredFlagsAndTouchesTheActiveCopyOnlyForTheActiveProfile()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        const User other = awaitTask(UserProfileService::instance().createProfile(profileNamed(QStringLiteral("Efe"))));

        // Changes one field that an update takes over, the name, and two that it has to keep as
        // stored, the base flag and the creation date.
        User edited = other;
        edited.name = QStringLiteral("Efe Renamed");
        edited.isBaseUser = true;
        edited.createdAt = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
        _clock->advance(std::chrono::minutes(1));
        const User result = awaitTask(UserProfileService::instance().updateProfile(edited));
        QVERIFY(!result.isBaseUser);
        QCOMPARE(result.createdAt, other.createdAt);
        QCOMPARE(result.updatedAt, std::optional<QDateTime>(_clock->now()));
        QCOMPARE(stored().last().name, QStringLiteral("Efe Renamed"));
        QCOMPARE(storedCopy()->name, base.name); // not the active profile

        // The flag is now tried the other way, from true to false, and on the active profile,
        // whose separate copy has to follow the new name.
        User baseEdit = stored().first();
        baseEdit.name = QStringLiteral("Base Renamed");
        baseEdit.isBaseUser = false;
        awaitTask(UserProfileService::instance().updateProfile(baseEdit));
        QVERIFY(stored().first().isBaseUser);
        QCOMPARE(storedCopy()->name, QStringLiteral("Base Renamed"));
    }

    void updateAndSwitchRefuseUnknownProfiles()
    {
        awaitTask(UserProfileService::instance().ensureDefaultProfile());
        const auto before = storedActiveId();
        // An update without a local id is refused as a bad argument, whereas an id that no profile
        // has is a StateError, as the last case below shows.
        try {
            awaitTask(UserProfileService::instance().updateProfile(profileNamed(QStringLiteral("X"))));
            QFAIL("no failure");
        } catch (const InvalidArgumentError &error) {
            QCOMPARE(error.message(), QStringLiteral("A local user ID is required to update a profile."));
        }
        // Switching makes no such difference: an unknown id and a missing one give the same error.
        for (const auto &id : { std::optional<QString>(QStringLiteral("usr_unknown")), std::optional<QString>() }) {
            try {
                awaitTask(UserProfileService::instance().switchProfile(profileNamed(QStringLiteral("X"), id)));
                QFAIL("no failure");
            } catch (const StateError &error) {
                QCOMPARE(error.message(), QStringLiteral("The local user profile does not exist."));
            }
        }
        try {
            awaitTask(UserProfileService::instance().updateProfile(
                profileNamed(QStringLiteral("X"), QStringLiteral("usr_unknown"))));
            QFAIL("no failure");
        } catch (const StateError &error) {
            QCOMPARE(error.message(), QStringLiteral("The local user profile does not exist."));
        }
        // The refused calls must have changed nothing, neither the active id nor the list.
        QCOMPARE(storedActiveId(), before);
        QCOMPARE(stored().size(), 1);
    }

    void switchActivatesTheStoredProfile()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        const User other =
            awaitTask(UserProfileService::instance().createProfile(profileNamed(QStringLiteral("Femi"))));
        _clock->advance(std::chrono::hours(1));
        // Differs from the stored profile in its name only, to show that switching looks the
        // profile up by its local id and ignores the rest of the record.
        User stale = other;
        stale.name = QStringLiteral("Not stored");
        awaitTask(UserProfileService::instance().switchProfile(stale));
        QCOMPARE(storedActiveId(), other.localUserId);
        QCOMPARE(ActiveUserService::instance().localUserId(), other.localUserId);
        QCOMPARE(storedCopy()->name, QStringLiteral("Femi")); // the stored profile, not the record passed
        QCOMPARE(stored().last().lastActiveAt, std::optional<QDateTime>(_clock->now()));
        const auto active = awaitTask(UserProfileService::instance().getActiveProfile());
        QVERIFY(active);
        QCOMPARE(active->localUserId, other.localUserId);
        // Switching leaves the order of the list alone: the base profile is still first although
        // another one is active.
        QCOMPARE(stored().first().localUserId, base.localUserId);
    }

    void registrationSendsTheBaseProfileOnce_data()
    {
        QTest::addColumn<bool>("base");
        QTest::addColumn<std::optional<qint64>>("serverId");
        QTest::addColumn<bool>("sent");
        // Of the three cases only a base profile that has no server id yet is sent. The id is what
        // keeps a second registration from happening.
        QTest::newRow("base without server id") << true << std::optional<qint64>() << true;
        QTest::newRow("base with server id") << true << std::optional<qint64>(7) << false;
        QTest::newRow("ordinary profile") << false << std::optional<qint64>() << false;
    }

    void registrationSendsTheBaseProfileOnce()
    {
        QFETCH(bool, base);
        QFETCH(std::optional<qint64>, serverId);
        QFETCH(bool, sent);
        const User baseProfile = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        User record = base
            ? baseProfile
            : awaitTask(UserProfileService::instance().createProfile(profileNamed(QStringLiteral("Gbemi"))));
        // Set on the passed record only and not in the store, so the row with id 7 shows that the
        // record decides whether a request goes out.
        record.id = serverId;
        _server.on(QStringLiteral("/api/offline-app/register"),
                   StandInServer::Reply::json(R"({"success":true,"data":{"id":42}})"));
        AppState appState;
        // The setting holds the unique key that the request has to carry.
        appState.setting = awaitTask(_prefs->setting());

        awaitTask(RegisterUserDetails::run(record, appState));
        QCOMPARE(_server.requests().size(), sent ? 1 : 0);
        if (!sent)
            return;
        // The body is compared byte by byte, so the order of the keys, the explicit nulls and the
        // empty regno are all part of the check. The id is null because the profile has none until
        // the server replies.
        const QByteArray expected =
            QByteArray("{\"id\":null,\"username\":\"user\",\"name\":\"" + User::dummy().name.toUtf8()
                       + "\",\"phone\":\"09000000000\",\"email\":\"")
            + baseProfile.email->toUtf8()
            + "\",\"country\":\"Nigeria\",\"gender\":null,\"type\":\"student\",\"referrer\":null,\"regno\":\"\","
              "\"unique_key\":\""
            + appState.setting->unique_key.toUtf8() + "\",\"partner\":\"brightpath\",\"app_version\":\"2027\"}";
        QCOMPARE(_server.requests().first().body, expected);
        // The base profile is also the active one here, so the id from the reply has to reach both
        // the list and the separate copy.
        QCOMPARE(stored().first().id, std::optional<qint64>(42));
        QCOMPARE(storedCopy()->id, std::optional<qint64>(42));
    }

    void registrationKeepsEditsMadeWhileItRuns()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        StandInServer::Reply slow = StandInServer::Reply::json(R"({"success":true,"data":{"id":42}})");
        // The delay holds the reply back long enough for an edit to be stored between the request
        // and its answer.
        slow.delayMs = 300;
        _server.on(QStringLiteral("/api/offline-app/register"), slow);
        AppState appState;
        appState.setting = awaitTask(_prefs->setting());

        // Kept and not awaited, so that the test can go on while the request is under way.
        auto registration = RegisterUserDetails::run(base, appState);
        // The edit may start only once the server has the request; otherwise it could be stored
        // before the registration had begun.
        QTRY_COMPARE(_server.requests().size(), 1);
        User edited = base;
        edited.name = QStringLiteral("Edited Meanwhile");
        awaitTask(UserProfileService::instance().updateProfile(edited));
        awaitTask(std::move(registration));

        // The name comes from the edit and the id from the reply. Registration therefore has to
        // add the id to the profile as it is stored by then; writing back the record it was
        // started with would undo the edit.
        QCOMPARE(stored().first().name, QStringLiteral("Edited Meanwhile"));
        QCOMPARE(stored().first().id, std::optional<qint64>(42));
    }

    // The app-wide learner takes the server id at once, so the forum's writes need no restart.
    void registrationGivesTheAppWideLearnerItsId()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        _server.on(QStringLiteral("/api/offline-app/register"),
                   StandInServer::Reply::json(R"({"success":true,"data":{"id":42}})"));
        AppState appState;
        appState.setting = awaitTask(_prefs->setting());
        // The profile is held twice in the state, and both holders have to receive the id.
        appState.user = base;
        appState.activeProfile = base;
        AppState::setInstance(&appState);
        awaitTask(RegisterUserDetails::run(base, appState));
        // The state is a local variable, so it is withdrawn as soon as the registration has ended;
        // the checks below read the object directly.
        AppState::setInstance(nullptr);
        QCOMPARE(appState.user->id, std::optional<qint64>(42));
        QCOMPARE(appState.activeProfile->id, std::optional<qint64>(42));
        // Only the server id is new: the learner is still the same local profile.
        QCOMPARE(appState.user->localUserId, base.localUserId);
    }

    void failedRegistrationStoresNothing()
    {
        const User base = awaitTask(UserProfileService::instance().ensureDefaultProfile());
        _server.on(QStringLiteral("/api/offline-app/register"),
                   StandInServer::Reply::json(R"({"message":"closed"})", 503));
        AppState appState;
        // The refusal does not come back as an exception; the call just returns. One request shows
        // that it is not repeated within the run, and the profile, still without an id, meets the
        // condition for being sent another time.
        awaitTask(RegisterUserDetails::run(base, appState));
        QCOMPARE(_server.requests().size(), 1);
        QVERIFY(!stored().first().id);
    }
};

BP_TEST_MAIN(TestUserProfiles)
#include "test_user_profiles.moc"
