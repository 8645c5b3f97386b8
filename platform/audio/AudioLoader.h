// Loading audio clips in the background: a request for a path or file:// URL either fails at once
// (malformed URL, another scheme, a missing or unreadable file, something that is not a regular
// file) or gives a clip that is loading and later becomes loaded or failed. Asking never waits:
// a named pipe is refused without being read. One worker thread decodes short sounds whole and
// checks that long songs decode (those are then streamed as they play); the results are put on
// their clips on the main thread, at each frame's background poll.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDecoder.h"
#include "platform/core/Services.h"

namespace bd {

class Engine;

// The outcome of asking for a clip: an error at once, or a clip to poll.
struct AudioRequest {
    // The location asked for.
    std::string location;
    // Set when the request failed at once; the clip is then null.
    std::string error;
    // The clip being loaded (state Loading, later Loaded or Failed).
    AudioClipPtr clip;

    // True when the request failed at once.
    bool isError() const { return !error.empty(); }
};

class AudioLoader : public EngineService {
public:
    // A loader; its worker thread starts with the first request.
    explicit AudioLoader(Engine& engine);
    // Stops the worker; loads not yet decoded are dropped.
    ~AudioLoader() override;
    AudioLoader(const AudioLoader&) = delete;
    AudioLoader& operator=(const AudioLoader&) = delete;

    // Asks for the clip at `location` (a path or a file:// URL).
    std::shared_ptr<AudioRequest> request(const std::string& location);
    // Sounds longer than this many bytes of decoded samples are streamed instead of decoded whole.
    static constexpr std::size_t kDefaultStreamBytes = 2 * 1024 * 1024;
    void setStreamThreshold(std::size_t bytes) { streamBytes_ = bytes; }

    // Number of requests not yet put on their clips.
    std::size_t pending() const;
    // Blocks until every request has been decoded, then puts the results on their clips (tools and
    // tests; the game polls instead).
    void finishAll();

    // Frame step 5: puts decoded results on their clips.
    void pollBackground(Engine& engine) override;

private:
    struct Job {
        std::shared_ptr<const AudioFile> file;
        AudioClipPtr clip;
        std::size_t streamBytes = kDefaultStreamBytes;
    };
    struct Done {
        AudioClipPtr clip;
        bool ok = false;
        DecodedAudio audio;
        std::shared_ptr<const AudioFile> stream;  // set for a streamed clip
        std::size_t streamFrames = 0;
        std::string error;
    };
    static Done load(Job& job);
    void work();
    void apply();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::vector<Done> done_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::size_t streamBytes_ = kDefaultStreamBytes;
    std::thread worker_;
};

}  // namespace bd
