/*
 * Opens dialogs through the dialog and message services in a real window, then answers them with
 * clicks and keys. A typical test starts show() or confirm() without awaiting it, takes the new
 * dialog's id from topId(), waits for its items with shownItem(), acts on them and only then
 * awaits the result. That result is true for continue, false for cancel and empty when the dialog
 * closed without an answer. ActionLog is handed to the dialogs as JavaScript callbacks and records
 * which of them ran. The view is rebuilt for each test, whereas the services are shared instances.
 */
#include "qml_items.h"
#include "await_task.h"
#include "dialog_host_view.h"
#include "core/dialogs/dialog_service.h"
#include "core/theme/app_theme.h"
#include "core/util/message_service.h"
#include "screenshots.h"
#include "test_registry.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

namespace {

const QString MessageUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/MessageDialog.qml");
const QString ConfirmUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/ConfirmDialog.qml");

// What the dialogs' actions did, and what the service looked like when they ran.
class ActionLog : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    // Stays -1 if no action ran, which can't be mistaken for the 0 that means an action ran with
    // no dialog open.
    int openWhenRun = -1;
    // Starts as true, the failing value, so the test passes only if record() really ran and found
    // the first dialog closed.
    bool firstOpenWhenRun = true;
    // The test must fill this in before it clicks, because record() looks the id up while the
    // action runs.
    int first = -1;
    bool openSecond = false;
    int second = -1;

    Q_INVOKABLE void record(const QString &name)
    {
        calls.append(name);
        // Both readings are taken before the second dialog opens. Taken afterwards, openWhenRun
        // would count that dialog and be 1 instead of 0.
        openWhenRun = DialogService::instance().openCount();
        firstOpenWhenRun = DialogService::instance().isOpen(first);
        if (openSecond)
            second = DialogService::instance().openFor(ConfirmUrl,
                                                       { { QStringLiteral("title"), QStringLiteral("Second") } });
    }
};

}

class TestDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogHostView> _view;

    QJSValue action(ActionLog &log, const QString &name)
    {
        // The log is a local variable of the test. Without C++ ownership the engine's garbage
        // collector could try to delete an object that lives on the stack.
        QJSEngine::setObjectOwnership(&log, QJSEngine::CppOwnership);
        // The outer parentheses make this an expression, so evaluate() returns the factory
        // function. Calling it binds log and name in a closure, and the dialog gets a function
        // that takes no arguments.
        QJSValue factory = _view->engine().evaluate(
            QStringLiteral("(function(log, name) { return function() { log.record(name) } })"));
        return factory.call({ _view->engine().newQObject(&log), name });
    }

    // The dialog's item of that name, once the dialog has opened (its entrance over, laid out in
    // its window); nullptr when it never opens or has no such item. The first dialog of a window
    // (under X, one just mapped, its first frames drawn by a loaded machine) may take longer to
    // open than the few seconds the dialog host's own lookup gives it: it gets the time any other
    // wait of the tests gets.
    QQuickItem *shownItem(int id, const QString &name)
    {
        // The dialog may be destroyed while the wait runs the event loop. The QPointer then turns
        // null, which ends the wait at once instead of reading a dead object or using up the 20
        // seconds.
        const QPointer<QObject> shown = _view->dialog(id);
        if (!shown || !QTest::qWaitFor([&shown] { return !shown || shown->property("opened").toBool(); }, 20000))
            return nullptr;
        return _view->item(id, name);
    }

private slots:
    void init()
    {
        // A new view also means a new JavaScript engine, so the callbacks made by action() belong
        // to one test and must not be kept beyond it.
        _view = std::make_unique<DialogHostView>();
        QVERIFY2(_view->loadHost(), qPrintable(_view->errors()));
    }
    void cleanup() { _view.reset(); }

    // The continue action runs once the dialog has gone: a dialog it opens sits over the page.
    void continueRunsAfterTheClose()
    {
        ActionLog log;
        log.openSecond = true;
        // The task is kept and not awaited yet: it finishes only when the dialog closes, and the
        // click that closes it comes further down. The dialog is already registered when show()
        // returns, so topId() can be read straight away.
        QCoro::Task<std::optional<bool>> shown = DialogService::instance().show(
            MessageUrl,
            { { QStringLiteral("title"), QStringLiteral("Saved") },
              { QStringLiteral("message"), QStringLiteral("Your result was saved.") },
              { QStringLiteral("continueAction"), QVariant::fromValue(action(log, QStringLiteral("continue"))) } });
        log.first = DialogService::instance().topId();
        QPointer<QObject> first = _view->dialog(log.first);
        QVERIFY(clickItem(shownItem(log.first, QStringLiteral("dialogContinue"))));

        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>(true));
        QCOMPARE(log.calls, QStringList { "continue" });
        // Zero shows that the first dialog had left the service and the second had not yet been
        // opened. After the action the count is 1, and that one is log.second.
        QCOMPARE(log.openWhenRun, 0);
        QVERIFY(!log.firstOpenWhenRun);
        QCOMPARE(DialogService::instance().openCount(), 1);
        QCOMPARE(DialogService::instance().topId(), log.second);
        // The service drops a dialog before its QML object is destroyed, so the object's end has
        // to be waited for.
        QTRY_VERIFY(first.isNull());
        QVERIFY(shownItem(log.second, QStringLiteral("dialogContinue")));
        QVERIFY(_view->dialog(log.second)->property("visible").toBool());
    }

    // Escape, the Back key or a press outside closes the dialog with no result and runs neither
    // action.
    void dismissalRunsNothing_data()
    {
        QTest::addColumn<QString>("dismissal");
        QTest::newRow("escape") << "Escape";
        QTest::newRow("Back key") << "Back";
        QTest::newRow("press outside") << "press outside";
    }
    void dismissalRunsNothing()
    {
        QFETCH(QString, dismissal);
        ActionLog log;
        QCoro::Task<std::optional<bool>> shown = DialogService::instance().show(
            ConfirmUrl,
            { { QStringLiteral("title"), QStringLiteral("Leave the exam?") },
              { QStringLiteral("continueAction"), QVariant::fromValue(action(log, QStringLiteral("continue"))) },
              { QStringLiteral("cancelAction"), QVariant::fromValue(action(log, QStringLiteral("cancel"))) } });
        const int id = DialogService::instance().topId();
        QQuickItem *continueButton = shownItem(id, QStringLiteral("dialogContinue"));
        QVERIFY(continueButton);
        QVERIFY(waitSettled(continueButton)); // the dialog stands where the press misses it
        // The point (5, 5) lies in the window's top left corner, clear of the dialog once it has
        // settled. During the entrance the dialog's place could still change.
        if (dismissal == QLatin1String("press outside"))
            QTest::mouseClick(&_view->window(), Qt::LeftButton, {}, QPoint(5, 5));
        else
            QTest::keyClick(&_view->window(), dismissal == QLatin1String("Back") ? Qt::Key_Back : Qt::Key_Escape);
        QTRY_VERIFY(!DialogService::instance().isOpen(id));
        // An empty optional is not the same as false: false means that cancel was pressed, empty
        // that the question was never answered.
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>());
        QVERIFY(log.calls.isEmpty());
        QVERIFY(!DialogService::instance().isDialogOpen());
    }

    // A confirmation always has cancel, which closes it with false; a message without a cancel
    // action has none.
    void cancelButton_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("hasCancel");
        QTest::newRow("confirmation") << ConfirmUrl << true;
        QTest::newRow("message") << MessageUrl << false;
    }
    void cancelButton()
    {
        QFETCH(QString, url);
        QFETCH(bool, hasCancel);
        ActionLog log;
        QCoro::Task<std::optional<bool>> shown = DialogService::instance().show(
            url,
            { { QStringLiteral("title"), QStringLiteral("Reset?") },
              { QStringLiteral("continueAction"), QVariant::fromValue(action(log, QStringLiteral("continue"))) } });
        const int id = DialogService::instance().topId();
        QQuickItem *cancel = shownItem(id, QStringLiteral("dialogCancel"));
        // The button exists in both dialogs and is merely hidden in the message dialog, so the
        // test compares visibility and does not expect a null item.
        QVERIFY(cancel);
        QCOMPARE(cancel->isVisible(), hasCancel);
        if (!hasCancel)
            return;
        QVERIFY(clickItem(cancel));
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>(false));
        // The dialog did receive a continue action, so the empty log shows that cancel leaves it
        // alone.
        QVERIFY(log.calls.isEmpty());
    }

    // The message service's dialog form opens the message dialog with the title and message;
    // from QML it takes the dialog's properties and whether a press outside or Escape may close it.
    void messageServiceShowsTheMessageDialog_data()
    {
        QTest::addColumn<bool>("fromQml");
        QTest::newRow("title and message") << false;
        QTest::newRow("properties, held open") << true;
    }
    void messageServiceShowsTheMessageDialog()
    {
        QFETCH(bool, fromQml);
        const QString title = QStringLiteral("Download Subjects");
        const QString message = QStringLiteral("You need to download some subjects first");
        ActionLog log;
        int id = -1;
        if (fromQml) {
            QJSValue properties = _view->engine().newObject();
            properties.setProperty(QStringLiteral("title"), title);
            properties.setProperty(QStringLiteral("message"), message);
            properties.setProperty(QStringLiteral("continueAction"), action(log, QStringLiteral("continue")));
            // The false holds the dialog open against Escape and outside presses. It reaches the
            // popup as closePolicy 0, which is Popup.NoAutoClose, and the comparison further down
            // expects 0 for this form only.
            id = MessageService::instance().showDialog(properties, false);
        } else {
            id = MessageService::instance().showDialog(title, message);
        }
        QCOMPARE(id, DialogService::instance().topId());
        QQuickItem *continueButton = shownItem(id, QStringLiteral("dialogContinue"));
        QVERIFY(continueButton);
        QObject *shown = _view->dialog(id);
        QCOMPARE(shown->objectName(), QStringLiteral("messageDialog"));
        QCOMPARE(shown->findChild<QQuickItem *>(QStringLiteral("dialogTitle"))->property("text").toString(), title);
        QCOMPARE(shown->findChild<QQuickItem *>(QStringLiteral("dialogMessage"))->property("text").toString(), message);
        QCOMPARE(shown->property("closePolicy").toInt() == 0, fromQml);
        QVERIFY(clickItem(continueButton));
        QVERIFY(!DialogService::instance().isOpen(id));
        // Only the QML form was given an action, so its log holds one "continue". The title and
        // message form has nothing to run, and its log stays empty.
        QCOMPARE(log.calls, fromQml ? QStringList { QStringLiteral("continue") } : QStringList());
    }

    void destructiveButtonIsRed_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("destructive") << true << QColor(0xD3, 0x2F, 0x2F);
        // The expected colour is taken from the theme when the rows are built, so this row follows
        // a change of palette, while the red above is fixed.
        QTest::newRow("plain") << false << Theme::instance().primary500();
    }
    void destructiveButtonIsRed()
    {
        QFETCH(bool, destructive);
        QFETCH(QColor, colour);
        const int id =
            DialogService::instance().openFor(ConfirmUrl,
                                              { { QStringLiteral("title"), QStringLiteral("Delete saved result?") },
                                                { QStringLiteral("continueLabel"), QStringLiteral("Delete result") },
                                                { QStringLiteral("isDestructive"), destructive } });
        QQuickItem *button = shownItem(id, QStringLiteral("dialogContinue"));
        QVERIFY(button);
        // The colour belongs to the button's background item and not to the button, so it is read
        // through the control's background property.
        auto *background = button->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QCOMPARE(background->property("color").value<QColor>(), colour);
    }

    // A typed confirmation opens the confirmation dialog with its texts and gives the button's
    // answer.
    void confirmAsksTheQuestion_data()
    {
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answer");
        QTest::newRow("destructive, continue") << true << "dialogContinue" << true;
        QTest::newRow("plain, cancel") << false << "dialogCancel" << false;
    }
    void confirmAsksTheQuestion()
    {
        QFETCH(bool, destructive);
        QFETCH(QString, button);
        QFETCH(bool, answer);
        // Designated initialisers must follow the order in which the struct declares its fields;
        // swapping two of these lines would not compile.
        QCoro::Task<std::optional<bool>> asked = DialogService::instance().confirm({
            .title = QStringLiteral("Clear cached content?"),
            .message = QStringLiteral("Downloaded and temporary cached items will be removed."),
            .continueLabel = QStringLiteral("Clear cache"),
            .cancelLabel = QStringLiteral("Keep them"),
            .isDestructive = destructive,
        });
        const int id = DialogService::instance().topId();
        QObject *dialog = _view->dialog(id);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("confirmDialog"));
        QCOMPARE(shownItem(id, QStringLiteral("dialogTitle"))->property("text").toString(),
                 QStringLiteral("Clear cached content?"));
        QCOMPARE(shownItem(id, QStringLiteral("dialogMessage"))->property("text").toString(),
                 QStringLiteral("Downloaded and temporary cached items will be removed."));
        // The two buttons expose their text differently: continue through its label property,
        // cancel through text.
        QCOMPARE(shownItem(id, QStringLiteral("dialogContinue"))->property("label").toString(),
                 QStringLiteral("Clear cache"));
        QCOMPARE(shownItem(id, QStringLiteral("dialogCancel"))->property("text").toString(),
                 QStringLiteral("Keep them"));
        QCOMPARE(dialog->property("isDestructive").toBool(), destructive);
        QVERIFY(clickItem(shownItem(id, button)));
        QCOMPARE(awaitTask(std::move(asked)), std::optional<bool>(answer));
    }

    // The keyboard on a confirmation: Return or Enter presses the button with the focus. A plain
    // confirmation opens with the focus in its body, where Return continues; one whose continue
    // button destroys something opens with the focus shown on cancel, and keeps Return from
    // continuing until a button is chosen. Each Tab shows where the focus went.
    void keysOnAConfirmation_data()
    {
        QTest::addColumn<bool>("destructive");
        // One Tab is pressed per entry, and the entry names the item that must then have the
        // focus. With { "dialogContinue", "dialogCancel" } the test presses Tab twice, checks the
        // focus after each, and then sends the answer key. An empty list sends the answer key at
        // once.
        QTest::addColumn<QStringList>("tabbedTo");
        QTest::addColumn<int>("answerKey");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Return at once: continue") << false << QStringList {} << int(Qt::Key_Return) << true;
        QTest::newRow("Tab to continue, Return")
            << false << QStringList { "dialogContinue" } << int(Qt::Key_Return) << true;
        QTest::newRow("Tab to cancel, Return")
            << false << QStringList { "dialogContinue", "dialogCancel" } << int(Qt::Key_Return) << false;
        QTest::newRow("destructive, Return at once: cancel") << true << QStringList {} << int(Qt::Key_Return) << false;
        // Qt reports Enter on the keypad as Key_Enter and the main key as Key_Return, so a handler
        // for one would miss the other.
        QTest::newRow("destructive, Enter at once: cancel") << true << QStringList {} << int(Qt::Key_Enter) << false;
        QTest::newRow("destructive, Tab to continue, Return")
            << true << QStringList { "dialogContinue" } << int(Qt::Key_Return) << true;
        // The focus starts on cancel here, so the first Tab moves to continue and the second comes
        // back round to cancel, which gives false.
        QTest::newRow("destructive, Tab round to cancel, Return")
            << true << QStringList { "dialogContinue", "dialogCancel" } << int(Qt::Key_Return) << false;
    }
    void keysOnAConfirmation()
    {
        QFETCH(bool, destructive);
        QFETCH(QStringList, tabbedTo);
        QFETCH(int, answerKey);
        QFETCH(bool, answer);
        QCoro::Task<std::optional<bool>> asked = DialogService::instance().confirm({
            .title = destructive ? QStringLiteral("Delete saved result?") : QStringLiteral("Change theme mode?"),
            .message = destructive ? QStringLiteral("This saved exam result will be permanently removed.")
                                   : QStringLiteral("Switch the app to the other color mode?"),
            .continueLabel = destructive ? QStringLiteral("Delete result") : QStringLiteral("Change theme"),
            .cancelLabel = QStringLiteral("Cancel"),
            .isDestructive = destructive,
        });
        const int id = DialogService::instance().topId();
        QVERIFY(waitSettled(shownItem(id, QStringLiteral("dialogContinue"))));
        QQuickItem *cancel = shownItem(id, QStringLiteral("dialogCancel"));
        if (destructive) {
            // The focus may arrive a little after the dialog has opened, so it is waited for. The
            // ring is checked separately, since an item can have the focus without showing it.
            QTRY_VERIFY2(cancel->hasActiveFocus(), "a destructive confirmation opens without the focus on cancel");
            QVERIFY2(focusRingShown(cancel), "cancel shows no focus");
            // Two destructive rows send their key without a Tab and look the same at this point.
            // Testing for Key_Return saves the picture in one of them only.
            if (tabbedTo.isEmpty() && answerKey == Qt::Key_Return)
                QVERIFY(screenshots::saveLightAndDark(*_view, QStringLiteral("confirm_destructive_opens_on_cancel")));
        } else {
            QVERIFY(!cancel->hasActiveFocus());
        }
        for (const QString &name : tabbedTo) {
            QTest::keyClick(&_view->window(), Qt::Key_Tab);
            QQuickItem *button = shownItem(id, name);
            QTRY_VERIFY2(button->hasActiveFocus(), qPrintable(name));
            QVERIFY2(focusRingShown(button), qPrintable(name + QStringLiteral(" shows no focus")));
            // The item's name completes the file name, for example confirm_focus_dialogCancel.
            // Destructive rows are left out, as they would write other pictures under the same
            // names.
            if (!destructive)
                QVERIFY(screenshots::saveLightAndDark(*_view, QStringLiteral("confirm_focus_") + name));
        }
        // The key goes to the window and not to a button, so what it presses depends on the focus
        // alone, as it does for a user.
        QTest::keyClick(&_view->window(), Qt::Key(answerKey));
        QCOMPARE(awaitTask(std::move(asked)), std::optional<bool>(answer));
    }

    // This dialog is closed by code and not by an answer. closeTop() still has to complete the
    // waiting task, with an empty result, or whoever awaits show() would hang.
    void loadingDialogClosesFromItsOpener()
    {
        QCoro::Task<std::optional<bool>> shown =
            DialogService::instance().show(QStringLiteral("qrc:/BrightPath/Core/dialogs/LoadingDialog.qml"));
        QVERIFY(DialogService::instance().isDialogOpen());
        DialogService::instance().closeTop();
        QCOMPARE(awaitTask(std::move(shown)), std::optional<bool>());
    }
};

BP_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
