// The glyph baker's thread: texts shaped and glyphs rendered in the order they were asked for.
#include "platform/gl/GlyphBaker.h"

namespace bd::gl {

// Callers queue texts and single glyphs; one worker thread takes them job by job, renders what it
// has not seen yet and leaves the images in done_ for take or takeAll. mutex_ guards the queues,
// flags, seen_ and done_, and is released while shaping and rendering. The constructor starts the
// thread at once, which relies on thread_ being the last member declared: the rest exists by then.
GlyphBaker::GlyphBaker(FontFaces::Files files, std::shared_ptr<GlyphCacheFile> kept)
    : kept_(std::move(kept)), thread_([this, files = std::move(files)] { run(files); }) {}

// Setting stop_ under the lock means the worker cannot miss it between testing its condition and
// going to sleep. The join still waits for the job in hand to finish.
GlyphBaker::~GlyphBaker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void GlyphBaker::prepareText(std::string utf8, bool bold) {
    // An empty text in the queue would be read as a single-glyph job.
    if (utf8.empty()) return;
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(utf8), bold, 0, 0});
    }
    wake_.notify_one();
}

void GlyphBaker::prepareTextFirst(std::string utf8, bool bold) {
    if (utf8.empty()) return;
    {
        std::lock_guard lock(mutex_);
        firstJobs_.push_back({std::move(utf8), bold, 0, 0});
    }
    wake_.notify_one();
}

void GlyphBaker::prepareGlyph(int face, std::uint32_t index) {
    {
        std::lock_guard lock(mutex_);
        // Only a shortcut: the same glyph can be queued twice before it is rendered, so
        // renderGlyph checks again.
        if (seen_.count(key(face, index))) return;
        jobs_.push_back({std::string(), false, face, index});
    }
    wake_.notify_one();
}

std::optional<FontFaces::Bitmap> GlyphBaker::take(Key k) {
    std::lock_guard lock(mutex_);
    auto it = done_.find(k);
    if (it == done_.end()) return std::nullopt;
    FontFaces::Bitmap b = std::move(it->second);
    // The key stays in seen_, so the glyph is not rendered a second time and the caller must keep
    // the image.
    done_.erase(it);
    return b;
}

std::vector<std::pair<GlyphBaker::Key, FontFaces::Bitmap>> GlyphBaker::takeAll() {
    std::lock_guard lock(mutex_);
    std::vector<std::pair<Key, FontFaces::Bitmap>> all;
    all.reserve(done_.size());
    for (auto& [k, b] : done_) all.emplace_back(k, std::move(b));
    done_.clear();
    return all;
}

void GlyphBaker::claim(Key k) {
    std::lock_guard lock(mutex_);
    seen_.insert(k);
}

void GlyphBaker::waitIdle() {
    std::unique_lock lock(mutex_);
    // A job being worked on is in neither queue, so busy_ has to be tested too.
    idle_.wait(lock, [this] { return stop_ || (jobs_.empty() && firstJobs_.empty() && !busy_); });
}

void GlyphBaker::waitFirst() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stop_ || (firstJobs_.empty() && !busyFirst_); });
}

void GlyphBaker::renderGlyph(const FontFaces& faces, Key k) {
    {
        std::lock_guard lock(mutex_);
        // The key is marked before rendering, so a claim made earlier wins and the lock need not
        // be held during the slow part.
        if (!seen_.insert(k).second) return;
    }
    std::optional<FontFaces::Bitmap> kept = kept_ ? kept_->find(k) : std::nullopt;
    // Undoes key(): face 2, index 5 is stored as 8589934597; the shift gives back 2 and the
    // narrowing 5.
    FontFaces::Bitmap b = kept ? std::move(*kept) : faces.render(int(k >> 32), std::uint32_t(k));
    if (kept_ && !kept) kept_->add(k, b);
    std::lock_guard lock(mutex_);
    done_.emplace(k, std::move(b));
}

void GlyphBaker::run(FontFaces::Files files) {
    FontFaces faces;
    std::string error;
    std::vector<std::string> warnings;  // the main font has reported them already
    const bool loaded = faces.load(files, error, warnings);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            busy_ = busyFirst_ = false;
            // Waiters for the first texts or for everything look again after each job.
            idle_.notify_all();
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty() || !firstJobs_.empty(); });
            if (stop_) break;
            // The choice is made between jobs only, so an urgent text waits for the one already
            // started.
            std::deque<Job>& from = firstJobs_.empty() ? jobs_ : firstJobs_;
            busyFirst_ = &from == &firstJobs_;
            job = std::move(from.front());
            from.pop_front();
            busy_ = true;
        }
        // Jobs are still taken off the queue, so waiters are released.
        if (!loaded) continue;  // the main font failed too and shows the error
        if (job.text.empty()) {
            renderGlyph(faces, key(job.face, job.index));
            continue;
        }
        std::size_t start = 0;
        while (start < job.text.size()) {
            std::size_t end = job.text.find('\n', start);
            if (end == std::string::npos) end = job.text.size();
            std::string_view line(job.text.data() + start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            for (const FontFaces::ShapedGlyph& g : faces.shape(line, job.bold))
                renderGlyph(faces, key(g.face, g.index));
            // Steps over the newline: "ab\ncd" gives 0 to 2, then 3 to 5, and start = 6 ends the
            // loop.
            start = end + 1;
        }
    }
    std::lock_guard lock(mutex_);
    busy_ = busyFirst_ = false;
    idle_.notify_all();
}

}  // namespace bd::gl
