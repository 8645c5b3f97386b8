// Background decoding queue and the checks made before a load starts.
#include "platform/audio/AudioLoader.h"

#include "platform/audio/AudioLocation.h"
#include "platform/audio/AudioStream.h"
#include "platform/core/Engine.h"

namespace bd {

// Files are opened on the caller's thread, decoded on one worker thread and handed back under one
// mutex. A request becomes a Job in queue_, the worker turns it into a Done in done_, and apply()
// moves that onto the clip. inFlight_ counts a request from queueing until apply() takes its
// result. The worker leaves the clip's state alone, so it changes only in request() and apply().
AudioLoader::AudioLoader(Engine&) {}

AudioLoader::~AudioLoader() {
    {
        // Setting the flag under the mutex keeps the worker from missing it between testing its
        // wait condition and going to sleep, which would hang the join below. A decode already
        // running is finished first.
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
    auto file = AudioFile::open(path, req->error);
    if (!file) return req;
    req->clip = std::make_shared<AudioClip>(location);
    req->clip->markLoading();
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Job{std::move(file), req->clip, streamBytes_});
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
        Done d = load(job);
        {
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(d));
        }
        idle_.notify_all();
    }
}

AudioLoader::Done AudioLoader::load(Job& job) {
    Done d;
    d.clip = std::move(job.clip);
    std::size_t bytesPerFrame = 0;
    std::int64_t frames = -1;
    {
        AudioDecoder probe(job.file);
        if (!probe.ok()) {
            d.error = probe.error();
            return d;
        }
        bytesPerFrame = std::size_t(probe.channels()) * sizeof(float);
        frames = probe.framesHint();
        // An unknown length (negative hint) counts as long. With the default limit of 2097152
        // bytes, stereo floats take 8 bytes a frame, so 262144 frames are still decoded whole and
        // 262145 are streamed.
        const bool stream = frames < 0 || std::size_t(frames) * bytesPerFrame > job.streamBytes;
        if (stream) {
            // A long song: check that its start decodes, then let each playback stream it.
            std::vector<float> first(AudioStream::kBlockFrames * std::size_t(probe.channels()));
            if (probe.read(first.data(), AudioStream::kBlockFrames) == 0) {
                d.error =
                    probe.error().empty() ? "cannot decode '" + job.file->path() + "': no audio data" : probe.error();
                return d;
            }
            d.ok = true;
            d.stream = job.file;
            d.audio.channels = probe.channels();
            d.audio.sampleRate = probe.sampleRate();
            // An unknown length is passed on as 0 frames.
            d.streamFrames = frames < 0 ? 0 : std::size_t(frames);
            return d;
        }
    }
    d.ok = decodeAudioFile(job.file, d.audio, d.error);
    return d;
}

void AudioLoader::apply() {
    std::vector<Done> finished;
    {
        std::lock_guard lock(mutex_);
        // Swapping out the whole batch keeps the lock short, and the clips are updated without
        // holding it.
        finished.swap(done_);
        inFlight_ -= finished.size();
    }
    for (Done& d : finished) {
        if (d.ok && d.stream) {
            d.clip->finishStreaming(std::move(d.stream), d.audio.channels, d.audio.sampleRate, d.streamFrames);
        } else if (d.ok) {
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
        // An empty queue is not enough, since the job being decoded is in neither container: with
        // 3 in flight and 2 done, this still waits.
        idle_.wait(lock, [&] { return queue_.empty() && done_.size() == inFlight_; });
    }
    apply();
}

void AudioLoader::pollBackground(Engine&) { apply(); }

}  // namespace bd
