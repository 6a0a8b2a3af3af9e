// The study coach's chat page, loaded from its real QML over the real router with fake records
// and fake content, driven by keys and clicks. With BP_SCREENSHOT_DIR set (under Xvfb) the page
// is saved as pictures.
#include "screenshots.h"
#include "app_root.h"
#include "coach_test_fixture.h"
#include "progress_pages.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "key_walk.h"
#include "qml_view.h"
#include "installed_readers.h"
#include "test_registry.h"
#include "test_routes.h"

#include "core/routes/route_generator.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/select_practice_topic_arg.h"
#include "prepare/practice_type/select_practice_type_param.h"
#include "progress/coach/study_coach_screen_controller.h"

#include <QDir>
#include <algorithm>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace coachtest;

// Checks that questions typed or tapped in the chat become message rows with replies, that reply
// cards open the expected routes, and that focus, bubble widths and scrolling hold. init() builds
// the fakes and the root view and pushes "/"; openCoach() then pushes the chat page, and the
// helpers find its items by object name and read rows from its controller's model. The tests of
// routes and messages use a controller of their own, without the page, and the tests of formatting
// and widths call static functions. The welcome is row 0, so the first question and its reply are
// rows 1 and 2.
class TestStudyCoachScreen : public QObject
{
    Q_OBJECT

    // Routes whose pages are not under test here show the placeholder page.
    std::optional<TestRoutes> _standIns;

    // Declared with the view last, so that members destroyed in reverse order give the same order
    // as cleanup(): the view before the fakes.
    std::unique_ptr<CoachContent> content;
    std::unique_ptr<FakeCoachReads> reads;
    std::unique_ptr<QmlView> appRoot;

    // Looks from the view's root at visible items only, so a null result means that the item is
    // either absent or hidden. Tests use the null result to check that something is not shown.
    QQuickItem *item(const QString &name) const
    {
        return itemNamed(appRoot->root(), name, ItemVisibility::VisibleOnly);
    }
    QQuickItem *page() const { return Router::instance().currentItem(); }
    // Null while there is no current page or while the current page has no controller of this
    // type, since the property then converts to a null pointer. openCoach() waits on exactly this.
    StudyCoachScreenController *coach() const
    {
        return page() ? page()->property("controller").value<StudyCoachScreenController *>() : nullptr;
    }
    // Uses coach() without a null check, as messageText() does, so both may be called only once
    // openCoach() has brought the page up.
    int messageCount() const { return coach()->messages()->rowCount(); }
    QString messageText(int row) const
    {
        return coach()->messages()->data(coach()->messages()->index(row), StudyCoachMessageModel::TextRole).toString();
    }
    // Scrolls the list (or any view around the item) until the item is in view, then clicks it.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        // Walks up the parents to the nearest flickable and scrolls only that one; an item outside
        // any flickable is clicked where it stands.
        for (QQuickItem *up = target->parentItem(); up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            QQuickItem *contentItem = up->property("contentItem").value<QQuickItem *>();
            // The item's vertical middle in the coordinates of the scrolled content, which do not
            // change with the scroll position.
            const double y = target->mapToItem(contentItem, QPointF(0, target->height() / 2)).y();
            // A list view's content need not begin at 0, so the scroll range is counted from
            // originY.
            const double origin = up->property("originY").toDouble();
            // The max() keeps the upper bound from falling below origin when the content is
            // shorter than the view, because std::clamp needs ordered bounds.
            const double most = origin + std::max(0.0, up->property("contentHeight").toDouble() - up->height());
            // Centres the item as far as the range allows. With origin 0, a view 600 high and
            // content 1000 high, an item at 900 asks for 600 and gets 400, the end of the content.
            up->setProperty("contentY", std::clamp(y - up->height() / 2, origin, most));
            break;
        }
        QVERIFY(clickItem(target));
    }
    QQuickItem *input() const { return item(QStringLiteral("coachInput")); }
    void typeText(const QString &text)
    {
        // Key clicks go to the window, which hands them to the focused item, so the field must
        // have focus before the first one. The characters go through toLatin1(), so the text has
        // to be Latin-1.
        input()->forceActiveFocus();
        for (const QChar c : text)
            QTest::keyClick(&appRoot->window(), c.toLatin1());
    }
    void openCoach(QSize size = { 1280, 720 })
    {
        // The window and the root item are both sized before the push, so the page is created at
        // the size under test.
        appRoot->window().resize(size);
        appRoot->root()->setSize(QSizeF(size));
        Router::instance().push(QStringLiteral("/study-coach"));
        // The controller and then the field are waited for, since the helpers use both without
        // checking them.
        QTRY_VERIFY(coach());
        QTRY_VERIFY(input());
    }
    // Sends a question from the field and waits for its reply.
    void ask(const QString &question)
    {
        const int before = messageCount();
        typeText(question);
        QTest::keyClick(&appRoot->window(), Qt::Key_Return);
        // A question adds two rows, its own and the reply's, so a count of 1 becomes 3. Text that
        // is blank, or a reply that is held back, would make this wait run out.
        QTRY_COMPARE(messageCount(), before + 2);
    }
    // Runs the calls queued so far (the page's Qt.callLater among them): one queued after them
    // runs after them.
    void runQueuedCalls()
    {
        bool ran = false;
        QMetaObject::invokeMethod(
            this, [&ran] { ran = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(ran);
    }
    void shoot(const QString &name) { QVERIFY(screenshots::save(*appRoot, name + QStringLiteral(".png"))); }

private slots:
    void initTestCase() { _standIns.emplace(QStringList { QStringLiteral("/") }); }
    void init()
    {
        // The theme is a singleton and some data rows switch it to dark, so each test has to start
        // by setting it back.
        Theme::instance().setMode(Theme::Light);
        content = std::make_unique<CoachContent>();
        reads = std::make_unique<FakeCoachReads>();
        appRoot = std::make_unique<QmlView>();
        QVERIFY2(loadAppRoot(*appRoot, QString()), qPrintable(appRoot->errors()));
        withoutPageTransitions(*appRoot);
        // Gives the stack a known base page. Tests that expect no navigation compare the current
        // route with this one.
        Router::instance().push(QStringLiteral("/"));
    }
    void cleanup()
    {
        // The view goes first, so that its items are destroyed while the fakes they read from
        // still exist.
        appRoot.reset();
        reads.reset();
        content.reset();
    }

    void welcome()
    {
        openCoach();
        QCOMPARE(messageCount(), 1);
        QCOMPARE(messageText(0), StudyCoachScreenController::welcomeText);
        // Only the ending is compared, which leaves the first part of the name open.
        QVERIFY(
            item(QStringLiteral("coachName"))->property("text").toString().endsWith(QStringLiteral(" Study Coach")));
        QStringList quick;
        // The order matters beyond this test: others pick a chip by its index, such as 4 for "Show
        // bookmarks".
        for (int i = 0; i < 7; ++i)
            quick << item(QStringLiteral("quickAction_%1").arg(i))->property("text").toString();
        QCOMPARE(quick,
                 (QStringList { "What should I study today?", "Show my weak topics", "Review failed questions",
                                "Explain a question", "Show bookmarks", "Create study plan", "Check readiness" }));
        shoot(QStringLiteral("coach_welcome"));
    }

    void blanksAreNotSent()
    {
        openCoach();
        typeText(QStringLiteral("   "));
        // Three spaces are text in the field but not a question, so the button must judge the text
        // without its blanks.
        QVERIFY(!item(QStringLiteral("coachSendButton"))->isEnabled());
        // The key is handled as it is sent: a question sent would be in the list by now.
        QTest::keyClick(&appRoot->window(), Qt::Key_Return);
        QVERIFY(!coach()->responding());
        QCOMPARE(messageCount(), 1);
        // A refused question leaves the field as it was; only a sent one clears it.
        QCOMPARE(input()->property("text").toString(), QStringLiteral("   "));
        // Calls the controller directly, past the button and the key handling, to show that send()
        // itself refuses blanks, line breaks and tabs included, and reports it by returning false.
        QVERIFY(!coach()->send(QStringLiteral(" \n\t ")));
    }

    void enterSendsAndShiftEnterBreaksTheLine()
    {
        openCoach();
        typeText(QStringLiteral("Show"));
        QTest::keyClick(&appRoot->window(), Qt::Key_Return, Qt::ShiftModifier);
        // Going through std::string leaves out the terminating zero, which a loop over the bare
        // literal would also send as a key.
        for (const char c : std::string("bookmarks"))
            QTest::keyClick(&appRoot->window(), c);
        QCOMPARE(input()->property("text").toString(), QStringLiteral("Show\nbookmarks"));
        QVERIFY(item(QStringLiteral("coachSendButton"))->isEnabled());
        QTest::keyClick(&appRoot->window(), Qt::Key_Return);
        QTRY_COMPARE(messageCount(), 3);
        // The line break made with Shift+Return is part of the question as stored, not only of its
        // display.
        QCOMPARE(messageText(1), QStringLiteral("Show\nbookmarks"));
        QCOMPARE(input()->property("text").toString(), QString());
        QVERIFY(messageText(2).startsWith(QStringLiteral("You do not have bookmarked questions yet.")));
    }

    void quickActionWhileTyping()
    {
        reads->bookmarks = 2;
        openCoach();
        typeText(QStringLiteral("half a quest"));
        click(item(QStringLiteral("quickAction_4")));
        QTRY_COMPARE(messageCount(), 3);
        QCOMPARE(messageText(1), QStringLiteral("Show bookmarks"));
        // The chip's text is sent in place of the half-typed question, and the draft is dropped
        // rather than kept for later.
        QCOMPARE(input()->property("text").toString(), QString());
        QVERIFY(messageText(2).startsWith(QStringLiteral("You have **2 bookmarked questions**.")));
    }

    void tapsDuringAReplyAreIgnored()
    {
        openCoach();
        // Set before the tap, so that the reply stays pending and the state in between can be
        // checked for as long as needed.
        reads->hold = true;
        click(item(QStringLiteral("quickAction_0")));
        QTRY_VERIFY(coach()->responding());
        // The question is listed at once, while its reply is still held: the welcome and the
        // question make 2.
        QCOMPARE(messageCount(), 2);
        QTRY_VERIFY(item(QStringLiteral("coachTyping")));
        QVERIFY(!input()->isEnabled());
        QCOMPARE(item(QStringLiteral("coachSendHolder"))->property("tip").toString(),
                 QStringLiteral("Study Coach is responding"));
        shoot(QStringLiteral("coach_waiting"));
        // A tap is handled as it is made: a question it sent would be in the list by now.
        click(item(QStringLiteral("quickAction_1")));
        // The same refusal without the page: send() returns false while a reply is pending, even
        // for text it would otherwise accept.
        QVERIFY(!coach()->send(QStringLiteral("Check readiness")));
        QCOMPARE(messageCount(), 2);
        reads->hold = false;
        QTRY_VERIFY(!coach()->responding());
        // Exactly one more row: the held reply arrives, and neither of the two refused questions
        // was queued behind it.
        QCOMPARE(messageCount(), 3);
        // The lookup skips hidden items, so this holds whether the indicator is removed or merely
        // made invisible.
        QTRY_VERIFY(!item(QStringLiteral("coachTyping")));
        QVERIFY(input()->isEnabled());
        QCOMPARE(item(QStringLiteral("coachSendHolder"))->property("tip").toString(), QStringLiteral("Send message"));
    }

    void boldText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        // The expected HTML is built from pieces: text outside the marks gets weight 400, text
        // inside gets 700, and each stretch has its own span.
        const QString r = QStringLiteral("<span style=\"font-weight:400\">");
        const QString b = QStringLiteral("<span style=\"font-weight:700\">");
        const QString e = QStringLiteral("</span>");
        QTest::newRow("one pair") << "You have **3 questions** left."
                                  << r + "You have " + e + b + "3 questions" + e + r + " left." + e;
        // Each "**" switches the weight, so a mark without a partner makes the rest of the text
        // bold and is itself not shown.
        QTest::newRow("unpaired marks") << "Start **here and on" << r + "Start " + e + b + "here and on" + e;
        // The angle brackets and the ampersand must come out as text, not markup, and the line
        // break as a br tag. The closing marks end the text, and no empty span follows them.
        QTest::newRow("escaped, lines kept") << "a <b>\n**x & y**" << r + "a &lt;b&gt;<br>" + e + b + "x &amp; y" + e;
        QTest::newRow("plain") << "Hello." << r + "Hello." + e;
    }
    void boldText()
    {
        QFETCH(QString, text);
        QFETCH(QString, html);
        QCOMPARE(StudyCoachScreenController::formatRichText(text), html);
    }

    void boldReplyWithThreeCards()
    {
        // Both topics get false answers and topic 11 a true one as well. The reply is expected to
        // name Geometry first, and the Geometry card to carry topic 12.
        reads->answer(1, 11, false, 4);
        reads->answer(1, 11, true);
        reads->answer(1, 12, false, 3);
        openCoach();
        click(item(QStringLiteral("quickAction_0")));
        QTRY_COMPARE(messageCount(), 3);
        // The row may be in the model before the list has made its item, so the item is waited for
        // separately.
        QTRY_VERIFY(item(QStringLiteral("message_2")));
        QQuickItem *reply = item(QStringLiteral("message_2"));
        const QString shown = itemNamed(reply, QStringLiteral("messageText"))->property("text").toString();
        QVERIFY2(shown.contains(QStringLiteral("<span style=\"font-weight:700\">Geometry, Algebra</span>")),
                 qPrintable(shown));
        // The marks must have been turned into spans; none may be left in the text shown.
        QVERIFY(!shown.contains(QStringLiteral("**")));
        QStringList cards;
        for (QQuickItem *title : itemsNamed(reply, QStringLiteral("suggestionTitle")))
            cards << title->property("text").toString();
        QCOMPARE(cards, (QStringList { "Practice Geometry", "Review failed questions", "Check readiness" }));
        shoot(QStringLiteral("coach_bold_reply"));
        // The topic card opens topic practice of its topic.
        click(itemNamed(reply, QStringLiteral("suggestion_0")));
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
        const std::optional<SelectPracticeTopicArg> arg = topArgument<SelectPracticeTopicArg>();
        // The argument is optional and must be checked before the lines below read through it.
        QVERIFY(arg);
        QCOMPARE(arg->examContentId, 7);
        QCOMPARE(arg->course.id, 1);
        QCOMPARE(arg->topics.keys(), std::vector<qint64> { 12 });
    }

    // The reply's cards by the keys alone, in a low window scrolled back to the top: each card that
    // Shift+Tab reaches from the question field comes into view ringed, and Space opens what it
    // names.
    void suggestionCardsByKeys_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("mode");
        QTest::newRow("narrow") << QSize(420, 520) << "light";
        QTest::newRow("narrow, dark") << QSize(420, 520) << "dark";
        QTest::newRow("wide") << QSize(1280, 520) << "light";
    }
    void suggestionCardsByKeys()
    {
        QFETCH(QSize, size);
        QFETCH(QString, mode);
        Theme::instance().setModeName(mode);
        reads->answer(1, 11, false, 4);
        reads->answer(1, 11, true);
        reads->answer(1, 12, false, 3);
        openCoach(size);
        click(item(QStringLiteral("quickAction_0")));
        QTRY_COMPARE(messageCount(), 3);
        QQuickItem *reply = nullptr;
        // The assignment sits inside the condition, so each retry looks the item up again until
        // the list has made it.
        QTRY_VERIFY((reply = item(QStringLiteral("message_2"))));
        QQuickItem *first = itemNamed(reply, QStringLiteral("suggestion_0"));
        QVERIFY(first);
        // Once the list has scrolled to the reply, the learner scrolled back to the top.
        QObject *animation = findDeep(page(), QStringLiteral("coachScrollAnimation"));
        QVERIFY(animation);
        QTRY_VERIFY(!animation->property("running").toBool());
        for (QQuickItem *up = reply->parentItem(); up; up = up->parentItem()) {
            if (up->inherits("QQuickFlickable")) {
                // Goes to originY rather than 0, since the top of a list's content can lie
                // elsewhere.
                up->setProperty("contentY", up->property("originY"));
                break;
            }
        }
        // The walk proves that focus scrolls a card into view only if the card starts out of view.
        QTRY_VERIFY(!itemInView(first));
        input()->forceActiveFocus(Qt::TabFocusReason);
        QStringList outOfView;
        QStringList unshown;
        // The walk goes backwards from the field and ends at suggestion_0, so cards after it are
        // passed and checked on the way. The callback notes a missing ring and carries on, so a
        // failure names all the cards concerned rather than the first.
        QQuickItem *card = tabTo(
            appRoot->window(),
            [&unshown](QQuickItem *focused) {
                const bool isCard = focused->objectName().startsWith(QLatin1String("suggestion_"));
                if (isCard && !focusRingShown(focused))
                    unshown << focused->objectName();
                return focused->objectName() == QLatin1String("suggestion_0");
            },
            30, &outOfView, true);
        QVERIFY(card);
        QVERIFY2(outOfView.isEmpty(), qPrintable(outOfView.join(QLatin1String(", "))));
        QVERIFY2(unshown.isEmpty(), qPrintable(unshown.join(QLatin1String(", "))));
        QVERIFY(itemInView(card));
        shoot(QStringLiteral("coach_card_focus_%1_%2").arg(size.width()).arg(mode));
        QTest::keyClick(&appRoot->window(), Qt::Key_Space);
        QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/prepare-topic-practice-page"));
    }

    // The quick actions by the keys alone: Tab (or Shift+Tab round the other way) reaches every
    // chip, each in view and showing its focus at 3:1, and Space or Return sends the one focused,
    // not another.
    void quickActionsByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("chip");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        // The rows spread the three activating keys over different chips; Key_Return is the main
        // key and Key_Enter the one on the keypad.
        QTest::newRow("wide, Space") << "light" << QSize(1280, 520) << 5 << int(Qt::Key_Space) << false;
        QTest::newRow("wide, dark, Return") << "dark" << QSize(1280, 520) << 3 << int(Qt::Key_Return) << false;
        QTest::newRow("narrow, dark, Space") << "dark" << QSize(420, 520) << 2 << int(Qt::Key_Space) << false;
        QTest::newRow("narrow, Shift+Tab, Enter") << "light" << QSize(600, 520) << 0 << int(Qt::Key_Enter) << true;
    }
    void quickActionsByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(int, chip);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Theme::instance().setModeName(mode);
        openCoach(size);
        const int before = messageCount();
        const QString wanted = QStringLiteral("quickAction_%1").arg(chip);
        const FocusWalk walk =
            tabShowingFocus(appRoot->window(), { QStringLiteral("quickAction_") }, wanted, 30, backwards);
        // An empty fault text means that the walk succeeded, and otherwise it becomes the failure
        // message. It is checked before the chip reached is used.
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QQuickItem *reached = walk.reached;
        shoot(QStringLiteral("coach_chip_focus_%1_%2").arg(size.width()).arg(mode));
        QTest::keyClick(&appRoot->window(), Qt::Key(key));
        QTRY_COMPARE(messageCount(), before + 2);
        // The old count is the index of the first new row. With only the welcome there, that is
        // row 1, the question, which must match the text of the focused chip.
        QCOMPARE(messageText(before), reached->property("text").toString());
    }

    void suggestionRoutes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<QString>("route");
        QTest::addColumn<qint64>("examContentId");
        const QVariantMap none;
        // The key is present but holds an invalid QVariant, unlike an empty payload. Such a value
        // converts to 0, yet the row that uses it expects 7.
        const QVariantMap noContent { { "examContentId", QVariant() }, { "courseId", 1 }, { "topicId", 11 } };
        QTest::newRow("results") << int(StudyCoachSuggestionType::viewResults) << none << "/list-saved-result-page"
                                 << qint64(0);
        QTest::newRow("failed review") << int(StudyCoachSuggestionType::reviewFailedQuestions) << none
                                       << "/list-saved-result-page" << qint64(0);
        QTest::newRow("bookmarks") << int(StudyCoachSuggestionType::viewBookmarks) << none
                                   << "/list-bookmarked-questions-page" << qint64(0);
        QTest::newRow("study plan") << int(StudyCoachSuggestionType::continueStudyPlan) << none
                                    << "/study-plan-onboarding" << qint64(0);
        QTest::newRow("start practice") << int(StudyCoachSuggestionType::startPractice) << none
                                        << "/select-practice-type-page" << qint64(7);
        QTest::newRow("mock exam") << int(StudyCoachSuggestionType::takeMockExam) << none
                                   << "/select-practice-type-page" << qint64(7);
        // An id in the payload wins: 8 is expected here, where the rows with an empty payload
        // expect 7.
        QTest::newRow("subject of exam content 8")
            << int(StudyCoachSuggestionType::openSubject) << QVariantMap { { "examContentId", 8 }, { "courseId", 3 } }
            << "/select-practice-type-page" << qint64(8);
        // Without a usable exam content id the topic card does not open topic practice; it leads
        // to the choice of practice type, with 7 as the id.
        QTest::newRow("topic without exam content id")
            << int(StudyCoachSuggestionType::openTopic) << noContent << "/select-practice-type-page" << qint64(7);
    }
    void suggestionRoutes()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, payload);
        QFETCH(QString, route);
        QFETCH(qint64, examContentId);
        // No chat page is opened: the controller pushes onto the shared router, whose current
        // route is still "/". It stays in scope during the wait below.
        StudyCoachScreenController controller;
        controller.openSuggestion({ QStringLiteral("Card"), QString(), StudyCoachSuggestionType(type), payload });
        QTRY_COMPARE(Router::instance().currentRouteName(), route);
        // An id of 0 in the data marks a row whose route is checked without its argument.
        if (examContentId) {
            const std::optional<SelectPracticeTypeParam> param = topArgument<SelectPracticeTypeParam>();
            QVERIFY(param);
            QCOMPARE(param->examContentId, examContentId);
            QVERIFY(!param->isTheory);
        }
    }

    void missingTopicOrPackageIsSaid_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantMap>("payload");
        QTest::addColumn<bool>("withPackage");
        QTest::addColumn<QString>("message");
        QTest::newRow("topic not on this device")
            << int(StudyCoachSuggestionType::openTopic)
            << QVariantMap { { "examContentId", 7 }, { "courseId", 1 }, { "topicId", 99 } } << true
            << "This topic is not available on this device yet.";
        // The counterpart of the row above: topic 11 is paired with course 42 here, and there
        // course 1 with topic 99. Either half missing gives the same message.
        QTest::newRow("subject removed") << int(StudyCoachSuggestionType::openTopic)
                                         << QVariantMap { { "examContentId", 7 },
                                                          { "courseId", 42 },
                                                          { "topicId", 11 } }
                                         << true << "This topic is not available on this device yet.";
        QTest::newRow("practice without a package")
            << int(StudyCoachSuggestionType::startPractice) << QVariantMap {} << false << "Choose a package first";
    }
    void missingTopicOrPackageIsSaid()
    {
        QFETCH(int, type);
        QFETCH(QVariantMap, payload);
        QFETCH(bool, withPackage);
        QFETCH(QString, message);
        // Declared outside the if, so that the override lasts until the test ends and still
        // applies when the controller asks for the package.
        std::optional<InstalledActivePackage> noPackage;
        if (!withPackage)
            noPackage.emplace([] { return std::shared_ptr<Package>(); });
        // Must exist before openSuggestion() is called, as a spy records only signals sent after
        // it is made.
        QSignalSpy messages(&MessageService::instance(), &MessageService::messageRequested);
        StudyCoachScreenController controller;
        controller.openSuggestion({ QStringLiteral("Card"), QString(), StudyCoachSuggestionType(type), payload });
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first().first().toMap().value("message").toString(), message);
        // The message takes the place of navigation, so the base page pushed in init() is still
        // the current one.
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/"));
    }

    void bubbleWidths_data()
    {
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("coachWidth");
        QTest::addColumn<double>("studentWidth");
        // Below 600 the limits are shares of the window: 599 × 0.9 = 539.1 for the coach and 599 ×
        // 0.86 = 515.14 for the student. At 600 and at 1280 they are the same fixed numbers.
        QTest::newRow("599") << 599.0 << 539.1 << 515.14;
        QTest::newRow("600") << 600.0 << 680.0 << 620.0;
        QTest::newRow("1280") << 1280.0 << 680.0 << 620.0;
    }
    void bubbleWidths()
    {
        QFETCH(double, window);
        QFETCH(double, coachWidth);
        QFETCH(double, studentWidth);
        // The products are not exact in binary, so they are compared with a relative tolerance,
        // which works here because none of the values is 0.
        QVERIFY(qFuzzyCompare(StudyCoachScreenController::coachBubbleWidth(window), coachWidth));
        QVERIFY(qFuzzyCompare(StudyCoachScreenController::studentBubbleWidth(window), studentWidth));
    }

    void narrowWindowBubbles()
    {
        // The widest whole number still on the narrow side, so the bubbles on the page must use
        // the same shares as the static functions.
        openCoach({ 599, 720 });
        ask(QStringLiteral("Create study plan"));
        QTRY_VERIFY(item(QStringLiteral("message_2")));
        QQuickItem *student = itemNamed(item(QStringLiteral("message_1")), QStringLiteral("studentBubble"));
        QQuickItem *coachBubble = itemNamed(item(QStringLiteral("message_2")), QStringLiteral("coachBubble"));
        QVERIFY(qFuzzyCompare(student->property("maxWidth").toDouble(), 515.14));
        QVERIFY(qFuzzyCompare(coachBubble->property("maxWidth").toDouble(), 539.1));
        // maxWidth is only a limit and a short text may take less; the 0.01 allows for rounding in
        // the layout.
        QVERIFY(coachBubble->width() <= 539.1 + 0.01);
        shoot(QStringLiteral("coach_599"));
    }

    void scrolledBackTheViewStays()
    {
        openCoach({ 900, 600 });
        QObject *list = page()->property("messageList").value<QObject *>();
        QVERIFY(list);
        // Short replies near the end: each one brings the list to its end.
        for (int i = 0; i < 10; ++i)
            ask(QStringLiteral("hello"));
        // Content that fits the window would be at its beginning and its end at once, so this
        // first makes sure that there is something to scroll.
        QTRY_VERIFY(!list->property("atYBeginning").toBool());
        QTRY_VERIFY(list->property("atYEnd").toBool());
        // The last scroll's animation ends (and nothing starts another).
        QObject *animation = list->findChild<QObject *>(QStringLiteral("coachScrollAnimation"));
        QVERIFY(animation);
        // The decision to scroll is itself queued. Without this, the animation could be found at
        // rest before the last scroll has even started.
        runQueuedCalls();
        QTRY_VERIFY(!animation->property("running").toBool());
        // Scrolled back to the top, more than 500 from the end: a new reply leaves the view. (The
        // list places its first rows as it gets there, so it is asked to go to its beginning.)
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QTRY_VERIFY(list->property("atYBeginning").toBool());
        // Confirms the distance that the case depends on; with less content below, the page might
        // rightly follow the new reply.
        QVERIFY(list->property("contentHeight").toDouble() - list->property("height").toDouble() > 500);
        ask(QStringLiteral("hello"));
        // The page decides after each message (a queued call) whether to scroll: once that call
        // has run, a scroll would have started.
        runQueuedCalls();
        QVERIFY(!animation->property("running").toBool());
        QVERIFY(list->property("atYBeginning").toBool());
    }
};

// The class is declared in this source file rather than in a header, so the moc output has to be
// included after it for its signal and slot code to be built.
BP_TEST_MAIN(TestStudyCoachScreen)
#include "test_study_coach_screen.moc"
