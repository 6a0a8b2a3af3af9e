#pragma once

#include "core/routes/route_generator.h"

#include <QList>

// The program's one route table, in its fixed order: every page a route shows, with its QML module
// and file. The program's assembly hands it to RouteGenerator::setTable before the first view.
QList<RouteEntry> routeTable();
