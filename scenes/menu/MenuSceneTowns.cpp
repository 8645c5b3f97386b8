// Town and route selection on the menu: the twelve town buttons, the route buttons of the chosen
// town (laid out without gaps), the route confirmation with day or night and the start button, and
// the notice that tells a new driver which towns are open. Colombo and Galle are open to every
// driver: between them they start twelve routes, along the coast and up into the hills.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/twnmenuh.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "route/menuclk.h"
#include "scenes/SceneList.h"
#include "scenes/driving/AutopilotStart.h"
#include "scenes/menu/DisabledButtonTap.h"
#include "scenes/menu/MenuSceneParts.h"

namespace scenes::menu {

namespace {

using bd::Vec2;

std::string townName(int town) { return std::string(twnmenuh::townName(town)); }
// Town numbers open to a driver with little experience.
constexpr int kOpenTowns[2] = {1, 4};

int routesFrom(int town) {
    int n = 0;
    for (const twnmenuh::Route& r : twnmenuh::routes())
        if (r.from == town) ++n;
    return n;
}

bool openToBeginners(int town) { return town == kOpenTowns[0] || town == kOpenTowns[1]; }

void townPanel(bd::Scene& scene, bd::SceneObject& card, twnmenuh& towns) {
    auto& p = element(scene, card, "townPanel", {20, 64}, {460, 520});
    towns.towPanel = &p;
    const Vec2 cell{146.0f, 62.0f};
    for (int i = 0; i < 12; ++i) {
        const int town = i + 1;
        const int n = routesFrom(town);
        const std::string caption = townName(town) + "\n" + std::to_string(n) + (n == 1 ? " route" : " routes");
        bd::Button& b = button(
            scene, p, "town" + townName(town), caption,
            {float(i % 3) * (cell.x + 11.0f), float(i / 3) * (cell.y + 11.0f)}, cell,
            openToBeginners(town) ? color::kAccent : color::kButton, [&towns, town] { towns.takeBtn(town); }, 18.0f);
        if (openToBeginners(town)) continue;
        towns.locatCou.push_back(&b);
        // Locked, it still answers a tap: with the experience that opens it.
        auto& locked = b.object().addComponent<DisabledButtonTap>();
        locked.button = &b;
        locked.onTap = [&towns, town] { towns.tapLockedTown(town); };
    }
    auto& help = label(scene, p, "townHelp",
                       "Pick the town your bus leaves from. Colombo and Galle are open to new drivers; win "
                       "checkpoints against the rival bus to earn experience, and at 40 every town opens.",
                       {2, 304}, {456, 90}, ui::style().tinyFont);
    help.color = color::kMuted;
    help.alignment = bd::TextAnchor::UpperLeft;
    auto& lock = label(scene, p, "lockMessage", "", {2, 400}, {456, 80}, ui::style().captionFont, true);
    lock.color = color::kAccent;
    lock.alignment = bd::TextAnchor::UpperLeft;
    towns.lockText = &lock;
}

void routePanel(bd::Scene& scene, bd::SceneObject& card, twnmenuh& towns, menuclk& loader) {
    auto& p = element(scene, card, "routePanel", {20, 64}, {460, 520});
    towns.towPanelh = &p;
    auto& grid = element(scene, p, "routeGrid", {0, 0}, {460, 200});
    auto& flow = grid.addComponent<FlowGrid>();
    flow.cell = {146.0f, 50.0f};
    flow.gap = {11.0f, 10.0f};
    flow.columns = 3;
    // The route picked last is marked in the accent colour until another is picked or the player
    // goes back to the towns, so the list shows which route the confirmation below speaks of.
    auto faces = std::make_shared<std::vector<bd::Image*>>();
    auto mark = [faces](const bd::Image* picked) {
        for (bd::Image* f : *faces) f->color = f == picked ? color::kAccent : color::kButton;
    };
    for (int i = 0; i < 12; ++i) {
        const int other = i + 1;
        bd::Button& b = button(
            scene, grid, "route" + townName(other), "to " + townName(other), {0, 0}, flow.cell, color::kButton,
            [&towns, other] { towns.townhBt(other); }, ui::style().smallFont);
        bd::Image* face = b.object().getComponent<bd::Image>();
        faces->push_back(face);
        b.onClick.push_back([mark, face] { mark(face); });
        b.object().setActive(false);
        towns.townHal[std::size_t(i)] = &b.object();
        flow.items.push_back(&b.object());
    }
    button(
        scene, p, "routeBack", "< Towns", {0, 196}, {146, 46}, color::kGrey,
        [&towns, mark] {
            mark(nullptr);
            towns.canselBtn();
        },
        ui::style().smallFont);

    // The chosen route, the time of day and the start button.
    auto& confirm = panel(scene, p, "routeConfirm", {0, 256}, {460, 262}, color::kCard);
    towns.dowPanel = &confirm;
    auto& route = label(scene, confirm, "routeText", "", {18, 12}, {424, 36}, ui::style().subheadFont, true);
    route.color = color::kAccent;
    towns.dowText = &route;
    auto& when = label(scene, confirm, "dayCaption", "Drive by", {18, 60}, {100, 48}, ui::style().captionFont);
    when.color = color::kMuted;
    button(
        scene, confirm, "dayButton", "Day", {110, 60}, {110, 48}, ui::style().dayChoice, [&towns] { towns.day(); },
        ui::style().buttonFont);
    button(
        scene, confirm, "nightButton", "Night", {230, 60}, {110, 48}, ui::style().nightChoice,
        [&towns] { towns.nght(); }, 19.0f);
    auto& chosen = label(scene, confirm, "dayText", "Day", {352, 60}, {96, 48}, ui::style().messageFont, true);
    chosen.alignment = bd::TextAnchor::MiddleCenter;
    towns.dayText = &chosen;
    auto& tip =
        label(scene, confirm, "startTip", "Stand still at each bus stop with the door open: every stop pays Rs 100.",
              {18, 116}, {424, 44}, ui::style().tileFont);
    tip.color = color::kMuted;
    button(
        scene, confirm, "startButton", "START DRIVE", {18, 176}, {300, 66}, color::kGreen,
        [&loader] { loader.loadlevel(kDrivingScene); }, ui::style().readoutFont);
    // The same trip with the autopilot at the wheel; a pedal or the wheel takes over on the road.
    button(
        scene, confirm, "watchButton", "Watch", {330, 176}, {112, 66}, color::kButton,
        [&loader] {
            AutopilotStart::requested = true;
            loader.loadlevel(kDrivingScene);
        },
        ui::style().messageFont);
    confirm.setActive(false);
    p.setActive(false);
}

void experienceNotice(bd::Scene& scene, bd::SceneObject& card, twnmenuh& towns) {
    auto& notice = element(scene, card, "experienceNotice", {0, 0}, {500, 600});
    paint(notice, "", ui::style().notice);
    towns.townPal = &notice;
    auto& title =
        label(scene, notice, "noticeTitle", "Welcome, new driver", {30, 40}, {440, 44}, ui::style().controlFont, true);
    title.color = color::kAccent;
    label(scene, notice, "noticeCaption", "Your experience", {30, 120}, {260, 60}, ui::style().messageFont);
    auto& value = label(scene, notice, "noticeExperience", "0", {290, 120}, {180, 60}, 44.0f, true);
    value.alignment = bd::TextAnchor::MiddleRight;
    towns.expvTxt = &value;
    auto& text = label(scene, notice, "noticeText",
                       "Routes from Colombo and Galle are open to you. Beat the rival bus to the checkpoints on "
                       "your route to earn experience points; with 40 points all twelve towns open.",
                       {30, 200}, {440, 150}, ui::style().buttonFont);
    text.alignment = bd::TextAnchor::UpperLeft;
    text.color = color::kMuted;
    button(
        scene, notice, "noticeClose", "OK, let's drive", {100, 470}, {300, 60}, color::kGreen,
        [&towns] { towns.clsPanl(); }, 22.0f);
    notice.setActive(false);
}

}  // namespace

void buildTownSelection(bd::Scene& scene, bd::SceneObject& screen, twnmenuh& towns, menuclk& loader) {
    auto& card = panel(scene, screen, "selectionCard", {760, 84}, {500, 600});
    auto& heading =
        label(scene, card, "selectionHeading", "Select Location", {20, 12}, {460, 44}, ui::style().controlFont, true);
    towns.comText = &heading;
    townPanel(scene, card, towns);
    routePanel(scene, card, towns, loader);
    experienceNotice(scene, card, towns);
}

}  // namespace scenes::menu
