// Printing of the route table.
#include "world/RouteTable.h"

#include "world/RoutePlanner.h"

#include <iomanip>
#include <sstream>

namespace world {

// Prints one row per plan from planAllRoutes, so the lengths and counts are the planner's own. A
// route that fails turns the result to false, but the rows after it still print.
bool printRouteTable(const World& w, std::ostream& out) {
    bool ok = true;
    out << std::left << std::setw(9) << "code" << std::setw(23) << "board" << std::setw(18) << "start" << std::setw(8)
        << "object" << std::setw(34) << "terminal" << std::right << std::setw(7) << "km" << std::setw(7) << "stops"
        << std::setw(7) << "checks" << std::setw(5) << "gas"
        << "  sections opened\n";
    for (const RoutePlan& p : planAllRoutes(w)) {
        const RouteEntry& r = p.route;
        // Only a baseRod of 0 or more names an entry; the fallback row keeps -1 and prints
        // "default". The town comes from p.start, which must be set even in a plan that failed.
        std::string start = r.baseRod >= 0 ? std::to_string(r.baseRod) : "default";
        start += " " + w.places.at(static_cast<std::size_t>(p.start->town)).name;
        // A route that activates no object shows the one it was planned against: planObject 3
        // prints as "-(3)".
        std::string object = r.whelRod ? std::to_string(*r.whelRod) : "-(" + std::to_string(r.planObject) + ")";
        std::string terminal = "-";
        if (p.reached) {
            const Terminal& t =
                w.whelRod.at(static_cast<std::size_t>(p.object)).terminals.at(static_cast<std::size_t>(p.terminal));
            terminal = w.places.at(static_cast<std::size_t>(t.place)).name + " (" +
                       w.roads.at(static_cast<std::size_t>(t.where.road)).id + ")";
        }
        std::string sections;
        for (const std::string& s : r.sections) sections += (sections.empty() ? "" : ", ") + s;
        if (sections.empty()) sections = "none";
        // setw holds for one item only and is repeated, while fixed and the precision stay set on
        // `out` after the return.
        out << std::left << std::setw(9) << (r.code == "fallback" ? "(other)" : r.code) << std::setw(23) << r.board
            << std::setw(18) << start << std::setw(8) << object << std::setw(34) << terminal << std::right << std::fixed
            << std::setprecision(2) << std::setw(7) << p.length / 1000.0 << std::setw(7) << p.stops.size()
            << std::setw(7) << p.checkpoints.size() << std::setw(5) << p.gasStations.size() << "  " << sections << "\n";
        if (!p.reached) {
            out << "         problem: " << p.problem << "\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace world
