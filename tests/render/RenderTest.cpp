// Render tests on SDL's offscreen driver: the frame shows sky above ground and the controls where
// the layout puts them, the main light makes day and night, lamps glow, replaced materials show,
// a lamp lights only its cone, wide grounds fog by distance, static geometry stays within a few draw calls, every
// quality level draws, shadows fall on High, a level drawing the world smaller still fills the window under a sharp
// interface, screenshots are PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/gl/StaticBatches.h"
#include "platform/gl/Window.h"
#include "platform/input/ControlPresser.h"
#include "platform/render/Camera.h"
#include "platform/render/HorizonRidges.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "tests/render/OffscreenWindow.h"
#include "tests/render/SmallTrack.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Pixel {
    float r, g, b;
    float brightness() const { return (r + g + b) / 3.0f; }
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        bd::EngineConfig config;
        config.dataDir = dir.str();
        config.headless = false;
        config.echoLog = false;
        engine = std::make_unique<bd::Engine>(config);
        std::string error;
        window = rendertest::openOffscreenWindow(*engine, kWidth, kHeight, error);
        ASSERT_TRUE(window) << error;
    }

    void useSmallTrack(int buildings = 30) {
        auto scene = engine->makeScene("small track");
        rendertest::buildSmallTrack(*scene, buildings);
        engine->setScene(std::move(scene));
        engine->frame(1.0 / 60.0);
    }

    void capture() { pixels = window->capture(); }

    // With BUSDRIVE_SHOT_DIR set, keeps the test's frame there for a look.
    void keep(const std::string& name) {
        if (const char* out = std::getenv("BUSDRIVE_SHOT_DIR")) {
            window->requestScreenshot(std::string(out) + "/" + name + ".png");
            engine->frame(1.0 / 60.0);
            window->finishScreenshots();
        }
    }

    // Pixel at screen coordinates (origin bottom-left, like the ui).
    Pixel at(int x, int y) const {
        std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
    }
    Pixel at(bd::Vec2 p) const { return at(int(p.x), int(p.y)); }

    float meanBrightness(int y0, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; y += 3)
            for (int x = 0; x < kWidth; x += 3, ++n) sum += at(x, y).brightness();
        return float(sum / n);
    }

    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;
    std::vector<std::uint8_t> pixels;
};

float distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(RenderTest, SkyAboveGroundAndControlsWhereTheLayoutPutsThem) {
    useSmallTrack();
    keep("small-track");
    capture();
    ASSERT_EQ(pixels.size(), std::size_t(kWidth) * kHeight * 3);
    Pixel sky = at(kWidth / 2, kHeight - 3);
    EXPECT_GT(sky.b, sky.r) << "top of the frame is sky blue";
    EXPECT_GT(sky.brightness(), 0.35f);
    Pixel ground = at(kWidth / 3, kHeight / 10);
    EXPECT_GT(distance(ground, sky), 0.3f) << "the bottom of the frame is ground, not sky";

    // Each control changes the pixel at its laid-out centre, and only while it is shown.
    for (const char* name : {"accelerator", "steerwheel", "resetButton"}) {
        bd::SceneObject* control = engine->scene().find(name);
        ASSERT_TRUE(control) << name;
        bd::Vec2 centre = bd::ControlPresser::controlCentre(*control);
        Pixel shown = at(centre);
        control->setActive(false);
        capture();
        Pixel hidden = at(centre);
        control->setActive(true);
        capture();
        EXPECT_GT(distance(shown, hidden), 0.15f) << name << " is drawn at " << centre.x << "," << centre.y;
    }
    // The reset button's red, and a disabled look once it is not interactable.
    bd::SceneObject* reset = engine->scene().find("resetButton");
    // A point on the button beside its label: a tenth of the way in from the left edge.
    auto corners = reset->getComponent<bd::RectTransform>()->screenCorners();
    bd::Vec2 c = glm::mix((corners[0] + corners[3]) * 0.5f, (corners[1] + corners[2]) * 0.5f, 0.1f);
    Pixel red = at(c);
    EXPECT_GT(red.r, 0.6f);
    EXPECT_LT(red.g, 0.4f);
    reset->getComponent<bd::Button>()->interactable = false;
    capture();
    EXPECT_LT(at(c).r, red.r - 0.15f);
}

TEST_F(RenderTest, MainLightIntensityMakesDayAndNightWhileLampsGlow) {
    useSmallTrack();
    auto lamp = bd::makeMaterial("lamp", {0.3f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.9f, 0.6f});
    auto& lampObject = rendertest::staticBox(engine->scene(), "lamp", {1.2f, 1.2f, 0.2f}, {-3.0f, 2.0f, 0.0f}, lamp);
    lampObject.getComponent<bd::MeshRenderer>()->isStatic = false;
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    bd::Vec3 lampOnScreen = camera->worldToScreenPoint({-3.0f, 2.0f, -0.1f}, kWidth, kHeight);

    capture();
    float day = meanBrightness(0, kHeight);
    Pixel lampDay = at(int(lampOnScreen.x), int(lampOnScreen.y));
    engine->scene().findFirstActive<bd::Light>()->intensity = 0.4f;
    capture();
    keep("small-track-night");
    float night = meanBrightness(0, kHeight);
    Pixel lampNight = at(int(lampOnScreen.x), int(lampOnScreen.y));
    EXPECT_LT(night, day * 0.5f) << "day " << day << ", night " << night;
    EXPECT_GT(lampNight.brightness(), 0.8f) << "a lit lamp glows at night";
    EXPECT_GT(lampDay.brightness(), 0.8f);
}

TEST_F(RenderTest, ALampLightsWhatItsConeReachesAndNothingElse) {
    useSmallTrack();
    engine->scene().findFirstActive<bd::Light>()->intensity = 0.4f;
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    bd::Vec3 inCone = camera->worldToScreenPoint({-7.0f, 0.0f, 6.0f}, kWidth, kHeight);
    capture();
    const std::vector<std::uint8_t> before = pixels;
    Pixel litBefore = at(int(inCone.x), int(inCone.y));

    auto& lampObject = engine->scene().createObject("lamp");
    lampObject.transform().setPosition({-7.0f, 3.0f, -1.0f});
    lampObject.transform().lookAt({-7.0f, 0.0f, 6.0f});
    auto& lamp = lampObject.addComponent<bd::Light>();
    lamp.type = bd::Light::Type::Spot;
    lamp.range = 25.0f;
    lamp.spotAngle = 40.0f;
    lamp.intensity = 2.0f;
    capture();
    keep("small-track-lamp");
    EXPECT_GT(at(int(inCone.x), int(inCone.y)).brightness(), litBefore.brightness() + 0.1f)
        << "the cone's ground lights up";
    // The houses and markings of each side share a draw: lit inside the lamp's part of the screen
    // and plain around it, the picture beyond the pool (the other side of the road, the far end)
    // stays exactly as it was, with nothing missing.
    // The lamp's pool on screen: everything its cone (and soft edge) holds within its range.
    const bd::Vec3 apex{-7.0f, 3.0f, -1.0f}, axis = glm::normalize(bd::Vec3(0.0f, -3.0f, 7.0f));
    const bd::Vec3 across = glm::normalize(glm::cross(axis, bd::Vec3(0, 1, 0))), up = glm::cross(across, axis);
    bd::Vec2 poolLo(1e9f), poolHi(-1e9f);
    for (int step = 0; step <= 10; ++step)
        for (int around = 0; around < 16; ++around) {
            const float t = 25.0f * float(step) / 10.0f, a = 6.2831853f * float(around) / 16.0f;
            const float radius = t * std::tan(glm::radians(25.0f));
            const bd::Vec3 p = apex + axis * t + (across * std::cos(a) + up * std::sin(a)) * radius;
            const bd::Vec3 s = camera->worldToScreenPoint(p, kWidth, kHeight);
            poolLo = glm::min(poolLo, bd::Vec2(s)), poolHi = glm::max(poolHi, bd::Vec2(s));
        }
    int changed = 0, looked = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            if (x > poolLo.x - 4 && x < poolHi.x + 4 && y > poolLo.y - 4 && y < poolHi.y + 4) continue;
            const std::size_t i = (std::size_t(kHeight - 1 - y) * kWidth + std::size_t(x)) * 3;
            const Pixel was{before[i] / 255.0f, before[i + 1] / 255.0f, before[i + 2] / 255.0f};
            ++looked;
            if (distance(at(x, y), was) > 0.02f) ++changed;
        }
    EXPECT_GT(looked, 1000);
    EXPECT_EQ(changed, 0) << "outside the lamp's pool the picture is unchanged";
    lamp.enabled = false;
    capture();
    EXPECT_LT(distance(at(int(inCone.x), int(inCone.y)), litBefore), 0.02f) << "switched off, it adds nothing";
}

TEST_F(RenderTest, AWideGroundOfFewTrianglesFadesIntoTheFogByDistance) {
    useSmallTrack(0);  // the 3 km ground is two triangles
    auto& look = engine->scene().service<bd::RenderSettings>();
    look.fogStart = 60.0f;
    look.fogEnd = 400.0f;
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    capture();
    Pixel fog{look.fogColor.r, look.fogColor.g, look.fogColor.b};
    bd::Vec3 nearGround = camera->worldToScreenPoint({-10.0f, 0.0f, 10.0f}, kWidth, kHeight);
    bd::Vec3 farGround = camera->worldToScreenPoint({-300.0f, 0.0f, 900.0f}, kWidth, kHeight);
    Pixel nearby = at(int(nearGround.x), int(nearGround.y)), far = at(int(farGround.x), int(farGround.y));
    EXPECT_GT(nearby.g, nearby.b + 0.1f) << "grass within the clear distance is green";
    EXPECT_GT(distance(nearby, fog), 0.3f);
    EXPECT_LT(distance(far, fog), 0.05f) << "past the fog's end the ground is the fog's colour";
}

TEST_F(RenderTest, FarHillsStandOnTheHorizonAtTheirBearingsOnly) {
    useSmallTrack(0);
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    const bd::Vec3 eye = camera->transform().position(), ahead = camera->transform().forward();
    constexpr int n = bd::HorizonRidges::kBearings;
    const float step = 6.2831853f / float(n);
    const int facing = (int(std::lround(std::atan2(ahead.x, ahead.z) / step)) % n + n) % n;
    // A range a little right of straight ahead, nothing elsewhere.
    auto& hills = engine->scene().service<bd::HorizonRidges>();
    hills.nearRange.fill(bd::HorizonRidges::kNone);
    hills.farRange.fill(bd::HorizonRidges::kNone);
    for (int k = 1; k <= 8; ++k) hills.nearRange[std::size_t((facing + k) % n)] = 0.12f;
    hills.shown = true;
    auto screenAt = [&](int bearing, float up) {
        const float a = float(bearing) * step;
        const bd::Vec3 p =
            camera->worldToScreenPoint(eye + bd::Vec3(std::sin(a), up, std::cos(a)) * 900.0f, kWidth, kHeight);
        return bd::Vec2(p.x, p.y);
    };
    capture();
    keep("far-hills");
    const Pixel hill = at(screenAt(facing + 4, 0.06f)), sky = at(screenAt(facing - 4, 0.06f));
    const Pixel above = at(screenAt(facing + 4, 0.2f));
    EXPECT_GT(distance(hill, sky), 0.15f) << "a range on the horizon where it stands";
    EXPECT_LT(hill.brightness(), sky.brightness()) << "darker than the haze beside it";
    EXPECT_LT(distance(above, at(screenAt(facing - 4, 0.2f))), 0.05f) << "the sky above the range's top";
    hills.shown = false;
    capture();
    EXPECT_LT(distance(at(screenAt(facing + 4, 0.06f)), sky), 0.05f) << "none shown, none drawn";
}

TEST_F(RenderTest, ReplacedMaterialAndHiddenRendererShow) {
    useSmallTrack();
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    bd::SceneObject* bus = engine->scene().find("bus");
    bd::Vec3 p = camera->worldToScreenPoint(bus->transform().position() + bd::Vec3(0.6f, 0.0f, -5.6f), kWidth, kHeight);
    capture();
    Pixel red = at(int(p.x), int(p.y));
    EXPECT_GT(red.r, red.b + 0.2f);
    auto* renderer = bus->getComponent<bd::MeshRenderer>();
    renderer->sharedMaterial = bd::makeMaterial("blue paint", {0.1f, 0.2f, 0.9f, 1.0f});
    capture();
    Pixel blue = at(int(p.x), int(p.y));
    EXPECT_GT(blue.b, blue.r + 0.2f);
    renderer->enabled = false;
    capture();
    EXPECT_GT(distance(at(int(p.x), int(p.y)), blue), 0.2f);
}

TEST_F(RenderTest, StaticGeometryIsBatchedByMaterial) {
    useSmallTrack(300);  // 1,200 houses and roofs, 80 markings
    capture();
    EXPECT_LT(window->lastDrawCalls(), 60);
    EXPECT_GT(window->lastTriangles(), 1000u);
    // Switching a static renderer off rebuilds the batches without it.
    Pixel before = at(kWidth / 2, kHeight / 10);
    for (auto* r : engine->scene().findAll<bd::MeshRenderer>())
        if (r->object().name == "road" || r->object().name == "marking" || r->object().name == "ground")
            r->enabled = false;
    capture();
    EXPECT_GT(distance(at(kWidth / 2, kHeight / 10), before), 0.1f);
}

TEST_F(RenderTest, HiddenStaticGeometryIsLeftUndrawnAndShowsAgainWithoutItsCpuData) {
    // Built as the island's cells are: each renderer owns its mesh, let go once on the GPU.
    auto scene = engine->makeScene("small track");
    rendertest::buildSmallTrack(*scene, 300);  // houses along 6.6 km of road: more than a dozen cells
    std::vector<bd::MeshRenderer*> statics;
    bd::MeshRenderer* house = nullptr;
    for (auto* r : scene->findAll<bd::MeshRenderer>()) {
        if (!r->isStatic) continue;
        r->mesh = std::make_shared<bd::Mesh>(*r->mesh);  // its own copy, shared with nobody
        r->batchOwnsMesh = true;
        statics.push_back(r);
        if (!house && r->object().name == "house") house = r;
    }
    ASSERT_NE(house, nullptr);
    const bd::Camera* camera = scene->findFirstActive<bd::Camera>();
    ASSERT_NE(camera, nullptr);
    engine->setScene(std::move(scene));
    capture();
    const Pixel shown = at(kWidth / 2, kHeight / 10);
    // What the camera can see is batched and let go; the houses kilometres down the road wait,
    // their data kept, until the camera comes near them.
    int waiting = 0;
    for (auto* r : statics) {
        const bool released = r->mesh->positions.empty() && r->mesh->indices.empty();
        if (glm::distance(r->transform().position(), camera->transform().position()) < 1000.0f) {
            EXPECT_TRUE(released) << r->object().name;
        }
        waiting += released ? 0 : 1;
    }
    EXPECT_GT(waiting, 0);

    // In the real scene: the road hidden leaves its pixels, shown again brings them back.
    std::vector<bd::MeshRenderer*> road;
    for (auto* r : statics)
        if (r->object().name == "road" || r->object().name == "marking" || r->object().name == "ground")
            road.push_back(r);
    for (auto* r : road) r->enabled = false;
    capture();
    EXPECT_GT(distance(at(kWidth / 2, kHeight / 10), shown), 0.1f);
    for (auto* r : road) r->enabled = true;
    capture();
    EXPECT_LT(distance(at(kWidth / 2, kHeight / 10), shown), 0.01f);
}

TEST_F(RenderTest, PackedStaticMeshesDrawTheSamePixelsAsTheirFloatForm) {
    // The island keeps its cells packed (20 bytes a vertex, no uvs); batched and drawn they look as
    // the float meshes they were made from, to the last bit of a normal.
    useSmallTrack(300);
    capture();
    const std::vector<std::uint8_t> floats = pixels;
    auto scene = engine->makeScene("small track, packed");
    rendertest::buildSmallTrack(*scene, 300);
    int packed = 0;
    for (auto* r : scene->findAll<bd::MeshRenderer>()) {
        if (!r->isStatic) continue;
        r->mesh = std::make_shared<bd::Mesh>(*r->mesh);
        r->mesh->pack();
        ++packed;
    }
    ASSERT_GT(packed, 100);
    engine->setScene(std::move(scene));
    engine->frame(1.0 / 60.0);
    capture();
    ASSERT_EQ(pixels.size(), floats.size());
    int worst = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const int d = std::abs(int(pixels[i]) - int(floats[i]));
        worst = std::max(worst, d);
        differing += d > 0;
    }
    EXPECT_LE(worst, 2) << "a normal rounded differently lights a pixel at most a shade apart";
    EXPECT_LT(differing, pixels.size() / 100);
}

TEST_F(RenderTest, ShowingOrHidingStaticObjectsBuildsNothing) {
    auto scene = engine->makeScene("small track");
    rendertest::buildSmallTrack(*scene, 300);
    std::vector<bd::MeshRenderer*> statics;
    for (auto* r : scene->findAll<bd::MeshRenderer>())
        if (r->isStatic) statics.push_back(r);
    auto house = std::find_if(statics.begin(), statics.end(), [](auto* r) { return r->object().name == "house"; });
    ASSERT_NE(house, statics.end());
    const std::size_t houseTriangles = (*house)->mesh->triangleCount();
    bd::gl::StaticBatches batches;
    ASSERT_TRUE(batches.update(statics));
    EXPECT_GT(batches.lastCellsBuilt(), 10);
    auto triangles = [&] {
        std::size_t n = 0;
        for (const auto* b : batches.batches()) n += b->triangles;
        return n;
    };
    // The renderer draws a batch piece by piece (the squares in view): the shown pieces hold every
    // shown triangle once, and each piece's bounds hold its triangles.
    auto piecesHoldTheShown = [&] {
        for (const auto* b : batches.batches()) {
            std::vector<bd::gl::StaticBatches::Piece> pieces = b->shownPieces;
            std::sort(pieces.begin(), pieces.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            std::size_t indices = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                indices += std::size_t(pieces[i].count);
                if (i > 0) {
                    EXPECT_GE(pieces[i].first, pieces[i - 1].first + pieces[i - 1].count) << "pieces overlap";
                }
                EXPECT_TRUE(glm::all(glm::lessThanEqual(pieces[i].lo, pieces[i].hi)));
            }
            EXPECT_EQ(indices, b->triangles * 3) << b->material->name;
        }
    };
    const std::size_t all = triangles();
    piecesHoldTheShown();
    EXPECT_FALSE(batches.update(statics)) << "nothing changed";

    (*house)->enabled = false;
    ASSERT_TRUE(batches.update(statics));
    EXPECT_EQ(batches.lastCellsBuilt(), 0);
    EXPECT_EQ(triangles(), all - houseTriangles);
    piecesHoldTheShown();
    (*house)->enabled = true;
    ASSERT_TRUE(batches.update(statics));
    EXPECT_EQ(batches.lastCellsBuilt(), 0);
    EXPECT_EQ(triangles(), all);
    // Gone from the scene: its ranges are dropped, the rest of its cell is not built again.
    statics.erase(house);
    ASSERT_TRUE(batches.update(statics));
    EXPECT_EQ(batches.lastCellsBuilt(), 0);
    EXPECT_EQ(triangles(), all - houseTriangles);
    piecesHoldTheShown();
}

TEST_F(RenderTest, StaticCellsOutOfReachWaitUntilTheEyeComesNear) {
    auto scene = engine->makeScene("far boxes");
    auto grey = bd::makeMaterial("grey", {0.5f, 0.5f, 0.5f, 1});
    rendertest::staticBox(*scene, "near", {2, 2, 2}, {0, 1, 0}, grey);
    rendertest::staticBox(*scene, "far", {2, 2, 2}, {5000, 1, 0}, grey);
    // Its centre lies in a cell 2.6 km off, but its bounds reach within 600 m of the origin.
    rendertest::staticBox(*scene, "long wall", {4000, 2, 1}, {2600, 1, 40}, grey);
    std::vector<bd::MeshRenderer*> statics = scene->findAll<bd::MeshRenderer>();
    bd::gl::StaticBatches batches;
    auto triangles = [&] {
        std::size_t n = 0;
        for (const auto* b : batches.batches()) n += b->triangles;
        return n;
    };
    ASSERT_TRUE(batches.update(statics, {0, 2, 0}, 1000.0f));
    EXPECT_EQ(batches.lastCellsBuilt(), 2) << "the near box's cell and the long wall's";
    EXPECT_EQ(batches.cellsWaiting(), 1u);
    EXPECT_EQ(triangles(), 24u);
    EXPECT_FALSE(batches.update(statics, {300, 2, 0}, 1000.0f)) << "still out of reach: nothing to do";
    ASSERT_TRUE(batches.update(statics, {4100, 2, 0}, 1000.0f));
    EXPECT_EQ(batches.lastCellsBuilt(), 1);
    EXPECT_EQ(batches.cellsWaiting(), 0u);
    EXPECT_EQ(triangles(), 36u);
    EXPECT_FALSE(batches.update(statics, {0, 2, 0}, 1000.0f)) << "built cells stay built";
    // Hidden while it waits: nothing waits for it any more; shown again, it waits again.
    bd::gl::StaticBatches later;
    scene->find("far")->setActive(false);
    ASSERT_TRUE(later.update(statics, {0, 2, 0}, 1000.0f));
    EXPECT_EQ(later.cellsWaiting(), 0u);
    scene->find("far")->setActive(true);
    ASSERT_TRUE(later.update(statics, {0, 2, 0}, 1000.0f));
    EXPECT_EQ(later.cellsWaiting(), 1u);
}

TEST_F(RenderTest, AFarStaticObjectIsDrawnOnceTheCameraComesToIt) {
    useSmallTrack(0);
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    ASSERT_TRUE(camera);
    constexpr float kAway = 8000.0f;
    rendertest::staticBox(engine->scene(), "red", {3, 3, 3}, {kAway - 4, 1.5f, 14},
                          bd::makeMaterial("red", {0.9f, 0.1f, 0.1f, 1}));
    capture();
    const bd::Vec3 start = camera->transform().position();
    const bd::Vec3 r = camera->worldToScreenPoint({-4, 1.5f, 12.4f}, kWidth, kHeight);
    EXPECT_LT(at(int(r.x), int(r.y)).r, at(int(r.x), int(r.y)).b + 0.2f) << "nothing red here";
    camera->transform().setPosition(start + bd::Vec3(kAway, 0, 0));
    capture();
    EXPECT_GT(at(int(r.x), int(r.y)).r, at(int(r.x), int(r.y)).b + 0.2f) << "the far box, drawn the first time it is near";
}

TEST_F(RenderTest, StaticSurfacesThatDifferOnlyInColourShareADrawAndKeepTheirColours) {
    useSmallTrack(0);
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    rendertest::staticBox(engine->scene(), "red", {3, 3, 3}, {-4, 1.5f, 14},
                          bd::makeMaterial("red", {0.9f, 0.1f, 0.1f, 1}));
    capture();
    int oneColour = window->lastDrawCalls();
    auto blue = bd::makeMaterial("blue", {0.1f, 0.1f, 0.9f, 1});
    rendertest::staticBox(engine->scene(), "blue", {3, 3, 3}, {4, 1.5f, 14}, blue);
    capture();
    EXPECT_EQ(window->lastDrawCalls(), oneColour) << "a second colour of the same look adds no draw";
    bd::Vec3 r = camera->worldToScreenPoint({-4, 1.5f, 12.4f}, kWidth, kHeight);
    bd::Vec3 b = camera->worldToScreenPoint({4, 1.5f, 12.4f}, kWidth, kHeight);
    EXPECT_GT(at(int(r.x), int(r.y)).r, at(int(r.x), int(r.y)).b + 0.2f);
    EXPECT_GT(at(int(b.x), int(b.y)).b, at(int(b.x), int(b.y)).r + 0.2f);
    // Repainting a material in place shows at once.
    blue->color = {0.1f, 0.9f, 0.1f, 1};
    capture();
    EXPECT_GT(at(int(b.x), int(b.y)).g, at(int(b.x), int(b.y)).b + 0.2f);
}

TEST_F(RenderTest, EveryQualityLevelDrawsTheWorld) {
    useSmallTrack();
    auto& quality = engine->service<bd::QualitySettings>();
    std::vector<std::vector<std::uint8_t>> frames;
    for (int level = 0; level < int(quality.levels().size()); ++level) {
        ASSERT_TRUE(quality.setLevel(level));
        capture();
        Pixel sky = at(kWidth / 2, kHeight - 3);
        EXPECT_GT(sky.b, sky.r) << quality.level().name;
        frames.push_back(pixels);
    }
    // Low draws plain surfaces and High adds shadows: each looks different from Medium.
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_NE(frames[2], frames[1]);
}

TEST_F(RenderTest, OnHighAPoleThrowsItsShadowOnTheGroundBehindIt) {
    useSmallTrack(0);
    auto& quality = engine->service<bd::QualitySettings>();
    ASSERT_TRUE(quality.setLevel(2));
    ASSERT_TRUE(quality.level().shadows);
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    const bd::Vec3 away = engine->scene().findFirstActive<bd::Light>()->transform().forward();
    // The ground where the sun's ray past the pole's upper part lands, clear of the pole's foot.
    const bd::Vec3 top{-6.0f, 4.0f, 10.0f};
    const bd::Vec3 shade = top + away * (top.y / -away.y);
    const bd::Vec3 p = camera->worldToScreenPoint(shade, kWidth, kHeight);
    capture();
    const Pixel sunny = at(int(p.x), int(p.y));
    rendertest::staticBox(engine->scene(), "pole", {1, 6, 1}, {-6, 3, 10},
                          bd::makeMaterial("pole", {0.6f, 0.6f, 0.6f, 1}));
    capture();
    EXPECT_LT(at(int(p.x), int(p.y)).brightness(), sunny.brightness() - 0.08f)
        << "the ground behind the pole is shaded";
}

TEST_F(RenderTest, OnHighAShadowMeetsTheFootOfWhatCastsIt) {
    useSmallTrack(0);
    auto& quality = engine->service<bd::QualitySettings>();
    ASSERT_TRUE(quality.setLevel(2));
    auto* camera = engine->scene().findFirstActive<bd::Camera>();
    const bd::Vec3 away = engine->scene().findFirstActive<bd::Light>()->transform().forward();
    const bd::Vec3 along = glm::normalize(bd::Vec3(away.x, 0.0f, away.z));
    // A thin post, 0.3 m square, and the ground 0.3 m past its sunless side: the sun's ray to that
    // ground passes through the post's foot about a metre from where it enters the post, so a
    // shadow held off its caster by as much as that leaves a lit gap there.
    const float half = 0.15f;
    const bd::Vec3 foot{-6.0f, 0.0f, 10.0f};
    const bd::Vec3 nearFoot = foot + along * (half * (std::abs(along.x) + std::abs(along.z)) + 0.3f);
    // Sunlit ground beside the post, off its shadow.
    const bd::Vec3 beside = foot + glm::cross(along, bd::Vec3(0, 1, 0)) * 2.0f;
    const bd::Vec3 p = camera->worldToScreenPoint(nearFoot, kWidth, kHeight);
    const bd::Vec3 q = camera->worldToScreenPoint(beside, kWidth, kHeight);
    capture();
    const Pixel sunny = at(int(p.x), int(p.y));
    const float besideBefore = at(int(q.x), int(q.y)).brightness();
    rendertest::staticBox(engine->scene(), "post", {2 * half, 6, 2 * half}, foot + bd::Vec3(0, 3, 0),
                          bd::makeMaterial("post", {0.6f, 0.6f, 0.6f, 1}));
    capture();
    EXPECT_LT(at(int(p.x), int(p.y)).brightness(), sunny.brightness() - 0.08f)
        << "the shadow starts at the post's foot, with no lit gap between them";
    // Lit ground stays lit and even: no stripes of a surface shadowing itself.
    float lo = 1.0f, hi = 0.0f;
    for (int dx = -6; dx <= 6; ++dx) {
        const float b = at(int(q.x) + dx, int(q.y)).brightness();
        lo = std::min(lo, b), hi = std::max(hi, b);
    }
    EXPECT_NEAR(at(int(q.x), int(q.y)).brightness(), besideBefore, 0.02f);
    EXPECT_LT(hi - lo, 0.05f) << "lit ground is evenly lit";
}

TEST_F(RenderTest, ASmallerRenderScaleStillFillsTheWindowUnderASharpInterface) {
    useSmallTrack();
    auto& quality = engine->service<bd::QualitySettings>();
    ASSERT_TRUE(quality.setLevel(0));
    ASSERT_LT(quality.level().renderScale, 1.0f) << "Low draws the world smaller";
    capture();
    // The stretched world reaches every edge: sky in both top corners, ground in both bottom ones.
    for (int x : {2, kWidth - 3}) {
        Pixel sky = at(x, kHeight - 3), ground = at(x, 3);
        EXPECT_GT(sky.b, sky.r) << "sky at x " << x;
        EXPECT_GT(distance(ground, sky), 0.3f) << "ground at x " << x;
    }
    // The interface is drawn at the window's size: the reset button's top edge goes from the sky
    // to the button within a pixel or two, where a stretched one would blur over several.
    auto corners = engine->scene().find("resetButton")->getComponent<bd::RectTransform>()->screenCorners();
    bd::Vec2 lo = corners[0], hi = corners[0];
    for (const bd::Vec2& c : corners) lo = glm::min(lo, c), hi = glm::max(hi, c);
    const float top = hi.y;
    const int x = int(glm::mix(lo.x, hi.x, 0.1f));
    const Pixel outside = at(x, int(top) + 5), inside = at(x, int(top) - 5);
    ASSERT_GT(distance(outside, inside), 0.3f);
    int between = 0;
    for (int y = int(top) - 5; y <= int(top) + 5; ++y) {
        const Pixel p = at(x, y);
        if (distance(p, outside) > 0.15f && distance(p, inside) > 0.15f) ++between;
    }
    EXPECT_LE(between, 2) << "the button's edge is sharp";
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheWindowSize) {
    useSmallTrack();
    std::string path = dir.str() + "/shot.png";
    window->requestScreenshot(path);
    engine->frame(1.0 / 60.0);
    ASSERT_TRUE(window->finishScreenshots());
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(24);
    ASSERT_TRUE(in.read(reinterpret_cast<char*>(head.data()), 24));
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[2], 'N');
    EXPECT_EQ(head[3], 'G');
    auto be32 = [&](int o) { return (head[o] << 24) | (head[o + 1] << 16) | (head[o + 2] << 8) | head[o + 3]; };
    EXPECT_EQ(be32(16), kWidth);
    EXPECT_EQ(be32(20), kHeight);
    // A folder that does not exist: the failure is reported, nothing crashes.
    window->requestScreenshot(dir.str() + "/missing/shot.png");
    engine->frame(1.0 / 60.0);
    EXPECT_FALSE(window->finishScreenshots());
}

}  // namespace
