// Worker-thread scene builds and their activation at the frame boundary.
#include "platform/app/SceneLoader.h"

#include <algorithm>
#include <exception>

#include "platform/app/LoadProgress.h"
#include "platform/core/Engine.h"

namespace bd {

float SceneLoad::progress() const {
    if (done_) return failed_ ? 0.0f : 1.0f;
    if (built_) return 0.9f;
    return builderProgress_ ? 0.9f * builderProgress_->fraction() : 0.0f;
}

SceneLoader::~SceneLoader() {
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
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
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& job = **it;
        if (!job.load->built_) {
            ++it;
            continue;
        }
        if (job.worker.joinable()) job.worker.join();
        if (job.load->failed_) {
            engine.log().error("scene " + std::to_string(job.load->index()) + " failed to build: " + job.load->failure_ +
                               "; staying in scene '" + engine.scene().name() + "'");
        } else {
            engine.setCurrentSceneIndex(job.load->index());
            engine.requestScene(std::move(job.scene));
        }
        job.load->builderProgress_ = nullptr;  // the scene is handed on; the handle must not look into it
        job.load->done_ = true;
        it = jobs_.erase(it);
    }
}

}  // namespace bd
