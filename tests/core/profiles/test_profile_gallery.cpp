#include "asset_folder_fixture.h"
#include "core/partners/partner_params.h"
#include "core/profiles/user_details_form.h"
#include "core/profiles/user_profile_form.h"
#include "core/profiles/user_profile_tab_controller.h"
#include "core/lists/row_list_model.h"
#include "core/profiles/user_profile_text.h"
#include "core/profiles/user_switcher_controller.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "fake_profile_switching.h"
#include "model/packages/package.h"
#include "profile_fixture.h"
#include "qml_view.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QDir>
#include <QImage>
#include <QPromise>
#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorofuture.h>

#include <memory>

// The profile pages drawn in the light and the dark theme into <build>/gallery (run it under Xvfb
// with QT_QPA_PLATFORM=xcb for faithful pictures). The test checks that every picture follows the
// theme: the page ground is light in the light theme and dark in the dark one.
class TestProfileGallery : public QObject
{
    Q_OBJECT

    QString _out;

    static QQuickItem *current() { return Router::instance().currentItem(); }
    template <typename T>
    static T *child(const QString &name)
    {
        return current()->findChild<T *>(name);
    }

    // The picture, saved once the page stands still, with its ground (a pixel at the left edge,
    // clear of bars and snack bars) checked against the theme.
    void shoot(QmlView &view, QQuickItem *page, const QString &name, bool dark)
    {
        QVERIFY(page);
        QVERIFY(waitSettled(view.root()));
        QVERIFY(waitSettled(page));
        // A snack bar that slides in is drawn where it comes to rest.
        if (auto *snackBar = view.find<QQuickItem>(QStringLiteral("snackBar")); snackBar && snackBar->isVisible())
            QVERIFY(waitSettled(snackBar));
        const QImage picture = view.window().grabWindow();
        QVERIFY(!picture.isNull());
        QVERIFY(picture.save(_out + "/" + name + (dark ? "-dark" : "-light") + ".png"));
        const QColor ground = picture.pixelColor(8, picture.height() / 2);
        QVERIFY2(dark ? ground.lightnessF() < 0.4 : ground.lightnessF() > 0.6,
                 qPrintable(name + " ground " + ground.name()));
    }

private slots:
    void initTestCase()
    {
        PartnerParams::_partner = QStringLiteral("brightpath");
        const QString build = qEnvironmentVariable("BP_BUILD_DIR");
        QVERIFY(!build.isEmpty());
        useAssetFolder(build + "/data");
        _out = build + "/gallery";
        QVERIFY(QDir().mkpath(_out));
    }
    void cleanupTestCase()
    {
        Theme::instance().setMode(Theme::Light);
        useAssetFolder(QString());
    }

    void profiles_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void profiles()
    {
        QFETCH(bool, dark);
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        ProfileFixture fixture;
        User base = fixture.base;
        base.name = QStringLiteral("Adaeze Okonkwo");
        base.username = QStringLiteral("adaeze");
        base.email = QStringLiteral("adaeze@example.com");
        base.type = QStringLiteral("tutorial-center");
        base.gender = QStringLiteral("female");
        fixture.update(base);
        User bola(QStringLiteral("Bola Adeyemi"), QStringLiteral("0803"), QStringLiteral("bola"));
        bola.profileColor = 0xFF6A1B9A;
        fixture.update(awaitTask(UserProfileService::instance().createProfile(bola)));
        User chi(QStringLiteral("Chinedu Eze"), QStringLiteral("0805"), QStringLiteral("chinedu_e"));
        chi.profileColor = 0xFFEF6C00;
        awaitTask(UserProfileService::instance().createProfile(chi));
        auto package = std::make_shared<Package>();
        package->id = 9;
        ExamContent utme;
        utme.id = 1;
        package->exam_contents.push_back(utme);
        awaitTask(package->saveUserSubjects(
            { { "1", "English" }, { "2", "Mathematics" }, { "3", "Physics" }, { "4", "Chemistry" } }, 1));
        fixture.appState.package = package;
        fixture.refreshProvider();

        auto root = openAppRootOnAboutPage();
        QmlView &view = *root;

        Router::instance().push(QStringLiteral("/user-details-page"));
        shoot(view, current(), QStringLiteral("profile-details-first-run"), dark);
        Router::instance().pop();
        Router::instance().push(QStringLiteral("/user-details-page"), userArgument(*fixture.appState.user));
        shoot(view, current(), QStringLiteral("profile-details-edit"), dark);
        Router::instance().pop();

        Router::instance().push(QStringLiteral("/user-profile-form-page"));
        auto *form = child<UserProfileForm>(QStringLiteral("userProfileForm"));
        form->setProperty("name", QStringLiteral("Funmi"));
        form->setProperty("username", QStringLiteral("funmi"));
        form->setProperty("email", QStringLiteral("funmi@example.com"));
        form->chooseColor(3);
        form->submit(); // no phone number: its field shows the error
        QCOMPARE(form->phoneError(), QStringLiteral("Please enter the student phone number"));
        // Down to the swatches, with the phone field still in view.
        QObject *scroll = nullptr;
        for (QQuickItem *up = findItem(current(), QStringLiteral("colorSwatches")); up && !scroll;
             up = up->parentItem()) {
            if (up->inherits("QQuickFlickable"))
                scroll = up;
        }
        QVERIFY(scroll);
        QVERIFY(waitSettled(findItem(current(), QStringLiteral("colorSwatches")))); // laid out
        scroll->setProperty("contentY",
                            scroll->property("contentHeight").toReal() - scroll->property("height").toReal());
        QVERIFY(waitSettled(scroll->property("contentItem").value<QQuickItem *>()));
        shoot(view, current(), QStringLiteral("profile-form"), dark);
        Router::instance().pop();
        // The form's snack bar goes before the next picture.
        QTRY_VERIFY_WITH_TIMEOUT(!view.find<QQuickItem>(QStringLiteral("snackBar"))->isVisible(), 8000);

        // A switch that waits until the picture is taken.
        QPromise<void> held;
        held.start();
        QFuture<void> pending = held.future();
        FakeProfileSwitching waiting;
        // Set when the held switch has come back from its wait, with or without a failure.
        auto switchEnded = std::make_shared<bool>(false);
        struct MarkEnd
        {
            std::shared_ptr<bool> ended;
            ~MarkEnd() { *ended = true; }
        };
        waiting.onSwitch = [pending, switchEnded](User) -> QCoro::Task<void> {
            const MarkEnd mark { switchEnded };
            co_await QFuture<void>(pending);
        };
        waiting.onGetProfiles = [] { return UserProfileService::instance().getProfiles(); };
        Router::instance().push(QStringLiteral("/user-switcher-page"));
        auto *switcher = child<UserSwitcherController>(QStringLiteral("userSwitcherController"));
        QTRY_COMPARE(switcher->profiles()->count(), 3);
        switcher->switchTo(1);
        QVERIFY(!switcher->switchingId().isEmpty());
        shoot(view, current(), QStringLiteral("profile-switcher"), dark);
        Router::instance().pop();
        held.setException(
            std::make_exception_ptr(StateError(QStringLiteral("The local user profile does not exist."))));
        held.finish();
        QTRY_VERIFY(*switchEnded);

        QmlView tab;
        QVERIFY2(tab.load(QStringLiteral("qrc:/BrightPath/Core/profiles/UserProfileTab.qml"),
                          { { QStringLiteral("appState"), QVariant::fromValue(&fixture.appState) } }),
                 qPrintable(tab.errors()));
        QTRY_VERIFY(tab.find<UserProfileTabController>(QStringLiteral("userProfileTabController"))->subjects()->count()
                    == 4);
        // The tab has no ground of its own (the home shell gives it one): check it on a page colour.
        tab.window().setColor(Theme::instance().background());
        shoot(tab, tab.root(), QStringLiteral("profile-tab"), dark);
    }
};

BP_TEST_MAIN(TestProfileGallery)
#include "test_profile_gallery.moc"
