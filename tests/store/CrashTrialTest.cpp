// Durability: a writer process is killed with SIGKILL right after writes were acknowledged; every
// acknowledged value must be in the file when it is read again, independently of the store.
// BUSDRIVE_CRASH_TRIALS sets the number of trials (1000 for the stress run).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"
#include "tests/store/StoreFileReader.h"
#include "tests/support/TempDir.h"

namespace {

int trialCount() {
    const char* n = std::getenv("BUSDRIVE_CRASH_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 8;
}

// The writer: sends i on the pipe once the store acknowledged write i (and the "last" after it).
[[noreturn]] void writer(const std::string& path, int ackFd) {
    bd::Log log;
    log.setEcho(false);
    bd::PrefStore store(path, log);
    for (int i = 0;; ++i) {
        switch (i % 3) {
            case 0: store.setInt("int" + std::to_string(i), i); break;
            case 1: store.setFloat("float" + std::to_string(i), float(i) + 0.5f); break;
            default: store.setString("str" + std::to_string(i), "value " + std::to_string(i)); break;
        }
        store.setInt("last", i);
        if (store.savedThrough() < store.writeCount()) continue;
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

TEST(CrashTrialTest, NoAcknowledgedWriteIsLostWhenTheWriterIsKilled) {
    std::mt19937 rng(12345);
    const int trials = trialCount();
    for (int trial = 0; trial < trials; ++trial) {
        testsupport::TempDir dir;
        const std::string path = (dir.path() / "prefs.sqlite").string();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(path, fds[1]);
        }
        close(fds[1]);
        const int killAfter = std::uniform_int_distribution<int>(1, 40)(rng);
        int acked = -1, value = 0;
        while (acked + 1 < killAfter && read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Acknowledgements already in the pipe were sent after their write returned: they count too.
        while (read(fds[0], &value, sizeof value) == sizeof value) acked = value;
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own in trial " << trial;

        if (acked < 0) continue;  // killed before its first acknowledgement: nothing to check
        bool readOk = false;
        const testsupport::StoredRows rows = testsupport::readStoreFile(path, &readOk);
        ASSERT_TRUE(readOk) << "store unreadable after a kill in trial " << trial;
        auto holds = [&rows](const std::string& key, const testsupport::StoredValue& expected) {
            auto it = rows.find(key);
            return it != rows.end() && it->second == expected;
        };
        for (int i = 0; i <= acked; ++i) {
            const std::string n = std::to_string(i);
            switch (i % 3) {
                case 0: ASSERT_TRUE(holds("int" + n, i)) << "trial " << trial; break;
                case 1: ASSERT_TRUE(holds("float" + n, double(float(i) + 0.5f))) << "trial " << trial; break;
                default: ASSERT_TRUE(holds("str" + n, "value " + n)) << "trial " << trial; break;
            }
        }
        auto last = rows.find("last");
        ASSERT_TRUE(last != rows.end() && std::holds_alternative<std::int32_t>(last->second)) << "trial " << trial;
        ASSERT_GE(std::get<std::int32_t>(last->second), acked) << "trial " << trial;
    }
}

}  // namespace
