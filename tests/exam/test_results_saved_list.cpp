// The saved-results list: the text of its cards, and the real page reached by its route, driven
// by pointer and keys over stored results and the stand-in main server.
#include "screenshots.h"
#include "app_root.h"
#include "fixed_active_package.h"
#include "exam_fixtures.h"
#include "exam_storage_fixture.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "test_routes.h"
#include "qml_view.h"
#include "test_registry.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "exam/results/saved_result_card.h"
#include "exam/results/saved_results_controller.h"
#include "exam/results/saved_results_model.h"
#include "model/exam/exam_result.h"
#include "model/packages/package.h"
#include "storage/database/active_package.h"
#include "storage/database/exam_result_db.h"
#include "storage/database/exam_result_rows.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace examtest;

namespace {

// Builds a result in memory for the tests that call SavedResultCard::of directly, with no storage
// involved. The fixed 45 is the duration that cardText reads back as "45 min". Pass uploadedAt to
// get a result already sent to the server.
ExamResult result(double scorePercent, qint64 subjects, const QString &type = QStringLiteral("utme"),
                  std::optional<QString> uploadedAt = std::nullopt)
{
    ExamResult::Args args;
    args.score_percent = scorePercent;
    args.uploaded_at = uploadedAt;
    // The flag follows the time here, so the two agree by default. uploadStateFollowsUploadedAt
    // overwrites the flag afterwards to make them disagree.
    args.is_uploaded = uploadedAt ? 1 : 0;
    return ExamResult(45, std::nullopt, 3, std::nullopt, type, QStringLiteral("exam"), subjects, QStringLiteral("ref"),
                      true, QStringLiteral("Ada"), args);
}

// Builds a result in the form that storage takes. The default content 3 matches the package that
// init() makes active, so such a row shows in the list, while another number stands for another
// package. The created_at is the same in each row, so tests that expect the newest first rely on
// the order of their save() calls. Giving uploadedAt sets is_uploaded to 1 as well.
Json row(const std::string &reference, int content = 3, Json uploadedAt = nullptr)
{
    return Json { { "id", nullptr },
                  { "duration", 45 },
                  { "username", "Ada" },
                  { "event_id", nullptr },
                  { "reference", reference },
                  { "exam_no", nullptr },
                  { "mode", "exam" },
                  { "exam_content_id", content },
                  { "exam_type", "utme" },
                  { "num_of_courses", 4 },
                  { "is_uploaded", uploadedAt.is_null() ? 0 : 1 },
                  { "uploaded_at", uploadedAt },
                  { "show_result", true },
                  { "created_at", "2026-12-01 10:00:00" },
                  { "score", 90 },
                  { "num_of_questions", 160 },
                  { "score_percent", 245.85 } };
}

void save(const Json &exam)
{
    // Waits for the write to end before returning, so rows are stored in the order of the calls
    // and are there when the page first reads.
    awaitTask(ExamResultRows().saveExam(exam, {}));
}

}

// Each test gets fresh stores, active package and application state from init(), which Qt Test
// runs before each test function and each data row. The view is not made there: a test first saves
// its rows and sets up server replies, then calls openPage(), so the first read of the page
// already meets them.
class TestResultsSavedList : public QObject
{
    Q_OBJECT

    std::unique_ptr<ExamStores> stores;
    // Optional so that init() can build it and cleanup() can end it around each test.
    std::optional<FixedActivePackage> activePackage;
    std::unique_ptr<AppState> appState;
    std::unique_ptr<QmlView> view;

    // Opens the page by its route over the application's root view.
    QQuickItem *openPage()
    {
        // The root must be loaded before the push, since the router places the page in it. A root
        // that fails to load has its errors logged and gives nullptr, so callers verify the page
        // before using it. The returned page may still be reading its results, and tests wait for
        // the controller to settle.
        view = std::make_unique<QmlView>();
        view->window().resize(1280, 720);
        if (!loadAppRoot(*view, QString())) {
            qWarning() << view->errors();
            return nullptr;
        }
        return Router::instance().push(QStringLiteral("/list-saved-result-page"));
    }
    SavedResultsController *controllerOf(QQuickItem *page)
    {
        // Finds the controller by its object name inside the page. The cast gives nullptr when the
        // object is missing or of another type.
        return qobject_cast<SavedResultsController *>(findDeep(page, QStringLiteral("savedResultsController")));
    }
    QString roleText(SavedResultsController *c, int row, SavedResultsModel::Role role)
    {
        // Reads the text from the model, not from the card on screen, so it also works for a card
        // that has not been created or is out of view.
        return c->results()->data(c->results()->index(row), role).toString();
    }

private slots:
    // Package 3 is the content number that row() uses by default. The display name "Acme" is the
    // second half of the card titles, as in "Utme - Acme".
    void init()
    {
        stores = std::make_unique<ExamStores>();
        activePackage.emplace(QList<int> { 3 });
        appState = std::make_unique<AppState>();
        appState->package = std::make_shared<Package>();
        appState->package->display_name = QStringLiteral("Acme");
        // The instance is a plain pointer to an object this class owns, so cleanup() has to clear
        // it before destroying the object.
        AppState::setInstance(appState.get());
    }
    void cleanup()
    {
        // The view goes first, because its page and controller work on the stores and the
        // application state destroyed below.
        view.reset();
        // The theme is a singleton that outlives the test. Without this, a dark row of cardsByKeys
        // would leave the next test dark.
        Theme::instance().setModeName(QStringLiteral("light"));
        AppState::setInstance(nullptr);
        appState.reset();
        activePackage.reset();
        stores.reset();
    }

    // The maximum is 100 for each subject, so 4 subjects give "/ 400". Halves round away from
    // zero, and the average is taken from the score already rounded. The rows are chosen so that
    // another rule would show in the text.
    void cardText_data()
    {
        QTest::addColumn<double>("scorePercent");
        QTest::addColumn<qint64>("subjects");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QStringList>("expected"); // title, score, maximum, subjects, average
        // 245.85 rounds to 246, and 246 / 4 = 61.5 gives 62%. Dividing the unrounded score would
        // give 61.46 and so 61%.
        QTest::newRow("score rounded, average from it")
            << 245.85 << qint64(4) << "utme"
            << "Acme" << QStringList { "Utme - Acme", "246", "/ 400", "4 subjects", "62% average" };
        // The type keeps a capital on its first letter and the rest goes to lower case:
        // "EVENT-MOCK" becomes "Event-mock". One subject also takes the singular "1 subject".
        QTest::newRow("one subject: score and average agree")
            << 89.95 << qint64(1) << "EVENT-MOCK"
            << "Acme" << QStringList { "Event-mock - Acme", "90", "/ 100", "1 subject", "90% average" };
        QTest::newRow("28.75 of one subject")
            << 28.75 << qint64(1) << "utme"
            << "Acme" << QStringList { "Utme - Acme", "29", "/ 100", "1 subject", "29% average" };
        // With no subjects the average is 0%, with no division by zero. An empty package name puts
        // "Exam" in the title in its place.
        QTest::newRow("no subjects") << 0.0 << qint64(0) << "utme"
                                     << "" << QStringList { "Utme - Exam", "0", "/ 0", "0 subjects", "0% average" };
        // 125 / 2 = 62.5 must give 63. Rounding halves to the even number would give 62.
        QTest::newRow("half rounds away from zero")
            << 125.0 << qint64(2) << "utme"
            << "Acme" << QStringList { "Utme - Acme", "125", "/ 200", "2 subjects", "63% average" };
    }
    void cardText()
    {
        QFETCH(double, scorePercent);
        QFETCH(qint64, subjects);
        QFETCH(QString, type);
        QFETCH(QString, package);
        QFETCH(QStringList, expected);
        const SavedResultCard card = SavedResultCard::of(result(scorePercent, subjects, type), package);
        QCOMPARE((QStringList { card.title, card.score, card.maximum, card.subjects, card.average }), expected);
        // The duration comes from the 45 fixed in result(), so it is the same for each row and
        // needs no column.
        QCOMPARE(card.duration, QStringLiteral("45 min"));
    }

    // The time of upload decides what the card says, not the is_uploaded flag. Both halves set the
    // flag against the time, so a card that read the flag would fail.
    void uploadStateFollowsUploadedAt()
    {
        ExamResult uploaded = result(50, 1, QStringLiteral("utme"), QStringLiteral("2026-12-02 08:00:00"));
        // A time without the flag still counts as uploaded.
        uploaded.is_uploaded = 0;
        const SavedResultCard done = SavedResultCard::of(uploaded, QStringLiteral("Acme"));
        QVERIFY(done.uploaded);
        QCOMPARE(done.uploadTooltip, QStringLiteral("Result uploaded 2026-12-02 08:00:00"));
        QCOMPARE(done.uploadLabel, QStringLiteral("Re-upload Result"));

        ExamResult local = result(50, 1);
        // The flag without a time still counts as saved on the device only, and the button offers
        // a first upload.
        local.is_uploaded = 1;
        const SavedResultCard device = SavedResultCard::of(local, QStringLiteral("Acme"));
        QVERIFY(!device.uploaded);
        QCOMPARE(device.uploadTooltip, QStringLiteral("Result saved on this device"));
        QCOMPARE(device.uploadLabel, QStringLiteral("Upload Result"));
    }

    // Covers the limit, the order and the package filter in one list: of r1 to r120 the newest
    // hundred are r120 down to r21, at indexes 0 to 99.
    void listsTheNewestHundredOfThisPackage()
    {
        for (int i = 1; i <= 120; ++i)
            save(row("r" + std::to_string(i)));
        // Saved last, so it is the newest row of the store. Without a package filter it would
        // stand at index 0, and with a filter applied after the limit it would take one of the
        // hundred places and leave 99.
        save(row("other-package", 9));
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QVERIFY(c);
        // The read runs on after the page opens, so the count means nothing until loading has
        // ended.
        QTRY_VERIFY(!c->loading());
        QCOMPARE(c->count(), 100);
        QCOMPARE(c->results()->at(0)->reference, QStringLiteral("r120"));
        QCOMPARE(c->results()->at(99)->reference, QStringLiteral("r21"));
        // The cards appear some time after the model is filled, hence the wait before the title is
        // read.
        QTRY_VERIFY(itemNamed(page, QStringLiteral("savedResultCard"), ItemVisibility::VisibleOnly));
        auto *title = itemNamed(page, QStringLiteral("savedResultTitle"));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Utme - Acme"));
    }

    void emptyListSaysSo()
    {
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        // A list still loading is empty too, so the message is checked once loading has ended.
        QTRY_VERIFY(!c->loading());
        auto *state = itemNamed(page, QStringLiteral("savedResultsState"));
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("title").toString(), QStringLiteral("No saved results yet"));
    }

    // One result is stored, so the page has to tell a failed read from an empty list. After the
    // failure the same page recovers by its own button, without being opened again.
    void failedFirstReadOffersTryAgain()
    {
        save(row("kept"));
        // With no local user the first read fails. It must be cleared before the page opens, since
        // opening starts that read.
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->errorText(), QStringLiteral("Unable to load saved results"));
        auto *state = itemNamed(page, QStringLiteral("savedResultsState"));
        QVERIFY(state->isVisible());
        QCOMPARE(state->property("actionLabel").toString(), QStringLiteral("Try again"));

        // The user is put back before the click, otherwise the second read would fail like the
        // first.
        ActiveUserService::instance().setLocalUserId(learner);
        auto *tryAgain = itemNamed(state, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly);
        QVERIFY(tryAgain);
        QVERIFY(clickItem(tryAgain));
        // The stored row can only come from the new read, as the first one delivered nothing. The
        // error text and the message must both be gone after it.
        QTRY_COMPARE(c->count(), 1);
        QVERIFY(c->errorText().isEmpty());
        QVERIFY(!state->isVisible());
    }

    // Runs the same dialog three times on the same card. The first two rounds must keep both
    // results and the last removes one, which also shows that a cancelled dialog leaves the menu
    // and the dialog usable again.
    void deleteAsksThenRemoves()
    {
        save(row("first"));
        save(row("second"));
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->count(), 2);
        QTRY_VERIFY(itemNamed(page, QStringLiteral("savedResultMenuButton"), ItemVisibility::VisibleOnly));

        // Escape, then Return (the dialog opens with the focus on its cancel button), then "Delete".
        for (const QString step : { "escape", "return", "delete" }) {
            const bool confirm = step == QLatin1String("delete");
            auto *menuButton = itemNamed(page, QStringLiteral("savedResultMenuButton"), ItemVisibility::VisibleOnly);
            QVERIFY(clickItem(menuButton));
            QQuickItem *deleteItem = nullptr;
            // The menu and the dialog are looked up from the window's content item, because they
            // are shown over the page and not inside it.
            QTRY_VERIFY((deleteItem = itemNamed(view->window().contentItem(), QStringLiteral("savedResultDelete"),
                                                ItemVisibility::VisibleOnly)));
            QVERIFY(clickItem(deleteItem));
            // topId() is the id of the topmost dialog, and a negative value means that none is
            // open.
            QTRY_VERIFY(DialogService::instance().topId() >= 0);
            QQuickItem *title = nullptr;
            QTRY_VERIFY((title = itemNamed(view->window().contentItem(), QStringLiteral("dialogTitle"),
                                           ItemVisibility::VisibleOnly)));
            QCOMPARE(title->property("text").toString(), QStringLiteral("Delete saved result?"));
            if (confirm) {
                QQuickItem *confirmButton = itemNamed(view->window().contentItem(), QStringLiteral("dialogContinue"),
                                                      ItemVisibility::VisibleOnly);
                QVERIFY(confirmButton);
                QCOMPARE(confirmButton->property("label").toString(), QStringLiteral("Delete result"));
                QVERIFY(clickItem(confirmButton));
            } else if (step == QLatin1String("return")) {
                QQuickItem *cancel = itemNamed(view->window().contentItem(), QStringLiteral("dialogCancel"),
                                               ItemVisibility::VisibleOnly);
                QVERIFY(cancel);
                // Return goes to whatever has the focus, so the key waits until the cancel button
                // has it. Pressed earlier, it could land elsewhere and prove nothing about the
                // default choice.
                QTRY_VERIFY(cancel->hasActiveFocus());
                QTest::keyClick(&view->window(), Qt::Key_Return);
                QTRY_VERIFY(DialogService::instance().topId() < 0);
                // Return on the freshly opened dialog must cancel and not delete.
                QCOMPARE(c->count(), 2);
            } else {
                QTest::keyClick(&view->window(), Qt::Key_Escape);
            }
            QTRY_VERIFY(DialogService::instance().topId() < 0);
            // The dialog has gone from the window (it no longer takes the pointer).
            QTRY_VERIFY(
                !itemNamed(view->window().contentItem(), QStringLiteral("dialogTitle"), ItemVisibility::VisibleOnly));
        }
        // The removal follows the dialog's close with some delay, hence the wait. "second" is the
        // newest and so the first card, the one whose menu was used, which leaves "first".
        QTRY_COMPARE(c->count(), 1);
        QCOMPARE(c->results()->at(0)->reference, QStringLiteral("first"));
        // Counts in the database as well, so that a row dropped from the model but kept in storage
        // would fail.
        QCOMPARE(stores->count(QStringLiteral("SELECT COUNT(*) FROM exam_result")), 1);
    }

    // The ⋮ menu of a result opened by Space closes by Back as by Escape, the focus back on its
    // button, the result kept.
    void resultMenuClosesByBack_data()
    {
        // The keys travel as int and are cast back to Qt::Key where they are pressed.
        QTest::addColumn<int>("dismissal");
        QTest::newRow("Back") << int(Qt::Key_Back);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void resultMenuClosesByBack()
    {
        QFETCH(int, dismissal);
        save(row("first"));
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->count(), 1);
        QQuickItem *menuButton = nullptr;
        QTRY_VERIFY(
            (menuButton = itemNamed(page, QStringLiteral("savedResultMenuButton"), ItemVisibility::VisibleOnly)));
        // Gives the focus as Tab would, so Space reaches this button without walking through the
        // page.
        menuButton->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&view->window(), Qt::Key_Space);
        QObject *menu = findDeep(view->window().contentItem(), QStringLiteral("savedResultMenu"));
        QVERIFY(menu);
        // "opened" turns true once the menu has finished opening, and "visible" turns false once
        // it has finished closing, so the test waits on one before the key and on the other after
        // it.
        QTRY_VERIFY(menu->property("opened").toBool());
        // The key must reach the menu. With the focus still on the page, Back would test the
        // page's own handling instead.
        QTRY_VERIFY(focusInOverlay(view->window()));
        QTest::keyClick(&view->window(), Qt::Key(dismissal));
        QTRY_VERIFY(!menu->property("visible").toBool());
        QTRY_COMPARE(view->window().activeFocusItem(), menuButton);
        // Back closes the menu alone: the router must still show the same page.
        QCOMPARE(Router::instance().currentItem(), page);
        QCOMPARE(c->count(), 1);
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // The cards by the keys alone, in a window too low for them all: Tab (or Shift+Tab from the
    // end) reaches every card and its ⋮ button on the way, each in view and showing its focus at
    // 3:1; then Space or Return on the fourth card opens that result, and on its ⋮ button opens
    // the menu (not the result around it).
    void cardsByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("card, Space") << "light" << QSize(600, 420) << "savedResultCard" << int(Qt::Key_Space) << false;
        QTest::newRow("card, dark, Return")
            << "dark" << QSize(1280, 420) << "savedResultCard" << int(Qt::Key_Return) << false;
        QTest::newRow("card, dark, Shift+Tab, Enter")
            << "dark" << QSize(420, 520) << "savedResultCard" << int(Qt::Key_Enter) << true;
        QTest::newRow("menu button, Return")
            << "light" << QSize(1280, 420) << "savedResultMenuButton" << int(Qt::Key_Return) << false;
        // This row walks backwards too, so the menu button is reached from both ends.
        QTest::newRow("menu button, dark, Space")
            << "dark" << QSize(600, 420) << "savedResultMenuButton" << int(Qt::Key_Space) << true;
    }
    void cardsByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        // Must stand before any card is opened. It covers the preview route for this test, and the
        // page reached there keeps what it was given in "routeArgument", where the test reads it
        // below.
        const TestRoutes preview({ QStringLiteral("/exam-preview-page") });
        for (const char *reference : { "r1", "r2", "r3", "r4", "r5" })
            save(row(reference));
        Theme::instance().setModeName(mode);
        QQuickItem *page = openPage();
        QVERIFY(page);
        // openPage() starts at 1280 by 720, and the low size is set afterwards on both the window
        // and the root item, so that the layout follows it and the later cards fall out of view.
        view->window().resize(size);
        view->root()->setSize(QSizeF(size));
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->count(), 5);
        QTRY_VERIFY(itemNamed(page, QStringLiteral("savedResultCard"), ItemVisibility::VisibleOnly));
        // Newest first: the fourth card is r2's.
        const auto cardIndex = [](QQuickItem *item) {
            for (; item; item = item->parentItem()) {
                if (item->objectName() == QLatin1String("savedResultCard"))
                    return item->property("index").toInt();
            }
            return -1;
        };
        // The first function names the stops that matter, such as "savedResultCard 3", and gives
        // an empty string for other items. The second ends the walk at the target on the fourth
        // card.
        const FocusWalk walk = tabShowingFocus(
            view->window(),
            [&](QQuickItem *focused) {
                const QString name = focused->objectName();
                return name == QLatin1String("savedResultCard") || name == QLatin1String("savedResultMenuButton")
                    ? QStringLiteral("%1 %2").arg(name).arg(cardIndex(focused))
                    : QString();
            },
            [&](QQuickItem *focused) { return focused->objectName() == target && cardIndex(focused) == 3; }, 40,
            backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QQuickItem *reached = walk.reached;
        QVERIFY(itemInView(reached));
        // Target, mode and width together differ in each of the five rows, so no picture
        // overwrites another.
        QVERIFY(screenshots::save(
            *view, QStringLiteral("saved_result_focus_%1_%2_%3.png").arg(target, mode).arg(size.width())));
        QTest::keyClick(&view->window(), Qt::Key(key));
        if (target == QLatin1String("savedResultCard")) {
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/exam-preview-page"));
            const QVariant opened = Router::instance().currentItem()->property("routeArgument");
            // A record without a default constructor: read in place.
            QCOMPARE(opened.metaType(), QMetaType::fromType<ExamResult>());
            // The cast is sound because the type was compared just above, and a failed comparison
            // leaves the test before this line.
            QCOMPARE(static_cast<const ExamResult *>(opened.constData())->reference, QStringLiteral("r2"));
        } else {
            // Each card has a menu of this name, so the search starts at the parent of the button
            // reached. A search from the window could find the menu of another card.
            QObject *menu = findDeep(reached->parentItem(), QStringLiteral("savedResultMenu"));
            QVERIFY(menu);
            QTRY_VERIFY(menu->property("opened").toBool());
            // The key on the button must not also open the result of the card around it.
            QCOMPARE(Router::instance().currentItem(), page);
            QTest::keyClick(&view->window(), Qt::Key_Escape);
            QTRY_VERIFY(!menu->property("visible").toBool());
        }
    }

    // Follows one upload from start to end: busy at once, a repeated call ignored, then the card
    // offering a new upload.
    void uploadIsBusyThenOffersReupload()
    {
        // Saved first, so it stands at index 1 below "to-upload". It is marked as uploaded before
        // the page opens, which gives the list one card of each state.
        save(row("uploaded-before"));
        QVERIFY(awaitTask(ExamResultDb().markAsUploaded(std::nullopt, learner, QStringLiteral("uploaded-before"))));
        save(row("to-upload"));
        auto reply = StandInServer::Reply::json("{\"success\":true,\"message\":\"Result uploaded\"}");
        // The delay keeps the upload running long enough for the busy state to be seen.
        reply.delayMs = 400;
        stores->server.on(individualPath, reply);
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->count(), 2);
        QCOMPARE(roleText(c, 0, SavedResultsModel::UploadLabel), QStringLiteral("Upload Result"));
        QCOMPARE(roleText(c, 1, SavedResultsModel::UploadLabel), QStringLiteral("Re-upload Result"));

        c->upload(0);
        // Checked without waiting: upload() has to mark the card busy before it returns, since the
        // second call below relies on that mark.
        QVERIFY(c->results()->data(c->results()->index(0), SavedResultsModel::Busy).toBool());
        // A second upload of the same card, while the first runs, does not start. (Before the
        // pictures: they can take longer than the server's answer.)
        c->upload(0);
        QTRY_VERIFY(itemNamed(page, QStringLiteral("savedResultBusy"), ItemVisibility::VisibleOnly));
        // Looked up without asking for visibility, so it is found even if the busy card hides it.
        // What counts is that it cannot be used.
        auto *menuButton = itemNamed(page, QStringLiteral("savedResultMenuButton"));
        QVERIFY(!menuButton->isEnabled());
        QVERIFY(screenshots::saveLightAndDark(*view, QStringLiteral("saved_list_busy"), QStringLiteral(".png")));
        QTRY_VERIFY_WITH_TIMEOUT(roleText(c, 0, SavedResultsModel::UploadLabel) == QStringLiteral("Re-upload Result"),
                                 5000);
        // Checked without waiting, so the busy mark must be gone by the time the new label shows.
        QVERIFY(!c->results()->data(c->results()->index(0), SavedResultsModel::Busy).toBool());
        // One request for two calls shows that the second one never reached the server.
        QCOMPARE(stores->server.requests().size(), 1);
        // Only the start is compared, since the time that follows depends on when the test runs.
        QVERIFY(roleText(c, 0, SavedResultsModel::UploadTooltip).startsWith(QStringLiteral("Result uploaded ")));
    }

    // A refused upload frees the card again, shows the server's words and still offers the upload.
    void refusedUploadFreesTheCard()
    {
        save(row("to-upload"));
        auto reply = StandInServer::Reply::json("{\"success\":false,\"message\":\"Duplicate result\"}");
        reply.delayMs = 200;
        stores->server.on(individualPath, reply);
        QQuickItem *page = openPage();
        QVERIFY(page);
        SavedResultsController *c = controllerOf(page);
        QTRY_COMPARE(c->count(), 1);
        // Set up before the upload, because a spy records only the signals sent while it exists.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        c->upload(0);
        QVERIFY(c->results()->data(c->results()->index(0), SavedResultsModel::Busy).toBool());
        QTRY_COMPARE(messages.size(), 1);
        // The signal carries a map as its first argument, and the server's text stands in it under
        // "message".
        QCOMPARE(messages.first().first().toMap().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Duplicate result"));
        // This one waits, as the card may be freed a little after the message is sent.
        QTRY_VERIFY(!c->results()->data(c->results()->index(0), SavedResultsModel::Busy).toBool());
        QCOMPARE(roleText(c, 0, SavedResultsModel::UploadLabel), QStringLiteral("Upload Result"));
        // A refusal is final until the user acts: no second request follows by itself.
        QCOMPARE(stores->server.requests().size(), 1);
    }
};

BP_TEST_MAIN(TestResultsSavedList)
#include "test_results_saved_list.moc"
