// What the player sees, timed at 1280x720 on the offscreen driver for each quality level: the island
// driving scene on the coast (Colombo) and in the hills (Badulla), by day and by night with the head
// lamps on (all with normal traffic; the coast by day also with none and heavy), the menu with its
// garage backdrop, and a load from the menu to the drive as the Start button starts it (time to the
// first driving frame, the longest menu frame while the drive builds, the longest frame after it),
// once with every cache folder empty (the island's, the glyphs', Mesa's compiled programs) as on
// the game's first run ever, once with only Mesa's kept, and once with what they all kept.
// Each row prints the frame time median and 99th percentile, the processor time of all the
// process's threads per frame (the renderer's threads included; it stays put when other work shares
// the machine), and the draw calls and triangles of a frame. The "no interface" rows draw the same
// frames without the interface, so the difference is what the interface costs.
// BENCH_PASSES=1 prints under each scene row its last frame's draws and triangles by pass.
// Run pinned to two cores as CI has them: LP_NUM_THREADS=2 taskset -c 0,1 bench_render [words]
// Instruction counts of the measured frames alone (all threads, the driver's included):
//   BENCH_FRAMES=20 valgrind --tool=callgrind --separate-threads=no --instr-atstart=no bench_render --row N Q
// BENCH_FRAMES sets how many frames a scene row measures; a load row's n-th frame after the first
// driving frame alone: BENCH_TRACE_AFTER=n valgrind --tool=callgrind ... bench_render --row 8 Q
// BENCH_SLOW=n prints under each scene row its n slowest measured frames (and under a load row the
// n slowest after the first driving frame) with what each did: processor time of all threads and
// of the main one, the world's and the interface's drawing, the wait for the driver to finish,
// page faults, programs built, meshes and textures uploaded, static batch cells built, glyphs
// rendered, vehicles on the road; and a line of the medians of the measured frames to set them by.
#include <unistd.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include "driving/BusControls.h"
#include "driving/TrafficSpawner.h"
#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/gl/SceneRenderer.h"
#include "platform/gl/Window.h"
#include "platform/gl/WorkCounters.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "route/menuclk.h"
#include "scenes/SceneList.h"
#include "scenes/driving/DriveRun.h"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 240;
// BENCH_FRAMES=n times n frames instead, after BENCH_WARMUP=n warm-up frames (fewer for a run under
// callgrind: two runs that differ only in BENCH_FRAMES give the instructions of those frames).
int countFrom(const char* variable, int otherwise) {
    const char* n = std::getenv(variable);
    return n && std::atoi(n) > 0 ? std::atoi(n) : otherwise;
}
int measuredFrames() { return countFrom("BENCH_FRAMES", kMeasuredFrames); }
int warmUpFrames() { return countFrom("BENCH_WARMUP", kWarmUpFrames); }
// Frames timed after the first driving frame of a load.
constexpr int kFramesAfterLoad = 60;

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Processor time of every thread of the process so far, milliseconds.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size() - 1) + 0.5))];
}

// What one frame did, for BENCH_SLOW.
struct FrameWork {
    int index = 0;  // 1 for the first frame of its run
    double wall = 0, cpu = 0, mainCpu = 0, finish = 0;
    long faults = 0;
    int traffic = -1;
    int draws = 0;
    std::size_t triangles = 0;
    bd::gl::WorkCounters work;  // this frame's share of the tallies
};

// Processor time of the calling thread so far, milliseconds.
double threadCpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

long faultsNow() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
}

bd::gl::WorkCounters minus(const bd::gl::WorkCounters& a, const bd::gl::WorkCounters& b) {
    bd::gl::WorkCounters d;
    d.programsBuilt = a.programsBuilt - b.programsBuilt;
    d.programMs = a.programMs - b.programMs;
    d.meshUploads = a.meshUploads - b.meshUploads;
    d.meshBytes = a.meshBytes - b.meshBytes;
    d.uploadMs = a.uploadMs - b.uploadMs;
    d.textureUploads = a.textureUploads - b.textureUploads;
    d.batchUpdates = a.batchUpdates - b.batchUpdates;
    d.batchCellsBuilt = a.batchCellsBuilt - b.batchCellsBuilt;
    d.batchMs = a.batchMs - b.batchMs;
    d.glyphsRendered = a.glyphsRendered - b.glyphsRendered;
    d.worldMs = a.worldMs - b.worldMs;
    d.interfaceMs = a.interfaceMs - b.interfaceMs;
    return d;
}

std::string describe(const FrameWork& w, const char* label) {
    const bd::gl::WorkCounters& k = w.work;
    char line[400];
    std::snprintf(line, sizeof line,
                  "    %-10s %6.1f ms: cpu %5.1f, main %5.1f, world %5.1f, ui %4.1f, finish %5.1f, faults %5ld, "
                  "programs %d (%.1f ms), meshes %d (%zu kB, %.1f ms), textures %d, cells %d (%.1f ms), glyphs %d, "
                  "traffic %d, draws %d, triangles %zu",
                  label, w.wall, w.cpu, w.mainCpu, k.worldMs, k.interfaceMs, w.finish, w.faults, k.programsBuilt,
                  k.programMs, k.meshUploads, k.meshBytes / 1024, k.uploadMs, k.textureUploads, k.batchCellsBuilt,
                  k.batchMs, k.glyphsRendered, w.traffic, w.draws, w.triangles);
    return line;
}

// The `n` slowest of `frames` by wall time, then the medians of every column.
std::string slowest(std::vector<FrameWork> frames, int n, const char* what) {
    if (frames.empty() || n <= 0) return "";
    std::string out = std::string("    slowest frames ") + what + " (frame number, then what it did):\n";
    std::vector<FrameWork> byTime = frames;
    std::sort(byTime.begin(), byTime.end(), [](const FrameWork& a, const FrameWork& b) { return a.wall > b.wall; });
    for (int i = 0; i < n && i < int(byTime.size()); ++i)
        out += describe(byTime[std::size_t(i)], ("#" + std::to_string(byTime[std::size_t(i)].index)).c_str()) + "\n";
    auto median = [&](auto field) {
        std::vector<double> v;
        for (const FrameWork& f : frames) v.push_back(double(field(f)));
        return percentile(v, 0.5);
    };
    FrameWork m;
    m.wall = median([](const FrameWork& f) { return f.wall; });
    m.cpu = median([](const FrameWork& f) { return f.cpu; });
    m.mainCpu = median([](const FrameWork& f) { return f.mainCpu; });
    m.finish = median([](const FrameWork& f) { return f.finish; });
    m.faults = long(median([](const FrameWork& f) { return f.faults; }));
    m.traffic = int(median([](const FrameWork& f) { return f.traffic; }));
    m.draws = int(median([](const FrameWork& f) { return f.draws; }));
    m.triangles = std::size_t(median([](const FrameWork& f) { return f.triangles; }));
    m.work.worldMs = median([](const FrameWork& f) { return f.work.worldMs; });
    m.work.interfaceMs = median([](const FrameWork& f) { return f.work.interfaceMs; });
    return out + describe(m, "median") + "\n";
}

int slowFramesWanted() { return countFrom("BENCH_SLOW", 0); }

enum class Place { None, Coast, Hills, Menu, Start };

struct Case {
    std::string name;
    Place place;
    bool night = false;
    bool load = false;
    // Traffic density (0 off .. 3 heavy); the driving rows run with the game's normal traffic.
    int traffic = 2;
    // False draws the frame without the interface, to show what the interface costs on top.
    bool interface = true;
    // A driver who has driven before: the menu shows the town list instead of the welcome notice.
    bool driven = false;
    // The bus on its way (the autopilot drives it out of the stand and along the route), so the
    // island goes by: what is built or sent as the bus moves is timed too.
    bool moving = false;
};

// One engine with an offscreen window at `quality`, the profile set for `c`.
struct Stage {
    std::filesystem::path dir;
    std::unique_ptr<bd::Engine> engine;
    bd::Window* window = nullptr;

    ~Stage() {
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Stage(const Case& c, int quality) {
        dir = std::filesystem::temp_directory_path() / ("busdrive-bench-render-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        bd::EngineConfig config;
        config.dataDir = dir.string();
        config.headless = false;
        config.echoLog = false;
        engine = std::make_unique<bd::Engine>(config);
        bd::WindowConfig wc;
        wc.offscreen = true;
        wc.controls = busControls();
        std::string error;
        auto opened = bd::Window::open(*engine, wc, error);
        if (!opened) {
            std::fprintf(stderr, "bench_render: %s\n", error.c_str());
            std::exit(1);
        }
        window = &engine->installService(std::move(opened));
        // Kept in the store as the player's choice, so the first-start measurement leaves it alone.
        engine->service<bd::QualitySettings>().keepIn(progress::keys::settingsQuality.name);
        engine->service<bd::QualitySettings>().setLevel(quality);
        scenes::registerScenes(engine->scenes());
        using namespace progress;
        set(engine->prefs(), keys::routeName, c.place == Place::Hills ? "r320n" : "r2g");
        set(engine->prefs(), keys::daytext, c.night ? 2 : 1);
        set(engine->prefs(), keys::trafficDensity, c.traffic);
        if (c.driven) set(engine->prefs(), keys::fuelcoun, 20.0f);
    }
    // One frame, waited for until the driver has finished it; milliseconds. With BENCH_SLOW set,
    // what it did goes to `frames`.
    double frame() {
        const bool keep = slowFramesWanted() > 0;
        const bd::gl::WorkCounters before = bd::gl::workCounters();
        const double cpu0 = keep ? cpuNow() : 0, main0 = keep ? threadCpuNow() : 0;
        const long faults0 = keep ? faultsNow() : 0;
        auto t0 = Clock::now();
        engine->frame(1.0 / 60.0);
        auto t1 = Clock::now();
        window->waitForGpu();
        const double ms = msSince(t0);
        if (keep) {
            FrameWork w;
            w.index = int(frames.size()) + 1;
            w.wall = ms;
            w.cpu = cpuNow() - cpu0;
            w.mainCpu = threadCpuNow() - main0;
            w.finish = msSince(t1);
            w.faults = faultsNow() - faults0;
            if (auto* spawner = engine->scene().findFirstActive<TrafficSpawner>()) w.traffic = spawner->activeCount();
            w.work = minus(bd::gl::workCounters(), before);
            w.draws = window->lastDrawCalls();
            w.triangles = window->lastTriangles();
            frames.push_back(w);
        }
        return ms;
    }
    std::vector<FrameWork> frames;
};

struct Row {
    double median = 0, p99 = 0, cpu = 0;
    int draws = 0;
    std::size_t triangles = 0;
    std::string note;
    // The last frame's draws and triangles by pass (printed under the row with BENCH_PASSES=1).
    std::string passes;
    // With BENCH_SLOW: the slowest frames and what they did.
    std::string slow;
};

// "pass draws/triangles" for every pass that drew, then the interface's draws.
std::string passBreakdown(const bd::Window& window) {
    const bd::gl::FrameStats& st = window.lastWorldStats();
    std::string out;
    for (int p = 0; p < bd::gl::kPassCount; ++p) {
        if (!st.passDraws[std::size_t(p)]) continue;
        char part[80];
        std::snprintf(part, sizeof part, "%s %d/%zu, ", bd::gl::passName(bd::gl::Pass(p)), st.passDraws[std::size_t(p)],
                      st.passTriangles[std::size_t(p)]);
        out += part;
    }
    return out + "ui " + std::to_string(window.lastUiDrawCalls());
}

Row measureScene(const Case& c, int quality) {
    Stage s(c, quality);
    s.window->setInterfaceDrawn(c.interface);
    std::unique_ptr<scenes::DriveSession> drive;
    if (c.moving) {
        scenes::DriveOptions options;
        options.code = c.place == Place::Hills ? "r320n" : "r2g";
        options.night = c.night;
        options.autopilot = true;
        drive = std::make_unique<scenes::DriveSession>(*s.engine, options);
        if (!drive->start()) {
            std::fprintf(stderr, "bench_render: the drive did not start\n");
            std::exit(1);
        }
    } else if (c.place != Place::None) {
        s.engine->loadSceneNow(c.place == Place::Menu ? scenes::kMenuScene : scenes::kDrivingScene);
    }
    for (int i = 0; i < warmUpFrames(); ++i) {
        s.frame();
        // The lamps go on once the scene has started, as the player would switch them.
        if (i == 2 && c.night) s.window->presser().inputDown(s.engine->scene(), "L");
        if (i == 3 && c.night) s.window->presser().inputUp(s.engine->scene(), "L");
    }
    std::vector<double> ms;
    const int frames = measuredFrames();
    double cpu0 = cpuNow();
    // Under callgrind started with --instr-atstart=no, only these frames are counted.
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) ms.push_back(s.frame());
    CALLGRIND_STOP_INSTRUMENTATION;
    // BENCH_SHOTS=folder keeps a picture of each row's last frame, to look at what was timed.
    if (const char* shots = std::getenv("BENCH_SHOTS")) {
        std::string file = c.name + "-" + std::to_string(quality) + ".png";
        std::replace(file.begin(), file.end(), ' ', '-');
        s.window->requestScreenshot(std::string(shots) + "/" + file);
        s.engine->frame(1.0 / 60.0);
        s.window->finishScreenshots();
    }
    Row r;
    r.cpu = (cpuNow() - cpu0) / frames;
    r.median = percentile(ms, 0.5);
    r.p99 = percentile(ms, 0.99);
    r.draws = s.window->lastDrawCalls();
    r.triangles = s.window->lastTriangles();
    r.passes = passBreakdown(*s.window);
    if (!s.frames.empty()) {
        const std::vector<FrameWork> measured(s.frames.end() - frames, s.frames.end());
        r.slow = slowest(measured, slowFramesWanted(), "of those measured (after the warm-up)");
    }
    return r;
}

// Menu to drive as the Start button does it: the menu's loader shows the loading panel and the
// drive builds in the background while the menu goes on drawing; timed from the start of the load
// to the end of the first driving frame.
Row measureLoad(const Case& c, int quality) {
    Stage s(c, quality);
    s.engine->loadSceneNow(scenes::kMenuScene);
    for (int i = 0; i < kWarmUpFrames; ++i) s.frame();
    menuclk* loader = s.engine->scene().findFirstActive<menuclk>();
    if (!loader) {
        std::fprintf(stderr, "bench_render: the menu has no loader\n");
        std::exit(1);
    }
    const bd::Scene* menu = &s.engine->scene();
    auto t0 = Clock::now();
    double cpu0 = cpuNow();
    loader->loadlevel(scenes::kDrivingScene);
    double longestWhileLoading = 0, firstFrame = 0, toFirst = 0;
    Row r;
    int framesWhileLoading = 0;
    // The frame that activates the drive also draws its first picture.
    while (&s.engine->scene() == menu) {
        double ms = s.frame();
        if (&s.engine->scene() != menu) {
            firstFrame = ms;
            toFirst = msSince(t0);
        } else {
            longestWhileLoading = std::max(longestWhileLoading, ms);
            ++framesWhileLoading;
            if (msSince(t0) > 120e3) {
                std::fprintf(stderr, "bench_render: the drive did not load in two minutes\n");
                std::exit(1);
            }
        }
    }
    double cpuLoad = cpuNow() - cpu0;
    std::vector<double> after;
    const std::size_t firstDriving = s.frames.size();
    // Under callgrind started with --instr-atstart=no, BENCH_TRACE_AFTER=n counts only the n-th frame
    // after the first driving frame.
    const int traced = countFrom("BENCH_TRACE_AFTER", 0);
    for (int i = 0; i < kFramesAfterLoad; ++i) {
        if (i + 1 == traced) CALLGRIND_START_INSTRUMENTATION;
        after.push_back(s.frame());
        if (i + 1 == traced) CALLGRIND_STOP_INSTRUMENTATION;
    }
    if (!s.frames.empty()) {
        std::vector<FrameWork> afterLoad(s.frames.begin() + std::ptrdiff_t(firstDriving), s.frames.end());
        for (FrameWork& w : afterLoad) w.index -= int(firstDriving);
        r.slow = describe(s.frames[firstDriving - 1], "first") + "\n" +
                 slowest(afterLoad, slowFramesWanted(), "after the first driving frame");
    }
    r.median = toFirst;
    r.p99 = *std::max_element(after.begin(), after.end());
    r.cpu = cpuLoad;
    r.draws = s.window->lastDrawCalls();
    r.triangles = s.window->lastTriangles();
    const auto longest = std::max_element(after.begin(), after.end());
    char note[200];
    std::snprintf(note, sizeof note,
                  "first frame %.0f ms, longest after it %.0f ms (frame %d after); menu frames while loading: %d, "
                  "longest %.0f ms",
                  firstFrame, *longest, int(longest - after.begin()) + 1, framesWhileLoading, longestWhileLoading);
    r.note = note;
    return r;
}

// From nothing to the first menu frame, as the game starts: the engine, the window and its
// programs, the menu's build and its first frame. Run three times against one fresh shader cache
// folder and one fresh game cache folder (glyphs, island): the first run is cold (every program
// compiled, every glyph rendered), the second warm, the third with the shader cache emptied again.
Row measureStart(const Case& c, int quality) {
    auto t0 = Clock::now();
    double cpu0 = cpuNow();
    Stage s(c, quality);
    s.engine->loadSceneNow(scenes::kMenuScene);
    s.frame();
    Row r;
    r.median = msSince(t0);
    r.cpu = cpuNow() - cpu0;
    r.draws = s.window->lastDrawCalls();
    r.triangles = s.window->lastTriangles();
    return r;
}

// Prints one row, measured in this process.
void printRow(const Case& c, int quality) {
    const char* levels[] = {"Low", "Medium", "High"};
    std::string name = c.name + " (" + levels[quality] + ")";
    Row r = c.place == Place::Start ? measureStart(c, quality)
            : c.load                ? measureLoad(c, quality)
                                    : measureScene(c, quality);
    bool timing = c.load || c.place == Place::Start;
    std::printf("%-30s %9.1f %9.1f %8.1f %8.2f %7d %10zu %s\n", name.c_str(), r.median, r.p99,
                timing ? 0.0 : 1000.0 / r.median, r.cpu, r.draws, r.triangles, r.note.c_str());
    if (std::getenv("BENCH_PASSES") && !r.passes.empty()) std::printf("    draws/triangles by pass: %s\n", r.passes.c_str());
    if (!r.slow.empty()) std::printf("%s", r.slow.c_str());
    std::fflush(stdout);
}

// True when every comma-separated word of `filter` is in `name`.
bool matches(const std::string& name, const std::string& filter) {
    for (std::size_t p = 0; p <= filter.size();) {
        std::size_t e = std::min(filter.find(',', p), filter.size());
        if (name.find(filter.substr(p, e - p)) == std::string::npos) return false;
        p = e + 1;
    }
    return true;
}

}  // namespace

// Optional arguments pick rows by words of their name: "coast", "night", "menu", "load", "Low,menu".
// Every row runs in a process of its own, so each load starts as cold as the game's first one and
// no row inherits another's memory.
int main(int argc, char** argv) {
    const char* levels[] = {"Low", "Medium", "High"};
    const std::vector<Case> cases = {{"empty scene", Place::None},
                                     {"coast day", Place::Coast},
                                     {"coast night lamps", Place::Coast, true},
                                     {"hills day", Place::Hills},
                                     {"hills night lamps", Place::Hills, true},
                                     {"menu garage", Place::Menu},
                                     {"load menu->drive, first run ever", Place::Menu, false, true},
                                     {"load menu->drive, first run", Place::Menu, false, true},
                                     {"load menu->drive", Place::Menu, false, true},
                                     {"start->menu, first run", Place::Start},
                                     {"start->menu, warm cache", Place::Start},
                                     {"start->menu, empty shader cache", Place::Start},
                                     {"coast day traffic off", Place::Coast, false, false, 0},
                                     {"coast day traffic heavy", Place::Coast, false, false, 3},
                                     {"coast day no interface", Place::Coast, false, false, 2, false},
                                     {"menu garage no interface", Place::Menu, false, false, 2, false},
                                     {"menu garage town list", Place::Menu, false, false, 2, true, true},
                                     {"coast day on the move", Place::Coast, false, false, 2, true, false, true},
                                     {"hills day on the move", Place::Hills, false, false, 2, true, false, true},
                                     {"coast night lamps on the move", Place::Coast, true, false, 2, true, false, true},
                                     {"load menu->drive by night", Place::Menu, true, true}};
    if (argc == 4 && std::string(argv[1]) == "--row") {
        printRow(cases.at(std::size_t(std::atoi(argv[2]))), std::atoi(argv[3]));
        return 0;
    }
    std::printf(
        "bench_render: 1280x720 offscreen, %d frames after %d warm-up frames; ms are wall time, cpu is "
        "all threads\n",
        measuredFrames(), warmUpFrames());
    std::printf(
        "  (load rows: median = ms to the first driving frame, p99 = longest of the %d frames after it, "
        "cpu = ms of processor time for the whole load; start rows: median = ms from nothing to the first "
        "menu frame, cpu = its processor time)\n",
        kFramesAfterLoad);
    std::printf("%-30s %9s %9s %8s %8s %7s %10s\n", "scene", "median ms", "p99 ms", "fps", "cpu ms", "draws",
                "triangles");
    std::fflush(stdout);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto shaderCache =
        std::filesystem::temp_directory_path() / ("busdrive-bench-shaders-" + std::to_string(getpid()));
    const auto islandCache =
        std::filesystem::temp_directory_path() / ("busdrive-bench-island-" + std::to_string(getpid()));
    const auto loadShaderCache =
        std::filesystem::temp_directory_path() / ("busdrive-bench-load-shaders-" + std::to_string(getpid()));
    const auto startCache =
        std::filesystem::temp_directory_path() / ("busdrive-bench-start-" + std::to_string(getpid()));
    for (int q = 0; q < 3; ++q) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            std::string name = cases[i].name + " (" + levels[q] + ")";
            bool wanted = argc < 2;
            for (int a = 1; a < argc; ++a) wanted = wanted || matches(name, argv[a]);
            if (!wanted) continue;
            std::string command = self + " --row " + std::to_string(i) + " " + std::to_string(q);
            // Mesa keeps compiled programs in a cache folder: the start rows share a fresh one.
            // So does the game for its glyphs and the island: the start rows share a fresh one too.
            // The first run finds both empty, the warm run what it kept; the last finds the game's
            // files but no compiled programs (as after a driver update).
            if (cases[i].place == Place::Start) {
                std::error_code ignored;
                if (cases[i].name.find("empty shader") != std::string::npos)
                    std::filesystem::remove_all(shaderCache, ignored);
                command = "MESA_SHADER_CACHE_DIR=" + shaderCache.string() +
                          " BUSDRIVE_CACHE_DIR=" + startCache.string() + " " + command;
            }
            // The game keeps the built island and its glyphs in its own cache folder, and Mesa the
            // compiled programs in its: the first run ever finds both empty (the drive's programs
            // are compiled at its first frame), the first run the game's empty and Mesa's kept (a
            // first run after another game warmed the driver's cache, or after the game's files
            // went), the load after them what they kept, as a player's later starts do.
            if (cases[i].load) {
                std::error_code ignored;
                if (cases[i].name.find("first run") != std::string::npos)
                    std::filesystem::remove_all(islandCache, ignored);
                if (cases[i].name.find("first run ever") != std::string::npos)
                    std::filesystem::remove_all(loadShaderCache, ignored);
                command = "MESA_SHADER_CACHE_DIR=" + loadShaderCache.string() +
                          " BUSDRIVE_CACHE_DIR=" + islandCache.string() + " " + command;
            }
            if (std::system(command.c_str()) != 0) std::printf("%-30s failed\n", name.c_str());
            std::fflush(stdout);
        }
        std::error_code ignored;
        std::filesystem::remove_all(shaderCache, ignored);
        std::filesystem::remove_all(startCache, ignored);
    }
    std::error_code ignored;
    std::filesystem::remove_all(islandCache, ignored);
    std::filesystem::remove_all(loadShaderCache, ignored);
    return 0;
}
