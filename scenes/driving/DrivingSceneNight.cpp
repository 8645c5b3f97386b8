// The driving scene's night lights: the saloon's ceiling lights, light from the fog lamps on the
// road, and the NightLights component that shows the town lights by night.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/driving/DrivingSceneParts.h"
#include "scenes/island/NightLights.h"

namespace scenes::parts {

namespace {

using bd::Vec3;

bd::SceneObject& light(bd::Scene& scene, bd::SceneObject& parent, const char* name, Vec3 at, bd::Light::Type type,
                       Vec3 color, float intensity, float range) {
    auto& o = scene.createObject(name, &parent);
    o.transform().setLocalPosition(at);
    auto& l = o.addComponent<bd::Light>();
    l.type = type;
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    return o;
}

}  // namespace

void addNightLights(bd::Scene& scene, bd::SceneObject& bus, bd::Light* sun) {
    auto& lights = scene.createObject("nightLights").addComponent<NightLights>();
    lights.sun = sun;
    lights.bus = &bus;

    // Saloon lights: two tube strips under the roof and one lamp that lights the seats and aisle,
    // seen through the windows from outside.
    auto& saloon = scene.createObject("saloonLights", &bus);
    const auto tube = bd::makeMaterial("saloonTube", {1.0f, 0.97f, 0.9f, 1});
    tube->unlit = true;
    for (float x : {-0.6f, 0.6f}) {
        auto& strip = scene.createObject("saloonTube", &saloon);
        strip.transform().setLocalPosition({x, 3.02f, -0.3f});
        strip.addComponent<bd::MeshRenderer>(bd::meshes::box({0.1f, 0.03f, 9.6f}), tube).castShadows = false;
    }
    light(scene, saloon, "saloonLamp", {0, 2.7f, 0.5f}, bd::Light::Type::Point, {1.0f, 0.96f, 0.88f}, 1.2f, 7.0f);
    saloon.setActive(false);
    lights.interior.push_back(&saloon);

    // The fog lamps light the road close ahead, low and wide; they show with their lit lenses.
    for (const char* name : {"fogLampLeft", "fogLampRight"}) {
        bd::SceneObject* lens = scene.find(name);
        if (!lens) continue;
        auto& fog =
            light(scene, *lens, "fogLampLight", {0, 0, 0.1f}, bd::Light::Type::Spot, {1.0f, 0.9f, 0.6f}, 1.1f, 22.0f);
        fog.transform().setLocalRotation(bd::euler(8.0f, 0.0f, 0.0f));
        fog.getComponent<bd::Light>()->spotAngle = 80.0f;
    }
    // The head lamps dip a little, so their light falls on the road ahead rather than level with it.
    for (const char* name : {"headLightLeft", "headLightRight"})
        if (bd::SceneObject* head = scene.find(name)) head->transform().setLocalRotation(bd::euler(4.0f, 0.0f, 0.0f));
}

}  // namespace scenes::parts
