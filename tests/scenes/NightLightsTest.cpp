// The town's night lights follow the main light: shop fronts, lamp lenses and the saloon lights
// show only by night, and then the street lamps nearest the bus (and only those) really light;
// the main light turns to moonlight under a night sky, and the day's light and sky come back.
#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "scenes/island/NightGlow.h"
#include "scenes/island/NightLights.h"
#include "tests/scenes/SceneFixture.h"
#include "world/SkyLoader.h"

namespace {

using scenetest::SceneTest;

TEST_F(SceneTest, TownLightsShowByNightOnlyAndTheNearestStreetLampsLight) {
    auto& sunObject = scene->createObject("sun");
    auto& sun = sunObject.addComponent<bd::Light>();
    auto& bus = scene->createObject("bus");
    auto& saloon = scene->createObject("saloon", &bus);
    auto& roadside = scene->createObject("roadside");
    auto& glow = scene->createObject("nightGlow", &roadside);
    glow.setActive(false);
    auto& marker = roadside.addComponent<scenes::NightGlow>();
    marker.glow = &glow;
    // Lamps at 5, 12, 30 and 200 m from the bus.
    marker.streetLamps = {{0, 6, 30}, {5, 6, 0}, {0, 6, 200}, {0, 6, -12}};
    auto& lights = scene->createObject("nightLights").addComponent<scenes::NightLights>();
    lights.sun = &sun;
    lights.bus = &bus;
    lights.interior = {&saloon};

    const bd::Vec3 daySun{1.0f, 0.97f, 0.9f}, dayAmbient{0.38f, 0.40f, 0.42f}, dayFog{0.75f, 0.84f, 0.92f};
    sun.color = daySun;
    const bd::Quat daySunRotation = bd::euler(48.0f, 35.0f, 0.0f);
    sun.transform().setRotation(daySunRotation);
    auto& sky = scene->service<bd::RenderSettings>();
    sky.ambient = dayAmbient;
    sky.fogColor = dayFog;

    auto litLamps = [&] {
        std::vector<bd::Vec3> at;
        for (bd::Light* l : scene->allOf<bd::Light>())
            if (l != &sun && l->isActiveAndEnabled()) at.push_back(l->transform().position());
        return at;
    };
    const struct {
        float intensity;
        bool night;
    } cases[] = {{1.7f, false}, {0.4f, true}, {1.7f, false}};
    for (const auto& c : cases) {
        sun.intensity = c.intensity;
        engine->frame(0.02);
        SCOPED_TRACE(c.night ? "night" : "day");
        EXPECT_EQ(glow.activeSelf(), c.night) << "shop fronts and lamp lenses";
        EXPECT_EQ(saloon.activeSelf(), c.night) << "saloon lights";
        EXPECT_EQ(sun.color, c.night ? world::gameSky().night.moonColor : daySun) << "moonlight by night";
        EXPECT_EQ(sky.ambient, c.night ? world::gameSky().night.look.ambient : dayAmbient);
        // The moonlight comes from where the moon disc stands, low in the sky; the day's sun comes back.
        const world::SkyPresets::Night& n = world::gameSky().night;
        const bd::Quat expected = c.night ? bd::euler(n.moonPitch, n.moonYaw, 0.0f) : daySunRotation;
        EXPECT_GT(std::abs(glm::dot(sun.transform().rotation(), expected)), 0.9999f) << "the light's direction";
        EXPECT_EQ(sky.fogColor, c.night ? world::gameSky().night.look.fog : dayFog) << "the haze goes with the sky";
        const auto lit = litLamps();
        if (!c.night) {
            EXPECT_TRUE(lit.empty()) << "no street lamp lights by day";
            continue;
        }
        ASSERT_EQ(lit.size(), std::size_t(scenes::NightLights::kLitStreetLamps));
        for (const bd::Vec3& p : lit) EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 13.0f) << "a far lamp lit";
    }

    // With the road group hidden (another section), its lamps do not light.
    sun.intensity = 0.4f;
    roadside.setActive(false);
    engine->frame(0.02);
    EXPECT_TRUE(litLamps().empty());
}

}  // namespace
