// The HUD's message line: the one place where the road's messages ("Bus stop", "lets go", who
// reached a checkpoint first) come and go. The components that speak write into source labels
// that are never drawn; whenever a source gets a new text, the line shows it for a few seconds of
// game time (the newest message wins), then hides again.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

namespace scenes {

class MessageLine : public bd::Component {
public:
    // How long a message stays, seconds of game time (a paused game keeps it for after the pause).
    static constexpr float kShowSeconds = 4.0f;

    // The labels the route components write; never drawn.
    std::vector<bd::Text*> sources;
    // The box shown while a message is up, and the text in it.
    bd::SceneObject* box = nullptr;
    bd::Text* shown = nullptr;

    void start() override;
    // Shows a source's new text, counts the message's time down and hides the line after it.
    void update() override;

    // Seconds the current message has left (0 when the line is hidden).
    float secondsLeft() const { return secondsLeft_; }

private:
    std::vector<std::string> lastSeen_;
    float secondsLeft_ = 0.0f;
};

}  // namespace scenes
