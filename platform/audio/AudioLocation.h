// Turning the location of a song or sound (a plain path or a file:// URL) into a file path.
#pragma once

#include <string>

namespace bd {

// Resolves `location` to a local file path in `path`. Plain paths are taken as they are;
// "file:///abs/path" and "file://localhost/abs/path" are percent-decoded. Any other scheme, a
// file URL naming another host, a bad percent escape or an empty location is refused: false, with
// the reason in `error`.
bool resolveAudioLocation(const std::string& location, std::string& path, std::string& error);

}  // namespace bd
