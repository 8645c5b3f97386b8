// Numbers on screen: whole numbers truncate toward zero; the general format is the shortest exact text.
#include <gtest/gtest.h>

#include "platform/core/NumberText.h"

namespace {

TEST(NumberTextTest, WholeNumbersTruncateTowardZero) {
    const std::pair<float, const char*> cases[] = {
        {37.9f, "37"}, {-0.5f, "0"}, {-3.2f, "-3"}, {350.7f, "350"}, {0.0f, "0"}, {1e12f, "2147483647"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(bd::wholeNumberText(v), text) << v;
}

TEST(NumberTextTest, GeneralFormatIsShortestAndDropsTheDecimalPointOfWholeValues) {
    const std::pair<float, const char*> cases[] = {
        {300.0f, "300"}, {250.5f, "250.5"}, {27000.0f, "27000"}, {0.5f, "0.5"}, {350.7f, "350.7"}, {-12.25f, "-12.25"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(bd::generalNumberText(v), text) << v;
}

}  // namespace
