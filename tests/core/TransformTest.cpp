// Transform hierarchy: world poses through parents, local points to world, turning and looking.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace {

void expectNear(bd::Vec3 a, bd::Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::Scene& scene = engine.scene();
};

TEST_F(TransformTest, PositiveTurnAboutUpTurnsForwardToTheRight) {
    auto& o = scene.createObject("o");
    o.transform().rotate(bd::kUp, 90.0f);
    expectNear(o.transform().forward(), bd::kRight);
}

TEST_F(TransformTest, ChildWorldPoseFollowsParent) {
    auto& parent = scene.createObject("bus");
    auto& child = scene.createObject("mirror", &parent);
    parent.transform().setPosition({10, 0, 5});
    parent.transform().rotate(bd::kUp, 90.0f);
    child.transform().setLocalPosition({0, 1, 2});  // two metres ahead of the bus
    expectNear(child.transform().position(), {12, 1, 5});
    expectNear(parent.transform().transformPoint({0, 3, -3}), {7, 3, 5});  // behind and above
    child.transform().setPosition({0, 0, 0});
    expectNear(child.transform().position(), {0, 0, 0});
    expectNear(parent.transform().inverseTransformPoint({12, 1, 5}), {0, 1, 2});
}

TEST_F(TransformTest, ReparentKeepingWorldPose) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    a.transform().setPosition({5, 0, 0});
    a.transform().rotate(bd::kUp, 45.0f);
    b.transform().setPosition({1, 2, 3});
    b.setParent(&a, true);
    expectNear(b.transform().position(), {1, 2, 3});
    b.setParent(nullptr, false);
    EXPECT_EQ(b.parent(), nullptr);
}

// A parent loop would make every world pose below it recurse forever: it stops the program at once,
// in release builds too.
TEST_F(TransformTest, AnObjectUnderItsOwnChildIsABrokenInvariant) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b", &a);
    auto& c = scene.createObject("c", &b);
    EXPECT_DEATH(a.setParent(&c, true), "broken invariant: an object cannot be its own parent");
    EXPECT_DEATH(a.setParent(&a, false), "broken invariant");
    c.setParent(&a, false);  // a sibling of b under the same root is fine
    EXPECT_EQ(c.parent(), &a);
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& cam = scene.createObject("cam");
    cam.transform().setPosition({0, 3, -3});
    cam.transform().lookAt({0, 0, 0});
    expectNear(cam.transform().forward(), glm::normalize(bd::Vec3(0, -3, 3)));
    EXPECT_GT(cam.transform().up().y, 0.0f);
}

}  // namespace
