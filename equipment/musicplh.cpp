// Music player: song requests, the wait for the load, and the three ways to start a song.
#include "equipment/musicplh.h"

#include "platform/app/AppServices.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

void musicplh::start() { source = object().getComponent<bd::AudioSource>(); }

void musicplh::OpenFile(const std::string& path) {
    log().line("music player: opening " + path);
    clip.push_back(path);
    startRoutine(StartSong(path));
    if (txt) txt->text = path;
}

void musicplh::openFile() {
    auto& app = engine().service<bd::AppServices>();
    const std::string dataPath = app.dataPath();
    // The data folder is where the player puts "songpln.mp3"; show it to them.
    app.openFolder(dataPath);
    if (txt) txt->text = dataPath;
    startRoutine(StartSong(dataPath + "/songpln.mp3"));
}

void musicplh::playMusic() {
    if (clip.empty()) return;
    startRoutine(StartSong(clip[0]));
}

bd::Routine musicplh::StartSong(std::string path) {
    www = engine().service<bd::AudioLoader>().request(path);
    if (www->isError()) {
        log().warn("music player: " + www->error);
        co_return;
    }
    if (!source) co_return;
    source->clip = www->clip;
    for (;;) {
        // Whatever clip the source holds now: a later song that replaced ours is the one waited for.
        bd::AudioClipPtr current = source->clip;
        if (!current) co_return;
        if (current->isLoaded()) {
            source->play();
            co_return;
        }
        if (current->loadState() == bd::AudioLoadState::Failed) {
            log().warn("music player: cannot play '" + current->name() + "': " + current->error());
            co_return;
        }
        co_await bd::waitSeconds(0.1);
    }
}
