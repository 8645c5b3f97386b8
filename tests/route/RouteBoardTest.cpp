// Route board: every route code lays out the board text, start, road sections and route object
// world.json gives it (the one written copy of the route table beside the board's own); unknown
// codes (empty, cancelled, wrong case or spacing) take the fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/render/TextMesh.h"
#include "progress/ProgressKeys.h"
#include "route/buslabh.h"
#include "tests/route/RouteFixture.h"
#include "world/WorldLoader.h"

namespace {

using routetest::samePlacement;

// Placement of start entry i, distinct for every entry.
bd::Placement startPlacement(int i) {
    // Entry 5, for example, stands at (500, 0, 12) turned by 180. Both position and rotation
    // change with i, so a board that picks the wrong entry fails samePlacement on either, and the
    // i + 1 keeps entry 0 from being unrotated.
    return {{100.0f * float(i), 0.0f, 7.0f + float(i)}, bd::angleAxis(30.0f * float(i + 1), bd::kUp)};
}
// Matches neither a startPlacement nor kBusAtLoad, so the checks can tell which of the three the
// bus ended up on.
const bd::Placement kDefaultStart{{-50, 0, -50}, bd::angleAxis(-90, bd::kUp)};
const bd::Placement kBusAtLoad{{1, 2, 3}, bd::angleAxis(10, bd::kUp)};
// Goes into rout before the board starts; finding it on both text meshes afterwards shows that no
// table entry replaced it.
const char* const kDefaultBoard = "Scene default board";

// build() only creates and wires objects; the board lays the route out in the first engine.frame()
// after it. The route name must therefore be in the store, and changes to the wiring made, before
// that frame. openSections() and openRouteObjects() then read the result back from the objects'
// active state.
class RouteBoard : public routetest::RouteTest {
protected:
    buslabh* board = nullptr;
    bd::SceneObject* bus = nullptr;
    // Plain pointers to objects the scene owns, valid only until the next freshScene().
    std::vector<bd::SceneObject*> sections;
    std::vector<bd::SceneObject*> routeObjects;

    // A route board wired the way the driving scene wires it: six starts, the seventeen road
    // sections and ten route objects hidden, and a scene default board text and start.
    void build(std::size_t startEntries = 6, bool withDefaultStart = true) {
        // The table tests call freshScene() and build() once per code, so entries from the
        // previous pass would point at objects that went with the old scene.
        sections.clear();
        routeObjects.clear();
        bus = &scene->createObject("bus");
        bus->transform().setPosition(kBusAtLoad.position);
        bus->transform().setRotation(kBusAtLoad.rotation);
        board = &bus->addComponent<buslabh>();
        board->textFor = &scene->createObject("front board").addComponent<bd::TextMesh>();
        board->textLow = &scene->createObject("back board").addComponent<bd::TextMesh>();
        board->rout = kDefaultBoard;
        // Without this the optional stays empty, which is how a scene with no default start is
        // represented.
        if (withDefaultStart) board->transformCol = kDefaultStart;
        for (std::size_t i = 0; i < startEntries; ++i) {
            auto& s = scene->createObject("start " + std::to_string(i));
            s.transform().setPosition(startPlacement(int(i)).position);
            s.transform().setRotation(startPlacement(int(i)).rotation);
            board->baseRod.push_back(&s);
        }
        // Pointers to members, paired by index with the names below. Both lists must keep the same
        // order and length: a swapped pair would report a section under another one's name, and
        // the loop takes its bound from this list alone.
        bd::SceneObject* buslabh::*const fields[] = {
            &buslabh::galleNonag,     &buslabh::nonagmWerawl, &buslabh::badulKatharg, &buslabh::werawThanamal,
            &buslabh::thanamalWelawy, &buslabh::wellawKubl,   &buslabh::kubalBadu,    &buslabh::kubalBan,
            &buslabh::welawMonarg,    &buslabh::coloRathn,    &buslabh::palmUdawal,   &buslabh::udawlMbilip,
            &buslabh::nonagMbilip,    &buslabh::udawlThanam,  &buslabh::palmaduBalng, &buslabh::panaduRathn,
            &buslabh::colomKath};
        const char* const names[] = {"galleNonag",  "nonagmWerawl", "badulKatharg", "werawThanamal", "thanamalWelawy",
                                     "wellawKubl",  "kubalBadu",    "kubalBan",     "welawMonarg",   "coloRathn",
                                     "palmUdawal",  "udawlMbilip",  "nonagMbilip",  "udawlThanam",   "palmaduBalng",
                                     "panaduRathn", "colomKath"};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            // Everything starts hidden, so whatever is active after the frame was opened by the
            // board.
            sections.push_back(&hidden(names[i]));
            board->*fields[i] = sections.back();
        }
        for (int i = 0; i < 10; ++i) routeObjects.push_back(&hidden("route object " + std::to_string(i)));
        board->gameObh = bus;
        board->whelRod = routeObjects;
    }
    void startWith(const std::string& code) {
        progress::set(store(), progress::keys::routeName, code);
        build();
        // A frame of zero length is enough for the board to start, and no game time passes.
        engine.frame(0.0);
    }
    std::set<std::string> openSections() const {
        // A set makes the comparison independent of order while still failing on one section too
        // many as well as on one missing.
        std::set<std::string> out;
        for (auto* s : sections)
            if (s->activeSelf()) out.insert(s->name);
        return out;
    }
    std::vector<int> openRouteObjects() const {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (routeObjects[std::size_t(i)]->activeSelf()) out.push_back(i);
        return out;
    }
};

TEST_F(RouteBoard, EveryRouteCodeLaysOutItsRoute) {
    const world::World w = world::loadDefaultWorld();
    // Stops a short or empty world from letting the loop below pass with few or no routes checked.
    ASSERT_EQ(w.routes.size(), 22u);
    for (const world::RouteEntry& r : w.routes) {
        SCOPED_TRACE(r.code);
        const std::set<std::string> roads(r.sections.begin(), r.sections.end());
        // Some routes may have no route object; an empty list then demands that all ten stay
        // hidden.
        const std::vector<int> routeObject = r.whelRod ? std::vector<int>{*r.whelRod} : std::vector<int>{};
        freshScene();  // and a fresh reset point, for every code
        startWith(r.code);
        EXPECT_EQ(board->routVal, r.code);
        EXPECT_EQ(board->rout, r.board);
        EXPECT_EQ(board->textFor->text, r.board);
        EXPECT_EQ(board->textLow->text, r.board);
        EXPECT_EQ(openSections(), roads);
        EXPECT_EQ(openRouteObjects(), routeObject);
        // Asserted rather than expected, because the next line dereferences the optional.
        ASSERT_TRUE(board->transformCol.has_value());
        // build() set this to kDefaultStart, so a match shows the board replaced it. The same
        // start must also reach the reset point and the bus itself, checked below.
        EXPECT_TRUE(samePlacement(*board->transformCol, startPlacement(r.baseRod)));
        ASSERT_TRUE(VELK_CarController::transformRod.has_value());
        EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, startPlacement(r.baseRod)));
        EXPECT_TRUE(samePlacement(bus->transform().placement(), startPlacement(r.baseRod)));
    }
}

TEST_F(RouteBoard, CodesOutsideTheTableTakeTheFallback) {
    for (const char* code : {"", "r234567", "R2G", "r2g ", " r2g", "r2 g", "R0", "r", "colombo galle"}) {
        // The quotes make the empty code and the stray spaces visible in a failure message.
        SCOPED_TRACE(std::string("code '") + code + "'");
        freshScene();
        startWith(code);
        EXPECT_EQ(openSections(), std::set<std::string>{"welawMonarg"});
        // The fallback is a playable layout, not an empty one: one road section and route object 0
        // open, with the scene's own board text and start.
        EXPECT_EQ(openRouteObjects(), std::vector<int>{0});
        EXPECT_EQ(board->textFor->text, kDefaultBoard);
        EXPECT_EQ(board->textLow->text, kDefaultBoard);
        ASSERT_TRUE(VELK_CarController::transformRod.has_value());
        EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kDefaultStart));
        EXPECT_TRUE(samePlacement(bus->transform().placement(), kDefaultStart));
    }
}

TEST_F(RouteBoard, FallbackWithoutADefaultStartLeavesTheBusAndTheResetPointAlone) {
    const bd::Placement earlier{{9, 9, 9}, bd::angleAxis(45, bd::kUp)};
    // Written after SetUp() has reset the class-wide values and before the board starts, so only
    // the board could change it during the frame.
    VELK_CarController::transformRod = earlier;  // from the controller's start or an earlier scene
    build(6, /*withDefaultStart=*/false);
    engine.frame(0.0);  // empty store: no route chosen yet
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, earlier));
    EXPECT_TRUE(samePlacement(bus->transform().placement(), kBusAtLoad));
    EXPECT_EQ(openSections(), std::set<std::string>{"welawMonarg"});
    EXPECT_EQ(board->textFor->text, kDefaultBoard);
}

TEST_F(RouteBoard, MissingStartsAndRouteObjectsAreLoggedNotFollowed) {
    // A scene short of entries: "r320n" needs start 5 and route object 0.
    progress::set(store(), progress::keys::routeName, std::string("r320n"));
    // Entries 0 to 2 exist, so index 5 is out of range.
    build(/*startEntries=*/3);
    board->whelRod.clear();
    engine.frame(0.0);
    // The parts of the route that are available, text and road section, are still laid out
    // although its start and route object are missing.
    EXPECT_EQ(board->textFor->text, "Badulla Balangoda");
    EXPECT_EQ(openSections(), std::set<std::string>{"palmaduBalng"});
    EXPECT_TRUE(samePlacement(*VELK_CarController::transformRod, kDefaultStart));  // the scene default stays
    // The whole history is searched, since two separate entries are expected and the last line
    // could show only one of them.
    const std::string log = engine.log().history();
    EXPECT_NE(log.find("baseRod entry 5"), std::string::npos);
    EXPECT_NE(log.find("whelRod entry 0"), std::string::npos);
}

}  // namespace
