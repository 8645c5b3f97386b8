// Location parsing: scheme detection and percent decoding of file URLs.
#include "platform/audio/AudioLocation.h"

#include <cctype>

namespace bd {

namespace {

// A location is first searched for a URL scheme; without one the text is the path unchanged,
// percent signs included. A file URL is taken apart in order: slashes, host, path, then query and
// fragment are cut off before percent decoding. Every refusal returns false with the reason in
// error and leaves path untouched.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of a URL scheme at the start of `s` (letters, then letters, digits, "+-."), followed by
// ':'; 0 when there is none. Single letters are not taken as schemes.
std::size_t schemeLength(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return 0;
    std::size_t i = 1;
    while (i < s.size() &&
           (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '+' || s[i] == '-' || s[i] == '.'))
        ++i;
    // The minimum length of 2 keeps "C:/a.ogg" a path, while "music:a.ogg" has a scheme of length
    // 5 and is refused later.
    if (i >= s.size() || s[i] != ':' || i < 2) return 0;
    return i;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool resolveAudioLocation(const std::string& location, std::string& path, std::string& error) {
    if (location.empty()) {
        error = "empty location";
        return false;
    }
    // Plain paths are checked too. The cast keeps bytes from 0x80 up, as in UTF-8 names, from
    // comparing as negative and being refused.
    for (char c : location)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            error = "malformed location (control character): '" + location + "'";
            return false;
        }
    const std::size_t schemeLen = schemeLength(location);
    if (schemeLen == 0) {
        path = location;
        return true;
    }
    const std::string scheme = lower(location.substr(0, schemeLen));
    if (scheme != "file") {
        error = "unsupported scheme '" + scheme + "' in '" + location + "' (only file URLs and paths are read)";
        return false;
    }
    const std::string rest = location.substr(schemeLen + 1);
    if (rest.rfind("//", 0) != 0) {
        error = "malformed file URL '" + location + "' (expected file:///path)";
        return false;
    }
    std::string afterSlashes = rest.substr(2);
    const std::size_t slash = afterSlashes.find('/');
    const std::string host = slash == std::string::npos ? afterSlashes : afterSlashes.substr(0, slash);
    if (!host.empty() && lower(host) != "localhost") {
        error = "file URL '" + location + "' names another host '" + host + "'";
        return false;
    }
    if (slash == std::string::npos) {
        error = "malformed file URL '" + location + "' (no path)";
        return false;
    }
    // Keeps the slash, so the resulting path is absolute.
    std::string encoded = afterSlashes.substr(slash);
    // A query or fragment has no meaning for a local file.
    if (auto cut = encoded.find_first_of("?#"); cut != std::string::npos) encoded.resize(cut);
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded.push_back(encoded[i]);
            continue;
        }
        // Both digits must lie inside the text, so a "%4" at the end gives -1 and is refused.
        int hi = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        int lo = i + 2 < encoded.size() ? hexValue(encoded[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            error = "malformed file URL '" + location + "' (bad percent escape)";
            return false;
        }
        // "%20" gives 2 * 16 + 0 = 32, a space. Each escape makes one byte, so a multi-byte
        // character needs several.
        char c = char(hi * 16 + lo);
        // A NUL would cut the path short once it is passed to the system as a C string.
        if (c == '\0') {
            error = "malformed file URL '" + location + "' (encoded NUL)";
            return false;
        }
        decoded.push_back(c);
        i += 2;
    }
    if (decoded == "/" || decoded.empty()) {
        error = "malformed file URL '" + location + "' (no file named)";
        return false;
    }
    path = decoded;
    return true;
}

}  // namespace bd
