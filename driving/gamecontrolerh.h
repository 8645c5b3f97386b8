// The driving scene's cockpit: the three cameras and their buttons, the two steering panels, the
// forward and reverse gear controls, the pause menu with its pages and game time, the route code and
// player's name on screen, and the garage accessories fitted on the driving bus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

class gamecontrolerh : public bd::Component {
public:
    // Camera buttons; entry i selects camera i.
    std::vector<bd::SceneObject*> cameraButton;
    // The three cameras, entries 0 to 2.
    std::vector<bd::SceneObject*> camera;
    // The steering-wheel panel.
    bd::SceneObject* steerPanelRoun = nullptr;
    // The side-button panel.
    bd::SceneObject* steerPanelComn = nullptr;
    // Forward-gear indicator.
    bd::SceneObject* gearFast = nullptr;
    // Reverse-gear indicator.
    bd::SceneObject* gearReverse = nullptr;
    // Control shown in forward gear.
    bd::SceneObject* pressFast = nullptr;
    // Control shown in reverse gear.
    bd::SceneObject* pressReverse = nullptr;
    // The pause menu and its three pages.
    bd::SceneObject* pauseMenu = nullptr;
    bd::SceneObject* pauseControlMenu = nullptr;
    bd::SceneObject* pauseHowtoMenu = nullptr;
    bd::SceneObject* pauseOtherMenu = nullptr;
    // Accessory variants on the driving bus, indexed as in the garage.
    std::vector<bd::SceneObject*> ladderMat;
    std::vector<bd::SceneObject*> backBuffe;
    std::vector<bd::SceneObject*> sideBuffe;
    std::vector<bd::SceneObject*> sideHandl;
    std::vector<bd::SceneObject*> frontBuffe;
    std::vector<bd::SceneObject*> frontRod;
    std::vector<bd::SceneObject*> sideRod;
    std::vector<bd::SceneObject*> backWings;
    std::vector<bd::SceneObject*> innerHandle;
    std::vector<bd::SceneObject*> innerRoun;
    bd::SceneObject* mirrorSideFront = nullptr;
    // Scene data that no operation uses.
    std::vector<bd::SceneObject*> rout;
    // Route codes the scene lists; nothing depends on them.
    std::vector<std::string> routeNum1;
    std::vector<std::string> routeNum2;
    // Optional: shows the stored route code.
    bd::Text* Routext = nullptr;
    // Optional: shows the player's name.
    bd::Text* nameRou = nullptr;

    // Creation: steering-wheel panel, forward gear, then the stored accessories fitted.
    void awake() override;
    // Scene start: camera 0, route code and name on screen, game time running.
    void start() override;

    // Shows camera c (0, 1 or 2) and the button for the next camera; other values do nothing.
    void cam(std::int32_t c);
    // Steering-wheel panel shown; the controller steers by the wheel.
    void showRounSteer();
    // Side-button panel shown; the controller steers by the side buttons.
    void showComnSteer();
    // Forward gear controls shown.
    void moveFast();
    // Reverse gear controls shown.
    void moveReverse();
    // Pauses game time and opens the pause menu.
    void pressStop();
    // Pause page: controls.
    void pressControlMenu();
    // Pause page: how to play.
    void pressHowtoMenu();
    // Pause page: other.
    void pressOtherMenu();
    // Resumes game time and closes the pause menu.
    void pressClsStop();

    // Reads the eleven accessory keys and fits each on the driving bus.
    void setActiveItems();
    // Fitting, one per accessory: each shows the one object for its stored value and nothing else;
    // other values (0 not bought, 5 nothing fitted) do nothing.
    // Ladder: 1 to 3 show entries 0 to 2, 4 shows entry 4 (entry 3 is never shown).
    void ladderMatActive(std::int32_t ladderMatObj);
    // Back buffer: 1 shows entry 0.
    void backBuffeActive(std::int32_t backBuffeObj);
    // Side buffer: 1 to 3 show entries 0 to 2.
    void sideBuffeActive(std::int32_t sideBuffeObj);
    // Side handle: 1 shows entry 0.
    void sideHandleActive(std::int32_t sideHandleObj);
    // Front buffer: 1 shows entry 0.
    void frontBuffeActive(std::int32_t frontBuffeObj);
    // Front rod: 1 shows entry 0.
    void frontRodActive(std::int32_t frontRodObj);
    // Side rod: 1 shows entry 0.
    void sideRodActive(std::int32_t sideRodObj);
    // Back wings: 1 to 3 show entries 0 to 2.
    void backWingsActive(std::int32_t backWingsObj);
    // Inner handle: 1 and 2 show entries 0 and 1.
    void innerHandleActive(std::int32_t innerHandleObj);
    // Inner ball: 1 and 2 show entries 0 and 1.
    void innerRounActive(std::int32_t innerRounObj);
    // Front mirror: 1 shows it.
    void mirrorSideFrontActive(std::int32_t mirrorSideFrontObj);

private:
    void showPausePage(bd::SceneObject* page);
};
