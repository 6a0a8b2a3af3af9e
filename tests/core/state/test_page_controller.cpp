// PageController, the base of the pages that load: the load starts when the QML page is complete,
// loading and errorText follow it as QML reads them, retry() loads again, overlapping loads keep
// loading until the last ends and only the newest one sets errorText, and a controller destroyed
// during a load is never touched again.
#include "await_task.h"
#include "core/state/page_controller.h"
#include "support/async.h"
#include "support/errors.h"
#include "test_registry.h"

#include <QFuture>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <deque>
#include <memory>

namespace {

// A page controller whose every load waits for its own answer: an empty text succeeds, another
// fails with that text.
class PageProbe : public PageController
{
    Q_OBJECT

public:
    using PageController::PageController;

    std::deque<std::shared_ptr<QPromise<QString>>> answers;
    int applied = 0;
    bool hasInput = true;

    // Answers the load that began as the n-th (from 0).
    void answer(std::size_t n, const QString &failure = {})
    {
        QPromise<QString> &promise = *answers.at(n);
        promise.addResult(failure);
        promise.finish();
    }

protected:
    QCoro::Task<void> loadPage() override
    {
        const int load = currentLoad();
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        answers.push_back(promise);
        const QString failure = co_await guarded(this, promise->future());
        if (!failure.isEmpty())
            throw StateError(failure);
        if (load == currentLoad())
            ++applied;
    }
    bool canLoad() const override { return hasInput; }
};

bool probeLoading(const QObject *probe)
{
    return probe->property("loading").toBool();
}

QString probeErrorText(const QObject *probe)
{
    return probe->property("errorText").toString();
}

}

class TestPageController : public QObject
{
    Q_OBJECT

    QStringList reported;

    // A probe made by the QML engine, as a page makes its controller.
    std::unique_ptr<PageProbe> fromQml(QQmlEngine &engine)
    {
        QQmlComponent component(&engine);
        component.setData("import PageControllerTest\nPageProbe {}", QUrl());
        auto *made = qobject_cast<PageProbe *>(component.create());
        if (!made)
            qWarning() << component.errorString();
        return std::unique_ptr<PageProbe>(made);
    }

private slots:
    void initTestCase() { qmlRegisterType<PageProbe>("PageControllerTest", 1, 0, "PageProbe"); }
    void init()
    {
        reported.clear();
        ErrorSink::setHandler([this](const QString &text) { reported << text; });
    }
    void cleanup() { ErrorSink::setHandler({}); }

    void theLoadStartsWhenThePageIsComplete()
    {
        QQmlEngine engine;
        auto probe = fromQml(engine);
        QVERIFY(probe);
        QVERIFY(probe->isComplete());
        QCOMPARE(probe->answers.size(), std::size_t(1));
        QVERIFY(probeLoading(probe.get()));
        QVERIFY(probeErrorText(probe.get()).isEmpty());
        probe->answer(0);
        QTRY_VERIFY(!probeLoading(probe.get()));
        QVERIFY(probeErrorText(probe.get()).isEmpty());
        QCOMPARE(probe->applied, 1);
        QVERIFY(reported.isEmpty());
    }

    void aFailureShowsUntilRetrySucceeds()
    {
        QQmlEngine engine;
        auto probe = fromQml(engine);
        QVERIFY(probe);
        QSignalSpy loading(probe.get(), &PageController::loadingChanged);
        QSignalSpy errors(probe.get(), &PageController::errorTextChanged);
        probe->answer(0, QStringLiteral("The subjects could not be read."));
        QTRY_VERIFY(!probeLoading(probe.get()));
        QCOMPARE(probeErrorText(probe.get()), QStringLiteral("The subjects could not be read."));
        QCOMPARE(probe->applied, 0);
        QCOMPARE(loading.count(), 1);
        QCOMPARE(errors.count(), 1);

        // "Try again", as the page calls it.
        QVERIFY(QMetaObject::invokeMethod(probe.get(), "retry"));
        QCOMPARE(probe->answers.size(), std::size_t(2));
        QVERIFY(probeLoading(probe.get()));
        QVERIFY(probeErrorText(probe.get()).isEmpty());
        probe->answer(1);
        QTRY_VERIFY(!probeLoading(probe.get()));
        QVERIFY(probeErrorText(probe.get()).isEmpty());
        QCOMPARE(probe->applied, 1);
        // A failure the page shows goes nowhere else.
        QVERIFY(reported.isEmpty());
    }

    // A retry during a load: loading holds until both have ended, the older one's result is not
    // applied and its later failure does not replace the newer one's outcome.
    void overlappingLoadsLeaveTheNewestOutcome()
    {
        QQmlEngine engine;
        auto probe = fromQml(engine);
        QVERIFY(probe);
        probe->retry();
        QCOMPARE(probe->answers.size(), std::size_t(2));
        probe->answer(1);
        QTRY_COMPARE(probe->applied, 1);
        QVERIFY(probeLoading(probe.get()));
        probe->answer(0, QStringLiteral("stale failure"));
        QTRY_VERIFY(!probeLoading(probe.get()));
        QVERIFY(probeErrorText(probe.get()).isEmpty());
        QCOMPARE(probe->applied, 1);
    }

    void nothingLoadsWithoutInput()
    {
        PageProbe waiting;
        waiting.hasInput = false;
        waiting.componentComplete();
        waiting.retry();
        QVERIFY(waiting.answers.empty());
        QVERIFY(!waiting.loading());
        waiting.hasInput = true;
        waiting.reload();
        QCOMPARE(waiting.answers.size(), std::size_t(1));
        QVERIFY(waiting.loading());
    }

    // The awaited forms: load() keeps the failure in errorText, loadOrThrow() also throws it.
    void awaitedLoads()
    {
        PageProbe probe;
        auto quiet = probe.load();
        probe.answer(0, QStringLiteral("broken"));
        awaitTask(std::move(quiet));
        QCOMPARE(probe.errorText(), QStringLiteral("broken"));
        auto loud = probe.loadOrThrow();
        QVERIFY(probe.errorText().isEmpty());
        probe.answer(1, QStringLiteral("broken again"));
        QVERIFY_THROWS_EXCEPTION(StateError, awaitTask(std::move(loud)));
        QCOMPARE(probe.errorText(), QStringLiteral("broken again"));
        QVERIFY(!probe.loading());
    }

    // The page goes during its load: the answer that follows touches nothing and nothing is
    // reported.
    void aControllerGoneDuringItsLoadIsLeftAlone()
    {
        QQmlEngine engine;
        auto probe = fromQml(engine);
        QVERIFY(probe);
        const std::shared_ptr<QPromise<QString>> pending = probe->answers.front();
        probe.reset();
        // A live controller answered after it: once its load has ended, so has the gone one's.
        PageProbe live;
        live.reload();
        pending->addResult(QStringLiteral("too late"));
        pending->finish();
        live.answer(0);
        QTRY_VERIFY(!live.loading());
        QVERIFY(reported.isEmpty());
    }
};

BP_TEST_GUI_MAIN(TestPageController)
#include "test_page_controller.moc"
