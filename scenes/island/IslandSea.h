// The sea in motion: the water rises and falls slowly, so the waterline runs up and down the
// beach, and broad swells roll across it as bands of lighter and darker water.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace scenes {

class IslandSea : public bd::Component {
public:
    // Height of the swell above and below the sea's rest level, metres.
    float amplitude = 0.22f;
    // Seconds of one rise and fall.
    float period = 7.0f;
    // How much lighter a swell's crest is than its trough, as a fraction of the water's colour.
    float shimmer = 0.12f;

    // Finds the sea mesh on this object and keeps its colours at rest.
    void start() override;
    void update() override;

private:
    bd::MeshPtr mesh_;
    std::vector<bd::Vec4> rest_;
    // Game time of the swells' last colour update.
    double shimmeredAt_ = -1.0;
};

}  // namespace scenes
