// The menu's core: start-up order, the player's name, balance and fuel, the menu and garage panels,
// the garage message line with its timed clearing, the two web links and quitting.
#include "menu/menuconl.h"

#include <string>

#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

// The two web addresses are build settings (see the root CMakeLists.txt).
#ifndef BUSDRIVE_SOCIAL_URL
#define BUSDRIVE_SOCIAL_URL "https://www.facebook.com/"
#endif
#ifndef BUSDRIVE_VIDEO_URL
#define BUSDRIVE_VIDEO_URL "https://www.youtube.com/"
#endif

namespace {

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

void setText(bd::Text* label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

void menuconl::start() {
    using namespace progress;
    setName();
    moneyVal = get(prefs(), keys::moneycoun);
    setMoney();
    setText(fuelText, bd::wholeNumberText(get(prefs(), keys::fuelcoun)));
    changeWheel(get(prefs(), keys::whelmat));
    setActiveh();
    removeBlube();
    activeLver();
}

void menuconl::setName() {
    const std::string name = progress::get(prefs(), progress::keys::nametype);
    setText(nameTypeLoc, name);
    setText(nameHod, name);
}

void menuconl::setNameType() {
    if (nameTypeLoc) progress::set(prefs(), progress::keys::nametype, nameTypeLoc->text);
}

void menuconl::setMoney() {
    setText(moneyText, bd::generalNumberText(progress::get(prefs(), progress::keys::moneycoun)));
}

void menuconl::garagePanelOpen() {
    setShown(garagePanel, true);
    setShown(howtoPanel, false);
}

// Leaving the garage puts back on its bus what the player owns and has fitted: a design only
// looked at is not kept on the bus shown behind the menu.
void menuconl::garagePanelCl() {
    setShown(garagePanel, false);
    putBackWheel();
    putBackDesigns();
}

void menuconl::howtOpen() {
    setShown(howtoPanel, true);
    setShown(garagePanel, false);
    putBackWheel();
    putBackDesigns();
}

void menuconl::clAllPanel() {
    clWheel();
    clModfpanl();
    clBlubPanel();
    clLvrPanel();
}

void menuconl::openWheel() {
    clAllPanel();
    setShown(wheelPanl, true);
}

void menuconl::openModf() {
    clAllPanel();
    setShown(modfPanl, true);
}

void menuconl::openBlub() {
    clAllPanel();
    setShown(blubPanl, true);
}

void menuconl::openLvr() {
    clAllPanel();
    setShown(lvrPanl, true);
}

// Closing a section puts back what a look at its designs changed on the garage bus. Accessories and
// lamps are stored as they are picked, so their sections leave nothing to put back.
void menuconl::clWheel() {
    setShown(wheelPanl, false);
    putBackWheel();
}
void menuconl::clModfpanl() { setShown(modfPanl, false); }
void menuconl::clBlubPanel() { setShown(blubPanl, false); }
void menuconl::clLvrPanel() {
    setShown(lvrPanl, false);
    putBackDesigns();
}

bd::Routine menuconl::clsLoct() {
    co_await bd::waitSeconds(kMessageSeconds);
    setText(detlText, "");
}

void menuconl::showMessage(std::string_view message) {
    setText(detlText, std::string(message));
    startRoutine(clsLoct());
}

void menuconl::openFbok() { engine().service<bd::AppServices>().openURL(BUSDRIVE_SOCIAL_URL); }

void menuconl::openYou() { engine().service<bd::AppServices>().openURL(BUSDRIVE_VIDEO_URL); }

void menuconl::clsApplc() { engine().service<bd::AppServices>().quit(); }
