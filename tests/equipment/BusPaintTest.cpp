// Bus paint at scene start: the stored body, window and wheel designs on the bus's renderers, the
// day or night label and the main light's brightness, and stored choices with no material.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "equipment/changemat.h"
#include "platform/core/Engine.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace {

using namespace progress;

// Stored choices go into the engine's prefs, startScene builds a bus and runs a single frame, and
// shownDesign then turns each renderer list back into one design number to compare. The choices
// must be stored before startScene, because that one frame is all that runs before the checks. The
// engine and its prefs last for a whole test, while every startScene call hands the engine a new
// scene and points cm at the new bus.
constexpr float kSceneIntensity = 1.0f;

class BusPaintTest : public ::testing::Test {
protected:
    // Declared before the engine so that it is destroyed after it: the engine's data folder
    // outlives the engine.
    testsupport::TempDir dir;
    std::unique_ptr<bd::Engine> engine;
    // Points into the scene handed to the engine, so it is null before startScene and must not be
    // kept across a second call.
    changemat* cm = nullptr;
    // In none of the design lists, so a renderer the paint step left alone reads as -1.
    bd::MaterialPtr sceneLook = bd::makeMaterial("scene", bd::Vec4(0.5f));

    void SetUp() override {
        engine = std::make_unique<bd::Engine>(bd::EngineConfig{.dataDir = dir.str(), .echoLog = false});
    }

    // All designs get the same colour; tests tell them apart by comparing material handles.
    static std::vector<bd::MaterialPtr> looks(const std::string& name, int n) {
        std::vector<bd::MaterialPtr> out;
        for (int i = 0; i < n; ++i) out.push_back(bd::makeMaterial(name + std::to_string(i), bd::Vec4(1.0f)));
        return out;
    }
    std::vector<bd::MeshRenderer*> renderers(bd::Scene& s, const std::string& name, int n) {
        std::vector<bd::MeshRenderer*> out;
        for (int i = 0; i < n; ++i) {
            auto& r = s.createObject(name + std::to_string(i)).addComponent<bd::MeshRenderer>();
            r.sharedMaterial = sceneLook;
            out.push_back(&r);
        }
        return out;
    }
    // A bus with the garage's list lengths (5 wheel, 4 body, 7 window designs); its start run.
    void startScene(bool withLabelAndLight = true) {
        auto s = engine->makeScene("paint");
        cm = &s->createObject("bus").addComponent<changemat>();
        cm->wheelMat = looks("wheel", 5);
        cm->wheelRen = renderers(*s, "wheelRen", 4);
        cm->coverMat = looks("cover", 4);
        cm->coverRen = renderers(*s, "coverRen", 9);
        cm->stckMat = looks("stck", 7);
        cm->stckRen = renderers(*s, "stckRen", 1);
        if (withLabelAndLight) {
            cm->textLab = &s->createObject("dayLabel").addComponent<bd::Text>();
            cm->dayLght = &s->createObject("sun").addComponent<bd::Light>();
            // Differs from both 1.7 and 0.4, so a light that was left alone can be told from a day
            // or night one.
            cm->dayLght->intensity = kSceneIntensity;
        }
        engine->setScene(std::move(s));
        engine->frame(1.0 / 60.0);
    }
    // The design every renderer of a list shows: its index in `list`, -1 for the scene's own look,
    // -2 when the renderers disagree.
    static int shownDesign(const std::vector<bd::MeshRenderer*>& ren, const std::vector<bd::MaterialPtr>& list) {
        // Empty until the first renderer is read, which keeps "nothing seen yet" apart from -1, a
        // valid result.
        std::optional<int> shown;
        for (auto* r : ren) {
            int here = -1;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (r->sharedMaterial == list[i]) here = int(i);
            // Eight body renderers on design 2 and a ninth on the scene's look give -2, so a
            // partly painted bus fails.
            if (shown && *shown != here) return -2;
            shown = here;
        }
        // An empty renderer list also gives -2, which no case expects.
        return shown.value_or(-2);
    }
};

TEST_F(BusPaintTest, StoredDesignsAndTimeOfDayAtStart) {
    struct Case {
        const char* what;
        std::int32_t lver, wndw, whelmat, daytext;
        int body, window, wheel;  // design shown, -1 the scene's look
        float intensity;
        const char* label;
    };
    // A stored number is the list index itself, so 4, 7 and 5 are each one past the last body,
    // window and wheel design. Times 0 and 1 give 1.7, 2 gives 0.4, and others leave 1.0, yet the
    // label shows the stored number in every case.
    const Case cases[] = {
        {"never in the garage, never chose", 0, 0, 0, 0, 0, 0, 0, 1.7f, "0"},
        {"day", 1, 2, 3, 1, 1, 2, 3, 1.7f, "1"},
        {"night, last designs", 3, 6, 4, 2, 3, 6, 4, 0.4f, "2"},
        {"unknown time of day keeps the scene's light", 2, 1, 1, 5, 2, 1, 1, kSceneIntensity, "5"},
        {"negative time of day", 0, 0, 0, -1, 0, 0, 0, kSceneIntensity, "-1"},
        {"choices past the lists", 4, 7, 5, 1, -1, -1, -1, 1.7f, "1"},
        {"negative choices", -1, -3, -2, 2, -1, -1, -1, 0.4f, "2"},
    };
    // The cases share one engine, so each round overwrites all four keys; a skipped one would
    // carry over from the case before.
    for (const Case& c : cases) {
        set(engine->prefs(), keys::lver, c.lver);
        set(engine->prefs(), keys::wndw, c.wndw);
        set(engine->prefs(), keys::whelmat, c.whelmat);
        set(engine->prefs(), keys::daytext, c.daytext);
        startScene();
        EXPECT_EQ(shownDesign(cm->coverRen, cm->coverMat), c.body) << c.what;
        EXPECT_EQ(shownDesign(cm->stckRen, cm->stckMat), c.window) << c.what;
        EXPECT_EQ(shownDesign(cm->wheelRen, cm->wheelMat), c.wheel) << c.what;
        EXPECT_FLOAT_EQ(cm->dayLght->intensity, c.intensity) << c.what;
        EXPECT_EQ(cm->textLab->text, c.label) << c.what;
    }
}

TEST_F(BusPaintTest, ChoiceWithoutAMaterialIsLoggedByNameAndTheOthersStillApply) {
    set(engine->prefs(), keys::lver, 2);
    set(engine->prefs(), keys::wndw, 9);
    set(engine->prefs(), keys::whelmat, 1);
    startScene();
    EXPECT_EQ(shownDesign(cm->coverRen, cm->coverMat), 2);
    EXPECT_EQ(shownDesign(cm->stckRen, cm->stckMat), -1);
    EXPECT_EQ(shownDesign(cm->wheelRen, cm->wheelMat), 1);
    const std::string logged = engine->log().history();
    EXPECT_NE(logged.find("window design 9"), std::string::npos) << logged;
    // Body choice 2 is within its four designs, so only the window may be reported.
    EXPECT_EQ(logged.find("body design"), std::string::npos) << logged;
}

// Night is stored so that there is a brightness and a label text to apply, with neither target in
// the scene.
TEST_F(BusPaintTest, SceneWithoutLabelOrLightStillPaintsTheBus) {
    set(engine->prefs(), keys::lver, 1);
    set(engine->prefs(), keys::daytext, 2);
    startScene(/*withLabelAndLight=*/false);
    EXPECT_EQ(shownDesign(cm->coverRen, cm->coverMat), 1);
}

}  // namespace
