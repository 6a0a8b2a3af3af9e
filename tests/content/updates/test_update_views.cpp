// The update views loaded from their QML: the "Subject Updates Available" dialog lists the offered
// subjects and closes on "Not Now"; the "Check for Updates" button is busy while its check runs.
// With BP_SCREENSHOT_DIR set (under Xvfb) the views are saved as pictures, light and dark.
#include "screenshots.h"
#include "app_root.h"
#include "await_task.h"
#include "qml_items.h"
#include "qml_view.h"
#include "content/updates/content_update_checker.h"
#include "core/dialogs/dialog_service.h"
#include "core/routes/router.h"
#include "model/json/json_fields.h"
#include "model/packages/course_status.h"
#include "model/packages/package.h"
#include "storage/boxes/box_store.h"
#include "storage/prefs/pref_service.h"
#include "model/packages/package_stores.h"
#include "storage/storage_install.h"
#include "support/timers.h"
#include "test_registry.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A small window content holding just the button and a dialog host. The theme is set in
// onCompleted, by when the dark value passed at loading is in place. topDialog() is repeated on
// the root so that C++ can call it there without looking up the host.
const char *const updateViewsScene = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import BrightPath.Core
import BrightPath.Content

Pane {
    id: scene
    property bool dark: false
    Material.theme: scene.dark ? Material.Dark : Material.Light
    background: Rectangle { color: Theme.background }
    Component.onCompleted: Theme.setModeName(scene.dark ? "dark" : "light")

    UpdateCheckerButton {
        x: 40
        y: 40
    }
    DialogHost {
        id: host
    }
    function topDialog() { return host.topDialog() }
}
)";

// Only the fields set here differ from a default CourseStatus; no course file stands behind the
// subject.
CourseStatus offeredCourse(qint64 id, const QString &code)
{
    CourseStatus course;
    course.id = id;
    course.exam_content_id = 3;
    course.course_code = code;
    course.version = 2;
    return course;
}

} // namespace

class TestUpdateViews : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<BoxStore> _store;
    std::unique_ptr<PrefService> _prefs;

    // Writes the scene on the first call and reuses the file afterwards. If it cannot be written,
    // the URL is returned all the same and the failure shows up when the view is loaded.
    QString sceneFile()
    {
        const QString path = _dir.filePath("UpdateViewsScene.qml");
        QFile file(path);
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(updateViewsScene);
        return QUrl::fromLocalFile(path).toString();
    }

    // QVERIFY leaves only this helper, so a picture that cannot be saved fails the test without
    // stopping the steps after it.
    void shoot(QmlView &view, const QString &name) { QVERIFY(screenshots::save(view, name)); }

private slots:
    void initTestCase()
    {
        // The check stores the package it recomputed.
        _store = std::make_unique<BoxStore>();
        _store->init(_dir.filePath("boxes"));
        BoxStore::setInstance(_store.get());
        // "Update Now" reads the package's setting.
        _prefs = std::make_unique<PrefService>();
        PrefService::setInstance(_prefs.get());
        installStorage();
    }

    void cleanupTestCase()
    {
        PackageStores::setInstance(nullptr);
        // Cleared before the service is destroyed on the next line; otherwise the instance pointer
        // would dangle.
        PrefService::setInstance(nullptr);
        _prefs.reset();
    }

    // "Update Now" opens the set-up page of the offered package over the current page.
    void updateNowOpensTheSetUpPage()
    {
        QmlView view;
        // Loads the app root and not the small scene, because the router must have a place to show
        // the page.
        QVERIFY2(loadAppRoot(view, QString()), qPrintable(view.errors()));
        auto offered = std::make_shared<Package>();
        offered->id = 46;
        offered->name = QStringLiteral("waec");
        offered->display_name = QStringLiteral("WAEC Practice");
        ContentUpdateChecker::showThroughDialog({ { offeredCourse(31, "Mathematics") }, offered });
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        auto *updateNow = itemNamed(view.window().contentItem(), "dialogContinue");
        QVERIFY(updateNow);
        QVERIFY(clickItem(updateNow));
        // There may be no current item until the page has opened. Waiting here keeps the lines
        // below from dereferencing null.
        QTRY_VERIFY(Router::instance().currentItem());
        QCOMPARE(Router::instance().currentItem()->objectName(), QStringLiteral("showPackageContentPage"));
        QCOMPARE(Router::instance().currentRouteName(), QStringLiteral("/show-package-content-page"));
        // The package has different values for name ("waec") and display_name, so this proves
        // which of them the page shows.
        QCOMPARE(Router::instance().currentItem()->property("title").toString(), QStringLiteral("WAEC Practice"));
        // Checked without waiting: once the page is current, the dialog must already be closed.
        QCOMPARE(DialogService::instance().openCount(), 0);
    }

    void dialogListsTheOfferedSubjects_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void dialogListsTheOfferedSubjects()
    {
        QFETCH(bool, dark);
        QmlView view;
        QVERIFY2(view.load(sceneFile(), { { "dark", dark } }), qPrintable(view.errors()));
        // An empty package will do, since this test never presses "Update Now".
        ContentUpdateChecker::showThroughDialog(
            { { offeredCourse(31, "Mathematics"), offeredCourse(32, "Physics") }, std::make_shared<Package>() });
        QTRY_COMPARE(DialogService::instance().openCount(), 1);
        // A QML function without declared types returns a QVariant, so the result is taken as one
        // and the object pointer is read from it. Null here means no dialog was found.
        QVariant made;
        QMetaObject::invokeMethod(view.root(), "topDialog", Q_RETURN_ARG(QVariant, made));
        QObject *dialog = made.value<QObject *>();
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("subjectUpdatesDialog"));
        // A Qt Quick popup reports opened only after its enter transition, so the picture below
        // does not catch it half faded in.
        QTRY_VERIFY(dialog->property("opened").toBool());
        QCOMPARE(dialog->property("title").toString(), QStringLiteral("Subject Updates Available"));
        // The dialog's rows live in the window's overlay.
        QVERIFY(itemNamed(view.window().contentItem(), "subjectUpdate_Mathematics"));
        QVERIFY(itemNamed(view.window().contentItem(), "subjectUpdate_Physics"));
        auto *updateNow = itemNamed(view.window().contentItem(), "dialogContinue");
        QVERIFY(updateNow);
        QCOMPARE(updateNow->property("label").toString(), QStringLiteral("Update Now"));
        shoot(view, QStringLiteral("update_dialog_%1.png").arg(dark ? "dark" : "light"));

        // "Not Now" only closes.
        auto *notNow = itemNamed(view.window().contentItem(), "dialogCancel");
        QVERIFY(notNow);
        QCOMPARE(notNow->property("text").toString(), QStringLiteral("Not Now"));
        // Emits the signal directly, without a mouse event, so the position of the button plays no
        // part.
        QMetaObject::invokeMethod(notNow, "clicked");
        QTRY_COMPARE(DialogService::instance().openCount(), 0);
    }

    void buttonIsBusyWhileItsCheckRuns_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void buttonIsBusyWhileItsCheckRuns()
    {
        QFETCH(bool, dark);
        QmlView view;
        QVERIFY2(view.load(sceneFile(), { { "dark", dark } }), qPrintable(view.errors()));
        auto *button = view.find<QQuickItem>("updateCheckerButton");
        QVERIFY(button);
        QCOMPARE(button->property("label").toString(), QStringLiteral("Check for Updates"));
        // Gives null if the property holds some other type, which the next line catches.
        auto *checker = qobject_cast<UpdateCheckerButtonState *>(button->property("checker").value<QObject *>());
        QVERIFY(checker);
        auto package = std::make_shared<Package>();
        checker->setPackageSource([package] { return package; });
        ContentUpdateChecker::Sources sources;
        // A catalogue refresh that takes its time and finds nothing new.
        sources.refresh = []() -> QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> {
            return []() -> QCoro::Task<std::pair<std::vector<std::shared_ptr<Package>>, bool>> {
                // The 1.5 seconds keep the check running while the busy state is examined and the
                // picture taken. The coroutine captures nothing, so resuming after the sleep does
                // not depend on a closure still being there.
                co_await sleepFor(std::chrono::milliseconds(1500));
                co_return std::make_pair(std::vector<std::shared_ptr<Package>>(), false);
            }();
        };
        // The refresh reports the server as not reached, which can lead to a message; this
        // callback takes it and drops it.
        sources.showMessage = [](const QString &) {};
        checker->setSources(sources);

        QMetaObject::invokeMethod(button, "clicked");
        // Checked without waiting: no events are processed since the click, so busy has to be set
        // before the signal call returns.
        QVERIFY(checker->busy());
        QVERIFY(button->property("isLoading").toBool());
        // Being disabled keeps the user from starting a second check during the first.
        QVERIFY(!button->isEnabled());
        QVERIFY(itemNamed(button, "buttonSpinner")->isVisible());
        shoot(view, QStringLiteral("update_button_busy_%1.png").arg(dark ? "dark" : "light"));
        // Allows more than the usual 5 seconds of QTRY_VERIFY, since the sleep has to end and the
        // rest of the check has to run.
        QTRY_VERIFY_WITH_TIMEOUT(!checker->busy(), 10000);
        QVERIFY(button->isEnabled());
    }
};

BP_TEST_MAIN(TestUpdateViews)
#include "test_update_views.moc"
