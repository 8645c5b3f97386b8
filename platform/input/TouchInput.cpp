// Touch bookkeeping: phases roll over once per frame, queued finger events apply in order.
#include "platform/input/TouchInput.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace bd {

// Keeps the list of current touches by replaying queued finger events once the frame has rolled
// over. The finger calls only queue; update drops finished touches, resets the others and then
// applies the queue in order, so a touch that ended or was cancelled stays readable until the next
// frame number arrives.
const Touch& TouchInput::touch(int index) const {
    static const Touch none{0, TouchPhase::Stationary, Vec2(0.0f), Vec2(0.0f), Vec2(0.0f)};
    if (index < 0 || index >= int(touches_.size())) return none;
    return touches_[std::size_t(index)];
}

void TouchInput::fingerDown(int id, Vec2 p) { queue_.push_back({Kind::Down, id, p}); }
void TouchInput::fingerMove(int id, Vec2 p) { queue_.push_back({Kind::Move, id, p}); }
void TouchInput::fingerUp(int id, Vec2 p) { queue_.push_back({Kind::Up, id, p}); }
void TouchInput::cancelAll() { queue_.push_back({Kind::CancelAll, 0, Vec2(0.0f)}); }

void TouchInput::pollEvents(Engine& engine) { update(engine.time().frameCount()); }

// Finished touches are passed over, so a finger id can come down again while its ended touch is
// still listed.
Touch* TouchInput::find(int id) {
    for (Touch& t : touches_)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void TouchInput::update(std::uint64_t frame) {
    // A second call with the same frame number only applies new events, keeping the phases and
    // movement gathered so far.
    if (frame != frame_) {
        frame_ = frame;
        std::erase_if(touches_,
                      [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
        for (Touch& t : touches_) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = Vec2(0.0f);
        }
    }
    for (const Event& e : queue_) apply(e);
    queue_.clear();
}

void TouchInput::apply(const Event& e) {
    Touch* t = find(e.id);
    switch (e.kind) {
        case Kind::Down:
            if (t) t->phase = TouchPhase::Ended;  // a lost release: end the old touch first
            touches_.push_back({e.id, TouchPhase::Began, e.pos, e.pos, Vec2(0.0f)});
            break;
        case Kind::Move:
            if (!t || e.pos == t->position) break;
            // Movement adds up within a frame: moves of 3 and 2 pixels read as 5. A touch that
            // began this frame gathers it too but stays Began.
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            break;
        case Kind::Up:
            if (!t) break;
            t->deltaPosition += e.pos - t->position;
            t->position = e.pos;
            t->phase = TouchPhase::Ended;
            break;
        case Kind::CancelAll:
            for (Touch& each : touches_)
                if (each.phase != TouchPhase::Ended) each.phase = TouchPhase::Canceled;
            break;
    }
}

}  // namespace bd
