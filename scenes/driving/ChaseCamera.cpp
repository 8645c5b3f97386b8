// Chase camera values and the camera object that carries them.
#include "scenes/driving/ChaseCamera.h"

#include "driving/VELK_Follow.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "world/BusLoader.h"

namespace scenes {

void chaseBus(VELK_Follow& follow, bd::Transform& bus) {
    follow.target = &bus;
    follow.distance = ChaseCamera::kDistance;
    follow.height = ChaseCamera::kHeight;
    follow.damping = 8.0f;
    follow.rotationDamping = 12.0f;
    follow.lookAhead = 10.0f;
    // The bus's body box: the camera is never let inside it.
    const world::BusTuning::Body& body = world::gameBus().body;
    follow.bodyCentre = body.boxCentre;
    follow.bodyHalfSize = body.boxHalfSize;
}

bd::SceneObject& addChaseCamera(bd::Scene& scene, bd::Transform& bus, const bd::Placement& start) {
    auto& camera = scene.createObject("chaseCamera");
    camera.transform().setPosition(start.position +
                                   start.rotation * bd::Vec3(0, ChaseCamera::kHeight, -ChaseCamera::kDistance));
    camera.transform().lookAt(start.position);
    camera.addComponent<bd::Camera>().farClip = ChaseCamera::kFarClip;
    chaseBus(camera.addComponent<VELK_Follow>(), bus);
    return camera;
}

}  // namespace scenes
