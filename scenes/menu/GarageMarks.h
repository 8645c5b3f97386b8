// Keeps the garage's buttons telling the truth every frame: captions that follow what the store
// says is owned or fitted ("Owned", "Fitted" or the price), and buttons painted as chosen while
// their option is the one open, on view or fitted.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {
class Image;
class Text;
}  // namespace bd

namespace scenes::menu {

class GarageMarks : public bd::Component {
public:
    // A caption made afresh from the garage's state.
    struct Caption {
        bd::Text* text = nullptr;
        std::function<std::string()> make;
    };
    // A button painted `selectedTint` (its texts dark) while `chosen` holds, else in its own tint
    // and text colours, as they were when it was added.
    struct Choice {
        bd::Image* image = nullptr;
        bd::Vec4 tint{1.0f};
        std::vector<std::pair<bd::Text*, bd::Vec4>> texts;
        std::function<bool()> chosen;
    };
    static const bd::Vec4 kSelectedTint;
    static const bd::Vec4 kSelectedText;

    std::vector<Caption> captions;
    std::vector<Choice> choices;
    // The garage: nothing is brought in step while it is hidden.
    bd::SceneObject* garage = nullptr;

    // Adds the button on `button` (its image and every text under it) as a choice.
    void addChoice(bd::SceneObject& button, std::function<bool()> chosen);

    // In step before the first frame is drawn.
    void start() override { apply(); }
    void update() override;

private:
    void apply();
};

}  // namespace scenes::menu
