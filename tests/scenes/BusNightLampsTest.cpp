// The buses' lamps on the island: the player's tail lamps glow dimly while its head lamps are on and
// the rival's by night, with the rival's head lamps, under the bright brake lamps, which light only
// for the bus that brakes.
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "tests/scenes/PressFixture.h"
#include "world/BusLoader.h"

namespace {

class BusNightLamps : public scenetest::PressTest {
protected:
    // Is the lamp `name` of `bus` drawn?
    static bool lit(const bd::SceneObject& bus, const char* name) {
        for (bd::Transform* c : bus.transform().children())
            if (c->object().name == name) return c->object().getComponent<bd::MeshRenderer>()->enabled;
        ADD_FAILURE() << bus.name << " has no " << name;
        return false;
    }
    static bool tailsLit(const bd::SceneObject& bus) {
        const bool left = lit(bus, "tailLampLeft");
        EXPECT_EQ(lit(bus, "tailLampRight"), left) << bus.name << ": the pair lights together";
        return left;
    }
    void holdBrake(int frames) {
        const bd::Vec2 at = centre(*shownObject("brake"));
        scene->service<bd::EventSystem>().pointerDown(0, at);
        steps(frames);
        scene->service<bd::EventSystem>().pointerUp(0, at);
    }
};

TEST_F(BusNightLamps, TheyGlowWithTheHeadLampsAndByNightUnderTheBrakeLamps) {
    for (const bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        fresh();
        progress::set(engine->prefs(), progress::keys::daytext, night ? 2 : 1);
        drive("r2g");
        steps(10);
        const bd::SceneObject& bus = *scene->find("bus");
        const bd::SceneObject* rival = shownObject("opponentBus");
        ASSERT_NE(rival, nullptr);
        EXPECT_FALSE(tailsLit(bus)) << "head lamps off";
        EXPECT_EQ(tailsLit(*rival), night) << "the rival drives with its lamps on by night";
        EXPECT_EQ(lit(*rival, "headLampLensLeft") && lit(*rival, "headLampLensRight"), night);

        tap("headLamps");
        EXPECT_TRUE(tailsLit(bus)) << "head lamps on";
        EXPECT_FALSE(lit(bus, "brakeLampLeft"));
        // The player brakes while the rival moves off: only the player's brake lamps light.
        holdBrake(10);
        EXPECT_TRUE(lit(bus, "brakeLampLeft") && lit(bus, "brakeLampRight"));
        EXPECT_FALSE(lit(*rival, "brakeLampLeft")) << "the rival is not braking";
        EXPECT_TRUE(tailsLit(bus));
        EXPECT_FALSE(lit(bus, "headLampLensLeft")) << "the player's head lamps are its own lamp boxes";
        tap("headLamps");
        EXPECT_FALSE(tailsLit(bus)) << "head lamps off again";
    }
}

// A tail lamp lies wholly inside its brake lamp, so the lit brake lamp is what shows in front of it.
TEST_F(BusNightLamps, EachLiesInsideItsBrakeLamp) {
    drive("r2g");
    const bd::SceneObject& bus = *scene->find("bus");
    auto box = [&](const char* name) {
        for (bd::Transform* c : bus.transform().children())
            if (c->object().name == name) {
                const auto* r = c->object().getComponent<bd::MeshRenderer>();
                glm::vec3 lo(1e9f), hi(-1e9f);
                // The part's mesh as its object places it (box parts carry their size as their scale).
                for (const glm::vec3& p : r->mesh->positions) {
                    lo = glm::min(lo, p * c->localScale() + c->localPosition());
                    hi = glm::max(hi, p * c->localScale() + c->localPosition());
                }
                return std::pair{lo, hi};
            }
        ADD_FAILURE() << name;
        return std::pair{glm::vec3(0), glm::vec3(0)};
    };
    for (const auto& [tail, brake] :
         {std::pair{"tailLampLeft", "brakeLampLeft"}, {"tailLampRight", "brakeLampRight"}}) {
        SCOPED_TRACE(tail);
        const auto [tlo, thi] = box(tail);
        const auto [blo, bhi] = box(brake);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GT(tlo[axis], blo[axis]);
            EXPECT_LT(thi[axis], bhi[axis]);
        }
    }
}

}  // namespace
