// The texts the servers send that the program shows as its own branding and choices: the tutorial
// centre's name, site and address from the main server's answer (the about page, the side drawer,
// the rating prompt) and the names in the content server's catalogue (the package picker). Markup
// in them is shown as written, and a picture it names is never fetched. The pictures it names are
// on the stand-in server itself, the host the views may load from, so only the plain text keeps
// them from being fetched.
#include "asset_folder_fixture.h"
#include "app_root.h"
#include "await_task.h"
#include "content_picker_sources.h"
#include "dialog_host_view.h"
#include "pictures_fetched.h"
#include "png_bytes.h"
#include "qml_items.h"
#include "qml_view.h"
#include "stand_in_server.h"
#include "content/picker/select_package_controller.h"
#include "core/custom/custom_param.h"
#include "core/dialogs/dialog_service.h"
#include "core/init/app_settings.h"
#include "core/network/network_request.h"
#include "core/network/url.h"
#include "core/partners/partner_params.h"
#include "core/routes/router.h"
#include "model/learner/center.h"
#include "model/packages/package.h"
#include "support/asset_folder.h"
#include "test_registry.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QScopeGuard>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Walks the visual tree depth first, each item before its children. Started from a window's
// content item it also reaches open popups, whose items sit in an overlay there and not under the
// page's own root.
void collectItems(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, items);
}

// The shown items whose text holds the markup.
QList<QQuickItem *> showingMarkup(QQuickItem *root, const QString &markup)
{
    QList<QQuickItem *> all;
    collectItems(root, all);
    QList<QQuickItem *> showing;
    for (QQuickItem *item : std::as_const(all)) {
        // isVisible() is the effective state, so an item below a hidden parent is left out too. An
        // item without a text property gives an invalid variant, hence an empty string, which
        // never holds the markup.
        if (item->isVisible() && item->property("text").toString().contains(markup))
            showing.append(item);
    }
    return showing;
}

}

class TestOutsideMarkup : public QObject
{
    Q_OBJECT

    StandInServer _server;

    QString markup(const QString &picture) const
    {
        return QStringLiteral("<b>B</b><img src=\"%1\" width=\"400\" height=\"400\">")
            .arg(_server.url(QStringLiteral("/x-%1.png").arg(picture)).toString());
    }

    // Every shown item with the markup draws it as written (as plain text); at least one does.
    void expectShownAsWritten(QQuickItem *root, const QString &markup, int atLeast = 1)
    {
        // The items are collected after the view has settled, because the list is taken once and
        // would miss a text that appears later.
        QVERIFY(waitSettled(root));
        const QList<QQuickItem *> items = showingMarkup(root, markup);
        // Without this lower bound an empty list would pass: the loop below would have nothing to
        // check.
        QVERIFY2(items.size() >= atLeast, qPrintable(QString::number(items.size())));
        for (QQuickItem *item : items) {
            // A Text item left at its default has the format AutoText (2), which would draw this
            // string as rich text, so it fails here. An item with no textFormat property reads as
            // 0, the value of PlainText; a label inside it that holds the text is checked as an
            // item of its own.
            QVERIFY2(item->property("textFormat").toInt() == int(Qt::PlainText),
                     qPrintable(item->objectName() + QStringLiteral(" ") + item->metaObject()->className()));
        }
    }

    // Nothing but the marker picture was fetched.
    void expectNoPictureFetched(QQmlEngine &engine)
    {
        // The whole list is compared, so the marker has to be there as well: it proves that a
        // picture request does get recorded, and that an absent markup picture was really not
        // asked for.
        QCOMPARE(picturesFetched(engine, _server), QStringList { QStringLiteral("/marker.png") });
        // Forgets this view's requests, so that the next view in the same test is judged by its
        // own.
        _server.clearRequests();
    }

private slots:
    // The server starts first, because the markup and the server arguments below are built from
    // its address.
    void initTestCase()
    {
        QVERIFY(_server.start());
        if (const QString build = qEnvironmentVariable("BP_BUILD_DIR"); !build.isEmpty())
            useAssetFolder(build + QStringLiteral("/data"));
        const QByteArray png = pngBytes(QSize(4, 4), Qt::red);
        // The pictures named by the markup get real answers, just as the marker does, so a view
        // that asked for one would be served it like any other picture.
        for (const char *path : { "/x-centre-name.png", "/x-package.png", "/marker.png" })
            _server.on(QLatin1String(path), StandInServer::Reply { 200, { { "Content-Type", "image/png" } }, png });
        // Three fields carry the same text, so one search finds each of them wherever a view shows
        // it.
        const Json centre { { "id", 8 },
                            { "name", markup(QStringLiteral("centre-name")).toStdString() },
                            { "website", markup(QStringLiteral("centre-name")).toStdString() },
                            { "email", markup(QStringLiteral("centre-name")).toStdString() },
                            { "can_customize", true } };
        _server.on(QStringLiteral("/api/offline-app/center-details"),
                   StandInServer::Reply::json(
                       QByteArray::fromStdString(Json { { "success", true }, { "data", centre } }.dump())));
        AppSettings::applyArguments({ QStringLiteral("--main-server"), _server.url(QStringLiteral("/")).toString(),
                                      QStringLiteral("--content-server"),
                                      _server.url(QStringLiteral("/")).toString() });
    }

    // The server addresses were set through a static call and are not tied to this object's life,
    // so they are taken back here.
    void cleanupTestCase() { AppSettings::resetServerOverrides(); }

    // Takes the centre through the three places that show it, each in a block of its own, so that
    // one view and its engine are gone before the next is built.
    void centreNameIsShownAsWritten()
    {
        const ServerResult<Center> answer =
            awaitTask(NetworkRequest::postFor<Center>(Url::centerDetails(), Json::object()));
        QVERIFY(answer.ok());
        CustomParam branding(answer.response->data, PartnerParams::instance());
        CustomParam::setInstance(&branding);
        // The instance is a plain pointer to the local branding. The guard is declared after it
        // and so runs before it is destroyed, also when a failed check returns early; the views,
        // in inner blocks, are gone by then.
        const auto restore = qScopeGuard([] { CustomParam::setInstance(nullptr); });
        const QString name = markup(QStringLiteral("centre-name"));
        // Makes sure the branding really took the centre's name; otherwise the views would show
        // another text and the searches below would look for the wrong one.
        QCOMPARE(CustomParam::instance().appName(), name);

        {
            std::unique_ptr<QmlView> view = openAppRoot();
            QVERIFY(view->root());
            QVERIFY(Router::instance().push(QStringLiteral("/about-page")));
            expectShownAsWritten(view->window().contentItem(), name, 2);
            // Counted before the tool tip exists, so that its text can be told from those of the
            // page.
            const qsizetype onThePage = showingMarkup(view->window().contentItem(), name).size();
            // A tool tip attached to an item (the view's shared one) shows it as written too.
            QQmlComponent tipped(&view->engine());
            tipped.setData("import QtQuick\nimport QtQuick.Controls\n"
                           "Item { required property string tip; width: 40; height: 40;"
                           " function showTip() { ToolTip.show(tip) } }",
                           QUrl());
            // A required property has to be given a value as the object is created. The pointer
            // owns the item, although its visual parent is the view's root, and deletes it before
            // the view goes.
            std::unique_ptr<QObject> owner(tipped.createWithInitialProperties({ { QStringLiteral("tip"), name } }));
            QVERIFY2(owner, qPrintable(tipped.errorString()));
            // Shown once the item is in the window: a tool tip opens only in a window.
            qobject_cast<QQuickItem *>(owner.get())->setParentItem(view->root());
            QVERIFY(QMetaObject::invokeMethod(owner.get(), "showTip"));
            QTRY_VERIFY(showingMarkup(view->window().contentItem(), name).size() > onThePage);
            // One more than the page had, so the tool tip's own text must be among the checked
            // items: with 2 on the page, at least 3 are needed.
            expectShownAsWritten(view->window().contentItem(), name, int(onThePage) + 1);
            expectNoPictureFetched(view->engine());
        }
        {
            QmlView view;
            view.window().resize(400, 1300);
            QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Shell/home/SideDrawer.qml")), qPrintable(view.errors()));
            view.root()->setHeight(1300);
            // At least three, as many as the centre's fields that carry the markup.
            expectShownAsWritten(view.root(), name, 3);
            expectNoPictureFetched(view.engine());
        }
        {
            DialogHostView view;
            view.window().resize(1280, 720);
            QVERIFY2(view.loadHost(), qPrintable(view.errors()));
            const int id = DialogService::instance().openFor(
                QStringLiteral("qrc:/BrightPath/Core/dialogs/AppRatingPromptView.qml"));
            QVERIFY(view.dialog(id));
            // The dialog's content may come some time after it was opened, so the text is waited
            // for before the stricter check.
            QTRY_VERIFY(!showingMarkup(view.window().contentItem(), name).isEmpty());
            expectShownAsWritten(view.window().contentItem(), name);
            expectNoPictureFetched(view.engine());
        }
    }

    void catalogueIsShownAsWritten()
    {
        const QString text = markup(QStringLiteral("package"));
        // The id 5 returns in the card's object name, packageCard_5. The plain "name" field holds
        // only the word markup, so it cannot match the search text.
        const Json catalogue = Json::array({ Json { { "id", 5 },
                                                    { "name", "markup" },
                                                    { "display_name", text.toStdString() },
                                                    { "year_version", text.toStdString() },
                                                    { "identifier", "U" },
                                                    { "has_theory", false },
                                                    { "logo", nullptr },
                                                    { "exam_contents",
                                                      Json::array({ Json { { "id", 1 },
                                                                           { "exam_name", text.toStdString() },
                                                                           { "fullname", text.toStdString() },
                                                                           { "courses", Json::array() } } }) } } });
        _server.on(QStringLiteral("/api/contents/packages"),
                   StandInServer::Reply::json(QByteArray::fromStdString(catalogue.dump())));
        // The catalogue as the program asks for it and reads it.
        const ServerResult<PlainAnswer> answer = awaitTask(NetworkRequest::getFor<PlainAnswer>(Url::packages()));
        QVERIFY(answer.ok());
        PackageList packages;
        // Each entry goes through the package's own JSON reading, so the texts reach the page as
        // that reading leaves them.
        for (const Json &entry : *answer.answer)
            packages.push_back(std::make_shared<Package>(Package::fromJson(entry)));
        QCOMPARE(packages.size(), std::size_t(1));

        SelectPackageController::Sources sources;
        // No package is active and there are no default ones. The stored and the refreshed lists
        // hold the same package, so the card has the same texts whichever of them fills the page,
        // and storing does nothing.
        sources.activePackageId = answerAfter<std::optional<qint64>>(0ms, std::nullopt);
        sources.storedPackages = answerAfter<PackageList>(0ms, packages);
        sources.defaultPackages = answerAfter<PackageList>(0ms, {});
        sources.refreshPackages = answerAfter<PackageList>(0ms, packages);
        sources.storePackage = [](std::shared_ptr<Package>) {};
        SelectPackageController::setDefaultSources(std::move(sources));
        // Runs on an early return too, so these sources do not stay set after the test. The view
        // is declared later and is therefore destroyed first.
        const auto restore = qScopeGuard([] { SelectPackageController::setDefaultSources({}); });

        QmlView view;
        view.window().resize(1280, 720);
        QVERIFY2(view.load(QStringLiteral("qrc:/BrightPath/Content/picker/SelectPackagePage.qml")),
                 qPrintable(view.errors()));
        // The sources answer asynchronously, so the card is waited for; the texts are only counted
        // once it is visible.
        QTRY_VERIFY(itemNamed(view.root(), QStringLiteral("packageCard_5"), ItemVisibility::VisibleOnly));
        // The name and the year (the card counts the exam contents).
        expectShownAsWritten(view.root(), text, 2);
        expectNoPictureFetched(view.engine());
    }
};

BP_TEST_GUI_MAIN(TestOutsideMarkup)
#include "test_outside_markup.moc"
