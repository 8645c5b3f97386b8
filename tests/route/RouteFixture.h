// Shared set-up of the route play tests: a fresh engine and store, the class-wide values back at
// their program-start state, an empty running scene, tagged stand-ins for the buses, and real
// trigger volumes and bodies for the tests that go through the physics step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "driving/VELK_CarController.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/TriggerVolume.h"
#include "platform/ui/Graphic.h"
#include "route/conbush.h"
#include "route/gamecounvh.h"
#include "route/managergol.h"
#include "tests/support/ClassWideValues.h"
#include "tests/support/TempDir.h"

namespace routetest {

using testsupport::resetClassWideValues;

// Placements compared with a little slack for the quaternion's normalisation.
inline ::testing::AssertionResult samePlacement(const bd::Placement& a, const bd::Placement& b) {
    const bool pos = glm::length(a.position - b.position) < 1e-4f;
    const bool rot = std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-5f;
    if (pos && rot) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "placements differ: (" << a.position.x << ", " << a.position.y << ", "
                                         << a.position.z << ") vs (" << b.position.x << ", " << b.position.y << ", "
                                         << b.position.z << ")";
}

class RouteTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::Scene* scene = nullptr;

    void SetUp() override { freshScene(); }
    void TearDown() override { resetClassWideValues(); }

    // A new empty running scene (the old one and its objects go), class-wide values reset; the
    // store is kept.
    void freshScene() {
        resetClassWideValues();
        auto s = engine.makeScene("route");
        scene = s.get();
        engine.setScene(std::move(s));
    }

    bd::PrefStore& store() { return engine.prefs(); }

    // An object standing in for a bus or a volume, known only by its tag.
    bd::SceneObject& tagged(const std::string& tag) {
        auto& o = scene->createObject("tagged " + tag);
        o.tag = tag;
        return o;
    }
    // A text label on an object of its own.
    bd::Text& label(const std::string& name) { return scene->createObject(name).addComponent<bd::Text>(); }
    // An object that starts hidden.
    bd::SceneObject& hidden(const std::string& name) {
        auto& o = scene->createObject(name);
        o.setActive(false);
        return o;
    }

    // Real physics: no gravity, so bodies glide where they are pushed.
    void weightless() { scene->service<bd::PhysicsWorld>().setGravity({0, 0, 0}); }
    // A box trigger volume on `o` at `at`.
    void makeVolume(bd::SceneObject& o, bd::Vec3 at, bd::Vec3 halfExtents = {2, 2, 2}) {
        o.transform().setPosition(at);
        o.addComponent<bd::TriggerVolume>(bd::TriggerVolumeDef{.halfExtents = halfExtents});
    }
    // A 1 m body with `tag` at `at`, gliding at `velocity` m/s.
    bd::RigidBody& mover(const std::string& tag, bd::Vec3 at, bd::Vec3 velocity) {
        auto& o = scene->createObject("body " + tag);
        o.tag = tag;
        o.transform().setPosition(at);
        auto& rb = o.addComponent<bd::RigidBody>(bd::RigidBodyDef{.mass = 100});
        rb.setVelocity(velocity);
        return rb;
    }
    // Frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(bd::Time::kFixedInterval);
    }
};

}  // namespace routetest
