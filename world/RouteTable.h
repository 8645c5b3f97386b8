// The route table: every code of the route board with its start, roads, route object, terminal,
// length and what lies on the way; printed by `busdrive --routes`.
#pragma once

#include "world/WorldData.h"

#include <ostream>

namespace world {

// Prints the table for all route codes and the fallback; returns false if a route has a problem.
bool printRouteTable(const World& world, std::ostream& out);

}  // namespace world
