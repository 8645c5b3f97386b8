// The player bus dressed at scene start: body, window and wheel designs from the garage, and the
// scene's main light set for day or night.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace bd {
class Light;
class MeshRenderer;
class Text;
}  // namespace bd

class changemat : public bd::Component {
public:
    // Wheel looks, by the stored wheel design.
    std::vector<bd::MaterialPtr> wheelMat;
    // The four wheels, entries 0 to 3.
    std::vector<bd::MeshRenderer*> wheelRen;
    // Body design looks, by the stored body design.
    std::vector<bd::MaterialPtr> coverMat;
    // The nine body renderers, entries 0 to 8.
    std::vector<bd::MeshRenderer*> coverRen;
    // Window design looks, by the stored window design.
    std::vector<bd::MaterialPtr> stckMat;
    // Entry 0 is the window renderer.
    std::vector<bd::MeshRenderer*> stckRen;
    // Optional: shows the stored day or night value.
    bd::Text* textLab = nullptr;
    // Optional: the scene's main light.
    bd::Light* dayLght = nullptr;

    // Scene start: designs from the store onto the bus, then the day or night light.
    void start() override;
};
