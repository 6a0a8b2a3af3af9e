// Programs other than the application (tests, benchmarks) navigate by the program's own route
// table too; the application's assembly sets it, here it is set before main.
#include "core/routes/route_generator.h"
#include "shell/routes/route_table.h"

namespace {

const bool programRouteTableSet = (RouteGenerator::setTable(routeTable()), true);

}
