// The lamp controller's class-wide value, apart from the controller: the bus controller raises it
// while the hand brake is held, and lightcontrolh (which derives from this) lights the slow lamps.
// Kept in progress/ so driving/ writes it without including equipment/.
#pragma once

#include <cstdint>

struct lightcontrolhValues {
    // 1 while the hand-brake pedal is held, 0 while not; written by the bus controller.
    static inline std::int32_t isSlowing = 0;
};
