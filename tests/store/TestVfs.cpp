// The fault and power-cut VFS: a thin shim that forwards to the system's VFS.
#include "tests/store/TestVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

// Stands between SQLite and the default VFS: calls are passed on to g_real, but an armed fault or
// a cut can refuse them first, and writes, syncs and deletes that succeed are noted in a model of
// the disk. The x functions ask the one TestVfs object, whose state is read and changed under its
// mutex. Changes to named files count as events, so a cut can be placed at an exact one; cutLocked
// then turns the model into the image that survives. instance() has to run before a connection
// names this VFS, because that call registers it.
sqlite3_vfs* g_real = nullptr;
sqlite3_vfs g_vfs;

// base has to stay first: SQLite hands back a sqlite3_file pointer, which shim() casts straight to
// ShimFile. The system's own file object follows in the same block.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;  // null for files without a name (temporary files)
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
sqlite3_file* real(sqlite3_file* f) { return shim(f)->real; }
TestVfs& vfs() { return TestVfs::instance(); }

// SQLite frees the block without running destructors, so the path has to be deleted here. No fault
// is checked, so handles still close after a cut.
int xClose(sqlite3_file* f) {
    int rc = real(f)->pMethods->xClose(real(f));
    delete shim(f)->path;
    shim(f)->path = nullptr;
    return rc;
}

int xRead(sqlite3_file* f, void* buf, int amount, sqlite3_int64 offset) {
    if (vfs().powerIsOff()) return SQLITE_IOERR_READ;
    if (int rc = vfs().readFault()) return rc;
    return real(f)->pMethods->xRead(real(f), buf, amount, offset);
}

// Files without a name skip the event count, so temporary files don't shift the point of a cut,
// though write faults do hit them. A named write refused by a fault has already been counted.
int xWrite(sqlite3_file* f, const void* buf, int amount, sqlite3_int64 offset) {
    if (shim(f)->path) {
        if (int rc = vfs().beforeEvent()) return rc;
    }
    if (int rc = vfs().writeFault()) return rc;
    int rc = real(f)->pMethods->xWrite(real(f), buf, amount, offset);
    if (rc == SQLITE_OK && shim(f)->path) vfs().noteWrite(*shim(f)->path, offset, buf, amount);
    return rc;
}

// The model isn't told of the new size; it becomes durable at the next xSync, which takes the
// whole file as it then stands.
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (shim(f)->path) {
        if (int rc = vfs().beforeEvent()) return rc;
    }
    if (int rc = vfs().writeFault()) return rc;
    return real(f)->pMethods->xTruncate(real(f), size);
}

int xSync(sqlite3_file* f, int) {
    if (!shim(f)->path) return SQLITE_OK;
    if (int rc = vfs().beforeEvent()) return rc;
    if (int rc = vfs().writeFault()) return rc;
    // The model decides what is durable; the real disk is not asked to sync (trials stay fast).
    sqlite3_int64 size = 0;
    // Reads through the real methods, so an armed read fault cannot spoil the snapshot.
    int rc = real(f)->pMethods->xFileSize(real(f), &size);
    if (rc != SQLITE_OK) return rc;
    std::vector<char> bytes(static_cast<std::size_t>(size));
    if (size > 0) {
        rc = real(f)->pMethods->xRead(real(f), bytes.data(), int(size), 0);
        if (rc != SQLITE_OK) return rc;
    }
    vfs().noteSync(*shim(f)->path, std::move(bytes));
    return SQLITE_OK;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int xUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
// WAL mode needs these shared-memory calls. They are neither counted nor faulted, and their
// contents never enter the model.
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }

// Version 2: no memory-mapped reads, so every read goes through xRead.
const sqlite3_io_methods g_methods = {2,
                                      xClose,
                                      xRead,
                                      xWrite,
                                      xTruncate,
                                      xSync,
                                      xFileSize,
                                      xLock,
                                      xUnlock,
                                      xCheckReservedLock,
                                      xFileControl,
                                      xSectorSize,
                                      xDeviceCharacteristics,
                                      xShmMap,
                                      xShmLock,
                                      xShmBarrier,
                                      xShmUnmap,
                                      nullptr,
                                      nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    // SQLite calls xClose after a failed open only if pMethods is set, so it stays null until
    // everything has succeeded.
    s->base.pMethods = nullptr;
    s->path = nullptr;
    // Rounds the header up to a multiple of 8 so the real file object is aligned: 20 bytes would
    // become 24, and 24 stays 24. instance() must use the same formula for szOsFile, or the real
    // object would run past the block.
    s->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + ((sizeof(ShimFile) + 7) & ~std::size_t(7)));
    if (vfs().powerIsOff()) return SQLITE_CANTOPEN;
    if (int rc = vfs().readFault()) return rc == SQLITE_BUSY ? SQLITE_CANTOPEN : rc;
    int rc = g_real->xOpen(g_real, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    if (name) s->path = new std::string(name);
    s->base.pMethods = &g_methods;
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (int rc = vfs().beforeEvent()) return rc;
    if (int rc = vfs().writeFault()) return rc;
    // The real delete never syncs the folder; syncDir only tells the model whether the removal is
    // durable.
    int rc = g_real->xDelete(g_real, name, 0);
    if (rc == SQLITE_OK) vfs().noteDelete(name, syncDir != 0);
    return rc;
}

int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g_real->xAccess(g_real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g_real->xFullPathname(g_real, name, n, out);
}
void* xDlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { g_real->xDlError(g_real, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_real->xDlSym(g_real, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { g_real->xDlClose(g_real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return g_real->xRandomness(g_real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g_real->xSleep(g_real, us); }
int xCurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int xGetLastError(sqlite3_vfs*, int n, char* out) {
    return g_real->xGetLastError ? g_real->xGetLastError(g_real, n, out) : 0;
}
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

TestVfs& TestVfs::instance() {
    // Built once, on first use, and never freed, because SQLite keeps the pointer to g_vfs after
    // registration.
    static TestVfs* self = [] {
        g_real = sqlite3_vfs_find(nullptr);
        g_vfs = sqlite3_vfs{};
        g_vfs.iVersion = 2;
        g_vfs.szOsFile = int(((sizeof(ShimFile) + 7) & ~std::size_t(7)) + std::size_t(g_real->szOsFile));
        g_vfs.mxPathname = g_real->mxPathname;
        g_vfs.zName = kName;
        g_vfs.xOpen = xOpen;
        g_vfs.xDelete = xDelete;
        g_vfs.xAccess = xAccess;
        g_vfs.xFullPathname = xFullPathname;
        g_vfs.xDlOpen = xDlOpen;
        g_vfs.xDlError = xDlError;
        g_vfs.xDlSym = xDlSym;
        g_vfs.xDlClose = xDlClose;
        g_vfs.xRandomness = xRandomness;
        g_vfs.xSleep = xSleep;
        g_vfs.xCurrentTime = xCurrentTime;
        g_vfs.xGetLastError = xGetLastError;
        g_vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 0 leaves the system's VFS as the default, so connections that don't ask for kName
        // bypass the faults.
        sqlite3_vfs_register(&g_vfs, 0);
        return new TestVfs();
    }();
    return *self;
}

void TestVfs::failReads(int code) {
    std::lock_guard lock(mutex_);
    readFault_ = code;
}

void TestVfs::failWrites(int code) {
    std::lock_guard lock(mutex_);
    writeFault_ = code;
}

int TestVfs::readFault() const {
    std::lock_guard lock(mutex_);
    return readFault_;
}

int TestVfs::writeFault() const {
    std::lock_guard lock(mutex_);
    return writeFault_;
}

// Counts from now: with 7 events past, an event of 3 sets cutAt_ to 10, so two more pass and the
// third is refused. An event of 0 never fires, as the counter is raised before it is compared. The
// same seed repeats the same tear.
void TestVfs::armPowerCut(std::uint64_t event, bool tearLastWrite, std::uint32_t seed) {
    std::lock_guard lock(mutex_);
    cutAt_ = events_ + event;
    tear_ = tearLastWrite;
    rng_.seed(seed);
}

void TestVfs::cutPower() {
    std::lock_guard lock(mutex_);
    // A second cut must not rebuild the image left by the first.
    if (!off_) cutLocked();
}

bool TestVfs::powerIsOff() const {
    std::lock_guard lock(mutex_);
    return off_;
}

// Empty until a cut, since only cutLocked fills it.
std::map<std::string, std::vector<char>> TestVfs::durableImage() const {
    std::lock_guard lock(mutex_);
    return image_;
}

void TestVfs::reset() {
    std::lock_guard lock(mutex_);
    readFault_ = writeFault_ = 0;
    // A cutAt_ of 0 means no cut is armed, because the first event already counts as 1.
    events_ = cutAt_ = 0;
    tear_ = off_ = false;
    files_.clear();
    image_.clear();
    lastWritePath_.clear();
    lastWriteData_.clear();
}

// The event that meets the cut is refused before it reaches the real file, so the write that may
// tear is the one noted before it. Once off, events are no longer counted.
int TestVfs::beforeEvent() {
    std::lock_guard lock(mutex_);
    if (off_) return SQLITE_IOERR;
    if (++events_ == cutAt_) {
        cutLocked();
        return SQLITE_IOERR;
    }
    return 0;
}

// The caller holds mutex_. Each file with a durable name returns with its last synced bytes; later
// writes are lost, apart from a possible tear.
void TestVfs::cutLocked() {
    off_ = true;
    image_.clear();
    for (const auto& [path, model] : files_) {
        if (model.durableName) image_[path] = model.synced;
    }
    // A torn write: the first sectors of the last unsynced write reached the platter, then one
    // sector of garbage where the write head stopped.
    if (tear_ && !lastWriteData_.empty() && image_.count(lastWritePath_)) {
        std::vector<char>& bytes = image_[lastWritePath_];
        constexpr std::size_t kSector = 512;
        std::size_t sectors = (lastWriteData_.size() + kSector - 1) / kSector;
        // Always fewer than all sectors, so the write never lands complete. For 4096 bytes there
        // are 8 sectors; a draw of 3 keeps 1536 bytes and fills the next 512 with noise. For 700
        // bytes, a draw of 1 keeps 512 and the noise stops at 700.
        std::size_t whole = std::uniform_int_distribution<std::size_t>(0, sectors - 1)(rng_);
        std::size_t keep = std::min(whole * kSector, lastWriteData_.size());
        std::size_t end = std::size_t(lastWriteOffset_) + std::min(keep + kSector, lastWriteData_.size());
        // A write beyond the synced end grows the file, with zeros in any gap.
        if (bytes.size() < end) bytes.resize(end, 0);
        std::copy_n(lastWriteData_.begin(), keep, bytes.begin() + lastWriteOffset_);
        for (std::size_t i = std::size_t(lastWriteOffset_) + keep; i < end; ++i) bytes[i] = char(rng_());
    }
}

void TestVfs::noteWrite(const std::string& path, std::int64_t offset, const void* data, int amount) {
    std::lock_guard lock(mutex_);
    files_[path];  // the file is known from its first write
    lastWritePath_ = path;
    lastWriteOffset_ = offset;
    // Replaces the previous write, so only the latest one can tear.
    lastWriteData_.assign(static_cast<const char*>(data), static_cast<const char*>(data) + amount);
}

void TestVfs::noteSync(const std::string& path, std::vector<char> bytes) {
    std::lock_guard lock(mutex_);
    FileModel& m = files_[path];
    m.synced = std::move(bytes);
    m.durableName = true;
    // Synced bytes can no longer tear, but a pending write to another file still can.
    if (lastWritePath_ == path) lastWriteData_.clear();
}

void TestVfs::noteDelete(const std::string& path, bool folderSynced) {
    std::lock_guard lock(mutex_);
    // Without a folder sync the old name and its synced bytes may come back after the cut.
    if (folderSynced) files_.erase(path);
    if (lastWritePath_ == path) lastWriteData_.clear();
}

}  // namespace testsupport
