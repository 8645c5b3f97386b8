// The class-wide flag of managergol, apart from the component: the scene loaders and the bus reset
// raise it, managergol (which derives from this) lowers it a frame later. Kept in progress/ so
// driving/ raises it without including route/.
#pragma once

#include <cstdint>

struct managergolValues {
    // Raised to 1 by the scene loaders and the bus reset, lowered one frame later.
    static inline std::int32_t showClk = 0;
};
