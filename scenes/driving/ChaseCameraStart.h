// Puts the chase camera behind the bus where the bus actually starts: the route board moves the bus
// to the route's start placement at scene start, and a camera left at the scene's first placement
// would otherwise fly across the island toward it.
#pragma once

#include "platform/core/Component.h"

namespace scenes {

class ChaseCameraStart : public bd::Component {
public:
    // Added after the route board, so its start runs once the bus stands at the route's start.
    void start() override;
};

}  // namespace scenes
