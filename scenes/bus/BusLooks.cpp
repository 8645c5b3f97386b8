// Paint designs, the bus model's livery panels that show them, and the wheel with its painted rim.
#include "scenes/bus/BusLooks.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/bus/BusShell.h"
#include "scenes/bus/BusShellModel.h"

namespace scenes {

namespace {
using bd::Vec3;

bd::MeshRenderer& panel(bd::Scene& scene, bd::SceneObject& bus, const char* name, Vec3 at, Vec3 size,
                        const bd::MaterialPtr& look) {
    auto& o = scene.createObject(name, &bus);
    o.transform().setLocalPosition(at);
    return o.addComponent<bd::MeshRenderer>(bd::meshes::box(size), look);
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

std::vector<bd::MeshRenderer*> buildLiveryPanels(bd::Scene& scene, bd::SceneObject& bus, std::size_t count,
                                                 const bd::MaterialPtr& look) {
    // The bus model's livery panels: the lower sides round the arches, bands over the windows,
    // front and rear, the skirts, and a band on the roof. With fewer renderers than panels the last
    // one carries the rest too, so the whole livery takes the design.
    const std::size_t n = std::min<std::size_t>(std::max<std::size_t>(count, 1), kLiveryPanels.size());
    std::vector<bd::MeshRenderer*> out;
    for (std::size_t i = 0; i < n; ++i) {
        auto& o = scene.createObject(kLiveryPanels[i], &bus);
        bd::MeshPtr mesh = busShellPart(kLiveryPanels[i]);
        if (i + 1 == n && n < kLiveryPanels.size()) {
            auto merged = std::make_shared<bd::Mesh>(*mesh);
            for (std::size_t rest = n; rest < kLiveryPanels.size(); ++rest)
                merged->append(*busShellPart(kLiveryPanels[rest]));
            mesh = merged;
        }
        out.push_back(&o.addComponent<bd::MeshRenderer>(mesh, look));
    }
    return out;
}

bd::MeshRenderer& buildWheel(bd::Scene& scene, bd::SceneObject& bus, const std::string& name, Vec3 at,
                             const bd::MaterialPtr& rimLook) {
    // The rim stands a little proud of the tyre on both faces, so the design shows from either side.
    const auto tyreMesh = bd::meshes::cylinderX(0.5f, 0.36f);
    const auto rimMesh = bd::meshes::cylinderX(0.3f, 0.4f);
    const auto tyre = bd::makeMaterial("tyre", {0.06f, 0.06f, 0.06f, 1});
    auto& wheel = scene.createObject(name, &bus);
    wheel.transform().setLocalPosition(at);
    wheel.addComponent<bd::MeshRenderer>(tyreMesh, tyre);
    auto& rim = scene.createObject(name + "Rim", &wheel);
    return rim.addComponent<bd::MeshRenderer>(rimMesh, rimLook);
}

bd::MeshRenderer& buildWindowSticker(bd::Scene& scene, bd::SceneObject& bus, const bd::MaterialPtr& look) {
    return panel(scene, bus, "windowSticker", {0, 2.87f, 6.03f}, {2.25f, 0.06f, 0.02f}, look);
}

}  // namespace scenes
