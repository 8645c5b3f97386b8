// The main menu and the whole garage shop: the player's name, balance and fuel, the menu and garage
// panels, the message line, the two web links and quitting; accessories, lamps and the wheel, body
// and window designs bought with the balance and shown on the garage's bus model.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "progress/ProgressKeys.h"

namespace bd {
class MeshRenderer;
class SceneObject;
class Text;
}  // namespace bd

class menuconl : public bd::Component {
public:
    // Garage prices in rupees; a balance equal to the price does not buy.
    static constexpr float kAccessoryPrice = 2000.0f;
    static constexpr float kLampPrice = 1500.0f;
    static constexpr float kWheelPrice = 1000.0f;
    static constexpr float kBodySetPrice = 2500.0f;
    static constexpr float kWindowSetPrice = 1500.0f;
    // Seconds a garage message stays before its clearing routine empties the line.
    static constexpr double kMessageSeconds = 2.0;

    // ---- profile and panels ----
    // The name input field's text: what the player typed.
    bd::Text* nameTypeLoc = nullptr;
    // The driver's name as shown on the menu.
    bd::Text* nameHod = nullptr;
    // The garage.
    bd::SceneObject* garagePanel = nullptr;
    // Wheel designs, one per design number 0 to 4.
    std::vector<bd::MaterialPtr> wheelMate;
    // The four wheels of the garage's bus model.
    bd::MeshRenderer* wheelRou1 = nullptr;
    bd::MeshRenderer* wheelRou2 = nullptr;
    bd::MeshRenderer* wheelRou3 = nullptr;
    bd::MeshRenderer* wheelRou4 = nullptr;
    // The garage's wheel section.
    bd::SceneObject* wheelPanl = nullptr;
    // The wheel design on view.
    std::int32_t matlVal = 0;
    // The balance as the menu knows it; every garage price check compares against it.
    float moneyVal = 0.0f;
    // The wheel section's buy button.
    bd::SceneObject* buyChang = nullptr;
    // The garage's message line.
    bd::Text* detlText = nullptr;
    // The balance.
    bd::Text* moneyText = nullptr;
    // The fuel level.
    bd::Text* fuelText = nullptr;
    // The garage's accessory section.
    bd::SceneObject* modfPanl = nullptr;
    // The garage's lamp section.
    bd::SceneObject* blubPanl = nullptr;
    // The garage's body-design and window-design section.
    bd::SceneObject* lvrPanl = nullptr;

    // ---- accessories ----
    // The eleven category panels, in category order; each holds its item buttons.
    bd::SceneObject* ladderPanl = nullptr;
    bd::SceneObject* backGurdPanl = nullptr;
    bd::SceneObject* sideGurdPanl = nullptr;
    bd::SceneObject* sideBarPanel = nullptr;
    bd::SceneObject* frontGurd = nullptr;
    bd::SceneObject* frontRodPanel = nullptr;
    bd::SceneObject* sideRodPanel = nullptr;
    bd::SceneObject* wingPanel = nullptr;
    bd::SceneObject* fancePanel = nullptr;
    bd::SceneObject* ballPanel = nullptr;
    bd::SceneObject* mirrorPanel = nullptr;
    // The buy button of each category, by category index.
    std::array<bd::SceneObject*, progress::kAccessoryCategories> buyPrnh{};
    // Accessory objects on the garage's bus model, indexed as the fitting operations say.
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

    // ---- lamps on the garage's bus model ----
    bd::SceneObject* fogLight = nullptr;
    bd::SceneObject* frontSlowLight = nullptr;
    bd::SceneObject* frontReadLight = nullptr;
    bd::SceneObject* backRedLightm01 = nullptr;
    bd::SceneObject* backRedLightm02 = nullptr;
    bd::SceneObject* backSlowLight = nullptr;
    bd::SceneObject* backRedBlube = nullptr;
    bd::SceneObject* sideColorLight = nullptr;
    bd::SceneObject* sideBarLight = nullptr;
    bd::SceneObject* sideBlubeObj = nullptr;
    bd::SceneObject* sideBlubeObjVal = nullptr;

    // ---- body and window designs ----
    // Window designs 0 to 6.
    std::vector<bd::MaterialPtr> wndwMat;
    // Body designs 0 to 3.
    std::vector<bd::MaterialPtr> stckMat;
    // The body parts of the garage's bus model that take the body design.
    std::array<bd::MeshRenderer*, 8> busRend{};
    // The windows of the garage's bus model.
    bd::MeshRenderer* wndwRen = nullptr;
    // Body-design controls: 0 shown by the purchase, 1 to 3 the picker (2 step-down, 3 step-up).
    std::array<bd::SceneObject*, 4> buttonMat{};
    // The body-design set's buy button.
    bd::SceneObject* buyStckr = nullptr;
    // The window-design set's buy button.
    bd::SceneObject* buyCurv = nullptr;
    // Window-design controls, laid out like buttonMat.
    std::array<bd::SceneObject*, 4> buttonWnd{};
    // The window design on view, 0 to 6.
    std::int32_t countWnd = 0;
    // The body design on view, 0 to 3.
    std::int32_t countLvr = 0;

    // The how-to-play panel.
    bd::SceneObject* howtoPanel = nullptr;
    // The purchase confirmation panel.
    bd::SceneObject* confrPnl = nullptr;
    // The accessory category waiting for confirmation.
    std::int32_t recnVal = 0;

    // Scene start: name, balance, fuel, stored wheel, accessories, lamps, body and window designs.
    void start() override;

    // ---- profile, panels, links (menuconl.cpp) ----
    // Shows the stored name in the input field and on the menu.
    void setName();
    // Stores the input field's text as the name (the menu label keeps the old name).
    void setNameType();
    // Shows the stored balance in the general number format.
    void setMoney();
    // Opens the garage and closes the how-to panel.
    void garagePanelOpen();
    // Closes the garage; its bus wears again the wheel and designs that are stored.
    void garagePanelCl();
    // Opens the how-to panel and closes the garage (as garagePanelCl does).
    void howtOpen();
    // Closes the four garage sections.
    void clAllPanel();
    // Opens one garage section, closing the others.
    void openWheel();
    void openModf();
    void openBlub();
    void openLvr();
    // Closes one garage section. Closing the wheel section puts the stored wheel design back on
    // view; closing the design section puts the stored body and window designs back and closes
    // their pickers.
    void clWheel();
    void clModfpanl();
    void clBlubPanel();
    void clLvrPanel();
    // Empties the message line two seconds after it starts; never cancelled.
    bd::Routine clsLoct();
    // Opens the maker's social-network page in the browser.
    void openFbok();
    // Opens the maker's video channel in the browser.
    void openYou();
    // Quits the application.
    void clsApplc();

    // ---- accessories (menuconlAccessories.cpp) ----
    // Buy button of category `numb`: asks for confirmation when the balance is above the price.
    void buyCoun(std::int32_t numb);
    // Confirms the purchase of the category waiting in recnVal, once per offer, when the stored
    // balance is still above the price.
    void conrLoc();
    // Cancels the confirmation.
    void clsoNfr();
    // Opens one category panel, closing the others.
    void openLadr();
    void openBackGurd();
    void openSideGurd();
    void openSideBar();
    void openFrontGurd();
    void openFrontRod();
    void openSideRod();
    void openWingh();
    void openFanc();
    void openBalh();
    void openMrroh();
    // Hides the eleven category panels.
    void clmdfch();
    // Hides every category panel, then shows the panel of category `coun` (0 to 10).
    void setlower(std::int32_t coun);
    // Marks category `coun` as bought with nothing fitted.
    void setPanel(std::int32_t coun);
    // Item pickers: store the item number for the category, then refresh the garage bus.
    void activeLadder(std::int32_t coun);
    void activeBackgurd();
    void activeSidegurd(std::int32_t coun);
    void activeSidehanlde();
    void activeFrontgurd();
    void activeFrontrod();
    void activeSiderod();
    void activeWings(std::int32_t coun);
    void activeHandle(std::int32_t coun);
    void activeBall(std::int32_t coun);
    void activeFrontmirror();
    // Refreshes the garage bus's accessories and buy buttons from the store.
    void setActiveh();
    // Hides every accessory object of the garage bus.
    void removeAll();
    // Takes off every fitted accessory (bought ones keep counting as bought), then refreshes.
    void removePanl();
    // Fitting: each shows the one object for its stored value and touches nothing else.
    // Ladder: 1 to 3 show entries 0 to 2, 4 shows entry 4.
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

    // ---- lamps (menuconlLamps.cpp) ----
    // Lamp buttons: buy (or refit for free) one lamp each.
    void fogLightActive();
    void frontSlowLightActive();
    void frontReadLightActive();
    void backRedLightm01Active();
    void backRedLightm02Active();
    void backSlowLightActive();
    void backRedBlubeActive();
    void sideColorLightActive();
    void sideBarLightActive();
    void sideBlubeObjActive();
    // Buys the garage lamp stored under `name`, or refits it when it was taken off.
    void setActiveBlu(std::string_view name);
    // Shows on the garage bus exactly the lamps whose key holds 1.
    void removeBlube();
    // Takes every fitted lamp off (they stay bought), then refreshes.
    void removeBlubeActive();

    // ---- wheel, body and window designs (menuconlDesigns.cpp) ----
    // Puts wheel design `mat` (0 to 4) on view; stores it when it is owned.
    void changeWheel(std::int32_t mat);
    // Buys the wheel design on view.
    void buyWhel();
    // Applies the stored body and window designs to the garage bus.
    void activeLver();
    // Puts body design `coun` on the eight body renderers.
    void changeMat(std::int32_t coun);
    // Buys the body-design set.
    void buyLver();
    // Buys the window-design set.
    void buyGlas();
    // Opens the body-design picker (and closes the window one).
    void openLevr();
    // Opens the window-design picker (and closes the body one).
    void openWndw();
    // Steps the body design down or up on view.
    void leftLvr();
    void rightLvr();
    // Steps the window design down or up on view.
    void leftWnd();
    void rightWnd();
    // Stores the body design on view, once the set is bought; the set stays bought whatever design.
    void selectLvr();
    // Stores the window design on view, once the set is bought; the set stays bought whatever design.
    void selectWnd();

private:
    // True from a buy press that opened the confirmation until it is confirmed or cancelled: one
    // offer, one sale.
    bool confirmPending_ = false;
    // Writes a garage message and starts its clearing routine.
    void showMessage(std::string_view message);
    // The accessory objects and item test of one category.
    void fitAccessory(std::int32_t category, std::int32_t value);
    // Stores item `value` for `category` when the category accepts it, then refreshes.
    void pickAccessory(std::int32_t category, std::int32_t value);
    // Shows the body design on view after stepping.
    void showBodyStep(std::int32_t value);
    // Shows the window design on view after stepping.
    void showWindowStep(std::int32_t value);
    // Window design `design` on the window renderer, when the scene has it.
    void putWindow(std::int32_t design);
    // Wheel design `design` on the four wheel renderers, when the scene has it.
    void showWheel(std::int32_t design);
    // The stored wheel design back on view (the standard one when the stored value is none).
    void putBackWheel();
    // The stored body and window designs back on view, the pickers closed.
    void putBackDesigns();
};
