// The game's one style table.
#include "scenes/ui/UiStyle.h"

namespace scenes::ui {

const UiStyle& style() {
    static const UiStyle s;
    return s;
}

}  // namespace scenes::ui
