// Data folder resolution: an explicit folder beats the environment, which beats XDG and HOME; a
// relative XDG_DATA_HOME is ignored; without HOME the account's home folder is used; anything
// unusual is said in a note. The game data folder is found beside the program or by override.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/DataPaths.h"
#include "platform/core/Engine.h"
#include "tests/support/TempDir.h"

namespace {

// Runs the folder-choosing functions of `bd::DataPaths` in two ways. The table tests hand made-up
// inputs to the choose functions and compare the folder and, where there is a list for them, the
// notes. The other tests go through the process environment, which outlives a test, so each puts
// an `EnvGuard` on a variable before changing it. The guard copies the value when made and puts it
// back, or unsets the variable again, when the scope ends, also after a failed ASSERT.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        // The value is copied because a later setenv or unsetenv may invalidate the pointer getenv
        // gave. `had_` keeps a variable that was set to nothing apart from one that was not set.
        if (const char* v = std::getenv(name)) saved_ = v, had_ = true;
    }
    ~EnvGuard() { had_ ? setenv(name_, saved_.c_str(), 1) : unsetenv(name_); }

private:
    // Just the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// Looks for `text` as a part of a note, so a table row needs just the telling words. With no notes
// the answer is false.
bool anyNoteHas(const std::vector<std::string>& notes, const std::string& text) {
    for (const std::string& n : notes)
        if (n.find(text) != std::string::npos) return true;
    return false;
}

TEST(DataPathsTest, DataFolderFollowsTheXdgRules) {
    struct Case {
        const char* what;
        // In order: explicit folder, BUSDRIVE_DATA_DIR, XDG_DATA_HOME, HOME, the account's home,
        // the working folder. The first two are taken as they stand, while the later ones get a
        // subfolder added: `/x/xdg` gives `/x/xdg/busdrive`.
        bd::DataPathInputs in;
        const char* dir;
        const char* note;  // text a note must hold; empty: no note at all
    };
    const Case cases[] = {
        {"explicit folder first",
         {"/x/explicit", "/x/env", "/x/xdg", "/home/u", "", "/w"},
         "/x/explicit",
         "/x/explicit"},
        {"then BUSDRIVE_DATA_DIR", {"", "/x/env", "/x/xdg", "/home/u", "", "/w"}, "/x/env", "BUSDRIVE_DATA_DIR"},
        {"then XDG_DATA_HOME", {"", "", "/x/xdg", "/home/u", "", "/w"}, "/x/xdg/busdrive", ""},
        {"then HOME", {"", "", "", "/home/u", "", "/w"}, "/home/u/.local/share/busdrive", ""},
        {"relative XDG_DATA_HOME is ignored",
         {"", "", "rel/xdg", "/home/u", "", "/w"},
         "/home/u/.local/share/busdrive",
         "XDG_DATA_HOME 'rel/xdg' is not an absolute path"},
        {"no HOME: the account's home",
         {"", "", "", "", "/home/acct", "/w"},
         "/home/acct/.local/share/busdrive",
         "HOME is not set; progress is kept in /home/acct/.local/share/busdrive"},
        {"relative HOME: the account's home",
         {"", "", "", "here", "/home/acct", "/w"},
         "/home/acct/.local/share/busdrive",
         "HOME 'here' is not an absolute path"},
        {"no home at all: the working folder, said",
         {"", "", "", "", "", "/w/start"},
         "/w/start/busdrive-data",
         "progress is kept in /w/start/busdrive-data"},
    };
    for (const Case& c : cases) {
        // A fresh list for each row, or a note from an earlier row could satisfy this one or break
        // a row that expects none.
        std::vector<std::string> notes;
        EXPECT_EQ(bd::DataPaths::chooseDataDir(c.in, notes), c.dir) << c.what;
        if (*c.note) {
            EXPECT_TRUE(anyNoteHas(notes, c.note)) << c.what << ": " << (notes.empty() ? "" : notes.front());
        } else {
            // `front()` is reached just when the check fails, which means there is a note to show.
            EXPECT_TRUE(notes.empty()) << c.what << ": " << notes.front();
        }
    }
}

TEST(DataPathsTest, CacheFolderFollowsTheXdgRules) {
    struct Case {
        const char* what;
        // `own` is used as it stands; `xdg` gets `/busdrive` and `home` gets `/.cache/busdrive`.
        const char *own, *xdg, *home, *dir;
    } const cases[] = {
        {"BUSDRIVE_CACHE_DIR first", "/x/own", "/x/xdg", "/home/u", "/x/own"},
        {"then XDG_CACHE_HOME", "", "/x/xdg", "/home/u", "/x/xdg/busdrive"},
        {"relative XDG_CACHE_HOME is ignored", "", "rel", "/home/u", "/home/u/.cache/busdrive"},
        {"then HOME", "", "", "/home/u", "/home/u/.cache/busdrive"},
        {"no home: nothing kept", "", "", "rel", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bd::DataPaths::chooseCacheDir(c.own, c.xdg, c.home), c.dir) << c.what;
}

TEST(DataPathsTest, WithoutHomeTheAccountsHomeFromThePasswordDatabaseIsUsed) {
    EnvGuard a("BUSDRIVE_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
    unsetenv("BUSDRIVE_DATA_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    const passwd* pw = getpwuid(getuid());
    // getpwuid gives null when the user has no entry, so this must stop the test before `pw_dir`
    // is read below.
    ASSERT_TRUE(pw && pw->pw_dir);
    EXPECT_EQ(bd::DataPaths::environmentInputs("").accountHome, pw->pw_dir);
    std::vector<std::string> notes;
    EXPECT_EQ(bd::DataPaths::chooseDataDir(bd::DataPaths::environmentInputs(""), notes),
              std::string(pw->pw_dir) + "/.local/share/busdrive");
}

TEST(DataPathsTest, ARelativeXdgDataHomeIsIgnored) {
    EnvGuard a("BUSDRIVE_DATA_DIR"), b("XDG_DATA_HOME"), c("HOME");
    testsupport::TempDir dir;
    // This variable ranks above XDG_DATA_HOME, so a value left from outside would hide the rule
    // under test.
    unsetenv("BUSDRIVE_DATA_DIR");
    setenv("XDG_DATA_HOME", "relative-xdg", 1);
    // HOME points into the temporary folder because `resolve()` creates the folder it picks, which
    // would otherwise land in the real home.
    setenv("HOME", dir.str().c_str(), 1);
    const bd::DataPaths paths = bd::DataPaths::resolve();
    EXPECT_EQ(paths.dataDir, dir.str() + "/.local/share/busdrive");
    EXPECT_TRUE(std::filesystem::is_directory(paths.dataDir));
    EXPECT_FALSE(std::filesystem::exists("relative-xdg"));
}

TEST(DataPathsTest, EngineLogsWhereProgressGoesAndCreatesTheFolder) {
    EnvGuard a("BUSDRIVE_DATA_DIR");
    testsupport::TempDir dir;
    // Just a name so far: the test itself makes no such folder, so finding it later shows that the
    // engine did.
    const std::string env = dir.str() + "/env";
    setenv("BUSDRIVE_DATA_DIR", env.c_str(), 1);
    bd::Engine engine(bd::EngineConfig{.dataDir = "", .echoLog = false});
    EXPECT_EQ(engine.paths().dataDir, env);
    EXPECT_TRUE(std::filesystem::is_directory(env));
    EXPECT_NE(engine.log().history().find("progress is kept in " + env), std::string::npos) << engine.log().history();
}

TEST(DataPathsTest, GameDataFolderIsFoundBesideTheProgram) {
    testsupport::TempDir dir;
    // Makes a folder that counts as game data, which takes a `world.json` inside, and returns its
    // path.
    const auto make = [&](const std::string& sub) {
        std::filesystem::create_directories(dir.path() / sub);
        std::ofstream(dir.path() / sub / "world.json") << "{}";
        return (dir.path() / sub).string();
    };
    const std::string installed = make("prefix/share/busdrive"), buildTree = make("build/data"),
                      elsewhere = make("elsewhere/share/busdrive");
    // The system can follow `prefix/bin/../share/busdrive` just when `prefix/bin` exists.
    std::filesystem::create_directories(dir.path() / "prefix/bin");
    struct Case {
        const char* what;
        // In order: the override, the program's folder, the data folder relative to it, the fixed
        // install place. For the program in `build`, `../share/busdrive` leads to a folder without
        // `world.json`, so `build/data` is taken.
        bd::AssetDirInputs in;
        std::string dir;
        const char* note;
    };
    const Case cases[] = {
        {"an installed game, wherever its prefix went",
         {"", dir.str() + "/prefix/bin", "../share/busdrive", "/usr/none"},
         installed,
         ""},
        {"a build tree's data link", {"", dir.str() + "/build", "../share/busdrive", "/usr/none"}, buildTree, ""},
        {"the install prefix when the program is elsewhere",
         {"", dir.str() + "/bin", "../share/busdrive", elsewhere},
         elsewhere,
         ""},
        {"the override wins",
         {buildTree, dir.str() + "/prefix/bin", "../share/busdrive", elsewhere},
         buildTree,
         "BUSDRIVE_ASSET_DIR"},
        {"nothing found: said, and the installed place",
         {"", dir.str() + "/bin", "../share/busdrive", "/usr/none"},
         dir.str() + "/share/busdrive",
         "no game data folder with world.json found"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> notes;
        EXPECT_EQ(bd::DataPaths::chooseAssetDir(c.in, notes), c.dir) << c.what;
        if (*c.note) {
            EXPECT_TRUE(anyNoteHas(notes, c.note)) << c.what;
        } else {
            EXPECT_TRUE(notes.empty()) << c.what << ": " << notes.front();
        }
    }
}

TEST(DataPathsTest, ThisBuildFindsItsDataWithNoSetting) {
    EnvGuard a("BUSDRIVE_ASSET_DIR");
    // The override would win over the search, so it must be gone for the search itself to be
    // tested.
    unsetenv("BUSDRIVE_ASSET_DIR");
    EXPECT_TRUE(std::filesystem::is_regular_file(bd::DataPaths::gameDataDir() + "/world.json"))
        << bd::DataPaths::gameDataDir();
}

}  // namespace
