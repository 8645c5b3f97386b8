// Browser and file-manager opening through SDL, after checking the address and the opener.
#include "platform/app/AppServices.h"

#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Engine.h"

namespace bd {

// The default launcher captures this, so it may be called only while this object exists, and the
// engine behind the stored reference must outlive both.
AppServices::AppServices(Engine& engine) : engine_(engine) {
    launcher_ = [this](const std::string& url) { return desktopOpen(url); };
}

const std::string& AppServices::dataPath() const { return engine_.paths().dataDir; }

void AppServices::quit() { engine_.quit(); }

// Gate for openURL. Besides the scheme and host tests, any space, control byte or byte from 0x7f
// up refuses the whole address, so other characters must arrive percent-encoded.
bool AppServices::isWebUrl(const std::string& url) {
    std::size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // Lower-casing lets "HTTPS" pass. The cast is needed because tolower is undefined for negative
    // char values.
    for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    const std::string rest = url.substr(colon + 3);
    // The host part ends at the first slash, question mark or hash, so an @ later in the path does
    // not count against it. With none of them, hostEnd is npos and substr takes everything.
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, hostEnd);
    // A host must be there; user names in front of it ("user@host") are refused, they only hide
    // where a link really goes.
    return !authority.empty() && authority.find('@') == std::string::npos && authority[0] != ':';
}

// Works byte by byte: a space, 0x20, becomes %20, and a two-byte UTF-8 letter becomes two escapes.
// The path must start with a slash, or its first part would be read as a host.
std::string AppServices::fileUrl(const std::string& absolutePath) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : absolutePath) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool AppServices::onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const char* p = path;;) {
        const char* end = p;
        while (*end && *end != ':') ++end;
        // An empty entry in PATH means the current directory, by Unix custom.
        std::filesystem::path dir = end == p ? std::filesystem::path(".") : std::filesystem::path(p, end);
        if (::access((dir / program).c_str(), X_OK) == 0) return true;
        // Tested after the lookup, so the last entry, which has no colon behind it, is still
        // tried.
        if (!*end) return false;
        p = end + 1;
    }
}

bool AppServices::desktopOpen(const std::string& url) {
    if (engine_.headless()) {
        engine_.log().line("app: headless run, not opening '" + url + "'");
        return false;
    }
    if (!onPath("xdg-open")) {
        engine_.log().warn("cannot open '" + url + "': no xdg-open on PATH to hand it to");
        return false;
    }
    // SDL returns 0 on success, which means the address was handed over, not that a page appeared.
    if (SDL_OpenURL(url.c_str()) != 0) {
        engine_.log().warn("cannot open '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

bool AppServices::openURL(const std::string& url) {
    if (!isWebUrl(url)) {
        engine_.log().warn("not opening '" + url + "': only http and https addresses open in the browser");
        return false;
    }
    // An empty launcher gives false here; calling an empty std::function would throw.
    return launcher_ && launcher_(url);
}

bool AppServices::openFolder(const std::string& path) {
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing, so a bad path ends
    // in the log line below.
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    if (ec || !std::filesystem::is_directory(abs, ec)) {
        engine_.log().warn("not opening '" + path + "': no such folder");
        return false;
    }
    // Goes straight to the launcher, since openURL would refuse the file scheme. Normalizing first
    // turns /a/b/../c into /a/c.
    return launcher_ && launcher_(fileUrl(abs.lexically_normal().string()));
}

}  // namespace bd
