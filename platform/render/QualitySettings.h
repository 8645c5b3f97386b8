// The list of graphics quality levels and the current one, switched at once.
#pragma once

#include <string>
#include <string_view>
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
    // Spot lamps (head and fog lamps) worked out for every pixel they reach, in a pass of their
    // own; off works them out at the corners of the surfaces they reach, in the world pass, which
    // costs next to nothing per pixel. Point lamps are always worked out at the corners.
    bool pixelLamps = true;
    // Longest triangle edge whose fog is worked out at its corners, metres; meshes with longer
    // ones (the sea, wide grounds) take their fog per pixel.
    float vertexFogEdge = 40.0f;
    // Share of the window's width and height the world is drawn at before it is stretched over
    // the window; the interface is always drawn at the window's own size.
    float renderScale = 1.0f;
    // Radius on screen, pixels, below which a moving part (traffic far down the road, a bus's small
    // fittings) is left undrawn.
    float smallestOnScreen = 0.5f;
    // Farthest static scenery (props, trees, signs) is drawn, metres from the camera to the nearest
    // point of its cell; 0 draws it as far as the land.
    float sceneryDistance = 0.0f;
    // Surfaces whose material is a finishing touch are drawn.
    bool details = true;
    // Seconds between two updates of slow colour animations (the sea's swells, which change the
    // colours by far less than a step a frame, then send the whole sea mesh again); 0 updates
    // them every frame.
    float slowAnimationSeconds = 0.0f;
};

class QualitySettings : public EngineService {
public:
    explicit QualitySettings(Engine& engine);

    const std::vector<QualityLevel>& levels() const { return levels_; }
    int current() const { return current_; }
    const QualityLevel& level() const { return levels_[std::size_t(current_)]; }
    // Makes level `index` current at once; an index outside the list is refused with a log line.
    // Once kept under a store key, the level chosen is written there too.
    bool setLevel(int index);
    // Keeps the level in the store under `key` from now on: a level stored there becomes current
    // (one that does not exist is reported and Medium stays), and every later choice is saved.
    void keepIn(std::string_view key);
    // Bumped at every change, so the renderer re-applies costly settings once.
    unsigned version() const { return version_; }

private:
    Engine& engine_;
    std::vector<QualityLevel> levels_;
    std::string storeKey_;
    int current_ = 1;
    unsigned version_ = 1;
};

}  // namespace bd
