// Street lamp and shop glow geometry, boxes in the props' vertex-colour style.
#include "scenes/island/NightDressing.h"

#include <glm/gtc/matrix_transform.hpp>

#include "scenes/island/PropModels.h"

namespace scenes {

using bd::Vec3;

namespace {

glm::mat4 offset(Vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

}  // namespace

bd::Vec3 addStreetLamp(bd::Mesh& solid, bd::Mesh& glow, const glm::mat4& base) {
    const bd::Vec4 pole(0.55f, 0.56f, 0.56f, 1), head(0.30f, 0.31f, 0.32f, 1);
    const float h = kStreetLampHeight, reach = kStreetLampReach;
    addBox(solid, base * offset({0, h * 0.5f, 0}), {0.16f, h, 0.16f}, pole);
    addBox(solid, base * offset({0, h - 0.05f, reach * 0.5f}), {0.1f, 0.1f, reach}, pole);
    addBox(solid, base * offset({0, h - 0.05f, reach}), {0.32f, 0.16f, 0.6f}, head);
    // The lens under the head, a touch below it so it never fights the head's bottom face.
    addBox(glow, base * offset({0, h - 0.15f, reach}), {0.26f, 0.04f, 0.5f}, {1.0f, 0.86f, 0.55f, 1});
    return bd::Vec3(base * glm::vec4(0, h - 0.2f, reach, 1));
}

void addShopGlow(bd::Mesh& glow, const glm::mat4& base) {
    // Just in front of the dark opening (at most 3.6 m wide, 2.2 m high), so it covers it by night.
    addBox(glow, base * offset({0, 1.15f, 0.09f}), {3.3f, 2.0f, 0.02f}, {1.0f, 0.78f, 0.42f, 1});
}

}  // namespace scenes
