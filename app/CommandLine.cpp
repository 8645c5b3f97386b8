// Command-line options of the game.
#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {
// A single table drives both parsing and help. parseCommandLine looks each word up by exact name,
// takes the following word as its value when the entry names an argument, and lets the entry's
// apply function write into the caller's Options; usage prints the same entries in table order.
// Numeric options go through toInt, which leaves its output untouched unless the whole text is a
// number within the inclusive limits. Whether options make sense together is not checked here.
bool toInt(const std::string& s, int& out, int lo, int hi) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Overflow and empty text set ec. The pointer test refuses trailing text: "60fps" parses as 60
    // but stops at the f, so it fails.
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}
}  // namespace

std::vector<OptionSpec> optionTable() {
    // In the flag entries the assignment is also the result: it sets the field and returns true,
    // so a flag cannot fail.
    return {
        {"--help", "", "show this help", [](Options& o, const std::string&) { return o.help = true; }},
        {"--headless", "", "run without a window (simulated clock, no drawing)",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--frames", "N", "quit after N frames",
         [](Options& o, const std::string& a) { return toInt(a, o.frames, 0, 100000000); }},
        {"--screenshot", "FILE", "render, save a PNG after the frames (default 60) and quit; needs no display",
         [](Options& o, const std::string& a) {
             o.screenshot = a;
             // Empty text is refused because main reads an empty screenshot field as no screenshot
             // asked for.
             return !a.empty();
         }},
        {"--size", "WxH", "window size in pixels (default 1280x720)",
         [](Options& o, const std::string& a) {
             // "1280x720" splits at index 4 into 1280 and 720. With "800x600x2" the height text is
             // "600x2", which toInt refuses.
             auto x = a.find('x');
             if (x == std::string::npos) return false;
             return toInt(a.substr(0, x), o.width, 64, 16384) && toInt(a.substr(x + 1), o.height, 64, 16384);
         }},
        {"--fullscreen", "", "start in full screen (F11 toggles)",
         [](Options& o, const std::string&) { return o.fullscreen = true; }},
        {"--data-dir", "DIR", "folder for the saved progress, the log and screenshots",
         [](Options& o, const std::string& a) {
             o.dataDir = a;
             return !a.empty();
         }},
        {"--quality", "LEVEL", "graphics level low, medium or high (kept for later starts)",
         [](Options& o, const std::string& a) {
             // The position in this list is the level stored, so "medium" gives 1; the order must
             // match the numbering in Options.
             const char* names[] = {"low", "medium", "high"};
             for (int i = 0; i < 3; ++i)
                 if (a == names[i]) o.quality = i;
             return o.quality >= 0;
         }},
        {"--scene", "N", "scene to start in: 0 menu (default), 1 driving, 2 test track",
         [](Options& o, const std::string& a) { return toInt(a, o.scene, 0, 1000); }},
        {"--routes", "", "print every route: start, sections, terminal, length, stops, checkpoints, gas",
         [](Options& o, const std::string&) { return o.routes = true; }},
        {"--lap", "", "drive one scripted lap of the test track headless and print how it went",
         [](Options& o, const std::string&) { return o.lap = true; }},
        {"--drive", "CODE", "start the driving scene on route CODE (as picked in the menu); 'all' drives every route",
         [](Options& o, const std::string& a) {
             // The code is stored without checking that such a route exists; only empty text is
             // refused, since main takes that as no drive.
             o.drive = a;
             return !a.empty();
         }},
        {"--night", "", "with --drive: drive by night", [](Options& o, const std::string&) { return o.night = true; }},
        {"--autopilot", "", "with --drive: the bus drives itself (touch a pedal or the wheel to take over)",
         [](Options& o, const std::string&) { return o.autopilot = true; }},
        {"--time-limit", "S", "with --drive: end the drive after S seconds of game time (default 1800)",
         [](Options& o, const std::string& a) { return toInt(a, o.timeLimit, 1, 1000000); }},
        {"--shots", "DIR", "with --drive --autopilot in a window: screenshots at a stop, a filling station, the terminal\n                        and of the bus, cockpit, traffic, coast, hills and towns on the way",
         [](Options& o, const std::string& a) {
             o.shots = a;
             return !a.empty();
         }},
    };
}

// Stops at the first problem, leaving in out whatever earlier options had set. When an option is
// repeated, its apply function runs each time, so a later --frames replaces an earlier one.
bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    auto table = optionTable();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        const OptionSpec* option = nullptr;
        // Iterating by reference matters: the pointer kept here refers to an element of table,
        // which outlives the loop.
        for (const auto& s : table)
            if (s.name == arg) option = &s;
        if (!option) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        std::string value;
        if (!option->argument.empty()) {
            if (i + 1 >= argc) {
                error = arg + " needs " + option->argument;
                return false;
            }
            // The next word is taken whatever it looks like, and the increment keeps it from being
            // read as an option. So "--frames --help" reports a bad value for --frames rather than
            // showing the help.
            value = argv[++i];
        }
        if (!option->apply(out, value)) {
            error = "bad value '" + value + "' for " + arg;
            return false;
        }
    }
    return true;
}

std::string usage() {
    std::string text = "usage: busdrive [options]\n\n";
    for (const auto& s : optionTable()) {
        std::string left = "  " + s.name + (s.argument.empty() ? "" : " " + s.argument);
        // Pads short entries so that the help starts in column 24: "  --frames N" has 12
        // characters and gets 12 spaces. Longer text is never cut. The line break inside the
        // --shots help is indented for this column.
        if (left.size() < 24) left.resize(24, ' ');
        text += left + s.help + "\n";
    }
    text += "\nIn the game: F1 or H shows the controls, F11 full screen, F12 screenshot into the data folder.\n";
    return text;
}

}  // namespace app
