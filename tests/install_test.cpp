// Installed like a Linux game: `cmake --install` lays out bin/, share/frontier/
// and a desktop entry, and the executable finds its data beside itself,
// wherever the prefix is, never in the folder it was built in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Installed : ::testing::Test {
    fs::path prefix;
    void SetUp() override {
        prefix = fs::temp_directory_path() / ("frontier_install_" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        const std::string cmd = "cmake --install " + fs::path(FRONTIER_BINARY).parent_path().string() + " --prefix " +
                                prefix.string() + " > /dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void TearDown() override { fs::remove_all(prefix); }

    // Exit code and stderr of the executable at `exe`, with FRONTIER_DATA as given ("" unset).
    std::pair<int, std::string> run(const fs::path& exe, const std::string& args, const std::string& env = "") {
        const fs::path err = prefix / "err.txt";
        const std::string cmd = "env -u FRONTIER_DATA " + env + " " + exe.string() + " " + args + " > /dev/null 2> " +
                                err.string();
        const int status = std::system(cmd.c_str());
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }
};

TEST_F(Installed, LaysOutTheGameAndFindsItsData) {
    EXPECT_TRUE(fs::is_regular_file(prefix / "bin" / "frontier"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "frontier" / "objects.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "frontier" / "rooms" / "00_rm_logo.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "frontier" / "dialogs" / "hero_thoughts.json"));
    std::ifstream desktop(prefix / "share" / "applications" / "frontier.desktop");
    std::stringstream entry;
    entry << desktop.rdbuf();
    EXPECT_NE(entry.str().find("Exec=frontier\n"), std::string::npos) << entry.str();

    auto [code, err] = run(prefix / "bin" / "frontier", "--check-data");
    EXPECT_EQ(code, 0) << err;
    std::tie(code, err) = run(prefix / "bin" / "frontier", "--headless --steps 3");
    EXPECT_EQ(code, 0) << err;
}

TEST_F(Installed, MovedAloneItSaysWhereItLookedAndTheOverridesWin) {
    const fs::path away = prefix / "elsewhere" / "bin";  // no data beside it, nor a share/ above it
    fs::create_directories(away);
    const fs::path moved = away / "frontier";
    fs::copy_file(prefix / "bin" / "frontier", moved);
    auto [code, err] = run(moved, "--check-data");
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err, "frontier: no data folder found (looked in " + (away / "data").string() + ", " +
                       (prefix / "elsewhere" / "share" / "frontier").string() +
                       "); give one with --data or FRONTIER_DATA\n");
    const std::string data = (prefix / "share" / "frontier").string();
    EXPECT_EQ(run(moved, "--check-data", "FRONTIER_DATA=" + data).first, 0);
    EXPECT_EQ(run(moved, "--check-data --data " + data).first, 0);
}

}  // namespace
