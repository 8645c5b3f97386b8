// Destination: the trip end that pays the earnings in, and the trip-complete panel's loader.
#include "route/busstoph.h"

#include "platform/core/NumberText.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"
#include "route/SceneLoading.h"
#include "route/managergol.h"

namespace keys = progress::keys;

void busstoph::start() {
    if (txthNam) txthNam->text = routeDrec;
}

void busstoph::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag == "busrodh") tripEnd();
}

void busstoph::tripEnd() {
    // Driving out and back in, or on into another destination of the route, ends nothing more.
    auto& record = scene().service<TripRecord>();
    if (record.ended) return;
    record.ended = true;
    auto& store = prefs();
    progress::set(store, keys::exprVal, progress::get(store, keys::exprVal) + 2);
    const float earnings = progress::get(store, keys::moneyern);
    const float balance = progress::get(store, keys::moneycoun);
    progress::set(store, keys::moneyern, 0.0f);
    progress::set(store, keys::moneycoun, earnings + balance);
    if (txt) txt->text = "Total - Rs" + bd::generalNumberText(earnings);
    if (completedTxt) completedTxt->text = "You have not passed shadow bus";
    if (gameOveh) gameOveh->setActive(true);
}

void busstoph::loadlevel(int index) {
    managergol::showClk = 1;
    startRoutine(route::sceneLoading(*this, loadPla, slider, index, /*logProgress=*/true));
}
