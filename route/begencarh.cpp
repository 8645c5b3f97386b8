// Checkpoint: opponent or player first, and the player's experience.
#include "route/begencarh.h"

#include <cstdint>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace keys = progress::keys;

void begencarh::onTriggerEnter(bd::SceneObject& other) {
    // Taken already: both buses can arrive in the same physics step, whose reports are delivered
    // after it; the one delivered second finds the checkpoint gone and gets nothing.
    if (!object().activeInHierarchy()) return;

    if (other.tag == "cardetl") {
        if (car) car->text = "Opponent bus reach to " + locatBus + " before you";
        if (carBegn) carBegn->setActive(true);
        takenBy = other.tag;
        object().setActive(false);
    }
    if (other.tag == "busrodh") {
        if (car) car->text = "You reach to " + locatBus + " before opponent";
        if (carBegn) carBegn->setActive(true);
        takenBy = other.tag;
        object().setActive(false);
        auto& store = prefs();
        const std::int32_t count = progress::get(store, keys::exprCou) + 1;
        progress::set(store, keys::exprCou, count);
        if (carExpv) carExpv->text = "Exp - " + std::to_string(count);
        progress::set(store, keys::exprVal, progress::get(store, keys::exprVal) + 1);
    }
}
