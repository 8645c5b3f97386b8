// The driving scene's sound and settings: the horn button under the driver's hand, the sound bank
// it plays, the music player, the "Sound & settings" panel (horns, music, volume, graphics and
// traffic, opened from its button and closed by its own) and the loading panel with the loader
// that the pause menu, the game-over panel and the bus stands leave through. The test track has
// the same.
#pragma once

namespace bd {
class Scene;
class SceneObject;
class Slider;
}  // namespace bd
class expcolt;
class loadlev;
class musicplh;
class sounaudio;

namespace scenes {

// What the builder made, for the scene to wire.
struct SoundAndSettings {
    sounaudio* soundBank = nullptr;
    bd::SceneObject* horn = nullptr;
    musicplh* music = nullptr;
    expcolt* settings = nullptr;
    bd::SceneObject* settingsPanel = nullptr;
    loadlev* loader = nullptr;
    bd::SceneObject* loadingPanel = nullptr;
    bd::Slider* loadingBar = nullptr;
};

// Adds them to `scene`: the horn and the panel's button under `controls`, the panel under
// `panels` (both objects with a Canvas, or under one), the loading panel on a canvas of its own
// above every other. Touches only `scene`, so it may run inside a scene builder on the loader's
// thread.
SoundAndSettings buildSoundAndSettings(bd::Scene& scene, bd::SceneObject& controls, bd::SceneObject& panels);

}  // namespace scenes
