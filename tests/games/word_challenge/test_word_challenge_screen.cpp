// The Word Challenge page on "/word-challenge", loaded from its real QML in the application root
// and driven by keys and clicks, over small word lists and the real preference store.
#include "app_root.h"
#include "focus_shown.h"
#include "held_key.h"
#include "test_registry.h"
#include "word_game_fixture.h"

#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "games/word_challenge/word_board_models.h"
#include "games/word_challenge/word_game_controller.h"
#include "games/word_challenge/word_game_engine.h"
#include "qml_items.h"
#include "screenshots.h"
#include "qml_view.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The only answer, so every test knows the day's word: PLANT. CLAMP has two letters in place,
// PAPER one.
const QStringList OneAnswer { "plant" };

// The first item of that name below root, a visible one when there is one (the app bar's actions
// exist in the narrow and the desktop bar).
QQuickItem *findItem(QQuickItem *root, const QString &name, bool visibleOnly)
{
    if (!root)
        return nullptr;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && (!visibleOnly || child->isVisible()))
            return child;
        if (QQuickItem *found = findItem(child, name, visibleOnly))
            return found;
    }
    return nullptr;
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    QQuickItem *visible = findItem(root, name, true);
    return visible ? visible : findItem(root, name, false);
}

} // namespace

class TestWordChallengeScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<WordGameFixture> _fixture;
    std::unique_ptr<QmlView> _view;

    QQuickWindow &window() { return _view->window(); }
    QQuickItem *page() { return findItem(_view->root(), QStringLiteral("wordChallengeScreen")); }
    WordGameController *controller()
    {
        QQuickItem *screen = page();
        return screen ? screen->findChild<WordGameController *>(QStringLiteral("wordGameController")) : nullptr;
    }
    // An item of the page or of a popup over it.
    QQuickItem *item(const QString &name) { return findItem(window().contentItem(), name); }
    bool shown(const QString &name)
    {
        QQuickItem *found = item(name);
        return found && found->isVisible();
    }
    QObject *popup(const QString &name) { return page() ? page()->findChild<QObject *>(name) : nullptr; }
    bool popupOpen(const QString &name)
    {
        QObject *found = popup(name);
        return found && found->property("opened").toBool();
    }
    // Whether the popup is shown at all: from the moment it is asked to open, through its opening.
    bool popupShown(const QString &name)
    {
        QObject *found = popup(name);
        return found && found->property("visible").toBool();
    }
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QVERIFY(clickItem(target));
    }
    void typeKeys(const QString &letters)
    {
        for (const QChar letter : letters)
            QTest::keyClick(&window(), letter.toLatin1());
    }
    void resize(int width, int height)
    {
        window().resize(width, height);
        _view->root()->setSize(QSizeF(width, height));
    }

    // Opens the page; with instructions already seen unless asked otherwise.
    void open(bool instructionsSeen = true)
    {
        if (instructionsSeen) {
            WordGameSettings seen;
            seen.instructionsSeen = true;
            _fixture->store(QStringLiteral(":settings"), QString::fromUtf8(jsonText(seen.toJson())));
        }
        QVERIFY(Router::instance().push(QStringLiteral("/word-challenge")));
        QVERIFY(controller());
        QTRY_VERIFY(!controller()->loading());
        QTRY_VERIFY(shown(QStringLiteral("wordPlayingView")));
    }
    // Opens the page again and waits until its game is initialized: the page opens what the start
    // calls for (the instructions, a result not shown yet) as that happens.
    void reopen()
    {
        QVERIFY(Router::instance().pop());
        QTRY_VERIFY(!page());
        QVERIFY(Router::instance().push(QStringLiteral("/word-challenge")));
        QVERIFY(controller());
        // Still loading: initialized comes later; loaded already: it came during the push.
        const bool loading = controller()->loading();
        QSignalSpy initialized(controller(), &WordGameController::initialized);
        QTRY_VERIFY(!controller()->loading());
        if (loading)
            QTRY_COMPARE(initialized.size(), 1);
    }
    void win()
    {
        // After a dialog or sheet has gone, the page takes the keys back.
        QTRY_VERIFY(item(QStringLiteral("wordPlayingView"))->hasActiveFocus());
        typeKeys(QStringLiteral("plant"));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(controller()->status(), QStringLiteral("won"));
    }

private slots:
    void init()
    {
        _fixture = std::make_unique<WordGameFixture>(OneAnswer);
        _fixture->desktop.reducedMotionSetting =
            true; // page transitions and the reveal at once unless a test wants them
        _view = std::make_unique<QmlView>();
        QVERIFY2(loadAppRoot(*_view, QString()), qPrintable(_view->errors()));
        QObject *stack = _view->find(QStringLiteral("appStack"));
        QQmlExpression clear(qmlContext(stack), stack,
                             QStringLiteral("pushEnter = null; pushExit = null; popEnter = null; popExit = null;"
                                            " replaceEnter = null; replaceExit = null"));
        clear.evaluate();
        Router::instance().push(QStringLiteral("/about-page"));
    }
    void cleanup()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        _view.reset();
        _fixture.reset();
    }

    // Loading first, then the instructions once per profile; Enter activates "Got it".
    void firstVisit()
    {
        {
            // The first visit's load ends with the new game's write; while the file is held the
            // load is still under way, however soon the test looks.
            const std::unique_ptr<HeldBoxFile> hold = _fixture->holdPrefsFile();
            QVERIFY(hold->held);
            QVERIFY(Router::instance().push(QStringLiteral("/word-challenge")));
            QVERIFY(controller()->loading());
            QVERIFY(shown(QStringLiteral("wordLoading")));
            QVERIFY(!popupShown(QStringLiteral("wordInstructions")));
        }
        QTRY_VERIFY(popupOpen(QStringLiteral("wordInstructions")));
        QVERIFY(!shown(QStringLiteral("wordLoading")));
        // Letters typed now belong to the dialog, not to the game.
        QTest::keyClick(&window(), 'p');
        QCOMPARE(controller()->currentInput(), QString());
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_VERIFY(!popupOpen(QStringLiteral("wordInstructions")));
        QTRY_VERIFY(controller()->instructionsSeen());
        QTRY_VERIFY(
            _fixture->stored(QStringLiteral(":settings")).contains(QStringLiteral("\"instructionsSeen\":true")));
        reopen();
        QVERIFY(!popupShown(QStringLiteral("wordInstructions")));
        QVERIFY(!popupOpen(QStringLiteral("wordInstructions")));
    }

    // The physical keyboard plays whatever has the focus; the result sheet follows the reveal.
    void physicalKeyboard()
    {
        _fixture->desktop.reducedMotionSetting = false;
        open();
        typeKeys(QStringLiteral("clamx"));
        QTest::keyClick(&window(), Qt::Key_Backspace);
        QCOMPARE(controller()->currentInput(), QStringLiteral("clam"));
        QTest::keyClick(&window(), Qt::Key_P, Qt::ShiftModifier);
        QTest::keyClick(&window(), '7');
        QCOMPARE(controller()->currentInput(), QStringLiteral("clamp"));
        QCOMPARE(item(QStringLiteral("wordTile_0_4"))->property("letter").toString(), QStringLiteral("P"));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(_fixture->timers.activeTimers(), 1);
        _fixture->timers.advance(550ms);
        QTRY_COMPARE(controller()->announcement(), QStringLiteral("2 letters are in the correct position."));
        QCOMPARE(item(QStringLiteral("wordTile_0_1"))->property("mark").toInt(), int(WordMark::Correct));

        // Focus on the mode switch: letters still reach the game.
        item(QStringLiteral("wordMode_practice"))->forceActiveFocus();
        typeKeys(QStringLiteral("paperx"));
        QTest::keyClick(&window(), Qt::Key_Delete);
        QCOMPARE(controller()->currentInput(), QStringLiteral("pape"));
        typeKeys(QStringLiteral("r"));
        QTest::keyClick(&window(), Qt::Key_Enter);
        QTRY_COMPARE(_fixture->timers.activeTimers(), 1);
        _fixture->timers.advance(550ms);
        QTRY_COMPARE(controller()->announcement(), QStringLiteral("1 letters are in the correct position."));

        typeKeys(QStringLiteral("plant"));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(_fixture->timers.activeTimers(), 1);
        _fixture->timers.advance(440ms);
        // Four of the five letters shown: the sheet waits for the last.
        QTRY_COMPARE(controller()->revealStep(), 4);
        QVERIFY(!popupShown(QStringLiteral("wordResultSheet")));
        _fixture->timers.advance(110ms);
        QTRY_VERIFY(popupOpen(QStringLiteral("wordResultSheet")));
        QCOMPARE(item(QStringLiteral("wordResultTitle"))->property("text").toString(),
                 QStringLiteral("Excellent! You solved it in 3 attempts."));
        QCOMPARE(item(QStringLiteral("wordResultMessage"))->property("text").toString(),
                 QStringLiteral("Daily streak: 1. Come back tomorrow for another challenge."));
    }

    // A held key types once, whether the page or an on-screen key has the focus: under X its
    // further presses come unmarked until its release. Pressed again, it types again.
    void aHeldKeyTypesOnce()
    {
        open();
        holdKey(&window(), Qt::Key_C, 4);
        QCOMPARE(controller()->currentInput(), QStringLiteral("c"));
        holdKey(&window(), Qt::Key_L, 4, Qt::ShiftModifier);
        QCOMPARE(controller()->currentInput(), QStringLiteral("cl"));
        QQuickItem *keyA = item(QStringLiteral("wordKey_a"));
        QVERIFY(keyA);
        keyA->forceActiveFocus(Qt::TabFocusReason);
        holdKey(&window(), Qt::Key_Return, 4);
        QCOMPARE(controller()->currentInput(), QStringLiteral("cla"));
        holdKey(&window(), Qt::Key_Backspace, 4);
        QCOMPARE(controller()->currentInput(), QStringLiteral("cl"));
        holdKey(&window(), Qt::Key_Backspace, 0);
        QCOMPARE(controller()->currentInput(), QStringLiteral("c"));
    }

    void rejectionShakes_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("full motion") << false;
        QTest::newRow("reduced motion") << true;
    }
    void rejectionShakes()
    {
        QFETCH(bool, reduced);
        _fixture->desktop.reducedMotionSetting = reduced;
        open();
        typeKeys(QStringLiteral("pla"));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(item(QStringLiteral("wordFeedback"))->property("shown").toString(),
                     QStringLiteral("Enter five letters."));
        QCOMPARE(item(QStringLiteral("wordGameBoard"))->property("shakes").toInt(), reduced ? 0 : 1);
        QCOMPARE(controller()->currentInput(), QStringLiteral("pla"));
    }

    // The result sheet: once per puzzle per page, again on reopening; share puts the exact text on
    // the clipboard and says so.
    void resultSheetAndShare()
    {
        open();
        win();
        QTRY_VERIFY(popupOpen(QStringLiteral("wordResultSheet")));
        // Clicked once the sheet has stopped moving.
        QQuickItem *share = item(QStringLiteral("wordResultShare"));
        QVERIFY(share);
        click(share);
        const QString expected = QStringLiteral("BrightPath Word Challenge\nDaily Puzzle #%1\n1/6\n\U0001F525 1 day "
                                                "streak\n\n\u2705\u2705\u2705\u2705\u2705")
                                     .arg(DailyWordSelector::getPuzzleNumber(_fixture->clock.now()));
        QTRY_VERIFY2(QGuiApplication::clipboard()->text().contains(QStringLiteral(" Word Challenge")),
                     qPrintable(QGuiApplication::clipboard()->text()));
        QString clipboard = QGuiApplication::clipboard()->text();
        clipboard.replace(0, clipboard.indexOf(QStringLiteral(" Word Challenge")), QStringLiteral("BrightPath"));
        QCOMPARE(clipboard, expected);
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Copied to the clipboard"));

        QTest::keyClick(&window(), Qt::Key_Escape);
        QTRY_VERIFY(!popupOpen(QStringLiteral("wordResultSheet")));
        click(item(QStringLiteral("wordMode_practice")));
        QTRY_VERIFY(!controller()->isDaily() && !controller()->loading());
        click(item(QStringLiteral("wordMode_daily")));
        // The daily game is back: a sheet it would open is asked for by now.
        QTRY_VERIFY(controller()->isDaily() && !controller()->loading());
        QVERIFY(!popupShown(QStringLiteral("wordResultSheet")));
        QVERIFY(!popupOpen(QStringLiteral("wordResultSheet")));
        reopen();
        QTRY_VERIFY(popupOpen(QStringLiteral("wordResultSheet")));
        QCOMPARE(controller()->gamesPlayed(), 1);
    }

    // Tab reaches the app-bar buttons, the mode switch and every on-screen key; letters typed
    // with a key focused still play.
    void tabOrder()
    {
        open();
        QSet<QString> reached;
        for (int i = 0; i < 80; ++i) {
            QTest::keyClick(&window(), Qt::Key_Tab);
            if (QQuickItem *focused = window().activeFocusItem())
                reached.insert(focused->objectName());
        }
        QStringList wanted { "wordStatisticsButton", "wordHowToPlayButton", "wordSettingsButton", "wordMode_daily",
                             "wordMode_practice",    "wordKey_enter",       "wordKey_delete" };
        for (char c = 'a'; c <= 'z'; ++c)
            wanted.append(QStringLiteral("wordKey_") + QLatin1Char(c));
        for (const QString &name : wanted)
            QVERIFY2(reached.contains(name), qPrintable(name));
        item(QStringLiteral("wordKey_q"))->forceActiveFocus();
        typeKeys(QStringLiteral("pl"));
        QTest::keyClick(&window(), Qt::Key_Backspace);
        QCOMPARE(controller()->currentInput(), QStringLiteral("p"));
    }

    // A return to the window on a new date reloads the daily game; the same date does nothing.
    void newDateOnActivation()
    {
        open();
        const QString first = controller()->puzzleId();
        // The game hears of the activation as it is announced: a reload would be under way now.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(!controller()->loading());
        QCOMPARE(controller()->puzzleId(), first);
        _fixture->clock.set(_fixture->clock.now().addDays(1));
        if (QGuiApplication::applicationState() != Qt::ApplicationActive)
            QSKIP("the window is not the active one on this platform");
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_VERIFY(controller()->puzzleId() != first);
        QCOMPARE(controller()->puzzleId(), _fixture->todayId());
    }

    void layout()
    {
        open();
        resize(500, 800);
        QQuickItem *header = item(QStringLiteral("wordHeader"));
        QTRY_VERIFY(header->width() < 500);
        const int inset = 500 - int(header->width());
        resize(429 + inset, 800);
        QTRY_COMPARE(header->width(), 429.0);
        QVERIFY(!header->property("wide").toBool());
        QVERIFY(item(QStringLiteral("wordModeSwitch"))->y() > 0);
        resize(430 + inset, 800);
        QTRY_COMPARE(header->width(), 430.0);
        QVERIFY(header->property("wide").toBool());

        QQuickItem *column = item(QStringLiteral("wordPlayingColumn"));
        QTRY_COMPARE(column->property("gapSize").toInt(), 16);
        resize(1280, 640);
        QTRY_COMPARE(column->property("gapSize").toInt(), 8);
    }

    // In high contrast every marked tile shows its whole size: its border stands out from the page
    // behind the board, in the light and the dark theme.
    void highContrastTilesShowTheirWholeSize_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("mark");
        for (bool dark : { false, true }) {
            const char *theme = dark ? "dark" : "light";
            QTest::addRow("%s correct", theme) << dark << 0;
            QTest::addRow("%s present", theme) << dark << 2;
            QTest::addRow("%s absent", theme) << dark << 3;
        }
    }
    void highContrastTilesShowTheirWholeSize()
    {
        QFETCH(bool, dark);
        QFETCH(int, mark);
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        const auto restore = qScopeGuard([] { Theme::instance().setMode(Theme::Light); });
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("ContrastTile.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport BrightPath.Core\nimport BrightPath.Games\n"
                   "Rectangle {\n  width: 120; height: 120\n  color: Theme.semantic.background\n"
                   "  property alias tile: tile\n"
                   "  WordColors { id: colors; highContrast: true }\n"
                   "  WordTile { id: tile; x: 36; y: 36; letter: \"N\"; colors: colors; reducedMotion: true }\n}\n");
        file.close();
        QmlView view;
        QVERIFY2(view.load(QUrl::fromLocalFile(file.fileName()).toString()), qPrintable(view.errors()));
        auto *tile = view.root()->property("tile").value<QQuickItem *>();
        QVERIFY(tile);
        tile->setProperty("mark", mark);
        const QColor page = view.root()->property("color").value<QColor>();
        const QColor border = tile->property("border").value<QObject *>()->property("color").value<QColor>();
        QVERIFY2(qAbs(border.lightnessF() - page.lightnessF()) > 0.3,
                 qPrintable(QStringLiteral("border %1 on page %2").arg(border.name(), page.name())));
    }

    void statisticsAndSettings()
    {
        open();
        click(item(QStringLiteral("wordStatisticsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordStatisticsSheet")));
        for (int attempts = 1; attempts <= 6; ++attempts) {
            QQuickItem *bar = item(QStringLiteral("wordDistributionBar_%1").arg(attempts));
            QVERIFY(bar);
            QCOMPARE(bar->width(), qRound(bar->parentItem()->width() * 0.08 * 1000) / 1000.0);
        }
        QTest::keyClick(&window(), Qt::Key_Escape);
        QTRY_VERIFY(!popupOpen(QStringLiteral("wordStatisticsSheet")));

        click(item(QStringLiteral("wordSettingsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        QVERIFY(!item(QStringLiteral("wordSettingResetPractice"))->isVisible());
        QTest::keyClick(&window(), Qt::Key_Escape);
        QTRY_VERIFY(!popupOpen(QStringLiteral("wordSettingsDialog")));

        // Clear statistics, confirmed.
        win();
        QTRY_VERIFY(popupOpen(QStringLiteral("wordResultSheet")));
        QTest::keyClick(&window(), Qt::Key_Escape);
        QTRY_VERIFY(!popupOpen(QStringLiteral("wordResultSheet")));
        QCOMPARE(controller()->gamesPlayed(), 1);
        click(item(QStringLiteral("wordSettingsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        click(item(QStringLiteral("wordSettingClearStatistics")));
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        click(item(QStringLiteral("dialogContinue")));
        QTRY_COMPARE(controller()->gamesPlayed(), 0);
        QTRY_VERIFY(item(QStringLiteral("wordPlayingView"))->hasActiveFocus());

        // In practice: reset the practice puzzle, confirmed.
        click(item(QStringLiteral("wordMode_practice")));
        QTRY_VERIFY(!controller()->isDaily() && !controller()->loading());
        typeKeys(QStringLiteral("ab"));
        const QString practice = controller()->puzzleId();
        _fixture->clock.advance(5s);
        click(item(QStringLiteral("wordSettingsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        QVERIFY(item(QStringLiteral("wordSettingResetPractice"))->isVisible());
        click(item(QStringLiteral("wordSettingResetPractice")));
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QCOMPARE(DialogService::instance().property("openCount").toInt(), 1);
        click(item(QStringLiteral("dialogContinue")));
        QTRY_VERIFY(controller()->puzzleId() != practice);
        QCOMPARE(controller()->currentInput(), QString());
        QVERIFY(!_fixture->storedSession(practice));
    }

    // Both questions of the settings open with the focus shown on "Cancel": Return or Enter at
    // once keeps the statistics and the practice puzzle, also when the setting was chosen by the
    // keyboard.
    void returnKeepsTheGame_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("byKeyboard");
        QTest::addColumn<int>("answerKey");
        QTest::newRow("clear statistics, Return") << "wordSettingClearStatistics" << false << int(Qt::Key_Return);
        QTest::newRow("clear statistics, Enter") << "wordSettingClearStatistics" << false << int(Qt::Key_Enter);
        QTest::newRow("clear statistics by Return, Return")
            << "wordSettingClearStatistics" << true << int(Qt::Key_Return);
        QTest::newRow("reset practice, Return") << "wordSettingResetPractice" << false << int(Qt::Key_Return);
        QTest::newRow("reset practice, Enter") << "wordSettingResetPractice" << false << int(Qt::Key_Enter);
        QTest::newRow("reset practice by Return, Return") << "wordSettingResetPractice" << true << int(Qt::Key_Return);
    }
    void returnKeepsTheGame()
    {
        QFETCH(QString, setting);
        QFETCH(bool, byKeyboard);
        QFETCH(int, answerKey);
        open();
        const bool practice = setting == QLatin1String("wordSettingResetPractice");
        if (practice) {
            click(item(QStringLiteral("wordMode_practice")));
            QTRY_VERIFY(!controller()->isDaily() && !controller()->loading());
            QTRY_VERIFY(item(QStringLiteral("wordPlayingView"))->hasActiveFocus());
            typeKeys(QStringLiteral("ab"));
            QCOMPARE(controller()->currentInput().toLower(), QStringLiteral("ab"));
        } else {
            win();
            QTRY_VERIFY(popupOpen(QStringLiteral("wordResultSheet")));
            QTest::keyClick(&window(), Qt::Key_Escape);
            QTRY_VERIFY(!popupOpen(QStringLiteral("wordResultSheet")));
            QCOMPARE(controller()->gamesPlayed(), 1);
        }
        const QString puzzle = controller()->puzzleId();
        click(item(QStringLiteral("wordSettingsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        QQuickItem *choice = item(setting);
        QVERIFY(choice && choice->isVisible());
        if (byKeyboard) {
            choice->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&window(), Qt::Key_Return);
        } else {
            click(choice);
        }
        QTRY_VERIFY(DialogService::instance().isDialogOpen());
        QTRY_VERIFY(!popupShown(QStringLiteral("wordSettingsDialog")));
        QQuickItem *keep = nullptr;
        QTRY_VERIFY((keep = item(QStringLiteral("dialogCancel"))) && keep->isVisible());
        QCOMPARE(item(QStringLiteral("dialogContinue"))->property("label").toString(), QStringLiteral("Confirm"));
        QTRY_VERIFY2(keep->hasActiveFocus(), "\"Cancel\" has no focus");
        QVERIFY2(focusRingShown(keep), "the focus is not shown");
        QTest::keyClick(&window(), Qt::Key(answerKey));
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        QTRY_VERIFY(item(QStringLiteral("wordPlayingView"))->hasActiveFocus());
        QCOMPARE(controller()->puzzleId(), puzzle);
        if (practice) {
            QCOMPARE(controller()->currentInput().toLower(), QStringLiteral("ab"));
        } else {
            QCOMPARE(controller()->gamesPlayed(), 1);
        }
    }

    // The settings by the keys alone, in both themes: the dialog opens on its first switch without
    // a ring; Tab (or Shift+Tab round the other way) reaches every switch, action and "Close",
    // each showing its focus at 3:1, and Space or Return does what a click on the one focused does.
    void settingsByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("contrast switch, Space") << "light"
                                                << "wordSettingContrast" << int(Qt::Key_Space) << false;
        QTest::newRow("contrast switch, dark, Return") << "dark"
                                                       << "wordSettingContrast" << int(Qt::Key_Return) << false;
        QTest::newRow("instructions, dark, Space") << "dark"
                                                   << "wordSettingInstructions" << int(Qt::Key_Space) << false;
        QTest::newRow("clear statistics, Shift+Tab, Space")
            << "light"
            << "wordSettingClearStatistics" << int(Qt::Key_Space) << true;
        QTest::newRow("close, dark, Shift+Tab, Return") << "dark"
                                                        << "wordSettingsClose" << int(Qt::Key_Return) << true;
    }
    void settingsByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Theme::instance().setModeName(mode);
        const auto restore = qScopeGuard([] { Theme::instance().setMode(Theme::Light); });
        open();
        click(item(QStringLiteral("wordSettingsButton")));
        QTRY_VERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        QQuickItem *first = item(QStringLiteral("wordSettingHaptics"));
        QTRY_VERIFY(first->hasActiveFocus());
        QVERIFY(!focusRingShown(first));
        const bool contrastBefore = controller()->highContrast();
        const FocusWalk walk = tabShowingFocus(window(), { QStringLiteral("wordSetting") }, target, 20, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QQuickItem *reached = walk.reached;
        QVERIFY(screenshots::save(*_view, QStringLiteral("word_settings_focus_%1_%2.png").arg(target, mode)));
        QTest::keyClick(&window(), Qt::Key(key));
        if (target == QLatin1String("wordSettingContrast")) {
            QTRY_COMPARE(controller()->highContrast(), !contrastBefore);
            QVERIFY(popupOpen(QStringLiteral("wordSettingsDialog")));
        } else if (target == QLatin1String("wordSettingInstructions")) {
            QTRY_VERIFY(popupOpen(QStringLiteral("wordInstructions")));
        } else if (target == QLatin1String("wordSettingClearStatistics")) {
            QTRY_VERIFY(DialogService::instance().isDialogOpen());
            QTRY_VERIFY(item(QStringLiteral("dialogCancel")));
        } else {
            QTRY_VERIFY(!popupShown(QStringLiteral("wordSettingsDialog")));
        }
    }

    // Leaving during the reveal: the win is still recorded and stored.
    void leaveDuringReveal()
    {
        _fixture->desktop.reducedMotionSetting = false;
        open();
        typeKeys(QStringLiteral("plant"));
        QTest::keyClick(&window(), Qt::Key_Return);
        QTRY_COMPARE(_fixture->timers.activeTimers(), 1);
        _fixture->timers.advance(220ms);
        QVERIFY(Router::instance().pop());
        QTRY_VERIFY(!page());
        _fixture->timers.advance(330ms);
        QTRY_VERIFY(!_fixture->stored(QStringLiteral(":statistics")).isEmpty());
        QCOMPARE(WordGameStatistics::fromJson(parseJson(_fixture->stored(QStringLiteral(":statistics")))).gamesWon,
                 qint64(1));
        QVERIFY(_fixture->storedSession(_fixture->todayId())->statisticsCounted);
    }
};

BP_TEST_MAIN(TestWordChallengeScreen)
#include "test_word_challenge_screen.moc"
