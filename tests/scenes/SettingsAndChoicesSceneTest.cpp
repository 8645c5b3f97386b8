// What the player chooses stays chosen, pressed through pointer events in the real scenes: a body or
// window design set bought in the garage stays bought through "Use this one" on design 0, the day
// or night label matches the stored choice after backing out, the settings panel's volume and
// quality come back at the next start in the menu and on the road, a drive that ended with the door
// open starts the next one shut, and the orbit view stays put while the pedals are pressed.
#include <algorithm>
#include <string>

#include "equipment/expcolt.h"
#include "menu/menuconl.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Scene.h"
#include "platform/input/TouchInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "progress/ProgressKeys.h"
#include "route/conbush.h"
#include "scenes/testtrack/TestTrackLap.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using namespace progress;

class PlayerChoices : public scenetest::SceneTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    bd::SceneObject& object(const std::string& name) {
        bd::SceneObject* o = scene->find(name);
        EXPECT_TRUE(o) << name;
        return o ? *o : scene->createObject("missing " + name);
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    std::string text(const std::string& name) { return object(name).getComponent<bd::Text>()->text; }
    // A finger pressed and lifted on the middle of the control; it must be the topmost thing there.
    void tap(const std::string& name) {
        auto at = scenes::controlCentre(*scene, name);
        ASSERT_TRUE(at) << name << " is not on screen";
        bd::Graphic* hit = scene->service<bd::EventSystem>().raycast(*at);
        bool onControl = false;
        for (bd::SceneObject* p = hit ? &hit->object() : nullptr; p; p = p->parent())
            onControl = onControl || p->name == name;
        ASSERT_TRUE(onControl) << name << " is covered by " << (hit ? hit->object().name : "nothing");
        ASSERT_TRUE(scenes::pressControl(*scene, 7, name));
        ASSERT_TRUE(scenes::releaseControl(*scene, 7, name));
        engine->frame(kFrame);
    }
    // A finger that lands on the slider called `name` at `from` (0 left end, 1 right end of its
    // track), drags to `to` over a few frames, and lifts.
    void drag(const std::string& name, float from, float to) {
        auto* rect = object(name).getComponent<bd::RectTransform>();
        ASSERT_TRUE(rect);
        const auto c = rect->screenCorners();
        const float y = (c[0].y + c[2].y) * 0.5f;
        auto x = [&](float t) { return c[0].x + (c[2].x - c[0].x) * t; };
        auto& events = scene->service<bd::EventSystem>();
        events.pointerDown(3, {x(from), y});
        engine->frame(kFrame);
        for (int i = 1; i <= 5; ++i) {
            events.pointerMove(3, {x(from + (to - from) * float(i) / 5.0f), y});
            engine->frame(kFrame);
        }
        events.pointerUp(3, {x(to), y});
        engine->frame(kFrame);
    }
    float mixerVolume() {
        float v = 99.0f;
        EXPECT_TRUE(scene->findFirstActive<expcolt>()->sound->getFloat("volu", v));
        return v;
    }
    int quality() { return engine->service<bd::QualitySettings>().current(); }
    // The game started again on the same store.
    void restartInto(int sceneIndex) {
        fresh();
        load(sceneIndex);
    }
};

TEST_F(PlayerChoices, ADesignSetBoughtInTheGarageStaysBoughtThroughDesignZero) {
    load(scenes::kMenuScene);
    tap("noticeClose");
    tap("garageOpen");
    tap("tabPaint");
    tap("buybody");
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kBodySetPrice);
    // Step to the last design and back to design 0, and use it.
    tap("bodyRight");
    tap("bodyRight");
    tap("bodyLeft");
    tap("bodyLeft");
    tap("bodySelect");
    EXPECT_EQ(get(engine->prefs(), keys::lver), 0);

    // Next time the garage opens, the set is not for sale again and its picker is there.
    restartInto(scenes::kMenuScene);
    tap("noticeClose");
    tap("garageOpen");
    tap("tabPaint");
    EXPECT_FALSE(shown("buybody"));
    EXPECT_TRUE(shown("buywindow"));  // the window set was never bought
    tap("bodyDesigns");
    tap("bodyRight");
    tap("bodySelect");
    EXPECT_EQ(get(engine->prefs(), keys::lver), 1);
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::moneycoun), kStartingBalance - menuconl::kBodySetPrice);
}

TEST_F(PlayerChoices, TheDayLabelFollowsTheStoredChoiceAfterBackingOut) {
    load(scenes::kMenuScene);
    tap("noticeClose");
    tap("townColombo");
    tap("routeGalle");
    tap("nightButton");
    EXPECT_EQ(text("dayText"), "Night");
    tap("routeBack");
    tap("townGalle");
    tap("routeColombo");
    EXPECT_EQ(get(engine->prefs(), keys::daytext), 1);
    EXPECT_EQ(text("dayText"), "Day");
}

TEST_F(PlayerChoices, VolumeAndQualityComeBackInTheMenuAndOnTheRoad) {
    load(scenes::kMenuScene);
    tap("noticeClose");
    tap("settingsOpen");
    drag("volume", 1.0f, 0.5f);  // halfway along: -40 dB
    tap("qualityHigh");
    EXPECT_EQ(quality(), 2);
    EXPECT_TRUE(shown("qualityMarkHigh"));
    EXPECT_FALSE(shown("qualityMarkMedium"));
    tap("settingsClose");
    const float chosen = get(engine->prefs(), keys::settingsVolume);
    EXPECT_NEAR(chosen, -40.0f, 1.0f);
    EXPECT_EQ(get(engine->prefs(), keys::settingsQuality), 2);

    restartInto(scenes::kMenuScene);
    EXPECT_EQ(quality(), 2);
    EXPECT_FLOAT_EQ(mixerVolume(), chosen);
    EXPECT_FLOAT_EQ(object("volume").getComponent<bd::Slider>()->value(), chosen);
    EXPECT_TRUE(object("qualityMarkHigh").activeSelf());
    EXPECT_FALSE(object("qualityMarkLow").activeSelf());

    // On the road: a new start straight into the driving scene applies them too, and its own
    // settings panel shows them.
    set(engine->prefs(), keys::routeName, "r2g");
    restartInto(scenes::kDrivingScene);
    EXPECT_EQ(quality(), 2);
    EXPECT_FLOAT_EQ(mixerVolume(), chosen);
    tap("soundToggle");
    EXPECT_TRUE(shown("qualityMarkHigh"));
    EXPECT_FLOAT_EQ(object("volume").getComponent<bd::Slider>()->value(), chosen);
    tap("qualityLow");
    tap("settingsClose");
    restartInto(scenes::kMenuScene);
    EXPECT_EQ(quality(), 0);
}

TEST_F(PlayerChoices, ADriveThatEndedWithTheDoorOpenStartsTheNextOneShut) {
    conbush::doorOpen = 1;  // the last drive ended with the door open
    set(engine->prefs(), keys::routeName, "r2g");
    load(scenes::kDrivingScene);
    EXPECT_EQ(conbush::doorOpen, 0);

    // Standing in the first stop with the door shown shut earns nothing; opening it earns the fare.
    bd::SceneObject* stop = object("whelRod0").findChild("stop");
    ASSERT_NE(stop, nullptr);
    bd::SceneObject& bus = object("bus");
    const bd::Placement at = stop->findChild("transformMod")->transform().placement();
    bus.transform().setPosition(at.position + bd::Vec3(0, 0.2f, 0));
    bus.transform().setRotation(at.rotation);
    bus.getComponent<bd::RigidBody>()->setVelocity(bd::Vec3(0.0f));
    steps(150);
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::moneyern), 0.0f);
    tap("door");
    steps(100);
    EXPECT_FLOAT_EQ(get(engine->prefs(), keys::moneyern), 100.0f);
}

TEST_F(PlayerChoices, TheOrbitViewStaysWhereThePlayerLeftItWhileThePedalsArePressed) {
    set(engine->prefs(), keys::routeName, "r2g");
    load(scenes::kDrivingScene);
    tap("camera1");
    tap("camera2");
    ASSERT_TRUE(shown("orbitCameraLens"));
    bd::SceneObject& pivot = object("orbitCamera");
    const bd::Quat before = pivot.transform().localRotation();
    // Hold the accelerator, then the brake: fingers on the pedals, not dragging. A finger reaches
    // the controls and the touch reader both, as the window feeds them.
    auto& touches = engine->service<bd::TouchInput>();
    float topSpeed = 0.0f;
    for (const char* pedal : {"accelerator", "brake"}) {
        const auto at = scenes::controlCentre(*scene, pedal);
        ASSERT_TRUE(at) << pedal;
        scene->service<bd::EventSystem>().pointerDown(0, *at);
        touches.fingerDown(0, *at);
        steps(60);
        topSpeed = std::max(topSpeed, glm::length(object("bus").getComponent<bd::RigidBody>()->velocity()));
        scene->service<bd::EventSystem>().pointerUp(0, *at);
        touches.fingerUp(0, *at);
        steps(2);
    }
    EXPECT_GT(topSpeed, 1.0f);  // the pedals did drive
    EXPECT_GT(std::abs(glm::dot(pivot.transform().localRotation(), before)), 1.0f - 1e-6f);
}

}  // namespace
