// Data folder resolution: an explicit folder beats the environment, which beats XDG and HOME.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/DataPaths.h"
#include "tests/support/TempDir.h"

namespace {

class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    ~EnvGuard() { had_ ? setenv(name_, saved_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

TEST(DataPathsTest, OverrideOrder) {
    EnvGuard a("BUSDRIVE_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
    testsupport::TempDir dir;
    const std::string explicitDir = dir.str() + "/explicit", envDir = dir.str() + "/env", xdg = dir.str() + "/xdg",
                      home = dir.str() + "/home";
    setenv("BUSDRIVE_DATA_DIR", envDir.c_str(), 1);
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(bd::DataPaths::resolve(explicitDir).dataDir, explicitDir);
    EXPECT_EQ(bd::DataPaths::resolve().dataDir, envDir);
    unsetenv("BUSDRIVE_DATA_DIR");
    EXPECT_EQ(bd::DataPaths::resolve().dataDir, xdg + "/busdrive");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(bd::DataPaths::resolve().dataDir, home + "/.local/share/busdrive");
    EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/busdrive"));
}

}  // namespace
