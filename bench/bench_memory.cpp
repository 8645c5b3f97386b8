// The game's own memory: the peak resident size of a run through the menu, a load from the menu to
// the drive and a minute of driving, less the peak of a bare SDL window with an OpenGL 3.3 context
// made first in the same process (what any GL program costs on this driver). Also the resident size
// of the offscreen menu after 120 and 240 frames, which stays flat when frames do not pile up.
// Run pinned to two cores as CI has them: LP_NUM_THREADS=2 taskset -c 0,1 bench_memory
#include <malloc.h>
#include <unistd.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/gl/Window.h"
#include "platform/render/QualitySettings.h"
#include "progress/ProgressKeys.h"
#include "scenes/SceneList.h"
#include "scenes/island/IslandCache.h"

namespace {

// A field of /proc/self/status ("VmHWM", "VmRSS") in MiB.
double statusMiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    std::string want = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.rfind(want, 0) == 0) return std::strtod(line.c_str() + want.size(), nullptr) / 1024.0;
    return 0;
}

// Peak of a bare window and context that clears and swaps a few frames, MiB.
double bareContextPeak() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_memory: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1280, 720, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) {
        std::fprintf(stderr, "bench_memory: %s\n", SDL_GetError());
        std::exit(1);
    }
    for (int i = 0; i < 30; ++i) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(w);
    }
    glFinish();
    const double resident = statusMiB("VmRSS"), files = statusMiB("RssFile");
    double peak = statusMiB("VmHWM");
    std::printf("%-44s %8.1f  (of it mapped files %.1f: the libraries' code)\n", "bare SDL+GL context, resident",
                resident, files);
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return peak;
}

// Bytes the program holds from the allocator, MiB: the blocks in use in every arena and the large
// blocks mapped on their own (a texture's or a batch's storage in the driver, the glyph atlas);
// the arenas' figure alone leaves those out, and then moves as blocks cross the allocator's mmap
// threshold rather than as the program's use does.
double heapMiB() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}
// Freed bytes the allocator keeps in its arenas for later use (resident where touched), MiB.
double keptFreeMiB() { return double(mallinfo2().fordblks) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
    int quality = argc > 1 ? std::atoi(argv[1]) : 1;
    std::printf("bench_memory: quality %d, MiB\n", quality);
    double bare = bareContextPeak();

    auto dir = std::filesystem::temp_directory_path() / ("busdrive-bench-memory-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bd::EngineConfig config;
    config.dataDir = dir.string();
    config.headless = false;
    config.echoLog = false;
    auto engine = std::make_unique<bd::Engine>(config);
    bd::WindowConfig wc;
    wc.offscreen = true;
    std::string error;
    auto opened = bd::Window::open(*engine, wc, error);
    if (!opened) {
        std::fprintf(stderr, "bench_memory: %s\n", error.c_str());
        return 1;
    }
    engine->installService(std::move(opened));
    // Kept in the store as the player's choice, so the first-start measurement leaves it alone.
    engine->service<bd::QualitySettings>().keepIn(progress::keys::settingsQuality.name);
    engine->service<bd::QualitySettings>().setLevel(quality);
    scenes::registerScenes(engine->scenes());
    progress::set(engine->prefs(), progress::keys::routeName, "r2g");
    progress::set(engine->prefs(), progress::keys::daytext, 1);

    std::printf("%-44s %8.1f\n", "bare SDL+GL context, peak", bare);
    std::printf("%-44s %8.1f\n", "game window open (fonts, programs)", statusMiB("VmRSS"));
    engine->loadSceneNow(scenes::kMenuScene);
    std::printf("%-44s %8.1f\n", "menu built", statusMiB("VmRSS"));
    // Frames without waiting for the driver, as a screenshot run makes them.
    for (int i = 1; i <= 240; ++i) {
        engine->frame(1.0 / 60.0);
        if (i == 1) std::printf("%-44s %8.1f\n", "menu, after its first frame", statusMiB("VmRSS"));
        if (i == 120 || i == 240)
            std::printf("%-44s %8.1f\n", ("menu, resident after " + std::to_string(i) + " frames").c_str(),
                        statusMiB("VmRSS"));
    }
    auto load = engine->service<bd::SceneLoader>().loadAsync(scenes::kDrivingScene);
    // The build on the loader's thread, then the first driving frame (batches and uploads).
    engine->service<bd::SceneLoader>().waitForBuilds();
    std::printf("%-44s %8.1f  (heap in use %.1f)\n", "drive built, before its first frame", statusMiB("VmRSS"),
                heapMiB());
    while (!load->isDone()) engine->frame(1.0 / 60.0);
    engine->frame(1.0 / 60.0);
    // Without the island (no game data found next to the program) the figure would be far too low.
    std::string islandError;
    if (!scenes::loadedIsland(&islandError)) {
        std::fprintf(stderr, "bench_memory: the island did not load (%s); nothing measured\n", islandError.c_str());
        return 1;
    }
    std::printf("%-44s %8.1f  (peak so far %.1f, heap in use %.1f)\n", "after the first driving frame",
                statusMiB("VmRSS"), statusMiB("VmHWM"), heapMiB());
    for (int i = 0; i < 600; ++i) engine->frame(1.0 / 60.0);
    double peak = statusMiB("VmHWM");
    std::printf("%-44s %8.1f  (heap in use %.1f, freed and kept %.1f)\n", "driving, resident after 600 frames",
                statusMiB("VmRSS"), heapMiB(), keptFreeMiB());
    // Mapped files are mostly the code of LLVM, which llvmpipe pages in as it compiles the shaders.
    std::printf("%-44s %8.1f  (anonymous %.1f)\n", "  of it mapped files (libraries' code)", statusMiB("RssFile"),
                statusMiB("RssAnon"));
    std::printf("%-44s %8.1f\n", "peak of the whole run", peak);
    std::printf("%-44s %8.1f   (goal <= 100)\n", "the game's own peak (run less bare context)", peak - bare);
    return 0;
}
