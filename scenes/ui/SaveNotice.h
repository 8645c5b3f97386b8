// The save notice every scene carries: a small banner that tells the player when progress cannot
// be saved and why (or what was recovered from a damaged save file), and the question asked before
// quitting while progress is not saved (window close and the quit button alike). It reads the
// store's plain save status every frame; the store knows nothing of it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/store/SaveStatus.h"

namespace bd {
class Scene;
class Image;
class SceneObject;
class Text;
}  // namespace bd

class SaveNotice : public bd::Component {
public:
    // How long the recovery notice shows, seconds of real time (a tap on it hides it sooner).
    static constexpr float kRecoverySeconds = 15.0f;
    // A problem shows once it has lasted this long, so a single retried write does not flash.
    static constexpr float kProblemDelaySeconds = 0.5f;

    bd::SceneObject* banner = nullptr;
    bd::Image* bannerImage = nullptr;
    bd::Text* bannerText = nullptr;
    bd::SceneObject* question = nullptr;
    bd::Text* questionText = nullptr;

    // Headless runs quit without asking (nobody could answer) unless a test wants the question.
    static inline bool askWhenHeadless = false;
    // Seconds the recovery notice has shown this run; it shows once, across scenes.
    static inline float recoveryShownSeconds = 0.0f;

    ~SaveNotice() override;
    void awake() override;
    void update() override;

    // The quit guard: true, with the question shown, when quitting now would lose progress.
    bool holdQuit();
    // The question's buttons: back to the game, or quit and lose what is not saved.
    void keepPlaying();
    void quitAnyway();
    // The banner's tap: hides the recovery notice.
    void dismiss();

    // What the player reads.
    static std::string problemText(const bd::SaveStatus& status);
    static std::string recoveryText(const bd::SaveStatus& status);
    static std::string questionTextFor(const bd::SaveStatus& status);

private:
    float problemSeconds_ = 0.0f;
};

// The name of the UI object a scene may build to say where the banner goes; the banner fills it
// and draws with its canvas.
inline constexpr const char* kSaveNoticeSpot = "saveNoticeSpot";

// Adds the notice, on its own canvas above the scene's ui, to `scene`; the banner goes on the
// scene's save-notice spot when it has one.
void addSaveNotice(bd::Scene& scene);
