// GLSL sources of the renderer's programs: lit world surfaces, the sky, the shadow depth pass and
// the screen-space quads of the ui (also used for text in the world).
#pragma once

namespace bd::gl::shaders {

extern const char* const kWorldVertex;
extern const char* const kWorldFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kQuadVertex;
// Built-in sprite shapes: rounded boxes and bars with the rounded fragment stage, circles, rings
// and arrows (any built-in shape) with the shape stage; both after the shape vertex stage.
extern const char* const kQuadShapeVertex;
extern const char* const kQuadRoundedFragment;
extern const char* const kQuadShapeFragment;
// A game sprite shape: the game's shape function (see platform/ui/SpriteShapes.h) appended after
// it shapes the quad.
extern const char* const kQuadFragment;
// Plain rectangles, glyphs and images: the cheap programs most quads use.
extern const char* const kQuadSolidFragment;
extern const char* const kQuadGlyphFragment;
extern const char* const kQuadScreenGlyphFragment;
extern const char* const kQuadImageFragment;
// Plain rectangles, screen glyphs, rounded boxes and bars in one program, with the same pixels as
// their own programs: a menu's first frame is drawn with it alone (see QuadBatch).
extern const char* const kQuadStarterVertex;
extern const char* const kQuadStarterFragment;

// Most spot and point lights one draw takes; the nearest ones to the camera are used.
inline constexpr int kMaxLocalLights = 8;

// The lamps worked out at the vertices come in programs for 4 and 8 of them (and none): every
// program the software renderer meets costs a compile at its first draw (one for each vertex
// layout it is drawn with), so a surface lit by fewer lamps than its program's slots takes the
// next larger one and the spare slots are given lamps of no light, which add exactly nothing.
// One or two lamps take four slots too: the garage's two lamps then compile the programs the
// street lamps of a drive by night use, which would otherwise stop its first frames (some 40-80
// ms a program). A count of lamps as a uniform with a loop over it would serve all in one
// program, but Mesa's compile of that loop costs as much as three of these.
inline constexpr int vertexLampSlots(int lamps) { return lamps <= 0 ? 0 : lamps <= 4 ? 4 : 8; }

// Quad shapes drawn by the quad program (the "mode" vertex attribute).
enum QuadMode {
    kQuadSolid = 0,
    kQuadGlyph = 1,
    kQuadRounded = 2,
    kQuadCircle = 3,
    kQuadRing = 4,
    kQuadArrowLeft = 5,
    kQuadArrowRight = 6,
    kQuadBar = 7,
    kQuadImage = 8,
    // The game's sprite shapes take the modes after the last built-in kind.
};

}  // namespace bd::gl::shaders
