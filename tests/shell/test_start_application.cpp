#include "await_task.h"
#include "pool_hold.h"
#include "qml_view.h"
#include "test_registry.h"
#include "thread_names.h"
#include "zip_fixture.h"
#include "content/download/extract_zip_file.h"
#include "core/custom/custom_param.h"
#include "shell/start/start_application.h"

#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <optional>

namespace {

// A chooser that holds the extraction on its worker, its first entry written, until the test lets
// it go; then it takes every entry.
struct HeldChooser : ExtractZipFile::Chooser
{
    QSemaphore reached;
    QSemaphore go;

    bool readsFirst(const QString &name) const override { return name == QLatin1String("questions/first.json"); }
    void read(const QString &, const QStringList &) override
    {
        reached.release();
        go.acquire();
    }
    bool takes(const QString &) const override { return true; }
};

}

class TestStartApplication : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The splash page's start-up asks the main server about a tutorial centre: a closed local
        // port answers instead of the real server.
        qputenv("BP_MAIN_SERVER", "http://127.0.0.1:9/");
    }

    void rootViewShowsTheApplicationName()
    {
        QmlView view;
        QVERIFY2(view.load(QString::fromLatin1(kRootViewUrl)), qPrintable(view.errors()));
        // The brand is made beside the page, right after it.
        QTRY_VERIFY(view.find(QStringLiteral("appTitle")));
        auto *title = view.find(QStringLiteral("appTitle"));
        QCOMPARE(title->property("text").toString(), CustomParam::instance().appName());
        QVERIFY(title->property("visible").toBool());
    }

    void entryFillsTheHostWindowAndRejectsBadArguments()
    {
        // The real start-up runs: its folders go below a temporary data root.
        QTemporaryDir root;
        qputenv("BP_DATA_ROOT", root.path().toUtf8());
        QCOMPARE(startApplication(nullptr, {}), 1);

        QQuickWindow window;
        window.resize(800, 600);
        QCOMPARE(startApplication(&window, {}), 0);
        // The start-up fills the window with the application root on route "/".
        QTRY_COMPARE(window.contentItem()->childItems().size(), 1);
        QQuickItem *appRoot = window.contentItem()->childItems().first();
        QCOMPARE(appRoot->objectName(), QStringLiteral("appRoot"));
        QTRY_VERIFY(appRoot->findChild<QObject *>(QStringLiteral("splashPage")));
        QCOMPARE(appRoot->width(), 800.0);
        window.resize(640, 480);
        QTRY_COMPARE(appRoot->width(), 640.0);
    }

    // The quit begins (the event loop has ended and the application says so) while one zip is
    // being extracted and another waits for a worker: both stop then, before the views and the
    // window are torn down, and nothing of either zip goes in however long they are held; the
    // waiting one reads nothing; no box of the start-up still runs. Last: the quit tears the views
    // down.
    void anExtractionStopsAsTheQuitBegins()
    {
        QTemporaryDir root;
        qputenv("BP_DATA_ROOT", root.path().toUtf8());
        QQuickWindow window;
        QCOMPARE(startApplication(&window, {}), 0);
        const QString zip = root.filePath(QStringLiteral("subject.zip"));
        QVERIFY(zipfixture::write(zip,
                                  { zipfixture::Entry::file(QStringLiteral("questions/first.json"), "[]"),
                                    zipfixture::Entry::file(QStringLiteral("images/a.png"), "picture") }));
        struct Extraction
        {
            explicit Extraction(QString folder)
                : target(std::move(folder))
            {
            }
            QString target;
            std::shared_ptr<HeldChooser> chooser = std::make_shared<HeldChooser>();
            bool succeeded = false;
            QString error;
            std::optional<QCoro::Task<>> task;
        };
        Extraction running(root.filePath(QStringLiteral("content/3/")));
        Extraction queued(root.filePath(QStringLiteral("content/4/")));
        const auto begin = [&zip](Extraction &extraction) {
            ExtractZipFile::Callbacks callbacks;
            callbacks.onSuccess = [&extraction] { extraction.succeeded = true; };
            callbacks.onError = [&extraction](const QString &reason) { extraction.error = reason; };
            extraction.task.emplace(ExtractZipFile::run(zip, extraction.target, callbacks, extraction.chooser));
        };
        // However the test ends, no extraction stays held on its worker: the pool is waited for as
        // the process ends.
        const auto letGo = [&running, &queued] {
            running.chooser->go.release();
            queued.chooser->go.release();
        };
        auto letGoOnAnyEnd = qScopeGuard(letGo);
        begin(running);
        QVERIFY(running.chooser->reached.tryAcquire(1, 60000));
        // Every other worker of the pool busy until the quit has begun: the second zip waits.
        PoolHold hold(QThreadPool::globalInstance()->maxThreadCount() - 1);
        QVERIFY(hold.isHolding());
        begin(queued);

        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        hold.release();
        letGoOnAnyEnd.dismiss();
        letGo();
        for (Extraction *extraction : { &running, &queued }) {
            awaitTask(std::move(*extraction->task), std::chrono::seconds(120));
            QVERIFY2(!extraction->succeeded, "an extraction ended well: no stop came as the quit began");
            QCOMPARE(extraction->error, QStringLiteral("The extraction was stopped: the program is ending"));
            QVERIFY2(!QFileInfo::exists(extraction->target + QStringLiteral("images/a.png")), "a zip went in");
        }
        QVERIFY2(queued.chooser->reached.available() == 0, "the waiting extraction read its zip");
        // The start-up still going when the quit came opens no box afterwards, and a box it was
        // opening ended its thread: none runs on to the end of the process.
        QVERIFY2(threadsNamedReach("box", 0), "a box thread runs on after the quit");
    }
};

BP_TEST_MAIN(TestStartApplication)
#include "test_start_application.moc"
