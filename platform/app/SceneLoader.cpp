// Worker-thread scene builds and their activation at the frame boundary.
#include "platform/app/SceneLoader.h"

#include <algorithm>
#include <exception>

#include "platform/app/LoadProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace bd {

// Builds scenes on worker threads and passes the successful ones to the engine on the main thread.
// loadAsync makes the job and its handle, the worker fills the scene and sets built_ last, and
// pollBackground joins the worker, requests the scene and sets done_. progress() looks at done_
// before built_, so the latest stage wins; while building, a builder at 0.5 shows as 0.45. Warm-up
// threads run beside this and form a chain in which each joins the one before it.
float SceneLoad::progress() const {
    if (done_) return failed_ ? 0.0f : 1.0f;
    if (built_) return 0.9f;
    return builderProgress_ ? 0.9f * builderProgress_->fraction() : 0.0f;
}

// Builds must be joined before jobs_ goes: their threads use the Job and the engine's scene list,
// and destroying a joinable std::thread ends the program.
SceneLoader::~SceneLoader() {
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
    waitForWarmUps();
}

void SceneLoader::warmUp(std::function<void()> work) {
    // One after the other: the previous warm-up is waited for on the new one's thread.
    std::thread previous = warmUps_.empty() ? std::thread() : std::move(warmUps_.back());
    // The vector thus holds at most one thread, the newest. It owns the earlier one through its
    // lambda, so joining it waits for the whole chain.
    if (!warmUps_.empty()) warmUps_.pop_back();
    Log* log = &engine_.log();
    warmUps_.emplace_back([work = std::move(work), previous = std::move(previous), log]() mutable {
        if (previous.joinable()) previous.join();
        // An exception leaving a thread's function would end the program, so all are caught here.
        try {
            work();
        } catch (const std::exception& e) {
            log->warn(std::string("warm-up failed (the next load does the work instead): ") + e.what());
        } catch (...) {
            log->warn("warm-up failed (the next load does the work instead)");
        }
    });
}

void SceneLoader::setTextPreparer(TextPreparer preparer) {
    std::lock_guard lock(preparerMutex_);
    preparer_ = std::move(preparer);
}

void SceneLoader::prepareText(std::string utf8, bool bold) {
    TextPreparer preparer;
    {
        std::lock_guard lock(preparerMutex_);
        preparer = preparer_;  // a copy: the window may take it away meanwhile
    }
    // Called outside the lock, so a slow preparer holds up nobody and one that calls
    // setTextPreparer does not deadlock.
    if (preparer) preparer(std::move(utf8), bold);
}

void SceneLoader::waitForWarmUps() {
    for (auto& t : warmUps_)
        if (t.joinable()) t.join();
    warmUps_.clear();
}

SceneLoadPtr SceneLoader::loadAsync(int index) {
    SceneRegistry& list = engine_.scenes();
    if (!list.has(index)) {
        engine_.log().warn("scene index " + std::to_string(index) + " is not in the scene list; staying in scene '" +
                           engine_.scene().name() + "'");
        return nullptr;
    }
    auto job = std::make_unique<Job>();
    job->load = std::make_shared<SceneLoad>(index);
    job->scene = engine_.makeScene(list.name(index));
    // Made here on the main thread, so the builder only finds it.
    job->load->builderProgress_ = &job->scene->service<LoadProgress>();
    // The worker keeps this plain pointer. It stays valid when jobs_ grows, since the vector moves
    // the unique_ptr and not the Job.
    Job* raw = job.get();
    job->worker = std::thread([raw, &list] {
        try {
            list.build(raw->load->index(), *raw->scene);
        } catch (const std::exception& e) {
            raw->load->failure_ = e.what();
            raw->load->failed_ = true;
        } catch (...) {
            raw->load->failure_ = "unknown error";
            raw->load->failed_ = true;
        }
        // Set last, after a failure too: once the main thread sees it, the worker's writes to
        // failure_ and the scene are visible as well.
        raw->load->built_ = true;
    });
    SceneLoadPtr handle = job->load;
    jobs_.push_back(std::move(job));
    return handle;
}

void SceneLoader::waitForBuilds() {
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
}

void SceneLoader::pollBackground(Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    if (!jobs_.empty() && !engine.headless()) {
        const auto next = lastPoll_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                          std::chrono::duration<double>(kLoadingFrameSeconds));
        if (now < next) std::this_thread::sleep_until(next);
    }
    lastPoll_ = std::chrono::steady_clock::now();
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& job = **it;
        if (!job.load->built_) {
            ++it;
            continue;
        }
        if (job.worker.joinable()) job.worker.join();
        if (job.load->failed_) {
            engine.log().error("scene " + std::to_string(job.load->index()) + " failed to build: " +
                               job.load->failure_ + "; staying in scene '" + engine.scene().name() + "'");
        } else {
            engine.setCurrentSceneIndex(job.load->index());
            engine.requestScene(std::move(job.scene));
        }
        job.load->builderProgress_ = nullptr;  // the scene is handed on; the handle must not look into it
        job.load->done_ = true;
        // A failed build's scene is destroyed here with its Job.
        it = jobs_.erase(it);
    }
}

}  // namespace bd
