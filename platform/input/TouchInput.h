// Touches as the game reads them: how many are on the screen and, for each, its phase, position,
// first-contact position and movement since the last frame. The window feeds it finger and mouse
// events (the mouse is the first finger); tests feed it directly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Services.h"

namespace bd {

class Engine;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Which finger (0 for the mouse); stays the same while the finger is down.
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Screen pixels, origin bottom-left, y up.
    Vec2 position{0.0f};
    // Where the finger first made contact.
    Vec2 rawPosition{0.0f};
    // Movement since the last frame, pixels.
    Vec2 deltaPosition{0.0f};
};

class TouchInput : public EngineService {
public:
    explicit TouchInput(Engine&) {}

    // Touches this frame, the oldest first (a touch lifted this frame still counts, in phase Ended).
    int touchCount() const { return int(touches_.size()); }
    // Touch number `index` (0 is the first touch); out of range gives a resting default touch.
    const Touch& touch(int index) const;

    // Queue finger input; it becomes visible at the next frame's input step (or at update()).
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    // Every finger lost at once (the window lost focus).
    void cancelAll();

    // Starts frame `frame` once (ended touches go, the rest turn stationary), then applies the queue.
    void update(std::uint64_t frame);
    void pollEvents(Engine& engine) override;

private:
    enum class Kind { Down, Move, Up, CancelAll };
    struct Event {
        Kind kind;
        int id;
        Vec2 pos;
    };
    Touch* find(int id);
    void apply(const Event& e);

    std::vector<Touch> touches_;
    std::vector<Event> queue_;
    std::uint64_t frame_ = ~std::uint64_t(0);
};

}  // namespace bd
