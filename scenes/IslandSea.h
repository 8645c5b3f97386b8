// The sea's swell: the water rises and falls slowly, so the waterline runs up and down the beach.
#pragma once

#include "platform/core/Component.h"

namespace scenes {

class IslandSea : public bd::Component {
public:
    // Height of the swell above and below the sea's rest level, metres.
    float amplitude = 0.22f;
    // Seconds of one rise and fall.
    float period = 7.0f;

    void update() override;
};

}  // namespace scenes
