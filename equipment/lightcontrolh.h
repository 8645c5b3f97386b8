// The bus's lamps, indicators and door. For now only the class-wide hand-brake lamp flag.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class lightcontrolh : public bd::Component {
public:
    // 1 while the hand-brake pedal is held, 0 while not; written by the bus controller.
    static inline std::int32_t isSlowing = 0;
};
