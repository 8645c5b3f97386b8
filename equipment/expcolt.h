// The settings panel: volume and graphics quality controls, opening and closing the panel; at scene
// start it shows the experience, gives a new profile its starting balance once, ends any pause and
// applies the volume and quality the player chose earlier (kept in the store), showing them on the
// panel's controls.
#pragma once

#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

namespace bd {
class SceneObject;
class Slider;
class Text;
}  // namespace bd

class expcolt : public bd::Component {
public:
    // Seconds of real time a volume must stay unchanged before it is stored, so that dragging the
    // slider writes the store once rather than at every frame of the drag.
    static constexpr float kVolumeSettleSeconds = 0.5f;

    // Shows the player's experience (set by the scene; no operation of another part reads it).
    bd::Text* exp = nullptr;
    // The mixer whose exposed parameter "volu" the volume control sets.
    bd::AudioMixerPtr sound;
    // The settings panel.
    bd::SceneObject* showPanel = nullptr;
    // The volume control; moved at start to the stored volume (without calling back).
    bd::Slider* volumeSlider = nullptr;
    // One mark per quality level (entry i for level i); only the current level's is shown.
    std::vector<bd::SceneObject*> qualityMarks;

    // Starting balance once per profile, experience shown, time scale back to 1, stored volume
    // and quality applied and shown.
    void start() override;
    // Stores a volume once it has settled; the quality mark follows a level set elsewhere.
    void update() override;

    // Sets the mixer's "volu" parameter (master volume, decibels -80..+20) to `volume`; the
    // volume is kept for later starts.
    void changeVol(float volume);
    // Makes quality level `val` current at once and keeps it for later starts.
    void changeGrc(int val);
    // Opens the panel.
    void showPan();
    // Closes the panel (a volume still settling is stored now).
    void clsPanl();

private:
    void applyVolume(float volume);
    void showQuality(int level);
    void storeVolume();

    unsigned qualityShown_ = 0;  // the quality settings' version the marks show
    float volume_ = 0.0f;
    bool volumeUnsaved_ = false;
    float volumeUnchangedFor_ = 0.0f;
};
