/*
 * Loads the about page and the home tab in a QML window and waits for the update button to appear
 * in each. One test body runs once per data row and pushes that row's page onto the router as
 * /shown. The app state and the default package sources are shared by the whole process, so the
 * body sets them before it creates the view and resets them after the view is gone.
 */
#include "app_root.h"
#include "qml_items.h"
#include "qml_view.h"
#include "shell/home/main_page_controller.h"
#include "core/routes/router.h"
#include "core/state/app_state.h"
#include "model/packages/package.h"
#include "test_registry.h"
#include "test_routes.h"

#include <QQuickItem>
#include <QTest>
#include <qcoro/qcorotask.h>

// The core pages place views of the content layer by their resource URL; with the content layer
// in the program, those views appear.
class TestContentViewsInCorePages : public QObject
{
    Q_OBJECT

private slots:
    void updateCheckerButtonOnTheAboutAndHomePages_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("about page") << QByteArray("about/AboutPage.qml");
        QTest::newRow("home tab") << QByteArray("home/MainPage.qml");
    }
    void updateCheckerButtonOnTheAboutAndHomePages()
    {
        QFETCH(QByteArray, file);
        AppState appState;
        appState.package = std::make_shared<Package>();
        AppState::setInstance(&appState);
        MainPageController::Sources noPackages;
        noPackages.packages = []() -> QCoro::Task<std::vector<std::shared_ptr<Package>>> {
            co_return std::vector<std::shared_ptr<Package>> {};
        };
        noPackages.settingsPackageId = []() -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; };
        MainPageController::setDefaultSources(std::move(noPackages));
        {
            // The inner block destroys the routes and the view before the sources and the app
            // state are reset below.
            QmlView view;
            view.window().resize(1280, 720);
            QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
            const TestRoutes routes(
                {}, { TestRoutes::viewOf(QStringLiteral("/shown"), "BrightPath.Shell", file.constData()) });
            QQuickItem *shown = Router::instance().push(QStringLiteral("/shown"));
            QVERIFY(shown);
            // Retries while events are processed, as the button may appear after the push.
            QTRY_VERIFY(visualChild(shown, QStringLiteral("updateCheckerButton")));
        }
        MainPageController::setDefaultSources({});
        AppState::setInstance(nullptr);
    }
};

BP_TEST_MAIN(TestContentViewsInCorePages)
#include "test_content_views_in_core_pages.moc"
