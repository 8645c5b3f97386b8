// Camera matrices and projection of world points to the screen.
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

// Builds left-handed view and projection matrices from the object's pose and chains them to turn
// world points into pixels; activeCamera() picks the camera to show.
glm::mat4 Camera::view() const {
    const Transform& t = transform();
    Vec3 eye = t.position();
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::projection(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vec3 Camera::worldToScreenPoint(Vec3 world, float width, float height) const {
    Vec4 clip = projection(width / height) * view() * Vec4(world, 1.0f);
    float depthAhead = glm::dot(world - transform().position(), transform().forward());
    // A point in the camera's own plane has w near 0; dividing by it would blow up, so mid-screen
    // is returned.
    if (std::abs(clip.w) < 1e-9f) return Vec3(width * 0.5f, height * 0.5f, depthAhead);
    Vec3 ndc = Vec3(clip) / clip.w;
    // From -1..1 to pixels: ndc.x 0.5 at width 800 gives 600.
    return Vec3((ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, depthAhead);
}

// The strict comparison keeps the earlier of two equal depths.
Camera* activeCamera(Scene& scene) {
    Camera* best = nullptr;
    for (Camera* c : scene.allOf<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

}  // namespace bd
