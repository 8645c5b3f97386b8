// Route board Sinhala line: rewritten only when the English line changes.
#include "scenes/bus/SinhalaBoardLine.h"

#include "platform/render/TextMesh.h"
#include "world/PlaceNames.h"

namespace scenes {

void SinhalaBoardLine::update() {
    if (!english || !sinhala) return;
    if (!first_ && english->text == shown_) return;
    first_ = false;
    shown_ = english->text;
    sinhala->text = names ? names->sinhalaLine(shown_).value_or("") : "";
}

}  // namespace scenes
