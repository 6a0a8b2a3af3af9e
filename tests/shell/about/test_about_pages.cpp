/*
 * Drives the contact and about pages through clicks and keys in a window, and checks the text they
 * show, the links they send, the clipboard, the dialog and the cache table. A page test installs a
 * Branding, calls open() to load the app root into a new view and push a route, then finds items
 * by object name to read or press them. The branding, theme, messages and active user are shared
 * by the whole process, so what a test sets has to be put back. Branding does this on leaving its
 * scope, cleanup() drops the view and restores the light theme, and clearCache() ends by resetting
 * the user.
 */
#include "asset_folder_fixture.h"
#include "screenshots.h"
#include "app_root.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "../../storage/database/db_test_support.h"
#include "test_registry.h"

#include "await_task.h"
#include "core_waits.h"
#include "qml_view.h"
#include "support/asset_folder.h"
#include "recording_link_opener.h"
#include "core/about/about_page_controller.h"
#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "storage/practice/cache_db.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

using namespace dbtest;

namespace {

// The customised centre behind the "customised" cases. The data tables repeat its name, phone,
// e-mail and website as literal text, so a change here has to be made there too.
Center centre()
{
    Center c;
    c.id = 8;
    c.name = QStringLiteral("Bright Minds Tutorial Centre");
    c.phone = QStringLiteral("08031234567");
    c.email = QStringLiteral("hello@brightminds.example");
    c.website = QStringLiteral("https://brightminds.example");
    return c;
}

// The branding of one test: a tutorial centre's customisation or none, over an edition.
class Branding
{
public:
    // The second initialiser dereferences the first, so the edition has to exist before the
    // CustomParam. An empty centre leaves the edition's own details to be shown.
    Branding(std::optional<Center> center, const QString &edition)
        : _edition(PartnerParams::make(edition))
        , _param(std::make_unique<CustomParam>(std::move(center), *_edition))
    {
        // The shared instance is a raw pointer while this object keeps the ownership, so a
        // Branding must be a named local that lives as long as the checks. Only one can be in
        // force at a time, because the destructor sets null and not the previous instance.
        CustomParam::setInstance(_param.get());
    }
    // The body of a destructor runs before the members are destroyed, so the shared pointer is
    // cleared while _param still exists.
    ~Branding() { CustomParam::setInstance(nullptr); }
    const PartnerParams &edition() const { return *_edition; }

private:
    // Declared before _param on purpose: members are built in this order and destroyed in reverse,
    // so the edition outlives the CustomParam made from it. Swapping the two would dereference an
    // edition that is not built yet.
    std::unique_ptr<PartnerParams> _edition;
    std::unique_ptr<CustomParam> _param;
};

}

// Qt Test runs the private slots as tests, with three exceptions: initTestCase() runs once at the
// start, cleanup() runs after every data row, and a slot ending in _data supplies the rows for the
// slot of the same name. Helpers must stay outside the slots section or they would be run as
// tests.
class TestAboutPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<QmlView> _view;

    // Loads the app root into a new view and returns what the router gives back for the route. A
    // failed load only prints the QML errors, so callers check the returned item with QVERIFY.
    QQuickItem *open(const QString &route)
    {
        // The new view is built before the assignment destroys the old one, so both exist for a
        // moment when a test opens a second page, as contactTabPicture() does.
        _view = std::make_unique<QmlView>();
        _view->window().resize(1280, 720);
        if (!loadAppRoot(*_view, QString()))
            qWarning().noquote() << _view->errors();
        return Router::instance().push(route);
    }
    // Searches from the window's content item and not from the page, so the dialog host can be
    // found as well. Items that appear late are first awaited with QTRY_VERIFY.
    QQuickItem *item(const QString &name) { return visualChild(_view->window().contentItem(), name); }
    // Accepts the result of a lookup directly, since a null target is reported as a failure. A
    // failing QVERIFY returns from this helper only; the calling test carries on with its next
    // statement.
    void click(QQuickItem *target)
    {
        QVERIFY(target);
        QVERIFY(target->isVisible());
        QVERIFY(clickItem(target));
    }
    // The contact rows shown, as "label: value".
    QStringList shownContactRows()
    {
        QStringList rows;
        // The list is used without a null check, so the caller first waits until "contactUsList"
        // exists.
        auto *list = item(QStringLiteral("contactUsList"));
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            // A Qt Quick item view creates delegates only around the visible part, and itemAtIndex
            // gives null for the others. Moving the view to each index first makes its row exist
            // before it is read.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, i), Q_ARG(int, 0));
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            // A row that has no delegate yet is left out, which makes the list shorter than
            // expected; the caller's QTRY_COMPARE then reads everything again.
            if (row)
                rows << row->property("label").toString() + QStringLiteral(": ") + row->property("value").toString();
        }
        return rows;
    }
    // Does nothing in an ordinary run. When pictures are wanted, the root and then the current
    // page have to settle before the window is captured; the router may have no current page,
    // hence the test for null.
    void grab(const QString &name)
    {
        if (screenshots::wanted()) {
            QVERIFY(waitSettled(_view->root()));
            if (QQuickItem *page = Router::instance().currentItem())
                QVERIFY(waitSettled(page));
            _view->grab(screenshots::path(name));
        }
    }

private slots:
    // Without BP_BUILD_DIR in the environment the asset folder is left as it is.
    void initTestCase()
    {
        // The program's pictures, drawn by the build.
        if (const QString build = qEnvironmentVariable("BP_BUILD_DIR"); !build.isEmpty())
            useAssetFolder(build + QStringLiteral("/data"));
    }
    // Also runs after a failed or skipped row, so a dark theme does not carry over to the next
    // one. The view goes first, which leaves no page to react to the theme change.
    void cleanup()
    {
        _view.reset();
        Theme::instance().setMode(Theme::Light);
    }

    // --- contact rows by customisation ---

    void contactRows_data()
    {
        QTest::addColumn<bool>("customised");
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QStringList>("rows");
        // The same edition shows seven rows in the last case below, so a centre's customisation
        // hides the edition's social pages. centre() sets no WhatsApp number; the row is expected
        // to show the phone number.
        QTest::newRow("customised: four rows with the centre's values")
            << true << "tutorella"
            << QStringList { "Website: https://brightminds.example", "Email: hello@brightminds.example",
                             "Phone: 08031234567", "Whatsapp: 08031234567" };
        QTest::newRow("shipped edition: five rows, no Instagram or Twitter page")
            << false << "brightpath"
            << QStringList { "Website: https://www.brightpath.example", "Email: support@brightpath.example",
                             "Phone: +2340000000000", "Whatsapp: +2340000000000",
                             "Facebook: https://facebook.example/brightpath" };
        // Facebook differs from Instagram and Twitter here: those rows disappear when the edition
        // has no page, while this one stays with an empty value. The trailing space comes from the
        // ": " that shownContactRows() puts between label and value.
        QTest::newRow("an edition without a Facebook page still shows the row")
            << false << "calyxo"
            << QStringList { "Website: https://www.calyxo.example", "Email: support@calyxo.example",
                             "Phone: +2340000000000", "Whatsapp: +2340000000000", "Facebook: " };
        QTest::newRow("default edition: every social row")
            << false << "tutorella"
            << QStringList { "Website: https://www.tutorella.example",
                             "Email: support@tutorella.example",
                             "Phone: +2340000000000",
                             "Whatsapp: +2340000000000",
                             "Facebook: https://facebook.example/tutorella",
                             "Instagram: https://instagram.example/tutorella",
                             "Twitter: https://x.example/tutorella" };
    }
    void contactRows()
    {
        QFETCH(bool, customised);
        QFETCH(QString, edition);
        QFETCH(QStringList, rows);
        // Installed before open(), so the page is built with this branding already in force.
        Branding branding(customised ? std::optional<Center>(centre()) : std::nullopt, edition);
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        QTRY_VERIFY(item(QStringLiteral("contactUsList")));
        // The macro calls shownContactRows() again on every try, so the list is scrolled and read
        // afresh until it matches or the time runs out. The order of the rows counts too.
        QTRY_COMPARE(shownContactRows(), rows);
    }

    void contactActions_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("link");
        QTest::newRow("website") << "contact_website"
                                 << "https://brightminds.example";
        // The e-mail and WhatsApp links are built with the same UrlLauncher functions, so these
        // two cases check the address, number and greeting that are passed and not the format of
        // the link. The website and phone cases compare against literal text.
        QTest::newRow("email: a new e-mail")
            << "contact_email"
            << QString::fromUtf8(UrlLauncher::emailLink(QStringLiteral("hello@brightminds.example")).toEncoded());
        QTest::newRow("phone") << "contact_phone"
                               << "tel:08031234567";
        QTest::newRow("whatsapp greets the centre")
            << "contact_whatsapp"
            << QString::fromUtf8(UrlLauncher::whatsappLink(QStringLiteral("08031234567"),
                                                           QStringLiteral("Hello Bright Minds Tutorial Centre"))
                                     .toEncoded());
    }
    void contactActions()
    {
        QFETCH(QString, row);
        QFETCH(QString, link);
        RecordingLinkOpener opener;
        Branding branding(centre(), QStringLiteral("tutorella"));
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        QTRY_VERIFY(item(row));
        QQuickItem *slab = item(row);
        // The point to click is worked out from the row's position, so the row must have stopped
        // moving first or the click could land beside it.
        QVERIFY(waitSettled(slab));
        // The row itself, left of its copy button.
        const QPointF point = slab->mapToScene(QPointF(60, slab->height() / 2));
        QTest::mouseClick(&_view->window(), Qt::LeftButton, {}, point.toPoint());
        // The whole list is compared, so a click that sent a second link along with the right one
        // would not match.
        QTRY_COMPARE(opener.sent(), QStringList { link });
    }

    void copyButtonCopiesTheValue()
    {
        RecordingLinkOpener opener;
        Branding branding(centre(), QStringLiteral("tutorella"));
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        QTRY_VERIFY(item(QStringLiteral("contact_email")));
        // Puts a different text on the clipboard first, so that an e-mail address left there
        // earlier cannot make the test pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The button is looked up inside the e-mail row, so the copy button of another row cannot
        // be taken by mistake.
        click(visualChild(item(QStringLiteral("contact_email")), QStringLiteral("contactCopy")));
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello@brightminds.example"));
        // Compared without waiting: the message must already be there once the clipboard has
        // changed.
        QCOMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                 QStringLiteral("Text copied"));
        QVERIFY(opener.opened.isEmpty()); // copying opens nothing
    }

    // --- questions and answers ---

    // The questions by the keys alone, in a window too low for them all: Tab (or Shift+Tab round
    // the other way) reaches every question, each in view and showing its focus at 3:1; Space or
    // Return on the fourth opens its answer and closes it again. A click on a question then draws
    // no ring.
    void faqByKeys_data()
    {
        // The theme mode and the key travel as plain int columns, and faqByKeys() casts them back
        // to their enums.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        // Between them the three cases cover both themes, the three keys that toggle a question
        // and both directions of the walk, each in a window of a different size.
        QTest::newRow("Space") << int(Theme::Light) << QSize(1280, 420) << int(Qt::Key_Space) << false;
        QTest::newRow("dark, Return") << int(Theme::Dark) << QSize(600, 420) << int(Qt::Key_Return) << false;
        QTest::newRow("dark, Shift+Tab, Enter") << int(Theme::Dark) << QSize(420, 520) << int(Qt::Key_Enter) << true;
    }
    void faqByKeys()
    {
        QFETCH(int, mode);
        QFETCH(QSize, size);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        Branding branding(std::nullopt, QStringLiteral("brightpath"));
        Theme::instance().setMode(Theme::Mode(mode));
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        // Must follow open(), which sets the window to 1280 by 720. The root item is given the
        // same size so that the page is laid out for the low window.
        _view->window().resize(size);
        _view->root()->setSize(QSizeF(size));
        click(item(QStringLiteral("faqTab")));
        QTRY_VERIFY(item(QStringLiteral("faq_3")));
        QQuickItem *fourth = item(QStringLiteral("faq_3"));
        // The header takes the focus, not the whole question item, so this is the pointer the walk
        // has to arrive at.
        QQuickItem *wanted = visualChild(fourth, QStringLiteral("faqHeader"));
        // The first function names a focused question by its text and gives an empty string for
        // any other item; the second ends the walk at the fourth question's header.
        const FocusWalk walk = tabShowingFocus(
            _view->window(),
            [](QQuickItem *focused) {
                return focused->objectName() == QLatin1String("faqHeader")
                    ? itemText(visualChild(focused, QStringLiteral("faqQuestion")))
                    : QString();
            },
            [&](QQuickItem *focused) { return focused == wanted; }, 40, backwards);
        // An empty fault means the walk succeeded; otherwise its text becomes the failure message.
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        QQuickItem *reached = walk.reached;
        // The widths 1280, 600 and 420 differ between the cases, so no case overwrites another's
        // picture.
        grab(QStringLiteral("faq_focus_%1_%2.png").arg(mode).arg(size.width()));
        QQuickItem *answer = visualChild(fourth, QStringLiteral("faqAnswer"));
        // The answer has to start hidden, or the first key press would close it instead of opening
        // it.
        QVERIFY(!answer->isVisible());
        QTest::keyClick(&_view->window(), Qt::Key(key));
        QTRY_VERIFY(answer->isVisible());
        QVERIFY(fourth->property("isExpanded").toBool());
        // Sent only after the answer was seen to open, the same key now has to close it, which
        // also shows that the header kept the focus.
        QTest::keyClick(&_view->window(), Qt::Key(key));
        QTRY_VERIFY(!answer->isVisible());
        // The focus moved on, then a click: the question takes the focus without a ring.
        QTest::keyClick(&_view->window(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        // Shows that the focus really left the question; otherwise the focus check after the click
        // would pass without the click having moved it.
        QVERIFY(!reached->hasActiveFocus());
        click(reached);
        QTRY_VERIFY(answer->isVisible());
        QVERIFY(reached->hasActiveFocus());
        // Having the focus and drawing the ring are separate things: the click must give the first
        // without the second.
        QVERIFY(!focusRingShown(reached));
    }

    void faqsWordForWord()
    {
        Branding branding(std::nullopt, QStringLiteral("brightpath"));
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        click(item(QStringLiteral("faqTab")));
        // Waits for the last of the five questions that the loop reads by index.
        QTRY_VERIFY(item(QStringLiteral("faq_4")));
        QStringList questions;
        for (int i = 0; i < 5; ++i)
            questions << visualChild(item(QStringLiteral("faq_%1").arg(i)), QStringLiteral("faqQuestion"))
                             ->property("text")
                             .toString();
        // The extra parentheses around the list are needed: the preprocessor does not treat braces
        // as grouping, so the commas inside would otherwise split it into several macro arguments.
        QCOMPARE(questions,
                 (QStringList { "What is Brightpath?", "How do I use this platform?",
                                "What sets Brightpath apart from other exam preparation tools?",
                                "Does Brightpath help with my exam speed and accuracy?",
                                "Does this app have Calculator and standard shortcut keys?" }));
        // Collapsed at first; a tap opens the answer.
        QQuickItem *second = item(QStringLiteral("faq_1"));
        QQuickItem *answer = visualChild(second, QStringLiteral("faqAnswer"));
        QVERIFY(!answer->isVisible());
        click(visualChild(second, QStringLiteral("faqHeader")));
        QTRY_VERIFY(answer->isVisible());
        QVERIFY(second->property("isExpanded").toBool());
        // The double space in "real  exam" and the space before the line break belong to the
        // expected text, so tidying them here makes the comparison fail.
        QCOMPARE(answer->property("text").toString(),
                 QStringLiteral(
                     "Brightpath is created to help you practice past questions in real  exam conditions. \n"
                     "Download and install either the Mobile or Desktop version of the app and start practicing"));
        grab(QStringLiteral("faq-light.png"));
        // Switches the theme with the page still open and the answer expanded, so both pictures
        // show the same state. The closing click that follows therefore runs in the dark theme.
        Theme::instance().setMode(Theme::Dark);
        grab(QStringLiteral("faq-dark.png"));
        click(visualChild(second, QStringLiteral("faqHeader")));
        QTRY_VERIFY(!answer->isVisible());

        // The other four answers are read straight from the model for the given name, without
        // opening each on the page. The answer at index 1 was already compared on the page above.
        const auto faqs = FaqListModel::getFaqs(QStringLiteral("Brightpath"));
        QCOMPARE(faqs.at(0).second,
                 QStringLiteral("Brightpath is a JAMB CBT Practice Software designed to help students prepare for the "
                                "JAMB/UTME exams. It provides a platform for practicing past questions, improving "
                                "subject knowledge, and enhancing speed and accuracy."));
        QCOMPARE(faqs.at(2).second,
                 QStringLiteral("Brightpath distinguishes itself by offering professionally evaluated past questions "
                                "and answers with detailed explanations. It also simulates real-time exam conditions, "
                                "helping students become better prepared."));
        QCOMPARE(faqs.at(3).second,
                 QStringLiteral("Yes, Brightpath simulates real exam conditions, which helps students become familiar "
                                "with the format and time constraints. Regular practice with the software can improve "
                                "speed and accuracy in answering questions."));
        QCOMPARE(
            faqs.at(4).second,
            QStringLiteral(
                "Yes, our exam interface is built to JAMB/UTME standard. It has a standard calculator and is equipped "
                "with the JAMB approved 8 keys shortcut which can help you take exams without using your mouse."));
    }

    void contactTabPicture_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void contactTabPicture()
    {
        QFETCH(bool, dark);
        // Tested before anything is opened, since this case only draws pictures and would
        // otherwise load two pages for nothing.
        if (!screenshots::wanted())
            QSKIP("Set BP_SCREENSHOT_DIR to draw the page.");
        Theme::instance().setMode(dark ? Theme::Dark : Theme::Light);
        Branding branding(std::nullopt, QStringLiteral("brightpath"));
        QVERIFY(open(QStringLiteral("/contact-us-page")));
        // Facebook is the last of the five rows this edition shows, so the picture waits for it.
        QTRY_VERIFY(item(QStringLiteral("contact_facebook")));
        grab(QStringLiteral("contact-%1.png").arg(dark ? "dark" : "light"));
        QVERIFY(open(QStringLiteral("/about-page")));
        QTRY_VERIFY(item(QStringLiteral("aboutVersion")));
        grab(QStringLiteral("about-%1-1.png").arg(dark ? "dark" : "light"));
        auto *scroller = item(QStringLiteral("aboutScroll"));
        // Scrolls to the end of the page for the second picture. With a content height of 1000 in
        // a view 720 high, contentY becomes 280; content shorter than the view would give a
        // negative offset, which is raised to 0.
        scroller->setProperty("contentY",
                              std::max(0.0, scroller->property("contentHeight").toDouble() - scroller->height()));
        grab(QStringLiteral("about-%1-2.png").arg(dark ? "dark" : "light"));
    }

    // --- the about page ---

    void locale_data()
    {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("shown");
        // The expected text is the country part of the locale name, written with only its first
        // letter in upper case. An encoding after the dot is dropped, so "en_GB.UTF-8" gives "Gb",
        // and a name without a country gives "Not available".
        QTest::newRow("NG") << "en_NG"
                            << "Ng";
        QTest::newRow("with an encoding") << "en_GB.UTF-8"
                                          << "Gb";
        QTest::newRow("no country") << "C"
                                    << "Not available";
        QTest::newRow("language only") << "en"
                                       << "Not available";
    }
    void locale()
    {
        QFETCH(QString, localeName);
        QFETCH(QString, shown);
        QCOMPARE(AboutPageController::localeCountryText(localeName), shown);
    }

    void aboutPageShowsTheBranding_data()
    {
        QTest::addColumn<bool>("customised");
        // The values are listed as name, phone, e-mail and website, the order in which the test
        // reads the rows. The first is also expected as the app name on the page.
        QTest::addColumn<QStringList>("values");
        QTest::newRow("customised: the centre's details")
            << true
            << QStringList { "Bright Minds Tutorial Centre", "08031234567", "hello@brightminds.example",
                             "https://brightminds.example" };
        QTest::newRow("the edition's details")
            << false
            << QStringList { "Brightpath", "+2340000000000", "support@brightpath.example",
                             "https://www.brightpath.example" };
    }
    void aboutPageShowsTheBranding()
    {
        QFETCH(bool, customised);
        QFETCH(QStringList, values);
        Branding branding(customised ? std::optional<Center>(centre()) : std::nullopt, QStringLiteral("brightpath"));
        QQuickItem *page = open(QStringLiteral("/about-page"));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("aboutPage"));
        auto *controller = page->findChild<AboutPageController *>();
        // Fixes the locale by hand, so the "Ng" expected below does not depend on the machine that
        // runs the test.
        controller->setLocaleName(QStringLiteral("en_NG"));
        QStringList shown;
        // The rows are read at once, without waiting, so the page must already hold its values
        // when open() returns.
        for (const char *row : { "aboutName", "aboutPhone", "aboutEmail", "aboutWebsite" })
            shown << item(QString::fromLatin1(row))->property("value").toString();
        QCOMPARE(shown, values);
        QCOMPARE(item(QStringLiteral("aboutAppName"))->property("text").toString(), values.first());
        QCOMPARE(item(QStringLiteral("aboutLocale"))->property("value").toString(), QStringLiteral("Ng"));
        // The version and the build number are macros that must expand to string literals, as
        // QStringLiteral takes nothing else.
        QCOMPARE(item(QStringLiteral("aboutVersion"))->property("text").toString(),
                 QStringLiteral("Version ") + QStringLiteral(BP_TEST_APP_VERSION) + QStringLiteral(" • Build ")
                     + QStringLiteral(BP_TEST_BUILD_NUMBER));
    }

    void aboutLinks_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("link");
        QTest::newRow("phone") << "aboutPhone"
                               << "tel:+2340000000000";
        QTest::newRow("email") << "aboutEmail"
                               << "mailto:support@brightpath.example";
        QTest::newRow("website") << "aboutWebsite"
                                 << "https://www.brightpath.example";
        // Rating, privacy policy and terms are expected to lead to the same address as the website
        // row, so a new address for this edition changes four cases here.
        QTest::newRow("rate this app: the web site") << "aboutRate"
                                                     << "https://www.brightpath.example";
        QTest::newRow("privacy policy: the web site") << "aboutPrivacy"
                                                      << "https://www.brightpath.example";
        QTest::newRow("terms of service: the web site") << "aboutTerms"
                                                        << "https://www.brightpath.example";
    }
    void aboutLinks()
    {
        QFETCH(QString, row);
        QFETCH(QString, link);
        RecordingLinkOpener opener;
        Branding branding(std::nullopt, QStringLiteral("brightpath"));
        QVERIFY(open(QStringLiteral("/about-page")));
        QTRY_VERIFY(item(row));
        QQuickItem *target = item(row);
        auto *scroller = item(QStringLiteral("aboutScroll"));
        // The row's position is measured inside the scroller's first child, which must be the item
        // holding the content, so the result does not depend on how far the page is already
        // scrolled. A row at 600 gives an offset of 560, leaving 40 above it; one at 25 would give
        // -15, which is raised to 0.
        scroller->setProperty("contentY",
                              std::max(0.0, target->mapToItem(scroller->childItems().first(), QPointF()).y() - 40));
        click(target);
        QTRY_COMPARE(opener.sent(), QStringList { link });
    }

    // The question opens with the focus shown on "Cancel": Return or Enter at once keeps the
    // cache, also when the row itself was pressed by the keyboard.
    void clearCache_data()
    {
        QTest::addColumn<QString>("answer"); // the button clicked, or the key pressed at once
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("confirmed: global rows go") << "dialogContinue" << false;
        QTest::newRow("cancelled: nothing goes") << "dialogCancel" << false;
        QTest::newRow("Return at once: nothing goes") << "Return" << false;
        QTest::newRow("Enter at once: nothing goes") << "Enter" << false;
        QTest::newRow("row by Space, Return at once: nothing goes") << "Return" << true;
        // Return as the question appears, before it has opened: ignored, the question stays.
        QTest::newRow("Return while it opens: nothing goes") << "Return while it opens" << false;
    }
    void clearCache()
    {
        QFETCH(QString, answer);
        QFETCH(bool, byKeyboard);
        // Only this answer may remove anything; for the other answers, keys included, both cache
        // rows must survive.
        const bool confirm = answer == QLatin1String("dialogContinue");
        TempUserDb temp;
        // Set before the cache rows are written, because the user's row is expected under "usr_a"
        // when the table is read at the end.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // One row is stored in each scope, since confirming must remove the global one and keep
        // the user's. They are awaited one after the other, so their ids follow this order, which
        // the sorted query at the end relies on.
        awaitTask(CacheDb().create(Cache(QStringLiteral("course_list_1"), QStringLiteral("[]")), CacheScope::global));
        awaitTask(
            CacheDb().create(Cache(QStringLiteral("performance_analysis"), QStringLiteral("{}")), CacheScope::user));
        Branding branding(std::nullopt, QStringLiteral("brightpath"));
        QVERIFY(open(QStringLiteral("/about-page")));
        QTRY_VERIFY(item(QStringLiteral("aboutClearCache")));
        QQuickItem *row = item(QStringLiteral("aboutClearCache"));
        auto *scroller = item(QStringLiteral("aboutScroll"));
        scroller->setProperty("contentY",
                              std::max(0.0, row->mapToItem(scroller->childItems().first(), QPointF()).y() - 40));
        if (byKeyboard) {
            // The Tab reason makes the focus arrive as it would from the keyboard, so the question
            // is then opened by a keyboard user and not after a click.
            row->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(&_view->window(), Qt::Key_Space);
        } else {
            click(row);
        }
        // The question is there as the row is pressed.
        QVERIFY(DialogService::instance().isDialogOpen());
        const bool early = answer == QLatin1String("Return while it opens");
        // The key has to follow the press immediately. Any wait placed before it would give the
        // question time to open, and the case would be skipped instead of tested.
        if (early)
            QTest::keyClick(&_view->window(), Qt::Key_Return);
        QVariant shown;
        // The dialog is fetched through a method of the QML host by the id of the topmost one. The
        // argument and the result both travel as QVariant, the type an untyped QML function uses.
        QMetaObject::invokeMethod(item(QStringLiteral("dialogHost")), "dialog", Q_RETURN_ARG(QVariant, shown),
                                  Q_ARG(QVariant, DialogService::instance().topId()));
        QObject *dialog = shown.value<QObject *>();
        // Finding the dialog still there also shows that an early Return did not close it.
        QVERIFY2(dialog, "the question closed");
        // (A machine stalled longer than the question's opening lets the key come too late.)
        if (early && dialog->property("opened").toBool())
            QSKIP("the question had opened before the key came");
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Clear cached content?"));
        QCOMPARE(dialog->property("message").toString(),
                 QStringLiteral("Downloaded and temporary cached items will be removed."));
        QCOMPARE(dialog->property("continueLabel").toString(), QStringLiteral("Clear cache"));
        QVERIFY(dialog->property("isDestructive").toBool());
        // The answer is given only after the question has fully opened, as a key pressed earlier
        // is expected to be ignored.
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Keeps the last message from before the answer, so that a cancelled question can be shown
        // to have added none.
        const QVariantMap before = MessageService::instance().lastMessage();
        auto *content = dialog->property("contentItem").value<QQuickItem *>();
        if (answer == QLatin1String("Return") || answer == QLatin1String("Enter") || early) {
            // The search starts at the parent of the content, so that it also reaches buttons
            // placed beside the content and not inside it.
            QQuickItem *keep = visualChild(content->parentItem(), QStringLiteral("dialogCancel"));
            QVERIFY(keep);
            QTRY_VERIFY2(keep->hasActiveFocus(), "\"Cancel\" has no focus");
            QVERIFY2(focusRingShown(keep), "the focus is not shown");
            // The keyboard case has the same answer, so it is left out here to avoid saving the
            // same picture twice.
            if (answer == QLatin1String("Return") && !byKeyboard)
                QVERIFY(screenshots::saveLightAndDark(*_view, QStringLiteral("about_clear_cache_return")));
            // In the early case this is the second Return: the first was ignored, and this one
            // reaches the open question and cancels it.
            QTest::keyClick(&_view->window(), answer == QLatin1String("Enter") ? Qt::Key_Enter : Qt::Key_Return);
        } else {
            // For the two clicked cases the answer column holds the object name of the button
            // itself.
            click(visualChild(content->parentItem(), answer));
        }
        QTRY_VERIFY(!DialogService::instance().isDialogOpen());
        if (confirm) {
            // The closing of the question does not show that the cache has been cleared, so this
            // message is awaited before the table is read.
            QTRY_COMPARE(MessageService::instance().lastMessage().value(QStringLiteral("message")).toString(),
                         QStringLiteral("Record cleared successfully"));
        } else {
            QVERIFY(waitPostedEvents()); // the dismissal has reached the page
            // The absence of a message cannot be waited for, so the comparison comes after the
            // posted events have run.
            QCOMPARE(MessageService::instance().lastMessage(), before);
        }
        // Reads the database file over a connection of its own and not through CacheDb, so the
        // check rests on what was really stored.
        DirectConnection file(temp.path());
        const QStringList expected = confirm ? QStringList { "usr_a:performance_analysis" }
                                             : QStringList { "global:course_list_1", "usr_a:performance_analysis" };
        // A global row has no user id, and COALESCE writes "global" in its place, which gives
        // "global:course_list_1" beside "usr_a:performance_analysis".
        QCOMPARE(file.column(
                     QStringLiteral("SELECT COALESCE(local_user_id, 'global') || ':' || key FROM cache ORDER BY id")),
                 expected);
        // The page goes before the user is cleared and before the temporary database is destroyed
        // at the end of the function, so no open page is left to work with either.
        _view.reset();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output for it is included below, after
// the class it describes. Without that include its meta-object code would not be compiled and
// linking would fail.
BP_TEST_MAIN(TestAboutPages)
#include "test_about_pages.moc"
