// Loading clips in the background: each format decodes, paths and file URLs both work, bad
// locations fail at once, and a file that will not decode fails later through the clip's state.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/AudioLoader.h"
#include "platform/audio/AudioLocation.h"
#include "platform/core/Engine.h"
#include "tests/support/SoundFiles.h"
#include "tests/support/TempDir.h"

namespace {

// Follows a clip from request to result. A request checks the location and the file at once and
// returns either an error with no clip or a clip in the Loading state; decoding then runs on a
// worker, and its result reaches the clip only through finishAll() or a frame of the engine. The
// tests therefore look for bad locations in the request and for undecodable content in the clip's
// state afterwards. Sound files are generated into a temporary directory for each test.
class ClipLoadingTest : public ::testing::Test {
protected:
    std::string file(const std::string& name) const { return (dir.path() / name).string(); }

    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AudioLoader& loader = engine.service<bd::AudioLoader>();
};

// Root mean square over all samples, with the channels interleaved; equal tones in both channels
// give the same figure as one. The sum is kept in double so that many small squares do not lose
// precision, and an empty list gives 0 instead of dividing by zero.
double rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
}

TEST_F(ClipLoadingTest, EachFormatDecodesInTheBackground) {
    struct Case {
        const char* name;
        int format;
        int channels;
        int rate;
    };
    const Case cases[] = {
        {"tone.wav", testsupport::kWav, 1, 44100},        {"tone.ogg", testsupport::kOgg, 2, 44100},
        {"tone.flac", testsupport::kFlac, 1, 48000},      {"tone.mp3", testsupport::kMp3, 1, 44100},
        {"stereo tone.mp3", testsupport::kMp3, 2, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testsupport::writeTone(file(c.name), c.format, 0.5, c.rate, c.channels));
        auto req = loader.request(file(c.name));
        ASSERT_FALSE(req->isError()) << req->error;
        ASSERT_TRUE(req->clip);
        // Holds even if the worker has already finished, since nothing has applied its result to
        // the clip yet.
        EXPECT_EQ(req->clip->loadState(), bd::AudioLoadState::Loading);
        // Waits for the worker and applies the result on this thread, so the state can be read
        // straight after.
        loader.finishAll();
        ASSERT_EQ(req->clip->loadState(), bd::AudioLoadState::Loaded) << req->clip->error();
        EXPECT_EQ(req->clip->channels(), c.channels);
        EXPECT_EQ(req->clip->sampleRate(), c.rate);
        // Lossy formats pad the start and end a little; the length stays close to half a second.
        EXPECT_NEAR(req->clip->length(), 0.5, 0.06);
        // A sine of amplitude 0.5 has an RMS of about 0.354.
        EXPECT_NEAR(rms(*req->clip->samples()), 0.354, 0.05);
    }
}

TEST_F(ClipLoadingTest, FileUrlsArePercentDecoded) {
    ASSERT_TRUE(testsupport::writeTone(file("my song.flac"), testsupport::kFlac));
    // An empty host, localhost and an upper-case scheme all mean this machine. The directory
    // begins with a slash, so the first prefix yields the usual three slashes.
    for (const std::string& prefix :
         {std::string("file://"), std::string("file://localhost"), std::string("FILE://")}) {
        std::string url = prefix + dir.str() + "/my%20song.flac";
        auto req = loader.request(url);
        ASSERT_FALSE(req->isError()) << url << ": " << req->error;
        // The clip keeps the location as it was asked for, with %20 still in it, and not the
        // decoded path.
        EXPECT_EQ(req->clip->name(), url);
    }
    loader.finishAll();
    EXPECT_EQ(loader.pending(), 0u);
}

TEST_F(ClipLoadingTest, BadLocationsAreRefusedAtOnce) {
    // This file really exists, so the cases built on its exact path are refused for the form of
    // the location and not for a missing file.
    ASSERT_TRUE(testsupport::writeTone(file("ok.wav"), testsupport::kWav));
    std::filesystem::create_directories(file("folder.mp3"));
    const std::string cases[] = {
        "",
        "http://example.com/song.mp3",
        "https://example.com/song.mp3",
        "ftp://example.com/song.mp3",
        "file:" + file("ok.wav"),              // no "//"
        "file://otherhost" + file("ok.wav"),   // another machine
        "file://" + dir.str() + "/ok%2.wav",   // bad escape
        "file://" + dir.str() + "/ok%00.wav",  // encoded NUL
        "file:///",                            // no file named
        file("missing.mp3"),
        "file://" + file("missing.mp3"),
        file("folder.mp3"),
        file("ok.wav") + "\n",
    };
    for (const std::string& location : cases) {
        auto req = loader.request(location);
        EXPECT_TRUE(req->isError()) << "'" << location << "'";
        EXPECT_FALSE(req->clip) << "'" << location << "'";
    }
    // None of the refused locations left a job in the queue.
    EXPECT_EQ(loader.pending(), 0u);
}

TEST_F(ClipLoadingTest, OnlyRegularFilesAreOpenedAndTheMessageSaysWhy) {
    // A named pipe nobody writes to: opening it for reading the usual way would wait forever.
    ASSERT_EQ(mkfifo(file("songpln.mp3").c_str(), 0600), 0);
    std::filesystem::create_directories(file("album"));
    struct Case {
        std::string location;
        std::string error;
    };
    for (const Case& c :
         {Case{file("songpln.mp3"), "is a named pipe, not a regular file"},
          Case{"file://" + file("songpln.mp3"), "is a named pipe, not a regular file"},
          Case{"/dev/zero", "is a device, not a regular file"}, Case{file("album"), "is a folder, not an audio file"},
          Case{file("gone.mp3"), "no such file: '" + file("gone.mp3") + "'"}}) {
        // The kind of file has to be found out before an ordinary blocking open; with the pipe, a
        // mistake here would show as a test that hangs.
        auto req = loader.request(c.location);
        EXPECT_TRUE(req->isError()) << c.location;
        EXPECT_NE(req->error.find(c.error), std::string::npos) << req->error;
    }
    // A file that is there but is no sound says so, not that it is missing.
    std::ofstream(file("notes.mp3")) << "shopping list";
    auto req = loader.request(file("notes.mp3"));
    // The request succeeds because the file is regular and readable; only decoding can tell that
    // it holds no sound.
    ASSERT_FALSE(req->isError()) << req->error;
    loader.finishAll();
    EXPECT_EQ(req->clip->loadState(), bd::AudioLoadState::Failed);
    EXPECT_NE(req->clip->error().find("not a sound file that can be played"), std::string::npos) << req->clip->error();
    EXPECT_EQ(req->clip->error().find("does not exist"), std::string::npos) << req->clip->error();
}

TEST_F(ClipLoadingTest, UnreadableFileIsRefusedAtOnce) {
    // Permission bits do not stop root from reading, so the refusal could not be seen under that
    // account.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ASSERT_TRUE(testsupport::writeTone(file("locked.wav"), testsupport::kWav));
    std::filesystem::permissions(file("locked.wav"), std::filesystem::perms::none);
    auto req = loader.request(file("locked.wav"));
    EXPECT_TRUE(req->isError());
}

TEST_F(ClipLoadingTest, FileThatWillNotDecodeFailsLater) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string truncatedWav = "RIFF\x24\x00\x00\x00WAVEfmt ";
    for (const Case& c : {Case{"noise.mp3", std::string(2000, '\x01')}, Case{"text.wav", "not a sound at all"},
                          Case{"empty.ogg", ""}, Case{"cut.wav", truncatedWav}}) {
        std::ofstream(file(c.name), std::ios::binary) << c.bytes;
        auto req = loader.request(file(c.name));
        // Even the empty file is accepted here, because content is judged by the decoder and not
        // by the request.
        ASSERT_FALSE(req->isError()) << c.name << ": " << req->error;
        loader.finishAll();
        EXPECT_EQ(req->clip->loadState(), bd::AudioLoadState::Failed) << c.name;
        // The message names the file, which matters because the failure appears long after the
        // request.
        EXPECT_NE(req->clip->error().find(c.name), std::string::npos) << req->clip->error();
    }
}

TEST_F(ClipLoadingTest, FramePollPutsResultsOnTheClip) {
    ASSERT_TRUE(testsupport::writeTone(file("a.wav"), testsupport::kWav));
    auto req = loader.request(file("a.wav"));
    // Wait for the worker without applying, then let the frame's background poll apply it.
    for (int i = 0; i < 2000 && req->clip->loadState() == bd::AudioLoadState::Loading; ++i) {
        // The limit of 2000 rounds of at least 1 ms each lets a stuck worker fail the check below
        // instead of hanging the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.frame(1.0 / 60.0);
    }
    EXPECT_EQ(req->clip->loadState(), bd::AudioLoadState::Loaded);
}

TEST(AudioLocation, PlainPathsPassAndUrlsDecode) {
    struct Case {
        const char* location;
        const char* path;
    };
    // Plain paths, a drive letter included, come back unchanged. In a URL the query and fragment
    // are cut off before the escapes are decoded: "c%23.mp3" becomes "c#.mp3", whereas decoding
    // first would turn the # into the start of a fragment and lose the rest of the name.
    for (Case c : {Case{"/data/songpln.mp3", "/data/songpln.mp3"}, Case{"relative/song.ogg", "relative/song.ogg"},
                   Case{"file:///a%20b/c%23.mp3", "/a b/c#.mp3"}, Case{"file:///x.mp3?v=1#t", "/x.mp3"},
                   Case{"C:/Users/song.mp3", "C:/Users/song.mp3"}}) {
        std::string path, error;
        EXPECT_TRUE(bd::resolveAudioLocation(c.location, path, error)) << c.location << ": " << error;
        EXPECT_EQ(path, c.path);
    }
}

}  // namespace
