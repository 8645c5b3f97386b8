// Preference store under a lock: frames of the real menu scene, headless, while another program
// holds the store file locked (10 s by default, BUSDRIVE_BENCH_LOCK_SECONDS to change), with a
// store write in every frame (the worst case; the game writes far less often). Reports the longest
// frame in wall time and in CPU time of the main thread, how long the start took, and how soon
// after the lock ends every write is acknowledged. Also the cost of one acknowledged write with
// the folder sync after each commit (as built) and without it.
#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "scenes/SceneList.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string freshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

double threadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Another process holds the file exclusively locked for `seconds`; returns once the lock is held.
pid_t lockFor(const std::string& path, double seconds) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        char c = 1;
        if (write(fds[1], &c, 1) != 1) _exit(1);
        usleep(useconds_t(seconds * 1e6));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    if (read(fds[0], &c, 1) != 1) c = 0;
    close(fds[0]);
    return pid;
}

void BM_FramesWithLockedStore(benchmark::State& state) {
    const char* env = std::getenv("BUSDRIVE_BENCH_LOCK_SECONDS");
    const double lockSeconds = env ? std::max(0.5, std::atof(env)) : 10.0;
    for (auto _ : state) {
        const std::string dir = freshDir("busdrive-bench-locked-store");
        {
            bd::Log log;
            log.setEcho(false);
            bd::PrefStore seed(dir + "/prefs.sqlite", log);
            seed.setFloat("moneycoun", 987654.0f);
        }
        const pid_t locker = lockFor(dir + "/prefs.sqlite", lockSeconds);
        const Clock::time_point lockStart = Clock::now();

        Clock::time_point t0 = Clock::now();
        bd::Engine engine(bd::EngineConfig{.dataDir = dir, .echoLog = false});
        scenes::registerScenes(engine.scenes());
        engine.loadSceneNow(scenes::kMenuScene);
        const double startMs = msSince(t0);

        double maxWall = 0, maxCpu = 0, sumWall = 0;
        int frames = 0, over50 = 0;
        float balance = 0.0f;
        while (msSince(lockStart) < lockSeconds * 1e3 + 500.0) {
            t0 = Clock::now();
            const double c0 = threadCpuMs();
            engine.prefs().setFloat("benchBalance", balance += 1.0f);
            engine.frame(1.0 / 60.0);
            const double wall = msSince(t0), cpu = threadCpuMs() - c0;
            maxWall = std::max(maxWall, wall);
            maxCpu = std::max(maxCpu, cpu);
            sumWall += wall;
            over50 += wall > 50.0;
            ++frames;
        }
        const bool lockedThroughout = engine.prefs().savedThrough() < engine.prefs().writeCount() || frames == 0;
        int status = 0;
        waitpid(locker, &status, 0);
        const Clock::time_point unlocked = Clock::now();
        const bool saved = engine.prefs().waitUntilSaved(5000);
        state.counters["start_ms"] = startMs;
        state.counters["frames"] = frames;
        state.counters["frame_mean_ms"] = frames ? sumWall / frames : 0.0;
        state.counters["frame_max_ms"] = maxWall;
        state.counters["frame_max_cpu_ms"] = maxCpu;
        state.counters["frames_over_50ms"] = over50;
        state.counters["saved_after_unlock_ms"] = saved ? msSince(unlocked) : -1.0;
        state.counters["was_locked"] = lockedThroughout ? 1 : 0;
    }
}
BENCHMARK(BM_FramesWithLockedStore)->Iterations(1)->Unit(benchmark::kMillisecond);

// One acknowledged write; arg 0 as built (folder synced after the journal is deleted), 1 without
// the folder sync (synchronous=FULL), for what the power-safe commit costs.
void BM_AcknowledgedWrite(benchmark::State& state) {
    bd::Log log;
    log.setEcho(false);
    bd::PrefStoreOptions options;
    options.testSyncFull = state.range(0) == 1;
    bd::PrefStore store(freshDir("busdrive-bench-ack-write") + "/prefs.sqlite", log, options);
    float v = 0.0f;
    for (auto _ : state) store.setFloat("moneycoun", v += 1.0f);
    state.SetLabel(state.range(0) == 0 ? "as built (EXTRA)" : "FULL");
}
BENCHMARK(BM_AcknowledgedWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
