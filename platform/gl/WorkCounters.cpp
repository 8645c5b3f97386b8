// The process's work tallies.
#include "platform/gl/WorkCounters.h"

namespace bd::gl {

WorkCounters& workCounters() {
    static WorkCounters counters;
    return counters;
}

}  // namespace bd::gl
