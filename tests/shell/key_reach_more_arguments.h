#pragma once

// The arguments of the every-page key test (test_key_reach.cpp) for the pages of a forum thread,
// the subject and topic performance pages, the two timed games after their first page and the
// guidance steps: each built as the program builds it where it pushes that route.

#include <QVariant>

#include <optional>

struct RouteEntry;
class StandInServer;

// The argument of a route of those pages; nullopt for another route.
std::optional<QVariant> keyReachStudyArgument(const RouteEntry &route);

// Scripts the answers the pages above ask the main server for (the thread's replies).
void keyReachServeStudyPages(StandInServer &server);
