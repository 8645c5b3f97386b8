// Town and route selection before a drive: the town panel, the route panel with the routes that
// leave the chosen town, the route confirmation, day or night, and the experience lock on ten towns.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace bd {
class Button;
class SceneObject;
class Text;
}  // namespace bd

class twnmenuh : public bd::Component {
public:
    // Experience needed before the gated town buttons can be pressed.
    static constexpr std::int32_t kExperienceToUnlock = 40;
    // Number of gated town buttons in locatCou.
    static constexpr std::size_t kGatedTowns = 10;

    // One route a town's route button can choose: the pair of towns, the code stored under
    // "routeName" and the text shown on the confirmation panel.
    struct Route {
        std::int32_t from;
        std::int32_t to;
        std::string_view code;
        std::string_view text;
    };
    // Every route the screen offers, by starting town (both directions of a route have a row).
    static std::span<const Route> routes();
    // The name of town number `town` (1 to 12), or "" for any other number.
    static std::string_view townName(std::int32_t town);
    // Seconds the locked-town message stays.
    static constexpr double kLockMessageSeconds = 4.0;

    // The town panel.
    bd::SceneObject* towPanel = nullptr;
    // The route panel.
    bd::SceneObject* towPanelh = nullptr;
    // The screen's heading.
    bd::Text* comText = nullptr;
    // The twelve route buttons; entry i stands for town number i + 1.
    std::array<bd::SceneObject*, 12> townHal{};
    // The town number chosen last; 0 until a town is picked.
    std::int32_t town = 0;
    // The route confirmation panel.
    bd::SceneObject* dowPanel = nullptr;
    // The route's description on the confirmation panel.
    bd::Text* dowText = nullptr;
    // Shows "Day" or "Night".
    bd::Text* dayText = nullptr;
    // The town buttons that need experience; the first ten are used.
    std::vector<bd::Button*> locatCou;
    // The experience notice panel.
    bd::SceneObject* townPal = nullptr;
    // The player's experience on the notice.
    bd::Text* expvTxt = nullptr;
    // Where a tap on a locked town says what opens it.
    bd::Text* lockText = nullptr;

    // Scene start: the day label from the store, and the gated towns locked while the player has
    // less than 40 experience. The welcome notice shows only to a profile that has never driven.
    void start() override;
    // A tap on the locked button of town `coun`: says how much experience opens it and how much
    // the player has, for a few seconds.
    void tapLockedTown(std::int32_t coun);

    // Closes the experience notice.
    void clsPanl();
    // Shows the route panel in place of the town panel.
    void openPanel();
    // Town button: town `coun` (1 to 12) chosen, its route buttons shown, day stored and shown.
    void takeBtn(std::int32_t coun);
    // Route button: the route from the chosen town to town `coun`, when there is one.
    void townhBt(std::int32_t coun);
    // Back from the route panel to the town panel; no route chosen.
    void canselBtn();
    // Day chosen.
    void day();
    // Night chosen.
    void nght();

private:
    // Shows in dayText the time of day stored under "daytext".
    void showDay();
    // Empties lockText after its few seconds, unless a later tap wrote it again.
    bd::Routine clearLockText(int written);
    // Counts the lock messages written, so only the newest one's routine clears the line.
    int lockMessages_ = 0;
};
