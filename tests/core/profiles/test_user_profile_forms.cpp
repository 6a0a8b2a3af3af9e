#include "core/partners/partner_params.h"
#include "core/profiles/user_details_form.h"
#include "core/profiles/user_profile_form.h"
#include "core/profiles/user_profile_text.h"
#include "core/routes/router.h"
#include "core/users/register_user_details.h"
#include "core/util/message_service.h"
#include "core_waits.h"
#include "profile_fixture.h"
#include "qml_items.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "screenshots.h"
#include "test_registry.h"
#include "wheel_input.h"

#include <QPointer>
#include <QRegularExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace {

// Both the canned replies and the count in registrations() use this path, so the two cannot drift
// apart.
const QString RegisterPath = QStringLiteral("/api/offline-app/register");

// Brings an item into its Flickable's view and clicks its centre.
void clickFormItem(QQuickWindow &window, QQuickItem *item)
{
    // A failing QVERIFY or QCOMPARE in a helper returns from the helper alone; the calling test is
    // marked as failed but runs on to its next line.
    QVERIFY(item);
    QVERIFY(waitSettled(item)); // the layouts place the items first
    // Walks up to the nearest enclosing Flickable and stops there, so an outer one would stay
    // where it is. An item outside any Flickable is clicked where it stands.
    for (QQuickItem *up = item->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable")) {
            QQuickItem *content = up->property("contentItem").value<QQuickItem *>();
            // The position is taken relative to the content item, not the viewport, so it does not
            // depend on how far the form is scrolled already.
            const qreal top = item->mapToItem(content, QPointF(0, 0)).y();
            // The floor of 0 covers content shorter than the viewport; without it the upper bound
            // would be negative and std::clamp, which needs its bounds in order, would be
            // undefined.
            const qreal maxY = std::max<qreal>(0, up->property("contentHeight").toReal() - up->height());
            // Leaves 40 pixels above the item where the range allows. With content 900 high in a
            // view of 420, maxY is 480: an item at 300 scrolls to 260, one at 600 would want 560
            // and gets 480, and one at 20 gets 0.
            up->setProperty("contentY", std::clamp<qreal>(top - 40, 0, maxY));
            break;
        }
    }
    // The click helper receives just the item, so visibility and the owning window are checked
    // here first; the window parameter serves this check alone.
    QVERIFY(item->isVisible());
    QCOMPARE(item->window(), &window);
    QVERIFY(clickItem(item));
}

}

// The details page and the profile form, against the real profile service in a temporary data
// folder and the stand-in main server.
class TestUserProfileForms : public QObject
{
    Q_OBJECT

    StandInServer _server;

    // The about page lies under whatever a test pushes, which is why returning to "/about-page"
    // serves below as the sign that a form has saved and closed.
    static std::unique_ptr<QmlView> openRoot() { return openAppRootOnAboutPage(); }
    static QQuickItem *page() { return Router::instance().currentItem(); }
    // Searches the page that is current at the time of the call, so it has to follow the push. The
    // pointer belongs to that page and must not be used after the page is popped and destroyed;
    // fetch a new one after each push.
    template <typename T>
    static T *formOf(const QString &name)
    {
        return page() ? page()->findChild<T *>(name) : nullptr;
    }
    static QQuickItem *item(const QString &name) { return findItem(page(), name); }
    // The message service is one instance for the whole run, so this gives the latest message
    // whoever asked for it. Use messages() with a spy where the count or the moment matters.
    static QString lastMessage()
    {
        return MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
    }
    // The texts of the snack bars asked for since spy started.
    static QStringList messages(const QSignalSpy &spy)
    {
        // One spy entry is the argument list of one signal; its first argument is a map whose
        // "message" entry holds the text. Comparing the whole list also catches a message shown
        // twice.
        QStringList texts;
        for (const QList<QVariant> &call : spy)
            texts << call.first().toMap().value(QStringLiteral("message")).toString();
        return texts;
    }
    // Enters text key by key, so it passes through the input and its binding to the form, which
    // setting the form's property would skip. The old text is cleared first, and focus must be set
    // before the keys because they are sent to the window, not to the field. Characters must be
    // Latin-1, since toLatin1() turns others into 0.
    static void type(QmlView &view, const QString &field, const QString &text)
    {
        auto *input = item(field)->findChild<QQuickItem *>(QStringLiteral("fieldInput"));
        QVERIFY(input);
        input->setProperty("text", QString());
        input->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(&view.window(), c.toLatin1());
    }
    int registrations() const
    {
        // Adds 1 for a matching path and 0 for another, over the requests recorded since init()
        // last cleared them. It is a snapshot: a request still on its way is not counted, hence
        // the retries and probes around its callers.
        int count = 0;
        for (const auto &request : _server.requests())
            count += request.path == RegisterPath;
        return count;
    }

private slots:
    // Runs once before the tests. The server is started first, because its address goes into the
    // environment variable, and that has to be set before a page is opened that may register.
    void initTestCase()
    {
        PartnerParams::_partner = QStringLiteral("brightpath");
        QVERIFY(_server.start());
        qputenv("BP_MAIN_SERVER", _server.url(QStringLiteral("/")).toString().toUtf8());
        _server.on(RegisterPath, StandInServer::Reply::json(R"({"success":true,"data":{"id":77}})"));
    }

    // Runs before each test and each data row. Clearing makes registrations() count from zero, and
    // setting the reply again undoes the held answer that detailsSavedDuringTheStartUpRegistration
    // installs.
    void init()
    {
        _server.clearRequests();
        _server.on(RegisterPath, StandInServer::Reply::json(R"({"success":true,"data":{"id":77}})"));
    }

    // An empty field fails the details page; blanks pass there, as typed.
    void detailsPageChecksOnlyForEmptyFields()
    {
        // The fixture is declared before the view here and in the other tests, so the view and its
        // pages are destroyed first, while the app state they work on still exists.
        ProfileFixture profiles;
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-details-page"));
        auto *form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        QVERIFY(form);
        // Pushing the route without a user argument gives the first-run form: the welcome title,
        // the skip button and the info box. With an argument the same page edits, as later tests
        // check.
        QVERIFY(!form->forEdit());
        QCOMPARE(page()->property("title").toString(), QStringLiteral("Welcome"));
        QVERIFY(item(QStringLiteral("skipButton"))->isVisible());
        QVERIFY(item(QStringLiteral("detailsInfoBox"))->isVisible());

        clickFormItem(view->window(), item(QStringLiteral("saveDetailsButton")));
        QCOMPARE(form->nameError(), QStringLiteral("Please enter your name"));
        QCOMPARE(form->usernameError(), QStringLiteral("Please enter a username"));
        QCOMPARE(form->phoneError(), QStringLiteral("Please enter your phone number"));
        QCOMPARE(lastMessage(), QStringLiteral("Error: check that all fields are entered correctly"));
        // The form's own error was checked above; this one shows that the text also reaches the
        // field on the page.
        QCOMPARE(item(QStringLiteral("nameField"))->property("errorText").toString(),
                 QStringLiteral("Please enter your name"));
        // The rejected save must leave storage alone, so the copy still bears the placeholder
        // name.
        QCOMPARE(profiles.storedCopy()->name, User::dummy().name);

        // Three blanks are not an empty string, so the name passes, and the blanks around the
        // username are kept. The profile form differs: it trims, and rejects the same name.
        type(*view, QStringLiteral("nameField"), QStringLiteral("   "));
        type(*view, QStringLiteral("usernameField"), QStringLiteral(" ada "));
        type(*view, QStringLiteral("phoneField"), QStringLiteral("0803 111"));
        QCOMPARE(form->property("name").toString(), QStringLiteral("   "));
        clickFormItem(view->window(), item(QStringLiteral("saveDetailsButton")));
        // The save ends some time after the click, so this check retries. The storage checks after
        // it do not, so the stored copy has to be in place by the time the app-wide user has
        // changed.
        QTRY_COMPARE(profiles.appState.user->username, QStringLiteral(" ada "));
        QCOMPARE(profiles.storedCopy()->username, QStringLiteral(" ada "));
        QCOMPARE(profiles.storedCopy()->name, QStringLiteral("   "));
        QCOMPARE(profiles.storedCopy()->phone, QStringLiteral("0803 111"));
        QCOMPARE(profiles.storedCopy()->localUserId, profiles.base.localUserId);
        QVERIFY(profiles.storedCopy()->isBaseUser);
        // No package is active: the package picker takes the form's place (back never returns to a
        // form already saved).
        QTRY_COMPARE(Router::instance().routeNames(), (QStringList { "/about-page", "/select-package-page" }));
        // The stored base profile had no server id: its registration went out and its id is kept.
        QTRY_COMPARE(profiles.storedCopy()->id, std::optional<qint64>(77)); // the registration has ended
        // The wait above saw the id arrive; this adds that a single request brought it.
        QCOMPARE(registrations(), 1);
    }

    // The fixture's learner already bears the placeholder name, so a different name is stored and
    // loaded first; otherwise skipping would change nothing that could be seen. Skipping then has
    // to overwrite the app-wide user, the stored copy and the profile record. The last wait lets
    // the registration finish before the fixture is destroyed.
    void skipStoresThePlaceholderLearner()
    {
        ProfileFixture profiles;
        User named = profiles.base;
        named.name = QStringLiteral("Someone");
        profiles.update(named);
        profiles.refreshProvider();
        QCOMPARE(profiles.appState.user->name, QStringLiteral("Someone"));
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-details-page"));
        clickFormItem(view->window(), item(QStringLiteral("skipButton")));
        QTRY_COMPARE(profiles.appState.user->name, User::dummy().name);
        QCOMPARE(profiles.storedCopy()->name, User::dummy().name);
        QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->name, User::dummy().name);
        QTRY_COMPARE(profiles.storedCopy()->id, std::optional<qint64>(77)); // the registration has ended
    }

    void profileFormRequiresTrimmedFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("phone");
        // Expected errors in the order name, username, phone, with an empty string for a field
        // that must show none. A row with one bad field thus also proves that the other two are
        // not blamed.
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("name of blanks") << "   "
                                        << "ada"
                                        << "0803" << QStringList { "Please enter the student name", "", "" };
        QTest::newRow("username empty") << "Ada"
                                        << ""
                                        << "0803" << QStringList { "", "Please enter the student username", "" };
        // A blank and a tab: trimming has to cover white space in general, not just blanks.
        QTest::newRow("phone of blanks") << "Ada"
                                         << "ada"
                                         << " \t" << QStringList { "", "", "Please enter the student phone number" };
        QTest::newRow("all missing") << ""
                                     << " "
                                     << ""
                                     << QStringList { "Please enter the student name",
                                                      "Please enter the student username",
                                                      "Please enter the student phone number" };
    }

    void profileFormRequiresTrimmedFields()
    {
        QFETCH(QString, name);
        QFETCH(QString, username);
        QFETCH(QString, phone);
        QFETCH(QStringList, errors);
        ProfileFixture profiles;
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-profile-form-page"));
        auto *form = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        QVERIFY(form);
        form->setProperty("name", name);
        form->setProperty("username", username);
        form->setProperty("phone", phone);
        clickFormItem(view->window(), item(QStringLiteral("saveProfileButton")));
        QCOMPARE((QStringList { form->nameError(), form->usernameError(), form->phoneError() }), errors);
        QCOMPARE(lastMessage(), QStringLiteral("Check that all required fields are entered correctly"));
        // In the rows where the name is good, the first entry is empty, so this also checks that
        // the field shows no error text.
        QCOMPARE(item(QStringLiteral("nameField"))->property("errorText").toString(), errors.first());
        // Nothing visible marks a save that did not happen, so posted events are run first; a save
        // started by mistake then gets its chance to add a second profile before the count.
        QVERIFY(waitPostedEvents());
        QCOMPARE(profiles.stored().size(), 1);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-profile-form-page"));
    }

    // The wheel scrolls the form under the pointer wherever it is: over a one-line field, on the
    // card, and beside the centre column (on the panel and at the window's edge); the fields lay
    // themselves out without a binding loop.
    void theWheelScrollsTheFormUnderThePointer_data()
    {
        QTest::addColumn<QString>("field"); // the field under the pointer, or "" for a point of the window
        QTest::addColumn<QString>("part");  // the part of the field
        QTest::addColumn<QPointF>("at");    // in that part, or in the window
        QTest::newRow("over the username's text") << "usernameField"
                                                  << "fieldInput" << QPointF(40, 20);
        QTest::newRow("over the phone's label") << "phoneField"
                                                << "fieldLabel" << QPointF(20, 6);
        QTest::newRow("on the card's margin") << ""
                                              << "" << QPointF(1010, 200);
        QTest::newRow("on the panel beside the column") << ""
                                                        << "" << QPointF(170, 200);
        QTest::newRow("at the window's edge") << ""
                                              << "" << QPointF(8, 200);
    }

    void theWheelScrollsTheFormUnderThePointer()
    {
        QFETCH(QString, field);
        QFETCH(QString, part);
        QFETCH(QPointF, at);
        // Turns a matching warning into a test failure. It has to be set before the page is
        // created, because binding loops are reported while the fields are being laid out.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        ProfileFixture profiles;
        auto view = openRoot();
        // The low window makes the form taller than its view; the check on contentHeight below
        // insists on more than 100 pixels of overflow, so that there is room to scroll.
        view->window().resize(1280, 420);
        Router::instance().push(QStringLiteral("/user-profile-form-page"), userArgument(*profiles.appState.user));
        QQuickItem *name = item(QStringLiteral("nameField"));
        QVERIFY(name);
        // Finds the Flickable by climbing from a field inside it, so the test needs no object name
        // for it; the loop ends with null if there is none, which the next check catches.
        QQuickItem *form = name->parentItem();
        while (form && !form->inherits("QQuickFlickable"))
            form = form->parentItem();
        QVERIFY(form);
        // Heights and the starting position are meaningful only after the layout has come to rest.
        QVERIFY(waitSettled(page()));
        QVERIFY(form->property("contentHeight").toReal() > form->height() + 100);
        QCOMPARE(form->property("contentY").toReal(), 0.0);
        // Rows with a field aim at a point within one part of that field; the others aim at a
        // point of the window. In both cases -2 has to move the form down, that is, raise contentY
        // from 0 past 20.
        if (field.isEmpty())
            turnWheel(&view->window(), at, -2);
        else
            QVERIFY(turnWheelOver(findItem(item(field), part), -2, at));
        QTRY_VERIFY(form->property("contentY").toReal() > 20);
        // Of the window points 1010, 170 and 8, just the last lies below 100, so one row takes the
        // pictures.
        if (field.isEmpty() && at.x() < 100)
            screenshots::saveLightAndDark(*view, QStringLiteral("profile_form_wheel_at_edge"));
    }

    // The form's scroll bar stands beside its fields, in a wide window and a narrow one.
    void theScrollBarStandsBesideTheFields_data()
    {
        // Two routes by two widths give four rows, named for example "/user-details-page 600".
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        // A profile of the switcher, and the active learner's own details (the Profile tab's "Edit").
        for (const char *route : { "/user-profile-form-page", "/user-details-page" })
            for (const int width : { 1280, 600 })
                QTest::addRow("%s %d", route, width) << QString::fromLatin1(route) << width;
    }
    void theScrollBarStandsBesideTheFields()
    {
        QFETCH(QString, route);
        QFETCH(int, width);
        ProfileFixture profiles;
        auto view = openRoot();
        view->window().resize(width, 420);
        // The root item gets the size directly as well as the window, so the narrow layout does
        // not hinge on when the window's resize reaches it.
        view->root()->setSize(QSizeF(width, 420));
        Router::instance().push(route, userArgument(*profiles.appState.user));
        QQuickItem *name = item(QStringLiteral("nameField"));
        QVERIFY(name);
        QVERIFY(waitSettled(page()));
        // Makes sure a scroll bar is shown at all. Without this, the list of bars over the field
        // would be empty for want of a bar, and the test would pass without checking anything.
        QTRY_VERIFY(!shownVerticalScrollBars(page()).isEmpty());
        const QStringList over = scrollBarsOver(page(), name);
        // On failure the overlapping bars are listed in the message, joined by semicolons.
        QVERIFY2(over.isEmpty(), qPrintable(over.join("; ")));
        // mid(1) drops the route's leading slash, which would otherwise act as a folder separator
        // in the file name: "/user-details-page" at 600 gives
        // "profile_form_scroll_bar_user-details-page_600".
        QVERIFY(screenshots::saveLightAndDark(
            *view, QStringLiteral("profile_form_scroll_bar_%1_%2").arg(route.mid(1)).arg(width)));
    }

    // A new profile is stored with trimmed texts and its colour, and is not activated.
    void creatingAProfileDoesNotActivateIt()
    {
        ProfileFixture profiles;
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-profile-form-page"));
        auto *form = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        QCOMPARE(page()->property("title").toString(), QStringLiteral("Add Profile"));
        QCOMPARE(form->colorIndex(), 0);
        // The first swatch starts out checked, so a colour is chosen even if the learner taps
        // none; the second half of the test relies on this.
        QVERIFY(findItem(item(QStringLiteral("colorSwatch_0")), QStringLiteral("swatchCheck"))->isVisible());

        type(*view, QStringLiteral("nameField"), QStringLiteral("  Chi Obi "));
        form->setProperty("username", QStringLiteral("chi"));
        form->setProperty("phone", QStringLiteral(" 0805 "));
        // Picks the third swatch. The choice has to show in three places: the form's index, the
        // check mark leaving the first swatch, and the wider border on the new one.
        clickFormItem(view->window(), item(QStringLiteral("colorSwatch_2")));
        QCOMPARE(form->colorIndex(), 2);
        QVERIFY(!findItem(item(QStringLiteral("colorSwatch_0")), QStringLiteral("swatchCheck"))->isVisible());
        QCOMPARE(
            item(QStringLiteral("colorSwatch_2"))->property("border").value<QObject *>()->property("width").toReal(),
            3.0);
        clickFormItem(view->window(), item(QStringLiteral("saveProfileButton")));

        // The form closes once its save has succeeded, so the route's change is the signal that
        // storage can be read without further waiting.
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        const QList<User> stored = profiles.stored();
        QCOMPARE(stored.size(), 2);
        // A reference into the local list, which has to stay alive as long as it is used. The new
        // profile is expected at the end, after the base profile.
        const User &created = stored.last();
        QCOMPARE(created.name, QStringLiteral("Chi Obi"));
        QCOMPARE(created.phone, QStringLiteral("0805"));
        // The email was left untouched and is stored as a present but empty string, not as a
        // missing value; the two compare as different optionals.
        QCOMPARE(created.email, std::optional<QString>(QString()));
        // The colour of swatch 2. With its top byte set the value is 4285143962, beyond a signed
        // 32-bit integer, so it is held in a qint64.
        QCOMPARE(created.profileColor, std::optional<qint64>(0xFF6A1B9A));
        QVERIFY(!created.isBaseUser);
        // Storage and the app-wide user each keep track of the active profile, so both are checked
        // to still point at the base profile. Nor does creating a profile send a registration.
        QCOMPARE(profiles.storedActiveId(), profiles.base.localUserId);
        QCOMPARE(profiles.appState.user->localUserId, profiles.base.localUserId);
        QCOMPARE(registrations(), 0);

        // Without a tap the first colour is the new profile's.
        Router::instance().push(QStringLiteral("/user-profile-form-page"));
        // The first form went away with its page, so the form has to be looked up again on the new
        // one.
        auto *second = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        second->setProperty("name", QStringLiteral("Dayo"));
        second->setProperty("username", QStringLiteral("dayo"));
        second->setProperty("phone", QStringLiteral("0806"));
        second->submit();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QCOMPARE(profiles.stored().size(), 3);
        QCOMPARE(profiles.stored().last().profileColor, std::optional<qint64>(0xFF00897B));
    }

    void editingTheActiveProfileUpdatesTheAppWideUserAtOnce()
    {
        ProfileFixture profiles;
        // A profile other than the base one is made active, so the test shows that the app-wide
        // user follows the active profile and not the base flag.
        const User other = profiles.create(QStringLiteral("Bola"));
        profiles.activate(other);
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-profile-form-page"), userArgument(*profiles.appState.user));
        auto *form = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        QCOMPARE(page()->property("title").toString(), QStringLiteral("Edit Profile"));
        QCOMPARE(item(QStringLiteral("profileFormHeading"))->property("text").toString(),
                 QStringLiteral("Update student details"));
        QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Bola"));
        form->setProperty("name", QStringLiteral("Bola Ade"));
        // Started after the form is filled and just before submitting, so signals from setting up
        // are not counted.
        QSignalSpy changes(&profiles.appState, &AppState::changed);
        form->submit();
        QTRY_COMPARE(profiles.appState.user->name, QStringLiteral("Bola Ade"));
        // The app state holds the learner twice, as user and as activeProfile; an edit has to
        // reach both.
        QCOMPARE(profiles.appState.activeProfile->name, QStringLiteral("Bola Ade"));
        QVERIFY(changes.size() >= 1);
        QCOMPARE(profiles.storedCopy()->name, QStringLiteral("Bola Ade"));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));

        // Editing a profile that is not the active one leaves the app-wide user alone.
        Router::instance().push(QStringLiteral("/user-profile-form-page"),
                                userArgument(*profiles.storedProfile(profiles.base.localUserId)));
        formOf<UserProfileForm>(QStringLiteral("userProfileForm"))->setProperty("name", QStringLiteral("Base Renamed"));
        formOf<UserProfileForm>(QStringLiteral("userProfileForm"))->submit();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->name, QStringLiteral("Base Renamed"));
        // The saved name belongs to the inactive base profile, so the app-wide user keeps the name
        // from the first half.
        QCOMPARE(profiles.appState.user->name, QStringLiteral("Bola Ade"));
    }

    void editingTheBaseProfileKeepsItsFlagAndServerId()
    {
        ProfileFixture profiles;
        // Gives the base profile a server id, in storage and then in the app state, so that losing
        // it in the edit would show in both.
        User registered = profiles.base;
        registered.id = 42;
        profiles.update(registered);
        profiles.refreshProvider();
        auto view = openRoot();
        // The record handed to the form claims nothing of that: the stored flag stays, the id is copied.
        Router::instance().push(QStringLiteral("/user-profile-form-page"),
                                userArgument(*profiles.storedProfile(profiles.base.localUserId)));
        auto *form = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        form->setProperty("name", QStringLiteral("Ada Base"));
        form->setProperty("country", QStringLiteral("Ghana"));
        clickFormItem(view->window(), item(QStringLiteral("colorSwatch_5")));
        form->submit();
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->name, QStringLiteral("Ada Base"));
        const User stored = *profiles.storedProfile(profiles.base.localUserId);
        QVERIFY(stored.isBaseUser);
        QCOMPARE(stored.id, std::optional<qint64>(42));
        QCOMPARE(stored.country, QStringLiteral("Ghana"));
        QCOMPARE(stored.profileColor, std::optional<qint64>(0xFF2E7D32));
        // The creation time is compared with the fixture's original, so an edit must carry it over
        // and not stamp a new one.
        QCOMPARE(stored.createdAt, profiles.base.createdAt);
        QCOMPARE(profiles.appState.user->id, std::optional<qint64>(42));
        // The profile already has a server id, so saving it sends no registration.
        QCOMPARE(registrations(), 0);
    }

    void aStoreFailureKeepsTheFormFilled()
    {
        ProfileFixture profiles;
        User gone(QStringLiteral("Gone"), QStringLiteral("0807"), QStringLiteral("gone"));
        // Well formed but not in storage, so the form opens as for an existing profile and the
        // save then finds no record to update.
        gone.localUserId = QStringLiteral("usr_00000000-0000-4000-8000-0000000000ff");
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-profile-form-page"), userArgument(gone));
        auto *form = formOf<UserProfileForm>(QStringLiteral("userProfileForm"));
        form->setProperty("name", QStringLiteral("Still Here"));
        QSignalSpy saving(form, &UserProfileForm::savingChanged);
        QSignalSpy said(&MessageService::instance(), &MessageService::messageRequested);
        clickFormItem(view->window(), item(QStringLiteral("saveProfileButton")));
        QTRY_COMPARE(messages(said), QStringList { "Unable to save this profile. Please try again." });
        QCOMPARE(saving.size(), 2); // on, then off again
        QVERIFY(!form->saving());
        // The button must be usable again, so that the learner can retry with what is still in the
        // fields.
        QVERIFY(item(QStringLiteral("saveProfileButton"))->isEnabled());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-profile-form-page"));
        QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Still Here"));
        // A failed edit must not fall back to creating a profile; the base profile stays the one
        // record.
        QCOMPARE(profiles.stored().size(), 1);
    }

    // Saving the details registers the base profile when it has no server id yet; any other
    // profile, or a registered base profile, sends nothing.
    void detailsSaveRegistersOnlyAnUnregisteredBaseProfile_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<bool>("edit");
        // The number of registrations expected; the test also uses it as a condition, 0 meaning
        // that nothing may be sent.
        QTest::addColumn<int>("sent");
        QTest::newRow("unregistered base profile, edited") << "base" << true << 1;
        QTest::newRow("unregistered base profile, first run") << "base" << false << 1;
        QTest::newRow("registered base profile") << "registered" << true << 0;
        QTest::newRow("another profile") << "other" << true << 0;
    }

    void detailsSaveRegistersOnlyAnUnregisteredBaseProfile()
    {
        QFETCH(QString, active);
        QFETCH(bool, edit);
        QFETCH(int, sent);
        ProfileFixture profiles;
        if (active == QLatin1String("registered")) {
            User registered = profiles.base;
            registered.id = 42;
            profiles.update(registered);
            profiles.refreshProvider();
        } else if (active == QLatin1String("other")) {
            profiles.activate(profiles.create(QStringLiteral("Bola")));
        }
        // A copy taken before the save, which replaces the app-wide user's details; the comparison
        // below then proves that the save kept the same profile.
        const std::optional<QString> activeId = profiles.appState.user->localUserId;
        auto view = openRoot();
        if (edit)
            Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*profiles.appState.user));
        else
            Router::instance().push(QStringLiteral("/user-details-page"));
        auto *form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        QCOMPARE(form->forEdit(), edit);
        if (edit) {
            QCOMPARE(page()->property("title").toString(), QStringLiteral("Edit Profile"));
            QVERIFY(!item(QStringLiteral("skipButton"))->isVisible());
            QCOMPARE(item(QStringLiteral("saveDetailsButton"))->property("label").toString(),
                     QStringLiteral("Save profile"));
        }
        form->setProperty("name", QStringLiteral("Ngozi Eze"));
        form->setProperty("username", QStringLiteral("ngozi"));
        form->setProperty("phone", QStringLiteral("0809"));
        form->setProperty("email", QStringLiteral("ngozi@example.com"));
        clickFormItem(view->window(), item(QStringLiteral("saveDetailsButton")));
        QTRY_COMPARE(profiles.appState.user->name, QStringLiteral("Ngozi Eze"));
        QCOMPARE(profiles.appState.user->localUserId, activeId);
        QCOMPARE(profiles.storedProfile(activeId)->name, QStringLiteral("Ngozi Eze"));
        QCOMPARE(profiles.storedCopy()->email, std::optional<QString>(QStringLiteral("ngozi@example.com")));
        // Editing returns to the page below. The first run moves on to the package picker instead,
        // which detailsPageChecksOnlyForEmptyFields covers.
        if (edit)
            QTRY_COMPARE(Router::instance().routeNames(), QStringList { "/about-page" });
        if (sent) {
            QTRY_COMPARE(registrations(), sent);
            // The answer's id has to land in both the stored copy and the profile record.
            QTRY_COMPARE(profiles.storedCopy()->id, std::optional<qint64>(77)); // the registration has ended
            QCOMPARE(profiles.storedProfile(activeId)->id, std::optional<qint64>(77));
            // init() cleared the list, so the first request is this test's own. Its body must
            // carry the name just entered, not the one stored before.
            const QByteArray body = _server.requests().first().body;
            QVERIFY2(body.contains("\"name\":\"Ngozi Eze\""), body.constData());
        }
        // A registration sent by now would have reached the server before this probe.
        QVERIFY(probeServer(_server));
        // For the rows that expect 0 this is the one check on registrations; for the others it
        // rules out a second request.
        QCOMPARE(registrations(), sent);
    }

    // The details page opened while the start-up's registration is under way: saved before the
    // server answers, or after; either way the learner is registered once and keeps the server id.
    // The server holds its answer until the test hands it on, so that the save comes while the
    // request runs however slowly the machine goes.
    void detailsSavedDuringTheStartUpRegistration_data()
    {
        QTest::addColumn<bool>("answeredFirst");
        QTest::newRow("saved while the request runs") << false;
        QTest::newRow("saved after the server answered") << true;
    }

    // Two writers meet on one record: the registration adds the id, and the save writes the form's
    // copy, which has no id. Whichever comes last must keep the other's change, so both orders are
    // run and the same end state is expected: id 77 with the edited name, after one request.
    void detailsSavedDuringTheStartUpRegistration()
    {
        QFETCH(bool, answeredFirst);
        ProfileFixture profiles;
        StandInServer::Reply held = StandInServer::Reply::json(R"({"success":true,"data":{"id":77}})");
        // A paced reply is held back until release() lets its bytes go. It has to be installed
        // before the registration starts.
        held.paced = true;
        _server.on(RegisterPath, held);
        auto view = openRoot();
        // The page copies the learner as the app knows it at start-up: without a server id.
        Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*profiles.appState.user));
        auto *form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        QVERIFY(form);
        // The premise of the test: if the form's copy already had an id, neither order could lose
        // it.
        QVERIFY(!form->record().id);
        QVERIFY(waitSettled(item(QStringLiteral("saveDetailsButton"))));
        // The task is kept, not awaited, because the answer is still held and waiting here would
        // not end. Each path awaits it once, after its own release.
        auto registration = RegisterUserDetails::run(profiles.base, profiles.appState);
        QTRY_COMPARE(registrations(), 1);
        if (answeredFirst) {
            // Lets out the whole body, 33 bytes here; with less, the answer would stay incomplete
            // and the await below would not finish.
            _server.release(held.body.size());
            awaitTask(std::move(registration));
            QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->id, std::optional<qint64>(77));
        }
        form->setProperty("name", QStringLiteral("Edited Meanwhile"));
        QSignalSpy saved(form, &UserDetailsForm::saved);
        clickFormItem(view->window(), item(QStringLiteral("saveDetailsButton")));
        // The save may have ended within the click's own round of events.
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->name, QStringLiteral("Edited Meanwhile"));
        if (answeredFirst) {
            // The id was stored before the save, while the form's copy still lacked it; the save
            // must not wipe it out in the record, the stored copy or the app state.
            QCOMPARE(profiles.storedProfile(profiles.base.localUserId)->id, std::optional<qint64>(77));
            QCOMPARE(profiles.storedCopy()->id, std::optional<qint64>(77));
            QCOMPARE(profiles.appState.user->id, std::optional<qint64>(77));
        } else {
            // Saved while the request still waits for its answer.
            QVERIFY(!profiles.storedProfile(profiles.base.localUserId)->id);
            // The answer comes now, after the save. Its handling has to add the id to the newly
            // saved record; writing back the learner it started with would bring the old name
            // back.
            _server.release(held.body.size());
            awaitTask(std::move(registration));
        }
        // A second registration sent by now would have reached the server before this probe.
        QVERIFY(probeServer(_server));
        QCOMPARE(registrations(), 1);
        const User stored = *profiles.storedProfile(profiles.base.localUserId);
        QCOMPARE(stored.id, std::optional<qint64>(77));
        QCOMPARE(stored.name, QStringLiteral("Edited Meanwhile"));
        QCOMPARE(profiles.storedCopy()->id, std::optional<qint64>(77));
        QCOMPARE(profiles.storedCopy()->name, QStringLiteral("Edited Meanwhile"));
        QCOMPARE(profiles.appState.user->id, std::optional<qint64>(77));
        QCOMPARE(profiles.appState.user->name, QStringLiteral("Edited Meanwhile"));
    }

    // Choices on the details page stay on the page until it saves.
    void detailsPageEditsACopy()
    {
        ProfileFixture profiles;
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*profiles.appState.user));
        auto *form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        auto *types = item(QStringLiteral("typeDropdown"));
        // Emits the dropdown's QML signal with the chosen value, so the page's handler runs
        // without opening the list and clicking an entry.
        QMetaObject::invokeMethod(types, "chosen", Q_ARG(QVariant, QStringLiteral("parent")));
        QMetaObject::invokeMethod(item(QStringLiteral("countryDropdown")), "chosen",
                                  Q_ARG(QVariant, QStringLiteral("Kenya")));
        QCOMPARE(form->type(), QStringLiteral("parent"));
        QCOMPARE(types->property("displayText").toString(), QStringLiteral("Parent"));
        // The form and the dropdown show the new choice, while the app-wide user must still hold
        // the old one.
        QCOMPARE(profiles.appState.user->type, std::optional<QString>(QStringLiteral("student")));
        QCOMPARE(profiles.appState.user->country, QStringLiteral("Nigeria"));
        // QPointer turns null when the form is deleted, so the test can wait for the page to be
        // really gone. Posted events are then run too, so a write made on closing would show in
        // the checks that follow.
        QPointer<UserDetailsForm> closed = form;
        Router::instance().pop();
        QTRY_VERIFY(closed.isNull());
        QVERIFY(waitPostedEvents());
        QCOMPARE(profiles.appState.user->type, std::optional<QString>(QStringLiteral("student")));
        QCOMPARE(profiles.storedCopy()->type, std::optional<QString>(QStringLiteral("student")));

        Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*profiles.appState.user));
        // The old pointer is dangling by now and is replaced with the new page's form. This half
        // is the counterpart: the same kind of choice does reach the app state and storage once
        // submitted.
        form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        form->setType(QStringLiteral("tutorial-center"));
        form->submit();
        QTRY_COMPARE(profiles.appState.user->type, std::optional<QString>(QStringLiteral("tutorial-center")));
        QCOMPARE(profiles.storedCopy()->type, std::optional<QString>(QStringLiteral("tutorial-center")));
        QTRY_COMPARE(profiles.storedCopy()->id, std::optional<qint64>(77)); // the registration has ended
    }

    void aFailingDetailsSaveStaysAndChangesNothing()
    {
        ProfileFixture profiles;
        auto view = openRoot();
        Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*profiles.appState.user));
        auto *form = formOf<UserDetailsForm>(QStringLiteral("userDetailsForm"));
        form->setProperty("name", QStringLiteral("Never Stored"));
        form->setType(QStringLiteral("parent"));
        // Copied by value, since comparing with the live user later would prove nothing.
        const User before = *profiles.appState.user;
        QSignalSpy changes(&profiles.appState, &AppState::changed);
        QSignalSpy busy(form, &UserDetailsForm::busyChanged);
        QSignalSpy said(&MessageService::instance(), &MessageService::messageRequested);
        // Storage is broken after the page is open and the spies are running, so the save is the
        // step that fails.
        profiles.breakBoxFolder();
        clickFormItem(view->window(), item(QStringLiteral("saveDetailsButton")));
        QTRY_COMPARE(messages(said), QStringList { "Unable to save this profile. Please try again." });
        // Busy goes on and off again, two signals, so the page does not stay locked after the
        // failure.
        QCOMPARE(busy.size(), 2);
        QVERIFY(!form->busy());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-details-page"));
        QCOMPARE(item(QStringLiteral("nameField"))->property("text").toString(), QStringLiteral("Never Stored"));
        // No change signal at all: the app state must not be updated first and rolled back
        // afterwards.
        QCOMPARE(changes.size(), 0);
        QCOMPARE(profiles.appState.user->name, before.name);
        QCOMPARE(profiles.appState.user->type, before.type);
        // The base profile has no server id, so a successful save would register it; the failed
        // one must not.
        QVERIFY(probeServer(_server));
        QCOMPARE(registrations(), 0);
        // The folder has to be back before storage can be read for the last two checks.
        profiles.restoreBoxFolder();
        QCOMPARE(profiles.storedCopy()->name, before.name);
        QCOMPARE(profiles.storedProfile(before.localUserId)->type, before.type);
    }
};

// The class with Q_OBJECT is defined in this source file, so the output of moc is included after
// it; without that include its slots and meta-object would not link.
BP_TEST_MAIN(TestUserProfileForms)
#include "test_user_profile_forms.moc"
