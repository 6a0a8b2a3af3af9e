#include "core/routes/route_generator.h"
#include "core/state/page_controller.h"
#include "test_registry.h"

#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QMetaType>
#include <QRegularExpression>
#include <QSet>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <qcoro/qcorotask.h>

#include <utility>

namespace {

// The QML files of the program's modules by type name (a file's base name is its type).
QHash<QString, QStringList> qmlFilesByType()
{
    QHash<QString, QStringList> files;
    QDirIterator it(QStringLiteral(":/BrightPath"), { QStringLiteral("*.qml") }, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QFileInfo(path).completeBaseName()].append(path);
    }
    return files;
}

// The types a QML file names as an object it makes (`Name {`) or as the type of a property
// (`property Name name`), a page's controller among them.
QSet<QString> typesNamedIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression made(QStringLiteral(R"((?<![\w.])([A-Z]\w*)\s*\{)"));
    static const QRegularExpression held(QStringLiteral(R"(\bproperty\s+([A-Z]\w*)\s+\w)"));
    QSet<QString> names;
    for (const QRegularExpression *pattern : { &made, &held }) {
        for (auto match = pattern->globalMatch(text); match.hasNext();)
            names.insert(match.next().captured(1));
    }
    return names;
}

// What the page-state check looks at: every page of the route table, then every other QML file of
// the program's modules (the dialogs the dialog service opens by URL, the home tabs and layouts a
// page loads by file name, and the parts of all of them), each by its path under the modules.
QList<std::pair<QString, QUrl>> pageStateRoots()
{
    QList<std::pair<QString, QUrl>> roots;
    QSet<QString> pages;
    for (const RouteEntry &route : RouteGenerator::routes()) {
        if (route.module.isEmpty())
            continue;
        roots.append({ route.name, route.fileUrl() });
        pages.insert(route.fileUrl().path());
    }
    QStringList others;
    for (const QStringList &paths : qmlFilesByType()) {
        for (const QString &path : paths) {
            if (!pages.contains(path.mid(1)))
                others.append(path.mid(1));
        }
    }
    others.sort();
    const QString modules = QStringLiteral("/BrightPath/");
    for (const QString &path : others)
        roots.append({ path.mid(modules.size()), QUrl(QStringLiteral("qrc:") + path) });
    return roots;
}

// The C++ types behind the objects a page file makes or holds, through the QML files it uses
// (its own parts, shared components) to any depth.
QList<const QMetaObject *> cppTypesOfPage(const QString &pagePath)
{
    static const QHash<QString, QStringList> files = qmlFilesByType();
    QList<const QMetaObject *> types;
    QSet<QString> seenFiles { pagePath };
    QSet<QString> seenTypes;
    QStringList pending { pagePath };
    while (!pending.isEmpty()) {
        for (const QString &name : typesNamedIn(pending.takeLast())) {
            if (seenTypes.contains(name))
                continue;
            seenTypes.insert(name);
            for (const QString &path : files.value(name)) {
                if (!seenFiles.contains(path)) {
                    seenFiles.insert(path);
                    pending.append(path);
                }
            }
            const QMetaType type = QMetaType::fromName(QString(name + QLatin1Char('*')).toUtf8());
            if (type.isValid() && type.metaObject())
                types.append(type.metaObject());
        }
    }
    return types;
}

// Compiles the page (which imports its modules and so makes their C++ types known by name) and
// gives the C++ types of what it makes or holds.
QList<const QMetaObject *> compiledPageTypes(QQmlEngine &engine, const QUrl &url)
{
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine, url);
    if (!QTest::qWaitFor([&component] { return !component.isLoading(); }) || !component.isReady()) {
        qWarning().noquote() << component.errorString();
        return {};
    }
    return cppTypesOfPage(QLatin1Char(':') + url.path());
}

// An older shape of a load's state, beside the base's or instead of it: a view name compared in
// QML (`view`), an `errorMessage`, or Loading or Error among the values of a `status`.
bool olderPageStateShape(const QMetaObject *type)
{
    if (type->indexOfProperty("view") >= 0 || type->indexOfProperty("errorMessage") >= 0)
        return true;
    const int status = type->indexOfProperty("status");
    if (status < 0 || !type->property(status).isEnumType())
        return false;
    const QMetaEnum values = type->property(status).enumerator();
    for (const char *key : { "Loading", "loading", "Error", "error" }) {
        bool found = false;
        values.keyToValue(key, &found);
        if (found)
            return true;
    }
    return false;
}

// Whether a property's name says that it holds a load's state: "loading" as a word of it
// (`loading`, `isLoading`, `loadingPapers`, `papersLoading`), not inside another word ("isDownloading").
bool loadingLikeName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("(^loading|Loading)(?![a-z])"));
    return word.match(name).hasMatch();
}

// A type that shows a load's state of its own instead of through the base: an `errorText` outside
// the base, or any loading-like property but the base's own `loading`.
bool ownPageState(const QMetaObject *type)
{
    const bool controller = type->inherits(&PageController::staticMetaObject);
    if (!controller && type->indexOfProperty("errorText") >= 0)
        return true;
    for (int i = 0; i < type->propertyCount(); ++i) {
        const QString name = QString::fromLatin1(type->property(i).name());
        if (loadingLikeName(name) && !(controller && name == QLatin1String("loading")))
            return true;
    }
    return olderPageStateShape(type);
}

} // namespace

// Small types for the check itself: one keeps the state in the base, the others beside or without it.
class LoadsThroughTheBase : public PageController
{
    Q_OBJECT
    Q_PROPERTY(bool isDownloading READ no CONSTANT)

public:
    bool no() const { return false; }

protected:
    QCoro::Task<void> loadPage() override;
};
QCoro::Task<void> LoadsThroughTheBase::loadPage()
{
    co_return;
}

class LoadsPapersBesideTheBase : public LoadsThroughTheBase
{
    Q_OBJECT
    Q_PROPERTY(bool loadingPapers READ no CONSTANT)
};

class LoadsWithoutTheBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ no CONSTANT)

public:
    bool no() const { return false; }
};

class ShowsAnErrorWithoutTheBase : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString errorText READ none CONSTANT)

public:
    QString none() const { return {}; }
};

// Every page file that the route table names is in the program and compiles. (This binary imports
// the QML modules of the subsystems that have pages; a route naming a page of another module
// needs that module imported here too.)
class TestRoutePages : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedPageFileLoads_data()
    {
        QTest::addColumn<QUrl>("url");
        int named = 0;
        for (const RouteEntry &route : RouteGenerator::routes()) {
            if (route.module.isEmpty()) {
                QVERIFY2(route.file.isEmpty(), qPrintable(route.name));
                continue;
            }
            QVERIFY2(route.module.startsWith(QStringLiteral("BrightPath.")), qPrintable(route.name));
            QVERIFY2(route.file.endsWith(QStringLiteral(".qml")), qPrintable(route.name));
            QTest::newRow(qPrintable(route.name)) << route.fileUrl();
            ++named;
        }
        QVERIFY(named > 0);
        QTest::newRow("placeholder page") << RouteGenerator::placeholderUrl();
        QTest::newRow("route error page") << RouteGenerator::errorPageUrl();
    }

    void everyNamedPageFileLoads()
    {
        QFETCH(QUrl, url);
        QCOMPARE(url.scheme(), QStringLiteral("qrc"));
        QVERIFY2(QFile::exists(QLatin1Char(':') + url.path()), qPrintable(url.toString()));
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, url);
        QTRY_VERIFY(!component.isLoading());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
    }

    // A page that loads shows its state through the one page-state base: an object it makes or
    // holds that exposes `loading` or `errorText` of its own, or keeps the state in an older shape
    // (a view name, an error message, loading and error among its statuses), is a second shape of
    // the same state. The same holds for a dialog or a home tab, which no route names.
    void everyPageStateDerivesFromPageController_data()
    {
        QTest::addColumn<QUrl>("url");
        for (const auto &[name, url] : pageStateRoots())
            QTest::newRow(qPrintable(name)) << url;
    }

    void everyPageStateDerivesFromPageController()
    {
        QFETCH(QUrl, url);
        QQmlEngine engine;
        const QList<const QMetaObject *> types = compiledPageTypes(engine, url);
        QStringList apart;
        for (const QMetaObject *type : types) {
            const QString name = QString::fromUtf8(type->className());
            if (ownPageState(type))
                apart.append(name);
        }
        QVERIFY2(apart.isEmpty(), qPrintable(apart.join(QStringLiteral(", "))));
    }

    // What the check counts as a load's state of a type's own.
    void theCheckCountsEveryLoadingLikeProperty_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("own");
        QTest::newRow("the base's loading") << "LoadsThroughTheBase" << false;
        QTest::newRow("loadingPapers beside the base") << "LoadsPapersBesideTheBase" << true;
        QTest::newRow("isLoading without the base") << "LoadsWithoutTheBase" << true;
        QTest::newRow("errorText without the base") << "ShowsAnErrorWithoutTheBase" << true;
    }
    void theCheckCountsEveryLoadingLikeProperty()
    {
        QFETCH(QString, type);
        QFETCH(bool, own);
        const QHash<QString, const QMetaObject *> types {
            { "LoadsThroughTheBase", &LoadsThroughTheBase::staticMetaObject },
            { "LoadsPapersBesideTheBase", &LoadsPapersBesideTheBase::staticMetaObject },
            { "LoadsWithoutTheBase", &LoadsWithoutTheBase::staticMetaObject },
            { "ShowsAnErrorWithoutTheBase", &ShowsAnErrorWithoutTheBase::staticMetaObject },
        };
        QCOMPARE(ownPageState(types.value(type)), own);
    }

    // The check above sees the controller that a page makes.
    void thePageStateCheckFindsThePageController_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("controller");
        QTest::newRow("list") << "/list-bookmarked-questions-page"
                              << "BookmarkListController";
        QTest::newRow("start from the argument") << "/prepare-exam-page"
                                                 << "PrepareExamPageController";
        QTest::newRow("load from a server") << "/exam-deep-link"
                                            << "ExamLaunchController";
    }

    void thePageStateCheckFindsThePageController()
    {
        QFETCH(QString, route);
        QFETCH(QString, controller);
        const RouteEntry *entry = RouteGenerator::find(route);
        QVERIFY(entry);
        QQmlEngine engine;
        QStringList names;
        for (const QMetaObject *type : compiledPageTypes(engine, entry->fileUrl()))
            names.append(QString::fromUtf8(type->className()));
        QVERIFY2(names.contains(controller), qPrintable(names.join(QStringLiteral(", "))));
    }

    // The check above also sees what no route reaches: a dialog opened by URL from C++, a dialog
    // of the launch actions, a home tab that a layout loaded by file name shows.
    void thePageStateCheckReachesDialogsAndTabs_data()
    {
        QTest::addColumn<QString>("controller");
        QTest::newRow("dialog opened by a page") << "SelectClassController";
        QTest::newRow("dialog of the launch actions") << "PendingExamDialogController";
        QTest::newRow("home tab") << "TutorExamController";
    }

    void thePageStateCheckReachesDialogsAndTabs()
    {
        QFETCH(QString, controller);
        QQmlEngine engine;
        for (const auto &[name, url] : pageStateRoots()) {
            for (const QMetaObject *type : compiledPageTypes(engine, url)) {
                if (QString::fromUtf8(type->className()) == controller)
                    return;
            }
        }
        QFAIL(qPrintable(controller + QStringLiteral(" is in no file the check looks at")));
    }

    void theRouteShowsTheFileItsEntryNames()
    {
        const RouteEntry *splash = RouteGenerator::find(QStringLiteral("/"));
        QCOMPARE(splash->fileUrl(), QUrl(QStringLiteral("qrc:/BrightPath/Shell/home/SplashScreenPage.qml")));
        QCOMPARE(RouteGenerator::generateRoute(QStringLiteral("/")).url, splash->fileUrl());
        // Every route of the table has its page now; a route that loses its file would show the
        // placeholder to the learner.
        for (const RouteEntry &route : RouteGenerator::routes())
            QVERIFY2(!route.fileUrl().isEmpty(), qPrintable(route.name));
    }
};

BP_TEST_MAIN(TestRoutePages)
#include "test_route_pages.moc"
