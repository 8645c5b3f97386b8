// The world of a scene that may come a few frames after its interface (the menu's garage backdrop):
// Mesa's software renderer compiles each program, for each state it is drawn in, at its first draw,
// and the backdrop's dozen of those would hold back the first frame by a third of a second. So such a
// scene's first frame shows only the interface over black; the frames after it draw the world with
// an empty viewport (no pixel is touched, every draw compiles what it needs) and let only a share
// of the new programs in each frame, until a frame meets none it lacks; then the world is shown,
// faded in from black. Scenes that must show their world at once (the drive) never wait.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace bd::gl {

class ProgramWarmUp {
public:
    // Seconds the world takes to fade in once every program it needs is ready.
    static constexpr float kFadeSeconds = 0.3f;
    // Processor time a frame spends on new programs before it leaves the rest for the next, ms.
    static constexpr double kFrameBudgetMs = 12.0;

    // `clockMs` gives the time in milliseconds (the steady clock unless a test gives its own).
    explicit ProgramWarmUp(std::function<double()> clockMs = {});

    enum class Phase {
        Blank,   // nothing of the world this frame
        Hidden,  // the world drawn with an empty viewport, compiling what it lacks
        Shown,   // the world drawn (fading in while fade() < 1)
    };

    // Starts a frame of `scene` (any pointer that tells scenes apart); `waits` says whether this
    // scene's world may come after its interface, `complete` that this frame must show everything
    // (a screenshot). `seconds` is the frame's length.
    Phase beginFrame(const void* scene, bool waits, bool complete, float seconds);
    // Whether a draw with `program` in pass state `state` may go ahead this frame: always when that
    // pair was drawn before or the world is shown; while hidden, while this frame's budget lasts.
    bool admit(const void* program, int state);
    // 0..1: how far the world has faded in (1 when it never waited).
    float fade() const { return fade_; }

private:
    std::function<double()> clockMs_;
    const void* scene_ = nullptr;
    Phase phase_ = Phase::Shown;
    bool refused_ = false;
    bool first_ = true;
    double frameStart_ = 0;
    float fade_ = 1.0f;
    std::vector<std::pair<const void*, int>> drawn_;
};

}  // namespace bd::gl
