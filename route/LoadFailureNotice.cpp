// The load-failure notice: shown with its message, taken down after a while or by the next load.
#include "route/LoadFailureNotice.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace route {

void LoadFailureNotice::show(const std::string& message) {
    if (label) label->text = message;
    if (panel) panel->setActive(true);
    startRoutine(hideLater(++shownCount_));
}

void LoadFailureNotice::hide() {
    ++shownCount_;
    if (panel) panel->setActive(false);
}

bd::Routine LoadFailureNotice::hideLater(unsigned shownCount) {
    co_await bd::waitSeconds(showSeconds);
    // A newer notice keeps its own time.
    if (shownCount == shownCount_ && panel) panel->setActive(false);
}

}  // namespace route
