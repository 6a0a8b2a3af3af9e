// The community pages loaded from their QML in the root view's page stack, against the stand-in
// main server: notifications and their error state, the forum list, a thread with its reply
// form, a new thread (posted and cancelled), "Get a Tutor", the centre finder's cards and
// columns, its logos in bounded memory, and the feedback form's check. With BP_SCREENSHOT_DIR set (under Xvfb) the views are
// saved as pictures, light and dark.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "community_fixtures.h"
#include "declared_pictures.h"
#include "focus_shown.h"
#include "main_server_rig.h"
#include "png_bytes.h"
#include "qml_items.h"
#include "recording_link_opener.h"
#include "resident_memory.h"
#include "routed_root.h"
#include "community/forum/forum_state_manager.h"
#include "core/network/qml_network_access.h"
#include "shell/home/study_destinations.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/image_formats.h"
#include "model/server/thread.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>

class TestCommunityViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainServerRig> _rig;
    std::unique_ptr<RoutedRoot> _root;

    QQuickItem *root() const { return _root->view().root(); }
    QQuickItem *top() const { return topPage(); }
    QQuickItem *named(const char *name) const { return itemNamed(top(), QString::fromLatin1(name)); }

    // The root view with its page stack, without page transitions, and a first page under the
    // pages of the test, so that they can close.
    void openRoot(bool dark)
    {
        Theme::instance().setModeName(dark ? "dark" : "light");
        _root = std::make_unique<RoutedRoot>();
        QVERIFY(_root->loaded());
    }
    bool click(QQuickItem *item) { return _root->click(item); }

    void type(const char *field, const QString &text)
    {
        QObject *input = named(field)->property("field").value<QObject *>();
        QVERIFY(input);
        input->setProperty("text", text);
    }

    void shoot(const QString &name, bool dark) { QVERIFY(_root->shoot(name, dark)); }

private slots:
    void initTestCase() { useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data")); }

    void init() { _rig = std::make_unique<MainServerRig>(); }

    void cleanup()
    {
        _root.reset();
        _rig.reset();
        Theme::instance().setModeName("light");
        Theme::instance().setTextScale(1.0);
    }

    void notifications_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The announcements newest first with their buttons; a failure shows the error state and
    // "Try again" loads again.
    void notifications()
    {
        QFETCH(bool, dark);
        MainServerRig &rig = *_rig;
        openRoot(dark);
        Router::instance().push(QStringLiteral("/notifications-page"));
        QTRY_VERIFY(itemShown(named("notificationsList")));
        QCOMPARE(itemText(itemNamed(named("notificationItem_0"), "notificationTitle")),
                 QStringLiteral("Registration guide"));
        QCOMPARE(itemText(itemNamed(named("notificationItem_0"), "notificationButton_0")),
                 QStringLiteral("Open the guide"));
        QQuickItem *report = named("notificationItem_1");
        QCOMPARE(itemText(itemNamed(report, "notificationButton_0")), QStringLiteral("View Report"));
        QCOMPARE(itemText(itemNamed(report, "notificationButton_1")), QStringLiteral("Performance Analysis"));
        QCOMPARE(itemText(itemNamed(named("notificationItem_2"), "notificationButton_0")),
                 QStringLiteral("Goto Forum"));
        QVERIFY(!itemShown(itemNamed(named("notificationItem_3"), "notificationButtons")));
        shoot(QStringLiteral("notifications"), dark);

        // "Goto Forum": the home page (a stand-in view here) on its Forum tab, in place of this page.
        QMetaObject::invokeMethod(named("notificationsList"), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 1));
        {
            const TestRoutes homeStandIn({ QStringLiteral("/home") });
            QVERIFY(click(itemNamed(named("notificationItem_2"), "notificationButton_0")));
            QCOMPARE(Router::instance().routeNames(),
                     (QStringList { QStringLiteral("start"), QStringLiteral("/home") }));
            QCOMPARE(top()->property("routeArgument").toInt(), 1);
        }

        // Without a Forum tab (a package of exam content 2) the same button opens the forum page.
        const auto withForum = rig.appState.package;
        rig.appState.package = MainServerRig::packageWith({ 2 });
        Router::instance().replace(QStringLiteral("/notifications-page"));
        QTRY_VERIFY(itemShown(named("notificationsList")) && named("notificationItem_2"));
        QMetaObject::invokeMethod(named("notificationsList"), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 1));
        QCOMPARE(itemText(itemNamed(named("notificationItem_2"), "notificationButton_0")),
                 QStringLiteral("Goto Forum"));
        QVERIFY(click(itemNamed(named("notificationItem_2"), "notificationButton_0")));
        QCOMPARE(Router::instance().routeNames().last(), QStringLiteral("/forum-list-threads"));
        rig.appState.package = withForum;

        MainServerRig::pointAt(MainServerRig::refusedAddress());
        Router::instance().replace(QStringLiteral("/notifications-page"));
        QTRY_VERIFY(itemShown(named("notificationsError")));
        QCOMPARE(named("notificationsError")->property("title").toString(),
                 QStringLiteral("Unable to load notifications"));
        QCOMPARE(named("notificationsError")->property("message").toString(),
                 QStringLiteral("Notifications could not be retrieved. Check your connection."));
        shoot(QStringLiteral("notifications_error"), dark);
        MainServerRig::pointAt(rig.server.baseUrl().toString());
        QVERIFY(click(itemNamed(top(), "refreshNotifications", ItemVisibility::VisibleOnly)));
        QTRY_VERIFY(itemShown(named("notificationsList")));
    }

    void forum_data() { notifications_data(); }

    // The thread list, a thread with its replies, a reply that counts, a new thread that
    // reloads the list and a cancelled one that does not.
    void forum()
    {
        QFETCH(bool, dark);
        MainServerRig &rig = *_rig;
        openRoot(dark);
        Router::instance().push(QStringLiteral("/forum-list-threads"));
        QTRY_VERIFY(itemShown(named("threadList")));
        // The list makes its cards over its next frames.
        QTRY_VERIFY(named("threadItem_2"));
        QQuickItem *first = named("threadItem_0");
        QCOMPARE(itemText(itemNamed(first, "threadStartedBy")), QStringLiteral("Started by tunde.b"));
        QCOMPARE(itemText(itemNamed(first, "threadReplies")), QStringLiteral("3 replies"));
        QQuickItem *authorless = named("threadItem_1");
        QVERIFY(!itemShown(itemNamed(authorless, "threadStartedBy")));
        QCOMPARE(itemText(itemNamed(authorless, "threadReplies")), QStringLiteral("1 reply"));
        QCOMPARE(itemText(itemNamed(named("threadItem_2"), "threadReplies")), QStringLiteral("0 replies"));
        QCOMPARE(itemNamed(first, "threadContent")->property("maximumLineCount").toInt(), 2);
        shoot(QStringLiteral("forum"), dark);

        // The thread page.
        QVERIFY(click(first));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/forum-show-threads"));
        QTRY_VERIFY(itemShown(named("replyList")));
        QCOMPARE(itemText(named("repliesHeading")), QStringLiteral("Replies (3)"));
        QCOMPARE(itemText(itemNamed(named("commentDisplay_2"), "commentAuthor")), QStringLiteral("Anonymous"));
        QVERIFY(itemText(named("threadHeaderTitle")).contains(QStringLiteral(" by ")));
        // A like changes its own count. (A press on a view still settling would only stop it.)
        QTRY_VERIFY(!named("threadScroller")->property("moving").toBool());
        QVERIFY(click(itemNamed(named("commentDisplay_0"), "likeButton")));
        QTRY_COMPARE(rig.server.bodiesFor(QStringLiteral("/forum/api/posts/2/likes")).size(), 1);
        QTRY_COMPARE(itemText(itemNamed(itemNamed(named("commentDisplay_0"), "likeButton"), "likeCount")),
                     QStringLiteral("6"));
        QCOMPARE(itemText(itemNamed(itemNamed(named("commentDisplay_0"), "dislikeButton"), "likeCount")),
                 QStringLiteral("0"));
        type("replyField", QStringLiteral("  Use the range formula.  "));
        shoot(QStringLiteral("thread"), dark);
        QVERIFY(click(named("replyButton")));
        QTRY_COMPARE(itemText(named("repliesHeading")), QStringLiteral("Replies (4)"));
        QCOMPARE(itemText(itemNamed(named("commentDisplay_3"), "commentContent")),
                 QStringLiteral("Use the range formula."));
        QCOMPARE(named("replyField")->property("text").toString(), QString());
        Router::instance().pop();
        QTRY_COMPARE(itemText(itemNamed(named("threadItem_0"), "threadReplies")), QStringLiteral("4 replies"));

        // Cancel posts nothing and loads nothing.
        const qsizetype before = requestsBesidesProbes(rig.server.requests()).size();
        QVERIFY(click(named("startDiscussion")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/forum-create-thread"));
        QVERIFY(click(named("cancelThread")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/forum-list-threads"));
        QVERIFY(probeServer(rig.server, probePath));
        QCOMPARE(requestsBesidesProbes(rig.server.requests()).size(), before);

        // A posted thread closes the page and the list loads again with it.
        QVERIFY(click(named("startDiscussion")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/forum-create-thread"));
        type("threadTitleField", QStringLiteral("Chemistry mole concept"));
        type("threadContentField", QStringLiteral("How do you remember Avogadro's number?\nI keep mixing it up."));
        shoot(QStringLiteral("new_thread"), dark);
        QVERIFY(click(named("postThread")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/forum-list-threads"));
        QTRY_COMPARE(itemText(itemNamed(named("threadItem_0"), "threadTitle")),
                     QStringLiteral("Chemistry mole concept"));
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("Discussion created successfully"));
    }

    // The home shell's Forum tab shows the forum's view once community services are installed.
    void forumTab()
    {
        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Shell/home/HomeTabView.qml"),
                           { { QStringLiteral("key"), QStringLiteral("forum") } }),
                 qPrintable(view.errors()));
        QTRY_VERIFY(itemShown(itemNamed(view.root(), "threadList")));
        QVERIFY(!itemNamed(view.root(), "tabPlaceholder") || !itemShown(itemNamed(view.root(), "tabPlaceholder")));
        QCOMPARE(itemText(itemNamed(view.root(), "threadTitle")),
                 QStringLiteral("Physics: projectile motion past questions"));
    }

    void tutors_data() { notifications_data(); }

    // "Get a Tutor", then the finder: two columns with a logo and the school icon; one column at
    // a text scale of 1.5 or in a narrow window.
    void tutors()
    {
        QFETCH(bool, dark);
        openRoot(dark);
        StudyDestinations::openTutorPage();
        QTRY_VERIFY(itemShown(named("tutorOption_centres")));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-tutor-type-page"));
        shoot(QStringLiteral("get_a_tutor"), dark);
        QVERIFY(click(named("tutorOption_centres")));
        QTRY_VERIFY(top() && top()->objectName() == QLatin1String("tutorialCentersPage"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/tutorial-centers-page"));
        QCOMPARE(top()->property("title").toString(), QStringLiteral("Tutorial Centers"));
        QTRY_VERIFY(itemShown(named("centerGrid")));
        QQuickItem *grid = named("centerGrid");
        QCOMPARE(grid->property("columns").toInt(), 2);
        QQuickItem *withLogo = named("centerCard_0");
        QTRY_COMPARE(itemNamed(withLogo, "centerLogo")->property("status").toInt(), 1);
        QVERIFY(!itemShown(itemNamed(withLogo, "centerSchoolIcon")));
        QVERIFY(itemShown(itemNamed(named("centerCard_1"), "centerSchoolIcon")));
        QVERIFY(!itemShown(itemNamed(named("centerCard_1"), "centerWebsite")));
        QCOMPARE(named("centerCard_1")->width(), (grid->width() - 12) / 2);
        shoot(QStringLiteral("centres"), dark);

        Theme::instance().setTextScale(1.5);
        QCOMPARE(grid->property("columns").toInt(), 1);
        Theme::instance().setTextScale(1.4);
        QCOMPARE(grid->property("columns").toInt(), 2);
        root()->setWidth(700);
        QTRY_COMPARE(grid->property("columns").toInt(), 1);
        QCOMPARE(named("centerCard_1")->width(), grid->width());

        // A new state leaves "Find centres" off until one of its LGAs is chosen.
        QVERIFY(!named("findCentres")->isEnabled());
    }

    // A centre's contacts by the keys alone, in a window too low for the cards: Tab (or Shift+Tab
    // round the other way) reaches every phone, e-mail and web site on the way, each in view and
    // showing its focus at 3:1, and Space or Return hands the link of the one focused to the
    // desktop.
    void centreContactsByKeys_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("phone, Space") << false << QSize(1280, 520) << "centerPhone" << 1 << int(Qt::Key_Space) << false;
        QTest::newRow("web site, dark, Return")
            << true << QSize(1280, 520) << "centerWebsite" << 0 << int(Qt::Key_Return) << false;
        QTest::newRow("e-mail, dark, Shift+Tab, Enter")
            << true << QSize(600, 520) << "centerEmail" << 0 << int(Qt::Key_Enter) << true;
    }
    void centreContactsByKeys()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QFETCH(QString, target);
        QFETCH(int, card);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        RecordingLinkOpener opener;
        Theme::instance().setModeName(dark ? "dark" : "light");
        _root = std::make_unique<RoutedRoot>(size);
        QVERIFY(_root->loaded());
        StudyDestinations::openTutorPage();
        QTRY_VERIFY(itemShown(named("tutorOption_centres")));
        QVERIFY(click(named("tutorOption_centres")));
        QTRY_VERIFY(top() && top()->objectName() == QLatin1String("tutorialCentersPage"));
        QTRY_VERIFY(named("centerCard_1"));
        QQuickItem *wanted = itemNamed(named(QStringLiteral("centerCard_%1").arg(card).toLatin1().constData()), target);
        QVERIFY(wanted && itemShown(wanted));
        const QStringList contacts { "centerPhone", "centerEmail", "centerWebsite" };
        const FocusWalk walk = tabShowingFocus(
            _root->view().window(),
            [&](QQuickItem *focused) {
                return contacts.contains(focused->objectName())
                    ? focused->objectName() + QLatin1Char(' ') + focused->property("text").toString()
                    : QString();
            },
            [&](QQuickItem *focused) { return focused == wanted; }, 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QQuickItem *reached = walk.reached;
        shoot(QStringLiteral("centre_contact_focus_%1").arg(target), dark);
        const QString text = reached->property("text").toString();
        const QUrl link = target == QLatin1String("centerPhone") ? UrlLauncher::whatsappLink(text)
            : target == QLatin1String("centerEmail")             ? UrlLauncher::emailLink(text)
                                                                 : QUrl(text);
        QTest::keyClick(&_root->view().window(), Qt::Key(key));
        QTRY_COMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first(), link);
    }

    // A page of centres whose logos declare far more pixels than a card draws (5792 x 5792, 128
    // MiB each decoded), beside one honest logo: the process's resident memory stays within what
    // the page needs while the page makes every card; each large logo is
    // refused, and the honest one is drawn, decoded at the size its card draws it. The view loads
    // the logos as the program's views do, through the guarded network access.
    void tutorLogosInBoundedMemory_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("PNG of 130 KB") << pngDeclaring(QSize(5792, 5792));
        QTest::newRow("progressive JPEG") << jpegDeclaring(QSize(5792, 5792), true);
    }
    void tutorLogosInBoundedMemory()
    {
        QFETCH(QByteArray, picture);
        constexpr int kLarge = 8;
        // What the page needs: its small logos, and at most one picture as large as the program
        // admits while it is read, with room for the cards.
        constexpr qint64 kBound = ImageFormats::maxPixels * 4 + qint64(16) * 1024 * 1024;
        Json centres = Json::array();
        for (int i = 0; i <= kLarge; ++i) {
            const QString path = QStringLiteral("/images/centers/logo%1.png").arg(i);
            const QByteArray logo = i < kLarge ? picture : pngBytes(QSize(300, 200), Qt::blue);
            _rig->server.answerWith(path, StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, logo });
            centres.push_back({ { "id", i + 1 },
                                { "name", "Centre " + std::to_string(i + 1) },
                                { "logo_file_path", _rig->server.baseUrl().resolved(path).toString().toStdString() },
                                { "state", "Lagos" },
                                { "lga", "Ikeja" } });
        }
        const Json answer { { "success", true }, { "message", "Successful" }, { "data", { { "data", centres } } } };
        _rig->server.answerWith(QStringLiteral("/api/centers/index"),
                                jsonAnswer(200, QByteArray::fromStdString(answer.dump())));
        openRoot(false);
        _root->view().engine().setNetworkAccessManagerFactory(&QmlNetworkAccessFactory::instance());
        const qint64 before = residentBytes("VmRSS");
        QVERIFY(before > 0 && resetResidentPeak());
        StudyDestinations::openTutorPage();
        QTRY_VERIFY(itemShown(named("tutorOption_centres")));
        QVERIFY(click(named("tutorOption_centres")));
        QTRY_VERIFY(top() && top()->objectName() == QLatin1String("tutorialCentersPage"));
        const auto logo = [this](int index) {
            QQuickItem *card = named(QStringLiteral("centerCard_%1").arg(index).toLatin1().constData());
            return card ? itemNamed(card, QStringLiteral("centerLogo")) : nullptr;
        };
        settleInBoundedMemory(
            [&] {
                for (int i = 0; i <= kLarge; ++i) {
                    const int status = logo(i) ? logo(i)->property("status").toInt() : 0;
                    if (status != 1 && status != 3) // Image.Ready, Image.Error
                        return false;
                }
                return true;
            },
            before, kBound);
        if (QTest::currentTestFailed())
            return;
        // What each card holds: a logo that declares more pixels than the program admits is refused
        // before it is decoded at any size, and the honest one is decoded at the size its card draws
        // it (one side as long as the 70 x 70 box's, the other in proportion), never at its file's
        // 300 x 200.
        for (int i = 0; i < kLarge; ++i)
            QVERIFY2(
                logo(i)->property("status").toInt() == 3,
                qPrintable(QStringLiteral("logo %1 declaring 5792 x 5792 was not refused: status %2, decoded %3 x %4")
                               .arg(i)
                               .arg(logo(i)->property("status").toInt())
                               .arg(logo(i)->implicitWidth())
                               .arg(logo(i)->implicitHeight())));
        QQuickItem *honest = logo(kLarge);
        QCOMPARE(honest->property("status").toInt(), 1);
        QVERIFY(itemShown(honest));
        const qreal ratio = honest->window()->effectiveDevicePixelRatio();
        const QSizeF decoded(honest->implicitWidth() * ratio, honest->implicitHeight() * ratio);
        const QSizeF drawn(std::ceil(honest->width() * ratio), std::ceil(honest->height() * ratio));
        QVERIFY2(!decoded.isEmpty() && (decoded.width() <= drawn.width() || decoded.height() <= drawn.height()),
                 qPrintable(QStringLiteral("the honest logo is decoded at %1 x %2 pixels, drawn in %3 x %4")
                                .arg(decoded.width())
                                .arg(decoded.height())
                                .arg(drawn.width())
                                .arg(drawn.height())));
    }

    void feedback_data() { notifications_data(); }

    // Sending at once: the comment's message under the field and the form's message; nothing sent.
    void feedback()
    {
        QFETCH(bool, dark);
        MainServerRig &rig = *_rig;
        openRoot(dark);
        Router::instance().push(QStringLiteral("/feedback-page"));
        QTRY_VERIFY(itemShown(named("sendFeedback")));
        rig.server.clearRequests();
        QVERIFY(click(named("sendFeedback")));
        QTRY_COMPARE(named("commentField")->property("errorText").toString(), QStringLiteral("Please enter a comment"));
        QCOMPARE(MainServerRig::lastMessage(), QStringLiteral("Error: check that all fields are entered correctly"));
        shoot(QStringLiteral("feedback"), dark);
        QCOMPARE(rig.server.requests().size(), 0);

        type("commentField", QStringLiteral("The calculator is great."));
        QVERIFY(click(named("sendFeedback")));
        QTRY_COMPARE(Router::instance().depth(), 1);
        const QByteArray sent =
            "{\"category\":\"Feedback\",\"email\":\"ngozi@example.com\",\"phone\":\"08030000001\",\"complaint\":\"The "
            "calculator is great.\",\"vendor\":\"\",\"partner\":\"\",\"app_version\":\"2027\"}";
        QCOMPARE(rig.onlyBody(QStringLiteral("/api/feedback/store")), sent);
    }
};

BP_TEST_MAIN(TestCommunityViews)
#include "test_community_views.moc"
