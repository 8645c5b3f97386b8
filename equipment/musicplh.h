// The music player: loads a song from a path or file URL, puts it on its audio source and plays it
// once loaded; replays the first song opened; a label shows what was opened.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioLoader.h"
#include "platform/core/Component.h"

namespace bd {
class AudioSource;
class Text;
}  // namespace bd

class musicplh : public bd::Component {
public:
    // Locations opened through OpenFile, in the order opened.
    std::vector<std::string> clip;
    // The player's audio source, taken at start from this object.
    bd::AudioSource* source = nullptr;
    // The request of the most recent load.
    std::shared_ptr<bd::AudioRequest> www;
    // Not used by any operation.
    std::vector<std::string> cliph;
    // Shows the last location opened, or the data path.
    bd::Text* txt = nullptr;

    // Takes the audio source on this object.
    void start() override;

    // Opens and plays the song at `path` and remembers it.
    void OpenFile(const std::string& path);
    // Opens the data folder in the file manager and plays "songpln.mp3" from it.
    void openFile();
    // Plays the first song opened again; nothing when none was opened.
    void playMusic();
    // Loads the song at `path`, then plays whatever clip the source holds once it has loaded; ends
    // with a log line when the load fails.
    bd::Routine StartSong(std::string path);
};
