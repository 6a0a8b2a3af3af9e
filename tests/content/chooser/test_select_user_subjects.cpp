/*
 * Checks the choosing of subjects from both ends: through the dialog, with clicks and keys, and
 * through a bare controller. A test first installs a fake reader of courses as the controller's
 * default source, then opens the dialog or loads the controller, toggles rows, and compares the
 * choice that comes back with the one it passed in. A choice pairs subject keys with their codes,
 * and a key the reader does not list has to pass through untouched. The default source is static,
 * so it must be set before the dialog or controller needs it, and it is cleared again after each
 * test.
 */
#include "qml_items.h"
#include "app_root.h"
#include "key_walk.h"
#include "await_task.h"
#include "dialog_host_view.h"
#include "content/chooser/select_user_subjects_controller.h"
#include "core/dialogs/dialog_service.h"
#include "model/content/course.h"
#include "screenshots.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorotimer.h>

// The subject chooser of one exam content: its dialog, shown through the application's dialog
// host, and its controller on its own.
class TestSelectUserSubjects : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogHostView> _view;

private slots:
    void init()
    {
        // A fresh host for each test, so that a dialog left open by a failed test cannot be the
        // top one in the next.
        _view = std::make_unique<DialogHostView>();
        QVERIFY2(_view->loadHost(), qPrintable(_view->errors()));
    }
    void cleanup()
    {
        _view.reset();
        // The source outlives the test function, while a reader may hold a reference to one of its
        // locals (see failedReadOffersTryAgain), so it must not stay installed. The view goes
        // first, and with it the dialogs that could still ask for subjects.
        SelectUserSubjectsController::setDefaultSources({});
    }

    void subjectChooserEditsACopy()
    {
        // Courses come back for content 5 alone. If the dialog passed on another id, the list
        // would be empty and the clicks on the rows below would fail.
        SelectUserSubjectsController::setDefaultSources({ [](qint64 examContentId) -> QCoro::Task<std::vector<Course>> {
            if (examContentId != 5)
                co_return std::vector<Course> {};
            co_return std::vector<Course> { Course(12, QStringLiteral("MTH")), Course(3, QStringLiteral("ENG")) };
        } });
        // One key of each kind: 7 is missing from the reader's list, so no row can change it,
        // while 3 is listed and starts out ticked.
        const SubjectChoices given { { "7", "BIO" }, { "3", "ENG" } };

        // Dismissed after toggles: nothing comes back, the caller's map is as it was.
        QCoro::Task<std::optional<SubjectChoices>> dismissed = showSelectUserSubjectsDialog(given, 5);
        // The id is read straight after the call, without awaiting the task: the dialog has to be
        // open by the time the call hands its task back.
        int id = DialogService::instance().topId();
        QVERIFY(clickItem(_view->item(id, QStringLiteral("subjectRow_12"))));
        QVERIFY(clickItem(_view->item(id, QStringLiteral("subjectRow_3"))));
        QTest::keyClick(&_view->window(), Qt::Key_Escape);
        // Escape gives an empty optional, which a caller can tell from a submitted choice that
        // happens to hold no subjects.
        QCOMPARE(awaitTask(std::move(dismissed)), std::optional<SubjectChoices>());
        QCOMPARE(given, (SubjectChoices { { "7", "BIO" }, { "3", "ENG" } }));

        // Submitted: the unlisted key 7 survives, 12 is added under the key "12", 3 removed.
        QCoro::Task<std::optional<SubjectChoices>> submitted = showSelectUserSubjectsDialog(given, 5);
        id = DialogService::instance().topId();
        QQuickItem *row = _view->item(id, QStringLiteral("subjectRow_12"));
        QTRY_VERIFY(row);
        QVERIFY(clickItem(row));
        QVERIFY(clickItem(_view->item(id, QStringLiteral("subjectRow_3"))));
        QVERIFY(clickItem(_view->item(id, QStringLiteral("subjectsSubmit"))));
        QCOMPARE(awaitTask(std::move(submitted)),
                 std::optional<SubjectChoices>(SubjectChoices { { "7", "BIO" }, { "12", "MTH" } }));
    }

    // The chooser by the keys alone, in the program's root view: Tab goes through the subjects
    // (each showing its focus) to Submit and round again; Space ticks a subject; Submit takes Space,
    // Return and Enter alike.
    void subjectsByTheKeys_data()
    {
        // The key travels as an int and is cast back to Qt::Key at the click, so the column needs
        // no metatype of its own.
        QTest::addColumn<int>("submitKey");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void subjectsByTheKeys()
    {
        QFETCH(int, submitKey);
        // The host from init() is closed first, because the application root opened below brings
        // its own "dialogHost", and the dialog must appear in that one.
        _view.reset();
        SelectUserSubjectsController::setDefaultSources({ [](qint64) -> QCoro::Task<std::vector<Course>> {
            co_return std::vector<Course> { Course(12, QStringLiteral("MTH")), Course(3, QStringLiteral("ENG")) };
        } });
        std::unique_ptr<QmlView> root = openAppRoot(QSize(800, 600));
        QVERIFY(root->root());
        const SubjectChoices given { { "3", "ENG" } };
        QCoro::Task<std::optional<SubjectChoices>> chosen = showSelectUserSubjectsDialog(given, 5);
        QObject *host = root->find(QStringLiteral("dialogHost"));
        QQuickItem *mathematics =
            hostedDialogItem(host, DialogService::instance().topId(), QStringLiteral("subjectRow_12"));
        QVERIFY(mathematics);
        QQuickWindow &window = root->window();
        QVERIFY2(tabToNamed(window, QStringLiteral("subjectRow_12"), 6), "Tab never reaches the first subject");
        QVERIFY(focusRingShown(mathematics));
        // Ticks 12, which was not in the given choice. Row 3 is only passed over by Tab and gets
        // no key, so it must still be in the result.
        QTest::keyClick(&window, Qt::Key_Space);
        QVERIFY2(tabToNamed(window, QStringLiteral("subjectRow_3"), 6), "Tab never reaches the second subject");
        QVERIFY2(tabToNamed(window, QStringLiteral("subjectsSubmit"), 6), "Tab never reaches Submit");
        // Going round brings the focus back to the ticked row 12. Were focus alone enough to
        // toggle a row, 12 would drop out of the submitted choice.
        QVERIFY2(tabToNamed(window, QStringLiteral("subjectRow_12"), 6), "Tab does not go round from Submit");
        QVERIFY(tabToNamed(window, QStringLiteral("subjectsSubmit"), 6));
        QTest::keyClick(&window, Qt::Key(submitKey));
        QCOMPARE(awaitTask(std::move(chosen)),
                 std::optional<SubjectChoices>(SubjectChoices { { "3", "ENG" }, { "12", "MTH" } }));
    }

    void subjectToggles_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<SubjectChoices>("expected");
        // Rows are positions in the reader's list, not keys: row 0 is course 12 and row 1 is
        // course 3. Key 7 has no row, so it stands in each expected choice.
        const SubjectChoices given { { "7", "BIO" }, { "3", "ENG" } };
        QTest::newRow("double toggle changes nothing") << QList<int> { 0, 0 } << given;
        QTest::newRow("add 12 under the key 12")
            << QList<int> { 0 } << SubjectChoices { { "7", "BIO" }, { "3", "ENG" }, { "12", "MTH" } };
        QTest::newRow("remove a chosen subject") << QList<int> { 1 } << SubjectChoices { { "7", "BIO" } };
        // Row 1 takes 3 out, the first 0 puts 12 in and the second takes it out again, which
        // leaves only the unlisted 7.
        QTest::newRow("none may remain of the listed") << QList<int> { 1, 0, 0 } << SubjectChoices { { "7", "BIO" } };
    }
    void subjectToggles()
    {
        QFETCH(QList<int>, rows);
        QFETCH(SubjectChoices, expected);
        SelectUserSubjectsController::setDefaultSources({ [](qint64) -> QCoro::Task<std::vector<Course>> {
            co_return std::vector<Course> { Course(12, QStringLiteral("MTH")), Course(3, QStringLiteral("ENG")) };
        } });
        SelectUserSubjectsController chooser;
        chooser.setSelection({ { "7", "BIO" }, { "3", "ENG" } });
        // The load must finish before the toggles, since a row number means nothing until the
        // courses are there.
        awaitTask(chooser.load());
        QCOMPARE(chooser.courses()->rowCount(), 2);
        for (int row : rows)
            chooser.toggle(row);
        QCOMPARE(chooser.selection(), expected);
    }

    // A reader without subjects leaves an empty list that is the answer; a failing one leaves no
    // list but its text, and the choice as it was.
    void noSubjects_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("no subjects") << false;
        QTest::newRow("failed read") << true;
    }
    void noSubjects()
    {
        QFETCH(bool, failing);
        SelectUserSubjectsController::setDefaultSources({ [failing](qint64) -> QCoro::Task<std::vector<Course>> {
            // A throw inside a coroutine does not leave the call: the task keeps the exception and
            // gives it to whoever awaits it, here the controller's load.
            if (failing)
                throw std::runtime_error("unreadable");
            co_return std::vector<Course> {};
        } });
        SelectUserSubjectsController chooser;
        chooser.setSelection({ { "7", "BIO" } });
        awaitTask(chooser.load());
        // Both cases end with zero rows, so only this flag and the error text tell an empty answer
        // from a failed read.
        QCOMPARE(chooser.courses()->loaded(), !failing);
        QCOMPARE(chooser.courses()->rowCount(), 0);
        QCOMPARE(chooser.errorText(), failing ? SelectUserSubjectsController::failedText : QString());
        QCOMPARE(chooser.selection(), (SubjectChoices { { "7", "BIO" } }));
    }

    // The dialog shows a failed read with its text and "Try again" (never as an empty list);
    // "Try again" reads the subjects again, and the learner goes on choosing.
    void failedReadOffersTryAgain()
    {
        bool failing = true;
        SelectUserSubjectsController::setDefaultSources({ [&failing](qint64) -> QCoro::Task<std::vector<Course>> {
            // The flag is copied before the first suspension, so each read has its outcome fixed
            // when it starts. Setting it to false later changes the next read, not one already
            // waiting.
            const bool fails = failing;
            // The short sleep makes the read end after the dialog has opened, so the error has to
            // replace the loading state in a dialog already on show.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
            if (fails)
                throw std::runtime_error("unreadable");
            co_return std::vector<Course> { Course(12, QStringLiteral("MTH")), Course(3, QStringLiteral("ENG")) };
        } });
        QCoro::Task<std::optional<SubjectChoices>> shown = showSelectUserSubjectsDialog({ { "3", "ENG" } }, 5);
        const int id = DialogService::instance().topId();
        QQuickItem *error = _view->item(id, QStringLiteral("subjectsError"));
        QVERIFY(error);
        // The error item is there from the start and only its visibility changes, hence one lookup
        // and then a wait.
        QTRY_VERIFY(error->isVisible());
        QCOMPARE(error->property("title").toString(), SelectUserSubjectsController::failedText);
        QVERIFY(!_view->item(id, QStringLiteral("subjectsLoading"))->isVisible());
        QVERIFY(screenshots::saveLightAndDark(*_view, QStringLiteral("subject_chooser_failed")));

        // Must come before the click, as the new read copies the flag as soon as it begins.
        failing = false;
        QVERIFY(clickItem(itemNamed(error, QStringLiteral("emptyAction"), ItemVisibility::VisibleOnly)));
        QQuickItem *row = nullptr;
        // The dialog stands on the window's overlay, not below the host's root item.
        QTRY_VERIFY((row = itemNamed(_view->window().contentItem(), QStringLiteral("subjectRow_12"),
                                     ItemVisibility::VisibleOnly)));
        QVERIFY(!error->isVisible());
        QVERIFY(clickItem(row));
        QVERIFY(clickItem(_view->item(id, QStringLiteral("subjectsSubmit"))));
        // The 3 given at the start is still there after the failed read and the second one, and
        // the click added 12.
        QCOMPARE(awaitTask(std::move(shown)),
                 std::optional<SubjectChoices>(SubjectChoices { { "3", "ENG" }, { "12", "MTH" } }));
    }
};

// The class has Q_OBJECT but lives in a .cpp file, so the generated .moc has to be included after
// its definition or the program does not link.
BP_TEST_MAIN(TestSelectUserSubjects)
#include "test_select_user_subjects.moc"
