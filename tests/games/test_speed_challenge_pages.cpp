#include "one_dialog.h"
#include "screenshots.h"
#include "held_key.h"
#include "fake_time.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "routed_root.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "games/speed_cbt_challenge/speed_challenge_controller.h"
#include "model/packages/package.h"
#include "speed_challenge_fixture.h"
#include "stats_row_lines.h"
#include "support/random_source.h"
#include "test_registry.h"
#include "warning_watch.h"

#include <QDir>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The Speed CBT Challenge pages on the real application root, driven by keys, on fake timers, a
// seeded random source and a question bank in memory. The active package holds exam content 1
// ("UTME", full name "Unified Tertiary Matriculation Examination") with subject 10 ("MTH",
// 12 questions) and subject 20 ("ENG", 9 questions). Every test starts on a page named "start".
class TestSpeedChallengePages : public QObject, protected RoutedPageTest
{
    Q_OBJECT

    std::unique_ptr<FakeClock> _clock;
    std::unique_ptr<FakeTimerFactory> _timers;
    std::unique_ptr<SeededRandom> _random;
    std::unique_ptr<SpeedBank> _bank;
    std::shared_ptr<Package> _package;
    std::optional<InstalledActivePackage> _packageSource;

    void open(int width = 1280, int height = 720)
    {
        _clock = std::make_unique<FakeClock>();
        _timers = std::make_unique<FakeTimerFactory>(_clock.get());
        _random = std::make_unique<SeededRandom>(7);
        RandomSource::setInstance(_random.get());
        if (!_bank) {
            _bank = std::make_unique<SpeedBank>();
            _bank->addSubject(1, 10, QStringLiteral("MTH"), { 6, 6 });
            _bank->addSubject(1, 20, QStringLiteral("ENG"), { 9 });
        }
        _bank->install();
        if (!_package) {
            _package = std::make_shared<Package>();
            ExamContent utme = speedExamContent(1, QStringLiteral("UTME"),
                                                { { 10, QStringLiteral("MTH") }, { 20, QStringLiteral("ENG") } });
            utme.fullname = QStringLiteral("Unified Tertiary Matriculation Examination");
            _package->exam_contents = { utme, speedExamContent(3, QStringLiteral("WASSCE")) };
        }
        const std::shared_ptr<Package> package = _package;
        _packageSource.emplace([package] { return package; });
        QVERIFY(openRoot(QSize(width, height)));
    }
    void letter(char c) { QTest::keyClick(&window(), c); }
    // Presses Tab (or Shift+Tab) until the target has the focus; false when it never gets it.
    bool tabTo(QQuickItem *target, bool backwards = false)
    {
        settle();
        return target
            && tabUntilFocused(
                   window(), [target] { return target; }, 80, backwards);
    }
    // The controls that Tab visits on the top page, by objectName, from the page round to it.
    QStringList tabCycle()
    {
        settle();
        top()->forceActiveFocus();
        QStringList names;
        QList<QQuickItem *> seen;
        for (int i = 0; i < 80; ++i) {
            key(Qt::Key_Tab);
            QQuickItem *now = focused();
            if (!now || now == top() || seen.contains(now))
                break;
            seen << now;
            names << now->objectName();
        }
        return names;
    }
    static SpeedChallengeController *controllerOf(QQuickItem *page)
    {
        return page ? qobject_cast<SpeedChallengeController *>(page->property("controller").value<QObject *>())
                    : nullptr;
    }
    // Whether the keyboard focus has gone into an open dialog (off the page), so that a key goes there.
    bool focusInDialog()
    {
        for (QQuickItem *item = focused(); item; item = item->parentItem()) {
            if (item == top())
                return false;
        }
        return focused() != nullptr;
    }
    QString rightLetter(SpeedChallengeController *c)
    {
        return SpeedChallengeAnswers::correctLetter(*c->currentQuestion());
    }

    // The hub, then the intro page through the Speed CBT Challenge card.
    void openIntroFromHub()
    {
        Router::instance().push(QStringLiteral("/games"));
        QQuickItem *play = itemNamed(item(QStringLiteral("gameCard_speedChallenge")), QStringLiteral("gameCardPlay"));
        QVERIFY(tabTo(play));
        key(Qt::Key_Return);
        QCOMPARE(topName(), QStringLiteral("speedChallengeIntroScreen"));
    }
    // From the intro page (on top) by Start and the countdown to the play page, in place (or still
    // arriving).
    SpeedChallengeController *startFromIntro(const QString &mode = QStringLiteral("quick_sprint"), bool inPlace = true)
    {
        SpeedChallengeController *c = controllerOf(top());
        if (!c)
            return nullptr;
        c->selectMode(mode);
        item(QStringLiteral("startChallengeButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        if (!QTest::qWaitFor([this] { return topName() == QLatin1String("speedChallengeCountdownScreen"); }))
            return nullptr;
        _timers->advance(3200ms);
        if (!QTest::qWaitFor([this] { return topName() == QLatin1String("speedChallengePlayScreen"); }))
            return nullptr;
        if (inPlace)
            settle();
        return c;
    }
    SpeedChallengeController *playFromHub(const QString &mode = QStringLiteral("quick_sprint"), bool inPlace = true)
    {
        openIntroFromHub();
        return topName() == QLatin1String("speedChallengeIntroScreen") ? startFromIntro(mode, inPlace) : nullptr;
    }
    QQuickItem *card(const QString &letter) { return item(QStringLiteral("optionCard_") + letter); }
    QColor borderOf(QQuickItem *card)
    {
        QQuickItem *background = itemNamed(card, QStringLiteral("optionBackground"));
        return background->property("border").value<QObject *>()->property("color").value<QColor>();
    }
    int borderWidthOf(QQuickItem *card)
    {
        QQuickItem *background = itemNamed(card, QStringLiteral("optionBackground"));
        return background->property("border").value<QObject *>()->property("width").toInt();
    }

private slots:
    void init() { Theme::instance().setMode(Theme::Light); }
    void cleanup()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
        _root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        _packageSource.reset();
        _bank.reset();
        _package.reset();
        RandomSource::setInstance(nullptr);
        _random.reset();
        _timers.reset();
        _clock.reset();
    }

    // The hub's card opens the intro page: the active package's exams (by full name) and the
    // chosen exam's subjects, the three modes and the start button.
    void introFromTheHub()
    {
        open();
        openIntroFromHub();
        QCOMPARE(routes(), (QStringList { "start", "/games", "/speed-challenge-intro" }));
        QQuickItem *exams = item(QStringLiteral("examTypeDropdown"));
        QTRY_COMPARE(exams->property("displayText").toString(),
                     QStringLiteral("Unified Tertiary Matriculation Examination"));
        QCOMPARE(exams->property("count").toInt(), 2);
        QQuickItem *subjects = item(QStringLiteral("subjectDropdown"));
        QCOMPARE(subjects->property("displayText").toString(), QStringLiteral("MTH"));
        QCOMPARE(subjects->property("count").toInt(), 2);
        QCOMPARE(itemNamed(item(QStringLiteral("modeCard_exam_rush")), QStringLiteral("modeTags"))
                     ->property("text")
                     .toString(),
                 QString::fromUtf8("Serious pressure \u2022 Serious exam stamina"));
        QCOMPARE(item(QStringLiteral("startChallengeButton"))->property("label").toString(),
                 QStringLiteral("Start Challenge"));
        QVERIFY(!item(QStringLiteral("errorPanel"))->isVisible());
        // Every control is on the Tab path.
        const QStringList cycle = tabCycle();
        for (const QString name : { "examTypeDropdown", "subjectDropdown", "modeCard_quick_sprint",
                                    "modeCard_smart_race", "modeCard_exam_rush", "startChallengeButton" })
            QVERIFY2(cycle.contains(name), qPrintable(name + QStringLiteral(" in ") + cycle.join(' ')));
        // A mode by keyboard.
        QVERIFY(tabTo(item(QStringLiteral("modeCard_smart_race"))));
        key(Qt::Key_Space);
        QCOMPARE(controllerOf(top())->modeId(), QStringLiteral("smart_race"));
        // The second exam has no subjects anywhere: the subject list empties.
        controllerOf(top())->selectExamContentById(3);
        QTRY_COMPARE(subjects->property("count").toInt(), 0);
        // Leaving the intro page before a run disposes its controller.
        QPointer<SpeedChallengeController> c = controllerOf(top());
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(routes(), (QStringList { "start", "/games" }));
        QTRY_VERIFY(c.isNull() || c->isDisposed());
    }

    // An active package without exam contents: an empty "Exam type" and the message on Start.
    void introWithoutExamContents()
    {
        _package = std::make_shared<Package>();
        open();
        openIntroFromHub();
        QCOMPARE(item(QStringLiteral("examTypeDropdown"))->property("count").toInt(), 0);
        QQuickItem *start = item(QStringLiteral("startChallengeButton"));
        QVERIFY(tabTo(start));
        key(Qt::Key_Space);
        QQuickItem *error = item(QStringLiteral("errorPanel"));
        QVERIFY(error->isVisible());
        QCOMPARE(itemNamed(error, QStringLiteral("errorText"))->property("text").toString(),
                 QStringLiteral("Please choose an exam and subject before starting."));
        QCOMPARE(topName(), QStringLiteral("speedChallengeIntroScreen"));
    }

    // While the subjects load the choosers are closed and the start button is busy; while the
    // questions load the mode cards stay open, and the mode clicked then is the one played.
    void introWhileLoading()
    {
        _bank = std::make_unique<SpeedBank>();
        _bank->addSubject(1, 10, QStringLiteral("MTH"), { 6, 6 });
        _bank->delay = 200ms;
        open(1280, 1000); // every mode card in sight
        openIntroFromHub();
        QQuickItem *start = item(QStringLiteral("startChallengeButton"));
        QCOMPARE(start->property("label").toString(), QStringLiteral("Preparing your speed challenge..."));
        QVERIFY(start->property("isLoading").toBool());
        QVERIFY(!item(QStringLiteral("examTypeDropdown"))->isEnabled());
        QVERIFY(!item(QStringLiteral("subjectDropdown"))->isEnabled());
        QVERIFY(item(QStringLiteral("modeCard_exam_rush"))->isEnabled());
        _timers->advance(200ms);
        QCOMPARE(start->property("label").toString(), QStringLiteral("Start Challenge"));
        QVERIFY(item(QStringLiteral("subjectDropdown"))->isEnabled());

        // Exam Rush would lack questions (12 of 50); Quick Sprint, clicked while they load, plays.
        QVERIFY(clickItem(item(QStringLiteral("modeCard_exam_rush"))));
        SpeedChallengeController *c = controllerOf(top());
        QCOMPARE(c->modeId(), QStringLiteral("exam_rush"));
        start->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QVERIFY(start->property("isLoading").toBool());
        QVERIFY(item(QStringLiteral("modeCard_exam_rush"))->isEnabled());
        QVERIFY(clickItem(item(QStringLiteral("modeCard_quick_sprint"))));
        QCOMPARE(c->modeId(), QStringLiteral("quick_sprint"));
        QVERIFY(item(QStringLiteral("modeCard_quick_sprint"))->property("selected").toBool());
        QVERIFY(c->isPreparing());
        _timers->advance(1s);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeCountdownScreen"));
        QCOMPARE(c->questionCount(), 10);
        QCOMPARE(c->timeLimitSeconds(), 180);
    }

    // A whole run by keyboard alone: the letter keys answer whatever has the focus, Space answers
    // the focused card, the result opens by itself and the review by its button.
    void runByKeyboard()
    {
        open();
        openIntroFromHub();
        QTRY_VERIFY(item(QStringLiteral("startChallengeButton"))->isEnabled());
        QVERIFY(tabTo(item(QStringLiteral("startChallengeButton"))));
        key(Qt::Key_Return);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeCountdownScreen"));
        QCOMPARE(routes(), (QStringList { "start", "/games", "/speed-challenge-countdown" }));
        QCOMPARE(top()->property("step").toString(), QStringLiteral("3"));
        _timers->advance(2400ms);
        QCOMPARE(top()->property("step").toString(), QStringLiteral("Go!"));
        QCOMPARE(top()->property("accessibleStep").toString(), QStringLiteral("Start"));
        _timers->advance(800ms);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengePlayScreen"));
        SpeedChallengeController *c = controllerOf(top());
        QVERIFY(c);
        QCOMPARE(c->status(), SpeedChallengeController::Playing);
        QCOMPARE(routes(), (QStringList { "start", "/games", "/speed-challenge-play" }));
        settle();

        // Every card and the pause button are on the Tab path.
        const QStringList cycle = tabCycle();
        for (const QString name : { "optionCard_A", "optionCard_B", "optionCard_C", "optionCard_D", "pauseButton" })
            QVERIFY2(cycle.contains(name), qPrintable(name + QStringLiteral(" in ") + cycle.join(' ')));
        QCOMPARE(item(QStringLiteral("questionPosition"))->property("text").toString(),
                 QStringLiteral("Question 1 of 10"));
        QCOMPARE(item(QStringLiteral("questionHtml"))->property("html").toString(), c->questionHtml());

        // Question 1: the right letter typed while the page itself has the focus.
        top()->forceActiveFocus();
        _timers->advance(1500ms);
        letter(rightLetter(c).toLower().at(0).toLatin1());
        QCOMPARE(c->results().size(), std::size_t(1));
        QCOMPARE(item(QStringLiteral("feedbackText"))->property("text").toString(), QStringLiteral("Nice speed!"));
        QCOMPARE(item(QStringLiteral("scorePill"))->property("text").toString(), QStringLiteral("Score 150"));
        // A second letter in the wait does nothing.
        letter('a');
        letter('b');
        QCOMPARE(c->results().size(), std::size_t(1));
        _timers->advance(720ms);
        QCOMPARE(item(QStringLiteral("questionPosition"))->property("text").toString(),
                 QStringLiteral("Question 2 of 10"));

        // Question 2: Tab to the right card and Space; the focus stays on a card for the next one.
        QVERIFY(tabTo(card(rightLetter(c))));
        key(Qt::Key_Space);
        QCOMPARE(c->results().size(), std::size_t(2));
        QVERIFY(c->results()[1].isCorrect);
        _timers->advance(720ms);
        QTRY_VERIFY(qobject_cast<QQuickItem *>(focused())
                    && focused()->objectName().startsWith(QStringLiteral("optionCard_")));

        // Questions 3 to 10 by letter keys while a card has the focus: E has no card and does
        // nothing; one wrong answer.
        for (int i = 2; i < 10; ++i) {
            _timers->advance(1200ms);
            letter('e');
            QCOMPARE(c->results().size(), std::size_t(i));
            const QString right = rightLetter(c);
            const QString answer =
                i == 4 ? (right == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A")) : right;
            letter(answer.toLower().at(0).toLatin1());
            QCOMPARE(c->results().size(), std::size_t(i + 1));
            _timers->advance(720ms);
        }
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeResultScreen"));
        QCOMPARE(routes(), (QStringList { "start", "/games", "/speed-challenge-result" }));
        QCOMPARE(item(QStringLiteral("resultTitle"))->property("text").toString(), c->result()->title);
        QCOMPARE(item(QStringLiteral("resultTile_Accuracy"))->property("value").toString(), QStringLiteral("90%"));
        QCOMPARE(item(QStringLiteral("resultTile_Correct"))->property("value").toString(), QStringLiteral("9/10"));
        QCOMPARE(item(QStringLiteral("resultTile_Wrong"))->property("value").toString(), QStringLiteral("1"));
        QCOMPARE(item(QStringLiteral("resultTile_Unanswered"))->property("value").toString(), QStringLiteral("0"));
        QCOMPARE(item(QStringLiteral("resultTile_Time used"))->property("value").toString(),
                 SpeedChallenge().formatClock(c->result()->secondsUsed));
        QCOMPARE(item(QStringLiteral("resultTile_Avg/question"))->property("value").toString(),
                 QString::number(c->result()->averageSeconds, 'f', 1) + QLatin1Char('s'));
        QCOMPARE(item(QStringLiteral("resultTile_Highest streak"))->property("value").toString(), QStringLiteral("5"));

        QVERIFY(tabTo(item(QStringLiteral("reviewAnswersButton"))));
        key(Qt::Key_Return);
        QCOMPARE(topName(), QStringLiteral("speedChallengeReviewScreen"));
        QCOMPARE(itemsNamed(top(), QStringLiteral("reviewHeading")).size(), 10);
        QQuickItem *fifth = item(QStringLiteral("reviewCard_5"));
        QCOMPARE(itemNamed(fifth, QStringLiteral("reviewStatus"))->property("text").toString(),
                 QStringLiteral("Incorrect"));
        QCOMPARE(itemNamed(fifth, QStringLiteral("reviewPoints"))->property("text").toString(),
                 QStringLiteral("-20 pts"));
        QVERIFY(itemNamed(fifth, QStringLiteral("noExplanation"))->isVisible());
        // Back to the result, then "Back to Games" returns to the hub.
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(topName(), QStringLiteral("speedChallengeResultScreen"));
        QVERIFY(tabTo(item(QStringLiteral("backToGamesButton"))));
        key(Qt::Key_Return);
        QCOMPARE(routes(), (QStringList { "start", "/games" }));
    }

    // A key held across the wait for the next question answers one question: the letter typed
    // on the page, and Enter on a focused card. Under X the held key repeats as unmarked release
    // and press pairs of one instant until it is let go.
    void aHeldKeyAnswersOnce_data()
    {
        QTest::addColumn<bool>("onCard");
        QTest::newRow("letter") << false;
        QTest::newRow("Enter on a card") << true;
    }
    void aHeldKeyAnswersOnce()
    {
        QFETCH(bool, onCard);
        open();
        SpeedChallengeController *c = playFromHub();
        QVERIFY(c);
        if (onCard)
            card(QStringLiteral("B"))->forceActiveFocus(Qt::TabFocusReason);
        else
            top()->forceActiveFocus();
        const Qt::Key held = onCard ? Qt::Key_Return : Qt::Key_B;
        pressXKey(&window(), held);
        QCOMPARE(c->results().size(), std::size_t(1));
        _timers->advance(720ms);
        QTRY_COMPARE(c->currentIndex(), 1);
        if (onCard)
            QTRY_VERIFY(focused() && focused()->objectName().startsWith(QStringLiteral("optionCard_")));
        repeatXKey(&window(), held, 5);
        releaseXKey(&window(), held);
        QCOMPARE(c->results().size(), std::size_t(1));
        // Pressed again, it answers the next question.
        holdKey(&window(), held, 0);
        QCOMPARE(c->results().size(), std::size_t(2));
    }

    // A question whose answer is the text of option D: after answering A, card D is green and
    // card A red; the other cards stay grey.
    void cardOfTheAnswerText()
    {
        _bank = std::make_unique<SpeedBank>();
        _bank->addSubject(1, 10, QStringLiteral("MTH"), { 10 });
        for (Question &question : _bank->questions[1001]) {
            question.option_d = QStringLiteral("<p>Twenty <b>five</b></p>");
            question.answer = QStringLiteral("twenty five");
        }
        open();
        SpeedChallengeController *c = playFromHub();
        QVERIFY(c);
        QCOMPARE(borderWidthOf(card(QStringLiteral("D"))), 1);
        QVERIFY(tabTo(card(QStringLiteral("A"))));
        key(Qt::Key_Space);
        QVERIFY(!c->results()[0].isCorrect);
        QCOMPARE(c->results()[0].correctAnswer, QStringLiteral("TWENTY FIVE"));
        const AppSemanticColors colors = Theme::instance().semantic();
        QCOMPARE(borderWidthOf(card(QStringLiteral("D"))), 2);
        QTRY_COMPARE(borderOf(card(QStringLiteral("D"))), colors.success);
        QTRY_COMPARE(borderOf(card(QStringLiteral("A"))), colors.danger);
        QCOMPARE(borderWidthOf(card(QStringLiteral("B"))), 1);
        QCOMPARE(
            itemNamed(card(QStringLiteral("D")), QStringLiteral("optionLetter"))->property("color").value<QColor>(),
            colors.success);
        // The next question: D right by its key.
        _timers->advance(720ms);
        letter('d');
        QVERIFY(c->results()[1].isCorrect);
    }

    // A card's line of text stands level with its letter circle.
    void optionTextStandsLevelWithItsLetter()
    {
        _bank = std::make_unique<SpeedBank>();
        _bank->addSubject(1, 10, QStringLiteral("MTH"), { 10 });
        open();
        QVERIFY(playFromHub());
        for (const QString letter : { "A", "B", "C", "D" }) {
            QQuickItem *row = card(letter);
            QVERIFY2(row, qPrintable(letter));
            QTRY_VERIFY(itemNamed(row, QStringLiteral("htmlBlockText")));
            QVERIFY(waitSettled(row));
            const double below = optionLineBelowBadge(row);
            QVERIFY2(qAbs(below) <= 2, qPrintable(letter + ": " + QString::number(below)));
        }
    }

    // A click anywhere on a card answers with its letter: on its text as on its letter; once the
    // answer is locked a click on another card's text changes nothing.
    void clickOnACard_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("the option's text") << "htmlBlockText";
        QTest::newRow("the letter circle") << "optionBadge";
    }
    void clickOnACard()
    {
        QFETCH(QString, part);
        _bank = std::make_unique<SpeedBank>();
        _bank->addSubject(1, 10, QStringLiteral("MTH"), { 10 });
        for (Question &question : _bank->questions[1001]) {
            question.option_b =
                QStringLiteral("<p>A long option that runs across the card, so that its middle lies on its words</p>");
            question.option_c = question.option_b + QStringLiteral(" too");
        }
        open();
        SpeedChallengeController *c = playFromHub();
        QVERIFY(c);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(itemNamed(card(QStringLiteral("B")), part));
            QVERIFY(clickItem(itemNamed(card(QStringLiteral("B")), part)));
            QCOMPARE(c->results().size(), std::size_t(round + 1));
            QCOMPARE(c->results().back().selectedAnswer, std::optional<QString>(QStringLiteral("B")));
            QVERIFY(clickItem(itemNamed(card(QStringLiteral("C")), QStringLiteral("htmlBlockText"))));
            QCOMPARE(c->results().size(), std::size_t(round + 1));
            QCOMPARE(c->selectedAnswerText(), QStringLiteral("B"));
            _timers->advance(720ms);
            QTRY_COMPARE(c->currentIndex(), round + 1);
        }
    }

    // The clock chip: 11 s left is the warning colour without a pulse; 10 s is the danger colour,
    // pulsing; more than 0.3 of the time left is the success colour.
    void timerChip_data()
    {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("pulse");
        QTest::newRow("plenty left") << 30 << "2:30"
                                     << "success" << false;
        QTest::newRow("11 s left") << 169 << "0:11"
                                   << "warning" << false;
        QTest::newRow("10 s left") << 170 << "0:10"
                                   << "danger" << true;
    }
    void timerChip()
    {
        QFETCH(int, elapsed);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        QFETCH(bool, pulse);
        open();
        QVERIFY(playFromHub());
        _timers->advance(std::chrono::seconds(elapsed));
        QQuickItem *timer = item(QStringLiteral("speedTimer"));
        QCOMPARE(itemNamed(timer, QStringLiteral("timerText"))->property("text").toString(), text);
        const AppSemanticColors colors = Theme::instance().semantic();
        const QColor wanted = colour == QLatin1String("success") ? colors.success
            : colour == QLatin1String("warning")                 ? colors.warning
                                                                 : colors.danger;
        QCOMPARE(timer->property("tint").value<QColor>(), wanted);
        QObject *animation = timer->findChild<QObject *>(QStringLiteral("timerPulse"));
        QVERIFY(animation);
        QCOMPARE(animation->property("running").toBool(), pulse);
    }

    // "Quit Challenge" on the pause overlay returns to the first page.
    void pauseOverlayQuit()
    {
        open();
        SpeedChallengeController *c = playFromHub();
        QVERIFY(c);
        QVERIFY(tabTo(shown(QStringLiteral("pauseButton"))));
        key(Qt::Key_Space);
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        QQuickItem *overlay = item(QStringLiteral("pauseOverlay"));
        QVERIFY(overlay->isVisible());
        QCOMPARE(itemNamed(overlay, QStringLiteral("pausedTitle"))->property("text").toString(),
                 QStringLiteral("Challenge Paused"));
        QCOMPARE(focused(), itemNamed(overlay, QStringLiteral("resumeButton")));
        // Letters do nothing under the overlay, and the cards are out of reach.
        letter('a');
        QVERIFY(c->results().empty());
        QVERIFY(!card(QStringLiteral("A"))->isEnabled());
        QVERIFY(tabTo(itemNamed(overlay, QStringLiteral("quitChallengeButton"))));
        key(Qt::Key_Return);
        QCOMPARE(routes(), QStringList { "start" });
    }

    // The back action pauses and asks; dismissing keeps the pause, "Quit" returns to the hub,
    // "Resume" plays on.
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
        QPointer<SpeedChallengeController> c = playFromHub();
        QVERIFY(c);
        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(anywhere(QStringLiteral("dialogTitle"))->property("text").toString(),
                 QStringLiteral("Quit Challenge?"));
        QCOMPARE(anywhere(QStringLiteral("dialogContinue"))->property("label").toString(), QStringLiteral("Quit"));
        QCOMPARE(anywhere(QStringLiteral("dialogCancel"))->property("text").toString(), QStringLiteral("Resume"));
        QTRY_VERIFY(focusInDialog());
        // A letter while the dialog is open answers nothing.
        letter('a');
        QVERIFY(c->results().empty());
        // Dismissed: still paused under the overlay.
        key(Qt::Key_Escape);
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        QVERIFY(item(QStringLiteral("pauseOverlay"))->isVisible());

        top()->forceActiveFocus();
        key(Qt::Key_Escape);
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        QVERIFY(answerConfirmation(answer));
        if (answer == QLatin1String("dialogContinue")) {
            QCOMPARE(routes(), (QStringList { "start", "/games" }));
            QTRY_VERIFY(c.isNull() || c->status() == SpeedChallengeController::Setup);
        } else {
            QCOMPARE(topName(), QStringLiteral("speedChallengePlayScreen"));
            QCOMPARE(c->status(), SpeedChallengeController::Playing);
        }
    }

    // Once "Quit Challenge?" is dismissed, by Escape or by the Back key, the keys work on the page as
    // before it asked.
    void keysAfterTheQuitIsDismissed_data() { dismissalThenKeyRows(); }
    void keysAfterTheQuitIsDismissed()
    {
        open();
        RoutedPageTest::keysAfterTheQuitIsDismissed(playFromHub(), QStringLiteral("Quit Challenge?"),
                                                    QStringLiteral("speed_quit_dismissed"));
    }

    // Once a pause ends, however it was opened and closed, the keys reach the option cards again:
    // the card that had them has them back, its focus ring shown, and Return answers with it.
    void keysAfterAPause_data() { pauseWayRows(); }
    void keysAfterAPause()
    {
        QFETCH(QString, way);
        open();
        SpeedChallengeController *c = playFromHub();
        QVERIFY(c);
        QQuickItem *second = card(QStringLiteral("B"));
        QVERIFY(tabTo(second));
        pauseAndResume(c, way);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY2(focused() == second, qPrintable(QStringLiteral("the keys are on ") + QDebug::toString(focused())));
        QVERIFY(itemNamed(second, QStringLiteral("focusRing"))->isVisible());
        key(Qt::Key_Return);
        QCOMPARE(c->results().size(), std::size_t(1));
        QCOMPARE(c->selectedAnswerText(), QStringLiteral("B"));
    }

    // Two back actions in a row open one "Quit Challenge?" and end with none: the second dismisses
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
        QSignalSpy opened(&DialogService::instance(), &DialogService::openRequested);
        SpeedChallengeController *c = playFromHub(QStringLiteral("quick_sprint"), !arriving);
        QVERIFY(c);
        QQuickItem *page = top();
        if (arriving)
            QVERIFY2(page->parentItem()->property("busy").toBool(), "the page is already in place");
        if (first.startsWith(QLatin1String("custom")))
            QVERIFY(_root->click(shown(first)));
        else
            key(first == QLatin1String("Back") ? Qt::Key_Back : Qt::Key_Escape);
        QCOMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        if (second.endsWith(QLatin1String("to the page"))) {
            QKeyEvent event(QEvent::KeyPress, second.startsWith(QLatin1String("Back")) ? Qt::Key_Back : Qt::Key_Escape,
                            Qt::NoModifier);
            QCoreApplication::sendEvent(page, &event);
        } else {
            QVERIFY(dialogHoldsTheKeys());
            key(Qt::Key_Escape);
        }
        QVERIFY(oneDialogOpenedAndClosed(opened));
        QCOMPARE(c->status(), SpeedChallengeController::Paused);
        QCOMPARE(topName(), QStringLiteral("speedChallengePlayScreen"));
    }

    // The stats row through a run at narrow widths, in both themes, its score shown on to 99 999,
    // and as the page ends (each row ends it one of five ways): the chips keep the lines they took
    // when the row first showed, none alone on one, the question does not move, and nothing warns,
    // neither while the page lives nor as it goes (a row that still places its chips as they are
    // taken down does, into the error log). An Exam Rush's clock, from 20:00, runs below 10:00 on
    // the way; at 400 px the pills of its row would then have room for their wide form.
    void statsRowThroughARunAndItsEnd_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("end");
        const QStringList ends { "game over", "quit", "pause overlay quit", "window closed", "time up" };
        int row = 0;
        for (int width : { 320, 340, 360, 380, 420 }) {
            for (bool dark : { false, true }) {
                const QString end = ends[row++ % ends.size()];
                QTest::addRow("%d, %s, %s", width, dark ? "dark" : "light", qPrintable(end))
                    << width << dark << "quick_sprint" << end;
            }
        }
        QTest::newRow("400, light, Exam Rush, time up") << 400 << false << "exam_rush"
                                                        << "time up";
    }
    void statsRowThroughARunAndItsEnd()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        QFETCH(QString, mode);
        QFETCH(QString, end);
        if (mode == QLatin1String("exam_rush")) {
            _bank = std::make_unique<SpeedBank>();
            _bank->addSubject(1, 10, QStringLiteral("MTH"), { 30, 30 });
        }
        WarningWatch watch;
        const Theme::Mode theme = dark ? Theme::Dark : Theme::Light;
        Theme::instance().setMode(theme);
        open(width, 720);
        SpeedChallengeController *c = playFromHub(mode);
        QVERIFY(c);
        QPointer<QQuickItem> page = top();
        StatsRow stats { item(QStringLiteral("challengeStats")), {}, item(QStringLiteral("questionPanel")) };
        for (const QString name : { "speedTimer", "scorePill", "streakPill" })
            stats.chips << item(name);
        QVERIFY(stats.row && stats.question);
        QVERIFY(waitSettled(stats.question));
        const QList<int> counts = chipsPerLine(stats.chips);
        QVERIFY2(!counts.contains(1), qPrintable(QStringLiteral("a chip alone in ") + lineShape(counts)));
        const QString first = stats.places();
        // Pictures, light and dark, the row's theme kept.
        auto pictures = [&](const QString &name) {
            if (dark)
                return true;
            const bool saved = screenshots::saveLightAndDark(_root->view(), name);
            Theme::instance().setMode(theme);
            return saved;
        };
        QVERIFY(pictures(QStringLiteral("speed_stats_%1_0").arg(width)));
        // Nine answers; a tenth would end the game.
        for (int answered = 1; answered < 10; ++answered) {
            _timers->advance(1200ms);
            c->submitAnswer(rightLetter(c));
            _timers->advance(720ms);
            QVERIFY(waitSettled(stats.question));
            const QString now = stats.places();
            QVERIFY2(now == first,
                     qPrintable(QStringLiteral("stood %1 at first, %2 at score %3").arg(first, now).arg(c->score())));
        }
        if (mode == QLatin1String("exam_rush")) {
            // The clock below 10:00.
            _timers->advance(10min);
            QVERIFY(waitSettled(stats.question));
            QCOMPARE(stats.places(), first);
        }
        const QString grown = stats.growFigures(first);
        QVERIFY2(grown.isEmpty(), qPrintable(grown));
        QVERIFY(pictures(QStringLiteral("speed_stats_%1_99999").arg(width)));
        if (end == QLatin1String("game over")) {
            c->submitAnswer(rightLetter(c));
            _timers->advance(720ms);
        }
        qInfo("%d px: the chips stood %s", width, qPrintable(first));
        QVERIFY2(watch.warnings().isEmpty(), qPrintable(watch.text()));

        // The page ends, and goes.
        if (end == QLatin1String("game over") || end == QLatin1String("time up")) {
            if (end == QLatin1String("time up"))
                _timers->advance(20min);
            QTRY_COMPARE(topName(), QStringLiteral("speedChallengeResultScreen"));
        } else if (end == QLatin1String("quit")) {
            top()->forceActiveFocus();
            key(Qt::Key_Escape);
            QVERIFY(dialogHoldsTheKeys());
            QVERIFY(answerConfirmation(QStringLiteral("dialogContinue")));
            QCOMPARE(routes(), (QStringList { "start", "/games" }));
        } else if (end == QLatin1String("pause overlay quit")) {
            c->pause();
            QQuickItem *quit = itemNamed(item(QStringLiteral("pauseOverlay")), QStringLiteral("quitChallengeButton"));
            QVERIFY(quit && quit->isVisible());
            quit->forceActiveFocus(Qt::TabFocusReason);
            key(Qt::Key_Return);
            QCOMPARE(routes(), QStringList { "start" });
        } else {
            _root.reset();
        }
        QTRY_VERIFY(page.isNull());
        QVERIFY(waitPostedEvents());
        QVERIFY2(watch.warnings().isEmpty(), qPrintable(watch.text()));
    }

    // "Play Again" opens a new intro page in the result page's place.
    void playAgain()
    {
        open();
        QPointer<SpeedChallengeController> c = playFromHub();
        QVERIFY(c);
        _timers->advance(180s);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeResultScreen"));
        QCOMPARE(item(QStringLiteral("resultTile_Unanswered"))->property("value").toString(), QStringLiteral("10"));
        QVERIFY(tabTo(item(QStringLiteral("playAgainButton"))));
        key(Qt::Key_Return);
        QCOMPARE(topName(), QStringLiteral("speedChallengeIntroScreen"));
        QCOMPARE(routes(), (QStringList { "start", "/games", "/speed-challenge-intro" }));
        QVERIFY(controllerOf(top()) != c.data());
        QTRY_VERIFY(c.isNull() || c->isDisposed());
    }

    // The review page shown by its route name with a result; the other way round fails.
    void reviewByRouteName()
    {
        open();
        SpeedChallengeResult result;
        result.totalQuestions = 1;
        Question question =
            speedQuestion(5, 1001, QStringLiteral("<p>2 + 2?</p>"), QStringLiteral("C"), { "1", "2", "4", "8" });
        question.answer_meta = QStringLiteral("<p>Add them.</p>");
        result.questionResults.push_back(
            { question, Course(10, QStringLiteral("MTH")), QStringLiteral("C"), std::nullopt, false, true, 0, 0 });
        Router::instance().push(QStringLiteral("/speed-challenge-review"), QVariant::fromValue(result));
        QCOMPARE(topName(), QStringLiteral("speedChallengeReviewScreen"));
        QQuickItem *first = item(QStringLiteral("reviewCard_1"));
        QCOMPARE(itemNamed(first, QStringLiteral("reviewStatus"))->property("text").toString(),
                 QStringLiteral("Unanswered"));
        QCOMPARE(itemNamed(itemNamed(first, QStringLiteral("lineYourAnswer")), QStringLiteral("lineValue"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Unanswered"));
        QCOMPARE(itemNamed(itemNamed(first, QStringLiteral("lineTime")), QStringLiteral("lineValue"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("0s"));
        QVERIFY(itemNamed(first, QStringLiteral("reviewExplanation"))->isVisible());
        QVERIFY(!itemNamed(first, QStringLiteral("noExplanation"))->isVisible());

        Router::instance().push(QStringLiteral("/speed-challenge-intro"), QVariant::fromValue(result));
        QCOMPARE(topName(), QStringLiteral("routeErrorPage"));
    }

    // Pictures of every page, light and dark, at 1280 x 720, when BP_SCREENSHOT_DIR names a
    // folder (run under Xvfb for faithful Material backgrounds).
    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        if (!screenshots::wanted())
            QSKIP("BP_SCREENSHOT_DIR not set");
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
        auto shot = [&](const QString &name) {
            QVERIFY(waitSettled(_root->view().root()));
            QVERIFY(_root->view().grab(screenshots::path(name + suffix)));
        };
        _bank = std::make_unique<SpeedBank>();
        _bank->addSubject(1, 10, QStringLiteral("MTH"), { 10 });
        _bank->addSubject(1, 20, QStringLiteral("ENG"), { 9 });
        std::vector<Question> &paper = _bank->questions[1001];
        paper[0].question = QStringLiteral(
            "<p>Simplify <b>3x + 2x - x</b>. Which of these is the <i>simplest</i> form?</p>"
            "<table style=\"border-collapse: collapse\" border=\"1\"><tr><td>x</td><td>1</td><td>2</td></tr>"
            "<tr><td>3x + 2x - x</td><td>4</td><td>8</td></tr></table>");
        paper[0].option_a = QStringLiteral("4x");
        paper[0].option_b = QStringLiteral("<p>5x<sup>2</sup></p>");
        paper[0].option_c = QStringLiteral("6x");
        paper[0].option_d = QStringLiteral("x<sub>4</sub>");
        paper[0].option_e = QStringLiteral("None of the above");
        paper[0].answer = QStringLiteral("4x");
        paper[0].answer_meta = QStringLiteral("<p>Collect like terms: 3 + 2 - 1 = 4.</p>");
        for (std::size_t i = 1; i < paper.size(); ++i)
            paper[i].question =
                QStringLiteral("<p>Question %1: if <b>y = 2x + %1</b>, find y when x = 3.</p>").arg(i + 1);
        open();
        Router::instance().push(QStringLiteral("/games"));
        Router::instance().push(QStringLiteral("/speed-challenge-intro"));
        SpeedChallengeController *c = controllerOf(top());
        QTRY_COMPARE(c->status(), SpeedChallengeController::Setup);
        c->selectMode(QStringLiteral("smart_race"));
        item(QStringLiteral("examTypeDropdown"))->forceActiveFocus(Qt::TabFocusReason);
        shot(QStringLiteral("speed_intro"));
        // The error of too few questions, and the busy button while the questions load.
        c->selectMode(QStringLiteral("exam_rush"));
        item(QStringLiteral("startChallengeButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QTRY_VERIFY(c->errorText().length() > 0);
        top()->forceActiveFocus();
        key(Qt::Key_Home);
        shot(QStringLiteral("speed_intro_error"));
        c->selectMode(QStringLiteral("quick_sprint"));
        _bank->delay = 500ms;
        item(QStringLiteral("startChallengeButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        shot(QStringLiteral("speed_intro_busy"));
        _timers->advance(2s);
        _bank->delay = 0ms;
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeCountdownScreen"));
        _timers->advance(800ms);
        shot(QStringLiteral("speed_countdown"));
        _timers->advance(2400ms);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengePlayScreen"));
        // The table question first (the draw is seeded); answered wrong: red B, green A.
        int guard = 0;
        while (c->currentQuestion()->id != paper[0].id && guard++ < 12) {
            c->submitAnswer(rightLetter(c));
            _timers->advance(720ms);
        }
        _timers->advance(3s);
        card(QStringLiteral("C"))->forceActiveFocus(Qt::TabFocusReason);
        shot(QStringLiteral("speed_play"));
        // Answered wrong by a click on the text of option B.
        QVERIFY(clickItem(itemNamed(card(QStringLiteral("B")), QStringLiteral("htmlBlockText"))));
        QCOMPARE(c->selectedAnswerText(), QStringLiteral("B"));
        shot(QStringLiteral("speed_play_answered"));
        _timers->advance(720ms);
        c->pause();
        shot(QStringLiteral("speed_pause_overlay"));
        c->resume();
        _timers->advance(180s);
        QTRY_COMPARE(topName(), QStringLiteral("speedChallengeResultScreen"));
        shot(QStringLiteral("speed_result"));
        item(QStringLiteral("reviewAnswersButton"))->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        shot(QStringLiteral("speed_review"));
    }
};

BP_TEST_MAIN(TestSpeedChallengePages)
#include "test_speed_challenge_pages.moc"
