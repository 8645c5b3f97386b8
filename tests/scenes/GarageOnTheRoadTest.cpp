// What the player chooses in the garage is what drives: every garage lamp bought through its button,
// every fitting variant, and every wheel, body and window design, held against the garage's bus and
// the bus of the driving scene, which must show the same models in the same looks at the same places.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "platform/render/MeshRenderer.h"
#include "tests/scenes/PressFixture.h"

namespace {

using namespace progress;
using Looks = std::map<std::string, std::string>;

class GarageOnTheRoad : public scenetest::PressTest {
protected:
    // Every shown renderer under `root` whose object name passes `wanted`: its look and its place
    // (but for the wheels themselves, which the suspension moves on the road).
    static void collect(const bd::SceneObject& o, const std::function<bool(const std::string&)>& wanted, Looks& out) {
        if (!o.activeInHierarchy()) return;
        if (auto* r = o.getComponent<bd::MeshRenderer>(); r && r->enabled && wanted(o.name)) {
            const glm::vec3 at = o.transform().localPosition();
            const glm::vec4 c = r->sharedMaterial ? r->sharedMaterial->color : glm::vec4(0.0f);
            std::ostringstream s;
            s << (r->sharedMaterial ? r->sharedMaterial->name : "none") << " rgb(" << std::lround(c.r * 100) << ","
              << std::lround(c.g * 100) << "," << std::lround(c.b * 100) << ") at (" << std::lround(at.x * 100) << ","
              << std::lround(at.y * 100) << "," << std::lround(at.z * 100) << ")";
            if (o.name.rfind("wheel", 0) == 0 && o.name.find("Rim") == std::string::npos)
                out[o.name] = s.str().substr(0, s.str().find(" at "));
            else
                out[o.name] = s.str();
        }
        for (bd::Transform* c : o.transform().children()) collect(c->object(), wanted, out);
    }
    static Looks accessoriesOn(const bd::SceneObject& bus) {
        Looks out;
        const bd::SceneObject* group = bus.findChild("accessories");
        EXPECT_TRUE(group);
        if (group)
            collect(
                *group, [](const std::string&) { return true; }, out);
        return out;
    }
    static Looks paintOn(const bd::SceneObject& bus) {
        Looks out;
        collect(
            bus,
            [](const std::string& n) {
                return n.rfind("wheel", 0) == 0 || n.rfind("livery", 0) == 0 || n == "windowSticker";
            },
            out);
        return out;
    }
    const bd::SceneObject& garageBus() {
        load(scenes::kMenuScene);
        return *scene->find("garageBus");
    }
    const bd::SceneObject& roadBus() {
        drive("r2g");
        return *scene->find("bus");
    }
};

TEST_F(GarageOnTheRoad, EveryGarageLampLooksTheSameOnTheRoad) {
    for (const char* button : {"lampFog", "lampFrontSlow", "lampFrontRead", "lampBackRed1", "lampBackRed2",
                               "lampBackSlow", "lampBackBulbs", "lampSideColour", "lampSideBar", "lampSideBulbs"}) {
        SCOPED_TRACE(button);
        fresh();
        load(scenes::kMenuScene);
        tap("garageOpen");
        tap("tabLamps");
        tap(button);
        const Looks garage = accessoriesOn(*scene->find("garageBus"));
        EXPECT_FALSE(garage.empty()) << "the lamp shows in the garage";
        const Looks road = accessoriesOn(roadBus());
        EXPECT_EQ(road, garage);
    }
}

TEST_F(GarageOnTheRoad, EveryFittingVariantLooksTheSameOnTheRoad) {
    for (std::int32_t variant = 1; variant <= 4; ++variant) {
        SCOPED_TRACE("variant " + std::to_string(variant));
        fresh();
        for (const AccessoryKey& a : kAccessories)
            set(engine->prefs(), a.key, std::min<std::int32_t>(variant, a.variants));
        const Looks garage = accessoriesOn(garageBus());
        EXPECT_GE(garage.size(), kAccessories.size());
        const Looks road = accessoriesOn(roadBus());
        EXPECT_EQ(road, garage);
    }
}

// One wheel model in both: a black tyre round a rim that takes the wheel design.
TEST_F(GarageOnTheRoad, WheelBodyAndWindowDesignsLookTheSameOnTheRoad) {
    for (std::int32_t design = 0; design < 7; ++design) {
        SCOPED_TRACE("designs " + std::to_string(design));
        fresh();
        set(engine->prefs(), keys::whelmat, design % 5);
        set(engine->prefs(), keys::lver, design % 4);
        set(engine->prefs(), keys::wndw, design);
        const Looks garage = paintOn(garageBus());
        const Looks road = paintOn(roadBus());
        for (const auto& [name, look] : garage) {
            ASSERT_TRUE(road.count(name)) << name << " missing on the road";
            EXPECT_EQ(road.at(name), look) << name;
        }
        for (const char* wheel : {"wheelFL", "wheelFR", "wheelRL", "wheelRR"}) {
            ASSERT_TRUE(road.count(wheel) && road.count(std::string(wheel) + "Rim")) << wheel;
            const auto* tyre = scene->find("bus")->findChild(wheel)->getComponent<bd::MeshRenderer>();
            EXPECT_LT(tyre->sharedMaterial->color.r, 0.1f) << wheel << " tyre stays black";
        }
    }
}

}  // namespace
