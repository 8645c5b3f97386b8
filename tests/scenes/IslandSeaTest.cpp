// The sea in the driving scene moves: it rises and falls with its swell and swells roll across it,
// while the island's own sea data stays as it was built.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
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

}  // namespace
