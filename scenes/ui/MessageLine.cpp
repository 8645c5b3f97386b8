// The message line: new source texts shown for a few seconds, newest first.
#include "scenes/ui/MessageLine.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"

namespace scenes {

// Compares each source label with a remembered copy every frame, copies a changed text into the
// visible label and restarts one shared countdown that decides whether the box is up. The copies
// are matched by index, so sources must be filled before start().
void MessageLine::start() {
    lastSeen_.clear();
    for (bd::Text* s : sources) lastSeen_.push_back(s ? s->text : std::string());
    if (box) box->setActive(false);
}

void MessageLine::update() {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!sources[i] || sources[i]->text == lastSeen_[i]) continue;
        lastSeen_[i] = sources[i]->text;
        // Remembered even when empty: clearing a source shows nothing, but lets the same words
        // count as new next time.
        if (lastSeen_[i].empty()) continue;
        if (shown) shown->text = lastSeen_[i];
        secondsLeft_ = kShowSeconds;
    }
    if (secondsLeft_ > 0.0f) secondsLeft_ -= time().deltaTime();
    const bool up = secondsLeft_ > 0.0f;
    if (!up) secondsLeft_ = 0.0f;
    if (box && box->activeSelf() != up) box->setActive(up);
}

}  // namespace scenes
