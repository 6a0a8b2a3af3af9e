// The bookmark list on its real page over a real user database: the newest 100 of this package and
// learner, deleting with the confirmation, the paper and topic of each row read once per page, a
// paper the reader no longer finds; and the search's question page that bookmarks.

#include "fixed_active_package.h"
#include "question_bank.h"
#include "prepare_test_support.h"
#include "focus_shown.h"
#include "qml_items.h"
#include "screenshots.h"
#include "test_registry.h"
#include "test_wait.h"

#include "../storage/database/db_test_support.h"
#include "core/dialogs/dialog_service.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "model/page_args/question_search_result.h"
#include "prepare/bookmarks/bookmark_list_controller.h"
#include "prepare/prepare_readers.h"
#include "prepare/search/search_question_preview_controller.h"
#include "prepare/study/route_argument.h"
#include "core/lists/row_list_model.h"
#include "storage/database/active_package.h"
#include "storage/practice/bookmarked_question_db.h"
#include "storage/users/active_user_service.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <optional>

using namespace banktest;

namespace {

// Builds a bookmark whose question number is the id modulo 1000, so 101005 shows as No 5 in its
// row. The leading digits follow the paper's id by habit only: paperId has to be passed as well
// when the paper is not 101. The session stored is "2019" whatever the paper, which lets a test
// tell a stored session from one that was read.
BookmarkedQuestion storedBookmark(qint64 questionId, qint64 courseId = 1, qint64 paperId = 101, qint64 examContent = 3)
{
    BookmarkedQuestion b(courseId == 1 ? QStringLiteral("CHEM") : QStringLiteral("PHY"), courseId, paperId, examContent,
                         QStringLiteral("<p>Question <b>%1</b></p>").arg(questionId), questionId, questionId % 1000);
    b.session = QStringLiteral("2019");
    return b;
}

// Finds the role by its name, as QML delegates do, so the tests need no role numbers. A name the
// model lacks gives role 0 from QHash::key, not an error.
QString bookmarkRowField(RowListModel *model, int row, const char *name)
{
    return model->data(model->index(row), model->roleNames().key(name)).toString();
}

}

// Before each test and each data row, init builds the database, learner, package, content and
// window anew, and cleanup takes them down again. The fields are pointers or an optional, so that
// cleanup can end each one at its own moment instead of leaving it to the order of declaration.
class TestBookmarkList : public QObject
{
    Q_OBJECT

    std::unique_ptr<dbtest::TempUserDb> _db;
    std::optional<FixedActivePackage> _activePackage;
    std::unique_ptr<QuestionBank<PrepareReaders>> _fixture;
    std::unique_ptr<QmlView> _root;

    // Opens the page through the router and gives its controller once loading has ended, or null
    // when another page came up or loading took over 10 s. Null stands in for QVERIFY, which can
    // only leave a void function, so callers check the result. A read that failed also counts as
    // ended. Only the list is waited for: the sessions and topics of the rows may arrive later,
    // and tests wait for those themselves.
    BookmarkListController *open()
    {
        Router::instance().push(QStringLiteral("/list-bookmarked-questions-page"));
        QQuickItem *page = Router::instance().currentItem();
        if (!page || page->objectName() != QLatin1String("listBookmarkedQuestionsPage"))
            return nullptr;
        auto *controller = page->property("controller").value<BookmarkListController *>();
        if (!QTest::qWaitFor([controller] { return !controller->loading(); }, 10000))
            return nullptr;
        return controller;
    }
    // Waits for the write, so bookmarks enter the database in the order they were stored, which
    // the newest-first checks depend on. The bookmark goes to the learner who is active at that
    // moment.
    void store(const BookmarkedQuestion &b) { awaitTask(BookmarkedQuestionDb().create(b)); }

private slots:
    void init()
    {
        _db = std::make_unique<dbtest::TempUserDb>();
        // The learner is set before a bookmark is stored or read, since both go by the active one.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        // Exam content 3 is the default of storedBookmark, so only a bookmark made with another id
        // falls outside the package.
        _activePackage.emplace(QList<int> { 3 });
        _fixture = std::make_unique<QuestionBank<PrepareReaders>>();
        Bank &bank = _fixture->bank;
        bank.courses = { course(1, "CHEM"), course(2, "PHY") };
        bank.papers[1] = { paper(101, 1, "2019"), paper(102, 1, "2020") };
        bank.papers[2] = { paper(201, 2, "2018") };
        Topic rates = topic(11, 1, QStringLiteral("Rates"));
        // A topic is matched by question and paper together: 101005 belongs to Rates in paper 101,
        // while 101006 is listed below under paper 999 and so does not match a bookmark from paper
        // 101.
        rates.question_ids = { QuestionIdentifier(101005, 101) };
        Topic salts = topic(12, 1, QStringLiteral("Salts"));
        salts.question_ids = { QuestionIdentifier(102007, 102), QuestionIdentifier(101006, 999) };
        bank.topics[1] = { rates, salts };
        _root = openAppRoot();
        QVERIFY(_root->root());
    }
    void cleanup()
    {
        // The view goes first, so that no page starts another read while the ones under way are
        // waited for.
        _root.reset();
        // The theme outlives the test, and rowsByKeys may have left it dark.
        Theme::instance().setModeName(QStringLiteral("light"));
        // Reads still under way end before their content goes, queued statements before the database.
        QTRY_COMPARE(_fixture->bank.underWay, 0);
        _fixture.reset();
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        _activePackage.reset();
        preparetest::drainDatabase(_db->db());
        _db.reset();
    }

    // The same state item serves an empty list and a failed read; here it must offer the study
    // coach and not a retry.
    void emptyList()
    {
        BookmarkListController *list = open();
        QVERIFY(list);
        QObject *state = findDeep(_root->root(), QStringLiteral("bookmarksState"));
        QVERIFY(state->property("visible").toBool());
        QCOMPARE(state->property("title").toString(), QStringLiteral("No bookmarked questions yet"));
        QCOMPARE(state->property("actionLabel").toString(), QStringLiteral("Ask Study Coach"));
        // Called on the controller, so this checks where the action leads and not the button
        // itself.
        list->openStudyCoach();
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/study-coach"));
    }

    // A read that fails (no active learner) shows the shared error with "Try again", which reads
    // the list again.
    void aFailedReadOffersTryAgain()
    {
        // Stored while the learner is still set; clearing the learner afterwards is what makes the
        // page's read fail.
        store(storedBookmark(101005));
        ActiveUserService::instance().setLocalUserId(std::nullopt);
        BookmarkListController *list = open();
        QVERIFY(list);
        QVERIFY(!list->errorText().isEmpty());
        auto *state = qobject_cast<QQuickItem *>(findDeep(_root->root(), QStringLiteral("bookmarksState")));
        QVERIFY(state && state->isVisible());
        QCOMPARE(state->property("actionLabel").toString(), QStringLiteral("Try again"));
        if (screenshots::wanted())
            QVERIFY(screenshots::saveLightAndDark(*_root, QStringLiteral("bookmarks_error")));
        // The learner has to be back before the click, otherwise the second read would fail like
        // the first.
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        QQuickItem *tryAgain = itemNamed(state, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly);
        QVERIFY(tryAgain);
        QVERIFY(clickItem(tryAgain));
        QTRY_COMPARE(list->bookmarks()->count(), 1);
        QVERIFY(list->errorText().isEmpty());
        QTRY_VERIFY(!state->isVisible());
    }

    void newestHundredOfThisPackageAndLearner()
    {
        // Ids rise with the order of storing, from 101001 to 101120. The newest 100 therefore run
        // from 101120 down to 101021, and the 20 oldest are left out.
        for (int i = 1; i <= 120; ++i)
            store(storedBookmark(101000 + i));
        store(storedBookmark(401001, 1, 101, 4)); // another package's exam content
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_b"));
        store(storedBookmark(101500)); // another learner
        ActiveUserService::instance().setLocalUserId(QStringLiteral("usr_a"));
        BookmarkListController *list = open();
        QVERIFY(list);
        QCOMPARE(int(list->list().size()), 100);
        QCOMPARE(list->list().front().question_id, 101120);
        QCOMPARE(list->list().back().question_id, 101021);
        QCOMPARE(list->bookmarks()->count(), 100);
    }

    void rowsShowPaperAndTopic()
    {
        // Stored from oldest to newest, so the rows come out reversed: 101005 is row 4 and 109001
        // is row 0.
        store(storedBookmark(101005));
        store(storedBookmark(102007, 1, 102));
        store(storedBookmark(101006)); // listed by a topic under another paper: no topic
        store(storedBookmark(201001, 2, 201));
        store(storedBookmark(109001, 1, 109)); // the reader no longer finds its paper
        BookmarkListController *list = open();
        QVERIFY(list);
        RowListModel *rows = list->bookmarks();
        // Newest first.
        QTRY_COMPARE(bookmarkRowField(rows, 4, "title"), QStringLiteral("CHEM - 2019 - No 5"));
        QTRY_COMPARE(bookmarkRowField(rows, 4, "topic"), QStringLiteral("Rates"));
        QTRY_COMPARE(bookmarkRowField(rows, 3, "title"), QStringLiteral("CHEM - 2020 - No 7"));
        QTRY_COMPARE(bookmarkRowField(rows, 3, "topic"), QStringLiteral("Salts"));
        // An empty topic would also pass before the topics were read, so this check stands after
        // the waits on rows 4 and 3, which need the topics of the same subject.
        QCOMPARE(bookmarkRowField(rows, 2, "topic"), QString());
        QTRY_COMPARE(bookmarkRowField(rows, 1, "title"), QStringLiteral("PHY - 2018 - No 1"));
        // The bookmark stored "2019", yet the session stays blank: the title takes it from the
        // paper as read, and paper 109 is not in the bank.
        QCOMPARE(bookmarkRowField(rows, 0, "title"), QStringLiteral("CHEM -  - No 1"));
        // The stored text has paragraph and bold markup, which the row drops.
        QCOMPARE(bookmarkRowField(rows, 0, "question"), QStringLiteral("Question 109001"));
        // Each row shows when it was bookmarked, as stored.
        const QString created = bookmarkRowField(rows, 0, "createdAt");
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(created).hasMatch(),
            qPrintable(created));
        // Each try looks the row up again, as the view may build it some time after the model has
        // its data.
        QQuickItem *firstRow = nullptr;
        QTRY_VERIFY(
            (firstRow = itemNamed(_root->root(), QStringLiteral("bookmarkRow_0"), ItemVisibility::VisibleOnly)));
        QQuickItem *createdLabel =
            itemNamed(firstRow, QStringLiteral("bookmarkCreatedAt"), ItemVisibility::VisibleOnly);
        QVERIFY(createdLabel);
        QCOMPARE(createdLabel->property("text").toString(), created);
        // The subject's topics were read once for its four rows, each paper once (paper 101 serves two rows); nothing again on
        // a refresh.
        const Bank &bank = _fixture->bank;
        QCOMPARE(int(bank.calls.count(QStringLiteral("topics 1"))), 1);
        QCOMPARE(int(bank.calls.count(QStringLiteral("topics 2"))), 1);
        // Papers 101, 102 and 109 each cause one listing of subject 1, so three bookmarked papers
        // give three calls.
        QCOMPARE(int(bank.calls.count(QStringLiteral("papers 1"))), 3);
        // The app bar's refresh button reads the list again.
        QSignalSpy refreshed(list, &BookmarkListController::refreshed);
        QQuickItem *refresh = nullptr;
        QTRY_VERIFY(
            (refresh = itemNamed(_root->root(), QStringLiteral("refreshBookmarks"), ItemVisibility::VisibleOnly)));
        QVERIFY(clickItem(refresh));
        // A read that ends before the database call is awaited comes back before the click returns:
        // count the signal rather than wait for one after the click.
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 10000);
        // What the refreshed list reads again (the paper that was not found) has been read.
        QTRY_COMPARE(bank.underWay, 0);
        // Still 1 after the refresh: topics and papers that were found are kept, so row 4 has its
        // topic without another read.
        QCOMPARE(int(bank.calls.count(QStringLiteral("topics 1"))), 1);
        QCOMPARE(int(bank.calls.count(QStringLiteral("papers 2"))), 1);
        QCOMPARE(bookmarkRowField(rows, 4, "topic"), QStringLiteral("Rates"));
    }

    void deleteWithConfirmation()
    {
        // The second one stored is the newest, so it is row 0, and its delete button is the one
        // findDeep meets first: the dialog asks about question 6.
        store(storedBookmark(101005));
        store(storedBookmark(101006));
        BookmarkListController *list = open();
        QVERIFY(list);
        // The question names the paper's session, as the row's title does once the paper is read.
        QTRY_COMPARE(bookmarkRowField(list->bookmarks(), 0, "title"), QStringLiteral("CHEM - 2019 - No 6"));
        QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("removeBookmark")));
        // Cancelled: nothing changes.
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("removeBookmark")), "clicked");
        QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("dialogCancel")));
        QCOMPARE(findDeep(_root->root(), QStringLiteral("confirmDialog"))->property("title").toString(),
                 QStringLiteral("Delete bookmarked question?"));
        QCOMPARE(findDeep(_root->root(), QStringLiteral("dialogMessage"))->property("text").toString(),
                 QStringLiteral("Remove CHEM - 2019 - Question 6 from your bookmarks?"));
        QCOMPARE(findDeep(_root->root(), QStringLiteral("dialogContinue"))->property("text").toString(),
                 QStringLiteral("Delete bookmark"));
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("dialogCancel")), "clicked");
        // Waits until the dialog is gone, so that the next lookup by name cannot find the closed
        // one.
        QTRY_VERIFY(!findDeep(_root->root(), QStringLiteral("confirmDialog")));
        QCOMPARE(int(list->list().size()), 2);
        // Return at once: the dialog opens with the focus on its cancel button, nothing changes.
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("removeBookmark")), "clicked");
        QQuickItem *cancel = nullptr;
        QTRY_VERIFY((cancel = qobject_cast<QQuickItem *>(findDeep(_root->root(), QStringLiteral("dialogCancel")))));
        // The key goes to whatever has the focus, so it is pressed only once the cancel button has
        // it.
        QTRY_VERIFY(cancel->hasActiveFocus());
        QTest::keyClick(&_root->window(), Qt::Key_Return);
        QTRY_VERIFY(!findDeep(_root->root(), QStringLiteral("confirmDialog")));
        QCOMPARE(int(list->list().size()), 2);
        // Confirmed: deleted, the list read again, the message shown.
        QSignalSpy refreshed(list, &BookmarkListController::refreshed);
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("removeBookmark")), "clicked");
        QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("dialogContinue")));
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("dialogContinue")), "clicked");
        // The signal comes after the list was read again, which is why the checks of the list
        // below need no wait.
        QTRY_COMPARE_WITH_TIMEOUT(refreshed.count(), 1, 5000);
        QCOMPARE(int(list->list().size()), 1);
        QCOMPARE(list->list().front().question_id, 101005);
        QTRY_COMPARE(MessageService::instance().lastMessage().value("message").toString(),
                     QStringLiteral("Record deleted successfully"));
    }

    // The delete question names the session the row's title shows, the paper's as read, whatever
    // the bookmark stored: a bookmark made in an exam stores none.
    void deleteNamesTheTitlesSession_data()
    {
        // Two columns, because a bookmark without a session and one with an empty session are
        // different cases, which a text column alone would blur.
        QTest::addColumn<bool>("storesOne");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no session stored") << false << QString();
        QTest::newRow("an empty session stored") << true << QString();
        // 2017 differs from the paper's 2019, so this row shows which of the two the title and the
        // question take.
        QTest::newRow("another session stored") << true << QStringLiteral("2017");
    }
    void deleteNamesTheTitlesSession()
    {
        QFETCH(bool, storesOne);
        QFETCH(QString, stored);
        BookmarkedQuestion bookmark = storedBookmark(101006);
        bookmark.session = storesOne ? std::optional<QString>(stored) : std::nullopt;
        store(bookmark);
        BookmarkListController *list = open();
        QVERIFY(list);
        // The session is known once the paper has been read; opening the dialog before that would
        // race with the read.
        QTRY_COMPARE(bookmarkRowField(list->bookmarks(), 0, "title"), QStringLiteral("CHEM - 2019 - No 6"));
        QQuickItem *remove = nullptr;
        QTRY_VERIFY((remove = itemNamed(_root->root(), QStringLiteral("removeBookmark"), ItemVisibility::VisibleOnly)));
        QVERIFY(clickItem(remove));
        QObject *message = nullptr;
        QTRY_VERIFY((message = findDeep(_root->root(), QStringLiteral("dialogMessage"))));
        QCOMPARE(message->property("text").toString(),
                 QStringLiteral("Remove CHEM - 2019 - Question 6 from your bookmarks?"));
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("dialogCancel")), "clicked");
        QTRY_VERIFY(!findDeep(_root->root(), QStringLiteral("confirmDialog")));
    }

    void openingARow()
    {
        store(storedBookmark(101005));
        BookmarkListController *list = open();
        QVERIFY(list);
        // The route's argument holds the bookmark itself, and not just its row or id.
        list->open(0);
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/preview-bookmarked-question-page"));
        const auto opened = routeArgument<BookmarkedQuestion>(preparetest::topArgument());
        QVERIFY(opened);
        QCOMPARE(opened->question_id, 101005);
    }

    // The rows by the keys alone, in a window too low for them all: Tab (or Shift+Tab from the end)
    // reaches every row and its delete button on the way, each in view and showing its focus at
    // 3:1; Space or Return on the fourth row opens its question, and on its delete button asks the
    // delete question (not the question around it).
    void rowsByKeys_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("backwards");
        QTest::newRow("row, Space") << "light" << QSize(600, 420) << "bookmarkRow" << int(Qt::Key_Space) << false;
        QTest::newRow("row, dark, Return")
            << "dark" << QSize(1280, 420) << "bookmarkRow" << int(Qt::Key_Return) << false;
        QTest::newRow("row, dark, Shift+Tab, Enter")
            << "dark" << QSize(420, 520) << "bookmarkRow" << int(Qt::Key_Enter) << true;
        QTest::newRow("delete button, Return")
            << "light" << QSize(1280, 420) << "removeBookmark" << int(Qt::Key_Return) << false;
        QTest::newRow("delete button, dark, Space")
            << "dark" << QSize(600, 420) << "removeBookmark" << int(Qt::Key_Space) << true;
    }
    void rowsByKeys()
    {
        QFETCH(QString, mode);
        QFETCH(QSize, size);
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(bool, backwards);
        for (qint64 id = 101001; id <= 101005; ++id)
            store(storedBookmark(id));
        // Set before the page opens, so that it is laid out in this mode and size from the start.
        Theme::instance().setModeName(mode);
        _root->window().resize(size);
        _root->root()->setSize(QSizeF(size));
        BookmarkListController *list = open();
        QVERIFY(list);
        QTRY_COMPARE(int(list->list().size()), 5);
        QTRY_VERIFY(itemNamed(_root->root(), QStringLiteral("bookmarkRow_0"), ItemVisibility::VisibleOnly));
        // Climbs from the focused item to the row around it, so that a row and the delete button
        // inside it give the same index. The result is -1 when the focus is outside the rows.
        const auto rowOf = [](QQuickItem *item) {
            for (; item; item = item->parentItem()) {
                if (item->objectName().startsWith(QLatin1String("bookmarkRow_")))
                    return item->property("index").toInt();
            }
            return -1;
        };
        // Tells a row from the delete button inside it, as both are stops of the walk; other items
        // give an empty text. The result is spelled like the target column, so the two can be
        // compared directly.
        const auto kindOf = [](QQuickItem *focused) {
            const QString name = focused->objectName();
            return name == QLatin1String("removeBookmark")       ? name
                : name.startsWith(QLatin1String("bookmarkRow_")) ? QStringLiteral("bookmarkRow")
                                                                 : QString();
        };
        // The first function names each stop, such as "bookmarkRow 2", or gives an empty text for
        // focus outside the rows. The second is true at the wanted kind in the row with index 3,
        // which is the fourth. The key below relies on the focus resting there.
        const FocusWalk walk = tabShowingFocus(
            _root->window(),
            [&](QQuickItem *focused) {
                const QString kind = kindOf(focused);
                return kind.isEmpty() ? kind : QStringLiteral("%1 %2").arg(kind).arg(rowOf(focused));
            },
            [&](QQuickItem *focused) { return kindOf(focused) == target && rowOf(focused) == 3; }, 40, backwards);
        QVERIFY2(walk.fault().isEmpty(), qPrintable(walk.fault()));
        // Target, mode and width together differ for each row of the table, so no picture
        // overwrites another; one is bookmark_focus_bookmarkRow_light_600.png.
        QVERIFY(screenshots::save(*_root,
                                  QStringLiteral("bookmark_focus_%1_%2_%3.png").arg(target, mode).arg(size.width())));
        // Read before the key is pressed. With five bookmarks, newest first, index 3 holds 101002.
        const qint64 fourth = list->list().at(3).question_id;
        QTest::keyClick(&_root->window(), Qt::Key(key));
        if (target == QLatin1String("bookmarkRow")) {
            QTRY_COMPARE(Router::instance().currentRouteName(), QStringLiteral("/preview-bookmarked-question-page"));
            const auto opened = routeArgument<BookmarkedQuestion>(preparetest::topArgument());
            QVERIFY(opened);
            QCOMPARE(opened->question_id, fourth);
        } else {
            QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("dialogCancel")));
            // The route is still the list's: the button took the key, and the row around it did
            // not open as well.
            QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/list-bookmarked-questions-page"));
            // Escape must close the dialog like a cancel, so all five bookmarks stay.
            QTest::keyClick(&_root->window(), Qt::Key_Escape);
            QTRY_VERIFY(!findDeep(_root->root(), QStringLiteral("confirmDialog")));
            QCOMPARE(int(list->list().size()), 5);
        }
    }

    void bookmarkFromTheSearch()
    {
        // Made by hand in place of a search run, with the course, paper and exam content that the
        // bookmark must take over.
        auto hit = std::make_shared<QuestionSearchResult>(QuestionSearchResult {
            QuestionSearchResultType::question, 3, course(1, "CHEM"), paper(101, 1, "2019"),
            question(101009, 101, 9, QStringLiteral("<p>Zinc</p>")), std::nullopt,
            QStringLiteral("CHEM - 2019 - No. 9"), QStringLiteral("CHEM title"), QStringLiteral("Zinc") });
        Router::instance().push(QStringLiteral("/search-question-preview-page"), QVariant::fromValue(hit));
        QQuickItem *page = Router::instance().currentItem();
        QVERIFY(page && page->objectName() == QLatin1String("searchQuestionPreviewPage"));
        QCOMPARE(page->property("subtitle").toString(), QStringLiteral("CHEM 2019"));
        // The question read-only, by the exam engine's preview.
        QObject *header = findDeep(page, QStringLiteral("previewHeader"));
        QVERIFY(header);
        QTRY_COMPARE(header->property("text").toString(), QStringLiteral("CHEM - 2019"));
        QCOMPARE(findDeep(page, QStringLiteral("previewNumber"))->property("text").toString(),
                 QStringLiteral("Question 9"));
        auto *preview = page->property("controller").value<SearchQuestionPreviewController *>();
        QSignalSpy done(preview, &SearchQuestionPreviewController::bookmarked);
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("bookmarkQuestion")), "clicked");
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
        QCOMPARE(done.last().first().toString(), QStringLiteral("Question bookmarked successfully"));
        // The second attempt goes straight to the controller. It also ends in the bookmarked
        // signal, but with another message and without storing anything.
        preview->bookmark();
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 5000);
        QCOMPARE(done.last().first().toString(), QStringLiteral("This question has already been bookmarked"));
        // Read back from the database, to show that the second try added no record and that paper,
        // session and exam content came from the search result.
        const std::vector<BookmarkedQuestion> stored = awaitTask(BookmarkedQuestionDb().fetchAll());
        QCOMPARE(int(stored.size()), 1);
        QCOMPARE(stored.front().course_session_id, 101);
        QCOMPARE(stored.front().session.value_or(QString()), QStringLiteral("2019"));
        QCOMPARE(stored.front().exam_content_id, 3);
        // "Report question" opens the report for this question.
        QMetaObject::invokeMethod(findDeep(_root->root(), QStringLiteral("reportQuestion")), "clicked");
        // Either sign will do: the dialog found in the view, or one dialog counted as open by the
        // service.
        QTRY_VERIFY(findDeep(_root->root(), QStringLiteral("errorReportDialog"))
                    || DialogService::instance().openCount() == 1);
    }
};

BP_TEST_MAIN(TestBookmarkList)
#include "test_bookmark_list.moc"
