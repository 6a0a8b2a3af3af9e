#include "await_task.h"
#include "temporary_prefs.h"
#include "core/dialogs/app_rating_prompt.h"
#include "core/dialogs/dialog_service.h"
#include "core/platform/app_rating_service.h"
#include "core/util/message_service.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace {

// The in-app review of a store, answering as the test says.
class FakeRatingService final : public AppRatingService
{
public:
    // The fake is the service for just as long as it lives. The destructor sets nullptr rather
    // than the previous instance, so two fakes must not overlap.
    FakeRatingService() { AppRatingService::setInstance(this); }
    ~FakeRatingService() override { AppRatingService::setInstance(nullptr); }

    QCoro::Task<bool> canShowRating() override
    {
        ++canShowCalls;
        // The wait suspends the caller until the event loop runs, which leaves
        // rateNowAfterThePromptWentAway a gap in which to destroy the prompt.
        co_await QCoro::sleepFor(std::chrono::milliseconds(5)); // the store answers a moment later
        co_return canShow;
    }
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<void> requestReqview() override
    {
        ++reviewRequests;
        co_return;
    }

    bool available = false;
    bool canShow = true;
    int canShowCalls = 0;
    int reviewRequests = 0;
};

const QString PromptUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/AppRatingPromptView.qml");
// Any dialog but the prompt would do here: the openRequested slot closes only PromptUrl, so this
// one stays open until something else closes it.
const QString OtherUrl = QStringLiteral("qrc:/BrightPath/Core/dialogs/LoadingDialog.qml");

}

class TestAppRatingPrompt : public QObject
{
    Q_OBJECT

    std::unique_ptr<TemporaryPrefs> _box;
    // Points into _box, so it is valid only between init() and cleanup().
    PrefService *_prefs = nullptr;
    // Stands in for the dialog host: the service opens dialogs only while a host is attached.
    QObject _host;
    QStringList _openedUrls;

    // Reads the preference back from storage, so a passing check shows that the refusal was saved
    // and not merely set on the prompt.
    bool storedRefusal() { return awaitTask(_prefs->disallowAppRatingPrompt()); }
    void closeAll()
    {
        while (DialogService::instance().isDialogOpen())
            DialogService::instance().closeTop();
    }

private slots:
    void initTestCase()
    {
        DialogService::instance().attachHost(&_host);
        // The prompt is closed by the learner a moment after it opened.
        connect(&DialogService::instance(), &DialogService::openRequested, this,
                [this](int id, const QString &url, const QVariant &, bool dismissible) {
                    _openedUrls.append(url);
                    if (url == PromptUrl) {
                        // A failing QVERIFY returns from this lambda alone: the test is marked
                        // failed, but the close below is not scheduled.
                        QVERIFY(!dismissible);
                        // The timer puts the close in a later turn of the event loop, after the
                        // emission of openRequested has returned.
                        QTimer::singleShot(10, this, [id] { DialogService::instance().close(id); });
                    }
                });
    }
    void cleanupTestCase() { DialogService::instance().detachHost(&_host); }

    void init()
    {
        _box = std::make_unique<TemporaryPrefs>();
        _prefs = &_box->prefs;
        awaitTask(_prefs->saveActiveUserId(QStringLiteral("usr_5b0e4d3c-0d2a-4b5e-9a43-1f7a2b6c8d90")));
        _openedUrls.clear();
    }

    void cleanup()
    {
        // Dialogs close while the preferences still exist, and the borrowed pointer is cleared
        // before its owner goes.
        closeAll();
        _prefs = nullptr;
        _box.reset();
    }

    void maybeShow_data()
    {
        QTest::addColumn<bool>("reviewAvailable");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("canShowRating");
        QTest::addColumn<bool>("otherDialogOpen");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("promptShown");

        // With the store's own review available, the other conditions don't count: refused is true
        // and canShowRating false, yet the result is true, with one review request and no prompt.
        QTest::newRow("review available, even after a refusal") << true << true << false << false << true << false;
        QTest::newRow("nothing stands in the way") << false << false << true << false << true << true;
        QTest::newRow("refused before") << false << true << true << false << false << false;
        QTest::newRow("service does not allow it") << false << false << false << false << false << false;
        QTest::newRow("another dialog is open") << false << false << true << true << false << false;
    }
    void maybeShow()
    {
        QFETCH(bool, reviewAvailable);
        QFETCH(bool, refused);
        QFETCH(bool, canShowRating);
        QFETCH(bool, otherDialogOpen);
        QFETCH(bool, expected);
        QFETCH(bool, promptShown);

        FakeRatingService service;
        service.available = reviewAvailable;
        service.canShow = canShowRating;
        if (refused)
            awaitTask(_prefs->setDisallowAppRatingPrompt(true));
        // This dialog is logged in _openedUrls too, which is why the check below looks for
        // PromptUrl instead of an empty list.
        if (otherDialogOpen)
            DialogService::instance().openFor(OtherUrl);

        QCOMPARE(awaitTask(AppRatingPromptDialog::maybeShow()), expected);
        QCOMPARE(_openedUrls.contains(PromptUrl), promptShown);
        QCOMPARE(service.reviewRequests, reviewAvailable ? 1 : 0);
        if (promptShown)
            QVERIFY(!DialogService::instance().isDialogOpen()); // it waited for the close
    }

    // The desktop's own rating service never offers the prompt.
    void desktopNeverPrompts()
    {
        QVERIFY(!awaitTask(AppRatingPromptDialog::maybeShow()));
        QVERIFY(_openedUrls.isEmpty());
    }

    void choices_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<bool>("serviceAnswer");
        QTest::addColumn<bool>("storedRefusal");
        QTest::addColumn<QString>("message"); // the snack bar, empty for none

        QTest::newRow("No, Thanks unticked") << "noThanks" << false << true << true << "";
        QTest::newRow("No, Thanks ticked") << "noThanks" << true << true << true << "";
        QTest::newRow("Maybe later ticked stores nothing") << "later" << true << true << false << "";
        QTest::newRow("Rate Now, yes, ticked") << "rateNow" << true << true << true << "";
        QTest::newRow("Rate Now, yes, unticked") << "rateNow" << false << true << false << "";
        QTest::newRow("Rate Now, no, ticked")
            << "rateNow" << true << false << false << AppRatingPromptDialog::unableText;
    }
    void choices()
    {
        QFETCH(QString, choice);
        QFETCH(bool, ticked);
        QFETCH(bool, serviceAnswer);
        QFETCH(bool, storedRefusal);
        QFETCH(QString, message);

        FakeRatingService service;
        service.canShow = serviceAnswer;
        // The prompt needs the id of an open dialog to close. OtherUrl provides one that the
        // openRequested slot won't close by itself after 10 ms.
        const int id = DialogService::instance().openFor(OtherUrl);
        AppRatingPromptDialog prompt;
        prompt.setProperty("dialogId", id);
        prompt.setDontShowAgain(ticked);
        // A marker for the rows without a message: if the choice shows nothing, the last message
        // is still "before".
        MessageService::instance().showGlobal(QStringLiteral("before"));

        if (choice == QLatin1String("noThanks"))
            awaitTask(prompt.dismissForGoodTask());
        else if (choice == QLatin1String("later"))
            prompt.closeLater();
        else
            awaitTask(prompt.rateNowTask());

        QVERIFY(!DialogService::instance().isOpen(id));
        QVERIFY(!prompt.isOpening());
        // The fetched local hides the method of the same name, hence the explicit this.
        QCOMPARE(this->storedRefusal(), storedRefusal);
        const QString shown = MessageService::instance().lastMessage().value(QStringLiteral("message")).toString();
        QCOMPARE(shown, message.isEmpty() ? QStringLiteral("before") : message);
        if (choice == QLatin1String("noThanks"))
            QVERIFY(prompt.dontShowAgain());
    }

    // "Rate Now" whose prompt went away during the wait still stores a yes, and does nothing more.
    void rateNowAfterThePromptWentAway()
    {
        FakeRatingService service;
        const int id = DialogService::instance().openFor(OtherUrl);
        auto prompt = std::make_unique<AppRatingPromptDialog>();
        prompt->setProperty("dialogId", id);
        prompt->setDontShowAgain(true);
        // The task runs up to its first suspension before it is returned, so isOpening() is
        // already true while the store's answer is pending.
        QCoro::Task<void> rating = prompt->rateNowTask();
        QVERIFY(prompt->isOpening());
        prompt.reset();
        awaitTask(std::move(rating));
        QVERIFY(storedRefusal());
        // With the prompt gone nothing closes its dialog, so it is still open here and is left to
        // cleanup().
        QVERIFY(DialogService::instance().isOpen(id));
    }
};

BP_TEST_MAIN(TestAppRatingPrompt)
#include "test_app_rating_prompt.moc"
