// Pedal button: pointer down and up set and clear the value.
#include "driving/VELK_VButton.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/EventTrigger.h"

void VELK_VButton::start() { SetEventTrigger(); }

void VELK_VButton::update() {
    if (buttonType == ButtonType::TriggerButton && value) value = false;
}

void VELK_VButton::SetEventTrigger() {
    _eventTrigger = object().getComponent<bd::EventTrigger>();
    if (!_eventTrigger) _eventTrigger = &object().addComponent<bd::EventTrigger>();
    // Handlers the scene put there are discarded: the button owns its trigger.
    _eventTrigger->triggers.emplace();
    _eventTrigger->add(bd::EventTrigger::EventType::PointerDown, [this](bd::PointerEventData&) { value = true; });
    _eventTrigger->add(bd::EventTrigger::EventType::PointerUp, [this](bd::PointerEventData&) { value = false; });
}

void VELK_VButton::OnButtonDown() { value = true; }

void VELK_VButton::OnButtonUp() { value = false; }
