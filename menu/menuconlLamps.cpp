// The garage's lamp shop on the menu component: buying a lamp, taking all lamps off and refitting
// them for free, and showing the fitted lamps on the garage's bus model.
#include <cstddef>
#include <string>

#include "menu/menuconl.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "progress/ProgressKeys.h"

namespace {

// Lamp numbers in garage order, the order of progress::kGarageLampKeys.
enum Lamp : std::size_t {
    kFog,
    kFrontSlow,
    kFrontRead,
    kBackRed1,
    kBackRed2,
    kBackSlow,
    kBackRedBulb,
    kSideColor,
    kSideBar,
    kSideBulbs
};

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

std::string_view keyName(Lamp lamp) { return progress::kGarageLampKeys[lamp].name; }

}  // namespace

void menuconl::fogLightActive() { setActiveBlu(keyName(kFog)); }
void menuconl::frontSlowLightActive() { setActiveBlu(keyName(kFrontSlow)); }
void menuconl::frontReadLightActive() { setActiveBlu(keyName(kFrontRead)); }
void menuconl::backRedLightm01Active() { setActiveBlu(keyName(kBackRed1)); }
void menuconl::backRedLightm02Active() { setActiveBlu(keyName(kBackRed2)); }
void menuconl::backSlowLightActive() { setActiveBlu(keyName(kBackSlow)); }
void menuconl::backRedBlubeActive() { setActiveBlu(keyName(kBackRedBulb)); }
void menuconl::sideColorLightActive() { setActiveBlu(keyName(kSideColor)); }
void menuconl::sideBarLightActive() { setActiveBlu(keyName(kSideBar)); }
void menuconl::sideBlubeObjActive() { setActiveBlu(keyName(kSideBulbs)); }

void menuconl::setActiveBlu(std::string_view name) {
    // Only the ten garage lamp keys are written here; any other name is a wiring mistake.
    const progress::IntKey* key = nullptr;
    for (const progress::IntKey& k : progress::kGarageLampKeys)
        if (k.name == name) key = &k;
    if (!key) {
        log().warn("menuconl: setActiveBlu has no garage lamp \"" + std::string(name) + "\"");
        return;
    }
    using namespace progress;
    const std::int32_t value = get(prefs(), *key);
    if (value <= 0 && moneyVal > kLampPrice) {
        moneyVal -= kLampPrice;
        set(prefs(), *key, kLampFitted);
        set(prefs(), keys::moneycoun, moneyVal);
        setMoney();
        showMessage("you successfully purchase Item");
        removeBlube();
    } else if (value == kLampTakenOff) {
        set(prefs(), *key, kLampFitted);
        removeBlube();
    } else if (value <= 0) {
        showMessage("not enough money to buy");
    }
    // A lamp already fitted stays as it is, without a message.
}

void menuconl::removeBlube() {
    bd::SceneObject* objects[] = {fogLight,      frontSlowLight, frontReadLight, backRedLightm01, backRedLightm02,
                                  backSlowLight, backRedBlube,   sideColorLight, sideBarLight,    sideBlubeObj};
    for (std::size_t i = 0; i < progress::kGarageLampKeys.size(); ++i) {
        const bool fitted = progress::get(prefs(), progress::kGarageLampKeys[i]) == progress::kLampFitted;
        setShown(objects[i], fitted);
        if (i == kSideBulbs) setShown(sideBlubeObjVal, fitted);
    }
}

void menuconl::removeBlubeActive() {
    for (const progress::IntKey& k : progress::kGarageLampKeys)
        if (progress::get(prefs(), k) == progress::kLampFitted) progress::set(prefs(), k, progress::kLampTakenOff);
    removeBlube();
}
