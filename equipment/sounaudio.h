// The sound bank: a list of named sounds, each given its own audio source at wake, played or
// stopped by name; the horn controls and the slow and fast sounds run its operations.
#pragma once

#include <string>
#include <vector>

#include "equipment/sounmanage.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Component.h"

class sounaudio : public bd::Component {
public:
    // The bank; its order is the search order.
    std::vector<sounmanage> sound;
    // The mixer whose output group every source of the bank feeds.
    bd::AudioMixerPtr musc;

    // Gives every entry its source, routed to the mixer's output group.
    void awake() override;

    // Plays the first sound called `name` from its beginning; an unknown name does nothing.
    void playsound(const std::string& name);
    // Stops the first sound called `name`; an unknown name does nothing.
    void playsoundClk(const std::string& name);

    // Plays "horn".
    void sounPlay();
    // Plays "hornsouna".
    void hornSounA();
    // Plays "hornsounb".
    void hornSounB();
    // Plays "hornsounc".
    void hornSounC();
    // Plays "hornsoun".
    void horSoun();
    // Plays "slowsoun".
    void slowSoun();
    // Plays "fastsoun".
    void fastSoun();
    // Stops "fastsoun".
    void fastSounSlo();

private:
    sounmanage* find(const std::string& name);
};
