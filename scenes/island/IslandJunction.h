// A junction between road sections: its pads (renderers and collider, in the child `pads`) show
// once any of the sections that meet there is open, and stay shown, as the sections do.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
}

namespace scenes {

class IslandJunction : public bd::Component {
public:
    // The road-section objects that meet here.
    std::vector<bd::SceneObject*> sections;
    // The junction's pads; hidden until a section opens.
    bd::SceneObject* pads = nullptr;

    // Scene start: shows the pads if a section is already open.
    void start() override;
    // Per frame: shows the pads when a section has opened since.
    void update() override;

private:
    void refresh();
};

}  // namespace scenes
