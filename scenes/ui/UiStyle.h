// The look of every on-screen element the game builds, in one table: colours, sizes and font sizes.
// The menu, the garage and the HUD read their look from here and nowhere else, so a colour or a
// size is changed in one place.
#pragma once

#include "platform/core/Math.h"

namespace scenes::ui {

struct UiStyle {
    // ---- colours ----
    bd::Vec4 panel{0.06f, 0.08f, 0.12f, 0.88f};    // menu screens and panels
    bd::Vec4 hudPanel{0.08f, 0.1f, 0.14f, 0.97f};  // panels over the road
    bd::Vec4 card{0.13f, 0.16f, 0.22f, 0.95f};     // a card or section inside a panel
    bd::Vec4 dialog{0.07f, 0.09f, 0.13f, 0.97f};   // a card that asks for the player's attention
    bd::Vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};         // behind a dialog, over the screen
    bd::Vec4 button{0.16f, 0.38f, 0.68f, 1.0f};    // an action
    bd::Vec4 hudButton{0.2f, 0.22f, 0.28f, 0.9f};  // a cockpit control
    bd::Vec4 lit{0.85f, 0.55f, 0.1f, 0.95f};       // a lamp control while its lamp is on
    bd::Vec4 accent{0.96f, 0.62f, 0.12f, 1.0f};    // titles, marks, the level in use
    bd::Vec4 green{0.16f, 0.62f, 0.32f, 1.0f};     // go on, confirm, buy
    bd::Vec4 red{0.72f, 0.18f, 0.16f, 1.0f};       // close, cancel, reverse
    bd::Vec4 grey{0.30f, 0.33f, 0.38f, 1.0f};      // a quiet button
    bd::Vec4 text{1.0f, 1.0f, 1.0f, 1.0f};
    bd::Vec4 muted{0.72f, 0.76f, 0.82f, 1.0f};     // secondary text
    bd::Vec4 dark{0.08f, 0.06f, 0.02f, 1.0f};      // text on a light face
    bd::Vec4 backing{0.0f, 0.0f, 0.0f, 0.45f};     // behind a HUD readout
    bd::Vec4 message{0.1f, 0.1f, 0.12f, 0.75f};    // behind a message
    bd::Vec4 loading{0.02f, 0.03f, 0.05f, 0.95f};  // the loading screen
    bd::Vec4 horn{0.95f, 0.75f, 0.15f, 0.95f};     // the horn button
    bd::Vec4 forwardGear{0.15f, 0.5f, 0.2f, 0.95f};
    bd::Vec4 acceleratorPedal{0.85f, 1.0f, 0.85f, 1.0f};
    bd::Vec4 brakePedal{1.0f, 0.85f, 0.85f, 1.0f};
    bd::Vec4 handBrakePedal{1.0f, 0.95f, 0.7f, 1.0f};
    bd::Vec4 steerArrow{1.0f, 1.0f, 1.0f, 0.9f};
    float pressedShade = 0.62f;  // a held pedal or arrow: its colour times this
    bd::Vec4 paper{0.9f, 0.88f, 0.78f, 1.0f};      // the route map before it is drawn
    bd::Vec4 failure{0.45f, 0.08f, 0.06f, 0.95f};  // what went wrong
    bd::Vec4 shade{0.0f, 0.0f, 0.0f, 0.6f};        // over the whole screen behind a question
    bd::Vec4 reverseGear{0.7f, 0.2f, 0.15f, 0.95f};
    bd::Vec4 profileBar{0.03f, 0.04f, 0.06f, 0.9f};     // name, balance and fuel across the menu's top
    bd::Vec4 notice{0.03f, 0.04f, 0.06f, 1.0f};         // the menu's welcome notice (opaque: it covers the town list)
    bd::Vec4 field{0.95f, 0.95f, 0.93f, 1.0f};          // a text field
    bd::Vec4 facebook{0.23f, 0.35f, 0.6f, 1.0f};        // the social-network link
    bd::Vec4 youtube{0.75f, 0.1f, 0.1f, 1.0f};          // the video-channel link
    bd::Vec4 dayChoice{0.85f, 0.62f, 0.15f, 1.0f};      // drive by day
    bd::Vec4 nightChoice{0.16f, 0.2f, 0.45f, 1.0f};     // drive by night
    bd::Vec4 loadingCover{0.02f, 0.03f, 0.05f, 0.97f};  // the menu's loading panel (opaque enough to hide the 3D view)

    // ---- font sizes, reference pixels ----
    float displayFont = 40.0f;    // the speed
    float bigTitleFont = 34.0f;   // a panel's headline: "Paused", game over, the trip's total
    float pageTitleFont = 32.0f;  // a full page's title ("How to play")
    float titleFont = 30.0f;      // a panel's title, big figures, YES / NO
    float controlFont = 28.0f;    // large HUD controls and letters: RESET, the gear letter
    float readoutFont = 26.0f;    // HUD figures: fuel, clock, balance
    float headingFont = 24.0f;    // a section heading, a panel's second line
    float messageFont = 22.0f;    // the message line, dialog buttons, the horn
    float subheadFont = 21.0f;    // the chosen route's line
    float bodyFont = 20.0f;
    float buttonFont = 19.0f;
    float captionFont = 18.0f;  // small captions beside a figure
    float smallFont = 17.0f;    // option buttons
    float tinyFont = 16.0f;
    float tileFont = 15.0f;    // a garage tile's caption, small print
    float keyFont = 14.0f;     // the key list, the profile bar's captions
    float mapKeyFont = 12.0f;  // the words of the route map's legend

    // ---- sizes, reference pixels ----
    // Elements smaller than this on both sides get rounded corners; the renderer rounds in
    // proportion to the size, so large cards stay square-cornered and their headings unclipped.
    float roundedBelow = 200.0f;
    bd::Vec2 dialogButton{200.0f, 56.0f};
    bd::Vec2 closeButton{40.0f, 40.0f};
    float markHeight = 5.0f;  // the bar under the option in use
    float padding = 20.0f;    // from a panel's edge to its contents
};

// The game's one style.
const UiStyle& style();

}  // namespace scenes::ui
