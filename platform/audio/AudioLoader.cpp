// Background decoding queue and the checks made before a load starts.
#include "platform/audio/AudioLoader.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/audio/AudioLocation.h"
#include "platform/core/Engine.h"

namespace bd {

AudioLoader::AudioLoader(Engine&) {}

AudioLoader::~AudioLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<AudioRequest> AudioLoader::request(const std::string& location) {
    auto req = std::make_shared<AudioRequest>();
    req->location = location;
    std::string path;
    if (!resolveAudioLocation(location, path, req->error)) return req;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        req->error = "'" + path + "' is a folder, not an audio file";
        return req;
    }
    if (!std::filesystem::exists(path, ec)) {
        req->error = "no such file: '" + path + "'";
        return req;
    }
    if (!std::ifstream(path, std::ios::binary).is_open()) {
        req->error = "cannot read '" + path + "'";
        return req;
    }
    req->clip = std::make_shared<AudioClip>(location);
    req->clip->markLoading();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{path, req->clip});
        ++inFlight_;
        if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
    return req;
}

void AudioLoader::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        Done d;
        d.clip = std::move(job.clip);
        d.ok = decodeAudioFile(job.path, d.audio, d.error);
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(d));
        }
        idle_.notify_all();
    }
}

void AudioLoader::apply() {
    std::vector<Done> finished;
    {
        std::lock_guard lock(mutex_);
        finished.swap(done_);
        inFlight_ -= finished.size();
    }
    for (Done& d : finished) {
        if (d.ok) {
            d.clip->finishLoading(std::move(d.audio.samples), d.audio.channels, d.audio.sampleRate);
        } else {
            d.clip->failLoading(d.error);
        }
    }
}

std::size_t AudioLoader::pending() const {
    std::lock_guard lock(mutex_);
    return inFlight_;
}

void AudioLoader::finishAll() {
    {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return queue_.empty() && done_.size() == inFlight_; });
    }
    apply();
}

void AudioLoader::pollBackground(Engine&) { apply(); }

}  // namespace bd
