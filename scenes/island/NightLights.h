// The lights of the night: when the main light is dim (night chosen), it becomes the moon (a cool
// light from where the moon stands low in the sky, the renderer's moon disc drawn there, with a dark blue sky, a
// matching haze and a bluish ambient, so the road stays dim but readable without head lamps), shop fronts and street
// lamp lenses glow, the street lamps nearest the bus really light the road (a few point lights moved from lamp to lamp,
// the renderer takes only a handful of lamps), and the saloon's ceiling lights come on. By day all of it is hidden and
// the day's light and sky come back.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Light;
class SceneObject;
}  // namespace bd

namespace scenes {

class NightLights : public bd::Component {
public:
    // Below this main light intensity it is night (day is 1.7, night 0.4).
    static constexpr float kNightBelow = 1.0f;
    // Street lamps that really light, the nearest to the bus.
    static constexpr int kLitStreetLamps = 2;

    // The moon's colour on the main light, and the night's ambient light, sky and haze come from
    // the night sky of data/sky.json (world::gameSky); the renderer dims them with the main
    // light's intensity.

    bd::Light* sun = nullptr;
    // The bus (whose nearest street lamps light) and the saloon lights shown by night.
    bd::SceneObject* bus = nullptr;
    std::vector<bd::SceneObject*> interior;

    bool night() const;
    void start() override;
    void update() override;

private:
    // The day's light and sky, kept to come back to.
    struct Look {
        bd::Vec3 sunColor, ambient, skyTop, skyHorizon, fogColor;
        bd::Quat sunRotation{1, 0, 0, 0};
    };
    void applySky(bool isNight);
    Look day_{};
    std::vector<bd::Light*> streetLights_;
    int shown_ = -1;  // 1 night, 0 day, -1 not yet applied
};

}  // namespace scenes
