// Application services: only http and https open in the browser, folders open as file URLs, the
// data path, and quitting.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the application services in a real engine whose launcher is replaced by a lambda that
// records each URL and reports success, so a test sees what would be handed to the system and no
// browser starts. The engine takes its data directory from the temporary one and app refers into
// the engine, so the members must stay in this order.
class AppServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.setLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    bd::AppServices& app = engine.service<bd::AppServices>();
    std::vector<std::string> opened;
};

TEST_F(AppServicesTest, OnlyWebAddressesReachTheBrowser) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://www.youtube.com/channel/x", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a?b=c#d", true},
        {"http://example.com:8080/x", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/", false},
        {"https://", false},
        {"https:///path", false},
        {"https://evil.example@good.example/", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--help", false},
        {"https://example.com/$(reboot)", true},  // handed over as one argument, never to a shell
        {"example.com", false},
        {"", false},
        {"-https://example.com", false},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the count below is 1 or 0 for this URL alone.
        opened.clear();
        EXPECT_EQ(app.openURL(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        // A refusal must also leave its reason as the newest log line.
        if (!c.opens) {
            EXPECT_NE(engine.log().lastLine().find("not opening"), std::string::npos) << c.url;
        }
    }
}

TEST_F(AppServicesTest, FoldersOpenAsEncodedFileUrls) {
    std::filesystem::create_directories(dir.path() / "my songs");
    EXPECT_TRUE(app.openFolder((dir.path() / "my songs").string()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + dir.str() + "/my%20songs");
    EXPECT_FALSE(app.openFolder((dir.path() / "missing").string()));
    // Still one entry: the missing folder was turned down before the launcher was called.
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(AppServicesTest, DataPathAndQuit) {
    EXPECT_EQ(app.dataPath(), dir.str());
    EXPECT_FALSE(engine.quitRequested());
    app.quit();
    EXPECT_TRUE(engine.quitRequested());
}

// Uses no fixture, so no launcher is set. An address of a kind accepted above is then refused, and
// the log gives the missing display as the reason.
TEST(AppServicesDesktop, HeadlessRunsOpenNothing) {
    testsupport::TempDir dir;
    bd::Engine engine{bd::EngineConfig{.dataDir = dir.str(), .echoLog = false}};
    EXPECT_FALSE(engine.service<bd::AppServices>().openURL("https://example.com"));
    EXPECT_NE(engine.log().lastLine().find("headless"), std::string::npos);
}

}  // namespace
