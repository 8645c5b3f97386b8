// The background thread that keeps every playing stream's ring filled, so that long songs are
// decoded off the main thread and off the audio thread. It wakes when a stream starts and every
// few milliseconds while any plays; streams nobody holds any more are let go.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioStream.h"

namespace bd {

class AudioStreamer {
public:
    AudioStreamer() = default;
    // Stops the thread.
    ~AudioStreamer();
    AudioStreamer(const AudioStreamer&) = delete;
    AudioStreamer& operator=(const AudioStreamer&) = delete;

    // Starts filling `stream`; the thread starts with the first stream.
    void add(const std::shared_ptr<AudioStream>& stream);
    // Fills every stream now on the calling thread (tests, and tools that mix by hand).
    void fillNow();

private:
    void work();
    // The streams still held by someone, dropping the others.
    std::vector<std::shared_ptr<AudioStream>> live();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::weak_ptr<AudioStream>> streams_;
    bool stopping_ = false;
    bool kicked_ = false;  // a stream was added since the last round
    std::thread worker_;
};

}  // namespace bd
