// Roadside writing shown only near the bus: kilometre posts, direction signs and stop markings
// are many along a route but readable only close by, and each shown text is laid out every
// frame, so only those within reach of the bus are switched on (checked a few times a second).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class SceneObject;
class TextMesh;
}  // namespace bd

namespace scenes {

class NearbyTexts : public bd::Component {
public:
    // Texts further than this from the bus are off, metres.
    static constexpr float kReach = 140.0f;
    // Frames between two checks.
    static constexpr int kEvery = 12;

    bd::SceneObject* bus = nullptr;
    std::vector<bd::TextMesh*> texts;

    // At build, before the bus stands at its start: switches on the texts within reach of any of
    // `starts` (the places a drive can start from) and off the rest, so what the first frame may
    // show is known while the scene is built (its letters are made first).
    void showNear(const std::vector<bd::Vec3>& starts);

    void start() override;
    void update() override;

private:
    void refresh();
    int frame_ = 0;
};

}  // namespace scenes
