// The bus stop's class-wide values, apart from the stop itself: the bus controller publishes the
// speed and the door publishes its state here, and the stop (which derives from this) reads them
// as conbush::sped and conbush::doorOpen. Kept in progress/ so driving/ and equipment/ write them
// without including route/.
#pragma once

#include <cstdint>

struct conbushValues {
    // The player bus's current speed, in the bus controller's speed unit; written every frame.
    static inline float sped = 0.0f;
    // 1 while the passenger door is open, 0 while it is closed.
    static inline std::int32_t doorOpen = 0;
};
