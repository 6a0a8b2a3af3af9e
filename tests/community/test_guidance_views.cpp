// The guidance pages loaded from their QML in the root view's page stack, against the stand-in
// content server on 127.0.0.1: the drawer's "Career Guide" entry and its option cards (one or two
// per row), the School Finder with its category menu and department search and both kinds of
// result heading, the institution cards (state line, website button), the department detail with
// and without faculty and summary, the career step's subject check and its result cards, and the
// result pages once the guidance state has gone. With BP_SCREENSHOT_DIR set (under Xvfb) the
// views are saved as pictures, light and dark.
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "community_fixtures.h"
#include "await_task.h"
#include "content_stand_in.h"
#include "focus_shown.h"
#include "memory_package_stores.h"
#include "qml_items.h"
#include "routed_root.h"
#include "community/guidance/guidance_state.h"
#include "core/home/preferred_subjects.h"
#include "shell/home/side_drawer_menu.h"
#include "core/init/app_settings.h"
#include "core/links/url_launcher.h"
#include "core/network/network_request.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/packages/exam_content.h"
#include "model/packages/package.h"
#include "model/packages/package_stores.h"
#include "recording_link_opener.h"
#include "storage/users/active_user_service.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <map>
#include <memory>

namespace {

// The stand-in content server as the program's content server, the program's assets and an
// active package with exam content 1 whose preferred subjects the test sets.
struct GuidanceViewRig
{
    GuidanceViewRig()
        : server(options())
    {
        QVERIFY(server.start());
        AppSettings::resetServerOverrides();
        AppSettings::applyArguments({ QStringLiteral("--content-server"), server.baseUrl().toString() });
        auto package = std::make_shared<Package>();
        package->id = 1;
        package->name = QStringLiteral("utme");
        package->display_name = QStringLiteral("JAMB UTME");
        ExamContent examContent;
        examContent.id = 1;
        package->exam_contents.push_back(examContent);
        appState.package = package;
        AppState::setInstance(&appState);
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
    }
    ~GuidanceViewRig()
    {
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        AppState::setInstance(nullptr);
        AppSettings::resetServerOverrides();
    }

    static ContentStandIn::Options options()
    {
        const QString source = qEnvironmentVariable("BP_SOURCE_DIR");
        ContentStandIn::Options options { source + QStringLiteral("/assets/json/all_packages.json"), QString() };
        options.departments = source + QStringLiteral("/assets/content/gc_content/departments.json");
        options.keepRequests = true;
        return options;
    }

    void prefer(int count)
    {
        static const char *const titles[] = { "English Language", "Mathematics", "Physics", "Chemistry", "Biology" };
        SubjectChoices chosen;
        for (int i = 0; i < count; ++i)
            chosen.emplace_back(QString::number(i + 1), QString::fromLatin1(titles[i]));
        stores.subjects[1] = chosen;
    }

    // The text of the last message shown since the rig was made; empty when none was.
    QString lastMessage() const
    {
        return messages.isEmpty() ? QString()
                                  : messages.last().first().toMap().value(QStringLiteral("message")).toString();
    }

    MemoryPackageStores stores;
    ContentStandIn server;
    AppState appState;
    QSignalSpy messages { &MessageService::instance(), &MessageService::messageRequested };
};
} // namespace

class TestGuidanceViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<GuidanceViewRig> _rig;
    std::unique_ptr<RoutedRoot> _root;

    QQuickItem *top() const { return topPage(); }
    QQuickItem *named(const QString &name) const { return itemNamed(top(), name); }
    // Items of popups hang in the window's overlay, outside the page.
    QQuickItem *inWindow(const QString &name) const
    {
        return itemNamed(_root->window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    GuidanceState *stateOf(QQuickItem *page) const
    {
        return page ? qobject_cast<GuidanceState *>(page->property("guidanceState").value<QObject *>()) : nullptr;
    }

    // The root view with its page stack, without page transitions, and a first page under the
    // pages of the test so that they can close.
    void openRoot(bool dark)
    {
        Theme::instance().setModeName(dark ? "dark" : "light");
        _root = std::make_unique<RoutedRoot>();
        QVERIFY(_root->loaded());
    }

    // The drawer's "Career Guide", then the department list loaded.
    void openEntry(bool dark)
    {
        openRoot(dark);
        if (QTest::currentTestFailed())
            return;
        SideDrawerMenu drawer;
        drawer.trigger(QStringLiteral("careerGuide"));
        QTRY_COMPARE(topName(), QStringLiteral("selectGcOptions"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/select-guidance-options-page"));
        GuidanceState *state = stateOf(top());
        QVERIFY(state);
        QTRY_VERIFY(!state->allDepartments().empty());
        QVERIFY(!state->loading());
        // The option cards laid out (the last one stands below the first).
        QTRY_VERIFY(named(QStringLiteral("guidanceOptionCareer"))->y()
                    > named(QStringLiteral("guidanceOptionSchoolFinder"))->y());
    }

    // Clicks the middle of an item once it has settled; false (with the reason logged) when the
    // item is missing, hidden, never settled or outside the window.
    bool click(QQuickItem *item) { return _root->click(item); }
    bool click(const QString &name) { return click(named(name)); }

    // Scrolls the page so the item stands in the window, then clicks it once the page's layout has
    // settled (a page pushed a moment ago may still move its items, and so the place to scroll to).
    bool scrollAndClick(QQuickItem *item)
    {
        auto *scroller = qobject_cast<QQuickItem *>(findDeep(top(), QStringLiteral("guidanceScroller")));
        for (int i = 0; i < 50 && item && scroller; ++i) {
            const qreal y = item->mapToItem(scroller->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
            const qreal most = std::max<qreal>(0, scroller->property("contentHeight").toReal() - scroller->height());
            const qreal wanted = std::clamp<qreal>(y - 40, 0, most);
            if (i > 0 && scroller->property("contentY").toReal() == wanted)
                break;
            scroller->setProperty("contentY", wanted);
            if (!waitSettled(item))
                break;
        }
        return click(item);
    }

    // Picks an entry of the department search: opens it, types the query, then clicks the entry
    // with that name.
    void chooseDepartment(const QString &query, const QString &name)
    {
        QVERIFY(click(QStringLiteral("departmentField")));
        waitOpened("departmentMenu");
        QQuickItem *search = inWindow(QStringLiteral("departmentSearch"));
        QVERIFY(search);
        search->setProperty("text", query);
        // The menu shrinks to the few matches of the query on the next frames; click after that.
        QObject *menu = findDeep(top(), QStringLiteral("departmentMenu"));
        QTRY_VERIFY(menu->property("height").toReal() < 350);
        QVERIFY(waitSettled(menu->property("contentItem").value<QQuickItem *>()));
        QQuickItem *entry = nullptr;
        for (int i = 0; i < 60 && !entry; ++i) {
            QQuickItem *candidate = inWindow(QStringLiteral("departmentEntry_%1").arg(i));
            if (!candidate)
                break;
            if (itemText(candidate) == name)
                entry = candidate;
        }
        QVERIFY2(entry, qPrintable(name));
        QVERIFY(click(entry));
        QTRY_COMPARE(itemText(named(QStringLiteral("departmentValue"))), name);
        waitClosed("departmentMenu");
    }

    // Waits until a popup of the page stands open (its opening animation done).
    void waitOpened(const char *popup)
    {
        QObject *menu = findDeep(top(), QString::fromLatin1(popup));
        QVERIFY(menu);
        QTRY_VERIFY(menu->property("opened").toBool());
    }

    // Waits until a popup of the page has gone (taps are taken by it while it closes).
    void waitClosed(const char *popup)
    {
        QObject *menu = findDeep(top(), QString::fromLatin1(popup));
        QVERIFY(menu);
        QTRY_VERIFY(!menu->property("visible").toBool());
    }

    void chooseCategory(const QString &category)
    {
        QVERIFY(click(QStringLiteral("guidanceCategoryChooser")));
        waitOpened("dropDownMenu");
        QQuickItem *entry = inWindow(QStringLiteral("dropDownEntry_") + category);
        QVERIFY(entry);
        QVERIFY(click(entry));
        QTRY_COMPARE(stateOf(top())->schoolCategory(), category);
        waitClosed("dropDownMenu");
    }

    // Taps continue on a step and waits for its result page.
    void continueTo(const QString &resultPage)
    {
        QVERIFY(scrollAndClick(named(QStringLiteral("guidanceContinue"))));
        auto explain = qScopeGuard([this] {
            if (QTest::currentTestFailed())
                qWarning() << "last message:" << _rig->lastMessage() << "requests:" << _rig->server.requests().size();
        });
        QTRY_COMPARE_WITH_TIMEOUT(topName(), resultPage, 10000);
    }

    // The message shown last, then the snack bar dismissed (it lies over the bottom of the page).
    void expectMessage(const QString &text)
    {
        QTRY_COMPARE(_rig->lastMessage(), text);
        QQuickItem *bar = itemNamed(_root->window().contentItem(), QStringLiteral("snackBar"));
        QVERIFY(bar);
        QTRY_VERIFY(bar->isVisible());
        QMetaObject::invokeMethod(bar->parentItem(), "close", Q_ARG(QVariant, false));
        QTRY_VERIFY(!bar->isVisible());
    }

    QList<QQuickItem *> cards(const QString &prefix) const
    {
        QList<QQuickItem *> found;
        for (int i = 0;; ++i) {
            QQuickItem *card = named(prefix + QString::number(i));
            if (!card)
                return found;
            found.append(card);
        }
    }

    void shoot(const QString &name, bool dark) { QVERIFY(_root->shoot(name, dark)); }

private slots:
    void initTestCase() { useAssetFolder(qEnvironmentVariable("BP_BUILD_DIR") + QStringLiteral("/data")); }

    void init() { _rig = std::make_unique<GuidanceViewRig>(); }

    void cleanup()
    {
        _root.reset();
        _rig.reset();
        Theme::instance().setModeName("light");
    }

    void theme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    // The option cards stand one per row below 700 pixels of body width and two per row from 700,
    // (width - 12) / 2 wide; each opens its step with the entry page's state.
    void entryCards_data()
    {
        QTest::addColumn<double>("bodyWidth");
        QTest::addColumn<bool>("twoPerRow");
        QTest::newRow("699") << 699.0 << false;
        QTest::newRow("700") << 700.0 << true;
    }
    void entryCards()
    {
        QFETCH(double, bodyWidth);
        QFETCH(bool, twoPerRow);
        openEntry(false);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *page = top();
        page->setProperty("maxWidth", bodyWidth);
        QQuickItem *options = named(QStringLiteral("guidanceOptions"));
        QTRY_COMPARE(options->width(), bodyWidth);
        QQuickItem *school = named(QStringLiteral("guidanceOptionSchoolFinder"));
        QQuickItem *department = named(QStringLiteral("guidanceOptionDepartment"));
        QQuickItem *career = named(QStringLiteral("guidanceOptionCareer"));
        QTRY_COMPARE(school->width(), twoPerRow ? (bodyWidth - 12) / 2 : bodyWidth);
        QTRY_COMPARE(department->y() == school->y(), twoPerRow);
        QCOMPARE(department->x() > school->x(), twoPerRow);
        QVERIFY(career->y() > school->y());
        QCOMPARE(career->x(), 0.0);
        QVERIFY(!itemShown(named(QStringLiteral("guidanceContinue"))));
        QVERIFY(!itemShown(named(QStringLiteral("guidanceProgress"))));

        GuidanceState *state = stateOf(page);
        const QList<std::tuple<QString, QString, QString>> steps {
            { "guidanceOptionSchoolFinder", "guidanceSelectUniScreen", "/guidance-select-university-page" },
            { "guidanceOptionDepartment", "departmentGuidanceScreen", "/guidance-department-page" },
            { "guidanceOptionCareer", "careerGuidance", "/guidance-career-page" }
        };
        for (const auto &[option, step, route] : steps) {
            QVERIFY(click(option));
            QTRY_COMPARE(topName(), step);
            QCOMPARE(Router::instance().currentRouteName(), route);
            QCOMPARE(stateOf(top()), state);
            QCOMPARE(named(QStringLiteral("guidanceProgress"))->property("value").toDouble(), 0.5);
            QVERIFY(Router::instance().pop());
            QTRY_COMPARE(topName(), QStringLiteral("selectGcOptions"));
        }
        if (twoPerRow)
            shoot(QStringLiteral("guidance_entry"), false);
    }

    void entryPictures_data() { theme_data(); }
    void entryPictures()
    {
        QFETCH(bool, dark);
        if (!screenshots::wanted())
            QSKIP("pictures only");
        openEntry(dark);
        if (QTest::currentTestFailed())
            return;
        shoot(QStringLiteral("guidance_entry"), dark);
    }

    // School Finder: nothing is sent without a department; the category menu and the filtered
    // search change the state; an empty answer says "No monotechnic offering Law." with the
    // school icon, "Finish" returns to the step with its choice; a full answer says "Every
    // university offering ..." with one card per institution.
    void schoolFinder_data() { theme_data(); }
    void schoolFinder()
    {
        QFETCH(bool, dark);
        openEntry(dark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionSchoolFinder")));
        QTRY_COMPARE(topName(), QStringLiteral("guidanceSelectUniScreen"));
        QCOMPARE(
            itemText(named(QStringLiteral("guidanceHeading"))),
            QStringLiteral("Select any course of your choice. Choose an institution type, then search for a course."));
        QCOMPARE(itemText(named(QStringLiteral("departmentValue"))), QStringLiteral("Select Course of choice"));
        QCOMPARE(itemText(named(QStringLiteral("dropDownLabel"))), QStringLiteral("University"));

        QVERIFY(click(QStringLiteral("guidanceContinue")));
        expectMessage(QStringLiteral("Please select a course"));
        QCOMPARE(topName(), QStringLiteral("guidanceSelectUniScreen"));
        QVERIFY(_rig->server.requests().isEmpty());

        // The category menu, one entry per category, capitalised.
        QVERIFY(click(QStringLiteral("guidanceCategoryChooser")));
        waitOpened("dropDownMenu");
        QQuickItem *collegeEntry = inWindow(QStringLiteral("dropDownEntry_college-of-education"));
        QVERIFY(collegeEntry);
        QCOMPARE(itemText(collegeEntry), QStringLiteral("College-of-education"));
        shoot(QStringLiteral("guidance_category_menu"), dark);
        QVERIFY(click(inWindow(QStringLiteral("dropDownEntry_monotechnic"))));
        QTRY_COMPARE(itemText(named(QStringLiteral("dropDownLabel"))), QStringLiteral("Monotechnic"));
        QCOMPARE(stateOf(top())->schoolCategory(), QStringLiteral("monotechnic"));
        waitClosed("dropDownMenu");

        // The search narrows the list as the learner types.
        QVERIFY(click(QStringLiteral("departmentField")));
        waitOpened("departmentMenu");
        QQuickItem *search = inWindow(QStringLiteral("departmentSearch"));
        QVERIFY(search);
        search->setProperty("text", QStringLiteral("engin"));
        QStringList names;
        for (int i = 0;; ++i) {
            QQuickItem *entry = inWindow(QStringLiteral("departmentEntry_%1").arg(i));
            if (!entry)
                break;
            names << itemText(entry);
        }
        QCOMPARE(names.size(), 6);
        for (const QString &name : names)
            QVERIFY2(name.contains(QStringLiteral("Engineering")), qPrintable(name));
        QVERIFY(findDeep(top(), QStringLiteral("departmentMenu"))->property("height").toReal() <= 350);
        shoot(QStringLiteral("guidance_filtered_search"), dark);
        QTest::keyClick(&_root->window(), Qt::Key_Escape);
        waitClosed("departmentMenu");

        chooseDepartment(QStringLiteral("law"), QStringLiteral("Law"));
        QCOMPARE(stateOf(top())->selectedDepartment()->name, QStringLiteral("Law"));
        continueTo(QStringLiteral("guidanceUniOffering"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/guidance-university-offering-page"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))), QStringLiteral("No monotechnic offering Law."));
        QVERIFY(itemShown(named(QStringLiteral("guidanceNoOfferingIcon"))));
        // The icon stands centred below the heading.
        QQuickItem *icon = named(QStringLiteral("guidanceNoOfferingIcon"));
        QQuickItem *heading = named(QStringLiteral("guidanceHeading"));
        QTRY_VERIFY(qAbs(icon->mapToScene(QPointF(icon->width() / 2, 0)).x()
                         - heading->mapToScene(QPointF(heading->width() / 2, 0)).x())
                    < 1);
        QVERIFY(cards(QStringLiteral("uniOffering_")).isEmpty());
        QCOMPARE(itemText(named(QStringLiteral("guidanceContinue"))), QStringLiteral("Finish"));
        QCOMPARE(named(QStringLiteral("guidanceProgress"))->property("value").toDouble(), 1.0);
        shoot(QStringLiteral("guidance_no_offering"), dark);

        QVERIFY(click(QStringLiteral("guidanceContinue")));
        QTRY_COMPARE(topName(), QStringLiteral("guidanceSelectUniScreen"));
        QCOMPARE(itemText(named(QStringLiteral("departmentValue"))), QStringLiteral("Law"));
        QCOMPARE(itemText(named(QStringLiteral("dropDownLabel"))), QStringLiteral("Monotechnic"));

        chooseCategory(QStringLiteral("university"));
        chooseDepartment(QStringLiteral("medic"), QStringLiteral("Medicine"));
        continueTo(QStringLiteral("guidanceUniOffering"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))),
                 QStringLiteral("Every university offering Medicine."));
        QVERIFY(!itemShown(named(QStringLiteral("guidanceNoOfferingIcon"))));
        const QList<QQuickItem *> offered = cards(QStringLiteral("uniOffering_"));
        QCOMPARE(offered.size(), int(stateOf(top())->instituteOfferings().size()));
        QVERIFY(!offered.isEmpty());
        QCOMPARE(itemText(itemNamed(offered.first(), QStringLiteral("institutionName"))),
                 QStringLiteral("Eko Federal University"));
        QCOMPARE(itemText(itemNamed(offered.first(), QStringLiteral("institutionStateText"))),
                 QStringLiteral("Lagos State"));
        QVERIFY(
            itemText(itemNamed(offered.first(), QStringLiteral("cutOffText"))).startsWith(QStringLiteral("Cut-off ")));
        shoot(QStringLiteral("guidance_offering"), dark);
    }

    // School Finder's two choosers by the keys alone: Tab (or Shift+Tab round the other way)
    // reaches the institution type and the course field, each in view and showing its focus at
    // 3:1; Space or Return opens the one focused, Tab walks its entries the same way, and Space or
    // Return picks the entry focused.
    void choosersByKeys_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("course, Space") << false << QSize(1280, 720) << "departmentField" << int(Qt::Key_Space) << false;
        QTest::newRow("course, dark, Return")
            << true << QSize(600, 520) << "departmentField" << int(Qt::Key_Return) << false;
        QTest::newRow("institution type, dark, Space")
            << true << QSize(1280, 720) << "guidanceCategoryChooser" << int(Qt::Key_Space) << false;
        QTest::newRow("institution type, Shift+Tab, Enter")
            << false << QSize(420, 520) << "guidanceCategoryChooser" << int(Qt::Key_Enter) << true;
    }
    void choosersByKeys()
    {
        QFETCH(bool, dark);
        QFETCH(QSize, size);
        QFETCH(QString, chooser);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        openEntry(dark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionSchoolFinder")));
        QTRY_COMPARE(topName(), QStringLiteral("guidanceSelectUniScreen"));
        _root->window().resize(size);
        _root->window().contentItem()->childItems().first()->setSize(QSizeF(size));
        QQuickWindow &window = _root->window();
        const bool course = chooser == QLatin1String("departmentField");
        const FocusWalk toChooser =
            tabShowingFocus(window, { QStringLiteral("departmentField"), QStringLiteral("guidanceCategoryChooser") },
                            chooser, 40, backwards);
        QVERIFY2(toChooser.fault().isEmpty(), qPrintable(toChooser.fault()));
        QTest::keyClick(&window, Qt::Key(key));
        waitOpened(course ? "departmentMenu" : "dropDownMenu");
        QTRY_VERIFY(focusInOverlay(window));
        if (course) {
            QQuickItem *search = inWindow(QStringLiteral("departmentSearch"));
            QVERIFY(search);
            search->setProperty("text", QStringLiteral("engin"));
            QTRY_VERIFY(inWindow(QStringLiteral("departmentEntry_3")));
        }
        const QString prefix = course ? QStringLiteral("departmentEntry_") : QStringLiteral("dropDownEntry_");
        const QString wanted =
            course ? QStringLiteral("departmentEntry_3") : QStringLiteral("dropDownEntry_monotechnic");
        const FocusWalk toEntry = tabShowingFocus(window, { prefix }, wanted, 40, backwards);
        QVERIFY2(toEntry.fault().isEmpty(), qPrintable(toEntry.fault()));
        QQuickItem *entry = toEntry.reached;
        shoot(QStringLiteral("guidance_chooser_focus_%1_%2").arg(chooser).arg(size.width()), dark);
        const QString picked = itemText(entry);
        QTest::keyClick(&window, Qt::Key(key));
        waitClosed(course ? "departmentMenu" : "dropDownMenu");
        if (course) {
            QCOMPARE(itemText(named(QStringLiteral("departmentValue"))), picked);
            QCOMPARE(stateOf(top())->selectedDepartment()->name, picked);
        } else {
            QCOMPARE(stateOf(top())->schoolCategory(), QStringLiteral("monotechnic"));
        }
    }

    // An institution's website: its button opens it through the link launcher; one with an empty
    // website reads "Website unavailable" and says "Website not available" when tapped. The
    // rows without a value are left out.
    void institutionCard()
    {
        RecordingLinkOpener opener;
        openEntry(false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionSchoolFinder")));
        QTRY_COMPARE(topName(), QStringLiteral("guidanceSelectUniScreen"));
        chooseDepartment(QStringLiteral("civil"), QStringLiteral("Civil Engineering"));
        continueTo(QStringLiteral("guidanceUniOffering"));

        QQuickItem *withSite = nullptr;
        QQuickItem *emptySite = nullptr;
        for (QQuickItem *card : cards(QStringLiteral("uniOffering_"))) {
            const QString name = itemText(itemNamed(card, QStringLiteral("institutionName")));
            if (name == QLatin1String("Eko Federal University"))
                withSite = card;
            else if (name == QLatin1String("Zuma University of Technology"))
                emptySite = card;
        }
        QVERIFY(withSite && emptySite);
        QCOMPARE(itemText(itemNamed(emptySite, QStringLiteral("institutionStateText"))), QStringLiteral("Niger State"));
        QQuickItem *unavailable = itemNamed(emptySite, QStringLiteral("institutionWebsite"));
        QCOMPARE(itemText(unavailable), QStringLiteral("Website unavailable"));
        QVERIFY(scrollAndClick(unavailable));
        expectMessage(QStringLiteral("Website not available"));
        QVERIFY(opener.opened.isEmpty());

        QQuickItem *visit = itemNamed(withSite, QStringLiteral("institutionWebsite"));
        QCOMPARE(itemText(visit), QStringLiteral("Visit institution website"));
        QVERIFY(scrollAndClick(visit));
        QTRY_COMPARE(opener.opened, QList<QUrl> { QUrl(QStringLiteral("https://ekofu.edu.example")) });
    }

    // Department Guidance: the detail page shows the faculty, the summary and both requirement
    // sections; a department that lists no SSCE subjects says so.
    void departmentInfo_data() { theme_data(); }
    void departmentInfo()
    {
        QFETCH(bool, dark);
        openEntry(dark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionDepartment")));
        QTRY_COMPARE(topName(), QStringLiteral("departmentGuidanceScreen"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))),
                 QStringLiteral("Select any course of your choice"));
        QVERIFY(click(QStringLiteral("guidanceContinue")));
        expectMessage(QStringLiteral("Please select a course"));

        chooseDepartment(QStringLiteral("medicine"), QStringLiteral("Medicine"));
        continueTo(QStringLiteral("guidanceDepartmentInfo"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/guidance-department-info-page"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))), QStringLiteral("Medicine."));
        QCOMPARE(itemText(named(QStringLiteral("guidanceContinue"))), QStringLiteral("Okay"));
        QVERIFY(itemShown(named(QStringLiteral("facultySection"))));
        QCOMPARE(itemText(named(QStringLiteral("facultyName"))), QStringLiteral("College of Medicine"));
        QVERIFY(itemShown(named(QStringLiteral("aboutSection"))));
        QVERIFY(!itemText(named(QStringLiteral("aboutText"))).isEmpty());
        QVERIFY(itemNamed(named(QStringLiteral("utmeRequirements")), QStringLiteral("requirementChip_0")));
        QVERIFY(itemNamed(named(QStringLiteral("ssceRequirements")), QStringLiteral("requirementChip_0")));
        QVERIFY(!itemShown(itemNamed(named(QStringLiteral("ssceRequirements")), QStringLiteral("noRequirements"))));
        shoot(QStringLiteral("guidance_department_info"), dark);

        QVERIFY(scrollAndClick(named(QStringLiteral("guidanceContinue"))));
        QTRY_COMPARE(topName(), QStringLiteral("departmentGuidanceScreen"));
        chooseDepartment(QStringLiteral("theatre"), QStringLiteral("Theatre Arts"));
        continueTo(QStringLiteral("guidanceDepartmentInfo"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))), QStringLiteral("Theatre Arts."));
        QQuickItem *ssce = named(QStringLiteral("ssceRequirements"));
        QVERIFY(!itemNamed(ssce, QStringLiteral("requirementChip_0")));
        QQuickItem *none = itemNamed(ssce, QStringLiteral("noRequirements"));
        QVERIFY(itemShown(none));
        QCOMPARE(itemText(none), QStringLiteral("No SSCE requirements are listed."));
        QVERIFY(itemNamed(named(QStringLiteral("utmeRequirements")), QStringLiteral("requirementChip_0")));
    }

    // A detail without faculty and summary shows only the two requirement sections; a requirement
    // without its course reads "Required subject"; a lower-case "utme" belongs to neither section.
    void departmentInfoBare()
    {
        openEntry(false);
        if (QTest::currentTestFailed())
            return;
        GuidanceState *state = stateOf(top());
        qint64 lawId = 0;
        for (const auto &department : state->allDepartments())
            if (department.name == QLatin1String("Law"))
                lawId = department.id;
        QVERIFY(lawId > 0);
        _rig->server.answerWith(
            QStringLiteral("/brochure/api/departments/%1/show").arg(lawId),
            StandInServer::Reply::json(R"({"ok": true, "data": {"id": 14, "name": "Law", "faculty_id": 3,
                                    "department_course_requirements": [
                                      {"id": 1, "department_id": 14, "course_id": 8, "type": "UTME",
                                       "course": {"id": 8, "course_code": "LIT", "course_title": "Literature in English"}},
                                      {"id": 2, "department_id": 14, "course_id": 7, "type": "UTME"},
                                      {"id": 3, "department_id": 14, "course_id": 9, "type": "utme",
                                       "course": {"id": 9, "course_code": "CRS", "course_title": "Christian Religious Studies"}}]}})"));
        QVERIFY(click(QStringLiteral("guidanceOptionDepartment")));
        QTRY_COMPARE(topName(), QStringLiteral("departmentGuidanceScreen"));
        chooseDepartment(QStringLiteral("law"), QStringLiteral("Law"));
        continueTo(QStringLiteral("guidanceDepartmentInfo"));
        QVERIFY(!itemShown(named(QStringLiteral("facultySection"))));
        QVERIFY(!itemShown(named(QStringLiteral("aboutSection"))));
        QVERIFY(itemShown(named(QStringLiteral("utmeSection"))));
        QVERIFY(itemShown(named(QStringLiteral("ssceSection"))));
        QStringList utme;
        for (QQuickItem *title :
             itemsNamed(named(QStringLiteral("utmeRequirements")), QStringLiteral("requirementTitle")))
            utme << itemText(title);
        QCOMPARE(utme, (QStringList { "Literature in English", "Required subject" }));
        QCOMPARE(itemText(itemNamed(named(QStringLiteral("ssceRequirements")), QStringLiteral("noRequirements"))),
                 QStringLiteral("No SSCE requirements are listed."));
    }

    // Career Guide: anything but four preferred subjects says "Please select 4 subjects" and sends
    // nothing; four open the departments they lead to, headed by the subjects' codes, each card
    // opening on its summary.
    void careerSubjectCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("3") << 3;
        QTest::newRow("5") << 5;
        QTest::newRow("none") << 0;
    }
    void careerSubjectCount()
    {
        QFETCH(int, count);
        _rig->prefer(count);
        openEntry(false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionCareer")));
        QTRY_COMPARE(topName(), QStringLiteral("careerGuidance"));
        QVERIFY(click(QStringLiteral("guidanceContinue")));
        expectMessage(QStringLiteral("Please select 4 subjects"));
        QVERIFY(probeServer(_rig->server, probePath));
        QCOMPARE(topName(), QStringLiteral("careerGuidance"));
        QVERIFY(requestsBesidesProbes(_rig->server.requests()).isEmpty());
    }

    void career_data() { theme_data(); }
    void career()
    {
        QFETCH(bool, dark);
        _rig->prefer(4);
        // The preferred subjects as the home dashboard reads them (the career step shows its list).
        PreferredSubjects &subjects = PreferredSubjects::instance();
        subjects.show(awaitTask(subjects.read()));
        openEntry(dark);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(click(QStringLiteral("guidanceOptionCareer")));
        QTRY_COMPARE(topName(), QStringLiteral("careerGuidance"));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))),
                 QStringLiteral("Select any subject of your choice"));
        QQuickItem *preferred = named(QStringLiteral("guidanceUserSubjects"));
        QVERIFY(preferred);
        QCOMPARE(itemsNamed(preferred, QStringLiteral("subjectChip_1")).size(), 1);
        shoot(QStringLiteral("guidance_career_step"), dark);
        continueTo(QStringLiteral("guidanceCareerDepartments"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/guidance-career-departments-page"));

        GuidanceState *state = stateOf(top());
        QStringList codes;
        for (const QVariant &subject : state->chosenSubjectItems())
            codes << subject.toMap().value(QStringLiteral("course_code")).toString();
        QCOMPARE(codes.size(), 4);
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))),
                 QStringLiteral("Courses for ") + codes.join(QStringLiteral(", ")) + '.');
        const QList<QQuickItem *> departments = cards(QStringLiteral("careerView_"));
        QCOMPARE(departments.size(), int(state->departmentsOfferings().size()));
        QVERIFY(!departments.isEmpty());
        QVERIFY(!itemShown(named(QStringLiteral("guidanceNoDepartmentIcon"))));

        QQuickItem *first = departments.first();
        QCOMPARE(itemText(itemNamed(first, QStringLiteral("careerTitle"))), state->departmentsOfferings().front().name);
        QQuickItem *detail = itemNamed(first, QStringLiteral("careerDetail"));
        QCOMPARE(detail->height(), 0.0);
        QVERIFY(!itemShown(itemNamed(first, QStringLiteral("careerSummary"))));
        const qreal closedHeight = first->height();
        QVERIFY(click(itemNamed(first, QStringLiteral("careerHeader"))));
        QVERIFY(first->property("expanded").toBool());
        QTRY_VERIFY(first->height() > closedHeight + 20);
        QVERIFY(itemShown(itemNamed(first, QStringLiteral("careerSummary"))));
        QCOMPARE(itemText(itemNamed(first, QStringLiteral("careerSummary"))),
                 state->departmentsOfferings().front().description.value_or(QString()));
        // The other cards stay closed.
        if (departments.size() > 1)
            QCOMPARE(itemNamed(departments.at(1), QStringLiteral("careerDetail"))->height(), 0.0);
        shoot(QStringLiteral("guidance_career"), dark);

        // Back on the step, the subjects sent stand as removable chips.
        QVERIFY(scrollAndClick(named(QStringLiteral("guidanceContinue"))));
        QTRY_COMPARE(topName(), QStringLiteral("careerGuidance"));
        const qint64 firstId = state->chosenSubjectItems().first().toMap().value(QStringLiteral("id")).toLongLong();
        // The remove button's black circle fills the button, so its white cross stands on it.
        QQuickItem *remove = named(QStringLiteral("removeSubject_%1").arg(firstId));
        QVERIFY(remove);
        auto *circle = remove->property("background").value<QQuickItem *>();
        QVERIFY(circle);
        QTRY_COMPARE(circle->width(), remove->width());
        QCOMPARE(circle->height(), remove->height());
        QVERIFY(click(remove));
        QTRY_COMPARE(state->chosenSubjectItems().size(), 3);
        QVERIFY(!named(QStringLiteral("chosenSubject_%1").arg(firstId)));
    }

    // A result page whose guidance state has gone (its entry page was closed under it) shows
    // nothing and closes on its button.
    void resultWithoutState_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("button");
        QTest::newRow("school finder") << "/guidance-university-offering-page"
                                       << "Finish";
        QTest::newRow("department") << "/guidance-department-info-page"
                                    << "Okay";
        QTest::newRow("career") << "/guidance-career-departments-page"
                                << "Finish";
    }
    void resultWithoutState()
    {
        QFETCH(QString, route);
        QFETCH(QString, button);
        openRoot(false);
        if (QTest::currentTestFailed())
            return;
        auto *state = new GuidanceState;
        QTRY_VERIFY(!state->allDepartments().empty());
        Router::instance().push(route, QVariant::fromValue<QObject *>(state));
        QVERIFY(top());
        QCOMPARE(stateOf(top()), state);
        delete state;
        QTRY_VERIFY(!stateOf(top()));
        QCOMPARE(itemText(named(QStringLiteral("guidanceHeading"))), QString());
        QVERIFY(!itemShown(named(QStringLiteral("guidanceNoOfferingIcon"))));
        QVERIFY(!itemShown(named(QStringLiteral("guidanceNoDepartmentIcon"))));
        QVERIFY(!itemShown(named(QStringLiteral("guidanceDepartmentSections"))));
        QCOMPARE(itemText(named(QStringLiteral("guidanceContinue"))), button);
        const int depth = Router::instance().depth();
        QVERIFY(click(QStringLiteral("guidanceContinue")));
        QTRY_COMPARE(Router::instance().depth(), depth - 1);
    }

    // A step that is no longer the page on top when its slow answer arrives opens nothing: closed
    // (its request goes with it), or covered by another page (the answer is stored, the page on
    // top stays).
    void stepLeftBeforeAnswer_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("closed") << false;
        QTest::newRow("covered") << true;
    }
    void stepLeftBeforeAnswer()
    {
        QFETCH(bool, covered);
        openEntry(false);
        if (QTest::currentTestFailed())
            return;
        GuidanceState *state = stateOf(top());
        QVERIFY(click(QStringLiteral("guidanceOptionDepartment")));
        QTRY_COMPARE(topName(), QStringLiteral("departmentGuidanceScreen"));
        chooseDepartment(QStringLiteral("medicine"), QStringLiteral("Medicine"));
        _rig->server.setBrochureDelay(400);
        // The guidance requests that have ended, by path.
        QStringList ended;
        QObject watch;
        connect(&NetworkRequest::accessManager(), &QNetworkAccessManager::finished, &watch,
                [&ended](QNetworkReply *reply) { ended << reply->url().path(); });
        QVERIFY(click(QStringLiteral("guidanceContinue")));
        QTRY_VERIFY(named(QStringLiteral("guidanceContinue"))->property("isLoading").toBool());
        const int depth = Router::instance().depth();
        if (covered)
            Router::instance().push(QStringLiteral("start"));
        else
            QVERIFY(Router::instance().pop());
        QTRY_COMPARE(Router::instance().depth(), covered ? depth + 1 : depth - 1);
        QQuickItem *onTop = top();
        // The request has ended: gone with its closed page, or answered.
        QTRY_VERIFY(!ended.filter(QStringLiteral("/brochure/")).isEmpty());
        // The answer is decoded off the UI thread: the step ends once it has been handled.
        QTRY_VERIFY(!state->loading());
        QCOMPARE(top(), onTop);
        QCOMPARE(state->departmentInfo().has_value(), covered);
    }
};

BP_TEST_MAIN(TestGuidanceViews)
#include "test_guidance_views.moc"
