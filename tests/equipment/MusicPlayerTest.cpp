// The music player: songs opened by path, the list and its replay of the first song, the data
// folder song, loads replaced while running, and songs that fail now or later.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <vector>

#include "equipment/musicplh.h"
#include "platform/app/AppServices.h"
#include "platform/audio/AudioLoader.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MusicPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.service<bd::AppServices>().setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        auto scene = engine.makeScene("music");
        auto& o = scene->createObject("musicPlayer");
        o.addComponent<bd::AudioSource>();
        player = &o.addComponent<musicplh>();
        label = &scene->createObject("songLabel").addComponent<bd::Text>();
        player->txt = label;
        engine.setScene(std::move(scene));
        engine.frame(kFrame);  // start: the player takes its source
    }
    std::string song(const std::string& name, double seconds = 2.0) {
        std::string path = (songs.path() / name).string();
        EXPECT_TRUE(testsupport::writeTone(path, testsupport::kWav, seconds));
        return path;
    }
    // Lets the decoder finish and the routines see it (they look every 0.1 s).
    void settle() {
        engine.service<bd::AudioLoader>().finishAll();
        for (int i = 0; i < 8; ++i) engine.frame(kFrame);
    }
    bd::AudioSource& source() { return *player->source; }

    testsupport::TempDir dir, songs;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    musicplh* player = nullptr;
    bd::Text* label = nullptr;
    std::vector<std::string> opened;
};

TEST_F(MusicPlayerTest, OpenFilePlaysOnceLoadedAndTheListReplaysTheFirstSong) {
    ASSERT_EQ(player->source, player->object().getComponent<bd::AudioSource>());
    const std::string first = song("first.wav"), second = song("second.wav");
    player->OpenFile(first);
    EXPECT_EQ(label->text, first);
    EXPECT_NE(engine.log().history().find(first), std::string::npos);
    EXPECT_FALSE(source().isPlaying());  // not before it has loaded
    settle();
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().clip->name(), first);

    player->OpenFile(second);
    settle();
    EXPECT_EQ(player->clip, (std::vector<std::string>{first, second}));
    EXPECT_EQ(label->text, second);
    EXPECT_EQ(source().clip->name(), second);

    player->playMusic();  // always the first song opened
    settle();
    EXPECT_EQ(source().clip->name(), first);
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(player->clip.size(), 2u);  // a replay is not added to the list
    EXPECT_EQ(label->text, second);      // and does not change the label
}

TEST_F(MusicPlayerTest, SecondSongOpenedWhileTheFirstLoadsIsTheOnePlayed) {
    player->OpenFile(song("slow.wav", 3.0));
    player->OpenFile(song("quick.wav"));
    settle();
    EXPECT_EQ(source().clip->name(), (songs.path() / "quick.wav").string());
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(engine.scene().routines().pending(), 0u);  // both routines ended
}

TEST_F(MusicPlayerTest, PlayMusicWithNothingOpenedDoesNothing) {
    player->playMusic();
    EXPECT_FALSE(player->www);
    EXPECT_FALSE(source().isPlaying());
}

TEST_F(MusicPlayerTest, OpenFileWithoutArgumentOpensTheDataFolderAndPlaysItsSong) {
    ASSERT_TRUE(testsupport::writeTone(dir.str() + "/songpln.mp3", testsupport::kMp3, 0.5));
    player->openFile();
    EXPECT_EQ(label->text, dir.str());  // the data path, not the song's location
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], bd::AppServices::fileUrl(dir.str()));
    EXPECT_TRUE(player->clip.empty());
    settle();
    EXPECT_EQ(source().clip->name(), dir.str() + "/songpln.mp3");
    EXPECT_TRUE(source().isPlaying());
}

TEST_F(MusicPlayerTest, SongsThatCannotBeReadEndTheRoutineWithALogLine) {
    std::ofstream(songs.path() / "broken.mp3") << "this is not a song";
    const std::string broken = (songs.path() / "broken.mp3").string();
    struct Case {
        std::string location;
        const char* logged;
    };
    const std::string pipe = (songs.path() / "pipe.mp3").string();
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const Case& c :
         {Case{"https://example.com/song.mp3", "unsupported scheme"},
          Case{(songs.path() / "missing.mp3").string(), "no such file"},
          Case{pipe, "is a named pipe, not a regular file"}, Case{broken, "not a sound file that can be played"}}) {
        engine.log().clearHistory();
        player->OpenFile(c.location);
        settle();
        EXPECT_EQ(label->text, c.location);
        EXPECT_FALSE(source().isPlaying()) << c.location;
        EXPECT_NE(engine.log().history().find(c.logged), std::string::npos) << engine.log().history();
        EXPECT_EQ(engine.scene().routines().pending(), 0u) << c.location;  // no endless polling
    }
    // The data folder has no song: the error is logged at once, the label still shows the path.
    player->openFile();
    EXPECT_EQ(label->text, dir.str());
    EXPECT_NE(engine.log().lastLine().find("songpln.mp3"), std::string::npos);
    // A named pipe called songpln.mp3 there is refused at once too; the frame goes on.
    ASSERT_EQ(mkfifo((dir.path() / "songpln.mp3").c_str(), 0600), 0);
    player->openFile();
    EXPECT_NE(engine.log().lastLine().find("named pipe"), std::string::npos) << engine.log().lastLine();
    settle();
    EXPECT_EQ(engine.scene().routines().pending(), 0u);
}

}  // namespace
