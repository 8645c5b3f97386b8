// Route board: the route table and the one-time layout of the chosen route at scene start.
#include "route/buslabh.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "driving/VELK_CarController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/TextMesh.h"
#include "progress/ProgressKeys.h"

namespace {

using Section = bd::SceneObject* buslabh::*;

// A road-section field with the name used in log lines.
struct Road {
    Section field;
    const char* name;
};

// A road-section field paired with its own name.
#define BD_ROAD(f) \
    Road { &buslabh::f, #f }

struct RouteRow {
    std::string_view code;
    std::string_view board;
    int start;                // baseRod entry
    std::vector<Road> roads;  // opened in this order
    int routeObject;          // whelRod entry, -1 for none
};

// Every route the menu can store (plus "r2b" and "r0"), and what each lays out. Both directions of
// a route share one code and one board text.
const std::array<RouteRow, 22>& routeTable() {
    static const std::array<RouteRow, 22> table{{
        {"r2b", "Colombo Ambalangoda", 0, {}, 0},
        {"r2g", "Colombo Galle", 0, {BD_ROAD(galleNonag)}, 0},
        {"r2t", "Colombo Matara", 0, {BD_ROAD(galleNonag)}, 1},
        {"r32h", "Colombo Hambanthota", 0, {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl)}, 2},
        {"r32k", "Colombo Katharagama", 0, {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(colomKath)}, 4},
        {"r122r", "Colombo Rathnapura", 0, {BD_ROAD(coloRathn)}, 5},
        {"r122l", "Colombo Embilipitiya", 0, {BD_ROAD(coloRathn), BD_ROAD(palmUdawal), BD_ROAD(udawlMbilip)}, 3},
        {"r122g",
         "Colombo Monaragala",
         0,
         {BD_ROAD(coloRathn), BD_ROAD(palmUdawal), BD_ROAD(udawlThanam), BD_ROAD(thanamalWelawy), BD_ROAD(welawMonarg)},
         9},
        {"r99b", "Colombo Badulla", 0, {BD_ROAD(coloRathn), BD_ROAD(palmaduBalng)}, 8},
        {"r31n",
         "Matara Bandarawela",
         2,
         {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(werawThanamal), BD_ROAD(thanamalWelawy),
          BD_ROAD(wellawKubl), BD_ROAD(kubalBan)},
         7},
        {"r35g",
         "Matara Monaragala",
         2,
         {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(werawThanamal), BD_ROAD(thanamalWelawy),
          BD_ROAD(welawMonarg)},
         9},
        {"r11t", "Matara Embilipitiya", 2, {BD_ROAD(galleNonag), BD_ROAD(nonagMbilip)}, 3},
        {"r32g", "Katharagama Galle", 3, {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(colomKath)}, 4},
        {"r31b",
         "Galle Badulla",
         3,
         {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(werawThanamal), BD_ROAD(thanamalWelawy),
          BD_ROAD(wellawKubl), BD_ROAD(kubalBadu)},
         8},
        {"r320n", "Badulla Balangoda", 5, {BD_ROAD(palmaduBalng)}, 0},
        {"r998b",
         "Katharagama Badulla",
         1,
         {BD_ROAD(badulKatharg), BD_ROAD(werawThanamal), BD_ROAD(thanamalWelawy), BD_ROAD(wellawKubl),
          BD_ROAD(kubalBadu)},
         8},
        {"r230l", "Panadura Embilipitiya", 4, {BD_ROAD(panaduRathn), BD_ROAD(palmUdawal), BD_ROAD(udawlMbilip)}, 3},
        {"r64b", "Panadura Badulla", 4, {BD_ROAD(panaduRathn), BD_ROAD(palmaduBalng)}, 8},
        {"r11l", "Galle Embilipitiya", 3, {BD_ROAD(galleNonag), BD_ROAD(nonagMbilip)}, 3},
        {"r320k", "Panadura Katharagama", 4, {BD_ROAD(galleNonag), BD_ROAD(nonagmWerawl), BD_ROAD(colomKath)}, 0},
        {"r320g",
         "Panadura Monaragala",
         4,
         {BD_ROAD(panaduRathn), BD_ROAD(palmUdawal), BD_ROAD(udawlThanam), BD_ROAD(thanamalWelawy),
          BD_ROAD(welawMonarg)},
         9},
        {"r0", "Colombo Galle", 0, {}, -1},
    }};
    return table;
}

#undef BD_ROAD

// The row for `code`, compared exactly (case and spaces count), or null.
const RouteRow* findRoute(const std::string& code) {
    for (const RouteRow& row : routeTable())
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

void buslabh::openRoad(bd::SceneObject* section, const char* field) {
    if (section)
        section->setActive(true);
    else
        log().warn(std::string("buslabh: road section ") + field + " is not set; route opened without it");
}

void buslabh::openRouteObject(int entry) {
    if (entry >= 0 && std::size_t(entry) < whelRod.size() && whelRod[std::size_t(entry)])
        whelRod[std::size_t(entry)]->setActive(true);
    else
        log().warn("buslabh: whelRod entry " + std::to_string(entry) + " is missing; no route object opened");
}

void buslabh::start() {
    routVal = progress::get(prefs(), progress::keys::routeName);

    if (const RouteRow* row = findRoute(routVal)) {
        rout = std::string(row->board);
        const auto entry = std::size_t(row->start);
        if (entry < baseRod.size() && baseRod[entry])
            transformCol = baseRod[entry]->transform().placement();
        else
            log().warn("buslabh: baseRod entry " + std::to_string(row->start) + " is missing; start placement kept");
        for (const Road& road : row->roads) openRoad(this->*road.field, road.name);
        if (row->routeObject >= 0) openRouteObject(row->routeObject);
    } else {
        // No route chosen, the choice cancelled, or a code the table does not know.
        openRoad(welawMonarg, "welawMonarg");
        openRouteObject(0);
    }

    if (textFor) textFor->text = rout;
    if (textLow) textLow->text = rout;

    // Without a start placement (unknown code and no scene default) the bus and the reset point stay.
    if (!transformCol) return;
    VELK_CarController::transformRod = *transformCol;
    if (gameObh) {
        gameObh->transform().setPosition(transformCol->position);
        gameObh->transform().setRotation(transformCol->rotation);
    }
}
