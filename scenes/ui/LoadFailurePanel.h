// The notice a scene shows when the next scene could not be loaded, built on a canvas of the scene.
#pragma once

namespace bd {
class Scene;
class SceneObject;
}  // namespace bd

namespace scenes {

// A hidden notice across the top middle of `canvas` ("loadFailure", its text "loadFailureText"),
// with the component the loading routine reports to.
void addLoadFailurePanel(bd::Scene& scene, bd::SceneObject& canvas);

}  // namespace scenes
