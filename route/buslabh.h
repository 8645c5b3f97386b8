// The route board on the player bus: at scene start it turns the chosen route code into the drive
// (board text, open road sections, route object, start placement and reset point).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace bd {
class SceneObject;
class TextMesh;
}  // namespace bd

class buslabh : public bd::Component {
public:
    // First route board (front of the bus).
    bd::TextMesh* textFor = nullptr;
    // Second route board.
    bd::TextMesh* textLow = nullptr;
    // Text shown on both boards; the scene's default stays for a code the route table does not hold.
    std::string rout;
    // The route code read at start.
    std::string routVal;
    // Start placements; entries 0 to 5 are used.
    std::vector<bd::SceneObject*> baseRod;
    // The chosen start placement; the scene's default (or none) stays for an unknown code.
    std::optional<bd::Placement> transformCol;
    // Road sections, each inactive in the scene until a route opens it.
    bd::SceneObject* galleNonag = nullptr;
    bd::SceneObject* nonagmWerawl = nullptr;
    bd::SceneObject* badulKatharg = nullptr;
    bd::SceneObject* werawThanamal = nullptr;
    bd::SceneObject* thanamalWelawy = nullptr;
    bd::SceneObject* wellawKubl = nullptr;
    bd::SceneObject* kubalBadu = nullptr;
    bd::SceneObject* kubalBan = nullptr;
    bd::SceneObject* welawMonarg = nullptr;
    bd::SceneObject* coloRathn = nullptr;
    bd::SceneObject* palmUdawal = nullptr;
    bd::SceneObject* udawlMbilip = nullptr;
    bd::SceneObject* nonagMbilip = nullptr;
    bd::SceneObject* udawlThanam = nullptr;
    bd::SceneObject* palmaduBalng = nullptr;
    bd::SceneObject* panaduRathn = nullptr;
    bd::SceneObject* colomKath = nullptr;
    // The object moved to the start placement (the bus).
    bd::SceneObject* gameObh = nullptr;
    // Route objects, entries 0 to 9; a route opens one of them.
    std::vector<bd::SceneObject*> whelRod;

    // Reads "routeName" and lays the route out: boards, roads, route object, start and reset point.
    void start() override;

private:
    void openRoad(bd::SceneObject* section, const char* field);
    void openRouteObject(int entry);
};
