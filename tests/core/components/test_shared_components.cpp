/*
 * Loads shared QML components into an offscreen-style harness of named items and checks what they
 * show, report and open. A test gives a component its starting properties through QmlView::load,
 * then finds its parts by object name and reads their properties, clicks them or spies on the
 * root's signals. Tests with several cases take their rows from the _data method of the same name.
 * Each test builds its own view, so no state passes from one to the next. The drop-down page test
 * goes through the Router instead, because it is about leaving a page.
 */
#include "qml_items.h"
#include "qml_view.h"
#include "drop_down_wheel.h"
#include "routed_root.h"
#include "screenshots.h"
#include "recording_link_opener.h"
#include "core/custom/custom_param.h"
#include "test_registry.h"

#include <QJSEngine>
#include <QPointer>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

// Takes the bare component name: "RosteraAd" becomes
// qrc:/BrightPath/Core/components/RosteraAd.qml.
QString componentUrl(const QString &name)
{
    return QStringLiteral("qrc:/BrightPath/Core/components/%1.qml").arg(name);
}

// The first shown entry (a menu item) of a drop-down's list, or nullptr.
QQuickItem *firstListEntry(QQuickItem *item)
{
    // Depth first in child order: a child is tested before its own descendants, and its whole
    // subtree before the next sibling.
    for (QQuickItem *child : item->childItems()) {
        // Visibility of a QQuickItem includes that of its parents, so nothing below a hidden child
        // can be shown and the subtree is skipped whole.
        if (!child->isVisible())
            continue;
        // The class is matched by name, which also accepts types derived from it and needs no
        // private Qt header.
        if (child->inherits("QQuickMenuItem"))
            return child;
        if (QQuickItem *found = firstListEntry(child))
            return found;
    }
    // Null is also the answer while the list has not made its entries yet, so the caller asks
    // again until one is there.
    return nullptr;
}

}

// Qt Test runs the private slots as tests, in the order they are declared, and pairs a slot with
// its _data slot by name. The static helpers above the slots are plain functions and are not run
// as tests.
class TestSharedComponents : public QObject
{
    Q_OBJECT

    static QString text(QmlView &view, const QString &name) { return view.find(name)->property("text").toString(); }
    // False also for an item that is visible itself but stands in a hidden parent.
    static bool shown(QmlView &view, const QString &name) { return view.find<QQuickItem>(name)->isVisible(); }
    // A QVERIFY that fails in here returns from this helper only: the test is marked as failed,
    // but the calling test goes on with its next line.
    static void click(QmlView &view, QQuickItem *target)
    {
        QVERIFY(target);
        // The click has to land in this view's window, so an item that has moved to another
        // window, or to none, is refused first.
        QCOMPARE(target->window(), &view.window());
        QVERIFY(clickItem(target));
    }

private slots:
    void asyncStateTexts_data()
    {
        // The type is given as its number, counted from 0 in the order listed below: 1 is Empty, 2
        // is Error and 3 is Offline.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownMessage");
        QTest::addColumn<QString>("icon");

        // AsyncStateMessage.Type: Loading, Empty, Error, Offline
        QTest::newRow("empty, heading alone") << 1 << ""
                                              << ""
                                              << "inbox";
        QTest::newRow("error default") << 2 << ""
                                       << "We could not load this information. Please try again."
                                       << "error_outline";
        QTest::newRow("offline default")
            << 3 << ""
            << "Check your connection and try again. Saved content remains available offline."
            << "cloud_off";
        // A message of its own replaces the default words, while the icon still follows the type.
        QTest::newRow("error with its own message") << 2 << "The server is down."
                                                    << "The server is down."
                                                    << "error_outline";
    }
    void asyncStateTexts()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, shownMessage);
        QFETCH(QString, icon);

        QmlView view;
        // The message is passed even when it is "", so an empty text has to count as no message
        // and bring up the default of types 2 and 3.
        QVERIFY2(view.load(componentUrl("AsyncStateMessage"),
                           { { "type", type }, { "title", "Saved results" }, { "message", message } }),
                 qPrintable(view.errors()));
        QVERIFY(!shown(view, "asyncLoading"));
        QCOMPARE(text(view, "emptyHeading"), QStringLiteral("Saved results"));
        // Without a message the element must be hidden, not merely blank; only the Empty row is
        // such a case here.
        QCOMPARE(shown(view, "emptyMessage"), !shownMessage.isEmpty());
        QCOMPARE(text(view, "emptyMessage"), shownMessage);
        QCOMPARE(view.find("emptyIcon")->property("name").toString(), icon);
        const QString accessible = view.find("asyncRecords")->property("heading").toString()
            + (shownMessage.isEmpty() ? QString() : ". " + shownMessage);
        QCOMPARE(accessible,
                 shownMessage.isEmpty() ? QStringLiteral("Saved results") : "Saved results. " + shownMessage);
    }

    // Without a title, a failure is headed by its message, said once; an empty list keeps its
    // "Nothing here yet" above its message.
    void asyncStateWithoutTitle_data()
    {
        // No title is passed in these rows. For types 2 and 3 the message moves up into the
        // heading and the message element is left empty.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("shownMessage");

        QTest::newRow("error, shared message") << 2 << ""
                                               << "We could not load this information. Please try again."
                                               << "";
        QTest::newRow("offline, shared message")
            << 3 << ""
            << "Check your connection and try again. Saved content remains available offline."
            << "";
        QTest::newRow("error, its own message") << 2 << "The bookmarks could not be read."
                                                << "The bookmarks could not be read."
                                                << "";
        // The angle brackets must come back unchanged in the heading, which takes the place of the
        // title here.
        QTest::newRow("error, a message with markup, shown as written") << 2 << "The <b>server</b> is down."
                                                                        << "The <b>server</b> is down."
                                                                        << "";
        QTest::newRow("empty list") << 1 << "Bookmark questions to revise them."
                                    << "Nothing here yet"
                                    << "Bookmark questions to revise them.";
    }
    void asyncStateWithoutTitle()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(QString, heading);
        QFETCH(QString, shownMessage);

        QmlView view;
        QVERIFY2(view.load(componentUrl("AsyncStateMessage"), { { "type", type }, { "message", message } }),
                 qPrintable(view.errors()));
        QCOMPARE(text(view, "emptyHeading"), heading);
        // A message may carry a server's own words: never drawn as markup.
        QCOMPARE(view.find("emptyHeading")->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(view.find("emptyMessage")->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(shown(view, "emptyMessage"), !shownMessage.isEmpty());
        QCOMPARE(text(view, "emptyMessage"), shownMessage);
    }

    // Type 0 shows the loading part and hides the records part; asyncStateTexts checks that the
    // other types hide the loading part.
    void asyncLoadingWithoutTitle()
    {
        QmlView view;
        QVERIFY2(view.load(componentUrl("AsyncStateMessage"), { { "type", 0 } }), qPrintable(view.errors()));
        QVERIFY(shown(view, "asyncLoading"));
        // With no title given, the title's element is hidden while its parent, the loading part,
        // stays shown.
        QVERIFY(!shown(view, "asyncLoadingTitle"));
        QVERIFY(!shown(view, "asyncRecords"));
    }

    // The heading is the first of three that is not empty: the title, then the text, then the
    // built-in "Nothing here yet".
    void emptyRecordsHeading_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("heading");
        QTest::newRow("nothing given") << ""
                                       << ""
                                       << "Nothing here yet";
        QTest::newRow("text only") << ""
                                   << "No exam content available"
                                   << "No exam content available";
        QTest::newRow("title wins") << "No results"
                                    << "No exam content available"
                                    << "No results";
    }
    void emptyRecordsHeading()
    {
        QFETCH(QString, title);
        QFETCH(QString, fallback);
        QFETCH(QString, heading);
        QmlView view;
        // Both properties are set in every row, so "" has to be treated like a property that was
        // not given.
        QVERIFY2(view.load(componentUrl("EmptyRecords"), { { "title", title }, { "text", fallback } }),
                 qPrintable(view.errors()));
        QCOMPARE(text(view, "emptyHeading"), heading);
        // Neither a label nor an action was given, so there must be no button.
        QVERIFY(!shown(view, "emptyAction"));
    }

    void emptyRecordsAction()
    {
        QmlView view;
        // The function has to come from the engine that runs the component, since a QJSValue
        // cannot be used in another engine.
        QJSEngine &engine = view.engine();
        // The counter is a global of the engine, where the script can raise it and the test can
        // read it afterwards.
        engine.globalObject().setProperty("retries", 0);
        // The parentheses make this an expression whose value is the function; evaluating it does
        // not call it, so the count is still 0.
        const QJSValue retry = engine.evaluate("(function() { retries = retries + 1 })");
        QVERIFY2(view.load(componentUrl("EmptyRecords"),
                           { { "title", "Could not load" },
                             { "actionLabel", "Try again" },
                             { "action", QVariant::fromValue(retry) } }),
                 qPrintable(view.errors()));
        QVERIFY(shown(view, "emptyAction"));
        QCOMPARE(view.find("emptyAction")->property("label").toString(), QStringLiteral("Try again"));
        click(view, view.find<QQuickItem>("emptyAction"));
        // One click calls the action exactly once.
        QCOMPARE(engine.globalObject().property("retries").toInt(), 1);
    }

    void loadingButtonCannotBePressed()
    {
        QmlView view;
        QVERIFY2(view.load(componentUrl("BrandElevatedButton"),
                           { { "label", "Report error" }, { "isLoading", true }, { "iconName", "send" } }),
                 qPrintable(view.errors()));
        QQuickItem *button = view.root();
        // A size set here gives the click a known area, whatever size the component would take by
        // itself.
        button->setSize(QSizeF(200, 48));
        // The signal is named as text because the test knows the root just as a QQuickItem, which
        // has no clicked() in C++.
        QSignalSpy clicks(button, SIGNAL(clicked()));
        QVERIFY(shown(view, "buttonSpinner"));
        QVERIFY(!shown(view, "buttonIcon"));
        // The same click is repeated below with loading switched off and then counts, which shows
        // that the 0 comes from the loading state and not from a click that missed.
        click(view, button);
        QCOMPARE(clicks.count(), 0);

        // Changed on the living button, so spinner and icon must follow the property and not just
        // its starting value.
        button->setProperty("isLoading", false);
        QVERIFY(!shown(view, "buttonSpinner"));
        QVERIFY(shown(view, "buttonIcon"));
        click(view, button);
        QCOMPARE(clicks.count(), 1);
    }

    void longLabelShowsTwoLines()
    {
        QmlView view;
        // Six copies of the sentence are far more than two lines of a button 180 pixels wide can
        // hold, so the label must be cut.
        QVERIFY2(view.load(componentUrl("BrandElevatedButton"),
                           { { "label", QString("Continue to the next question of this very long paper ").repeated(6) },
                             { "fixedSize", QSizeF(180, 80) } }),
                 qPrintable(view.errors()));
        view.root()->setSize(QSizeF(180, 80));
        // Text may be laid out after the size is set, so this waits. The line count is read once
        // the label is known to be truncated, when it belongs to the finished layout.
        QTRY_VERIFY(view.find("buttonLabel")->property("truncated").toBool());
        QCOMPARE(view.find("buttonLabel")->property("lineCount").toInt(), 2);
    }

    void searchBar()
    {
        QmlView view;
        QJSEngine &engine = view.engine();
        engine.globalObject().setProperty("seenQueries", engine.newArray());
        // The matcher lowers the item but not the query, so "GEO" can match "Geometry" only if the
        // bar lowers the query first. It also notes each query it is given.
        const QJSValue matcher = engine.evaluate(
            "(function(item, query) { seenQueries.push(query); return item.toLowerCase().indexOf(query) >= 0 })");
        const QJSValue items = engine.evaluate("['Algebra', 'Biology', 'Geometry']");
        QVERIFY2(view.load(componentUrl("GenericSearchBar"),
                           { { "items", QVariant::fromValue(items) }, { "matcher", QVariant::fromValue(matcher) } }),
                 qPrintable(view.errors()));
        QSignalSpy results(view.root(), SIGNAL(result(QVariant)));
        // Reads the newest result; at least one signal must have come, as last() needs a list that
        // is not empty.
        auto lastResult = [&results] {
            QVariant value = results.last().first();
            // A script array may arrive wrapped as a QJSValue, which toStringList() cannot read;
            // it is turned into a plain list first.
            if (value.typeId() == qMetaTypeId<QJSValue>())
                value = value.value<QJSValue>().toVariant();
            return value.toStringList();
        };

        // A QML function with untyped parameters takes them as QVariant, so the argument must be
        // passed as one for the call to be found.
        QMetaObject::invokeMethod(view.root(), "setText", Q_ARG(QVariant, QStringLiteral("GEO")));
        QCOMPARE(lastResult(), QStringList { "Geometry" });
        const QStringList queries = engine.globalObject().property("seenQueries").toVariant().toStringList();
        // One call for each of the three items, all with the lowered query: setting the text
        // filters the list exactly once.
        QCOMPARE(queries, (QStringList { "geo", "geo", "geo" }));

        QMetaObject::invokeMethod(view.root(), "setText", Q_ARG(QVariant, QStringLiteral("zzz")));
        // No match must be reported as an empty list; without a signal the last result would still
        // be "Geometry".
        QCOMPARE(lastResult(), QStringList());

        QVERIFY(shown(view, "searchClear"));
        click(view, view.find<QQuickItem>("searchClear"));
        // Clearing reports the full list again, in its first order, and the clear button goes with
        // the text.
        QCOMPARE(lastResult(), (QStringList { "Algebra", "Biology", "Geometry" }));
        QVERIFY(!shown(view, "searchClear"));
    }

    // A drop-down opened on a page and the page closed: the entries of its list, which go after the
    // drop-down, write nothing to the error log (they once wrote four type errors each).
    void anOpenedDropDownLeavesQuietlyWithItsPage()
    {
        // Declared before the root, so the route exists when the root is built and is destroyed
        // after it.
        const TestRoutes routes(
            {}, { TestRoutes::viewOf(QStringLiteral("/drop-down"), "BrightPath.TestPages", "DropDownPage.qml") });
        RoutedRoot root;
        QVERIFY2(root.loaded(), qPrintable(root.view().errors()));
        // Page and list are held in QPointers, which turn null when the object is destroyed; that
        // is how their end is seen below. The drop-down itself is a plain pointer and must not be
        // used after the pop.
        QPointer<QQuickItem> page = Router::instance().push(QStringLiteral("/drop-down"));
        QVERIFY(page);
        auto *box = qobject_cast<QQuickItem *>(findDeep(page, QStringLiteral("pageDropDown")));
        QPointer<QQuickItem> list = openDropDownList(box);
        QVERIFY(list);
        QVERIFY(screenshots::saveLightAndDark(root.view(), QStringLiteral("drop_down_open")));
        // The learner picks an entry, which closes the list, then leaves the page.
        QQuickItem *entry = nullptr;
        // The assignment is inside the condition so that the search is repeated on each try, until
        // the list has an entry to show.
        QTRY_VERIFY((entry = firstListEntry(list)));
        QVERIFY(clickItem(entry));
        QTRY_VERIFY(!dropDownOpen(box));
        QCOMPARE(box->property("displayText").toString(), QStringLiteral("WAEC"));

        // Set after the picking and just before the page is left, so it judges the closing alone.
        // It holds until this test function ends.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("ComboBoxEntry|TypeError")));
        Router::instance().pop();
        QTRY_VERIFY(page.isNull());
        QTRY_VERIFY(list.isNull());
        // Both objects are gone by now; the events still posted are let through so that a late
        // warning falls inside this test.
        QVERIFY(waitPostedEvents());
    }

    void dropdownNeverReportsNull()
    {
        QmlView view;
        // Two entries have no value, one null and one undefined, with the usable one between them.
        const QJSValue items = view.engine().evaluate(
            "[{ value: null, label: 'None' }, { value: 'WAEC', label: 'WAEC' }, { value: undefined, label: 'Other' }]");
        QVERIFY2(view.load(componentUrl("OutlinedDropdownButton"),
                           { { "items", QVariant::fromValue(items) }, { "hint", "Exam body" } }),
                 qPrintable(view.errors()));
        // Nothing is chosen at the start: the hint is shown, not the label of the first entry.
        QCOMPARE(view.root()->property("displayText").toString(), QStringLiteral("Exam body"));
        QSignalSpy chosen(view.root(), SIGNAL(chosen(QVariant)));
        // The signal is raised directly, without opening the list. The entries without a value go
        // first, so a report for either of them would spoil the count of 1 or the first value.
        for (int index : { 0, 2, 1 })
            QMetaObject::invokeMethod(view.root(), "activated", Q_ARG(int, index));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.first().first().toString(), QStringLiteral("WAEC"));
    }

    // Views that leave the program do so through the link launcher.
    void linksFromViews_data()
    {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QVariantMap>("properties");
        // Names the item to click; "" stands for the component's root.
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("expected");
        // The expected links are made from the current branding, so these rows follow its phone
        // number and address instead of repeating them.
        const QString phone =
            QString::fromUtf8(UrlLauncher::phoneLink(CustomParam::instance().customerCarePhone()).toEncoded());
        const QString email = QString::fromUtf8(UrlLauncher::emailLink(CustomParam::instance().appEmail()).toEncoded());
        QTest::newRow("contact phone") << "ContactDetails" << QVariantMap { { "title", "Help" } } << "contactPhone"
                                       << phone;
        QTest::newRow("contact e-mail") << "ContactDetails" << QVariantMap { { "title", "Help" } } << "contactEmail"
                                        << email;
        QTest::newRow("advert") << "RosteraAd" << QVariantMap() << "rosteraLearnMore"
                                << "https://www.rostera.example/";
        QTest::newRow("video lesson") << "YoutubeButton"
                                      << QVariantMap { { "title", "Mathematics - Question 4" },
                                                       { "link", "https://www.youtube.example/watch?v=abc" } }
                                      << ""
                                      << "https://www.youtube.example/watch?v=abc";
    }
    void linksFromViews()
    {
        QFETCH(QString, component);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, pressed);
        QFETCH(QString, expected);
        // Set up before the view, so it is there when the click sends a link.
        RecordingLinkOpener opener;
        QmlView view;
        QVERIFY2(view.load(componentUrl(component), properties), qPrintable(view.errors()));
        // The root is the click target here and nothing lays it out, so it is given its implicit
        // size.
        if (pressed.isEmpty())
            view.root()->setSize(QSizeF(view.root()->implicitWidth(), view.root()->implicitHeight()));
        click(view, pressed.isEmpty() ? view.root() : view.find<QQuickItem>(pressed));
        // The whole list is compared, so a link sent twice fails as much as a wrong one.
        QCOMPARE(opener.sent(), QStringList { expected });
    }

    // The support card's rows stand in line: the phone's and the e-mail's icon, texts and copy
    // button at the same places, whatever the width.
    void contactRowsStandInLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1180;
        QTest::newRow("narrow") << 360;
    }
    void contactRowsStandInLine()
    {
        QFETCH(int, width);
        QmlView view;
        QVERIFY2(view.load(componentUrl("ContactDetails"), { { "title", "Need help? Talk to us" } }),
                 qPrintable(view.errors()));
        view.root()->setWidth(width);
        // The new width moves the parts, so positions are read after the layout has come to rest.
        QVERIFY(waitSettled(view.root()));
        auto *phone = view.find<QQuickItem>(QStringLiteral("contactPhone"));
        auto *email = view.find<QQuickItem>(QStringLiteral("contactEmail"));
        QVERIFY(phone && email);
        for (const char *part : { "contactLabel", "contactValue", "contactCopy" }) {
            // The same part names occur in both rows, so each search starts from its own row and
            // not from the view.
            QQuickItem *a = itemNamed(phone, QString::fromLatin1(part));
            QQuickItem *b = itemNamed(email, QString::fromLatin1(part));
            QVERIFY2(a && b, part);
            // An x inside the item's own parent says nothing about the other row; scene
            // coordinates can be compared.
            const qreal ax = a->mapToScene(QPointF(0, 0)).x();
            const qreal bx = b->mapToScene(QPointF(0, 0)).x();
            // Less than one pixel apart passes, which allows for fractions: 48 and 48.5 stand in
            // line, 48 and 49 do not.
            QVERIFY2(qAbs(ax - bx) < 1, qPrintable(QStringLiteral("%1 at %2 and %3").arg(part).arg(ax).arg(bx)));
        }
        // The width is part of the name, so the pictures of the two rows do not replace each
        // other.
        QVERIFY(screenshots::saveLightAndDark(view, QStringLiteral("contact_rows_%1").arg(width)));
    }

    // The two rows sit on either side of the limit: 700 pixels still give one column, 701 give
    // two.
    void advertBreakpoint_data()
    {
        QTest::addColumn<int>("available");
        QTest::addColumn<int>("columns");
        QTest::newRow("700 stacks") << 700 << 1;
        QTest::newRow("701 side by side") << 701 << 2;
    }
    void advertBreakpoint()
    {
        QFETCH(int, available);
        QFETCH(int, columns);
        QmlView view;
        QVERIFY2(view.load(componentUrl("RosteraAd")), qPrintable(view.errors()));
        // The window is a desktop window: 16 pixels of side space, 24 inside the card.
        view.root()->setWidth(available + 2 * 16 + 2 * 24);
        // For 700 the root is 700 + 32 + 48 = 780 wide. Checking the width left inside first shows
        // that the spaces assumed above are right, before the columns are judged.
        QCOMPARE(view.root()->property("availableWidth").toInt(), available);
        QCOMPARE(view.find("rosteraLayout")->property("columns").toInt(), columns);
    }
};

// Q_OBJECT is used in a .cpp file, so its generated .moc has to be included after the class.
BP_TEST_MAIN(TestSharedComponents)
#include "test_shared_components.moc"
