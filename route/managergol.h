// Advertising hooks of the game (all do nothing) and the flag the loaders and the bus reset raise.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"

class managergol : public bd::Component {
public:
    // Raised to 1 by the scene loaders and the bus reset, lowered one frame later.
    static inline std::int32_t showClk = 0;
};
