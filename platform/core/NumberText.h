// The two ways the game writes numbers on screen.
#pragma once

#include <string>

namespace bd {

// A float shown as a whole number: truncated toward zero, written in decimal ("37.9" -> "37",
// "-0.5" -> "0", "-3.2" -> "-3"). Values beyond the int range are held at its ends.
std::string wholeNumberText(float value);

// A float in the general number format: the shortest text that reads back as the same float,
// without a decimal point for whole values ("300", "250.5", "27000").
std::string generalNumberText(float value);

}  // namespace bd
