// Copies of one mesh in one material (traffic of a kind and paint) are drawn in one call: each copy
// stands where its own object puts it, turned and lit as it would be drawn alone. Lamps worked out
// at the vertices (point lamps on Low and Medium) still light the ground around them, however many.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/gl/Window.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/render/SmallTrack.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

class InstancedDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<bd::Engine>(rendertest::drawingEngineConfig(dir.str()));
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
        auto scene = engine->makeScene("copies");
        rendertest::buildSmallTrack(*scene, 0);
        engine->setScene(std::move(scene));
        engine->frame(1.0 / 60.0);
    }

    std::vector<std::uint8_t> frame() { return window->capture(); }

    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
};

// The largest difference of one colour channel between two frames.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    return worst;
}

TEST_F(InstancedDrawTest, CopiesDrawInOneCallEachWhereAndAsItWouldAlone) {
    bd::Scene& scene = engine->scene();
    auto paint = bd::makeMaterial("van paint", {0.2f, 0.4f, 0.8f, 1.0f});
    auto shared = bd::meshes::box({1.8f, 1.6f, 4.5f});
    // Placed, turned and one scaled unevenly, so a wrong matrix or normal shows.
    const bd::Vec3 places[] = {{-3.0f, 0.8f, 8.0f}, {3.0f, 0.8f, 14.0f}, {-2.0f, 0.8f, 24.0f}, {4.0f, 1.2f, 30.0f}};
    std::vector<bd::MeshRenderer*> copies;
    for (int i = 0; i < 4; ++i) {
        auto& o = scene.createObject("van");
        o.transform().setPosition(places[i]);
        o.transform().setRotation(bd::euler(0.0f, 25.0f * float(i), 0.0f));
        if (i == 3) o.transform().setLocalScale({1.0f, 1.5f, 0.8f});
        copies.push_back(&o.addComponent<bd::MeshRenderer>(shared, paint));
    }
    frame();
    const int drawsOfCopies = window->lastDrawCalls();
    const auto together = frame();

    // The same vans, each with a mesh of its own: drawn one by one.
    for (auto* r : copies) r->mesh = std::make_shared<bd::Mesh>(*shared);
    frame();
    const auto alone = frame();
    EXPECT_EQ(window->lastDrawCalls(), drawsOfCopies + 3) << "four copies took one call, four meshes take four";
    EXPECT_LE(largestDifference(together, alone), 2) << "each copy stands, turns and is lit as when drawn alone";
}

// A finely divided square of ground, `size` metres a side in 1 m cells.
bd::MeshPtr dividedGround(int size) {
    auto m = std::make_shared<bd::Mesh>();
    for (int z = 0; z <= size; ++z)
        for (int x = 0; x <= size; ++x) {
            m->positions.push_back({float(x - size / 2), 0.05f, float(z)});
            m->normals.push_back({0, 1, 0});
        }
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) {
            const std::uint32_t a = std::uint32_t(z * (size + 1) + x), b = a + 1, c = a + std::uint32_t(size + 1),
                                d = c + 1;
            m->indices.insert(m->indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

TEST_F(InstancedDrawTest, APointLampLightsTheGroundAroundItOnEveryLevel) {
    bd::Scene& scene = engine->scene();
    scene.findFirstActive<bd::Light>()->intensity = 0.3f;  // night
    auto& ground = scene.createObject("square");
    ground.addComponent<bd::MeshRenderer>(dividedGround(40), bd::makeMaterial("paving", {0.5f, 0.5f, 0.5f, 1.0f}));
    auto& lampObject = scene.createObject("street lamp");
    lampObject.transform().setPosition({-10.0f, 4.0f, 14.0f});
    auto& lamp = lampObject.addComponent<bd::Light>();
    lamp.type = bd::Light::Type::Point;
    lamp.range = 12.0f;
    lamp.intensity = 1.5f;
    auto* camera = scene.findFirstActive<bd::Camera>();
    const bd::Vec3 under = camera->worldToScreenPoint({-10.0f, 0.05f, 14.0f}, kWidth, kHeight);
    const bd::Vec3 beyond = camera->worldToScreenPoint({12.0f, 0.05f, 30.0f}, kWidth, kHeight);
    auto brightness = [&](const std::vector<std::uint8_t>& px, bd::Vec3 p) {
        const std::size_t i = (std::size_t(kHeight - 1 - int(p.y)) * kWidth + std::size_t(p.x)) * 3;
        return (px[i] + px[i + 1] + px[i + 2]) / (3.0f * 255.0f);
    };
    auto& quality = engine->service<bd::QualitySettings>();
    for (int level = 0; level < int(quality.levels().size()); ++level) {
        ASSERT_TRUE(quality.setLevel(level));
        lamp.enabled = true;
        const auto lit = frame();
        lamp.enabled = false;
        const auto dark = frame();
        EXPECT_GT(brightness(lit, under), brightness(dark, under) + 0.1f) << quality.level().name;
        EXPECT_NEAR(brightness(lit, beyond), brightness(dark, beyond), 0.01f)
            << quality.level().name << ": out of reach";
    }
}

// Programs for lamps at the vertices come for 2, 4 and 8 lamps: three lamps take the four-lamp one
// and five the eight-lamp one, the spare slots lamps of no light.
TEST_F(InstancedDrawTest, EachOfSeveralPointLampsLightsItsOwnSpotAndTheSpareSlotsNothing) {
    bd::Scene& scene = engine->scene();
    scene.findFirstActive<bd::Light>()->intensity = 0.3f;  // night
    auto& ground = scene.createObject("square");
    ground.addComponent<bd::MeshRenderer>(dividedGround(40), bd::makeMaterial("paving", {0.5f, 0.5f, 0.5f, 1.0f}));
    auto* camera = scene.findFirstActive<bd::Camera>();
    auto brightness = [&](const std::vector<std::uint8_t>& px, bd::Vec3 p) {
        const std::size_t i = (std::size_t(kHeight - 1 - int(p.y)) * kWidth + std::size_t(p.x)) * 3;
        return (px[i] + px[i + 1] + px[i + 2]) / (3.0f * 255.0f);
    };
    // Either side of the road (a long box lit only at its far corners), 8 m or more apart.
    const bd::Vec3 spots[] = {{-14.0f, 0.05f, 12.0f},
                              {-8.0f, 0.05f, 20.0f},
                              {8.0f, 0.05f, 12.0f},
                              {14.0f, 0.05f, 20.0f},
                              {-12.0f, 0.05f, 30.0f}};
    const bd::Vec3 beyond = camera->worldToScreenPoint({12.0f, 0.05f, 36.0f}, kWidth, kHeight);
    const auto dark = frame();
    std::vector<bd::Light*> lamps;
    for (const bd::Vec3& at : spots) {
        auto& o = scene.createObject("street lamp");
        o.transform().setPosition(at + bd::Vec3(0.0f, 3.0f, 0.0f));
        auto& lamp = o.addComponent<bd::Light>();
        lamp.type = bd::Light::Type::Point;
        lamp.range = 6.0f;
        lamp.intensity = 1.5f;
        lamps.push_back(&lamp);
    }
    for (int count : {3, 5}) {
        for (std::size_t i = 0; i < lamps.size(); ++i) lamps[i]->enabled = int(i) < count;
        const auto lit = frame();
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            const bd::Vec3 under = camera->worldToScreenPoint(spots[i], kWidth, kHeight);
            if (int(i) < count)
                EXPECT_GT(brightness(lit, under), brightness(dark, under) + 0.1f) << count << " lamps, lamp " << i;
            else
                EXPECT_NEAR(brightness(lit, under), brightness(dark, under), 0.01f) << count << " lamps, lamp " << i;
        }
        EXPECT_NEAR(brightness(lit, beyond), brightness(dark, beyond), 0.01f) << count << " lamps: out of reach";
    }
}

}  // namespace
