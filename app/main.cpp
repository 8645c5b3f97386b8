// busdrive: command line, then a window or a headless run of the first scene.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessRunner.h"

int main(int argc, char** argv) {
    std::string dataDir;
    int frames = 600;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--data-dir") && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (!std::strcmp(argv[i], "--help")) {
            std::puts("usage: busdrive [--data-dir DIR] [--frames N]");
            return 0;
        }
    }
    bd::EngineConfig config;
    config.dataDir = dataDir;
    bd::Engine engine(config);
    engine.log().line("busdrive: no window yet; running a short headless demo");
    bd::HeadlessRunner(engine).run(frames);
    engine.log().line("busdrive: demo finished after " + std::to_string(frames) + " frames");
    return 0;
}
