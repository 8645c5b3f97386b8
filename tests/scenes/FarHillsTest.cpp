// The hills on the horizon read off the land grid: a range where the land rises far off, in the
// nearer or the farther range by its distance, and none over the sea or off the grid.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/island/FarHills.h"

namespace {

TEST(FarHills, RangesStandWhereTheLandRisesFarOff) {
    // 10 km square of land at 5 m, with a ridge 60 m high running east-west 1.5 km north of the eye
    // and another 120 m high 5 km north; the south half is sea.
    scenes::IslandTerrain t;
    t.origin = {-5000, -5000};
    t.cell = 100.0f;
    t.columns = t.rows = 101;
    for (int z = 0; z < t.rows; ++z)
        for (int x = 0; x < t.columns; ++x) {
            const float north = t.origin.y + float(z) * t.cell;
            float y = north < 0.0f ? -4.0f : 5.0f;
            if (std::abs(north - 1500.0f) < 150.0f) y = 60.0f;
            if (std::abs(north - 4900.0f) < 150.0f) y = 120.0f;
            t.heights.push_back(y);
        }
    scenes::FarHills hills;
    bd::HorizonRidges out;
    const bd::Vec3 eye(0, 8, 0);
    hills.ranges(t, eye, out);
    EXPECT_TRUE(out.shown);
    const std::size_t north = 0, south = bd::HorizonRidges::kBearings / 2;
    EXPECT_NEAR(out.nearRange[north], (60.0f - 8.0f) * hills.nearLift / 1460.0f, 0.01f) << "the ridge 1.5 km off";
    EXPECT_NEAR(out.farRange[north], (120.0f - 8.0f) * hills.farLift / 4820.0f, 0.01f) << "the ridge 5 km off";
    EXPECT_EQ(out.nearRange[south], bd::HorizonRidges::kNone) << "no hill over the sea";
    EXPECT_EQ(out.farRange[south], bd::HorizonRidges::kNone);
    // From the far ridge's top looking north the land ends: nothing beyond the grid.
    hills.ranges(t, bd::Vec3(0, 130, 4900), out);
    EXPECT_EQ(out.farRange[north], bd::HorizonRidges::kNone);
}

}  // namespace
