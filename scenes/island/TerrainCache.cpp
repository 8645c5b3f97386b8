// The terrain file: a header (magic, format, key, contents size and checksum), then every field of
// the terrain in order, each array as its length and its elements' bytes.
#include "scenes/island/TerrainCache.h"

#include <zlib.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/core/AtomicFile.h"

namespace scenes {

namespace {

namespace fs = std::filesystem;

// Eight characters with no terminating zero, so the array has the same size as the
// std::array<char, 8> that read compares it with.
constexpr char kMagic[8] = {'B', 'D', 'T', 'E', 'R', 'R', 'N', '\n'};
// Bumped whenever the layout below changes.
constexpr std::uint32_t kFormat = 1;
// A new terrain field must be written and read below too; this stops a build that forgets.
static_assert(sizeof(IslandTerrain) == 456, "IslandTerrain changed: keep TerrainCache's file in step with it");

// zlib's crc32 takes its length as a uInt, which may be narrower than size_t, so the data goes in
// as pieces of at most 1 GiB with the running value carried along. The result equals that of one
// pass: 2.5 GiB goes in as 1, 1 and 0.5. With size 0 the loop is skipped and data is never
// touched, so an empty vector's pointer is fine.
std::uint32_t checksum(const void* data, std::size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = static_cast<const Bytef*>(data);
    while (size > 0) {
        const uInt chunk = uInt(std::min<std::size_t>(size, 1u << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return std::uint32_t(crc);
}

// Values go out as their raw memory, in the machine's own byte order and type sizes, and nothing
// in the output marks where a field starts. Reader must therefore ask for the same types in the
// same order.
class Writer {
public:
    template <typename T>
    void pod(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* p = reinterpret_cast<const char*>(&v);
        bytes_.insert(bytes_.end(), p, p + sizeof v);
    }
    template <typename T>
    void array(const std::vector<T>& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        // The length counts elements, not bytes, and is 64 bits wide whatever size_t is. Three
        // floats take 8 + 12 = 20 bytes; an empty array takes just the 8.
        pod(std::uint64_t(v.size()));
        const auto* p = reinterpret_cast<const char*>(v.data());
        bytes_.insert(bytes_.end(), p, p + v.size() * sizeof(T));
    }
    void text(const std::string& s) { array(std::vector<char>(s.begin(), s.end())); }
    void mesh(const world::Mesh& m) {
        array(m.positions);
        array(m.normals);
        array(m.uvs);
        array(m.indices);
    }
    std::vector<char>& bytes() { return bytes_; }

private:
    std::vector<char> bytes_;
};

// Reads back what Writer wrote; any length that runs past the end marks the whole read failed.
class Reader {
public:
    // The bytes are not copied, so the buffer must outlive the Reader. A failure sticks: later
    // reads yield zero values or leave their array as it was, so a caller can read a run of fields
    // and test ok() once.
    Reader(const char* begin, const char* end) : p_(begin), end_(end) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return p_ == end_; }
    const char* position() const { return p_; }
    template <typename T>
    T pod() {
        T v{};
        if (!take(sizeof v)) return v;
        // take has already moved p_ past the value, hence the step back. Copying also avoids
        // reading through a misaligned pointer, since fields follow each other without padding.
        std::memcpy(&v, p_ - sizeof v, sizeof v);
        return v;
    }
    template <typename T>
    void array(std::vector<T>& v) {
        const auto n = pod<std::uint64_t>();
        // Dividing the bytes left, rather than multiplying n, cannot overflow, and testing before
        // resize keeps a bad length from asking for huge memory. With 20 bytes left and 12-byte
        // elements one fits, so n = 2 fails.
        if (!ok_ || n > std::uint64_t(end_ - p_) / sizeof(T)) {
            ok_ = false;
            return;
        }
        v.resize(std::size_t(n));
        std::memcpy(v.data(), p_, std::size_t(n) * sizeof(T));
        p_ += n * sizeof(T);
    }
    std::string text() {
        std::vector<char> chars;
        array(chars);
        return {chars.begin(), chars.end()};
    }
    void mesh(world::Mesh& m) {
        array(m.positions);
        array(m.normals);
        array(m.uvs);
        array(m.indices);
    }

private:
    bool take(std::size_t n) {
        if (!ok_ || std::size_t(end_ - p_) < n) {
            ok_ = false;
            return false;
        }
        p_ += n;
        return true;
    }
    const char* p_;
    const char* end_;
    bool ok_ = true;
};

// River names live as long as the program, as the built ones (string literals) do.
const char* keptName(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> names;
    std::lock_guard lock(mutex);
    // A set's nodes never move, so the pointer stays good as more names arrive, and equal names
    // share one entry.
    return names.insert(name).first->c_str();
}

// read takes these three fields back one by one, so their order here and there must match.
void writeKey(Writer& w, const TerrainCache::Key& key) {
    w.pod(key.worldChecksum);
    w.text(key.programBuild);
    w.pod(key.cell);
}

}  // namespace

std::optional<TerrainCache::Key> TerrainCache::keyFor(const std::string& worldFile, float cell,
                                                      const std::string& build) {
    std::ifstream in(worldFile, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return Key{checksum(bytes.data(), bytes.size()), build, cell};
}

// Sets why whenever it returns nothing and leaves it alone on success. The tests run so that each
// part is trusted only after the one before it has passed, and the checksum is worked out only for
// a file whose key already matches.
std::optional<IslandTerrain> TerrainCache::read(const std::string& path, const Key& key, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "no terrain file yet";
        return std::nullopt;
    }
    const std::vector<char> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Reader header(file.data(), file.data() + file.size());
    const auto magic = header.pod<std::array<char, 8>>();
    const auto format = header.pod<std::uint32_t>();
    if (!header.ok() || std::memcmp(magic.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a terrain file";
        return std::nullopt;
    }
    // Tested before the key is read, because the layout of all that follows depends on the format.
    if (format != kFormat) {
        why = "written in another format (" + std::to_string(format) + ")";
        return std::nullopt;
    }
    Key stored;
    stored.worldChecksum = header.pod<std::uint32_t>();
    stored.programBuild = header.text();
    stored.cell = header.pod<float>();
    const auto size = header.pod<std::uint64_t>();
    const auto sum = header.pod<std::uint32_t>();
    if (!header.ok()) {
        why = "cut short";
        return std::nullopt;
    }
    if (!(stored == key)) {
        why = stored.worldChecksum != key.worldChecksum ? "built from another world file"
                                                        : "built by another build of the game";
        return std::nullopt;
    }
    const char* contents = header.position();
    // The stored size must match exactly, which also keeps the checksum and the second Reader
    // within the buffer.
    if (std::uint64_t(file.data() + file.size() - contents) != size) {
        why = "cut short";
        return std::nullopt;
    }
    if (checksum(contents, std::size_t(size)) != sum) {
        why = "damaged (its checksum does not match)";
        return std::nullopt;
    }
    // From here on the fields must come in the order write puts them.
    Reader r(contents, contents + size);
    IslandTerrain t;
    r.mesh(t.land);
    r.array(t.landColors);
    r.mesh(t.sea);
    r.array(t.seaColors);
    r.array(t.coast);
    const auto rivers = r.pod<std::uint64_t>();
    // Testing ok() each time ends the loop soon after the data runs out, however large the count
    // is.
    for (std::uint64_t i = 0; r.ok() && i < rivers; ++i) {
        River river;
        // River holds a bare pointer, and the string read here is gone at the end of the
        // statement, so the name needs a lasting copy.
        river.name = keptName(r.text());
        r.array(river.course);
        r.array(river.water);
        river.width = r.pod<float>();
        t.rivers.push_back(std::move(river));
    }
    r.mesh(t.riverWater);
    r.array(t.riverColors);
    t.origin = r.pod<glm::vec2>();
    t.cell = r.pod<float>();
    t.columns = r.pod<int>();
    t.rows = r.pod<int>();
    r.array(t.heights);
    // Negative counts are ruled out before the casts, which would turn -1 into a huge number. A
    // grid of 3 columns and 4 rows must have 12 heights.
    if (!r.ok() || !r.atEnd() || t.columns < 0 || t.rows < 0 ||
        t.heights.size() != std::size_t(t.columns) * std::size_t(t.rows)) {
        why = "damaged (its contents do not add up)";
        return std::nullopt;
    }
    return t;
}

// The body is built first because the header carries its size and checksum.
bool TerrainCache::write(const std::string& path, const Key& key, const IslandTerrain& t, std::string& error) {
    Writer body;
    body.mesh(t.land);
    body.array(t.landColors);
    body.mesh(t.sea);
    body.array(t.seaColors);
    body.array(t.coast);
    body.pod(std::uint64_t(t.rivers.size()));
    for (const River& river : t.rivers) {
        // A std::string must not be made from a null pointer.
        body.text(river.name ? river.name : "");
        body.array(river.course);
        body.array(river.water);
        body.pod(river.width);
    }
    body.mesh(t.riverWater);
    body.array(t.riverColors);
    body.pod(t.origin);
    body.pod(t.cell);
    body.pod(t.columns);
    body.pod(t.rows);
    body.array(t.heights);
    Writer header;
    // Written one by one, without the length that array would put in front, as read expects the
    // magic at the very start.
    for (char c : kMagic) header.pod(c);
    header.pod(kFormat);
    writeKey(header, key);
    header.pod(std::uint64_t(body.bytes().size()));
    header.pod(checksum(body.bytes().data(), body.bytes().size()));

    return bd::writeFileAtomically(path,
                                   {std::string_view(header.bytes().data(), header.bytes().size()),
                                    std::string_view(body.bytes().data(), body.bytes().size())},
                                   "terrain file", error);
}

}  // namespace scenes
