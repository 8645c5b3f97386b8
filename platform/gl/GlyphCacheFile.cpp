// The glyph file: a header (magic, format, identity, count, contents size and checksum), then each
// glyph as its key, size, placement and pixels.
#include "platform/gl/GlyphCacheFile.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/AtomicFile.h"

namespace bd::gl {

namespace {

namespace fs = std::filesystem;

// Keeps rendered glyphs in a map that is filled from disk once, in the constructor, and written
// back by save. Reading checks the header, the identity, the size and the checksum before it
// parses any glyph, and fills the map only if everything adds up; otherwise the map starts empty
// and problem_ may say why. After construction, find, add, size and save share the map and
// changed_ under mutex_. The reader and the writer must keep the same field order and widths.
constexpr char kMagic[8] = {'B', 'D', 'G', 'L', 'Y', 'P', 'H', '\n'};
// Bumped whenever the layout below changes.
constexpr std::uint32_t kFormat = 1;
// Larger than any glyph at the bake size: a bigger one means the file is damaged.
constexpr int kMaxSide = 1024;

std::uint32_t checksum(const char* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32 takes its length as a uInt, so larger data goes through in pieces of 1 GiB, each
    // continuing the running sum.
    while (size > 0) {
        const uInt chunk = uInt(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data), chunk);
        data += chunk;
        size -= chunk;
    }
    return std::uint32_t(crc);
}

// Appends the value's bytes as they lie in memory, so T must be trivially copyable and the file
// follows the machine's byte order.
template <typename T>
void put(std::vector<char>& out, const T& v) {
    const auto* p = reinterpret_cast<const char*>(&v);
    out.insert(out.end(), p, p + sizeof v);
}

// Reads values in order; any read past the end marks the whole read failed.
struct Cursor {
    const char* p;
    const char* end;
    bool ok = true;
    template <typename T>
    T get() {
        T v{};
        // Once ok is false it stays false and later reads give zeros, so a caller can read several
        // fields and test ok once. Comparing with the bytes left avoids forming a pointer past the
        // end.
        if (!ok || std::size_t(end - p) < sizeof v) {
            ok = false;
            return v;
        }
        // Copied rather than cast: the identity and pixels have arbitrary lengths, so a value may
        // start at an unaligned address.
        std::memcpy(&v, p, sizeof v);
        p += sizeof v;
        return v;
    }
    const char* take(std::size_t n) {
        if (!ok || std::size_t(end - p) < n) {
            ok = false;
            return nullptr;
        }
        const char* at = p;
        p += n;
        return at;
    }
};

}  // namespace

// Builds the text that read compares in full, so a change in any part makes the old file unusable.
// The order of the paths counts too.
std::string GlyphCacheFile::identityOf(const FontFaces::Files& files, const std::string& programBuild) {
    std::string id = "bake " + std::to_string(FontFaces::kBakeSize) + " spread " + std::to_string(FontFaces::kSpread) +
                     " freetype " + std::to_string(FREETYPE_MAJOR) + "." + std::to_string(FREETYPE_MINOR) + "." +
                     std::to_string(FREETYPE_PATCH) + " build " + programBuild;
    for (const auto& face : files.paths)
        for (const std::string& path : face) {
            // With an error code a missing font file does not throw; it goes in with size and time
            // 0.
            std::error_code ec;
            const auto size = fs::file_size(path, ec);
            const auto time = fs::last_write_time(path, ec);
            id += "\n" + path + " " + std::to_string(ec ? 0 : size) + " " +
                  std::to_string(ec ? 0 : time.time_since_epoch().count());
        }
    return id;
}

GlyphCacheFile::GlyphCacheFile(std::string path, std::string identity)
    : path_(std::move(path)), identity_(std::move(identity)) {
    if (!path_.empty()) read();
}

void GlyphCacheFile::read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;  // none yet
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Cursor c{file.data(), file.data() + file.size()};
    const char* magic = c.take(sizeof kMagic);
    if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        problem_ = path_ + " is not a glyph file; its glyphs are rendered again";
        return;
    }
    const auto format = c.get<std::uint32_t>();
    const auto identityLength = c.get<std::uint64_t>();
    // A failed read or a length of 1 MiB or more asks for an impossible number of bytes, which
    // makes take fail and leads to the check of c.ok below.
    const char* identity = c.take(c.ok && identityLength < (1u << 20) ? std::size_t(identityLength) : std::size_t(-1));
    const auto count = c.get<std::uint64_t>();
    const auto size = c.get<std::uint64_t>();
    const auto sum = c.get<std::uint32_t>();
    if (!c.ok) {
        problem_ = path_ + " is cut short; its glyphs are rendered again";
        return;
    }
    // Glyphs of other fonts or another build are quietly rendered again: nothing is wrong.
    if (format != kFormat || std::string(identity, std::size_t(identityLength)) != identity_) return;
    // Checked before the checksum, which reads size bytes from here and would otherwise run past
    // the buffer.
    if (std::uint64_t(c.end - c.p) != size) {
        problem_ = path_ + " is cut short; its glyphs are rendered again";
        return;
    }
    if (checksum(c.p, std::size_t(size)) != sum) {
        problem_ = path_ + " is damaged (its checksum does not match); its glyphs are rendered again";
        return;
    }
    // Filled apart from glyphs_, so damage found halfway leaves no partial set behind.
    std::unordered_map<Key, Entry> glyphs;
    if (count > kMaxGlyphs) c.ok = false;  // more than any file written here holds
    for (std::uint64_t i = 0; i < count && c.ok; ++i) {
        const auto key = c.get<std::uint64_t>();
        Entry e;
        e.width = c.get<std::int32_t>();
        e.height = c.get<std::int32_t>();
        e.left = c.get<std::int32_t>();
        e.top = c.get<std::int32_t>();
        // Bounding both sides before multiplying keeps a glyph to 1024 x 1024 = 1,048,576 bytes
        // and rules out negative sizes turning into huge ones.
        if (!c.ok || e.width < 0 || e.height < 0 || e.width > kMaxSide || e.height > kMaxSide) {
            c.ok = false;
            break;
        }
        const std::size_t n = std::size_t(e.width) * std::size_t(e.height);
        // A glyph with no pixels, such as one of size 0 x 0, takes zero bytes and is still kept. A
        // 10 x 12 glyph fills 8 + 16 + 120 = 144 bytes in all.
        if (const char* px = c.take(n)) e.pixels.assign(px, px + n);
        glyphs[key] = std::move(e);
    }
    // Bytes left over after the last glyph count as damage too.
    if (!c.ok || c.p != c.end) {
        problem_ = path_ + " is damaged (its contents do not add up); its glyphs are rendered again";
        return;
    }
    glyphs_ = std::move(glyphs);
}

std::optional<FontFaces::Bitmap> GlyphCacheFile::find(Key key) const {
    std::lock_guard lock(mutex_);
    auto it = glyphs_.find(key);
    if (it == glyphs_.end()) return std::nullopt;
    return FontFaces::Bitmap{it->second.width, it->second.height, it->second.left, it->second.top, it->second.pixels};
}

// May be called from the baker's thread while another thread saves; the lock keeps the map whole.
void GlyphCacheFile::add(Key key, const FontFaces::Bitmap& b) {
    if (path_.empty()) return;
    std::lock_guard lock(mutex_);
    if (glyphs_.size() >= kMaxGlyphs) return;
    // A key already present keeps its first image and does not set changed_, so a run that adds
    // nothing new leaves the file alone.
    auto [it, fresh] = glyphs_.try_emplace(key, Entry{b.width, b.height, b.left, b.top, b.pixels});
    changed_ = changed_ || fresh;
}

std::size_t GlyphCacheFile::size() const {
    std::lock_guard lock(mutex_);
    return glyphs_.size();
}

bool GlyphCacheFile::save(std::string& error) {
    std::vector<char> body, header;
    {
        std::lock_guard lock(mutex_);
        // Having nothing to write counts as success.
        if (!changed_ || path_.empty()) return true;
        // The body is built first because the header carries its size and checksum. The map's
        // order is arbitrary, which does not matter as each glyph brings its key.
        for (const auto& [key, e] : glyphs_) {
            put(body, key);
            put(body, std::int32_t(e.width));
            put(body, std::int32_t(e.height));
            put(body, std::int32_t(e.left));
            put(body, std::int32_t(e.top));
            body.insert(body.end(), e.pixels.begin(), e.pixels.end());
        }
        header.insert(header.end(), kMagic, kMagic + sizeof kMagic);
        put(header, kFormat);
        put(header, std::uint64_t(identity_.size()));
        header.insert(header.end(), identity_.begin(), identity_.end());
        put(header, std::uint64_t(glyphs_.size()));
        put(header, std::uint64_t(body.size()));
        put(header, checksum(body.data(), body.size()));
        changed_ = false;
    }
    // Written after the lock is released, from the local buffers, so find and add do not wait for
    // the disk.
    return writeFileAtomically(
        path_, {std::string_view(header.data(), header.size()), std::string_view(body.data(), body.size())},
        "glyph file", error);
}

}  // namespace bd::gl
