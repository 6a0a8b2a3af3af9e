#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <optional>

// What a route accepts as its one argument.
enum class RouteArgumentKind {
    None,     // no argument at all
    Required, // exactly one argument of the route's type
    Optional, // no argument, or one of the route's type
};

// What a route hands to its page.
enum class RouteArgumentPassing {
    Unchanged, // the page receives the argument as it came
    Dropped,   // the argument is checked but the page is made without it
};

// One entry of the route table.
struct RouteEntry
{
    QString name; // matched exactly, character for character
    QString page; // class name of the page that the route shows
    RouteArgumentKind kind = RouteArgumentKind::None;
    QString typeName; // the expected argument type ("int", "ExamPageDto", ...); empty for None
    RouteArgumentPassing passing = RouteArgumentPassing::Unchanged;
    // Where the page's view is: the QML module ("BrightPath.Core") and the file in it
    // ("profiles/UserSwitcherPage.qml"). No module: the page is not in the program
    // yet and the route shows the placeholder page.
    QString module;
    QString file;
    // A step inside a flow: nothing from outside the flow (an exam link) is shown over its page.
    bool insideFlow = false;

    // The entry with the module and file of its page.
    RouteEntry loads(const char *qmlModule, const char *qmlFile) &&;
    // The entry marked as a step inside a flow.
    RouteEntry stepInsideFlow() &&;
    // The page's view in the module's resources ("qrc:/BrightPath/Core/profiles/UserSwitcherPage.qml"); empty
    // without a module.
    QUrl fileUrl() const;
};

// The outcome of generating a route: the page to show with its argument, or the error page.
struct GeneratedRoute
{
    QString name; // the route name as asked for; "null" when absent
    bool isError = false;
    QString page;      // class name of the page; "RouteErrorPage" for the error page
    QUrl url;          // the QML view that shows the page
    QVariant argument; // what the page receives (invalid when it receives nothing)
    QString message;   // the error message (error page only)

    // The body text of the error page.
    QString errorText() const;
};

// The named-route table and the route factory: every named navigation goes through
// generateRoute, which checks the argument against the route before any page is made.
class RouteGenerator
{
public:
    // The table names the pages of every layer, so the program's assembly (the shell, above them
    // all) sets it once before the first navigation; until then no route is known.
    static void setTable(QList<RouteEntry> table);
    // The table in its fixed order.
    static const QList<RouteEntry> &routes();
    static const RouteEntry *find(const QString &name);

    // Builds the route for a name (absent = std::nullopt) and an argument (invalid QVariant = none).
    static GeneratedRoute generateRoute(const std::optional<QString> &name, const QVariant &argument = {});

    // The QML view of a route's page: the file its entry names when the program holds it, else
    // the placeholder page.
    static QUrl pageUrl(const QString &routeName);

    static QUrl placeholderUrl();
    static QUrl errorPageUrl();
};

// Names the type of a route argument the way the route table and its messages name it.
//   - none (an invalid or null QVariant, a null object pointer, an empty std::shared_ptr or
//     QSharedPointer): "null"
//   - whole numbers: "int", also a double without a fractional part within the int range (QML
//     hands every number over as a double; such a route argument reaches its page as an int);
//     other real numbers: "double"; texts: "String"; booleans: "bool";
//     lists: "List"; maps: "Map"
//   - a QObject: its dynamic or declared property "routeTypeName" when set, else its class name
//   - a value of any other registered type: the meta-type name with "std::shared_ptr<...>", "QSharedPointer<...>", "const" and "*" taken away, so a
//     record passed as std::shared_ptr<ExamPageDto> or ExamPageDto* is named "ExamPageDto".
class RouteArgumentType
{
public:
    static QString nameOf(const QVariant &argument);
};
