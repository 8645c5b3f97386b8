// The sea in the driving scene moves: it rises and falls with its swell and swells roll across it,
// while the island's own sea data stays as it was built; and it lies where the water is.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "scenes/island/IslandCache.h"
#include "tests/scenes/SceneFixture.h"

namespace {

class IslandSeaTest : public scenetest::SceneTest {};

TEST_F(IslandSeaTest, TheSeaRisesFallsAndRolls) {
    load(scenes::kDrivingScene);
    bd::SceneObject* sea = scene->find("sea");
    ASSERT_TRUE(sea);
    const bd::MeshPtr mesh = sea->getComponent<bd::MeshRenderer>()->mesh;
    ASSERT_FALSE(mesh->colors.empty());
    const float y0 = sea->transform().position().y;
    const bd::Vec4 c0 = mesh->colors.front();
    steps(100);  // 2 s
    EXPECT_GT(std::abs(sea->transform().position().y - y0), 0.05f) << "the swell lifts the water";
    EXPECT_GT(glm::length(mesh->colors.front() - c0), 1e-3f) << "a swell rolls past";
    EXPECT_LE(std::abs(sea->transform().position().y), 0.23f) << "never more than the swell's height";
    // The scene's sea is its own copy: the cached island's colours are the ones it was built with.
    EXPECT_NE(scenes::loadedIsland()->terrain.seaColors.front(), mesh->colors.front());
}

// On Low the swells' colours move eight times a second (each move sends the whole sea mesh again)
// while the water still rises and falls every frame; the other levels move them every frame.
TEST_F(IslandSeaTest, LowMovesTheSwellsColoursLessOften) {
    struct Case {
        int level;
        // Of half a second at 50 frames a second: on Low one every 7 frames (0.14 s), so 3 or 4
        // as the half second falls.
        int fewestColourMoves, mostColourMoves;
    };
    for (const Case c : {Case{0, 3, 4}, Case{1, 25, 25}}) {
        SCOPED_TRACE(c.level);
        // Kept in the store as the player's choice, which the drive's settings read as it starts.
        engine->service<bd::QualitySettings>().keepIn(progress::keys::settingsQuality.name);
        engine->service<bd::QualitySettings>().setLevel(c.level);
        load(scenes::kDrivingScene);
        bd::SceneObject* sea = scene->find("sea");
        ASSERT_TRUE(sea);
        const bd::MeshPtr mesh = sea->getComponent<bd::MeshRenderer>()->mesh;
        steps(1);
        int colourMoves = 0, heightMoves = 0;
        for (int i = 0; i < 25; ++i) {
            const bd::Vec4 colour = mesh->colors.front();
            const float y = sea->transform().position().y;
            steps(1);
            colourMoves += mesh->colors.front() != colour;
            heightMoves += sea->transform().position().y != y;
        }
        EXPECT_GE(colourMoves, c.fewestColourMoves);
        EXPECT_LE(colourMoves, c.mostColourMoves);
        EXPECT_EQ(heightMoves, 25) << "the water rises and falls every frame";
    }
}

// The water is drawn where there is water: no piece of the sea lies under the land of an inland
// town (the land would hide it, yet each of its pixels would be depth tested on every frame).
TEST(IslandSea, NoWaterUnderTheInlandTowns) {
    const scenes::Island* island = scenes::loadedIsland();
    ASSERT_TRUE(island);
    const world::Mesh& sea = island->terrain.sea;
    auto covers = [&](std::size_t t, glm::vec2 p) {
        const glm::vec3 a = sea.positions[sea.indices[t]], b = sea.positions[sea.indices[t + 1]],
                        c = sea.positions[sea.indices[t + 2]];
        auto side = [&](glm::vec3 u, glm::vec3 v) { return (v.x - u.x) * (p.y - u.z) - (v.z - u.z) * (p.x - u.x); };
        const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    int inland = 0;
    for (const world::Place& place : island->world.places) {
        if (place.elevation < 200.0) continue;
        ++inland;
        const glm::vec2 at(float(place.position.x), float(place.position.z));
        for (std::size_t t = 0; t + 2 < sea.indices.size(); t += 3)
            EXPECT_FALSE(covers(t, at)) << "water under " << place.id;
    }
    EXPECT_GT(inland, 3) << "the hill country has its towns";
}

}  // namespace
