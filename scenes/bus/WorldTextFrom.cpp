// World text following a label.
#include "scenes/bus/WorldTextFrom.h"

#include "platform/render/TextMesh.h"
#include "platform/ui/Graphic.h"

namespace scenes {

void WorldTextFrom::copy() {
    if (source && target && target->text != source->text) target->text = source->text;
}

}  // namespace scenes
