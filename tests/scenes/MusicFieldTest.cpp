// The music player in the driving scene as a player uses it: open the sound strip, tap the song
// field, type a location, tap Open. A named pipe typed there is refused at once and the game goes
// on; a long song streams and plays.
#include <sys/stat.h>

#include "equipment/musicplh.h"
#include "platform/audio/AudioLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/InputField.h"
#include "tests/scenes/PressFixture.h"
#include "tests/support/SoundFiles.h"

namespace {

class MusicFieldTest : public scenetest::PressTest {
protected:
    // Types `location` into the song field the way the window hands over typed text, then taps Open.
    void openSong(const std::string& location) {
        tap("songPath");
        auto* field = scene->find("songPath")->getComponent<bd::InputField>();
        ASSERT_TRUE(field->isFocused());
        field->setText("");
        field->insertText(location);
        tap("songOpen");
    }
    musicplh& player() { return *scene->findFirstActive<musicplh>(); }
};

TEST_F(MusicFieldTest, ANamedPipeIsRefusedAtOnceAndALongSongStreamsAndPlays) {
    drive("r2g");
    tap("soundToggle");

    const std::string pipe = dir.str() + "/songpln.mp3";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    openSong(pipe);  // returns: the frame was not held up by the pipe
    EXPECT_NE(engine->log().history().find("is a named pipe, not a regular file"), std::string::npos)
        << engine->log().history();
    EXPECT_EQ(text("songLabel"), pipe);
    steps(10);
    EXPECT_FALSE(player().source->isPlaying());

    // Twenty seconds of stereo is over the size decoded whole, so it streams.
    const std::string song = dir.str() + "/long song.flac";
    ASSERT_TRUE(testsupport::writeTone(song, testsupport::kFlac, 20.0, 44100, 2));
    openSong("file://" + dir.str() + "/long%20song.flac");
    engine->service<bd::AudioLoader>().finishAll();
    steps(10);
    ASSERT_TRUE(player().source->clip);
    EXPECT_TRUE(player().source->clip->isStreamed());
    EXPECT_TRUE(player().source->isPlaying());
    EXPECT_EQ(player().clip.size(), 2u);
}

}  // namespace
