// Load-failure notice: a red panel with the failure written on it, and a button to close it.
#include "scenes/ui/LoadFailurePanel.h"

#include "platform/core/Scene.h"
#include "route/LoadFailureNotice.h"
#include "scenes/ui/UiKit.h"

namespace scenes {

// Builds the hidden panel with its text and close button, then a component that is handed the
// panel and label to work with. The close button calls that component's hide() instead of
// switching the panel itself.
void addLoadFailurePanel(bd::Scene& scene, bd::SceneObject& canvas) {
    const ui::UiStyle& look = ui::style();
    auto& panel = ui::element(scene, canvas, "loadFailure", ui::at({0.5f, 0.5f}, {0, 40}, {720, 120}));
    ui::paint(panel, "rounded", look.failure);
    auto& text = ui::label(scene, panel, "loadFailureText", "", ui::at({0.5f, 0.5f}, {-30, 0}, {640, 100}),
                           {.fontSize = look.messageFont, .bold = true});

    // Lives on an object of its own, so hiding the panel does not deactivate the component that
    // has to show it.
    auto& notice = scene.createObject("loadFailureNotice").addComponent<route::LoadFailureNotice>();
    notice.panel = &panel;
    notice.label = &text;
    route::LoadFailureNotice* n = &notice;
    ui::button(
        scene, panel, "loadFailureClose", "X", ui::at({1.0f, 1.0f}, {-26, -26}, {36, 36}), look.hudButton,
        [n] { n->hide(); }, look.captionFont, "loadFailureCloseText");
    panel.setActive(false);
}

}  // namespace scenes
