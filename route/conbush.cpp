// Bus stop: arrival, boarding and the message line's timer.
#include "route/conbush.h"

#include "driving/VELK_CarController.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {
constexpr const char* kPlayerTag = "busrodh";
constexpr float kFarePerStop = 100.0f;
}  // namespace

void conbush::start() { transformCol = transformMod; }

void conbush::onTriggerEnter(bd::SceneObject& other) {
    if (other.tag != kPlayerTag) return;
    startRoutine(time());
    busSlow = 1;
    if (detlTxt) detlTxt->text = "Bus stop";
    // A stop without a placement of its own leaves the reset point where it was.
    if (transformCol) VELK_CarController::transformRod = *transformCol;
}

void conbush::onTriggerStay(bd::SceneObject& other) {
    if (other.tag != kPlayerTag) return;
    if (!(sped < 1.0f) || doorOpen != 1 || busSlow != 1 || busloadh != 0) return;
    if (busraod) busraod->setActive(false);
    const float earnings = progress::get(prefs(), progress::keys::moneyern) + kFarePerStop;
    progress::set(prefs(), progress::keys::moneyern, earnings);
    busSlow = 0;
    if (detlTxt) detlTxt->text = "lets go";
    // Shown by the balance as what the trip will pay in: "+ Rs 100".
    if (moneyText) moneyText->text = "+ Rs " + bd::wholeNumberText(earnings);
    busloadh = 1;
    startRoutine(time());
}

bd::Routine conbush::time() {
    co_await bd::waitSeconds(2.0);
    if (detlTxt) detlTxt->text.clear();
}
