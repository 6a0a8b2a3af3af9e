/*
 * Drives the profile switcher page inside the app root, against stored profiles, and checks both
 * what the tiles draw and what a switch leaves behind. A test builds its ProfileFixture and any
 * extra profiles first, then opens the page through the Router, and waits for the controller's
 * list before touching a tile. Switching is asynchronous, so its effects are awaited and then
 * compared in the tile, the messages, the route stack, appState and the stored active id. Where
 * something must not happen, the tests let two more frames be drawn before counting messages.
 */
#include "contrast_ratio.h"
#include "screenshots.h"
#include "core/partners/partner_params.h"
#include "core/lists/row_list_model.h"
#include "core/profiles/user_profile_form.h"
#include "core/theme/app_theme.h"
#include "core/profiles/user_switcher_controller.h"
#include "core/routes/router.h"
#include "core/util/message_service.h"
#include "profile_fixture.h"
#include "qml_view.h"
#include "test_registry.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

// The profile switcher page: its tiles, adding and editing, and the switch itself, over the real
// profile service in a temporary data folder.
class TestUserSwitcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlView> openSwitcher()
    {
        // The about page lies beneath the switcher, so there is a page to return to. The caller
        // must hold the returned view for as long as it uses the Router's pages.
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("/user-switcher-page"));
        return view;
    }
    static UserSwitcherController *controller()
    {
        // Looked up afresh on each call, because the current page changes. It is null while
        // another page is on top, which is why the waiting checks test the pointer first.
        QQuickItem *page = Router::instance().currentItem();
        return page ? page->findChild<UserSwitcherController *>(QStringLiteral("userSwitcherController")) : nullptr;
    }
    static QQuickItem *tile(int row)
    {
        // Null when no tile with that row number is found, which tests also use to prove that a
        // row is absent.
        QQuickItem *page = Router::instance().currentItem();
        return findItem(page, QStringLiteral("profileTile_") + QString::number(row));
    }
    static bool shown(QQuickItem *tileItem, const char *name)
    {
        // A missing child counts as not shown, just like a hidden one.
        auto *child = findItem(tileItem, QString::fromLatin1(name));
        return child && child->isVisible();
    }
    static void click(QmlView &, QQuickItem *item)
    {
        // QVERIFY returns from this helper only: the test is marked as failed, but the caller
        // carries on with its next line.
        QVERIFY(item);
        QVERIFY(clickItem(item)); // once the layouts have placed it
    }
    // Waits until the window has drawn two more frames: a message shown after the next frame has
    // been asked for by then, and a second one would follow the frame after.
    static void waitTwoFrames(QmlView &view)
    {
        QSignalSpy frames(&view.window(), &QQuickWindow::frameSwapped);
        for (int i = 0; i < 2; ++i) {
            // An idle window may draw nothing, so each round asks for a frame of its own.
            view.window().update();
            // The count is taken anew in each round, so the second round cannot be satisfied by
            // the first one's frame.
            const qsizetype before = frames.size();
            QTRY_VERIFY(frames.size() > before);
        }
    }
    static void click(QmlView &view, QQuickItem *tileItem, const char *name)
    {
        QVERIFY(tileItem);
        click(view, findItem(tileItem, QString::fromLatin1(name)));
    }
    static QList<QVariantMap> asked(const QSignalSpy &spy)
    {
        QList<QVariantMap> messages;
        // Each recorded call holds the signal's arguments; the first one is the message as a map,
        // with keys such as message and durationMs.
        for (const QList<QVariant> &call : spy)
            messages << call.first().toMap();
        return messages;
    }
    static int countOf(const QSignalSpy &spy, const QString &text)
    {
        int count = 0;
        // The comparison is a bool added as 0 or 1, so only exact matches of the whole text are
        // counted.
        for (const QVariantMap &message : asked(spy))
            count += message.value(QStringLiteral("message")).toString() == text;
        return count;
    }

private slots:
    void initTestCase() { PartnerParams::_partner = QStringLiteral("brightpath"); }

    // The initials read at 4.5:1 or more on every avatar, whatever its colour (each one the form
    // offers, and the accent of a profile without one), in both themes: the colours the tile draws.
    void initialsReadOnEveryAvatar_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("light") << int(Theme::Light);
        QTest::newRow("dark") << int(Theme::Dark);
    }
    void initialsReadOnEveryAvatar()
    {
        QFETCH(int, mode);
        Theme::instance().setMode(Theme::Mode(mode));
        // The theme is shared by the whole process. The guard puts light back on every way out,
        // including the early return of a failed check, so later tests do not inherit dark.
        const auto restore = qScopeGuard([] { Theme::instance().setMode(Theme::Light); });
        ProfileFixture profiles;
        int n = 0;
        for (const qint64 colour : UserProfileForm::profileColors()) {
            ++n;
            // The running number gives each profile its own name, phone number and username.
            User user(QStringLiteral("Learner %1").arg(n), QStringLiteral("080%1").arg(n),
                      QStringLiteral("learner%1").arg(n));
            user.profileColor = colour;
            awaitTask(UserProfileService::instance().createProfile(user));
        }
        auto view = openSwitcher();
        QTRY_VERIFY(controller() && !controller()->loading());
        // One more than the colours offered: the fixture's own profile is listed too, and it
        // covers the case of a profile without a colour.
        QCOMPARE(controller()->profiles()->count(), n + 1);
        // Poor rows are collected instead of failing at the first, so one run reports all of them.
        QStringList poor;
        for (int row = 0; row <= n; ++row) {
            QTRY_VERIFY(tile(row));
            QQuickItem *avatar = findItem(tile(row), QStringLiteral("tileAvatar"));
            QQuickItem *initials = findItem(tile(row), QStringLiteral("tileInitials"));
            QVERIFY(avatar && initials);
            // The initials' opacity goes into the check along with both colours, since faded text
            // contrasts less. An empty result means that the row passes.
            const QString found =
                poorContrast(QStringLiteral("row %1").arg(row), initials->property("color").value<QColor>(),
                             initials->opacity(), avatar->property("color").value<QColor>());
            if (!found.isEmpty())
                poor << found;
        }
        // The picture is saved before the verdict, so it exists for a failing run as well; the
        // data tag keeps light and dark in separate files.
        QVERIFY(screenshots::save(
            *view, QStringLiteral("profile_tiles_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
        QVERIFY2(poor.isEmpty(), qPrintable(poor.join("; ")));
    }

    void oneProfileIsOneActiveStarredTile()
    {
        ProfileFixture profiles;
        auto view = openSwitcher();
        QCOMPARE(Router::instance().currentItem()->property("title").toString(), QStringLiteral("Student Profiles"));
        QTRY_VERIFY(controller() && !controller()->loading());
        QCOMPARE(controller()->profiles()->count(), 1);
        QQuickItem *only = tile(0);
        QVERIFY(only);
        QVERIFY(!tile(1));
        QCOMPARE(only->property("name").toString(), User::dummy().name);
        // The star marks the base profile and the badge the active one. The single profile here is
        // both, so it shows both marks and offers no switch.
        QVERIFY(shown(only, "baseProfileStar"));
        QVERIFY(shown(only, "activeUserBadge"));
        QVERIFY(!shown(only, "switchButton"));
        QVERIFY(!shown(only, "switchProgress"));
        QVERIFY(shown(only, "editProfileButton"));
        // The border is a grouped QML property, an object of its own, so its width is read in a
        // second step.
        QCOMPARE(only->property("border").value<QObject *>()->property("width").toReal(), 1.5);
        // A profile without a colour takes the accent.
        QCOMPARE(findItem(only, QStringLiteral("tileAvatar"))->property("color").value<QColor>(),
                 PartnerParams::instance().primary500());
        QCOMPARE(findItem(only, QStringLiteral("tileInitials"))->property("text").toString(), QStringLiteral("AU"));
    }

    void aSwitchLeavesHomeAloneAndSaysSoOnce()
    {
        ProfileFixture profiles;
        // The profiles are listed in the order they were made: base in row 0, Bola in row 1, Chi
        // in row 2.
        const User bola = profiles.create(QStringLiteral("Bola"));
        profiles.create(QStringLiteral("Chi"));
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        auto view = openSwitcher();
        // Counts as 0 while there is no controller yet, so the check retries instead of
        // dereferencing null.
        QTRY_COMPARE(controller() ? controller()->profiles()->count() : 0, 3);
        QVERIFY(shown(tile(1), "switchButton"));
        QVERIFY(shown(tile(2), "switchButton"));
        QVERIFY(!shown(tile(1), "activeUserBadge"));

        click(*view, tile(1), "switchButton");
        // While the switch runs, this tile shows progress; the others keep their buttons.
        QCOMPARE(controller()->switchingId(), *bola.localUserId);
        QVERIFY(shown(tile(1), "switchProgress"));
        QVERIFY(!shown(tile(1), "switchButton"));
        QVERIFY(shown(tile(2), "switchButton"));

        // The whole stack is replaced, so neither the switcher nor the page beneath it can be gone
        // back to.
        QTRY_COMPARE(Router::instance().routeNames(), QStringList { "/home" });
        QTRY_COMPARE(countOf(messages, QStringLiteral("Switched to Bola")), 1);
        waitTwoFrames(*view);
        // The first check proves that the message came; this one, two frames later, proves that it
        // did not come twice.
        QCOMPARE(countOf(messages, QStringLiteral("Switched to Bola")), 1);
        const QVariantMap said = asked(messages).last();
        // Success is shown for 2000 ms, while the failure message in the next test stays for 4000.
        QCOMPARE(said.value(QStringLiteral("durationMs")).toInt(), 2000);
        // The switch must reach both the running state and the store; otherwise the next start
        // would bring back the former learner.
        QCOMPARE(profiles.appState.user->localUserId, bola.localUserId);
        QCOMPARE(profiles.storedActiveId(), bola.localUserId);
        QCOMPARE(profiles.appState.isFirstLaunch, std::optional<bool>(false));
    }

    void aFailedSwitchGivesTheButtonBack()
    {
        ProfileFixture profiles;
        profiles.create(QStringLiteral("Bola"));
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        auto view = openSwitcher();
        QTRY_COMPARE(controller() ? controller()->profiles()->count() : 0, 2);
        // Bola disappears from the store behind the page's back.
        const std::vector<std::shared_ptr<User>> onlyBase { std::make_shared<User>(profiles.base) };
        // The store is rewritten without telling the page, so Bola's tile and its button are still
        // there to be clicked.
        awaitTask(PrefService::instance().saveUserProfiles(onlyBase));

        click(*view, tile(1), "switchButton");
        QTRY_COMPARE(countOf(messages, QStringLiteral("Unable to switch profiles. Please try again.")), 1);
        QCOMPARE(asked(messages).last().value(QStringLiteral("durationMs")).toInt(), 4000);
        // Clearing the id is what takes the tile out of its progress state and lets the button
        // return for another try.
        QVERIFY(controller()->switchingId().isEmpty());
        QVERIFY(shown(tile(1), "switchButton"));
        QVERIFY(!shown(tile(1), "switchProgress"));
        // A failed switch must change nothing else: the same two routes, the same active user and
        // the same stored id.
        QCOMPARE(Router::instance().routeNames(), (QStringList { "/about-page", "/user-switcher-page" }));
        QCOMPARE(profiles.appState.user->localUserId, profiles.base.localUserId);
        QCOMPARE(profiles.storedActiveId(), profiles.base.localUserId);
    }

    void switchingToTheActiveProfileDoesNothing()
    {
        ProfileFixture profiles;
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        auto view = openSwitcher();
        QTRY_VERIFY(controller() && !controller()->loading());
        // The spies are attached once the page has loaded, so that its start-up signals are not
        // counted.
        QSignalSpy switching(controller(), &UserSwitcherController::switchingIdChanged);
        QSignalSpy changes(&profiles.appState, &AppState::changed);
        const QDateTime lastActive = *profiles.storedProfile(profiles.base.localUserId)->lastActiveAt;
        // The clock moves on by three minutes so that a rewritten lastActiveAt would differ from
        // the one noted above.
        profiles.clock.advance(std::chrono::minutes(3));
        // Both ways into a switch are tried, by user here and by row number below.
        awaitTask(controller()->switchUser(*profiles.appState.user));
        controller()->switchTo(0);
        // A read of the stored profiles, through the services a switch would have written through.
        awaitTask(controller()->load());
        waitTwoFrames(*view);
        QCOMPARE(switching.size(), 0);
        QCOMPARE(changes.size(), 0);
        QCOMPARE(messages.size(), 0);
        QCOMPARE(*profiles.storedProfile(profiles.base.localUserId)->lastActiveAt, lastActive);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-switcher-page"));
    }

    void closingThePageDuringASwitchEndsQuietly()
    {
        ProfileFixture profiles;
        const User bola = profiles.create(QStringLiteral("Bola"));
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        auto view = openSwitcher();
        QTRY_COMPARE(controller() ? controller()->profiles()->count() : 0, 2);
        // QPointer turns null when the controller is destroyed, so the test can watch for that
        // without owning it.
        QPointer<UserSwitcherController> page = controller();
        click(*view, tile(1), "switchButton");
        // The page is closed while the switch is still under way; the switch itself must go on and
        // take effect.
        Router::instance().pop();
        QTRY_COMPARE(profiles.appState.user->localUserId, bola.localUserId);
        // The page's controller is gone (whatever the switch does next finds it so), and a frame
        // has been drawn since, after which a message would have been asked for.
        QTRY_VERIFY(page.isNull());
        waitTwoFrames(*view);
        QCOMPARE(profiles.storedActiveId(), bola.localUserId);
        // With its page gone, the finished switch must neither go to the home page nor show a
        // message.
        QCOMPARE(Router::instance().routeNames(), QStringList { "/about-page" });
        QCOMPARE(messages.size(), 0);
    }

    void aFailedReadShowsTryAgain()
    {
        ProfileFixture profiles;
        // The folder is broken before the page opens, so its very first read fails.
        profiles.breakBoxFolder();
        auto view = openSwitcher();
        QTRY_VERIFY(controller() && !controller()->loading());
        QVERIFY(!controller()->errorText().isEmpty());
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(findItem(page, QStringLiteral("switcherError"))->isVisible());
        // The error and the list replace one another: just one of them is visible at a time.
        QVERIFY(!findItem(page, QStringLiteral("switcherList"))->isVisible());

        profiles.restoreBoxFolder();
        QQuickItem *retry = findItem(findItem(page, QStringLiteral("switcherError")), QStringLiteral("emptyAction"));
        QVERIFY(retry);
        click(*view, retry);
        // The retry must run a full read again; after it the error text is empty and the list is
        // back.
        QTRY_COMPARE(controller()->profiles()->count(), 1);
        QVERIFY(controller()->errorText().isEmpty());
        QVERIFY(findItem(page, QStringLiteral("switcherList"))->isVisible());
        QVERIFY(shown(tile(0), "activeUserBadge"));
    }

    // The list is read again whenever the profile form closes, saved or not.
    void theListFollowsTheProfileForm()
    {
        ProfileFixture profiles;
        auto view = openSwitcher();
        QTRY_VERIFY(controller() && !controller()->loading());
        click(*view, findItem(Router::instance().currentItem(), QStringLiteral("addProfileButton")));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-profile-form-page"));
        // The profile is made behind the form, which is then closed without saving. The new row
        // can therefore only come from the read that follows the closing.
        profiles.create(QStringLiteral("Made Elsewhere"));
        Router::instance().pop();
        QTRY_COMPARE(controller()->profiles()->count(), 2);
        QCOMPARE(tile(1)->property("name").toString(), QStringLiteral("Made Elsewhere"));

        click(*view, tile(1), "editProfileButton");
        QQuickItem *formPage = Router::instance().currentItem();
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-profile-form-page"));
        QObject *form = formPage->findChild<QObject *>(QStringLiteral("userProfileForm"));
        QCOMPARE(form->property("name").toString(), QStringLiteral("Made Elsewhere"));
        form->setProperty("name", QStringLiteral("Renamed"));
        // The form is held as a plain QObject, so submit is called by name and must stay invokable
        // through the meta-object.
        QMetaObject::invokeMethod(form, "submit");
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-switcher-page"));
        // The list is read again after the form closes, so the new name may appear later than the
        // route changes.
        QTRY_COMPARE(tile(1)->property("name").toString(), QStringLiteral("Renamed"));
        QCOMPARE(tile(1)->property("initials").toString(), QStringLiteral("R"));
        QCOMPARE(controller()->profiles()->count(), 2);

        // A name longer than the tile is cut with an ellipsis, the star staying in view.
        User longName = profiles.base;
        // Eight copies of 27 characters, less the trailing blank, make 215, far more than a tile
        // is meant to show.
        longName.name = QString(QStringLiteral("Oluwaseun Adebayo-Williams ")).repeated(8).trimmed();
        profiles.update(longName);
        // The fixture changes the stored profile without the page knowing, so the read has to be
        // asked for.
        controller()->reload();
        QTRY_COMPARE(tile(0)->property("name").toString(), longName.name);
        // The tile and then its name must have stopped moving before the cut and the star's place
        // can be judged.
        QVERIFY(waitSettled(tile(0)));
        QQuickItem *name = findItem(tile(0), QStringLiteral("tileName"));
        QVERIFY(waitSettled(name));
        QTRY_VERIFY(name->property("truncated").toBool());
        QQuickItem *star = findItem(tile(0), QStringLiteral("baseProfileStar"));
        // The star's right edge is mapped into the tile's coordinates and must fall short of the
        // tile's width, so a long name cannot push it out.
        QVERIFY(star->mapToItem(tile(0), QPointF(star->width(), 0)).x() < tile(0)->width());
    }
};

BP_TEST_MAIN(TestUserSwitcher)
#include "test_user_switcher.moc"
