// Number to text conversions with std::to_chars (shortest round-trip form).
#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace bd {

std::string wholeNumberText(float value) {
    if (std::isnan(value)) return "0";
    double t = std::trunc(double(value));
    // The limits are tested before the cast because converting an out-of-range double to int is
    // undefined; infinities end here too. Double holds both int limits exactly, which float does
    // not.
    if (t >= double(std::numeric_limits<int>::max())) return std::to_string(std::numeric_limits<int>::max());
    if (t <= double(std::numeric_limits<int>::min())) return std::to_string(std::numeric_limits<int>::min());
    // The int cast also drops the sign of negative zero, so -0.5 gives "0".
    return std::to_string(int(t));
}

std::string generalNumberText(float value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

}  // namespace bd
