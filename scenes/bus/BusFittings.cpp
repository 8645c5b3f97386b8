// Accessory models: small boxes in lit or plain looks at their places on the 12 m bus body, the
// strips along the sides broken for the wheel arches and the door.
#include "scenes/bus/BusFittings.h"

#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/PartBox.h"

namespace scenes {

namespace {
using bd::Vec3;
using bd::Vec4;

// Builds each accessory as a box under one "accessories" group, switches it off on its own, and
// returns plain pointers to the boxes in a BusFittings. One helper makes a single box, a second
// repeats it once per variant at the same place, and a third swaps a box's mesh for strips along
// both sides. The group is not switched off, so showing an accessory means activating its own
// object. Lit looks take a second colour of 1.6 times the first, so the blue one gets 0.32, 0.8,
// 1.6.
bd::MaterialPtr lit(const char* name, Vec4 color) { return bd::makeMaterial(name, color, Vec3(color) * 1.6f); }
}  // namespace

BusFittings buildBusFittings(bd::Scene& scene, bd::SceneObject& bus) {
    auto& group = scene.createObject("accessories", &bus);
    const auto amber = lit("accessoryAmber", {1, 0.7f, 0.1f, 1});
    const auto blue = lit("accessoryBlue", {0.2f, 0.5f, 1.0f, 1});
    const auto red = lit("accessoryRed", {1, 0.15f, 0.1f, 1});
    const auto white = lit("accessoryWhite", {1, 1, 0.95f, 1});
    const auto chrome = bd::makeMaterial("accessoryChrome", {0.85f, 0.86f, 0.88f, 1});
    const auto black = bd::makeMaterial("accessoryBlack", {0.08f, 0.08f, 0.09f, 1});
    auto item = [&](const std::string& name, Vec3 at, Vec3 size, const bd::MaterialPtr& mat) {
        auto& o = addPartBox(scene, group, name, at, size, mat).object();
        o.setActive(false);
        return &o;
    };
    // Variants share place and size and differ only in look, so they overlap if several are shown
    // at once. The look index wraps round, so `looks` must not be empty. Names count from 0: five
    // ladders are "ladder0" to "ladder4", and the fourth is chrome like the first.
    auto vary = [&](const char* name, int n, Vec3 at, Vec3 size, const std::vector<bd::MaterialPtr>& looks) {
        std::vector<bd::SceneObject*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(item(std::string(name) + std::to_string(i), at, size, looks[std::size_t(i) % looks.size()]));
        return out;
    };
    // Strips low along both sides run between the wheel arches, and on the left stop short of the door.
    auto alongSides = [&](bd::SceneObject* o, float halfWidth, float y, float height) {
        auto mesh = std::make_shared<bd::Mesh>();
        // The gaps are the arches of the bus model with 5 cm to spare: the rear axle at -3.6 with
        // radius 0.66 ends at -4.26 and -2.94, so the strips stop at -4.31 and -2.89. Moving an
        // axle or resizing an arch there means changing these numbers too.
        const struct {
            float z0, z1;
            bool left;
        } runs[] = {{-5.9f, -4.31f, true}, {-2.89f, 3.49f, true}, {4.91f, 5.9f, false}};
        // The left (-1) gets two strips and the right three, all in one mesh, so one object shows
        // or hides them together. Each is centred on its run: -5.9 to -4.31 gives a box 1.59 long
        // at z -5.105.
        for (float side : {-1.0f, 1.0f})
            for (const auto& r : runs)
                if (side > 0 || r.left)
                    mesh->append(*bd::meshes::box({0.05f, height, r.z1 - r.z0}),
                                 glm::translate(glm::mat4(1.0f), Vec3(side * halfWidth, y, 0.5f * (r.z0 + r.z1))));
        // The vertices already hold bus coordinates, so an offset left on the object would shift
        // the strips a second time.
        o->transform().setLocalPosition({0, 0, 0});
        o->getComponent<bd::MeshRenderer>()->mesh = mesh;
        return o;
    };

    BusFittings f;
    f.fogLight = item("fogLight", {0, 0.35f, 6.12f}, {1.6f, 0.1f, 0.04f}, amber);
    f.frontLightSilver = item("frontLightSilver", {0, 1.1f, 6.05f}, {2.2f, 0.05f, 0.04f}, chrome);
    f.frontSlowLight = item("frontSlowLight", {0, 0.75f, 6.06f}, {0.8f, 0.08f, 0.03f}, white);
    f.frontReadLight = item("frontReadLight", {0, 3.4f, 5.7f}, {0.9f, 0.1f, 0.3f}, white);
    f.backRedLightm01 = item("backRedLight1", {-0.4f, 2.0f, -6.05f}, {0.3f, 0.1f, 0.03f}, red);
    f.backRedLightm02 = item("backRedLight2", {0.4f, 2.0f, -6.05f}, {0.3f, 0.1f, 0.03f}, red);
    f.backSlowLight = item("backSlowLight", {0, 0.75f, -6.06f}, {1.6f, 0.06f, 0.03f}, red);
    f.backRedBlube = item("backRedBulbs", {0, 3.0f, -6.05f}, {1.8f, 0.06f, 0.03f}, red);
    // The half width is the strip's middle: at 1.275 and 0.05 thick it runs from 1.25, the body's
    // side, out to 1.30. The unit size given to the box is dropped with its mesh.
    f.sideColorLight = alongSides(item("sideColorLight", {}, {1, 1, 1}, blue), 1.275f, 0.45f, 0.05f);
    // One box serves both sides: 2.52 m wide, it passes through the bus and stands 1 cm out of
    // each wall.
    f.sideBarLight = item("sideBarLight", {0, 3.07f, 0}, {2.52f, 0.05f, 11.5f}, amber);
    f.sideBlubeObj = item("sideBulbsLeft", {-1.27f, 1.95f, 0}, {0.03f, 0.06f, 10.0f}, white);
    f.sideBlubeObjVal = item("sideBulbsRight", {1.27f, 1.95f, 0}, {0.03f, 0.06f, 10.0f}, white);
    f.frontHeatLight1 = item("frontHeatLight1", {-0.9f, 3.45f, 5.6f}, {0.3f, 0.15f, 0.15f}, amber);
    f.frontHeatLight2 = item("frontHeatLight2", {0.9f, 3.45f, 5.6f}, {0.3f, 0.15f, 0.15f}, amber);
    f.backName1 = item("backName1", {0, 2.3f, -6.05f}, {1.6f, 0.3f, 0.02f}, white);
    // Set 1 cm further back than the white plate, so its face stays in front when both are shown.
    f.backName2 = item("backName2", {0, 2.3f, -6.06f}, {1.6f, 0.3f, 0.02f}, blue);
    f.roundInner1 = item("roundInner1", {-0.6f, 2.9f, 5.0f}, {0.2f, 0.2f, 0.2f}, blue);
    f.roundInner2 = item("roundInner2", {0.6f, 2.9f, 5.0f}, {0.2f, 0.2f, 0.2f}, red);

    f.ladderMat = vary("ladder", 5, {0.9f, 1.9f, -6.1f}, {0.4f, 2.6f, 0.05f}, {chrome, black, amber, chrome, blue});
    f.backBuffe = vary("backBumperGuard", 1, {0, 0.6f, -6.2f}, {2.6f, 0.2f, 0.1f}, {chrome});
    f.sideBuffe = vary("sideGuard", 3, {}, {1, 1, 1}, {chrome, black, amber});
    for (bd::SceneObject* o : f.sideBuffe) alongSides(o, 1.28f, 0.7f, 0.12f);
    f.sideHandl = vary("sideHandle", 1, {-1.3f, 1.6f, 5.3f}, {0.05f, 0.9f, 0.05f}, {chrome});
    f.frontBuffe = vary("frontBumperGuard", 1, {0, 0.6f, 6.2f}, {2.6f, 0.25f, 0.1f}, {chrome});
    f.frontRod = vary("frontRod", 1, {0, 0.9f, 6.25f}, {2.2f, 0.06f, 0.06f}, {chrome});
    f.sideRod = vary("sideRod", 1, {}, {1, 1, 1}, {chrome});
    // Taking the front element relies on the line above asking for at least one rod.
    alongSides(f.sideRod.front(), 1.29f, 1.0f, 0.05f);
    f.backWings = vary("backWing", 4, {0, 3.45f, -5.6f}, {2.4f, 0.08f, 0.6f}, {black, chrome, red, black});
    f.innerHandle = vary("innerHandle", 2, {0, 2.9f, 0}, {0.05f, 0.05f, 9.0f}, {chrome, amber});
    f.innerRoun = vary("innerBall", 2, {-0.5f, 2.1f, 5.6f}, {0.15f, 0.15f, 0.15f}, {red, blue});
    f.mirrorSideFront = item("frontMirror", {-1.4f, 2.4f, 5.8f}, {0.08f, 0.5f, 0.3f}, black);
    return f;
}

}  // namespace scenes
