// Per-scene look of the world around the objects: sky, distance fog, ambient light.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Services.h"

namespace bd {

class Scene;

class RenderSettings : public SceneService {
public:
    explicit RenderSettings(Scene&) {}

    Vec3 skyTop{0.30f, 0.52f, 0.85f};
    Vec3 skyHorizon{0.72f, 0.82f, 0.92f};
    Vec3 fogColor{0.72f, 0.82f, 0.92f};
    // Fog begins and is complete at these distances, metres.
    float fogStart = 150.0f;
    float fogEnd = 900.0f;
    Vec3 ambient{0.35f, 0.38f, 0.42f};
    // The world may come a few frames after the interface, faded in from black, while the
    // programs it needs are compiled (the menu's backdrop); a drive shows its world at once.
    bool worldAfterInterface = false;
    // While such a world is hidden, the programs of surfaces lit by lamps (street lamps by night)
    // and of unlit ones (lit windows, lamp glass) are compiled too, for a night drive after it.
    bool lampsAhead = false;
    // False where no sky can be seen (a closed room): the sky is then neither drawn nor compiled.
    bool skyShows = true;
};

}  // namespace bd
