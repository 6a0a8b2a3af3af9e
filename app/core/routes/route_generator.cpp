/*
 * Turns a route name and an argument into the page to show, or into the error page with a message.
 * setTable fills a shared registry; generateRoute looks the name up there, has the argument
 * checked and then picks the page's URL. The check compares type names, so the typeName of an
 * entry must be spelled as nameOf yields it, such as "int" or "String". A failed check travels as
 * an exception only as far as generateRoute, which turns it into an error result.
 */
#include "route_generator.h"

#include <QFile>
#include <QMetaProperty>
#include <QObject>
#include <QReadWriteLock>
#include <QRegularExpression>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using RouteKind = RouteArgumentKind;

// A failed argument check of one route.
class InvalidRouteArgumentException
{
public:
    InvalidRouteArgumentException(QString routeName, QString detail)
        : _routeName(std::move(routeName))
        , _detail(std::move(detail))
    {
    }

    QString message() const
    {
        return QStringLiteral("Invalid arguments for ") + _routeName + QStringLiteral(". ") + _detail;
    }

private:
    QString _routeName;
    QString _detail;
};

// Absence is judged by nameOf, so a null object pointer or an empty shared pointer counts as no
// argument, just like an invalid QVariant. The names must match exactly: an object of a derived
// class is refused unless its routeTypeName property gives the expected name.
void checkArgument(const RouteEntry &route, const QVariant &argument)
{
    const QString given = RouteArgumentType::nameOf(argument);
    const bool absent = given == QLatin1String("null");
    switch (route.kind) {
    case RouteKind::None:
        if (!absent)
            throw InvalidRouteArgumentException(
                route.name, QStringLiteral("Expected no arguments but received ") + given + QLatin1Char('.'));
        break;
    case RouteKind::Required:
        // Absence needs no test of its own here: "null" differs from the expected name, which
        // gives a message like "Expected User but received null."
        if (given != route.typeName)
            throw InvalidRouteArgumentException(route.name,
                                                QStringLiteral("Expected ") + route.typeName
                                                    + QStringLiteral(" but received ") + given + QLatin1Char('.'));
        break;
    case RouteKind::Optional:
        if (!absent && given != route.typeName)
            throw InvalidRouteArgumentException(route.name,
                                                QStringLiteral("Expected ") + route.typeName
                                                    + QStringLiteral(" or null but received ") + given
                                                    + QLatin1Char('.'));
        break;
    }
}

// The index holds positions in the table, so the two must be replaced together under the lock.
struct Registry
{
    QReadWriteLock lock;
    QList<RouteEntry> table;
    QHash<QString, qsizetype> index; // route name -> position in the table
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

// A std::shared_ptr or QSharedPointer that holds no record. Both keep the stored pointer as their
// first member (libstdc++, libc++, MSVC and Qt alike), which is read without knowing the record type.
bool isEmptySharedPointer(const QVariant &argument)
{
    const QMetaType type = argument.metaType();
    const QByteArray name(type.name());
    if (!name.startsWith("std::shared_ptr<") && !name.startsWith("QSharedPointer<"))
        return false;
    // Two pointers is the size of both kinds, 16 bytes on a 64-bit platform. Any other size means
    // a layout for which the read below would not hold.
    if (type.sizeOf() != qsizetype(2 * sizeof(void *)) || !argument.constData())
        return false;
    const void *stored = nullptr;
    std::memcpy(&stored, argument.constData(), sizeof stored);
    return stored == nullptr;
}

// QML hands every number over as a double: a finite double without a fractional part that fits
// an int stands for that int.
std::optional<int> wholeNumber(const QVariant &argument)
{
    const int id = argument.typeId();
    if (id != QMetaType::Double && id != QMetaType::Float)
        return std::nullopt;
    const double value = argument.toDouble();
    // The range is tested before the cast, because converting a double outside the range of int is
    // undefined. So 5.0 gives 5, while 5.5, NaN and 3e9 (above 2147483647) give nothing.
    if (!std::isfinite(value) || value != std::trunc(value) || value < double(std::numeric_limits<int>::min())
        || value > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(value);
}

QString cleanTypeName(QString name)
{
    static const QRegularExpression wrapper(QStringLiteral("^(?:std::shared_ptr|QSharedPointer|QPointer)<(.*)>$"));
    name = name.trimmed();
    // Peels nested wrappers one by one, before the scope is cut: in "std::shared_ptr<Model::User>"
    // the last "::" lies inside the brackets, and cutting there first would leave "User>". Peeled
    // first, it becomes "Model::User" and then "User".
    for (;;) {
        const auto match = wrapper.match(name);
        if (!match.hasMatch())
            break;
        name = match.captured(1).trimmed();
    }
    name.remove(QStringLiteral("const "));
    while (name.endsWith(QLatin1Char('*')) || name.endsWith(QLatin1Char('&')))
        name.chop(1);
    name = name.trimmed();
    // The class name without any namespace or enclosing scope.
    const qsizetype scope = name.lastIndexOf(QStringLiteral("::"));
    return scope >= 0 ? name.mid(scope + 2) : name;
}

}

// Works on a temporary entry and moves it out again, so that calls can be chained while the table
// is written down.
RouteEntry RouteEntry::loads(const char *qmlModule, const char *qmlFile) &&
{
    module = QString::fromUtf8(qmlModule);
    file = QString::fromUtf8(qmlFile);
    return std::move(*this);
}

RouteEntry RouteEntry::stepInsideFlow() &&
{
    insideFlow = true;
    return std::move(*this);
}

// Module "BrightPath.Core" with file "Page.qml" gives "qrc:/BrightPath/Core/Page.qml"; an entry
// without a module gives an empty URL.
QUrl RouteEntry::fileUrl() const
{
    if (module.isEmpty())
        return {};
    QString path = module;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return QUrl(QStringLiteral("qrc:/") + path + QLatin1Char('/') + file);
}

QString GeneratedRoute::errorText() const
{
    return QStringLiteral("Error displaying page.\n\nRoute: ") + name + QStringLiteral("\n") + message;
}

void RouteGenerator::setTable(QList<RouteEntry> table)
{
    QHash<QString, qsizetype> index;
    // For a name listed twice the later entry wins, as insert overwrites the earlier position.
    for (qsizetype i = 0; i < table.size(); ++i)
        index.insert(table[i].name, i);
    // The index is built before the lock is taken, which keeps readers waiting only for the two
    // moves. Both happen under one lock, so find() cannot pair a new index with an old table.
    QWriteLocker locker(&registry().lock);
    registry().table = std::move(table);
    registry().index = std::move(index);
}

const QList<RouteEntry> &RouteGenerator::routes()
{
    return registry().table;
}

const RouteEntry *RouteGenerator::find(const QString &name)
{
    QReadLocker locker(&registry().lock);
    const auto it = registry().index.constFind(name);
    return it == registry().index.cend() ? nullptr : &registry().table[*it];
}

GeneratedRoute RouteGenerator::generateRoute(const std::optional<QString> &name, const QVariant &argument)
{
    GeneratedRoute result;
    // A missing name is never looked up and is reported as "Unknown route: null".
    result.name = name ? *name : QStringLiteral("null");
    const RouteEntry *route = name ? find(*name) : nullptr;
    // Makes the result an error in place; the requested name stays in it for errorText, and the
    // argument is dropped.
    auto toError = [&result](const QString &message) {
        result.isError = true;
        result.page = QStringLiteral("RouteErrorPage");
        result.url = errorPageUrl();
        result.argument = QVariant();
        result.message = message;
        return result;
    };
    if (!route)
        return toError(QStringLiteral("Unknown route: ") + result.name);
    try {
        checkArgument(*route, argument);
    } catch (const InvalidRouteArgumentException &error) {
        return toError(error.message());
    }
    result.page = route->page;
    result.url = pageUrl(route->name);
    // The argument is handed on only when the route takes one, passes it unchanged and did receive
    // one; otherwise the result keeps its default argument.
    if (route->kind != RouteKind::None && route->passing == RouteArgumentPassing::Unchanged
        && RouteArgumentType::nameOf(argument) != QLatin1String("null")) {
        // A whole number that came as a double reaches the page as the int it was checked as.
        const std::optional<int> whole = wholeNumber(argument);
        result.argument = whole ? QVariant(*whole) : argument;
    }
    return result;
}

// QFile addresses resources as ":/path" where a URL says "qrc:/path", hence the colon put before
// the URL's path.
QUrl RouteGenerator::pageUrl(const QString &routeName)
{
    // A page of a layer that this program does not hold (a test of a lower layer) shows the
    // placeholder too.
    if (const RouteEntry *route = find(routeName);
        route && !route->module.isEmpty() && QFile::exists(QLatin1Char(':') + route->fileUrl().path()))
        return route->fileUrl();
    return placeholderUrl();
}

QUrl RouteGenerator::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/PlaceholderPage.qml"));
}

QUrl RouteGenerator::errorPageUrl()
{
    return QUrl(QStringLiteral("qrc:/BrightPath/Core/routes/RouteErrorPage.qml"));
}

// Names the type of an argument in the vocabulary of the route table. Objects come first, since
// they are named by their actual class rather than the declared pointer type; then empty shared
// pointers, the built-in types by group, and last the bare class name of anything else.
QString RouteArgumentType::nameOf(const QVariant &argument)
{
    if (!argument.isValid())
        return QStringLiteral("null");
    const QMetaType type = argument.metaType();
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *object = argument.value<QObject *>();
        if (!object)
            return QStringLiteral("null");
        // A non-empty routeTypeName property wins over the class name, so an object can state the
        // name it is checked under.
        const QVariant tag = object->property("routeTypeName");
        if (tag.isValid() && !tag.toString().isEmpty())
            return tag.toString();
        return QString::fromLatin1(object->metaObject()->className());
    }
    // Must come before the fallback at the end, which would name an empty std::shared_ptr<User>
    // "User" and let it pass as a required argument.
    if (isEmptySharedPointer(argument))
        return QStringLiteral("null");
    switch (type.id()) {
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        // 3.0 is named "int" and 3.5 "double", which lets a whole number from QML satisfy a route
        // that expects an int.
        return wholeNumber(argument) ? QStringLiteral("int") : QStringLiteral("double");
    case QMetaType::Bool:
        return QStringLiteral("bool");
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return QStringLiteral("String");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("List");
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return QStringLiteral("Map");
    default:
        break;
    }
    if (argument.isNull() && type.flags().testFlag(QMetaType::IsPointer))
        return QStringLiteral("null");
    return cleanTypeName(QString::fromLatin1(type.name()));
}
