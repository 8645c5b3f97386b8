// Paint designs, the thin boxes over the bus body that show them, and the wheel with its painted rim.
#include "scenes/BusLooks.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

namespace {
using bd::Vec3;

// The box becomes a child of the bus, so `at` is in the bus's own frame and the panel moves with
// it. The renderer is returned rather than the object because it carries the look.
bd::MeshRenderer& panel(bd::Scene& scene, bd::SceneObject& bus, const char* name, Vec3 at, Vec3 size,
                        const bd::MaterialPtr& look) {
    auto& o = scene.createObject(name, &bus);
    o.transform().setLocalPosition(at);
    return o.addComponent<bd::MeshRenderer>(bd::meshes::box(size), look);
}
}  // namespace

std::vector<bd::MaterialPtr> bodyDesigns() {
    return {bd::makeMaterial("liveryRed", {0.80f, 0.12f, 0.10f, 1}), bd::makeMaterial("liveryBlue", {0.10f, 0.30f, 0.75f, 1}),
            bd::makeMaterial("liveryGreen", {0.10f, 0.55f, 0.25f, 1}), bd::makeMaterial("liveryGold", {0.90f, 0.65f, 0.10f, 1})};
}

std::vector<bd::MaterialPtr> windowDesigns() {
    return {bd::makeMaterial("stickerBlack", {0.05f, 0.05f, 0.05f, 1}), bd::makeMaterial("stickerRed", {0.8f, 0.1f, 0.1f, 1}),
            bd::makeMaterial("stickerBlue", {0.1f, 0.3f, 0.8f, 1}),    bd::makeMaterial("stickerGreen", {0.1f, 0.6f, 0.2f, 1}),
            bd::makeMaterial("stickerYellow", {0.95f, 0.8f, 0.1f, 1}), bd::makeMaterial("stickerPurple", {0.5f, 0.15f, 0.6f, 1}),
            bd::makeMaterial("stickerWhite", {0.95f, 0.95f, 0.95f, 1})};
}

std::vector<bd::MaterialPtr> wheelDesigns() {
    return {bd::makeMaterial("wheelSteel", {0.20f, 0.20f, 0.22f, 1}), bd::makeMaterial("wheelChrome", {0.7f, 0.72f, 0.75f, 1}),
            bd::makeMaterial("wheelGold", {0.8f, 0.6f, 0.15f, 1}), bd::makeMaterial("wheelRed", {0.6f, 0.08f, 0.06f, 1}),
            bd::makeMaterial("wheelBlue", {0.1f, 0.2f, 0.6f, 1})};
}

// Builds the first `count` panels of the table and returns their renderers in table order, all
// with the same look. A count of 3 gives the two side stripes and the left roof band, so
// reordering the table changes what a small count shows.
std::vector<bd::MeshRenderer*> buildLiveryPanels(bd::Scene& scene, bd::SceneObject& bus, std::size_t count,
                                                 const bd::MaterialPtr& look) {
    // Stripes along both sides, front and back, the skirts, and a band on the roof, over the cream body.
    const struct {
        const char* name;
        // The 0.02 side of each size is the direction the panel faces: x on the flanks, z at front
        // and rear, y on the roof.
        Vec3 at, size;
    } panels[9] = {{"liveryStripeLeft", {-1.265f, 2.05f, 0}, {0.02f, 0.18f, 11.8f}},
                   {"liveryStripeRight", {1.265f, 2.05f, 0}, {0.02f, 0.18f, 11.8f}},
                   {"liveryRoofLeft", {-1.265f, 3.15f, 0}, {0.02f, 0.12f, 11.8f}},
                   {"liveryRoofRight", {1.265f, 3.15f, 0}, {0.02f, 0.12f, 11.8f}},
                   {"liveryFront", {0, 1.75f, 6.02f}, {2.5f, 0.15f, 0.02f}},
                   {"liveryRear", {0, 1.75f, -6.02f}, {2.5f, 0.15f, 0.02f}},
                   {"liverySkirtLeft", {-1.265f, 0.55f, 0}, {0.02f, 0.12f, 11.8f}},
                   {"liverySkirtRight", {1.265f, 0.55f, 0}, {0.02f, 0.12f, 11.8f}},
                   {"liveryRoofTop", {0, 3.41f, 0}, {1.2f, 0.02f, 10.0f}}};
    std::vector<bd::MeshRenderer*> out;
    // The cap keeps the index inside the table: a count of 12 builds nine panels, and 0 returns an
    // empty list.
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 9); ++i)
        out.push_back(&panel(scene, bus, panels[i].name, panels[i].at, panels[i].size, look));
    return out;
}

// Returns the rim's renderer, not the tyre's, since the rim is the part that takes the wheel
// design.
bd::MeshRenderer& buildWheel(bd::Scene& scene, bd::SceneObject& bus, const std::string& name, Vec3 at,
                             const bd::MaterialPtr& rimLook) {
    // The rim stands a little proud of the tyre on both faces, so the design shows from either side.
    const auto tyreMesh = bd::meshes::cylinderX(0.5f, 0.36f);
    // At 0.4 long against the tyre's 0.36, the rim shows 0.02 on each face. Equal lengths would
    // put both end faces in one plane.
    const auto rimMesh = bd::meshes::cylinderX(0.3f, 0.4f);
    const auto tyre = bd::makeMaterial("tyre", {0.06f, 0.06f, 0.06f, 1});
    auto& wheel = scene.createObject(name, &bus);
    wheel.transform().setLocalPosition(at);
    wheel.addComponent<bd::MeshRenderer>(tyreMesh, tyre);
    // As a child of the wheel with no offset of its own, the rim stays centred and follows any
    // turn given to the wheel.
    auto& rim = scene.createObject(name + "Rim", &wheel);
    return rim.addComponent<bd::MeshRenderer>(rimMesh, rimLook);
}

// Uses the same thin box as the livery, facing forward and high at the front, well above the
// liveryFront stripe.
bd::MeshRenderer& buildWindowSticker(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look) {
    return panel(scene, bus, "windowSticker", {0, 2.85f, 6.03f}, {2.25f, 0.22f, 0.02f}, look);
}

}  // namespace scenes
