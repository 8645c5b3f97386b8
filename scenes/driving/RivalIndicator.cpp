// Rival indicator: the rival's distance along its path from the player's bus, as a HUD line, and
// its panel under the speed box.
#include "scenes/driving/RivalIndicator.h"

#include <cmath>

#include "driving/OpponentDriver.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "scenes/driving/DrivingHud.h"

namespace {
// Closer than this (centre to centre along the road, metres) the buses are side by side.
constexpr float kBeside = 10.0f;
// The player's bus farther than this from the rival's path is on another road, metres.
constexpr float kOffTheRoad = 12.0f;
}  // namespace

std::string RivalIndicator::describe(float ahead) {
    if (std::abs(ahead) < kBeside) return "Rival beside you";
    // Rounded to 5 m, so the figure settles instead of flickering.
    const int metres = int(std::lround(std::abs(ahead) / 5.0f)) * 5;
    return "Rival " + std::to_string(metres) + (ahead > 0.0f ? " m ahead" : " m behind");
}

bool RivalIndicator::distanceAhead(const OpponentDriver& rival, const bd::Transform& player, float reach,
                                   float& ahead) {
    const PathFollower& path = rival.follower();
    if (!path.hasPath()) return false;
    const float here = rival.progress();
    // Metres along the path of a point near it, and how far off it; before the path's start (the
    // stand lies a little before it) along its first heading, as negative metres.
    auto along = [&](bd::Vec3 p, float& sideways) {
        float s = path.distanceOf(p, std::max(0.0f, here - reach - kBeside), here + reach + kBeside, &sideways);
        if (s <= 0.01f) {
            const bd::Vec3 d = p - path.pointAt(0.0f);
            const float back = glm::dot(d, path.headingAt(0.0f));
            s = std::min(0.0f, back);
            sideways = glm::length(d - path.headingAt(0.0f) * s);
        }
        return s;
    };
    float playerOff = 0.0f, rivalOff = 0.0f;
    const float playerAt = along(player.position(), playerOff);
    const float rivalAt = along(rival.transform().position(), rivalOff);
    if (playerOff > kOffTheRoad) return false;
    ahead = rivalAt - playerAt;
    return std::abs(ahead) <= reach;
}

void RivalIndicator::update() {
    if (!panel || !label || !player) return;
    if (!rival_ || !rival_->object().activeInHierarchy()) {
        rival_ = nullptr;
        searchIn_ -= time().deltaTime();
        if (searchIn_ <= 0.0f) {
            rival_ = scene().findFirstActive<OpponentDriver>();
            searchIn_ = 1.0f;
        }
    }
    float ahead = 0.0f;
    const bool shown = rival_ && rival_->path() && distanceAhead(*rival_, *player, reach, ahead);
    if (shown) {
        const std::string text = describe(ahead);
        if (label->text != text) label->text = text;
    }
    if (panel->activeSelf() != shown) panel->setActive(shown);
}

namespace scenes {

RivalIndicator& addRivalIndicator(bd::Scene& scene, bd::SceneObject& canvas, const bd::Transform& player) {
    // Under the speed box and the checkpoint count at the top right: clear of the message line, the
    // route map and the controls.
    auto& root = hudElement(scene, canvas, "rivalIndicator", {1.0f, 1.0f}, {-320, -139}, {230, 30});
    auto& panel = hudElement(scene, root, "rivalIndicatorPanel", {0.5f, 0.5f}, {0, 0}, {230, 30});
    hudImage(panel, "rounded", {0.08f, 0.10f, 0.14f, 0.72f}).raycastTarget = false;
    bd::Text& text = hudLabel(scene, panel, "rivalIndicatorText", "", 20);
    panel.setActive(false);
    auto& indicator = root.addComponent<RivalIndicator>();
    indicator.panel = &panel;
    indicator.label = &text;
    indicator.player = &player;
    return indicator;
}

}  // namespace scenes
