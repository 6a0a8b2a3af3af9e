/*
 * Loads the profile tab's QML by itself, hands it a fixture's appState and checks what it draws:
 * the layout by width, the subject pill and chips, the detail rows, the notice without a user, and
 * the ways out to other pages. Each page test builds its ProfileFixture, adjusts appState and only
 * then loads the view, so the page starts from the state under test. The details arrive after the
 * load, so tests that read them first wait for the controller's list to report loaded. Items are
 * found by object name through the static helpers.
 */
#include "core/partners/partner_params.h"
#include "core/lists/row_list_model.h"
#include "core/profiles/user_details_form.h"
#include "core/profiles/user_profile_tab_controller.h"
#include "core/routes/router.h"
#include "model/packages/package.h"
#include "preferred_subjects_fixture.h"
#include "profile_fixture.h"
#include "qml_view.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTest>

// The Profile tab on its own: summary card, details panel and subject chips of the active learner.
class TestUserProfileTab : public QObject
{
    Q_OBJECT

    static const QString &url()
    {
        static const QString page = QStringLiteral("qrc:/BrightPath/Core/profiles/UserProfileTab.qml");
        return page;
    }
    static QString text(QmlView &view, const QString &name)
    {
        // A missing item yields "<missing name>" instead of a null dereference, so a failed
        // comparison tells which object name was not found.
        QObject *item = findItem(view.root(), name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    static bool shown(QmlView &view, const QString &name)
    {
        // False covers both a missing item and a hidden one, and isVisible() is also false when an
        // ancestor is hidden. A negated check therefore does not prove that the item exists.
        QQuickItem *item = findItem(view.root(), name);
        return item && item->isVisible();
    }
    static UserProfileTabController *controller(QmlView &view)
    {
        return view.find<UserProfileTabController>(QStringLiteral("userProfileTabController"));
    }
    static QStringList detailLabels(QmlView &view)
    {
        QStringList labels;
        // Labels come from the controller's model in row order, not from drawn items; detail() is
        // the helper that reads the text on screen.
        for (const QVariantMap &row : controller(view)->details()->rows())
            labels << row.value(QStringLiteral("label")).toString();
        return labels;
    }
    static QString detail(QmlView &view, const QString &label)
    {
        QQuickItem *row = findItem(view.root(), QStringLiteral("profileDetail_") + label);
        // A row's object name is the prefix plus its label, for example profileDetail_Gender. A
        // missing row gives a null string, while a row that exists must contain a detailValue
        // item.
        return row ? findItem(row, QStringLiteral("detailValue"))->property("text").toString() : QString();
    }
    static std::shared_ptr<Package> packageWithSubjects(const SubjectChoices &choices)
    {
        auto package = std::make_shared<Package>();
        package->id = 9;
        ExamContent utme;
        // The package carries a single exam content with id 1, and the same 1 goes to
        // saveUserSubjects below.
        utme.id = 1;
        package->exam_contents.push_back(utme);
        // The save is a coroutine; waiting for it here means the choices are in place before the
        // package is given to a page.
        awaitTask(package->saveUserSubjects(choices, 1));
        return package;
    }

private slots:
    // Qt Test runs this once before the first test, so the partner is set before any page is
    // loaded.
    void initTestCase() { PartnerParams::_partner = QStringLiteral("brightpath"); }

    void cardAndPanelStandSideBySideFrom780_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        // 779 and 780 pin the exact breakpoint. 1280 also goes past the 980 cap on the content
        // width, and 400 is a plainly narrow page.
        QTest::newRow("779") << 779 << false;
        QTest::newRow("780") << 780 << true;
        QTest::newRow("1280") << 1280 << true;
        QTest::newRow("400") << 400 << false;
    }

    void cardAndPanelStandSideBySideFrom780()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        ProfileFixture profiles;
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        // The width is set after loading, so the layout has to follow a resize of the root and not
        // just its initial size.
        view.root()->setWidth(width);
        auto *card = view.find<QQuickItem>(QStringLiteral("profileSummaryCard"));
        auto *panel = view.find<QQuickItem>(QStringLiteral("profileDetailsPanel"));
        QTRY_VERIFY(controller(view)->details()->loaded());
        // The content is the page less 32, capped at 980: 780 gives 748, 400 gives 368, and 1280
        // gives 980 instead of 1248.
        const qreal content = std::min<qreal>(980, width - 32);
        if (sideBySide) {
            QCOMPARE(panel->y(), card->y());
            QCOMPARE(panel->x(), card->x() + card->width() + 16);
            // Card and panel share what the 16 gap leaves in the ratio 4 to 6. At 780 that is 748
            // - 16 = 732, so about 292.8 and 439.2; the tolerance absorbs floating-point error in
            // the division.
            QVERIFY(qAbs(card->width() / panel->width() - 4.0 / 6.0) < 0.001);
            QCOMPARE(card->width() + 16 + panel->width(), content);
        } else {
            QCOMPARE(panel->x(), card->x());
            // Stacked, the same 16 gap runs vertically and both parts take the full content width.
            QCOMPARE(panel->y(), card->y() + card->height() + 16);
            QCOMPARE(card->width(), content);
            QCOMPARE(panel->width(), content);
        }
    }

    void theSubjectPillCounts_data()
    {
        QTest::addColumn<int>("subjects");
        QTest::addColumn<QString>("pill");
        // -1 means that the test assigns no package, which is a different case from a package with
        // an empty choice list; both must read "0 subjects".
        QTest::newRow("no package") << -1 << "0 subjects";
        QTest::newRow("none chosen") << 0 << "0 subjects";
        QTest::newRow("one") << 1 << "1 subject";
        QTest::newRow("two") << 2 << "2 subjects";
    }

    void theSubjectPillCounts()
    {
        QFETCH(int, subjects);
        QFETCH(QString, pill);
        ProfileFixture profiles;
        const SubjectChoices all { { "31", "Mathematics" }, { "32", "Physics" } };
        // Takes the first entries of the list, so 1 gives Mathematics alone. With -1 the iterator
        // arithmetic is skipped and appState.package stays as the fixture left it.
        if (subjects >= 0)
            profiles.appState.package = packageWithSubjects(SubjectChoices(all.begin(), all.begin() + subjects));
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        QTRY_VERIFY(controller(view)->details()->loaded());
        QCOMPARE(findItem(view.root(), QStringLiteral("profilePill_subjects"))->property("text").toString(), pill);
        // With no subjects the detail row, the chips and their heading all go away, while the pill
        // stays and says "0 subjects".
        QCOMPARE(detailLabels(view).contains(QStringLiteral("Subjects")), subjects > 0);
        QCOMPARE(shown(view, QStringLiteral("subjectChips")), subjects > 0);
        QCOMPARE(shown(view, QStringLiteral("selectedSubjectsHeading")), subjects > 0);
        if (subjects > 0) {
            QVERIFY(shown(view, QStringLiteral("subjectChip_31")));
            // This checks existence, not visibility: with one subject the second chip must not
            // have been created at all.
            QCOMPARE(findItem(view.root(), QStringLiteral("subjectChip_32")) != nullptr, subjects > 1);
        }
        if (subjects == 2)
            QCOMPARE(detail(view, QStringLiteral("Subjects")), QStringLiteral("Mathematics, Physics"));
    }

    // Subjects chosen while the tab is shown (the first-subject prompt of the home page, the Home
    // tab's edit) reach it at once, through the shared preferred subjects.
    void theSubjectsFollowTheSharedList()
    {
        ProfileFixture profiles;
        profiles.appState.package = packageWithSubjects({});
        // The save callback finishes at once and stores nothing, so what reaches the tab comes
        // from the shared service and not from storage. Being declared before the view, it also
        // outlives it.
        InstalledPreferredSubjects shared({ {}, [](SubjectChoices, qint64) -> QCoro::Task<> { co_return; } });
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        QTRY_VERIFY(controller(view)->details()->loaded());
        QCOMPARE(text(view, QStringLiteral("profilePill_subjects")), QStringLiteral("0 subjects"));
        awaitTask(shared.service.save({ { "31", "Mathematics" }, { "32", "Physics" } }, 1));
        // Read without retrying: the new count has to be there as soon as the save has finished.
        QCOMPARE(text(view, QStringLiteral("profilePill_subjects")), QStringLiteral("2 subjects"));
        QVERIFY(waitPostedEvents());
        // Checked again after the posted events have run, which catches a queued refresh that
        // would put the old count back.
        QCOMPARE(text(view, QStringLiteral("profilePill_subjects")), QStringLiteral("2 subjects"));
        QVERIFY(shown(view, QStringLiteral("subjectChip_32")));
    }

    void theDetailsFollowTheRules()
    {
        ProfileFixture profiles;
        User learner = profiles.base;
        learner.name = QStringLiteral("  ada   obi ");
        learner.username = QStringLiteral("ada");
        // Blanks alone count as no address, so the row below must read "Not provided".
        learner.email = QStringLiteral("   ");
        learner.type = QStringLiteral("tutorial-center");
        learner.gender = QStringLiteral("female");
        learner.country = QStringLiteral("Ghana");
        // The learner is updated through the fixture and set on appState before the view loads, so
        // the first details read already sees these values.
        profiles.appState.setUser(profiles.update(learner));
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        QTRY_VERIFY(controller(view)->details()->loaded());
        // The email row keeps its place although it has no usable value, whereas Subjects is left
        // out because none were chosen.
        QCOMPARE(detailLabels(view),
                 (QStringList { "Full name", "Username", "Phone number", "Email address", "Account type", "Gender",
                                "Country" }));
        QCOMPARE(detail(view, QStringLiteral("Email address")), QStringLiteral("Not provided"));
        QCOMPARE(detail(view, QStringLiteral("Account type")), QStringLiteral("Tutorial Center"));
        QCOMPARE(detail(view, QStringLiteral("Gender")), QStringLiteral("Female"));
        // The full name is shown as stored, blanks included; only the initials skip the blanks,
        // turning "  ada   obi " into "AO".
        QCOMPARE(detail(view, QStringLiteral("Full name")), QStringLiteral("  ada   obi "));
        QCOMPARE(text(view, QStringLiteral("profilePill_type")), QStringLiteral("Tutorial Center"));
        QCOMPARE(text(view, QStringLiteral("profilePill_country")), QStringLiteral("Ghana"));
        QCOMPARE(text(view, QStringLiteral("profileInitials")), QStringLiteral("AO"));
        QCOMPARE(text(view, QStringLiteral("profileUsername")), QStringLiteral("@ada"));
        QVERIFY(!shown(view, QStringLiteral("profileUnavailable")));
    }

    void withoutAUserNothingButTheNotice()
    {
        ProfileFixture profiles;
        profiles.appState.user = std::nullopt;
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        // The details list is not waited for here: the notice has to be visible straight after the
        // load, with the scrolling content hidden.
        QVERIFY(shown(view, QStringLiteral("profileUnavailable")));
        QCOMPARE(text(view, QStringLiteral("profileUnavailable")), QStringLiteral("Profile details not available"));
        QVERIFY(!shown(view, QStringLiteral("profileScroll")));
    }

    // "Edit" opens the details page with the active learner; the tab shows what was saved there.
    void editOpensTheDetailsAndTheTabFollows()
    {
        ProfileFixture profiles;
        // Two views are alive in this test: the app root, whose current page the Router reports,
        // and the tab in a view of its own. The root is held until the end so that the routes stay
        // usable.
        auto root = openAppRootOnAboutPage();
        QmlView view;
        QVERIFY2(view.load(url(), { { QStringLiteral("appState"), QVariant::fromValue(&profiles.appState) } }),
                 qPrintable(view.errors()));
        QTRY_VERIFY(controller(view)->details()->loaded());
        auto *edit = view.find<QQuickItem>(QStringLiteral("editDetailsButton"));
        QVERIFY(clickItem(edit));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-details-page"));
        auto *form = Router::instance().currentItem()->findChild<UserDetailsForm *>(QStringLiteral("userDetailsForm"));
        // The form has to open in edit mode with the active learner's name filled in, not as an
        // empty form.
        QVERIFY(form->forEdit());
        QCOMPARE(form->property("name").toString(), User::dummy().name);
        form->setProperty("name", QStringLiteral("Kemi Ade"));
        form->submit();
        // Saving ends later than submit() returns, so the return to the earlier page is awaited.
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/about-page"));
        // The tab was never reloaded, so the new name can only arrive through the shared state.
        // Once the row has it, the heading and initials must agree without further waiting.
        QTRY_COMPARE(detail(view, QStringLiteral("Full name")), QStringLiteral("Kemi Ade"));
        QCOMPARE(text(view, QStringLiteral("profileName")), QStringLiteral("Kemi Ade"));
        QCOMPARE(text(view, QStringLiteral("profileInitials")), QStringLiteral("KA"));

        auto *manage = view.find<QQuickItem>(QStringLiteral("manageProfilesButton"));
        QVERIFY(clickItem(manage));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/user-switcher-page"));
    }
};

BP_TEST_MAIN(TestUserProfileTab)
#include "test_user_profile_tab.moc"
