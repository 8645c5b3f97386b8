// Whether the scene's interface hides the 3D view: a shown, plain (untextured, square-cornered)
// image that fills the whole screen and lets at most a few per cent of what is behind it through,
// such as the loading panel. The 3D view need not be drawn under it: on a software renderer that
// leaves the processor to the scene being loaded behind the panel.
#pragma once

namespace bd {

class Scene;

class ScreenCover {
public:
    // Least opacity of an image that hides what lies behind it.
    static constexpr float kHidingAlpha = 0.95f;

    // True when such an image covers a screen of `width` x `height` pixels.
    static bool hidesScene(Scene& scene, int width, int height);
};

}  // namespace bd
