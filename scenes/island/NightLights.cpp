// Night is read from the main light each frame, so a change of the time of day takes effect at once.
#include "scenes/island/NightLights.h"

#include <algorithm>
#include <limits>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "scenes/island/NightGlow.h"
#include "world/SkyLoader.h"

namespace scenes {

// Each frame night() judges the main light, and update() compares the answer with shown_, the
// state last applied. Only a change swaps sky and sun through applySky() and toggles the glowing
// objects and saloon lights. The point lights made once in start() are instead placed anew every
// frame. A missing or inactive sun counts as day.
bool NightLights::night() const { return sun && sun->isActiveAndEnabled() && sun->intensity < kNightBelow; }

void NightLights::start() {
    for (int i = 0; i < kLitStreetLamps; ++i) {
        auto& o = scene().createObject("streetLampLight" + std::to_string(i));
        auto& l = o.addComponent<bd::Light>();
        l.type = bd::Light::Type::Point;
        l.color = {1.0f, 0.82f, 0.55f};
        l.intensity = 1.3f;
        l.range = 16.0f;
        o.setActive(false);
        streetLights_.push_back(&l);
    }
}

void NightLights::applySky(bool isNight) {
    auto& sky = scene().service<bd::RenderSettings>();
    // Saved only while the day look is still on show, so the night's own colours never overwrite
    // the look to come back to.
    if (shown_ != 1)
        day_ = {sun ? sun->color : bd::Vec3(1.0f),
                sky.ambient,
                sky.skyTop,
                sky.skyHorizon,
                sky.fogColor,
                sun ? sun->transform().rotation() : bd::Quat(1, 0, 0, 0)};
    const world::SkyPresets::Night& n = world::gameSky().night;
    const Look night{n.moonColor,    n.look.ambient, n.look.top,
                     n.look.horizon, n.look.fog,     bd::euler(n.moonPitch, n.moonYaw, 0.0f)};
    const Look& look = isNight ? night : day_;
    // Intensity is left alone because night() reads it; changing it here could flip the very test
    // that led here.
    if (sun) {
        sun->color = look.sunColor;
        sun->transform().setRotation(look.sunRotation);
    }
    sky.ambient = look.ambient;
    sky.skyTop = look.skyTop;
    sky.skyHorizon = look.skyHorizon;
    sky.fogColor = look.fogColor;
}

void NightLights::update() {
    const bool isNight = night();
    if (int(isNight) != shown_) {
        // A first frame by day skips this: nothing has been saved in day_ yet, and the scene
        // already has its day look.
        if (isNight || shown_ == 1) applySky(isNight);
        shown_ = int(isNight);
        for (NightGlow* g : scene().allOf<NightGlow>())
            if (g->glow) g->glow->setActive(isNight);
        for (bd::SceneObject* o : interior)
            if (o) o->setActive(isNight);
    }
    // The street lamps of the shown road groups nearest the bus.
    std::vector<std::pair<float, bd::Vec3>> nearest;
    // By day or without a bus the list stays empty, which switches every street light off in the
    // loop below.
    if (isNight && bus) {
        const bd::Vec3 at = bus->transform().position();
        for (NightGlow* g : scene().allOf<NightGlow>()) {
            if (!g->isActiveAndEnabled()) continue;
            for (const bd::Vec3& p : g->streetLamps) {
                const float d = glm::distance(p, at);
                if (d > 60.0f) continue;
                nearest.push_back({d, p});
            }
        }
        // With five lamps in reach and two lights, keep is 2 and only the two nearest need
        // sorting; with one lamp, the second light goes dark.
        const std::size_t keep = std::min(nearest.size(), streetLights_.size());
        std::partial_sort(nearest.begin(), nearest.begin() + std::ptrdiff_t(keep), nearest.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
        nearest.resize(keep);
    }
    for (std::size_t i = 0; i < streetLights_.size(); ++i) {
        bd::SceneObject& o = streetLights_[i]->object();
        const bool lit = i < nearest.size();
        if (lit) o.transform().setPosition(nearest[i].second - bd::Vec3(0, 0.3f, 0));
        if (o.activeSelf() != lit) o.setActive(lit);
    }
}

}  // namespace scenes
