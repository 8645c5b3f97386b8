// The game's command line: a table of options, each with its help line and what it sets, so a
// new option is one more entry in the table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    // No window, no GL: frames run on a simulated clock.
    bool headless = false;
    bool fullscreen = false;
    // Frames to run before quitting; -1 runs until the window closes.
    int frames = -1;
    // Render and save a PNG after the frames (works with no display).
    std::string screenshot;
    std::string dataDir;
    int width = 1280;
    int height = 720;
    // Graphics level from --quality (0 low, 1 medium, 2 high); -1 keeps the stored one.
    int quality = -1;
    // Scene index to start in.
    int scene = 0;
    // Print the route table of the island and quit.
    bool routes = false;
    // Drive one scripted lap of the test track headless, printing speed, distance and position.
    bool lap = false;
    // Start the driving scene on this menu route code ("all": every route, headless).
    std::string drive;
    // With --drive: by night, and with the autopilot driving.
    bool night = false;
    bool autopilot = false;
    // With --drive: longest drive, seconds of game time.
    int timeLimit = 1800;
    // With --drive in a window: folder for screenshots at a stop, a filling station, the terminal and
    // the sights of the way (scenes/driving/ShotMoments).
    std::string shots;
};

struct OptionSpec {
    std::string name;      // "--frames"
    std::string argument;  // "N", empty for a flag
    std::string help;
    // Applies the option's argument (empty for a flag); false when the argument is not valid.
    std::function<bool(Options&, const std::string&)> apply;
};

// Every option the game takes.
std::vector<OptionSpec> optionTable();
// Parses argv; on a bad or unknown argument returns false with `error` naming it.
bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error);
// The --help text.
std::string usage();

}  // namespace app
