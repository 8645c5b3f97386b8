// Town and route selection: the route table, the route buttons of each town, the stored route code
// and time of day, and the experience lock.
#include "menu/twnmenuh.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "progress/ProgressKeys.h"

namespace {

// A row matches on from and to in that order, so the trip back needs a row of its own: 1 to 3 and
// 3 to 1 are two rows sharing the code r122r. Town numbers are the ones townName uses, and each
// also picks the route button at number minus one.
constexpr twnmenuh::Route kRoutes[] = {
    {1, 3, "r122r", "Your route Colombo Rathnapura 122"},
    {1, 4, "r2g", "Your route Colombo Galle 2"},
    {1, 5, "r2t", "Your route Colombo Mathara 2"},
    {1, 7, "r32k", "Your route Colombo Katharagama 32"},
    {1, 9, "r99b", "Your route Colombo Badulla 99"},
    {1, 10, "r32h", "Your route Colombo Hambanthota 32"},
    {1, 11, "r122l", "Your route Colombo Embilipitiya 122"},
    {1, 12, "r122g", "Your route Colombo Monaragala 122"},
    {2, 7, "r320k", "Your route Katharagama Panadura"},
    {2, 9, "r64b", "Your route Panadura Badulla 64"},
    {2, 12, "r320g", "Your route Panadura Monaragala"},
    {3, 1, "r122r", "Your route Colombo Rathnapura 122"},
    {4, 1, "r2g", "Your route Colombo Galle 2"},
    {4, 7, "r32g", "Your route Katharagama Galle 32"},
    {4, 9, "r31b", "Your route Galle Badulla 31"},
    {4, 11, "r11l", "Your route Embilipitiya Galle 11"},
    {5, 1, "r2t", "Your route Colombo Mathara 2"},
    {5, 8, "r31n", "Your route Mathara Bandarawela 31"},
    {5, 11, "r11t", "Your route Embilipitiya Mathara 11"},
    {5, 12, "r35g", "Your route Mathara Monaragala 35"},
    {6, 9, "r320n", "Your route Balangoda Badulla"},
    {7, 1, "r32k", "Your route Colombo Katharagama 32"},
    {7, 2, "r320k", "Your route Panadura Katharagama"},
    {7, 4, "r32g", "Your route Galle Katharagama 32"},
    {7, 9, "r998b", "Your route Katharagama Badulla 998"},
    {8, 5, "r31n", "Your route Mathara Bandarawela 31"},
    {9, 1, "r99b", "Your route Colombo Badulla 99"},
    {9, 2, "r64b", "Your route Panadura Badulla 64"},
    {9, 4, "r31b", "Your route Galle Badulla 31"},
    {9, 6, "r320n", "Your route Badulla Balangoda"},
    {9, 7, "r998b", "Your route Katharagama Badulla 998"},
    {10, 1, "r32h", "Your route Colombo Hambanthota 32"},
    {11, 1, "r122l", "Your route Colombo Embilipitiya 122"},
    {11, 2, "r230l", "Your route Embilipitiya Panadura"},
    {11, 4, "r11l", "Your route Embilipitiya Galle 11"},
    {11, 5, "r11t", "Your route Embilipitiya Mathara 11"},
    {12, 1, "r122g", "Your route Colombo Monaragala 122"},
    {12, 2, "r320g", "Your route Panadura Monaragala"},
    {12, 5, "r35g", "Your route Monaragala Mathara 35"},
};

void setShown(bd::SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

// Labels are optional, as objects are in setShown: a null one is skipped, so the rest of the
// calling method still runs.
void setText(bd::Text* label, std::string_view text) {
    if (label) label->text = std::string(text);
}

}  // namespace

std::span<const twnmenuh::Route> twnmenuh::routes() { return kRoutes; }

std::string_view twnmenuh::townName(std::int32_t town) {
    static constexpr std::string_view kNames[] = {"Colombo", "Panadura",    "Rathnapura",   "Galle",
                                                  "Mathara", "Balangoda",   "Katharagama",  "Bandarawela",
                                                  "Badulla", "Hambanthota", "Embilipitiya", "Monaragala"};
    // Town numbers start at 1 and the array at 0, so 1 reads entry 0 and 12 reads entry 11. The
    // range test comes before the index; 0, the value of town before any choice, gives the empty
    // name.
    return town >= 1 && town <= 12 ? kNames[town - 1] : std::string_view{};
}

namespace {
constexpr std::int32_t kNight = 2;
}  // namespace

// The label always names the time of day that is stored.
void twnmenuh::showDay() {
    // Only a stored 2 reads as night; every other value shows "Day".
    setText(dayText, progress::get(prefs(), progress::keys::daytext) == kNight ? "Night" : "Day");
}

void twnmenuh::start() {
    showDay();
    const std::int32_t experience = progress::get(prefs(), progress::keys::exprVal);
    // At exactly 40 the player is past the lock, and the buttons and the notice stay as the scene
    // set them; at 39 the locking below runs.
    if (experience >= kExperienceToUnlock) return;
    // Both bounds matter: a scene with fewer than ten buttons is not read past its end, and
    // buttons after the tenth are left alone.
    for (std::size_t i = 0; i < kGatedTowns && i < locatCou.size(); ++i)
        if (locatCou[i]) locatCou[i]->interactable = false;
    // A driver back from the road knows the lock: no welcome again, only the tap on a locked town.
    if (!progress::hasDriven(prefs())) setShown(townPal, true);
    setText(expvTxt, std::to_string(experience));
}

void twnmenuh::tapLockedTown(std::int32_t coun) {
    const std::int32_t experience = progress::get(prefs(), progress::keys::exprVal);
    if (experience >= kExperienceToUnlock) return;  // the lock holds for this visit; nothing to explain
    // With 12 experience, a tap for town 4 begins "Galle opens at 40 experience points; you have
    // 12". A number outside 1 to 12 has no name and becomes "This town".
    const std::string_view name = townName(coun);
    std::string text = (name.empty() ? std::string("This town") : std::string(name)) + " opens at " +
                       std::to_string(kExperienceToUnlock) + " experience points; you have " +
                       std::to_string(experience) + ". Beat the rival bus to checkpoints to earn more.";
    setText(lockText, text);
    // The counter goes up before the routine starts, so each routine carries the number of the
    // message it belongs to.
    startRoutine(clearLockText(++lockMessages_));
}

// Taps at 0 and 3 seconds start routines 1 and 2. The first wakes at about 4 seconds, finds the
// counter at 2 and leaves the newer text alone; the second clears it at about 7.
bd::Routine twnmenuh::clearLockText(int written) {
    co_await bd::waitSeconds(kLockMessageSeconds);
    if (written == lockMessages_) setText(lockText, "");
}

void twnmenuh::clsPanl() { setShown(townPal, false); }

void twnmenuh::openPanel() {
    setShown(towPanelh, true);
    setShown(towPanel, false);
    setText(comText, "Select the route");
}

void twnmenuh::takeBtn(std::int32_t coun) {
    // Every new town choice starts as day, and the label says so.
    progress::set(prefs(), progress::keys::daytext, 1);
    showDay();
    // All route buttons are hidden first, or those of the previously chosen town would stay. For
    // town 3 the table has one row, to town 1, so only entry 0 comes back.
    for (bd::SceneObject* b : townHal) setShown(b, false);
    // townhBt matches its rows against this number, so it must be set before a route button can
    // work.
    town = coun;
    openPanel();
    // The route buttons of a town are the other ends of its routes.
    for (const Route& r : kRoutes)
        if (r.from == coun && r.to >= 1 && r.to <= std::int32_t(townHal.size()))
            setShown(townHal[std::size_t(r.to - 1)], true);
}

// With town 4 chosen, a press for town 9 stores r31b and shows its text. When no row fits, as with
// town still 0, neither the panel nor the stored code changes.
void twnmenuh::townhBt(std::int32_t coun) {
    for (const Route& r : kRoutes) {
        if (r.from != town || r.to != coun) continue;
        setShown(dowPanel, true);
        progress::set(prefs(), progress::keys::routeName, r.code);
        setText(dowText, r.text);
        return;
    }
}

void twnmenuh::canselBtn() {
    setShown(dowPanel, false);
    setText(comText, "Select Location");
    setShown(towPanel, true);
    setShown(towPanelh, false);
    // Overwrites the code an earlier townhBt stored, so a route backed out of does not stay
    // chosen. The town number and the time of day are kept; the next takeBtn replaces both.
    progress::set(prefs(), progress::keys::routeName, progress::kNoRouteChosen);
}

void twnmenuh::day() {
    progress::set(prefs(), progress::keys::daytext, 1);
    showDay();
}

// Night lasts only until the next takeBtn, which stores day again, so it has to be picked after
// the town.
void twnmenuh::nght() {
    progress::set(prefs(), progress::keys::daytext, kNight);
    showDay();
}
