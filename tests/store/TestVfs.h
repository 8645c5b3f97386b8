// A SQLite VFS for store tests, layered over the system's: it can refuse reads or writes with a
// chosen error (a locked, full or failing disk) and it can model a power cut. For the power cut it
// keeps, per file, only what was synced: a file's bytes are durable at its xSync, its name once it
// was synced, and a deletion only when SQLite asks for the folder to be synced too. At the cut,
// every later call fails, and durableImage() is what the disk would hold after the reboot,
// optionally with the last unsynced write torn part-way through a sector.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace testsupport {

class TestVfs {
public:
    // The VFS name to hand to the store.
    static constexpr const char* kName = "busdrive-test";
    // Registers the VFS (once) and returns it, with every fault cleared.
    static TestVfs& instance();

    // Makes xRead (and opening) or xWrite/xSync/xTruncate fail with `sqliteCode`; 0 clears.
    void failReads(int sqliteCode);
    void failWrites(int sqliteCode);

    // Arms a power cut at the `event`-th write, sync, truncate or delete (1-based) from now.
    void armPowerCut(std::uint64_t event, bool tearLastWrite, std::uint32_t seed);
    // Cuts the power now (when the armed event was never reached).
    void cutPower();
    bool powerIsOff() const;
    // Files and their bytes as they would be found after the cut, by full path.
    std::map<std::string, std::vector<char>> durableImage() const;
    // Forgets every file and fault (call between trials).
    void reset();

    // For the VFS callbacks.
    struct FileModel {
        std::vector<char> synced;
        bool durableName = false;
    };
    int beforeEvent();  // 0, or the error to return because the power is off
    int readFault() const;
    int writeFault() const;
    void noteWrite(const std::string& path, std::int64_t offset, const void* data, int amount);
    void noteSync(const std::string& path, std::vector<char> bytes);
    void noteDelete(const std::string& path, bool folderSynced);

private:
    TestVfs() = default;
    void cutLocked();

    mutable std::mutex mutex_;
    int readFault_ = 0;
    int writeFault_ = 0;
    std::uint64_t events_ = 0;
    std::uint64_t cutAt_ = 0;
    bool tear_ = false;
    bool off_ = false;
    std::mt19937 rng_;
    std::map<std::string, FileModel> files_;
    std::map<std::string, std::vector<char>> image_;
    // The last write not yet synced: where it went and what it carried.
    std::string lastWritePath_;
    std::int64_t lastWriteOffset_ = 0;
    std::vector<char> lastWriteData_;
};

}  // namespace testsupport
