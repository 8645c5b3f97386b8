// Load-failure notice: a red panel with the failure written on it, and a button to close it.
#include "scenes/ui/LoadFailurePanel.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "route/LoadFailureNotice.h"

namespace scenes {

void addLoadFailurePanel(bd::Scene& scene, bd::SceneObject& canvas) {
    auto& panel = scene.createObject("loadFailure", &canvas);
    panel.addComponent<bd::RectTransform>().place({0.5f, 0.5f}, {0, 40}, {720, 120});
    auto& back = panel.addComponent<bd::Image>();
    back.sprite = "rounded";
    back.color = {0.45f, 0.08f, 0.06f, 0.95f};
    auto& textObject = scene.createObject("loadFailureText", &panel);
    textObject.addComponent<bd::RectTransform>().place({0.5f, 0.5f}, {-30, 0}, {640, 100});
    auto& text = textObject.addComponent<bd::Text>();
    text.fontSize = 22.0f;
    text.bold = true;

    auto& notice = scene.createObject("loadFailureNotice").addComponent<route::LoadFailureNotice>();
    notice.panel = &panel;
    notice.label = &text;
    auto& close = scene.createObject("loadFailureClose", &panel);
    close.addComponent<bd::RectTransform>().place({1.0f, 1.0f}, {-26, -26}, {36, 36});
    close.addComponent<bd::Image>().sprite = "rounded";
    close.getComponent<bd::Image>()->color = {0.2f, 0.2f, 0.22f, 1};
    route::LoadFailureNotice* n = &notice;
    close.addComponent<bd::Button>().onClick.push_back([n] { n->hide(); });
    auto& x = scene.createObject("loadFailureCloseText", &close);
    x.addComponent<bd::RectTransform>().stretch();
    auto& xt = x.addComponent<bd::Text>();
    xt.text = "X";
    xt.fontSize = 18.0f;
    xt.bold = true;
    panel.setActive(false);
}

}  // namespace scenes
