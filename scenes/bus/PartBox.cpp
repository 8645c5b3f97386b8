// The shared unit box and box parts scaled from it.
#include "scenes/bus/PartBox.h"

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace scenes {

const bd::MeshPtr& unitPartBox() {
    // Built on the first call and kept for the rest of the program. Every part holds this same
    // mesh, so a change to it would reshape every box.
    static const bd::MeshPtr box = [] {
        bd::MeshPtr m = bd::meshes::box({1, 1, 1});
        m->name = "partBox";
        return m;
    }();
    return box;
}

bd::MeshRenderer& addPartBox(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec3 at,
                             bd::Vec3 size, const bd::MaterialPtr& look) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    o.transform().setLocalScale(size);
    // Passing the shared mesh, not a new one, is what lets boxes be drawn together.
    return o.addComponent<bd::MeshRenderer>(unitPartBox(), look);
}

}  // namespace scenes
