// Paint designs, the bus model's livery panels that show them, and the wheel with its painted rim.
#include "scenes/bus/BusLooks.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/BusShell.h"
#include "scenes/bus/BusShellModel.h"
#include "scenes/bus/PartBox.h"

namespace scenes {

namespace {
using bd::Vec3;

// The tyre and the rim every wheel of every bus shows, and the tyres' black: shared, so the four
// tyres draw in one call, and the four rims in another.
const bd::MeshPtr& tyreMesh() {
    static const bd::MeshPtr m = bd::meshes::cylinderX(0.5f, 0.36f);
    return m;
}
const bd::MeshPtr& rimMesh() {
    static const bd::MeshPtr m = bd::meshes::cylinderX(0.3f, 0.4f);
    return m;
}
const bd::MaterialPtr& tyreLook() {
    static const bd::MaterialPtr m = bd::makeMaterial("tyre", {0.06f, 0.06f, 0.06f, 1});
    return m;
}

// Every livery panel of the bus model in one mesh, made once.
const bd::MeshPtr& liveryMesh() {
    static const bd::MeshPtr m = [] {
        auto all = std::make_shared<bd::Mesh>();
        all->name = "livery";
        for (const char* panel : kLiveryPanels) all->append(*busShellPart(panel));
        return all;
    }();
    return m;
}
}  // namespace

std::vector<bd::MaterialPtr> bodyDesigns() {
    return {bd::makeMaterial("liveryRed", {0.80f, 0.12f, 0.10f, 1}),
            bd::makeMaterial("liveryBlue", {0.10f, 0.30f, 0.75f, 1}),
            bd::makeMaterial("liveryGreen", {0.10f, 0.55f, 0.25f, 1}),
            bd::makeMaterial("liveryGold", {0.90f, 0.65f, 0.10f, 1})};
}

std::vector<bd::MaterialPtr> windowDesigns() {
    return {bd::makeMaterial("stickerBlack", {0.05f, 0.05f, 0.05f, 1}),
            bd::makeMaterial("stickerRed", {0.8f, 0.1f, 0.1f, 1}),
            bd::makeMaterial("stickerBlue", {0.1f, 0.3f, 0.8f, 1}),
            bd::makeMaterial("stickerGreen", {0.1f, 0.6f, 0.2f, 1}),
            bd::makeMaterial("stickerYellow", {0.95f, 0.8f, 0.1f, 1}),
            bd::makeMaterial("stickerPurple", {0.5f, 0.15f, 0.6f, 1}),
            bd::makeMaterial("stickerWhite", {0.95f, 0.95f, 0.95f, 1})};
}

std::vector<bd::MaterialPtr> wheelDesigns() {
    return {
        bd::makeMaterial("wheelSteel", {0.20f, 0.20f, 0.22f, 1}),
        bd::makeMaterial("wheelChrome", {0.7f, 0.72f, 0.75f, 1}), bd::makeMaterial("wheelGold", {0.8f, 0.6f, 0.15f, 1}),
        bd::makeMaterial("wheelRed", {0.6f, 0.08f, 0.06f, 1}), bd::makeMaterial("wheelBlue", {0.1f, 0.2f, 0.6f, 1})};
}

bd::MeshRenderer& buildLivery(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look) {
    // The bus model's livery panels (the lower sides round the arches, bands over the windows, front
    // and rear, the skirts, and a band on the roof) always wear one design together: one mesh.
    auto& o = scene.createObject("livery", &bus);
    return o.addComponent<bd::MeshRenderer>(liveryMesh(), look);
}

bd::MeshRenderer& buildWheel(bd::Scene& scene, bd::SceneObject& bus, const std::string& name, Vec3 at,
                             const bd::MaterialPtr& rimLook) {
    // The rim stands a little proud of the tyre on both faces, so the design shows from either side.
    auto& wheel = scene.createObject(name, &bus);
    wheel.transform().setLocalPosition(at);
    wheel.addComponent<bd::MeshRenderer>(tyreMesh(), tyreLook());
    auto& rim = scene.createObject(name + "Rim", &wheel);
    return rim.addComponent<bd::MeshRenderer>(rimMesh(), rimLook);
}

bd::MeshRenderer& buildWindowSticker(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look) {
    return addPartBox(scene, bus, "windowSticker", {0, 2.87f, 6.03f}, {2.25f, 0.06f, 0.02f}, look);
}

}  // namespace scenes
