// Event trigger dispatch.
#include "platform/ui/EventTrigger.h"

namespace bd {

// Each added callback becomes an entry of its own, and dispatching runs the entries whose type
// matches.
void EventTrigger::add(EventType type, Callback callback) {
    if (!triggers) triggers.emplace();
    Entry e;
    e.eventID = type;
    e.callback.push_back(std::move(callback));
    triggers->push_back(std::move(e));
}

void EventTrigger::dispatch(EventType type, PointerEventData& data) {
    if (!triggers) return;
    // Index loop: a callback may append entries.
    for (std::size_t i = 0; i < triggers->size(); ++i) {
        if ((*triggers)[i].eventID != type) continue;
        // Copied, because a callback that adds an entry can reallocate the list and destroy what
        // this loop reads.
        auto callbacks = (*triggers)[i].callback;
        for (auto& cb : callbacks)
            if (cb) cb(data);
    }
}

}  // namespace bd
