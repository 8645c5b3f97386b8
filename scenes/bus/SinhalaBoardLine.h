// The Sinhala line of a route board: follows the board's English line (as the route board
// component writes it) and shows the same places in Sinhala, from the place-name data.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace bd {
class TextMesh;
}
namespace world {
class PlaceNames;
}

namespace scenes {

class SinhalaBoardLine : public bd::Component {
public:
    // The board's English line, read every frame; never written here.
    const bd::TextMesh* english = nullptr;
    // The Sinhala line this component writes; empty while the English line names no known places.
    bd::TextMesh* sinhala = nullptr;
    const world::PlaceNames* names = nullptr;

    void update() override;

private:
    std::string shown_;
    bool first_ = true;
};

}  // namespace scenes
