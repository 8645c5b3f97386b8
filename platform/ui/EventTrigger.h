// Holds lists of callbacks per pointer event kind (down, drag, up, click) for an element.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace bd {

class EventTrigger : public Component, public PointerHandler {
public:
    enum class EventType { PointerDown, Drag, PointerUp, PointerClick };
    using Callback = std::function<void(PointerEventData&)>;

    struct Entry {
        EventType eventID = EventType::PointerDown;
        std::vector<Callback> callback;
    };

    // The handler list; "no list" until someone makes one.
    std::optional<std::vector<Entry>> triggers;

    // Appends an entry for `type` with one callback, making the list if there is none.
    void add(EventType type, Callback callback);
    // Runs every callback of every entry of `type`, in list order.
    void dispatch(EventType type, PointerEventData& data);

    void onPointerDown(PointerEventData& d) override { dispatch(EventType::PointerDown, d); }
    void onDrag(PointerEventData& d) override { dispatch(EventType::Drag, d); }
    void onPointerUp(PointerEventData& d) override { dispatch(EventType::PointerUp, d); }
    void onPointerClick(PointerEventData& d) override { dispatch(EventType::PointerClick, d); }
};

}  // namespace bd
