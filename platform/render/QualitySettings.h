// The list of graphics quality levels and the current one, switched at once.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Services.h"

namespace bd {

class Engine;

struct QualityLevel {
    std::string name;
    bool shadows = false;
    int shadowMapSize = 0;
    // Multiplier on the scene's draw and fog distance.
    float drawDistance = 1.0f;
    // Surfaces drawn with their patterns (grass, asphalt); off draws plain colours, the cheapest
    // shading for software renderers.
    bool patternedSurfaces = true;
};

class QualitySettings : public EngineService {
public:
    explicit QualitySettings(Engine& engine);

    const std::vector<QualityLevel>& levels() const { return levels_; }
    int current() const { return current_; }
    const QualityLevel& level() const { return levels_[std::size_t(current_)]; }
    // Makes level `index` current at once; an index outside the list is refused with a log line.
    bool setLevel(int index);
    // Bumped at every change, so the renderer re-applies costly settings once.
    unsigned version() const { return version_; }

private:
    Engine& engine_;
    std::vector<QualityLevel> levels_;
    int current_ = 1;
    unsigned version_ = 1;
};

}  // namespace bd
