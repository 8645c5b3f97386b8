// A small audio and loading demo for the test track: horn buttons on a sound bank, the music
// player with a path field, the settings panel, and a button that reloads the scene behind the
// loading panel and its progress bar.
#pragma once

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// Adds the demo's objects to `scene`, its controls under `canvasObject` (an object with a Canvas).
// Touches only `scene`, so it may run inside a scene builder on the loader's thread.
void addAudioDemo(bd::Scene& scene, bd::SceneObject& canvasObject);

}  // namespace scenes
