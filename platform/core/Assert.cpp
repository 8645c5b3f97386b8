// The failure path of BD_ASSERT.
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace bd {

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: broken invariant: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace bd
