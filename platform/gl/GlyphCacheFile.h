// Distance-field glyphs kept on disk between runs: FreeType takes a millisecond or more to render
// each one, and the menu and the island's Sinhala and Tamil boards need hundreds, at every start.
// The file names the fonts and the build that rendered its glyphs; a file for other fonts or
// another build, cut short or damaged is not used (the glyphs are rendered again and the file
// written anew). Shared by the main thread and the glyph baker's thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/FontFaces.h"

namespace bd::gl {

class GlyphCacheFile {
public:
    // A glyph as the baker keys it (face, index).
    using Key = std::uint64_t;

    // What the glyphs depend on: the font files (path, size, time), the bake size and spread,
    // FreeType's version and the program's build.
    static std::string identityOf(const FontFaces::Files& files, const std::string& programBuild);

    // Reads the glyphs kept at `path` for `identity`; an empty path keeps nothing on disk.
    GlyphCacheFile(std::string path, std::string identity);

    // A kept glyph, none when it is not in the file.
    std::optional<FontFaces::Bitmap> find(Key key) const;
    // Most glyphs kept (about 10 MB of file): past it, glyphs new to the file are not kept, so text
    // typed in every script the fonts know cannot grow the file without end.
    static constexpr std::size_t kMaxGlyphs = 4096;

    // Keeps a glyph rendered in this run, for the next (up to kMaxGlyphs).
    void add(Key key, const FontFaces::Bitmap& bitmap);
    // Writes the file when glyphs were added (atomically: a temporary file renamed over it);
    // false with `error` when it cannot be written.
    bool save(std::string& error);

    // What reading found, for the log: empty when the file was used or there was none yet.
    const std::string& problem() const { return problem_; }
    std::size_t size() const;

private:
    struct Entry {
        int width = 0, height = 0, left = 0, top = 0;
        std::vector<std::uint8_t> pixels;
    };
    void read();

    std::string path_, identity_, problem_;
    mutable std::mutex mutex_;
    std::unordered_map<Key, Entry> glyphs_;
    bool changed_ = false;
};

}  // namespace bd::gl
