// Application services: the data path, opening a web page in the browser, opening a folder in the
// file manager, and quitting.
//
// Web addresses must be http or https; nothing goes through a shell. SDL's open call reports
// success even when the desktop has no opener, so we look for xdg-open on PATH first and log a line
// when there is none. Headless runs open nothing. Tests may put their own launcher in.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Services.h"

namespace bd {

class Engine;

class AppServices : public EngineService {
public:
    // Hands a checked URL (http, https or file) to the desktop; true when it was handed on.
    using Launcher = std::function<bool(const std::string& url)>;

    // Services of `engine`, opening through SDL and xdg-open.
    explicit AppServices(Engine& engine);

    // The folder for the player's files (the store, the log, songs), without a trailing slash.
    const std::string& dataPath() const;
    // Opens an http or https address in the browser; anything else is refused with a log line.
    bool openURL(const std::string& url);
    // Opens an existing folder in the file manager; false with a log line otherwise.
    bool openFolder(const std::string& path);
    // Ends the main loop after this frame.
    void quit();
    // Replaces the way URLs reach the desktop (tests; other platforms).
    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }

    // True for an http or https address with a host and only printable characters, no spaces.
    static bool isWebUrl(const std::string& url);
    // A file:// URL for an absolute path, percent-encoded.
    static std::string fileUrl(const std::string& absolutePath);
    // True when an executable called `program` is on PATH.
    static bool onPath(const std::string& program);

private:
    bool desktopOpen(const std::string& url);
    Engine& engine_;
    Launcher launcher_;
};

}  // namespace bd
