// The lamps' pass limits its pixels: the screen rectangle a lamp's reach covers, no pass for a lamp
// the camera cannot see, the whole screen when the camera stands inside a lamp's reach, the
// surfaces within reach, for each surface only the lamps that reach it, and of a thin surface
// only the part of the screen where the reach meets its height.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/LampPass.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A camera at the origin looking along +Z.
glm::mat4 viewProj() {
    glm::mat4 view = glm::lookAtLH(glm::vec3(0, 2, 0), glm::vec3(0, 2, 10), glm::vec3(0, 1, 0));
    return glm::perspectiveLH_NO(glm::radians(60.0f), float(kWidth) / kHeight, 0.3f, 1000.0f) * view;
}

bd::gl::LampPass::Lamp spot(bd::Vec3 at, bd::Vec3 direction, float range) {
    bd::gl::LampPass::Lamp l;
    l.position = at;
    l.direction = direction;
    l.range = range;
    l.coneCos = std::cos(glm::radians(20.0f));
    return l;
}

TEST(LampPass, ASpotAheadCoversOnlyItsPartOfTheScreen) {
    bd::gl::LampPass pass;
    pass.prepare({spot({-20, 2, 60}, {0, -0.3f, 1}, 15)}, viewProj(), kWidth, kHeight);
    ASSERT_TRUE(pass.active());
    glm::ivec4 r = pass.rectangle();
    EXPECT_GT(r.z, 0);
    EXPECT_LT(r.x + r.z, kWidth / 2) << "a lamp off to the left stays on the left half";
    EXPECT_LT(r.z * r.w, kWidth * kHeight / 8);
    EXPECT_TRUE(pass.reaches({-22, 0, 65}, {-18, 1, 70}));
    EXPECT_FALSE(pass.reaches({10, 0, 65}, {12, 1, 70})) << "a box across the road is out of reach";
}

TEST(LampPass, ALampBehindTheCameraIsLeftOutAndOneAroundItTakesTheWholeScreen) {
    bd::gl::LampPass pass;
    pass.prepare({spot({0, 2, -40}, {0, 0, -1}, 10)}, viewProj(), kWidth, kHeight);
    EXPECT_FALSE(pass.active()) << "it lights nothing the camera sees";

    bd::gl::LampPass::Lamp bay;
    bay.position = {0, 4, 3};
    bay.range = 18;
    pass.prepare({bay}, viewProj(), kWidth, kHeight);
    ASSERT_TRUE(pass.active());
    EXPECT_EQ(pass.rectangle(), glm::ivec4(0, 0, kWidth, kHeight));
}

TEST(LampPass, ASurfaceTakesOnlyTheLampsThatReachItInsideTheirPartOfTheScreen) {
    bd::gl::LampPass pass;
    bd::gl::LampPass::Lamp lamp;
    lamp.position = {-19, 5, 41};
    lamp.range = 8;
    pass.prepare({spot({0, 1, 10}, {0, -0.1f, 1}, 30), lamp}, viewProj(), kWidth, kHeight);
    ASSERT_TRUE(pass.active());

    // A long ground under both reaches both, and no more of the screen than the two rectangles.
    auto both = pass.reachOf({-40, -1, 0}, {40, 0, 200});
    ASSERT_EQ(both.count, 2);
    const glm::ivec4 all = pass.rectangle();
    EXPECT_GE(both.scissor.x, all.x);
    EXPECT_LE(both.scissor.x + both.scissor.z, all.x + all.z);

    // A house under the street lamp alone takes only that lamp, within the lamp's own rectangle.
    auto house = pass.reachOf({-22, 0, 38}, {-16, 6, 44});
    ASSERT_EQ(house.count, 1);
    EXPECT_EQ(house.lamps[0], 1);
    EXPECT_LT(house.scissor.x + house.scissor.z, kWidth / 2) << "the house stands on the left";
    EXPECT_LT(house.scissor.z * house.scissor.w, all.z * all.w);

    EXPECT_EQ(pass.reachOf({30, 0, 38}, {34, 6, 44}).count, 0) << "a house across the road is out of reach";
}

TEST(LampPass, ARoadUnderAHeadLampTakesOnlyThePartOfTheScreenTheConeMeetsAtItsHeight) {
    bd::gl::LampPass pass;
    pass.prepare({spot({0, 1, 5}, {0, -0.1f, 1}, 40)}, viewProj(), kWidth, kHeight);
    ASSERT_TRUE(pass.active());
    const auto road = pass.reachOf({-4, 0, 5}, {4, 0.1f, 60});
    const auto wall = pass.reachOf({-4, 0, 5}, {4, 30, 60});
    ASSERT_EQ(road.count, 1);
    ASSERT_EQ(wall.count, 1);
    EXPECT_LT(road.scissor.w, wall.scissor.w * 3 / 4) << "the cone's upper part is nowhere near the road";
    // The middle of the pool the lamp throws on the road is inside the road's rectangle.
    const glm::vec4 pool = viewProj() * glm::vec4(0, 0, 15, 1);
    const int x = int((pool.x / pool.w * 0.5f + 0.5f) * kWidth), y = int((pool.y / pool.w * 0.5f + 0.5f) * kHeight);
    EXPECT_GE(x, road.scissor.x);
    EXPECT_LT(x, road.scissor.x + road.scissor.z);
    EXPECT_GE(y, road.scissor.y);
    EXPECT_LT(y, road.scissor.y + road.scissor.w);
}

TEST(LampPass, AVehicleTakesNoLightFromTheLampsOnItsOwnFront) {
    bd::gl::LampPass pass;
    // A bus 12 m long turned 30 degrees off the camera's way, its head lamp at the front end.
    const float turn = glm::radians(30.0f);
    const bd::Vec3 ahead(std::sin(turn), 0.0f, std::cos(turn)), side(std::cos(turn), 0.0f, -std::sin(turn));
    const bd::Vec3 front(0.0f, 1.0f, 30.0f);
    pass.prepare({spot(front, ahead, 40)}, viewProj(), kWidth, kHeight);
    ASSERT_TRUE(pass.active());
    auto turnedBox = [&](bd::Vec3 frontMiddle) {
        std::array<bd::Vec3, 8> corners;
        for (int c = 0; c < 8; ++c)
            corners[std::size_t(c)] = frontMiddle - ahead * (c & 1 ? 12.0f : 0.0f) +
                                      side * (c & 2 ? 1.25f : -1.25f) + bd::Vec3(0.0f, c & 4 ? 2.5f : -1.0f, 0.0f);
        bd::Vec3 lo = corners[0], hi = corners[0];
        for (bd::Vec3 p : corners) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return std::make_tuple(corners, lo, hi);
    };
    // The world box around the turned bus reaches well past its front, into the cone.
    const auto [own, ownLo, ownHi] = turnedBox(front + ahead * 0.05f);
    EXPECT_EQ(pass.reachOf(ownLo, ownHi).count, 1) << "by its world box alone";
    EXPECT_EQ(pass.reachOf(ownLo, ownHi, &own).count, 0) << "the bus itself lies behind its lamps";
    const auto [next, nextLo, nextHi] = turnedBox(front + ahead * 20.0f);
    EXPECT_EQ(pass.reachOf(nextLo, nextHi, &next).count, 1) << "a bus ahead is lit";
}

}  // namespace
