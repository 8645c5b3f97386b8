// Distance-field glyphs rendered ahead of need on a thread of its own. FreeType's distance-field
// renderer takes a millisecond or more per glyph, so a board of Sinhala and Tamil names drawn for
// the first time would stall its frame; the baker shapes the texts a scene will show while the
// scene is still being built, renders their glyphs with faces of its own (a FreeType face must not
// be shared between threads), and hands the finished images over for the frame to copy into the atlas.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/gl/FontFaces.h"
#include "platform/gl/GlyphCacheFile.h"

namespace bd::gl {

class GlyphBaker {
public:
    // A glyph: its face (plus kFaceCount for bold) and its index in that face.
    using Key = std::uint64_t;
    static Key key(int face, std::uint32_t index) { return (std::uint64_t(std::uint32_t(face)) << 32) | index; }

    // Starts the thread, which opens its own copy of `files` before its first job. Glyphs in
    // `kept` are taken from it rather than rendered, and glyphs rendered go into it.
    explicit GlyphBaker(FontFaces::Files files, std::shared_ptr<GlyphCacheFile> kept = nullptr);
    // Stops the thread; work not yet done is dropped.
    ~GlyphBaker();
    GlyphBaker(const GlyphBaker&) = delete;
    GlyphBaker& operator=(const GlyphBaker&) = delete;

    // Queues every glyph of a text (lines split at newlines, shaped as the font shapes them).
    void prepareText(std::string utf8, bool bold);
    // Queues a text ahead of everything asked for with prepareText: what a scene shows in its first
    // frame goes before what it may show later.
    void prepareTextFirst(std::string utf8, bool bold);
    // Queues one glyph.
    void prepareGlyph(int face, std::uint32_t index);
    // The finished image of a glyph, handed over once; none while it is not rendered yet.
    std::optional<FontFaces::Bitmap> take(Key key);
    // Every finished image not yet handed over, each handed over once.
    std::vector<std::pair<Key, FontFaces::Bitmap>> takeAll();
    // Marks a glyph as rendered elsewhere, so the baker does not render it again.
    void claim(Key key);
    // Blocks until everything queued so far is rendered.
    void waitIdle();
    // Blocks until every text queued with prepareTextFirst is rendered; the rest goes on.
    void waitFirst();

private:
    struct Job {
        std::string text;  // empty: a single glyph
        bool bold = false;
        int face = 0;
        std::uint32_t index = 0;
    };
    void run(FontFaces::Files files);
    void renderGlyph(const FontFaces& faces, Key key);

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    // Texts a scene's first frame shows, served before jobs_.
    std::deque<Job> firstJobs_;
    bool busy_ = false, busyFirst_ = false, stop_ = false;
    std::unordered_map<Key, FontFaces::Bitmap> done_;
    std::unordered_set<Key> seen_;  // rendered already, whether handed over or not
    std::shared_ptr<GlyphCacheFile> kept_;
    std::thread thread_;
};

}  // namespace bd::gl
