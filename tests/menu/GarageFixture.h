// A menu scene holding only the menu component with every field wired to its own object, so a
// test can set the store, start the scene and press the garage's buttons.
#pragma once

#include <string>
#include <vector>

#include "menu/menuconl.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "tests/support/TempDir.h"

namespace menutest {

// Holds an engine with its own store in a temporary folder and rebuilds a wired menu scene on
// request. startScene() builds the scene, hands it to the engine and runs one frame; startWith()
// stores a balance before that. Tests then press buttons on the returned menu and read the result
// through the store, the message and the lists of shown objects. The store and the design
// materials outlast each scene, whereas the menu and its objects belong to the latest one. Helpers
// that read the menu need a started scene.
class Garage {
public:
    // Length of one frame in seconds of game time, used for the start and by advance().
    static constexpr double kFrame = 0.05;

    Garage() = default;

    // Builds a fresh menu scene from what the store holds now and runs its first frame (start).
    menuconl& startScene() {
        // The scene has to be complete before the engine gets it: the menu's start runs in the
        // frame below and already uses the wired fields.
        build();
        engine.setScene(std::move(pending_));
        engine.frame(kFrame);
        return *menu;
    }
    // Stores `balance` and starts the scene, so the menu's working copy holds it too.
    menuconl& startWith(float balance) {
        // Must come before the start, which is when the menu takes its working copy. A balance
        // stored later changes only the store.
        progress::set(engine.prefs(), progress::keys::moneycoun, balance);
        return startScene();
    }
    // Runs frames for `seconds` of game time.
    void advance(double seconds) {
        // Time is rounded up to whole frames: 0.1 seconds runs two and 0.12 runs three. The small
        // tolerance keeps rounding in the repeated sum from adding a frame, and zero seconds runs
        // none.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine.frame(kFrame);
    }
    bd::PrefStore& prefs() { return engine.prefs(); }
    std::string message() const { return menu->detlText->text; }

    // Every accessory object of the garage bus that is shown, by name.
    std::vector<std::string> shownAccessories() const {
        std::vector<std::string> out;
        // The lists stand in category order, from 0 for the ladder to 9 for the ball. Tests
        // compare the result with exact lists, so changing this order breaks them even when the
        // same objects are shown.
        for (auto* list : {&menu->ladderMat, &menu->backBuffe, &menu->sideBuffe, &menu->sideHandl, &menu->frontBuffe,
                           &menu->frontRod, &menu->sideRod, &menu->backWings, &menu->innerHandle, &menu->innerRoun})
            for (bd::SceneObject* o : *list)
                if (o->activeSelf()) out.push_back(o->name);
        // Category 10 is a single object and not a list, so it is added by hand at the end.
        if (menu->mirrorSideFront->activeSelf()) out.push_back(menu->mirrorSideFront->name);
        return out;
    }
    // Every garage lamp object that is shown, by name.
    std::vector<std::string> shownLamps() const {
        std::vector<std::string> out;
        for (bd::SceneObject* o : lampObjects())
            if (o->activeSelf()) out.push_back(o->name);
        return out;
    }
    // Also lets a test reach lamps that are hidden, which shownLamps() leaves out.
    std::vector<bd::SceneObject*> lampObjects() const {
        return {menu->fogLight,        menu->frontSlowLight, menu->frontReadLight, menu->backRedLightm01,
                menu->backRedLightm02, menu->backSlowLight,  menu->backRedBlube,   menu->sideColorLight,
                menu->sideBarLight,    menu->sideBlubeObj,   menu->sideBlubeObjVal};
    }

    // Declared before the engine because the engine's configuration uses its path. Members are
    // destroyed in reverse order, so the folder also outlives the engine.
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    // Null until the first startScene() and pointed at the new component by each later one. A
    // reference kept from an earlier start belongs to the earlier scene.
    menuconl* menu = nullptr;
    // Design materials, shared by every scene this fixture builds.
    std::vector<bd::MaterialPtr> wheels = materials("wheel", 5);
    // The sizes set the valid design numbers: wheels 0 to 4, bodies 0 to 3, windows 0 to 6.
    std::vector<bd::MaterialPtr> bodies = materials("body", 4);
    std::vector<bd::MaterialPtr> windows = materials("window", 7);
    // What the renderers wear before the menu touches them.
    bd::MaterialPtr plain = bd::makeMaterial("plain", bd::Vec4(1.0f));

private:
    // All materials get the same white colour, so tests tell them apart by pointer and not by
    // look. The number in the name is the index in the list.
    static std::vector<bd::MaterialPtr> materials(const std::string& name, int n) {
        std::vector<bd::MaterialPtr> out;
        for (int i = 0; i < n; ++i) out.push_back(bd::makeMaterial(name + std::to_string(i), bd::Vec4(1.0f)));
        return out;
    }
    // Adds to the scene being built, so it works only during build(). The scene owns the object
    // and the pointer is just a view of it.
    bd::SceneObject* obj(const std::string& name, bool shown = true) {
        auto& o = pending_->createObject(name);
        o.setActive(shown);
        return &o;
    }
    bd::Text* label(const std::string& name) { return &pending_->createObject(name).addComponent<bd::Text>(); }
    bd::MeshRenderer* renderer(const std::string& name) {
        auto& r = pending_->createObject(name).addComponent<bd::MeshRenderer>();
        // Gives each renderer a known material, so a test can tell that the menu left it alone.
        r.sharedMaterial = plain;
        return &r;
    }
    // Accessory objects start hidden, as the scene lays them out.
    std::vector<bd::SceneObject*> items(const std::string& name, int n) {
        std::vector<bd::SceneObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(obj(name + std::to_string(i), false));
        return out;
    }

    void build() {
        // The previous scene was moved to the engine, so every build needs a new one before an
        // object can be created.
        pending_ = engine.makeScene("menu");
        auto& m = pending_->createObject("menu").addComponent<menuconl>();
        // Set before the first frame runs, so the fixture and the engine work on the same
        // component.
        menu = &m;
        m.nameTypeLoc = label("nameTypeLoc");
        m.nameHod = label("nameHod");
        m.garagePanel = obj("garagePanel", false);
        // The menu receives the fixture's own materials, which lets tests compare a renderer's
        // material with g.wheels directly.
        m.wheelMate = wheels;
        m.wheelRou1 = renderer("wheelRou1");
        m.wheelRou2 = renderer("wheelRou2");
        m.wheelRou3 = renderer("wheelRou3");
        m.wheelRou4 = renderer("wheelRou4");
        m.wheelPanl = obj("wheelPanl", false);
        // Starts shown, as obj() does by default, so a hidden button later is the menu's doing.
        m.buyChang = obj("buyChang");
        m.detlText = label("detlText");
        m.moneyText = label("moneyText");
        m.fuelText = label("fuelText");
        m.modfPanl = obj("modfPanl", false);
        m.blubPanl = obj("blubPanl", false);
        m.lvrPanl = obj("lvrPanl", false);
        m.ladderPanl = obj("ladderPanl", false);
        m.backGurdPanl = obj("backGurdPanl", false);
        m.sideGurdPanl = obj("sideGurdPanl", false);
        m.sideBarPanel = obj("sideBarPanel", false);
        m.frontGurd = obj("frontGurd", false);
        m.frontRodPanel = obj("frontRodPanel", false);
        m.sideRodPanel = obj("sideRodPanel", false);
        m.wingPanel = obj("wingPanel", false);
        m.fancePanel = obj("fancePanel", false);
        m.ballPanel = obj("ballPanel", false);
        m.mirrorPanel = obj("mirrorPanel", false);
        // Start shown for the same reason; the number in the name is the category.
        for (std::size_t i = 0; i < m.buyPrnh.size(); ++i) m.buyPrnh[i] = obj("buyPrnh" + std::to_string(i));
        // One more object than the ladder has items: entry 3 has no item of its own.
        m.ladderMat = items("ladderMat", 5);
        m.backBuffe = items("backBuffe", 1);
        m.sideBuffe = items("sideBuffe", 3);
        m.sideHandl = items("sideHandl", 1);
        m.frontBuffe = items("frontBuffe", 1);
        m.frontRod = items("frontRod", 1);
        m.sideRod = items("sideRod", 1);
        // Four objects for three items, which leaves entry 3 as a spare that a refresh must hide.
        m.backWings = items("backWings", 4);
        m.innerHandle = items("innerHandle", 2);
        m.innerRoun = items("innerRoun", 2);
        m.mirrorSideFront = obj("mirrorSideFront", false);
        m.fogLight = obj("fogLight", false);
        m.frontSlowLight = obj("frontSlowLight", false);
        m.frontReadLight = obj("frontReadLight", false);
        m.backRedLightm01 = obj("backRedLightm01", false);
        m.backRedLightm02 = obj("backRedLightm02", false);
        m.backSlowLight = obj("backSlowLight", false);
        m.backRedBlube = obj("backRedBlube", false);
        m.sideColorLight = obj("sideColorLight", false);
        m.sideBarLight = obj("sideBarLight", false);
        m.sideBlubeObj = obj("sideBlubeObj", false);
        m.sideBlubeObjVal = obj("sideBlubeObjVal", false);
        m.wndwMat = windows;
        m.stckMat = bodies;
        for (std::size_t i = 0; i < m.busRend.size(); ++i) m.busRend[i] = renderer("busRend" + std::to_string(i));
        m.wndwRen = renderer("wndwRen");
        // The design controls start hidden, so finding them shown proves that the menu turned them
        // on for an owned set.
        for (std::size_t i = 0; i < 4; ++i) {
            m.buttonMat[i] = obj("buttonMat" + std::to_string(i), false);
            m.buttonWnd[i] = obj("buttonWnd" + std::to_string(i), false);
        }
        // Both buy buttons start hidden, so an unbought set is offered only if the menu shows them
        // at the start.
        m.buyStckr = obj("buyStckr", false);
        m.buyCurv = obj("buyCurv", false);
        m.howtoPanel = obj("howtoPanel", false);
        m.confrPnl = obj("confrPnl", false);
    }

    // Holds the scene only between build() and setScene(); once moved to the engine it is empty.
    std::unique_ptr<bd::Scene> pending_;
};

}  // namespace menutest
