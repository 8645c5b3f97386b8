// The settings panel: volume and graphics quality controls, opening and closing the panel; at scene
// start it shows the experience, gives a new profile its starting balance once and ends any pause.
#pragma once

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Text;
}  // namespace bd

class expcolt : public bd::Component {
public:
    // Shows the player's experience (set by the scene; no operation of another part reads it).
    bd::Text* exp = nullptr;
    // The mixer whose exposed parameter "volu" the volume control sets.
    bd::AudioMixerPtr sound;
    // The settings panel.
    bd::SceneObject* showPanel = nullptr;

    // Starting balance once per profile, experience shown, time scale back to 1.
    void start() override;

    // Sets the mixer's "volu" parameter (master volume, decibels -80..+20) to `volume`.
    void changeVol(float volume);
    // Makes quality level `val` current at once.
    void changeGrc(int val);
    // Opens the panel.
    void showPan();
    // Closes the panel.
    void clsPanl();
};
