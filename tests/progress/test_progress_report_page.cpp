// The progress report page on "/progress-report", loaded from its real QML in the application
// root: its states, the date toolbar and its pickers, the two share controls, and its layouts. With
// BP_SHOT_DIR set, pictures of the page are saved there (run under Xvfb for faithful ones).
#include "screenshots.h"
#include "report_test_fixture.h"
#include "installed_readers.h"
#include "test_registry.h"

#include "content_fixtures.h"
#include "content/files/file_handler.h"
#include "content/readers/file_reader.h"
#include "core/dialogs/dialog_service.h"
#include "core/platform/local_notifications.h"
#include "model/packages/package.h"
#include "core/platform/platform_folders.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/progress_report_page_args.h"
#include "profile_fixture.h"
#include "progress/progress_install.h"
#include "progress/report/progress_report_page_controller.h"
#include "qml_items.h"
#include "recording_link_opener.h"
#include "storage/boxes/box_store.h"
#include "storage/packages/package_service.h"

#include <QProcess>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <optional>

using namespace reporttest;

// Drives the real report page through the app's router and checks what its QML items and its
// controller show. A typical test sets up a ReportFixture with stored answers and a clock, opens
// the page with open(), then acts through clicks or controller setters and compares the outcome.
// One active package, installed in initTestCase(), serves the whole run and gives subjects 1 to 3
// their titles. Stored answers and the clock must be in place before the page opens, because the
// first report is generated while it loads.
class TestProgressReportPage : public QObject
{
    Q_OBJECT

    QTemporaryDir dataRoot;
    // Optional because the package it serves is only built in initTestCase(); cleanupTestCase()
    // ends it explicitly instead of leaving it to the destruction of the test object.
    std::optional<InstalledActivePackage> packageSource;

    // Looks the controller up again on each call, so it follows whichever page is current. It is
    // null when there is no current page or that page has no such child, which is why waiting
    // conditions test it before using it.
    static ProgressReportPageController *controller()
    {
        QQuickItem *page = Router::instance().currentItem();
        return page ? page->findChild<ProgressReportPageController *>(QStringLiteral("progressReportController"))
                    : nullptr;
    }
    // Searches the current page for visible items only, so a negated check passes both for a
    // hidden item and for one that was never created.
    static QQuickItem *visibleItem(const QString &name)
    {
        return itemNamed(Router::instance().currentItem(), name, ItemVisibility::VisibleOnly);
    }
    // Clicks the item once the layouts have placed it.
    static void click(QmlView &, QQuickItem *item)
    {
        // A failed QVERIFY in a helper records the failure but by default returns only from the
        // helper, so the calling test carries on with its next line.
        QVERIFY(item && item->isVisible());
        QVERIFY(clickItem(item));
    }
    // Starts from the window's content item instead of the current page, so it also reaches
    // dialogs, which are shown outside the page.
    static QQuickItem *dialogItem(QmlView &view, const QString &name)
    {
        return itemNamed(view.window().contentItem(), name, ItemVisibility::VisibleOnly);
    }
    // Opens the report on top of the about page and waits up to ten seconds for its first load. A
    // timeout only warns, so a test has to check the shown part itself. The caller must keep the
    // returned view for as long as it uses the page's items.
    std::unique_ptr<QmlView> open(const QVariant &argument = {})
    {
        auto view = openAppRootOnAboutPage();
        Router::instance().push(QStringLiteral("/progress-report"), argument);
        if (!QTest::qWaitFor([] { return controller() && !controller()->loading(); }, 10000))
            qWarning() << "the report did not load";
        return view;
    }
    static void shoot(QmlView &view, const QString &name)
    {
        QVERIFY(screenshots::save(view, name + QStringLiteral(".png")));
    }
    // The first icon (a text drawn from the icons font by its name) below root.
    static QQuickItem *iconIn(QQuickItem *root)
    {
        // Depth first: a child is tested before its own descendants, and those before the next
        // sibling. Root itself is not tested. A text without a "name" property yields an empty
        // string here, which is how plain labels are passed over.
        for (QQuickItem *child : root->childItems()) {
            if (child->inherits("QQuickText") && !child->property("name").toString().isEmpty())
                return child;
            if (QQuickItem *found = iconIn(child))
                return found;
        }
        return nullptr;
    }
    // Sizes the window and the root item alike, then waits for the layouts, so positions read
    // afterwards belong to the new width.
    static void resize(QmlView &view, int width, int height = 720)
    {
        view.window().resize(width, height);
        view.root()->setSize(QSizeF(width, height));
        QVERIFY(waitSettled(view.root()));
    }
    // A month of varied study: three subjects, topics, results, and the month before.
    static void study(ReportFixture &fixture)
    {
        // Fourteen study days, from February 11 to March 9, since day takes the even values 0 to
        // 26. Each has 6 questions in subject 1 at 45 seconds and 5 in subject 2 at 60 seconds.
        // The correct counts vary with the day: 3 or 5 of 6 in subject 1, and 1 to 3 of 5 in
        // subject 2.
        for (int day = 0; day < 28; day += 2) {
            const QDateTime when = at(2025, 2, 11).addDays(day);
            fixture.answers(when, 1, 101 + day % 3, 3 + day % 4, 6, 45);
            fixture.answers(when.addSecs(600), 2, 201 + day % 2, 1 + day % 3, 5, 60);
            // True on days 0, 6, 12, 18 and 24, so subject 3 gets five sessions of 4 questions,
            // all answered correctly.
            if (day % 6 == 0)
                fixture.answers(when.addSecs(1200), 3, 301, 4, 4, 30);
        }
        // These January answers lie before February 11, so they stay out of the totals that
        // layouts() checks for the report period.
        fixture.answers(at(2025, 1, 20), 1, 101, 2, 6);
        fixture.answers(at(2025, 1, 21), 2, 201, 4, 5);
        fixture.result(at(2025, 2, 14), 210, 3);
        fixture.result(at(2025, 3, 1), 150, 2);
        fixture.result(at(2025, 1, 25), 120, 2);
    }

private slots:
    void initTestCase()
    {
        // The variable has to be set before applyDataRoot() is called, and both come before
        // anything here stores data, so the run works in the temporary folder.
        qputenv("BP_DATA_ROOT", dataRoot.filePath(QStringLiteral("root")).toUtf8());
        QVERIFY(PlatformFolders::applyDataRoot());
        installProgress();
        // Subject titles from an active package; its content has nothing to read topics from.
        auto package = std::make_shared<Package>();
        package->id = 3;
        ExamContent content;
        content.id = 77;
        const QStringList codes { "Physics", "Chemistry", "Biology" };
        // Ids 1, 2 and 3 match the subject ids that study() and the other tests store answers for;
        // that match is what gives the answers a subject title.
        for (int i = 0; i < codes.size(); ++i) {
            CourseStatus status;
            status.id = i + 1;
            status.exam_content_id = 77;
            status.course_code = codes[i];
            content.courses.push_back(status);
        }
        package->exam_contents.push_back(content);
        // The lambda holds a shared pointer, so the package outlives this method, and each call
        // hands out the same object.
        packageSource.emplace([package] { return package; });
    }
    void cleanupTestCase() { packageSource.reset(); }
    // Runs after every test and every data row, also after a failure, so a dark row of layouts()
    // does not leave its theme to the next test.
    void cleanup() { Theme::instance().setModeName(QStringLiteral("light")); }

    // With refused dates there is no earlier report to fall back on, so the page shows only the
    // toolbar with the message and must not stay in its loading state.
    void startAfterEndAsArgumentShowsTheDatesWithTheMessage()
    {
        ReportFixture fixture;
        ProgressReportPageArgs args;
        args.start = at(2025, 3, 9);
        args.end = at(2025, 3, 2);
        auto view = open(QVariant::fromValue(args));
        QVERIFY(controller());
        QCOMPARE(shownPart(controller()), QStringLiteral("dates"));
        QVERIFY(visibleItem(QStringLiteral("reportDateToolbar")));
        QVERIFY(!visibleItem(QStringLiteral("reportLoading")));
        auto *message = visibleItem(QStringLiteral("reportErrorText"));
        QVERIFY(message);
        QCOMPARE(message->property("text").toString(), ProgressReportPageController::kStartAfterEnd);
        QCOMPARE(visibleItem(QStringLiteral("startDateButton"))->property("dateText").toString(),
                 QStringLiteral("Mar 9, 2025"));
        shoot(*view, QStringLiteral("report_refused_dates"));
        // Swapping the days by hand and generating gives the report.
        controller()->setStartDay(QDate(2025, 3, 2));
        // Both days are set before the click, so the range generated is March 2 to March 9. This
        // fixture stores no answers, hence the "empty" part and not a report.
        controller()->setEndDay(QDate(2025, 3, 9));
        click(*view, visibleItem(QStringLiteral("generateReportButton")));
        QTRY_COMPARE(shownPart(controller()), QStringLiteral("empty"));
        QVERIFY(!visibleItem(QStringLiteral("reportErrorText")));
        QVERIFY(visibleItem(QStringLiteral("reportEmpty")));
        shoot(*view, QStringLiteral("report_empty"));
    }

    // Here a valid report is already shown, so a refused range adds the message but leaves the old
    // report and its date label in place.
    void startAfterEndKeepsTheOldReportUntilCorrected()
    {
        ReportFixture fixture;
        study(fixture);
        fixture.clock.set(at(2025, 3, 10, 9));
        auto view = open();
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        const QString shown = controller()->dateLabel();
        // Opened without arguments, the page covers the week up to the clock's day: March 10 gives
        // March 3 to March 10.
        QCOMPARE(shown, QStringLiteral("Mar 3, 2025 - Mar 10, 2025"));
        controller()->setStartDay(QDate(2025, 3, 10));
        controller()->setEndDay(QDate(2025, 3, 1));
        click(*view, visibleItem(QStringLiteral("generateReportButton")));
        QTRY_VERIFY(visibleItem(QStringLiteral("reportErrorText")));
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        QCOMPARE(controller()->dateLabel(), shown);
        // Only the start is corrected; the end of March 1 set above is still held by the
        // controller, as the new label shows.
        controller()->setStartDay(QDate(2025, 2, 11));
        click(*view, visibleItem(QStringLiteral("generateReportButton")));
        QTRY_COMPARE(controller()->dateLabel(), QStringLiteral("Feb 11, 2025 - Mar 1, 2025"));
        QVERIFY(!visibleItem(QStringLiteral("reportErrorText")));
        QCOMPARE(controller()->comparisonTitle(), QStringLiteral("Weekly comparison"));
        // February 11 to March 1 is 19 days counting both ends, which makes two full weeks and one
        // of five days, so three rows.
        QCOMPARE(itemsNamed(Router::instance().currentItem(), QStringLiteral("comparisonRow")).size(), 3);
    }

    void aFailedGenerationShowsTheErrorState()
    {
        ReportFixture fixture;
        // Without a local user the generation fails. This must come before open(), as the page
        // generates its first report on loading.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        auto view = open();
        QCOMPARE(shownPart(controller()), QStringLiteral("error"));
        QVERIFY(visibleItem(QStringLiteral("reportError")));
        QCOMPARE(visibleItem(QStringLiteral("reportError"))->property("message").toString(),
                 ProgressReportPageController::kGenerationFailed);
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("report_error")));
        // The user has to be back before the button is clicked, because the click generates again.
        // The retry then succeeds, and with no stored answers it ends in "empty".
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        click(*view, visibleItem(QStringLiteral("emptyAction")));
        QTRY_COMPARE(shownPart(controller()), QStringLiteral("empty"));
    }

    void pickingDatesThroughTheCalendar()
    {
        ReportFixture fixture;
        fixture.clock.set(at(2025, 3, 10, 9));
        ProgressReportPageArgs args;
        // With only a start given, the end is the clock's day, as the label compared further down
        // shows.
        args.start = at(2019, 6, 1); // before the first selectable day
        auto view = open(QVariant::fromValue(args));
        click(*view, visibleItem(QStringLiteral("startDateButton")));
        QTRY_VERIFY(dialogItem(*view, QStringLiteral("datePickerGrid")));
        // The calendar opens on the first selectable day.
        QCOMPARE(dialogItem(*view, QStringLiteral("datePickerSelected"))->property("text").toString(),
                 QStringLiteral("Jan 1, 2020"));
        QCOMPARE(dialogItem(*view, QStringLiteral("datePickerMonth"))->property("text").toString(),
                 QStringLiteral("January 2020"));
        // January 2020 holds the first selectable day, so there is no earlier month to go back to.
        QVERIFY(!dialogItem(*view, QStringLiteral("datePickerPrevious"))->isEnabled());
        click(*view, dialogItem(*view, QStringLiteral("datePickerDay15")));
        QCOMPARE(dialogItem(*view, QStringLiteral("datePickerSelected"))->property("text").toString(),
                 QStringLiteral("Jan 15, 2020"));
        shoot(*view, QStringLiteral("date_picker"));
        click(*view, dialogItem(*view, QStringLiteral("datePickerOk")));
        QTRY_COMPARE(controller()->startText(), QStringLiteral("Jan 15, 2020"));
        // The picker yields a day; the controller turns it into midnight at the start of that day.
        QCOMPARE(controller()->startDate(), at(2020, 1, 15, 0, 0));
        // Picking alone does not generate.
        QCOMPARE(controller()->dateLabel(), QStringLiteral("Jun 1, 2019 - Mar 10, 2025"));

        // The end picker ends today: later days cannot be chosen; cancelling changes nothing.
        click(*view, visibleItem(QStringLiteral("endDateButton")));
        QTRY_VERIFY(dialogItem(*view, QStringLiteral("datePickerGrid")));
        QVERIFY(!dialogItem(*view, QStringLiteral("datePickerNext"))->isEnabled());
        // The click needs a visible cell, not a selectable one. March 20 lies after the clock's
        // March 10, so the selection must stay on March 10.
        click(*view, dialogItem(*view, QStringLiteral("datePickerDay20")));
        QCOMPARE(dialogItem(*view, QStringLiteral("datePickerSelected"))->property("text").toString(),
                 QStringLiteral("Mar 10, 2025"));
        click(*view, dialogItem(*view, QStringLiteral("datePickerCancel")));
        // Waits until the dialog has closed before reading the end date, so a late change by the
        // cancelled picker would be noticed.
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QCOMPARE(controller()->endText(), QStringLiteral("Mar 10, 2025"));
    }

    // A tapped notification with only a start date: the report from that day to now.
    void openedFromANotification()
    {
        ReportFixture fixture;
        fixture.clock.set(at(2025, 3, 10, 9));
        auto view = openAppRootOnAboutPage();
        LocalNotifications::instance().openNotificationPayload(
            QStringLiteral(R"({"type":"progress_report","start":"2025-03-01"})"));
        // The page may not exist yet right after the payload is handed over, so the controller is
        // tested for null first and the check is repeated until the report has loaded.
        QTRY_VERIFY(controller() && !controller()->loading());
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/progress-report"));
        QCOMPARE(controller()->startDate(), at(2025, 3, 1, 0, 0));
        // The end is the exact time of the clock, 9 o'clock, while the start given as a bare date
        // becomes midnight.
        QCOMPARE(controller()->endDate(), at(2025, 3, 10, 9));
        QCOMPARE(controller()->dateLabel(), QStringLiteral("Mar 1, 2025 - Mar 10, 2025"));
    }

    // The toolbar action and the button on the page follow one sharing state: starting from either
    // must disable the action and put the button into its loading state until the share ends.
    void bothShareControlsAreBusyWhileSharing()
    {
        ReportFixture fixture;
        study(fixture);
        fixture.clock.set(at(2025, 3, 10, 9));
        RecordingLinkOpener opener;
        auto view = open();
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        auto *action = visibleItem(QStringLiteral("sharePdfAction"));
        auto *button = visibleItem(QStringLiteral("sharePdfButton"));
        QVERIFY(action && button);
        QVERIFY(action->isEnabled());
        // The spy is created before the click so that a message sent during the share cannot be
        // missed.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        click(*view, button);
        // Checked at once and without waiting: the share must already count as running when the
        // click returns, or a second one could be started.
        QVERIFY(controller()->sharing());
        QVERIFY(!action->isEnabled());
        QVERIFY(button->property("isLoading").toBool());
        QVERIFY(visibleItem(QStringLiteral("sharePdfActionSpinner")));
        QTRY_VERIFY(!controller()->sharing());
        QVERIFY(action->isEnabled());
        QVERIFY(!button->property("isLoading").toBool());
        QCOMPARE(opener.opened.size(), 1);
        // What gets opened is the folder holding the PDF, not the PDF itself.
        QCOMPARE(opener.opened.first(), QUrl::fromLocalFile(PlatformFolders::documents()));
        // The file name is built from the fixture's clock, so 9:00:00 on March 10, 2025 gives
        // 20250310_090000.
        QVERIFY(QFile::exists(PlatformFolders::documents() + QStringLiteral("/progress_report_20250310_090000.pdf")));
        // The message may arrive after the sharing state has ended, so it is waited for
        // separately. Its text is the "message" entry of the map that the signal carries as its
        // first argument.
        QTRY_VERIFY(!messages.isEmpty());
        QVERIFY(messages.last()
                    .first()
                    .toMap()
                    .value(QStringLiteral("message"))
                    .toString()
                    .contains(QStringLiteral("saved as progress_report_20250310_090000.pdf")));
    }

    void aFailedShareEnds()
    {
        ReportFixture fixture;
        study(fixture);
        fixture.clock.set(at(2025, 3, 10, 9));
        RecordingLinkOpener opener;
        // The opener now refuses the folder. The PDF has been written by then, so the message must
        // report both the saved file and the folder that did not open, and the controls must
        // become usable again.
        opener.accepts = false;
        auto view = open();
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        click(*view, visibleItem(QStringLiteral("sharePdfAction")));
        QTRY_VERIFY(!controller()->sharing());
        QTRY_VERIFY(!messages.isEmpty());
        QCOMPARE(
            messages.last().first().toMap().value(QStringLiteral("message")).toString(),
            QStringLiteral(
                "The report was saved as progress_report_20250310_090000.pdf but its folder could not be opened."));
        QVERIFY(visibleItem(QStringLiteral("sharePdfAction"))->isEnabled());
    }

    // After a switch of package, the learner's Chemistry of the package used before (course 40 of
    // exam content 12, installed on disk) is no subject of the active one: its topics read as that
    // exam content names them, on the page and in the shared PDF, from the real stored packages and
    // content files.
    void topicsOfThePackageUsedBeforeASwitch()
    {
        ReportFixture fixture;
        QTemporaryDir folders;
        const QString extractBefore = FileHandler::extractDir;
        // Set before any content path is asked for, because the topics path below has to lie in
        // the temporary folder.
        FileHandler::extractDir = folders.filePath(QStringLiteral("content"));
        BoxStore boxes;
        boxes.init(folders.filePath(QStringLiteral("boxes")));
        BoxStore::setInstance(&boxes);
        PackageService packages;
        PackageService::setInstance(&packages);
        // Declared after the stores and the folder, so it runs before they are destroyed, also
        // when a failed check returns early. The global instances therefore never point to
        // destroyed objects.
        const auto restore = qScopeGuard([&] {
            PackageService::setInstance(nullptr);
            BoxStore::setInstance(nullptr);
            FileHandler::extractDir = extractBefore;
        });
        const QString topicsFile = FileHandler::getCourseContentDir(12) + FileReader::topicsFile(40);
        // Opening a file for writing does not create its folders, so the path is made first.
        QVERIFY(QDir().mkpath(QFileInfo(topicsFile).path()));
        QFile topics(topicsFile);
        QVERIFY(topics.open(QIODevice::WriteOnly));
        // Written in the enciphered form of stored content, so the page reads the titles through
        // the same reader as for installed files.
        topics.write(encipheredContent(R"([{"id":4001,"course_id":40,"title":"Organic chemistry"},)"
                                       R"({"id":4002,"course_id":40,"title":"Acids and bases"},)"
                                       R"({"id":4003,"course_id":40,"title":"Periodic table"}])"));
        // Closing flushes the buffered text; the page reads the file by its path later on.
        topics.close();
        auto usedBefore = std::make_shared<Package>();
        usedBefore->id = 2;
        ExamContent content;
        content.id = 12;
        CourseStatus chemistry;
        chemistry.id = 40;
        chemistry.exam_content_id = 12;
        chemistry.course_code = QStringLiteral("Chemistry");
        chemistry.downloaded = true;
        content.courses.push_back(chemistry);
        usedBefore->exam_contents.push_back(content);
        // Both packages are stored, the one used before and the active one, and the save is
        // awaited so that the page finds them when it loads.
        awaitTask(packages.saveAll({ usedBefore, FileReader::activePackage() }));

        // The last two numbers are correct answers and questions: 0 of 2 is 0.0%, 1 of 2 is 50.0%,
        // 2 of 3 is 66.7% and 3 of 3 is 100.0%. All four fall in the default week, March 3 to
        // March 10.
        fixture.answers(at(2025, 3, 6), 40, 4001, 0, 2);
        fixture.answers(at(2025, 3, 6, 13), 40, 4002, 1, 2);
        fixture.answers(at(2025, 3, 6, 14), 40, 4003, 2, 3);
        fixture.answers(at(2025, 3, 7), 1, 101, 3, 3);
        fixture.clock.set(at(2025, 3, 10, 10));
        // Weakest topic first. Topic 101 has no stored title, so it reads as its subject's name
        // followed by "topic".
        const QStringList focus { "Organic chemistry (0.0%)", "Acids and bases (50.0%)", "Periodic table (66.7%)",
                                  "Physics topic (100.0%)" };
        RecordingLinkOpener opener;
        auto view = open();
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        QStringList chips;
        for (QQuickItem *chip :
             itemsNamed(visibleItem(QStringLiteral("reportFocusTopics")), QStringLiteral("focusChip")))
            chips << chip->property("modelData").toString();
        // Compares the order as well as the texts.
        QCOMPARE(chips, focus);

        click(*view, visibleItem(QStringLiteral("sharePdfButton")));
        QTRY_VERIFY(!controller()->sharing());
        const QString pdf = PlatformFolders::documents() + QStringLiteral("/progress_report_20250310_100000.pdf");
        // Removes the PDF when the test ends, also after a failed check.
        const auto removePdf = qScopeGuard([&pdf] { QFile::remove(pdf); });
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // Needs the pdftotext program on the path; the dash sends the text to standard output. If
        // it cannot be started, waitForFinished() returns false and the test fails.
        text.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
        QVERIFY(text.waitForFinished(60000) && text.exitCode() == 0);
        // Line breaks and runs of spaces become single spaces, so a topic wrapped over two lines
        // in the PDF is still found.
        const QString written = QString::fromUtf8(text.readAllStandardOutput()).simplified();
        for (const QString &topic : focus)
            QVERIFY2(written.contains(topic), qPrintable(topic + QStringLiteral(" is not in: ") + written));
        // That would be the substitute title, formed like "Physics topic", and would mean that the
        // stored titles of course 40 were not used.
        QVERIFY2(!written.contains(QStringLiteral("Chemistry topic")), qPrintable(written));
    }

    // Each highlight draws its icon beside its title, clear of the value below, at every width
    // down to a narrow window; every tile shows its icon.
    void highlightIconsStayClearOfTheirValues_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1280") << 1280;
        QTest::newRow("800") << 800;
        QTest::newRow("480") << 480;
    }
    void highlightIconsStayClearOfTheirValues()
    {
        QFETCH(int, width);
        ReportFixture fixture;
        study(fixture);
        fixture.clock.set(at(2025, 3, 10, 9));
        ProgressReportPageArgs args;
        args.start = at(2025, 2, 11);
        args.end = at(2025, 3, 10);
        auto view = open(QVariant::fromValue(args));
        resize(*view, width);
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        for (const char *name : { "highlightStrongest", "highlightWeakest", "highlightImprovement" }) {
            QQuickItem *tile = itemNamed(Router::instance().currentItem(), QString::fromLatin1(name));
            QVERIFY2(tile, name);
            QQuickItem *icon = iconIn(tile);
            QQuickItem *value = itemNamed(tile, QStringLiteral("highlightValue"));
            QVERIFY2(icon && value, name);
            // Tiles and values can still move after the resize, so both must have settled before
            // their boxes are measured.
            QVERIFY(waitSettled(tile) && waitSettled(value));
            QVERIFY2(!value->property("text").toString().isEmpty(), name);
            // All boxes are mapped to scene coordinates, since items with different parents cannot
            // be compared in their own coordinates.
            const QRectF tileBox = tile->mapRectToScene(QRectF(0, 0, tile->width(), tile->height()));
            // The glyph as drawn: its advance and line height where the icon places it.
            const qreal drawnWidth = icon->property("contentWidth").toReal();
            const qreal drawnHeight = icon->property("contentHeight").toReal();
            // The glyph is taken as centred in its item: an item 40 wide with a drawing 24 wide
            // puts the box's left edge at (40 - 24) / 2 = 8.
            const QRectF iconBox = icon->mapRectToScene(
                QRectF((icon->width() - drawnWidth) / 2, (icon->height() - drawnHeight) / 2, drawnWidth, drawnHeight));
            // Uses the size of the drawn text and not of the item, which a layout may stretch
            // beyond its text.
            const QRectF valueBox = value->mapRectToScene(
                QRectF(0, 0, value->property("contentWidth").toReal(), value->property("contentHeight").toReal()));
            // Bounds the drawing to about one glyph: an icon of size 24 may be at most 36 wide.
            // Zero width would mean that nothing is drawn.
            QVERIFY2(
                drawnWidth > 0 && drawnWidth <= icon->property("size").toReal() * 1.5,
                qPrintable(QStringLiteral("%1: the icon is drawn %2 wide").arg(QLatin1String(name)).arg(drawnWidth)));
            QVERIFY2(tileBox.contains(iconBox), name);
            // Boxes that merely share an edge do not count as intersecting.
            QVERIFY2(!iconBox.intersects(valueBox),
                     qPrintable(QStringLiteral("%1 at %2: icon %3,%4 %5x%6 over value %7,%8")
                                    .arg(QLatin1String(name))
                                    .arg(width)
                                    .arg(iconBox.x())
                                    .arg(iconBox.y())
                                    .arg(iconBox.width())
                                    .arg(iconBox.height())
                                    .arg(valueBox.x())
                                    .arg(valueBox.y())));
        }
        screenshots::saveLightAndDark(*view, QStringLiteral("report_highlights_%1").arg(width));
    }

    // The two widths lie on either side of the change from two columns to one; each is run in both
    // themes, and the expected column count depends on the width alone.
    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("1280 light") << 1280 << false << true;
        QTest::newRow("1280 dark") << 1280 << true << true;
        QTest::newRow("800 light") << 800 << false << false;
        QTest::newRow("800 dark") << 800 << true << false;
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(bool, twoColumns);
        ReportFixture fixture;
        study(fixture);
        fixture.clock.set(at(2025, 3, 10, 9));
        // Set before the page is opened, so it is built in the theme under test; cleanup() returns
        // to light.
        Theme::instance().setModeName(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        ProgressReportPageArgs args;
        args.start = at(2025, 2, 11);
        args.end = at(2025, 3, 10);
        auto view = open(QVariant::fromValue(args));
        resize(*view, width);
        QCOMPARE(shownPart(controller()), QStringLiteral("report"));
        QQuickItem *hero = visibleItem(QStringLiteral("reportHero"));
        QQuickItem *metrics = visibleItem(QStringLiteral("reportMetrics"));
        QVERIFY(hero && metrics);
        // The columns laid out for the new width.
        QVERIFY(waitSettled(hero) && waitSettled(metrics));
        const QPointF heroAt = hero->mapToScene(QPointF(0, 0));
        const QPointF metricsAt = metrics->mapToScene(QPointF(0, 0));
        // Side by side, the metrics start well to the right of the hero; stacked, both start at
        // about the same x. The margin of 100 keeps small differences in indent from counting as a
        // column.
        QCOMPARE(metricsAt.x() > heroAt.x() + 100, twoColumns);
        // From study(): 14 x 6 + 14 x 5 + 5 x 4 = 174 questions. The time is 84 x 45 + 70 x 60 +
        // 20 x 30 = 8580 seconds, which is 143 minutes or 2h 23m. Changing the numbers there
        // changes this text.
        QCOMPARE(controller()->summaryText(), QStringLiteral("You studied for 2h 23m and answered 174 questions."));
        QCOMPARE(controller()->comparisonTitle(), QStringLiteral("Weekly comparison"));
        const QVariantMap first = controller()->periods()->row(0);
        QCOMPARE(first.value(QStringLiteral("label")).toString(), QStringLiteral("Week 1"));
        shoot(*view, QStringLiteral("report_%1_%2").arg(width).arg(dark ? "dark" : "light"));
        if (twoColumns) {
            // The lower part of the page as well.
            auto *scroller = visibleItem(QStringLiteral("reportScroller"));
            // Scrolls by setting the position directly, so the second picture starts 400 pixels
            // further down.
            scroller->setProperty("contentY", 400);
            shoot(*view, QStringLiteral("report_%1_%2_lower").arg(width).arg(dark ? "dark" : "light"));
        }
    }
};

BP_TEST_MAIN(TestProgressReportPage)
#include "test_progress_report_page.moc"
