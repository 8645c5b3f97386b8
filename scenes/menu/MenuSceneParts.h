// The menu scene's builders, shared between its files: the on-screen look (panels, labels, buttons
// on the 1280x720 reference, measured from the parent's top-left corner), the small helpers that
// keep panels in step, and the parts the assembly wires: the garage room with its bus model and
// cameras, the garage's shop, and the town and route selection.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "scenes/ui/UiStyle.h"

namespace bd {
class Button;
class Image;
class InputField;
class Scene;
class SceneObject;
class Text;
}  // namespace bd
class menuconl;
class menuclk;
class sdelocath;
class twnmenuh;

namespace scenes::menu {

// ---- look ----
// The style table's colours under the menu's short names.
namespace color {
inline const bd::Vec4& kPanel = ui::style().panel;
inline const bd::Vec4& kCard = ui::style().card;
inline const bd::Vec4& kButton = ui::style().button;
inline const bd::Vec4& kAccent = ui::style().accent;
inline const bd::Vec4& kGreen = ui::style().green;
inline const bd::Vec4& kRed = ui::style().red;
inline const bd::Vec4& kGrey = ui::style().grey;
inline const bd::Vec4& kText = ui::style().text;
inline const bd::Vec4& kMuted = ui::style().muted;
inline const bd::Vec4& kDark = ui::style().dark;
}  // namespace color

// An element under `parent`: its top-left corner `topLeft` reference pixels right of and below the
// parent's top-left corner, of `size`.
bd::SceneObject& element(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                         bd::Vec2 size);
// An element filling its parent, `inset` pixels in from each edge.
bd::SceneObject& filling(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, float inset = 0.0f);
// Gives `o` an image of `sprite` ("" plain, "rounded", "circle") tinted `tint`.
bd::Image& paint(bd::SceneObject& o, const char* sprite, bd::Vec4 tint);
// A panel (rounded when small) that catches touches, so nothing under it is pressed through it.
bd::SceneObject& panel(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, bd::Vec2 topLeft,
                       bd::Vec2 size, bd::Vec4 tint = color::kPanel);
// A text label.
bd::Text& label(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& text,
                bd::Vec2 topLeft, bd::Vec2 size, float fontSize = ui::style().bodyFont, bool bold = false);
// A rounded button named `name` with a centred caption (its label object is `name` + "Caption").
bd::Button& button(bd::Scene& scene, bd::SceneObject& parent, const std::string& name, const std::string& caption,
                   bd::Vec2 topLeft, bd::Vec2 size, bd::Vec4 tint, std::function<void()> onClick,
                   float fontSize = ui::style().buttonFont);

// ---- helpers that run in the menu ----

// Shows `shown` while `source` is shown and `hidden` while it is not, checked every frame, so a 3D
// rig or a screen follows a panel that a component opens and closes.
class FollowPanel : public bd::Component {
public:
    bd::SceneObject* source = nullptr;
    std::vector<bd::SceneObject*> shown;
    std::vector<bd::SceneObject*> hidden;

    // Brings the followers in step before the first frame is drawn.
    void start() override { apply(); }
    // Brings the followers in step.
    void update() override { apply(); }

private:
    void apply();
};

// Circles its object around `centre` at `radius` and `height`, turning `degreesPerSecond`, always
// looking at `lookAt`: the slowly turning garage and menu views.
class OrbitView : public bd::Component {
public:
    bd::Vec3 centre{0.0f};
    bd::Vec3 lookAt{0.0f, 1.6f, 0.0f};
    float radius = 16.0f;
    float height = 4.0f;
    // Degrees around +Y per second of game time; positive turns from +Z toward +X.
    float degreesPerSecond = 6.0f;
    // Where the circle starts, degrees from +Z toward +X.
    float angle = 30.0f;
    // Metres the look point sits to the view's right, which moves what it looks at left on screen.
    float sideShift = 0.0f;

    // Places the view at its starting angle.
    void start() override { place(); }
    // Moves the view along its circle.
    void update() override;

private:
    void place();
};

// Lays out the shown children of its object in rows, left to right, so a route panel whose
// component hides the routes that do not leave the chosen town shows no gaps.
class FlowGrid : public bd::Component {
public:
    bd::Vec2 cell{150.0f, 56.0f};
    bd::Vec2 gap{12.0f, 12.0f};
    int columns = 3;
    std::vector<bd::SceneObject*> items;

    // Places the shown items.
    void start() override { arrange(); }
    // Places the shown items.
    void update() override { arrange(); }

private:
    void arrange();
};

// Puts the stored name, which the menu writes into the typed-name label at scene start, into the
// name input field, so the player edits the name they have. Created after the menu component.
class NameField : public bd::Component {
public:
    bd::InputField* field = nullptr;
    bd::Text* typed = nullptr;

    // Copies the label's text into the field.
    void start() override;
};

// ---- the parts ----

// The garage room, the bus model every garage field points at, the four garage cameras (for
// `cameras`) and the menu's own backdrop view. `garageRig` holds the garage cameras; the assembly
// shows it while the garage is open.
struct GarageRoom {
    bd::SceneObject* garageRig = nullptr;
    bd::SceneObject* menuView = nullptr;
};
GarageRoom buildGarageRoom(bd::Scene& scene, menuconl& menu, sdelocath& cameras);

// The garage screen under `canvas`: section tabs, the wheel, accessory, lamp and design sections,
// the camera buttons, the message line and the purchase confirmation. Sets every panel and button
// field of `menu` that the shop uses, and `menu.garagePanel`.
void buildGarageScreen(bd::Scene& scene, bd::SceneObject& canvas, menuconl& menu, sdelocath& cameras);

// The town and route selection panel under `screen`, with the experience notice, day and night and
// the start button that hands the driving scene to `loader`.
void buildTownSelection(bd::Scene& scene, bd::SceneObject& screen, twnmenuh& towns, menuclk& loader);

}  // namespace scenes::menu
