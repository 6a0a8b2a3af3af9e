#pragma once

#include "core/routes/route_generator.h"

#include <QList>
#include <QStringList>

#include <algorithm>

// The route table in force while it lives, made from the table that was in force: the named
// routes shown by the placeholder page, the given entries added or put in the place of the
// table's entries of the same name, and always the test's first page "start" (the placeholder
// page "Start", without an argument). The table that was in force comes back when it ends, so
// tables of a test nest in the order they are made.
class TestRoutes
{
public:
    explicit TestRoutes(const QStringList &placeholders = {}, const QList<RouteEntry> &entries = {})
        : _before(RouteGenerator::routes())
    {
        QList<RouteEntry> table = _before;
        for (RouteEntry &route : table) {
            if (placeholders.contains(route.name)) {
                route.module.clear();
                route.file.clear();
            }
        }
        QList<RouteEntry> added = entries;
        if (!RouteGenerator::find(QStringLiteral("start")))
            added.append(placeholder(QStringLiteral("start"), QStringLiteral("Start")));
        for (const RouteEntry &entry : added) {
            const auto same = std::find_if(table.begin(), table.end(),
                                           [&entry](const RouteEntry &route) { return route.name == entry.name; });
            if (same != table.end())
                *same = entry;
            else
                table.append(entry);
        }
        RouteGenerator::setTable(std::move(table));
    }
    ~TestRoutes() { RouteGenerator::setTable(_before); }
    TestRoutes(const TestRoutes &) = delete;
    TestRoutes &operator=(const TestRoutes &) = delete;

    // A route of that name without an argument, shown by the placeholder page: a first page that
    // stands for a page of the program under its route name.
    static RouteEntry standIn(const QString &name) { return placeholder(name, QStringLiteral("StandIn")); }

    // A route without an argument that the placeholder page shows under the page's name.
    static RouteEntry placeholder(const QString &name, const QString &page)
    {
        RouteEntry entry;
        entry.name = name;
        entry.page = page;
        return entry;
    }

    // The route of that name, as the table in force has it (else one without an argument), showing
    // a file of a QML module instead ("BrightPath.Exam", "links/TutorExamTab.qml"): a view that no
    // route of the program shows by itself, or a view of a test's own ("BrightPath.TestPages").
    static RouteEntry viewOf(const QString &name, const char *module, const char *file)
    {
        const RouteEntry *known = RouteGenerator::find(name);
        RouteEntry entry = known ? *known : placeholder(name, name);
        return std::move(entry).loads(module, file);
    }

private:
    QList<RouteEntry> _before;
};
