// A bus stop: pays the trip's earnings when the bus stands in it with the door open. For now only
// the class-wide values that the bus controller and the door publish.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class conbush : public bd::Component {
public:
    // The player bus's current speed, in the bus controller's speed unit; written every frame.
    static inline float sped = 0.0f;
    // 1 while the passenger door is open, 0 while it is closed.
    static inline std::int32_t doorOpen = 0;
};
