// Writing a file the game makes for itself (the kept island, the rendered glyphs) so that a reader
// never sees half of it: the bytes go to a name of this process's own beside it, which is renamed
// over the real name once complete.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace bd {

// Writes `parts` one after the other to `path`, making its folder when missing. On failure returns
// false, leaves any earlier file at `path` as it was and says why in `error` (`what` names the file
// for the player's log, e.g. "glyph file").
bool writeFileAtomically(const std::string& path, std::initializer_list<std::string_view> parts, std::string_view what,
                         std::string& error);

}  // namespace bd
