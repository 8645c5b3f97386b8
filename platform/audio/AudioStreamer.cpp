// The filling loop: every live stream, then a short sleep.
#include "platform/audio/AudioStreamer.h"

#include <algorithm>
#include <chrono>

namespace bd {

// One worker thread goes round the registered streams, tops up their rings and sleeps on wake_ in
// between. live() copies strong references out under mutex_, so decoding runs unlocked and add()
// does not wait for it. The list itself holds weak references, so a stream nobody else holds drops
// out at the next round. Destruction sets stopping_ under the lock but joins after releasing it,
// because work() needs that lock to see the flag.
AudioStreamer::~AudioStreamer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void AudioStreamer::add(const std::shared_ptr<AudioStream>& stream) {
    {
        std::lock_guard lock(mutex_);
        streams_.push_back(stream);
        // Remembers the new stream when the worker is busy filling and the notify finds no waiter;
        // the wait's predicate then passes at once.
        kicked_ = true;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
}

std::vector<std::shared_ptr<AudioStream>> AudioStreamer::live() {
    std::vector<std::shared_ptr<AudioStream>> out;
    std::lock_guard lock(mutex_);
    streams_.erase(std::remove_if(streams_.begin(), streams_.end(),
                                  [&](const std::weak_ptr<AudioStream>& w) {
                                      auto s = w.lock();
                                      if (!s || s->doneFilling()) return true;
                                      out.push_back(std::move(s));
                                      return false;
                                  }),
                   streams_.end());
    return out;
}

void AudioStreamer::fillNow() {
    for (const auto& s : live()) s->fill();
}

void AudioStreamer::work() {
    // A ring holds about two seconds; filling every 20 ms keeps it near full with room to spare.
    constexpr auto kPeriod = std::chrono::milliseconds(20);
    for (;;) {
        for (const auto& s : live()) s->fill();
        std::unique_lock lock(mutex_);
        if (stopping_) return;
        if (streams_.empty())
            wake_.wait(lock, [&] { return stopping_ || kicked_; });
        else
            wake_.wait_for(lock, kPeriod, [&] { return stopping_ || kicked_; });
        if (stopping_) return;
        kicked_ = false;
    }
}

}  // namespace bd
