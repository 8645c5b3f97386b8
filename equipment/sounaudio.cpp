// Sound bank: sources made at wake, lookup by exact name.
#include "equipment/sounaudio.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"

// Until this has run, the entries have no source, so playsound and playsoundClk pass over them
// without an error. Volume and pitch are handed over once here; a later change to an entry does
// not reach its source.
void sounaudio::awake() {
    for (sounmanage& s : sound) {
        auto& source = object().addComponent<bd::AudioSource>();
        s.source = &source;
        source.clip = s.clip;
        source.volume = s.volume;
        source.pitch = s.pitch;
        if (musc) source.outputAudioMixerGroup = musc->outputGroup();
    }
}

// Returns a pointer into the vector, so it holds only until the bank is resized. When two entries
// share a name, the later one can never be reached.
sounmanage* sounaudio::find(const std::string& name) {
    for (sounmanage& s : sound)
        if (s.name == name) return &s;
    return nullptr;
}

void sounaudio::playsound(const std::string& name) {
    if (sounmanage* s = find(name); s && s->source) s->source->play();
}

void sounaudio::playsoundClk(const std::string& name) {
    if (sounmanage* s = find(name); s && s->source) s->source->stop();
}

void sounaudio::sounPlay() { playsound("horn"); }
void sounaudio::hornSounA() { playsound("hornsouna"); }
void sounaudio::hornSounB() { playsound("hornsounb"); }
void sounaudio::hornSounC() { playsound("hornsounc"); }
void sounaudio::horSoun() { playsound("hornsoun"); }
void sounaudio::slowSoun() { playsound("slowsoun"); }
void sounaudio::fastSoun() { playsound("fastsoun"); }
void sounaudio::fastSounSlo() { playsoundClk("fastsoun"); }
