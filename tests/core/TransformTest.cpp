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

// What looks at a pose only when it may have changed (trigger volumes) reads changes(): every
// setter moves it on, even one that sets what was there, and a transform made later never starts
// where another stands.
TEST_F(TransformTest, EverySetterCountsAsAChange) {
    auto& parent = scene.createObject("stop");
    auto& o = scene.createObject("sign");
    const struct {
        const char* name;
        void (*set)(bd::Transform&, bd::Transform&);
    } setters[] = {
        {"local position", [](bd::Transform& t, bd::Transform&) { t.setLocalPosition(t.localPosition()); }},
        {"local rotation", [](bd::Transform& t, bd::Transform&) { t.setLocalRotation(t.localRotation()); }},
        {"local scale", [](bd::Transform& t, bd::Transform&) { t.setLocalScale(t.localScale()); }},
        {"position", [](bd::Transform& t, bd::Transform&) { t.setPosition(t.position()); }},
        {"rotation", [](bd::Transform& t, bd::Transform&) { t.setRotation(t.rotation()); }},
        {"turn", [](bd::Transform& t, bd::Transform&) { t.rotate(bd::kUp, 0.0f); }},
        {"turn in world axes", [](bd::Transform& t, bd::Transform&) { t.rotate(bd::kUp, 5.0f, false); }},
        {"look", [](bd::Transform& t, bd::Transform&) { t.lookAt(t.position() + t.forward()); }},
        {"parent", [](bd::Transform& t, bd::Transform& p) { t.setParent(t.parent() ? nullptr : &p); }},
    };
    for (const auto& s : setters) {
        const std::uint64_t before = o.transform().changes();
        s.set(o.transform(), parent.transform());
        EXPECT_NE(o.transform().changes(), before) << s.name;
    }
    const std::uint64_t reading = parent.transform().changes();
    o.transform().setPosition({1, 2, 3});
    EXPECT_EQ(parent.transform().changes(), reading) << "a child's move is not its parent's";
    const std::uint64_t gone = o.transform().changes();
    scene.destroy(o);
    scene.flushDestroyed();
    auto& next = scene.createObject("sign");
    EXPECT_NE(next.transform().changes(), gone);
}

}  // namespace
