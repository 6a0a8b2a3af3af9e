/*
 * Drives the games hub and the Maths Sprint pages as a player would, by keys and by calls on the
 * run's controller, and checks routes, focus, texts, layout and object lifetimes. A test calls
 * open() to build the fakes and the root, pushes routes, and reaches a running sprint through
 * playFromHub(), which returns the controller that the intro, countdown and play pages share. Two
 * kinds of time are in use: _timers->advance() moves the sprint's fake time, while the QTRY macros
 * and the wait helpers let the real event loop finish page changes, layouts and deletions. The
 * theme, router, dialog service and random source are process-wide, so init() and cleanup() bring
 * back a known state around each test.
 */
#include "one_dialog.h"
#include "screenshots.h"
#include "fake_time.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "routed_root.h"
#include "stats_row_lines.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "games/maths_sprint/maths_sprint_controller.h"
#include "support/random_source.h"
#include "test_registry.h"
#include "test_wait.h"
#include "warning_watch.h"

#include <QDir>
#include <QMap>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The games hub and the Maths Sprint pages on the real application root, driven by keys, on fake
// timers and a seeded random source. Every test starts on a first page named "start".
class TestGamesPages : public QObject, protected RoutedPageTest
{
    Q_OBJECT

    std::unique_ptr<FakeClock> _clock;
    // Built on the raw pointer to _clock, so it has to go before the clock does; cleanup() resets
    // the two in that order.
    std::unique_ptr<FakeTimerFactory> _timers;
    // Registered as the global RandomSource while a test runs. The registration holds a raw
    // pointer, so it is withdrawn before this object is freed.
    std::unique_ptr<SeededRandom> _random;

    // The sizes are those of the window, not of the space a page gets: at 560 wide the category
    // grid has 520. The fakes come first and the root last, so they are in place before a page is
    // built.
    void open(int width = 1280, int height = 720)
    {
        _clock = std::make_unique<FakeClock>();
        _timers = std::make_unique<FakeTimerFactory>(_clock.get());
        // A fixed seed makes the same questions come in each run, so a failure can be repeated.
        _random = std::make_unique<SeededRandom>(99);
        RandomSource::setInstance(_random.get());
        QVERIFY(openRoot(QSize(width, height)));
    }
    // Presses Tab (or Shift+Tab) until the target has the focus; false when it never gets it.
    bool tabTo(QQuickItem *target, bool backwards = false)
    {
        // Tab pressed while a page is still moving in could land on the page that is leaving, so
        // the pages come to rest first.
        settle();
        // A null target, such as an item that was not found, gives false before any key is sent.
        // Having the focus is not enough: visualFocus is what Qt Quick Controls set for focus
        // gained by the keyboard, so a control reached without it counts as a failure too.
        return target
            && tabUntilFocused(
                   window(), [target] { return target; }, 80, backwards)
            && target->property("visualFocus").toBool();
    }
    // Gives the control the keyboard focus (as Tab would) and presses the key on it.
    void press(QQuickItem *control, Qt::Key k = Qt::Key_Space)
    {
        // A failed check in a helper returns from the helper alone; the calling test goes on with
        // its next line.
        QVERIFY(control);
        // The Tab reason makes the control treat the focus as keyboard focus, as if the user had
        // tabbed to it.
        control->forceActiveFocus(Qt::TabFocusReason);
        // Proves that the control took the focus before the key is sent; otherwise the key would
        // go to some other item and the test would fail later with a misleading message.
        QCOMPARE(focused(), control);
        key(k);
    }
    // The controls that Tab visits on the top page, by objectName, from the page itself round to it.
    QStringList tabCycle()
    {
        settle();
        // The walk starts from the page itself, so the list does not depend on which control had
        // the focus before.
        top()->forceActiveFocus();
        QStringList names;
        // Items are compared, not names, because several controls may share one objectName: the
        // three "gameCardPlay" buttons of the hub are three entries.
        QList<QQuickItem *> seen;
        // The bound ends the walk even if the focus keeps moving on to new items.
        for (int i = 0; i < 80; ++i) {
            key(Qt::Key_Tab);
            QQuickItem *now = focused();
            // The walk ends when the focus is lost, comes back to the page, or reaches a control
            // already listed. The last case covers a Tab chain that goes round without passing the
            // page.
            if (!now || now == top() || seen.contains(now))
                break;
            seen << now;
            names << now->objectName();
        }
        return names;
    }
    static MathsSprintController *controllerOf(QQuickItem *page)
    {
        // Null for a null page, for a page without a "controller" property and for a controller of
        // another type, so callers can test one pointer.
        return page ? qobject_cast<MathsSprintController *>(page->property("controller").value<QObject *>()) : nullptr;
    }

    // From the intro page (already on top) through the countdown to the play page.
    MathsSprintController *startFromIntro(const QString &mode = QStringLiteral("quick_sprint"))
    {
        // Null means that a step failed: no controller on the top page, no countdown after Start,
        // or no play page after it. Callers check the pointer with QVERIFY before they use it.
        MathsSprintController *c = controllerOf(top());
        if (!c)
            return nullptr;
        // Sets the mode alone; the category and the difficulty stay as the page has them, which
        // for a fresh intro page is arithmetic and easy.
        c->selectMode(mode);
        QQuickItem *start = item(QStringLiteral("startSprintButton"));
        start->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        if (topName() != QLatin1String("mathsSprintCountdownScreen"))
            return nullptr;
        // The countdown has four steps of 800 ms: 4 x 800 = 3200. countdownSteps() checks the
        // exact edge, with the page still there at 3199 ms.
        _timers->advance(3200ms);
        // The fake time has run out by now, but the page change may need turns of the real event
        // loop, so this waits for it.
        if (!QTest::qWaitFor([this] { return topName() == QLatin1String("mathsSprintPlayScreen"); }))
            return nullptr;
        // The pointer taken on the intro page is still good, because the run is handed from page
        // to page and not made anew.
        return c;
    }
    MathsSprintController *playFromHub(const QString &mode = QStringLiteral("quick_sprint"))
    {
        // With the hub below the run the stack is "start", "/games" and then the sprint's page,
        // which lets the tests tell "back to the hub" from "back to the first page".
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        return startFromIntro(mode);
    }
    void resize(int width, int height = 720) { _root->resize(QSize(width, height)); }
    // Waits until the QML timers started so far have fired: a timer of the view's engine started
    // now fires after them.
    bool qmlTimersFired()
    {
        // The timer must belong to the view's own engine; one from another engine would say
        // nothing about the order in which the page's timers fire.
        QQmlComponent component(&_root->view().engine());
        component.setData("import QtQml\nTimer { interval: 0 }", QUrl());
        // create() returns null when the QML does not load, which the next check turns into false.
        // The caller owns the object, hence the unique_ptr.
        std::unique_ptr<QObject> timer(component.create());
        if (!timer)
            return false;
        // The string form of the signal is needed because the QML Timer has no public C++ class
        // whose member could be named.
        QSignalSpy fired(timer.get(), SIGNAL(triggered()));
        // A Timer does not run until told to, so the spy is connected before the signal can come.
        timer->setProperty("running", true);
        // Real milliseconds, not fake ones: QML timers do not follow _timers.
        return fired.wait(5000);
    }

private slots:
    // A test may leave the dark theme set, since the theme outlives the root; each test and each
    // data row starts light.
    void init() { Theme::instance().setMode(Theme::Light); }
    // Runs after a failed test as well, so each step has to cope with a test that stopped
    // half-way. The order is from the users to what they use: dialogs, root, objects waiting for
    // deletion, random source, timers, clock.
    void cleanup()
    {
        // The dialog service is a singleton and would carry an open dialog into the next test. A
        // test can end with more than one open, hence the loop.
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        _root.reset();
        // Objects handed to deleteLater() would otherwise wait for a later event loop and be
        // destroyed after the fakes they may still use. This destroys them now, while the timers
        // and the clock exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Withdrawn before the reset on the next line, so the global never points at a freed
        // object.
        RandomSource::setInstance(nullptr);
        _random.reset();
        _timers.reset();
        _clock.reset();
    }

    // --- the hub ---

    void hubShowsTheThreeGames()
    {
        open();
        Router::instance().push(QStringLiteral("/games"));
        QCOMPARE(topName(), QStringLiteral("gamesScreen"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/games"));
        QStringList titles;
        // The list keeps the order in which the titles are found, and the comparison below checks
        // that order as well as the texts.
        for (QQuickItem *title : itemsNamed(top(), QStringLiteral("gameCardTitle")))
            titles << title->property("text").toString();
        QCOMPARE(titles, (QStringList { "Word Challenge", "Speed CBT Challenge", "Maths Sprint" }));
        QQuickItem *sprint = item(QStringLiteral("gameCard_mathsSprint"));
        // The object names carry the label they show, so finding the item proves the text. The
        // dash in "1–3" is an en dash, written as an escape and read as UTF-8.
        QVERIFY(itemNamed(sprint, QString::fromUtf8("gameHighlight_1\u20133 minutes")));
        QVERIFY(itemNamed(sprint, QStringLiteral("gameTag_Mental Maths")));
        // The search is limited to this card, so a "Speed" tag on another card would not be
        // counted; a tag given twice here would fail.
        QCOMPARE(itemsNamed(sprint, QStringLiteral("gameTag_Speed")).size(), 1);
    }

    void hubCardsByKeyboard_data()
    {
        QTest::addColumn<QString>("card");
        // Keys are stored as int in the table and cast back to Qt::Key where they are pressed.
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("route");
        // Three rows cover three cards and three keys once each, rather than all nine pairs.
        QTest::newRow("Word Challenge by Space") << "gameCard_wordChallenge" << int(Qt::Key_Space) << "/word-challenge";
        QTest::newRow("Speed CBT Challenge by Return")
            << "gameCard_speedChallenge" << int(Qt::Key_Return) << "/speed-challenge-intro";
        QTest::newRow("Maths Sprint by Enter") << "gameCard_mathsSprint" << int(Qt::Key_Enter) << "/maths-sprint-intro";
    }
    void hubCardsByKeyboard()
    {
        QFETCH(QString, card);
        QFETCH(int, key);
        QFETCH(QString, route);
        open();
        Router::instance().push(QStringLiteral("/games"));
        // The play buttons of the three cards share one name, so the button is looked up inside
        // its card.
        QQuickItem *play = itemNamed(item(card), QStringLiteral("gameCardPlay"));
        QVERIFY(tabTo(play));
        // The focus is shown.
        QQuickItem *ring = itemNamed(play, QStringLiteral("focusRing"));
        QVERIFY(ring);
        QVERIFY(ring->isVisible());
        // The fetched column "key" hides the inherited key() method in this function, so the
        // method is called through this.
        this->key(Qt::Key(key));
        QCOMPARE(Router::instance().currentRouteName(), route);
        // The game's page is pushed on top of the hub and does not replace it, so going back leads
        // to the hub.
        QCOMPARE(routes(), (QStringList { "start", "/games", route }));
    }

    void hubTabOrderReachesEveryControl()
    {
        open();
        Router::instance().push(QStringLiteral("/games"));
        QStringList forward = tabCycle();
        // Sorted because this part checks which controls Tab reaches and how many there are, not
        // their order. "customAppBarBack" comes before "gameCardPlay" in the sorted list.
        forward.sort();
        QCOMPARE(forward, (QStringList { "customAppBarBack", "gameCardPlay", "gameCardPlay", "gameCardPlay" }));
        // Shift+Tab walks back from the last card to the first.
        QQuickItem *last = itemNamed(item(QStringLiteral("gameCard_mathsSprint")), QStringLiteral("gameCardPlay"));
        QQuickItem *first = itemNamed(item(QStringLiteral("gameCard_wordChallenge")), QStringLiteral("gameCardPlay"));
        // Starting on the last card, tabTo() with backwards set has to meet the first one by
        // Shift+Tab alone.
        last->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(tabTo(first, true));
        // The app bar's back button closes the hub.
        QVERIFY(tabTo(item(QStringLiteral("customAppBarBack"))));
        key(Qt::Key_Space);
        // The hub was the only page above "start", so closing it leaves one route.
        QCOMPARE(routes(), QStringList { "start" });
    }

    void gamesWithAnArgumentShowsTheErrorPage()
    {
        open();
        // The route takes no argument. The wrong one does not stop the push: a page that names the
        // route and the type received, here int, comes up in place of the hub.
        Router::instance().push(QStringLiteral("/games"), 3);
        QCOMPARE(topName(), QStringLiteral("routeErrorPage"));
        QCOMPARE(top()->property("message").toString(),
                 QStringLiteral("Invalid arguments for /games. Expected no arguments but received int."));
    }

    // --- the intro page ---

    // Leaving the intro page before the run: Escape returns to the hub and the unused run goes.
    void escapeOnTheIntroPage()
    {
        open();
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        // A QPointer turns null when the object is deleted, which is how the test sees the run go.
        // A plain pointer would dangle.
        QPointer<MathsSprintController> c = controllerOf(top());
        QVERIFY(c);
        // Escape is a key of the page, so the page is given the focus instead of whichever control
        // may have it.
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(routes(), (QStringList { "start", "/games" }));
        // The route list is right at once, but the controller may be deleted only when the event
        // loop turns, so this waits.
        QTRY_VERIFY(c.isNull());
    }

    void introChoicesByKeyboard()
    {
        open();
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        MathsSprintController *c = controllerOf(top());
        QVERIFY(c);
        // The first category is selected before the user does anything; the check further down
        // proves that choosing another one clears it.
        QVERIFY(item(QStringLiteral("categoryCard_arithmetic"))->property("selected").toBool());
        // The three choices are made with Space, Return and Enter in turn, so each of the keys is
        // shown to work on one kind of control.
        QVERIFY(tabTo(item(QStringLiteral("categoryCard_fractions"))));
        key(Qt::Key_Space);
        QVERIFY(tabTo(item(QStringLiteral("difficultyChip_hard"))));
        key(Qt::Key_Return);
        QVERIFY(tabTo(item(QStringLiteral("modeCard_accuracy_challenge"))));
        key(Qt::Key_Enter);
        // The controller and the cards are both checked: the first proves that the key changed the
        // run's choice, the second that the page shows it.
        QCOMPARE(c->categoryId(), QStringLiteral("fractions"));
        QCOMPARE(c->difficultyId(), QStringLiteral("hard"));
        QCOMPARE(c->modeId(), QStringLiteral("accuracy_challenge"));
        QVERIFY(item(QStringLiteral("categoryCard_fractions"))->property("selected").toBool());
        QVERIFY(!item(QStringLiteral("categoryCard_arithmetic"))->property("selected").toBool());
        QVERIFY(item(QStringLiteral("modeCard_accuracy_challenge"))->property("selected").toBool());
        QCOMPARE(itemNamed(item(QStringLiteral("modeCard_quick_sprint")), QStringLiteral("modeTags"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Fast - Warm-up"));

        // The help button opens "How to Play".
        QVERIFY(tabTo(shown(QStringLiteral("howToPlayButton"))));
        key(Qt::Key_Space);
        // The dialog may open after some turns of the event loop; the texts are read once it is
        // counted as open.
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QQuickItem *title = anywhere(QStringLiteral("dialogTitle"));
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), QStringLiteral("How to Play"));
        QCOMPARE(anywhere(QStringLiteral("dialogContinue"))->property("label").toString(), QStringLiteral("Got it"));
        key(Qt::Key_Escape);
        // The start button lies under the dialog, so the dialog has to be gone before Tab can
        // reach the button.
        QTRY_COMPARE(DialogService::instance().openCount(), 0);

        QVERIFY(tabTo(item(QStringLiteral("startSprintButton"))));
        key(Qt::Key_Return);
        QCOMPARE(topName(), QStringLiteral("mathsSprintCountdownScreen"));
        QCOMPARE(c->status(), MathsSprintController::Countdown);
        // The first question is drawn during the countdown, before the run is Playing, and already
        // comes from the chosen category.
        QVERIFY(c->currentQuestion());
        QCOMPARE(c->currentQuestion()->category.id, QStringLiteral("fractions"));
    }

    // The width available to the category grid gives its columns.
    void categoryColumns_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("columns");
        // Each pair of rows stands on the two sides of one limit, 520 and 820. The window is wider
        // than the grid by the page's margins: 559 - 519 = 40 in the narrow rows and 867 - 819 =
        // 48 in the wide ones, so a change of margins needs new window widths here.
        QTest::newRow("519: one column") << 559 << 519 << 1;
        QTest::newRow("520: two columns") << 560 << 520 << 2;
        QTest::newRow("819: two columns") << 867 << 819 << 2;
        QTest::newRow("820: three columns") << 868 << 820 << 3;
    }
    void categoryColumns()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, available);
        QFETCH(int, columns);
        open(windowWidth);
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        QQuickItem *grid = item(QStringLiteral("categoryGrid"));
        // Waits for the layout to reach its final width first; the column count read on the next
        // line is then the one for that width.
        QTRY_COMPARE(grid->property("availableWidth").toInt(), available);
        QCOMPARE(grid->property("columns").toInt(), columns);
        // The cards of one row share it.
        const auto cards = itemsNamed(top(), QStringLiteral("categoryCard_arithmetic"));
        QCOMPARE(cards.size(), 1);
        // Three columns of 820 leave (820 - 2 x 12) / 3 = 265.3 for a card, with 12 as the gap
        // between two cards; two columns of 520 leave (520 - 12) / 2 = 254. The extra pixel allows
        // for rounding. It is an upper bound: a card may be narrower.
        QTRY_VERIFY(cards[0]->width() <= (available - (columns - 1) * 12) / double(columns) + 1);
    }

    // --- the countdown ---

    void countdownSteps()
    {
        open();
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        MathsSprintController *c = controllerOf(top());
        press(item(QStringLiteral("startSprintButton")), Qt::Key_Space);
        // The countdown takes the place of the intro page in the stack, so going back from it
        // leads to the hub and not to the choices.
        QCOMPARE(routes(), (QStringList { "start", "/games", "/maths-sprint-countdown" }));
        QQuickItem *step = item(QStringLiteral("countdownStep"));
        // The times count from the start of the countdown, not from the step before.
        const QList<std::pair<int, QString>> expected { { 0, "3" }, { 800, "2" }, { 1600, "1" }, { 2400, "Go!" } };
        int at = 0;
        for (const auto &[time, text] : expected) {
            // Only the difference is advanced: 0, then 800 three times, which adds up to 2400 at
            // "Go!".
            _timers->advance(std::chrono::milliseconds(time - at));
            at = time;
            QCOMPARE(step->property("text").toString(), text);
            // The run stays in Countdown through all four steps, "Go!" included.
            QCOMPARE(c->status(), MathsSprintController::Countdown);
        }
        QCOMPARE(top()->property("step").toString(), QStringLiteral("Go!"));
        // Assistive technology gets a word of its own for the last step, not the text on the
        // screen.
        QCOMPARE(top()->property("accessibleStep").toString(), QStringLiteral("Start"));
        // 2400 + 799 = 3199 ms, one short of the end. The next millisecond completes the 3200 and
        // brings the play page.
        _timers->advance(799ms);
        QCOMPARE(topName(), QStringLiteral("mathsSprintCountdownScreen"));
        _timers->advance(1ms);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintPlayScreen"));
        // The play page in turn replaces the countdown, so the stack does not grow as the run
        // moves on.
        QCOMPARE(routes(), (QStringList { "start", "/games", "/maths-sprint-play" }));
        QCOMPARE(c->status(), MathsSprintController::Playing);
        // It is the same controller object that the intro page had.
        QCOMPARE(controllerOf(top()), c);
    }

    void leavingTheCountdownDisposes()
    {
        open();
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        QPointer<MathsSprintController> c = controllerOf(top());
        press(item(QStringLiteral("startSprintButton")), Qt::Key_Space);
        // Part of the way through: "2" has been showing since 800 ms and the last step is still to
        // come, so timers of the countdown are pending when the page is left.
        _timers->advance(1000ms);
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/games"));
        // Disposing happens with the page change itself, while the deletion comes later; that is
        // why the object can still be asked here.
        QVERIFY(c->isDisposed());
        // Well past the 2200 ms that were left. A countdown timer still alive would now start the
        // run or push the play page.
        _timers->advance(5s);
        // The object may have been deleted by now; if it is still there, its status must not have
        // moved on.
        if (c)
            QCOMPARE(c->status(), MathsSprintController::Countdown);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/games"));
        // No page shows it any more: it goes.
        QTRY_VERIFY(c.isNull());
    }

    // --- the play page ---

    void playPanes_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("columns");
        // One limit, tested from both sides: panes stand side by side from 760 on. The window has
        // 48 more than the body: 807 - 48 = 759 and 808 - 48 = 760.
        QTest::newRow("759: stacked") << 807 << 759 << 1;
        QTest::newRow("760: side by side") << 808 << 760 << 2;
    }
    void playPanes()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, available);
        QFETCH(int, columns);
        open(windowWidth);
        QVERIFY(playFromHub());
        // Confirms that the window width really gives the body width named in the row, without
        // which the column check would test another case.
        QTRY_COMPARE(item(QStringLiteral("playBody"))->width(), qreal(available));
        QCOMPARE(item(QStringLiteral("playPanes"))->property("columns").toInt(), columns);
        QQuickItem *question = item(QStringLiteral("questionPane"));
        QQuickItem *answer = item(QStringLiteral("answerPane"));
        // An item has no width until its layout has run, and the comparisons below would then pass
        // or fail by chance.
        QTRY_VERIFY(question->width() > 0);
        if (columns == 2) {
            QTRY_COMPARE(question->y(), answer->y());
            QVERIFY(answer->x() > question->x());
            // Rounded, because an odd width shared between two panes can give fractions of a
            // pixel.
            QCOMPARE(qRound(question->width()), qRound(answer->width()));
        } else {
            // Stacked means that the answer pane starts at or below the lower edge of the question
            // pane.
            QTRY_VERIFY(answer->y() >= question->y() + question->height());
        }
    }

    void clock_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("low");
        // A quick sprint lasts 60 s, so 49 s of play leave 60 - 49 = 11. One second more leaves
        // 10, which already counts as low.
        QTest::newRow("11 s left: normal") << "quick_sprint" << 49 << "Time 0:11" << false;
        QTest::newRow("10 s left: low") << "quick_sprint" << 50 << "Time 0:10" << true;
        // 3:45 is 225 s, and 225 + 75 = 300: this mode runs for five minutes.
        QTest::newRow("a long run shows minutes") << "exam_power_sprint" << 75 << "Time 3:45" << false;
        // The time used is 295 = 4 x 60 + 55. The row also shows that a long time in this mode
        // does not switch on the low state.
        QTest::newRow("the counted mode counts up, never low") << "accuracy_challenge" << 295 << "Used 4:55" << false;
    }
    void clock()
    {
        QFETCH(QString, mode);
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QFETCH(bool, low);
        open();
        QVERIFY(playFromHub(mode));
        // Counted from the start of play, since the countdown's 3200 ms were spent in
        // playFromHub().
        _timers->advance(std::chrono::seconds(seconds));
        QQuickItem *timer = item(QStringLiteral("sprintTimer"));
        QCOMPARE(itemNamed(timer, QStringLiteral("timerText"))->property("text").toString(), text);
        QCOMPARE(timer->property("low").toBool(), low);
        const QColor tint = timer->property("tint").value<QColor>();
        const AppSemanticColors colors = Theme::instance().semantic();
        // The colour is compared with the current theme's own values, so a change of palette does
        // not break the test.
        QCOMPARE(tint, low ? colors.danger : colors.success);
        // Looked up as a plain QObject because an animation is not an item in the visual tree.
        QObject *pulse = timer->findChild<QObject *>(QStringLiteral("timerPulse"));
        QVERIFY(pulse);
        QCOMPARE(pulse->property("running").toBool(), low);
        // The progress display belongs to the mode that counts questions; in the timed modes it
        // exists but is hidden.
        QCOMPARE(item(QStringLiteral("sprintProgress"))->isVisible(), mode == QLatin1String("accuracy_challenge"));
    }

    // The clock, the score, the correct answers and the streak keep their lines while the score
    // rises and falls, and no chip stands on a line of its own (a score of two digits once sent
    // "Streak" to a line of its own). In the default window they stand two and two: the lines are
    // chosen for scores of up to five digits.
    void statsStayOnOneLine()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        const QStringList names { "sprintTimer", "scorePill", "correctPill", "streakPill" };
        QStringList scores;
        QList<qreal> places;
        // The order makes the score rise, fall twice, rise twice and fall again, so the row's
        // texts grow and shrink within one run.
        for (const bool right : { true, false, false, true, true, false }) {
            QVERIFY(c->currentQuestion());
            // A wrong answer is the right one with a "1" added: 12 becomes 121. It keeps to
            // characters that the input takes and cannot equal the answer.
            const QString typed = c->currentQuestion()->answer + (right ? QString() : QStringLiteral("1"));
            for (const QChar ch : typed)
                c->appendInput(QString(ch));
            c->submitAnswer();
            // The positions are read once the row has come to rest; a chip still moving would look
            // like a change of line.
            QVERIFY(waitSettled(item(QStringLiteral("scorePill"))->parentItem()));
            const QString score = item(QStringLiteral("scorePill"))->property("text").toString();
            scores << score;
            // Maps a line's y to the number of chips on it. With two and two the map holds two
            // keys, each with the value 2.
            QMap<qreal, int> lines;
            QList<qreal> now;
            for (const QString &name : names) {
                ++lines[item(name)->y()];
                now << item(name)->y();
            }
            // A count of 1 means that the chip stands alone on its line, and the message names the
            // chip and the score at which it happened.
            for (const QString &name : names)
                QVERIFY2(lines.value(item(name)->y()) > 1,
                         qPrintable(name + QStringLiteral(" on a line of its own at ") + score));
            // The first round sets the reference for the later ones, so the test fixes no
            // positions of its own.
            if (places.isEmpty())
                places = now;
            QVERIFY2(now == places, qPrintable(QStringLiteral("the chips moved to other lines at ") + score));
            // The feedback on an answer lasts 650 ms; the next question takes input only after it.
            _timers->advance(650ms);
        }
        // Makes sure that the run passed through a two-digit score: the first right answer gives
        // 100 and the wrong one after it takes 10, which makes 90.
        QVERIFY2(scores.contains(QStringLiteral("Score 90")), qPrintable(scores.join(", ")));
        QVERIFY(screenshots::saveLightAndDark(_root->view(), QStringLiteral("maths_sprint_stats")));
    }

    // With a score of four digits and two-digit counts the chips take two lines, each centred in
    // the question pane (the second line once stood at the left).
    void statsWrapCentred()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        // Right answers only, so the loop ends after ten rounds and 10 x 650 ms = 6.5 s, well
        // within the 60 s of the run.
        while (c->correctCount() < 10) {
            QVERIFY(c->currentQuestion());
            for (const QChar ch : c->currentQuestion()->answer)
                c->appendInput(QString(ch));
            c->submitAnswer();
            _timers->advance(650ms);
        }
        // No miss came between, so the streak equals the number of correct answers and both chips
        // show two digits.
        QCOMPARE(c->streak(), 10);
        // The case needs a score of four digits; with fewer the chips could be narrower than the
        // test intends.
        QVERIFY2(c->score() >= 1000, qPrintable(QString::number(c->score())));
        QQuickItem *pane = item(QStringLiteral("questionPane"));
        QVERIFY(pane);
        QList<QQuickItem *> chips;
        for (const QString name : { "sprintTimer", "scorePill", "correctPill", "streakPill" }) {
            chips << item(name);
            // Each chip is waited for, because the centring is worked out from their final places.
            QVERIFY(waitSettled(chips.last()));
        }
        int lines = 0;
        // Returns a text for each line that is off the centre of the pane and writes the number of
        // lines through the pointer.
        const QStringList off = linesOffCentre(pane, chips, &lines);
        QVERIFY2(off.isEmpty(), qPrintable(off.join("; ")));
        // One centred line would pass the check above without testing a wrap, so at least two
        // lines are required.
        QVERIFY2(lines >= 2, "the chips stand on one line: nothing wraps");
        QVERIFY(screenshots::saveLightAndDark(_root->view(), QStringLiteral("maths_sprint_stats_1000")));
    }

    // The stats row while the score grows, by play to 10 000 and then shown to 99 999, at widths
    // from 320 to 1280 (the narrow ones in both themes), and then as the page ends (each row ends
    // it one of four ways). The chips keep the lines they took when the row first showed, none
    // alone on one, and the question does not move. It never warns, neither while it lives (a
    // layout that loops on its own size does, into the error log) nor as it goes (one that still
    // places its chips as they are taken down does). In the default 1280x720 window the chips
    // stand on one line or on lines of as many chips each.
    void statsRowAsTheScoreGrows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("end");
        const QStringList ends { "game over", "quit", "pause overlay quit", "window closed" };
        int row = 0;
        // Narrow widths up to 420 come in both themes and the wider ones in light alone: 5 x 2 + 9
        // = 19 rows.
        for (int width : { 320, 340, 360, 380, 420, 480, 560, 640, 720, 800, 900, 1024, 1152, 1280 }) {
            for (bool dark : { false, true }) {
                if (dark && width > 420)
                    continue;
                // The counter moves on only for rows that are added, because skipped ones leave
                // the loop body earlier. The ends take turns: 320 light gets "game over", 320 dark
                // "quit", 340 light "pause overlay quit", 340 dark "window closed", and 360 light
                // starts over. Adding or removing a width therefore changes the end of the rows
                // after it.
                const QString end = ends[row++ % ends.size()];
                QTest::addRow("%d, %s, %s", width, dark ? "dark" : "light", qPrintable(end)) << width << dark << end;
            }
        }
    }
    void statsRowAsTheScoreGrows()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(QString, end);
        // Set up before the root is built and kept until after the page is gone, so warnings from
        // building, playing and taking down are all caught.
        WarningWatch watch;
        const Theme::Mode mode = dark ? Theme::Dark : Theme::Light;
        // The theme is chosen before the pages exist, so the first layout is already made in it.
        Theme::instance().setMode(mode);
        open(width, 720);
        MathsSprintController *c = playFromHub(QStringLiteral("brain_race"));
        QVERIFY(c);
        // Turns null when the play page is destroyed, which the last part of the test waits for.
        QPointer<QQuickItem> page = top();
        StatsRow stats { item(QStringLiteral("sprintStats")), {}, item(QStringLiteral("questionText")) };
        // The braces above leave the chips empty; they are added here in the order in which they
        // are named.
        for (const QString name : { "sprintTimer", "scorePill", "correctPill", "streakPill" })
            stats.chips << item(name);
        QVERIFY(stats.row && stats.question);
        QVERIFY(waitSettled(stats.question));
        const QList<int> counts = chipsPerLine(stats.chips);
        // lineShape() only words the message; the rule is that no line holds a single chip.
        QVERIFY2(!counts.contains(1), qPrintable(QStringLiteral("a chip alone in ") + lineShape(counts)));
        // Asks whether the first line's count holds for every line: for 2 and 2 it occurs twice in
        // a list of two and passes, for 3 and 1 it occurs once in a list of two and fails.
        if (width == 1280)
            QVERIFY2(counts.count(counts.first()) == counts.size(),
                     qPrintable(QStringLiteral("lines of %1 chips").arg(lineShape(counts))));
        // Two references are kept: one with the question's place, for checks made when the page is
        // still, and one of the chips alone, for the check after each answer.
        const QString first = stats.places();
        const QString firstChips = stats.places(false);
        // Pictures of the narrow rows, light and dark, the row's theme kept.
        auto pictures = [&](const QString &name) {
            // True here means that there is nothing to save, not that something went wrong. Wide
            // rows need no pictures, and the light row of a width saves both themes, so the dark
            // row would only write them again.
            if (dark || width > 420)
                return true;
            // Saving switches the theme, so the row's own is set again before the play goes on.
            const bool saved = screenshots::saveLightAndDark(_root->view(), name);
            Theme::instance().setMode(mode);
            return saved;
        };
        QVERIFY(pictures(QStringLiteral("maths_sprint_stats_%1_0").arg(width)));
        while (c->score() < 10000) {
            // Each answer spends 650 ms of the run's time. Should the run end before the score is
            // reached, this stops with the score instead of reading an answer through a null
            // pointer.
            QVERIFY2(c->currentQuestion(), qPrintable(QStringLiteral("no question at %1").arg(c->score())));
            for (const QChar ch : c->currentQuestion()->answer)
                c->appendInput(QString(ch));
            c->submitAnswer();
            _timers->advance(650ms);
            // Lets the events posted by the new texts run, so that the places read next are those
            // after the score changed.
            QVERIFY(waitPostedEvents());
            const QString now = stats.places(false);
            QVERIFY2(
                now == firstChips,
                qPrintable(QStringLiteral("stood %1 at first, %2 at score %3").arg(firstChips, now).arg(c->score())));
            // The layouts follow at the next frame: the question's place once the page is still.
            if (c->correctCount() % 10 == 0) {
                // Checked after every tenth right answer, when the wait for a still page is made;
                // in between, the chips alone are compared.
                QVERIFY(waitSettled(stats.question));
                QCOMPARE(stats.places(), first);
            }
        }
        // Returns an empty text when the row held its places and a description of the failure
        // otherwise.
        const QString grown = stats.growFigures(first);
        QVERIFY2(grown.isEmpty(), qPrintable(grown));
        QVERIFY(pictures(QStringLiteral("maths_sprint_stats_%1_99999").arg(width)));
        // The places are logged for passing rows too, so the layouts at the different widths can
        // be compared from the output.
        qInfo("%d px: the chips stood %s", width, qPrintable(first));
        // Checked here and again at the end, so that a warning from the living row is told apart
        // from one that comes as the page is taken down.
        QVERIFY2(watch.warnings().isEmpty(), qPrintable(watch.text()));

        // The page ends, and goes.
        if (end == QLatin1String("game over")) {
            // The whole length of a brain race. Part of it has been played already, so the run
            // ends for certain within this step.
            _timers->advance(120s);
            QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        } else if (end == QLatin1String("quit")) {
            top()->forceActiveFocus();
            key(Qt::Key_Escape);
            // The answer may be given only once the dialog has the keys; before that a key would
            // go to the page.
            QVERIFY(dialogHoldsTheKeys());
            QVERIFY(answerConfirmation(QStringLiteral("dialogContinue")));
            // Quitting through the dialog returns to the hub, whereas the overlay's own quit
            // button, tested in the next branch, goes back to the first page.
            QCOMPARE(routes(), (QStringList { "start", "/games" }));
        } else if (end == QLatin1String("pause overlay quit")) {
            c->pause();
            QQuickItem *overlay = item(QStringLiteral("pauseOverlay"));
            QVERIFY(overlay && overlay->isVisible());
            press(itemNamed(overlay, QStringLiteral("quitSprintButton")), Qt::Key_Return);
            QCOMPARE(routes(), QStringList { "start" });
        } else {
            // Destroys the window with the page still up and the run still going, the one end
            // without a page change before it.
            _root.reset();
        }
        // The warnings are read only after the page has really been destroyed, since its last
        // layout work happens on the way there.
        QTRY_VERIFY(page.isNull());
        QVERIFY(waitPostedEvents());
        QVERIFY2(watch.warnings().isEmpty(), qPrintable(watch.text()));
    }

    void keypadByKeyboard()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        // Every key, "Skip" and the pause button are on the Tab path.
        const QStringList cycle = tabCycle();
        // A choice of keys and not the full keypad: two digits, the four signs, the editing keys
        // and the two buttons outside it.
        const QStringList wanted { "keypadKey_7",  "keypadKey_0", "keypadKey_.",     "keypadKey_/",
                                   "keypadKey_-",  "keypadKey_%", "keypadBackspace", "keypadClear",
                                   "keypadSubmit", "skipButton",  "pauseButton" };
        // Only the presence on the Tab path is checked here, not the order.
        for (const QString &name : wanted)
            QVERIFY2(cycle.contains(name), qPrintable(name + QStringLiteral(" in ") + cycle.join(' ')));

        // A blank answer: the message under a red box.
        press(item(QStringLiteral("keypadSubmit")), Qt::Key_Return);
        QQuickItem *error = item(QStringLiteral("answerError"));
        QVERIFY(error->isVisible());
        QCOMPARE(error->property("text").toString(), QStringLiteral("Enter an answer before submitting."));
        // The border is a grouped property, reached as an object of its own whose width is then
        // read.
        QCOMPARE(item(QStringLiteral("answerBox"))->property("border").value<QObject *>()->property("width").toInt(),
                 2);

        // The answer key by key, then Submit by Enter.
        const QString answer = c->currentQuestion()->answer;
        // The name of a key ends in the character it types, so the answer spells out the keys to
        // press, signs and points included.
        for (const QChar ch : answer)
            press(item(QStringLiteral("keypadKey_") + ch), Qt::Key_Space);
        // The message goes as soon as something is typed, without another submission.
        QVERIFY(!error->isVisible());
        QCOMPARE(itemNamed(top(), QStringLiteral("answerText"))->property("text").toString(), answer);
        press(item(QStringLiteral("keypadBackspace")), Qt::Key_Return);
        // For an answer of 12 Backspace leaves 1, and the key pressed next makes it 12 again. The
        // deletion works on the last character.
        QCOMPARE(c->input(), answer.chopped(1));
        press(item(QStringLiteral("keypadKey_") + answer.back()), Qt::Key_Space);
        QQuickItem *submit = item(QStringLiteral("keypadSubmit"));
        press(submit, Qt::Key_Enter);
        // One result, although Submit was pressed twice: the blank try was refused and is not
        // counted as an answer.
        QCOMPARE(c->results().size(), 1);
        QVERIFY(c->results()[0].isCorrect);
        QCOMPARE(item(QStringLiteral("feedbackText"))->property("text").toString(), QStringLiteral("Nice speed!"));
        // No fake time has passed since the question appeared, so this is what an immediate right
        // answer earns.
        QCOMPARE(item(QStringLiteral("scorePill"))->property("text").toString(), QStringLiteral("Score 100"));
        // Submit and Skip are shut while the feedback shows, so a second press cannot count for
        // the same question.
        QVERIFY(!submit->isEnabled());
        QVERIFY(!item(QStringLiteral("skipButton"))->isEnabled());
        // The next question opens the keypad again, with the focus back on Submit.
        _timers->advance(650ms);
        QVERIFY(submit->isEnabled());
        // A disabled control loses the focus, so the page has to give it back; without that a
        // keyboard user would start again from the page at each question.
        QCOMPARE(focused(), submit);
        QCOMPARE(item(QStringLiteral("feedbackText"))->property("text").toString(), QStringLiteral("Stay sharp!"));
        // A physical digit key types nothing.
        key(Qt::Key_5);
        // The input is empty for the new question and stays so, since answers are typed through
        // the keypad's buttons alone.
        QCOMPARE(c->input(), QString());
    }

    void pauseOverlayQuitGoesToTheFirstPage()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        QVERIFY(tabTo(shown(QStringLiteral("pauseButton"))));
        key(Qt::Key_Space);
        QCOMPARE(c->status(), MathsSprintController::Paused);
        QQuickItem *overlay = itemNamed(top(), QStringLiteral("pauseOverlay"));
        QVERIFY(overlay->isVisible());
        // The focus moves into the overlay by itself, which pauseOverlayResume() relies on when it
        // presses Space without tabbing.
        QCOMPARE(focused(), itemNamed(overlay, QStringLiteral("resumeButton")));
        // The keypad under the veil is out of reach.
        QVERIFY(!item(QStringLiteral("keypadKey_7"))->isEnabled());
        QVERIFY(tabTo(itemNamed(overlay, QStringLiteral("quitSprintButton"))));
        key(Qt::Key_Return);
        QCOMPARE(routes(), QStringList { "start" });
        // Quitting puts the run back to its starting state and does not leave it paused.
        QCOMPARE(c->status(), MathsSprintController::Setup);
    }

    void pauseOverlayResume()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        c->pause();
        QQuickItem *overlay = itemNamed(top(), QStringLiteral("pauseOverlay"));
        QVERIFY(overlay->isVisible());
        // No focus is set first: the key works only if the overlay has put the focus on its
        // button.
        key(Qt::Key_Space); // on "Resume"
        QCOMPARE(c->status(), MathsSprintController::Playing);
        QVERIFY(!overlay->isVisible());
        _timers->advance(1s);
        // 60 - 1 = 59: the clock runs again after the pause, and the pause itself took nothing
        // from it.
        QCOMPARE(c->remainingSeconds(), 59);
    }

    // Escape on the play page pauses and asks; dismissing keeps the pause, "Quit" returns to the
    // hub, "Resume" plays on.
    void backActionAsks_data()
    {
        QTest::addColumn<QString>("answer"); // a button pressed by Space, or a key at once
        QTest::newRow("Quit") << "dialogContinue";
        QTest::newRow("Resume") << "dialogCancel";
        // The dialog opens with the focus shown on "Resume": Return or Enter presses it.
        QTest::newRow("Return at once") << "Return";
        QTest::newRow("Enter at once") << "Enter";
    }
    void backActionAsks()
    {
        QFETCH(QString, answer);
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        // Escape is meant for the page here, so the focus is taken off the keypad first.
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(c->status(), MathsSprintController::Paused);
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(anywhere(QStringLiteral("dialogTitle"))->property("text").toString(), QStringLiteral("Quit Sprint?"));
        QCOMPARE(anywhere(QStringLiteral("dialogContinue"))->property("label").toString(), QStringLiteral("Quit"));
        QCOMPARE(anywhere(QStringLiteral("dialogCancel"))->property("text").toString(), QStringLiteral("Resume"));
        // Dismissed: still paused under the overlay, still on the play page.
        QVERIFY(dialogHoldsTheKeys());
        key(Qt::Key_Escape);
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        // Closing the dialog without an answer is not a "Resume": the clock stays stopped until
        // the player chooses.
        QCOMPARE(c->status(), MathsSprintController::Paused);
        QCOMPARE(topName(), QStringLiteral("mathsSprintPlayScreen"));
        QVERIFY(item(QStringLiteral("pauseOverlay"))->isVisible());

        // The run is paused already, and the back action has to ask again all the same.
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        // Takes either the name of a dialog button or the name of a key, as the rows give them.
        QVERIFY(answerConfirmation(answer));
        // Only the first row quits. The other three resume, since Return and Enter act on the
        // focused "Resume" button.
        if (answer == QLatin1String("dialogContinue")) {
            QCOMPARE(routes(), (QStringList { "start", "/games" }));
            QCOMPARE(c->status(), MathsSprintController::Setup);
        } else {
            QCOMPARE(topName(), QStringLiteral("mathsSprintPlayScreen"));
            QCOMPARE(c->status(), MathsSprintController::Playing);
        }
    }

    // Once "Quit Sprint?" is dismissed, by Escape or by the Back key, the keys work on the page as
    // before it asked.
    void keysAfterTheQuitIsDismissed_data() { dismissalThenKeyRows(); }
    void keysAfterTheQuitIsDismissed()
    {
        open();
        // The base class has a method of the same name, which this slot hides, so the call names
        // the class. Without the qualifier it would refer to this slot, which takes no arguments.
        RoutedPageTest::keysAfterTheQuitIsDismissed(playFromHub(), QStringLiteral("Quit Sprint?"),
                                                    QStringLiteral("maths_sprint_quit_dismissed"));
    }

    // Once a pause ends, however it was opened and closed, the keys reach the keypad again: the key
    // that had them has them back, its focus ring shown, Return types its digit again and Tab goes
    // on to the next key (a resumed sprint once left the keys on the page: nothing typed, no ring,
    // and Tab went to the app bar's back arrow).
    void keysAfterAPause_data() { pauseWayRows(); }
    void keysAfterAPause()
    {
        QFETCH(QString, way);
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        QQuickItem *seven = item(QStringLiteral("keypadKey_7"));
        // A key in the middle of the keypad is used, so that focus put back on the page or on the
        // first control would be noticed.
        QVERIFY(tabTo(seven));
        key(Qt::Key_Return);
        QCOMPARE(c->input(), QStringLiteral("7"));
        // Pauses and resumes in the way the row names, by keys or through the controller that is
        // passed in.
        pauseAndResume(c, way);
        // A check that fails inside the helper returns from the helper only. Asking here keeps the
        // test from going on with a sprint that may still be paused.
        if (QTest::currentTestFailed())
            return;
        // The focus may come back some turns of the event loop after the overlay has gone.
        QTRY_VERIFY2(focused() == seven, qPrintable(QStringLiteral("the keys are on ") + QDebug::toString(focused())));
        QVERIFY(itemNamed(seven, QStringLiteral("focusRing"))->isVisible());
        // One way of pausing is enough for the picture; the other rows would save the same one
        // again.
        if (way == QLatin1String("Escape, Escape, Return"))
            QVERIFY(screenshots::saveLightAndDark(_root->view(), QStringLiteral("maths_sprint_resumed")));
        key(Qt::Key_Return);
        // The first 7 was kept through the pause, and the second shows that the restored focus
        // really types.
        QCOMPARE(c->input(), QStringLiteral("77"));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), item(QStringLiteral("keypadKey_8")));
    }

    // Two back actions in a row open one "Quit Sprint?" and end with none: the second dismisses
    // it, whether it reaches the dialog or, coming before the dialog holds the keys, the page. The
    // first comes while the page is still arriving or once it is still; the second by a key or
    // straight to the page.
    void twoBackActionsOneDialog_data()
    {
        QTest::addColumn<QString>("first"); // "Escape", "Back" or the app bar's back button
        QTest::addColumn<bool>("arriving");
        // Escape to the window (the key a dialog answers on every platform), or a key sent to the
        // page itself.
        QTest::addColumn<QString>("second");
        // The first two rows act during the page's arrival, the other four once it is still. In
        // the last two the second action goes to the page itself.
        QTest::newRow("Escape as the page arrives, Escape") << "Escape" << true << "Escape";
        QTest::newRow("Back as the page arrives, Escape") << "Back" << true << "Escape";
        QTest::newRow("Escape, Escape") << "Escape" << false << "Escape";
        QTest::newRow("back button, Escape") << "customAppBarBack" << false << "Escape";
        QTest::newRow("Escape, Escape to the page") << "Escape" << false << "Escape to the page";
        QTest::newRow("back button, Back to the page") << "customAppBarBack" << false << "Back to the page";
    }
    void twoBackActionsOneDialog()
    {
        QFETCH(QString, first);
        QFETCH(bool, arriving);
        QFETCH(QString, second);
        open();
        // Connected before the first back action, so each request to open a dialog is counted,
        // also one that closes again at once.
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        QQuickItem *page = top();
        // The parent of the page is the stack view, which is busy while a transition runs. The
        // check proves that the row still tests an arriving page; if playFromHub() came to wait
        // for the page to rest, this would fail and not pass for the wrong reason.
        if (arriving)
            QVERIFY2(page->parentItem()->property("busy").toBool(), "the page is already in place");
        else
            QVERIFY(settle());
        // The app bar's button is given by its object name and clicked; the other two values are
        // keys.
        if (first.startsWith(QLatin1String("custom")))
            QVERIFY(_root->click(shown(first)));
        else
            key(first == QLatin1String("Back") ? Qt::Key_Back : Qt::Key_Escape);
        // No waiting here: the dialog must count as open as soon as the back action returns, or a
        // second one could open another.
        QCOMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(c->status(), MathsSprintController::Paused);
        if (second.endsWith(QLatin1String("to the page"))) {
            // Sent straight to the page, past the window and its focus, as if the key had come
            // before the dialog held the keys.
            QKeyEvent event(QEvent::KeyPress, second.startsWith(QLatin1String("Back")) ? Qt::Key_Back : Qt::Key_Escape,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(page, &event);
        } else {
            QVERIFY(dialogHoldsTheKeys());
            key(Qt::Key_Escape);
        }
        QVERIFY(oneDialogOpenedAndClosed(opened));
        // Dismissing the question leaves the run paused, as one Escape on the dialog does.
        QCOMPARE(c->status(), MathsSprintController::Paused);
        QCOMPARE(topName(), QStringLiteral("mathsSprintPlayScreen"));
    }

    // --- the result page ---

    void resultOpensOnce()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        // The full length of a quick sprint, with nothing answered.
        _timers->advance(60s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        // The play page opens the result page from a timer: once a timer started after the changes
        // has fired, a second result page would be open.
        for (int i = 0; i < 3; ++i)
            emit c->changed();
        // Changes announced after the end must not push a second result page, and the route list
        // below would show one.
        QVERIFY(qmlTimersFired());
        QCOMPARE(routes(), (QStringList { "start", "/games", "/maths-sprint-result" }));
        QCOMPARE(item(QStringLiteral("resultTitle"))->property("text").toString(),
                 QStringLiteral("Rising Mathematician"));
        // The three choices are the defaults, since playFromHub() sets only the mode and here uses
        // quick_sprint.
        QCOMPARE(item(QStringLiteral("resultChoices"))->property("text").toString(),
                 QStringLiteral("Basic Arithmetic - Easy - Quick Sprint"));
        QCOMPARE(itemsNamed(top(), QStringLiteral("statValue")).size(), 8);
        // Everything stays within the body (at most 980 wide).
        QQuickItem *body = item(QStringLiteral("resultBody"));
        // The window is 1280 wide, so the body stands at its upper limit and not at the window's
        // width.
        QTRY_COMPARE(body->width(), 980.0);
        QTRY_COMPARE(item(QStringLiteral("resultHeader"))->width(), body->width());
        QVERIFY(item(QStringLiteral("resultTiles"))->width() <= body->width());
        QCOMPARE(itemNamed(item(QStringLiteral("resultTile_Accuracy")), QStringLiteral("statValue"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("0%"));
        // With no question answered the average and the accuracy show zero and not the result of a
        // division by zero.
        QCOMPARE(itemNamed(item(QStringLiteral("resultTile_Avg/question")), QStringLiteral("statValue"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("0.0s"));
        QQuickItem *streak = item(QStringLiteral("resultTile_Highest streak"));
        QCOMPARE(itemNamed(streak, QStringLiteral("statLabel"))->property("text").toString(),
                 QStringLiteral("Highest streak"));
    }

    // The scroll bar of the Maths Sprint pages stands beside their content, not over its right
    // edge.
    void scrollBarsStandBesideTheContent_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("content"); // an item as wide as the page's column
        QTest::newRow("intro") << "intro"
                               << "introPanel";
        QTest::newRow("result") << "result"
                                << "resultHeader";
    }
    void scrollBarsStandBesideTheContent()
    {
        QFETCH(QString, page);
        QFETCH(QString, content);
        // Small enough that both pages are taller than the window, so a vertical bar has to show.
        open(800, 480);
        if (page == QLatin1String("intro")) {
            Router::instance().push(QStringLiteral("/games"));
            Router::instance().push(QStringLiteral("/maths-sprint-intro"));
            QTRY_COMPARE(topName(), QStringLiteral("mathsSprintIntroScreen"));
        } else {
            QVERIFY(playFromHub());
            _timers->advance(60s);
            QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        }
        QVERIFY(settle());
        QQuickItem *wide = item(content);
        QVERIFY(wide && waitSettled(wide));
        QList<QQuickItem *> bars;
        // The list is fetched again at each try, because a bar may appear only after the layout
        // has run. The assignment inside the condition keeps the last list for the loop below.
        QTRY_VERIFY(!(bars = shownVerticalScrollBars(top())).isEmpty());
        // Both edges are taken in scene coordinates, since the bar and the content have different
        // parents.
        const qreal contentRight = wide->mapToScene(QPointF(wide->width(), 0)).x();
        for (QQuickItem *bar : bars) {
            QVERIFY(waitSettled(bar));
            const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
            // A bar that touches the content's edge is accepted; one that overlaps it is not.
            QVERIFY2(barLeft >= contentRight,
                     qPrintable(QStringLiteral("bar at %1, content to %2").arg(barLeft).arg(contentRight)));
        }
    }

    void resultButtonsByKeyboard_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("after");
        // The last column is the full stack afterwards. Play Again and Try Another Level put an
        // intro page in place of the result, Review Answers goes on top of it, and Back to Games
        // takes it away.
        QTest::newRow("Play Again") << "playAgainButton" << int(Qt::Key_Space)
                                    << QStringList { "start", "/games", "/maths-sprint-intro" };
        QTest::newRow("Try Another Level") << "tryAnotherLevelButton" << int(Qt::Key_Return)
                                           << QStringList { "start", "/games", "/maths-sprint-intro" };
        QTest::newRow("Review Answers") << "reviewAnswersButton" << int(Qt::Key_Enter)
                                        << QStringList { "start", "/games", "/maths-sprint-result",
                                                         "/maths-sprint-review" };
        QTest::newRow("Back to Games") << "backToGamesButton" << int(Qt::Key_Space)
                                       << QStringList { "start", "/games" };
    }
    void resultButtonsByKeyboard()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QStringList, after);
        open();
        QPointer<MathsSprintController> c = playFromHub(QStringLiteral("brain_race"));
        QVERIFY(c);
        // Choices other than the defaults, so that the check for a fresh run at the end can tell a
        // new controller from one that kept the old choices.
        c->selectCategory(QStringLiteral("indices"));
        c->selectDifficulty(QStringLiteral("hard"));
        _timers->advance(120s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        // Only the four buttons are on the Tab path: the page has no back button.
        QCOMPARE(
            tabCycle(),
            (QStringList { "playAgainButton", "tryAnotherLevelButton", "reviewAnswersButton", "backToGamesButton" }));
        QVERIFY(tabTo(item(button)));
        // As in hubCardsByKeyboard(), the column "key" hides the method of that name.
        this->key(Qt::Key(key));
        QTRY_COMPARE(routes(), after);
        if (button == QLatin1String("reviewAnswersButton")) {
            // The result page is still below the review and both show this run, so it must live
            // on.
            QVERIFY(!c->isDisposed());
            QCOMPARE(topName(), QStringLiteral("mathsSprintReviewScreen"));
            return;
        }
        QVERIFY(c->isDisposed());
        // Leaving the result for good ends the run; the object itself goes a little later.
        QTRY_VERIFY(c.isNull());
        if (after.last() == QLatin1String("/maths-sprint-intro")) {
            // A new run with the default choices, whatever was played before.
            MathsSprintController *fresh = controllerOf(top());
            QVERIFY(fresh);
            QCOMPARE(fresh->categoryId(), QStringLiteral("arithmetic"));
            QCOMPARE(fresh->difficultyId(), QStringLiteral("easy"));
            QCOMPARE(fresh->modeId(), QStringLiteral("quick_sprint"));
            QVERIFY(item(QStringLiteral("modeCard_quick_sprint"))->property("selected").toBool());
        }
    }

    // Reached without the hub's route name: "Back to Games" returns to the first page.
    void backToGamesWithoutTheHub()
    {
        open();
        // The hub is left out, so the stack holds no "/games" to return to.
        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        MathsSprintController *c = startFromIntro();
        QVERIFY(c);
        _timers->advance(60s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        press(item(QStringLiteral("backToGamesButton")), Qt::Key_Return);
        QCOMPARE(routes(), QStringList { "start" });
    }

    // The system back action closes the result page without disposing the run.
    void escapeOnTheResultPage()
    {
        open();
        // The checks at the end allow for the run being deleted, which only a QPointer can show.
        QPointer<MathsSprintController> c = playFromHub();
        _timers->advance(60s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(routes(), (QStringList { "start", "/games" }));
        // The run may be gone by now; asked in this order, a deleted one is not touched.
        QVERIFY(c.isNull() || !c->isDisposed());
    }

    // --- the review page ---

    void reviewCards()
    {
        open();
        MathsSprintController *c = playFromHub();
        QVERIFY(c);
        for (const QChar ch : c->currentQuestion()->answer)
            c->appendInput(QString(ch));
        c->submitAnswer();
        // 650 ms of feedback, then 3000 ms with the second question open. That is where the "3s"
        // on the second card comes from.
        _timers->advance(3650ms);
        // Both texts are copied before the submission, after which the current question may be
        // another one.
        const QString wrongAnswer = c->currentQuestion()->answer + QStringLiteral("1");
        const QString rightAnswer = c->currentQuestion()->answer;
        for (const QChar ch : wrongAnswer)
            c->appendInput(QString(ch));
        c->submitAnswer();
        _timers->advance(650ms);
        // The third question is skipped as soon as it appears, so the review has one card of each
        // kind: correct, incorrect and skipped.
        c->skipQuestion();
        _timers->advance(60s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        press(item(QStringLiteral("reviewAnswersButton")), Qt::Key_Return);
        QCOMPARE(topName(), QStringLiteral("mathsSprintReviewScreen"));
        QCOMPARE(top()->property("title").toString(), QStringLiteral("Review Sprint"));
        QVERIFY(!item(QStringLiteral("reviewEmpty"))->isVisible());

        // Cards are numbered from 1. A labelled line holds its value in an item of its own, so the
        // search goes from the card to the line and on to "lineValue".
        auto line = [this](int card, const QString &name) {
            return itemNamed(itemNamed(item(QStringLiteral("reviewCard_%1").arg(card)), name),
                             QStringLiteral("lineValue"))
                ->property("text")
                .toString();
        };
        // For texts that stand directly in the card, with no label beside them.
        auto text = [this](int card, const QString &name) {
            return itemNamed(item(QStringLiteral("reviewCard_%1").arg(card)), name)->property("text").toString();
        };
        QVERIFY(text(1, QStringLiteral("reviewHeading")).endsWith(QStringLiteral("Correct")));
        QCOMPARE(text(1, QStringLiteral("reviewPoints")), QStringLiteral("100 pts"));
        // The answer came without any fake time passing, and the card shows one second rather than
        // zero.
        QCOMPARE(line(1, QStringLiteral("lineTime")), QStringLiteral("1s"));
        QVERIFY(text(2, QStringLiteral("reviewHeading")).endsWith(QStringLiteral("Incorrect")));
        // The sign is part of the text: a wrong answer costs points, while the skipped one further
        // down costs none.
        QCOMPARE(text(2, QStringLiteral("reviewPoints")), QStringLiteral("-10 pts"));
        QCOMPARE(line(2, QStringLiteral("lineYourAnswer")), wrongAnswer);
        QCOMPARE(line(2, QStringLiteral("lineCorrectAnswer")), rightAnswer);
        QCOMPARE(line(2, QStringLiteral("lineTime")), QStringLiteral("3s"));
        QVERIFY(text(3, QStringLiteral("reviewHeading")).startsWith(QStringLiteral("Question 3")));
        QVERIFY(text(3, QStringLiteral("reviewHeading")).endsWith(QStringLiteral("Skipped")));
        QCOMPARE(line(3, QStringLiteral("lineYourAnswer")), QStringLiteral("Skipped"));
        QCOMPARE(text(3, QStringLiteral("reviewPoints")), QStringLiteral("0 pts"));
        // A skipped question is explained as well, not only the ones that were answered.
        QVERIFY(!text(3, QStringLiteral("reviewExplanation")).isEmpty());
        // Escape returns to the result page.
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        // The review was pushed on top of the result, so going back finds that page again.
        QCOMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
    }

    void reviewWithoutQuestions()
    {
        open();
        QVERIFY(playFromHub());
        _timers->advance(60s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        // The button works without any answer. The question that was open when the time ran out
        // does not count, so the page shows its message for an empty list.
        press(item(QStringLiteral("reviewAnswersButton")), Qt::Key_Space);
        QQuickItem *empty = item(QStringLiteral("reviewEmpty"));
        QVERIFY(empty->isVisible());
        QCOMPARE(empty->property("text").toString(), QStringLiteral("No questions were answered in this sprint."));
    }

    // Pictures of every page, light and dark, at 1280 x 720 (700 wide for the stacked play page),
    // when BP_SCREENSHOT_DIR names a folder (run under Xvfb for faithful Material backgrounds).
    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        // The slot has the same name as the namespace, but a name in front of "::" is looked up
        // among namespaces and types only, so this still finds the helpers.
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        // A check that fails inside the lambda ends that one picture; the test goes on to the
        // next.
        auto shot = [&](const QString &name) {
            // The whole view has to be still, or the picture would catch a page half-way through
            // its transition.
            QVERIFY(waitSettled(_root->view().root()));
            QVERIFY(_root->view().grab(screenshots::path(name + suffix)));
        };
        open();
        Router::instance().push(QStringLiteral("/games"));
        shot(QStringLiteral("games_hub"));
        QQuickItem *play = itemNamed(item(QStringLiteral("gameCard_mathsSprint")), QStringLiteral("gameCardPlay"));
        play->forceActiveFocus(Qt::TabFocusReason);
        shot(QStringLiteral("games_hub_focus"));

        Router::instance().push(QStringLiteral("/maths-sprint-intro"));
        MathsSprintController *c = controllerOf(top());
        c->selectCategory(QStringLiteral("fractions"));
        c->selectDifficulty(QStringLiteral("medium"));
        c->selectMode(QStringLiteral("brain_race"));
        // The focus goes to a card other than the selected one, so the picture shows the two marks
        // apart.
        item(QStringLiteral("categoryCard_percentages"))->forceActiveFocus(Qt::TabFocusReason);
        shot(QStringLiteral("sprint_intro"));
        top()->forceActiveFocus();
        // End takes the page to its lower part for a second picture, as the intro does not fit in
        // one.
        key(Qt::Key_End);
        shot(QStringLiteral("sprint_intro_end"));

        // Back to the shortest setup used here: the times below are worked out for the 60 s of a
        // quick sprint.
        c->selectCategory(QStringLiteral("arithmetic"));
        c->selectDifficulty(QStringLiteral("easy"));
        c->selectMode(QStringLiteral("quick_sprint"));
        press(item(QStringLiteral("startSprintButton")), Qt::Key_Return);
        // 800 ms is the moment of the second step, "2". The 2400 ms after the picture complete the
        // 3200 of the countdown.
        _timers->advance(800ms);
        shot(QStringLiteral("sprint_countdown_2"));
        _timers->advance(2400ms);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintPlayScreen"));
        for (const QChar ch : c->currentQuestion()->answer)
            c->appendInput(QString(ch));
        c->submitAnswer();
        _timers->advance(650ms);
        // With the 650 ms before it 51.65 s are used up and about 8 s are left, so the clock is
        // pictured in its low state.
        _timers->advance(51s);
        c->submitAnswer(); // blank: the input error
        item(QStringLiteral("keypadKey_5"))->forceActiveFocus(Qt::TabFocusReason);
        shot(QStringLiteral("sprint_play_wide"));
        // 700 is below the 760 that two panes need, so this picture shows them stacked.
        resize(700);
        shot(QStringLiteral("sprint_play_700"));
        resize(1280);
        c->pause();
        shot(QStringLiteral("sprint_pause_overlay"));
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        shot(QStringLiteral("sprint_quit_dialog"));
        // Closed through the service, without an answer, so the run stays paused until resume() is
        // called.
        DialogService::instance().closeTop();
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        c->resume();
        // A right, a wrong and a skipped question, then the end of the run.
        c->appendInput(QStringLiteral("1"));
        c->submitAnswer();
        _timers->advance(650ms);
        c->skipQuestion();
        // About 7.7 s of the run are left at this point, so ten seconds are enough to end it.
        _timers->advance(10s);
        QTRY_COMPARE(topName(), QStringLiteral("mathsSprintResultScreen"));
        shot(QStringLiteral("sprint_result"));
        press(item(QStringLiteral("reviewAnswersButton")), Qt::Key_Return);
        shot(QStringLiteral("sprint_review"));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it;
// without that include the slots could not be found or run.
BP_TEST_MAIN(TestGamesPages)
#include "test_games_pages.moc"
