// The surf: a foam band along the waterline of the land grid, out to sea from the beach, and in the
// driving scene foam that rolls in while the player looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/island/IslandSurf.h"
#include "tests/scenes/SceneFixture.h"

namespace {

// A beach: land rising to the east (x), the sea at its rest level crossed 130 m in, with a bay
// and a hollow inland that dips below the sea's level far from the coast.
scenes::IslandTerrain beach() {
    scenes::IslandTerrain t;
    t.origin = {0, 0};
    t.cell = 10.0f;
    t.columns = 40;
    t.rows = 30;
    for (int z = 0; z < t.rows; ++z)
        for (int x = 0; x < t.columns; ++x) {
            const float bay = z > 10 && z < 18 ? 30.0f : 0.0f;
            float y = scenes::IslandTerrain::kSeaLevel + (float(x) * t.cell - 130.0f - bay) * 0.03f;
            if (x >= 34 && z >= 25) y = -5.0f;  // the hollow
            t.heights.push_back(y);
        }
    // The coastline runs north-south through the beach.
    t.coast = {{130, -100}, {130, 500}, {-500, 500}, {-500, -100}};
    return t;
}

TEST(IslandSurf, TheBandFollowsTheWaterlineOutToSea) {
    const scenes::IslandTerrain t = beach();
    const bd::MeshPtr band = scenes::surfBand(t, 120.0f);
    ASSERT_FALSE(band->positions.empty());
    ASSERT_EQ(band->uvs.size(), band->positions.size());
    ASSERT_EQ(band->colors.size(), band->positions.size());
    const float level = scenes::IslandTerrain::kSeaLevel;
    int atWater = 0;
    for (std::size_t i = 0; i < band->positions.size(); ++i) {
        const bd::Vec3 p = band->positions[i];
        const float u = band->uvs[i].x, ground = t.heightAt(p.x, p.z);
        EXPECT_LT(p.x, 300.0f) << "no surf in the hollow inland, far from the coast";
        EXPECT_NEAR(p.y, level, 0.1f) << "just over the sea at rest";
        if (u == 0.0f) {
            EXPECT_GT(ground, level) << "the band's inner edge lies up the beach";
        }
        if (u == 1.0f) {
            EXPECT_LT(ground, level - 0.5f) << "its outer edge out over the water";
        }
        // The row at the water's edge, six metres from the inner edge.
        if (std::abs(u * 42.0f - 6.0f) < 0.01f) {
            EXPECT_NEAR(ground, level, 0.05f);
            ++atWater;
        }
    }
    EXPECT_GT(atWater, 20) << "the waterline along the whole beach, round the bay";
    // One strip: every triangle's corners lie close together (no piece joins across the bay).
    for (std::size_t k = 0; k < band->indices.size(); k += 3) {
        const bd::Vec3 a = band->positions[band->indices[k]], b = band->positions[band->indices[k + 1]];
        EXPECT_LT(glm::distance(a, b), 40.0f);
    }
}

TEST(IslandSurf, BreakersRollInTowardTheBeach) {
    scenes::IslandSurf surf;
    // Where the brightest foam out at sea stands across the band, a second apart: nearer the beach.
    auto crest = [&](double time) {
        float best = 0.0f, at = 0.0f;
        for (float u = 0.45f; u <= 1.0f; u += 0.01f)
            if (surf.foamAt(u, 0.0f, time) > best) best = surf.foamAt(u, 0.0f, time), at = u;
        return at;
    };
    int nearer = 0;
    for (double t = 0.0; t < 20.0; t += 1.0) nearer += crest(t + 1.0) < crest(t);
    EXPECT_GE(nearer, 14) << "most seconds the breakers come closer";
    for (float u = 0.0f; u <= 1.0f; u += 0.05f) {
        EXPECT_GE(surf.foamAt(u, 12.0f, 3.0), 0.0f);
        EXPECT_LE(surf.foamAt(u, 12.0f, 3.0), 1.0f);
    }
    EXPECT_GT(surf.foamAt(0.05f, 0.0f, 2.0), 0.3f) << "a wash of foam at the water's edge";
}

class IslandSurfScene : public scenetest::SceneTest {};

TEST_F(IslandSurfScene, TheFoamMovesOnTheBeachesNearTheCamera) {
    load(scenes::kDrivingScene);
    bd::SceneObject* surf = scene->find("surf");
    ASSERT_TRUE(surf);
    EXPECT_EQ(surf->parent(), scene->find("sea")) << "it rides the swell";
    std::vector<bd::MeshPtr> pieces;
    for (bd::MeshRenderer* r : scene->allOf<bd::MeshRenderer>())
        if (r->object().parent() == surf) pieces.push_back(r->mesh);
    ASSERT_GT(pieces.size(), 5u) << "surf along the coast";
    std::vector<std::vector<bd::Vec4>> before;
    std::vector<unsigned> versions;
    for (const bd::MeshPtr& m : pieces) {
        before.push_back(m->colors);
        versions.push_back(unsigned(m->version));
    }
    for (int i = 0; i < 60; ++i) engine->frame(1.0 / 60.0);  // 1 s at 60 frames a second
    int moved = 0;
    unsigned redraws = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        moved += pieces[k]->colors != before[k];
        redraws = std::max(redraws, unsigned(pieces[k]->version) - versions[k]);
    }
    EXPECT_GT(moved, 0) << "the foam near the bus at Colombo moves";
    EXPECT_LT(moved, int(pieces.size())) << "far beaches hold still, costing nothing";
    EXPECT_LE(redraws, 16u) << "redrawn about fifteen times a second, not every frame";
}

}  // namespace
