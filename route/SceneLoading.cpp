// Loading routine: panel, background load, bar by frames.
#include "route/SceneLoading.h"

#include <algorithm>
#include <string>

#include "platform/app/SceneLoader.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneRegistry.h"
#include "platform/ui/Slider.h"
#include "route/LoadFailureNotice.h"

namespace route {

float loadingBarValue(float progress) { return std::clamp(progress / 0.9f, 0.0f, 1.0f); }

namespace {

LoadFailureNotice* noticeOf(bd::Component& owner) { return owner.scene().findFirstActive<LoadFailureNotice>(); }

}  // namespace

bd::Routine sceneLoading(bd::Component& owner, bd::SceneObject* loadPla, bd::Slider* slider, int index,
                         bool logProgress) {
    if (LoadFailureNotice* notice = noticeOf(owner)) notice->hide();
    if (loadPla) loadPla->setActive(true);
    bd::SceneLoadPtr load = owner.engine().service<bd::SceneLoader>().loadAsync(index);
    if (!load) {
        // Refused (logged by the loader): take the panel down so the player is not left behind it.
        if (loadPla) loadPla->setActive(false);
        co_return;
    }
    if (loadPla) loadPla->setActive(true);
    while (!load->isDone()) {
        const float value = loadingBarValue(load->progress());
        if (slider) slider->setValue(value);
        if (logProgress) owner.log().line(std::to_string(value));
        co_await bd::nextFrame();
    }
    if (load->failed()) {
        // The scene stays: take the panel down and tell the player why they are still here (the
        // loader has logged the failure in full).
        if (loadPla) loadPla->setActive(false);
        const std::string name = owner.engine().scenes().name(index);
        const std::string message =
            "Could not load the " + (name.empty() ? std::string("next") : name) + " scene: " + load->failure();
        owner.log().line("loading: scene " + std::to_string(index) + " not loaded, staying here (" + load->failure() +
                         ")");
        if (LoadFailureNotice* notice = noticeOf(owner)) notice->show(message);
    }
}

}  // namespace route
