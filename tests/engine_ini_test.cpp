// Ini files: the save's exact layout on disk, and damaged files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <sstream>

#include "engine/ini.h"
#include "engine/ini_text.h"

namespace fs = std::filesystem;

namespace {

// Runs the eng::ini_ calls against real files in a temporary folder and checks the result byte by
// byte, then fuzzes the text reader and writer on their own. A test goes through ini_open, reads
// and writes, and ini_close; what was written is looked for on disk only after the close, whose
// return value tells whether the save succeeded. The folder handed to ini_set_directory is shared
// by the later calls, so SetUp sets it before each test and TearDown resets it. The tests with
// several games fork, and the children inherit that setting.
struct Ini : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id and the test name keep test binaries running at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("frontier-ini-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder is removed but not created again. The first test saves without making it, so
        // that save has to create it.
        fs::remove_all(dir);
        eng::ini_set_directory(dir.string());
    }
    void TearDown() override {
        fs::remove_all(dir);
        eng::ini_set_directory("");
    }
    // Binary mode keeps the \r\n pairs that the layout checks compare. A file that cannot be
    // opened gives an empty string, so a test that must tell a missing file from an empty one uses
    // fs::exists or stat instead.
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(dir);
        // The stream is a temporary, closed at the end of the statement, so the whole text is in
        // the file before the next call opens it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(Ini, AFreshSaveListsItsKeysNewestFirst) {
    eng::ini_open("savedata.ini");
    const std::pair<const char*, double> keys[] = {{"Room", 7},  {"Money", 250}, {"Ammo", 3},  {"Weapon", 27},
                                                   {"Bullets", 6}, {"xstr", 500}, {"ystr", -1}};
    for (auto [k, v] : keys) eng::ini_write_real("save1", k, v);
    ASSERT_TRUE(eng::ini_close());
    // Each new key goes in directly under the section header, which reverses the order of writing:
    // Room was written first and ends last, ystr was written last and comes first.
    EXPECT_EQ(read("savedata.ini"),
              "[save1]\r\n"
              "ystr=\"-1.000000\"\r\n"
              "xstr=\"500.000000\"\r\n"
              "Bullets=\"6.000000\"\r\n"
              "Weapon=\"27.000000\"\r\n"
              "Ammo=\"3.000000\"\r\n"
              "Money=\"250.000000\"\r\n"
              "Room=\"7.000000\"\r\n");
}

TEST_F(Ini, KeysKeepTheirLinesAndQuotesAreOptional) {
    write("savedata.ini", "[save1]\r\nMoney=120\r\nRoom=\"9.000000\"\r\n");
    eng::ini_open("savedata.ini");
    EXPECT_EQ(eng::ini_read_real("save1", "Money", 0), 120);
    EXPECT_EQ(eng::ini_read_real("save1", "Room", 1), 9);
    EXPECT_EQ(eng::ini_read_real("save1", "Bullets", 2), 2);  // missing key
    EXPECT_EQ(eng::ini_read_real("other", "Room", 1), 1);     // missing section
    // Room exists and keeps its line, while Ammo is new and goes to the top of the section.
    eng::ini_write_real("save1", "Room", 11);
    eng::ini_write_real("save1", "Ammo", 4);
    eng::ini_close();
    // Money was never written, so its text stays 120 and only gains quotes. Were it turned into a
    // number on the way through, it would come out as 120.000000.
    EXPECT_EQ(read("savedata.ini"), "[save1]\r\nAmmo=\"4.000000\"\r\nMoney=\"120\"\r\nRoom=\"11.000000\"\r\n");
}

TEST_F(Ini, MissingAndDamagedFilesReadAsDefaults) {
    eng::ini_open("savedata.ini");
    EXPECT_EQ(eng::ini_read_real("save1", "Weapon", 27), 27);
    eng::ini_close();
    EXPECT_FALSE(fs::exists(dir / "savedata.ini"));  // reading writes nothing

    // The length is given because the text holds NUL bytes, at which a plain literal would end: 9
    // for the header line, 6 for Room=5, 3 NULs and 7 for garbage make 25. The other rows are a
    // key before any section, a header that is never closed and a line without an equals sign.
    const std::string damaged[] = {std::string("[save1]\r\nRoom=5\0\0\0garbage", 25), "Room=5\r\n", "[save1\r\nRoom=5",
                                   "[save1]\r\nthis line has no equals sign\r\n"};
    for (const std::string& text : damaged) {
        write("savedata.ini", text);
        eng::ini_open("savedata.ini");
        // Three of the four texts contain Room=5, yet the default 1 comes back: nothing is
        // salvaged from a damaged file.
        EXPECT_EQ(eng::ini_read_real("save1", "Room", 1), 1);
        eng::ini_close();
        EXPECT_EQ(read("savedata.ini"), text);  // left untouched until the game writes it
    }
    // Here the line itself is well formed and only the value is not a number, which also falls
    // back to the default.
    write("savedata.ini", "[save1]\r\nRoom=\"not a number\"\r\n");
    eng::ini_open("savedata.ini");
    EXPECT_EQ(eng::ini_read_real("save1", "Room", 1), 1);
    eng::ini_close();
}

// A save is read whole, whatever its size, up to 1 MB; a larger one is damaged.
TEST_F(Ini, FilesAreReadWholeUpToTheLimit) {
    using eng::IniOpened;
    constexpr std::size_t kLimit = 1 << 20;
    const std::string head = "[save1]\r\nPad=";
    const std::string tail = "\r\nMoney=5\r\n";  // the last key: found only when every byte before it was read
    struct Case {
        // Size of the whole file in bytes, head and tail included. It must be at least 24, the 13
        // bytes of head plus the 11 of tail, or the unsigned subtraction that sizes the padding
        // wraps around.
        std::size_t size;
        IniOpened opened;
        double money;
    } cases[] = {
        {head.size() + tail.size(), IniOpened::read, 5},
        {4096, IniOpened::read, 5},
        {kLimit - 1, IniOpened::read, 5},
        {kLimit, IniOpened::read, 5},
        {kLimit + 1, IniOpened::damaged, 1},
        {3 * kLimit, IniOpened::damaged, 1},
    };
    for (const Case& c : cases) {
        // The padding fills Pad up to the wanted size, so 4096 gives 4072 x characters and the
        // smallest row leaves Pad empty.
        write("savedata.ini", head + std::string(c.size - head.size() - tail.size(), 'x') + tail);
        EXPECT_EQ(eng::ini_open("savedata.ini"), c.opened) << c.size;
        // The default 1 differs from the stored 5, so a 1 shows that nothing was taken from the
        // file.
        EXPECT_EQ(eng::ini_read_real("save1", "Money", 1), c.money) << c.size;
        eng::ini_close();
    }
}

// Saving what the file holds already leaves the file alone (the hero saves on
// every entry to a room); anything else written, or the same values in other
// words, replaces it.
TEST_F(Ini, SavingWhatTheFileHoldsLeavesItAlone) {
    const std::string saved = "[save1]\r\nMoney=\"120.000000\"\r\nRoom=\"7.000000\"\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::vector<std::pair<const char*, double>> writes;
        std::string after;
        // Whether the path must lead to a different file after the close, judged by inode number.
        bool replaced;
    } cases[] = {
        {"the same values", saved, {{"Room", 7}, {"Money", 120}}, saved, false},
        {"one value of the two", saved, {{"Money", 120}}, saved, false},
        {"a new value", saved, {{"Money", 121}}, "[save1]\r\nMoney=\"121.000000\"\r\nRoom=\"7.000000\"\r\n", true},
        {"a new key", saved, {{"Ammo", 0}}, "[save1]\r\nAmmo=\"0.000000\"\r\n" + saved.substr(9), true},
        {"the same values, the file in other words", "[save1]\r\nMoney=120\r\nRoom=\"7.000000\"\r\n",
         {{"Money", 120}}, saved, true},
        {"nothing there yet", "", {{"Room", 7}, {"Money", 120}}, "[save1]\r\nMoney=\"120.000000\"\r\nRoom=\"7.000000\"\r\n", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (!c.before.empty()) write("savedata.ini", c.before);
        // Zeroed first because stat fails when there is no file yet. The inode then stays 0, and
        // the file created by the save counts as replaced.
        struct stat was {};
        ::stat((dir / "savedata.ini").c_str(), &was);
        eng::ini_open("savedata.ini");
        for (auto [k, v] : c.writes) eng::ini_write_real("save1", k, v);
        EXPECT_TRUE(eng::ini_close()) << c.what;
        EXPECT_EQ(read("savedata.ini"), c.after) << c.what;
        struct stat now {};
        ASSERT_EQ(::stat((dir / "savedata.ini").c_str(), &now), 0) << c.what;
        // The text cannot show that a save was skipped, since the first two rows end with the
        // bytes they began with. A file left alone keeps its inode, while a new file put in its
        // place has another.
        EXPECT_EQ(now.st_ino != was.st_ino, c.replaced) << c.what;
    }
}

// The damaged content contributes nothing to the new save, but it survives byte for byte under the
// .damaged name, and no temporary file stays behind.
TEST_F(Ini, WritingOverADamagedFileKeepsACopy) {
    write("savedata.ini", "\x01\x02 not an ini");
    eng::ini_open("savedata.ini");
    eng::ini_write_real("save1", "Room", 3);
    ASSERT_TRUE(eng::ini_close());
    EXPECT_EQ(read("savedata.ini"), "[save1]\r\nRoom=\"3.000000\"\r\n");
    EXPECT_EQ(read("savedata.ini.damaged"), "\x01\x02 not an ini");
    EXPECT_FALSE(fs::exists(dir / "savedata.ini.tmp"));
}

TEST_F(Ini, NamesStayInsideTheSaveDirectory) {
    eng::ini_open("../escape.ini");
    // The write is accepted without complaint; the refused name shows in the result of ini_close.
    eng::ini_write_real("s", "k", 1);
    EXPECT_FALSE(eng::ini_close());  // refused, and said so
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.ini"));
}

// What a hostile or damaged save folder leaves the player: each row plants
// something, reads the save, writes Money=7 and looks at what is where.
TEST_F(Ini, HostileSaveFolders) {
    using eng::IniOpened;
    // A sibling of the save folder, holding a target.ini with Money=5. If a planted link were
    // followed, the reader would return 5 or the writer would change that file.
    const fs::path outside = dir.string() + "-outside";
    constexpr uid_t kNobody = 65534;
    struct Case {
        const char* name;
        // Runs after both folders have been emptied and made again, and before the save is opened.
        std::function<void()> plant;
        IniOpened opened;
        double money;  // what the reader gives before the write
        // The expected result of ini_close after Money=7 has been written.
        bool saved;
        // Runs with the original user restored, so it can undo the permissions that plant took
        // away.
        std::function<void()> check;
        bool as_other_user = false;  // permissions do not stop root: the game then runs as nobody
    };
    auto garbage = [&] { write("savedata.ini", "\x01 not an ini"); };
    // The rows follow one pattern: an unreadable save is never replaced, a damaged one is replaced
    // only if a copy of it can be kept, and a missing or readable one is saved normally. The pipe
    // row also needs the open to return at all, as a plain blocking open of a pipe waits for a
    // writer.
    const Case cases[] = {
        {"a pipe as the save", [&] { ::mkfifo((dir / "savedata.ini").c_str(), 0600); }, IniOpened::unreadable, 0, false,
         [&] { EXPECT_TRUE(fs::is_fifo(dir / "savedata.ini")); }},
        {"a link as the save",
         [&] { fs::create_symlink(outside / "target.ini", dir / "savedata.ini"); }, IniOpened::unreadable, 0, false,
         [&] {
             EXPECT_TRUE(fs::is_symlink(dir / "savedata.ini"));
             // read joins the name to dir, so the path climbs one level to reach the sibling
             // folder.
             EXPECT_EQ(read("../" + outside.filename().string() + "/target.ini"), "[save1]\r\nMoney=5\r\n");
         }},
        {"a planted temporary link", [&] { fs::create_symlink(outside / "target.ini", dir / "savedata.ini.tmp"); },
         IniOpened::missing, 0, true,
         [&] { EXPECT_EQ(read("../" + outside.filename().string() + "/target.ini"), "[save1]\r\nMoney=5\r\n"); }},
        {"a planted link as the damaged copy",
         [&] {
             garbage();
             fs::create_symlink(outside / "target.ini", dir / "savedata.ini.damaged");
         },
         IniOpened::damaged, 0, true,
         [&] {
             // The name for the copy is taken by a link, so the link is left as it is and the copy
             // goes to the next name, .damaged.1.
             EXPECT_TRUE(fs::is_symlink(dir / "savedata.ini.damaged"));
             EXPECT_EQ(read("../" + outside.filename().string() + "/target.ini"), "[save1]\r\nMoney=5\r\n");
             EXPECT_EQ(read("savedata.ini.damaged.1"), "\x01 not an ini");
         }},
        {"a folder as the save", [&] { fs::create_directories(dir / "savedata.ini"); }, IniOpened::unreadable, 0, false,
         [&] { EXPECT_TRUE(fs::is_directory(dir / "savedata.ini")); }},
        {"a folder as the damaged copy",
         [&] {
             garbage();
             fs::create_directories(dir / "savedata.ini.damaged");
         },
         IniOpened::damaged, 0, true,
         [&] {
             EXPECT_TRUE(fs::is_directory(dir / "savedata.ini.damaged"));
             EXPECT_EQ(read("savedata.ini.damaged.1"), "\x01 not an ini");
         }},
        {"two damaged copies kept already",
         [&] {
             write("savedata.ini.damaged", "old");
             write("savedata.ini.damaged.1", "older");
             garbage();
         },
         IniOpened::damaged, 0, true,
         [&] {
             // Earlier copies are never overwritten: with .damaged and .damaged.1 both taken, the
             // new copy becomes .damaged.2.
             EXPECT_EQ(read("savedata.ini.damaged"), "old");
             EXPECT_EQ(read("savedata.ini.damaged.1"), "older");
             EXPECT_EQ(read("savedata.ini.damaged.2"), "\x01 not an ini");
         }},
        {"a save the game may not read",
         [&] {
             write("savedata.ini", "[save1]\r\nMoney=5\r\n");
             fs::permissions(dir / "savedata.ini", fs::perms::none);
         },
         IniOpened::unreadable, 0, false,
         [&] {
             // Without its read permission the file would come back from read as an empty string
             // when the test does not run as root.
             fs::permissions(dir / "savedata.ini", fs::perms::owner_read | fs::perms::owner_write);
             EXPECT_EQ(read("savedata.ini"), "[save1]\r\nMoney=5\r\n");
         },
         true},
        {"a damaged save in a read-only folder",
         [&] {
             // The file has to be written before the folder loses its write permission.
             garbage();
             // Read and search permission stay, so the save can still be opened and found damaged,
             // but no entry can be added to the folder for a copy.
             fs::permissions(dir, fs::perms::all & ~(fs::perms::owner_write | fs::perms::group_write |
                                                     fs::perms::others_write));
         },
         IniOpened::damaged, 0, false,
         [&] {
             // Write permission must return here, or an ordinary user could not clear the folder
             // for the next row.
             fs::permissions(dir, fs::perms::owner_all);
             EXPECT_EQ(read("savedata.ini"), "\x01 not an ini");  // nothing written when it cannot be kept
             EXPECT_FALSE(fs::exists(dir / "savedata.ini.damaged"));
         },
         true},
        {"a huge damaged save",
         [&] { write("savedata.ini", std::string(3 << 20, 'x')); }, IniOpened::damaged, 0, true,
         [&] { EXPECT_EQ(fs::file_size(dir / "savedata.ini.damaged"), 3u << 20); }},
        {"a section twice",
         [&] { write("savedata.ini", "[save1]\r\nMoney=1\r\n[save1]\r\nMoney=2\r\nAmmo=3\r\n"); }, IniOpened::read, 1,
         true, [&] { EXPECT_EQ(read("savedata.ini"), "[save1]\r\nMoney=\"7.000000\"\r\nAmmo=\"3\"\r\n"); }},
        {"a key twice", [&] { write("savedata.ini", "[save1]\r\nMoney=1\r\nMoney=2\r\n"); }, IniOpened::read, 1, true,
         [&] { EXPECT_EQ(read("savedata.ini"), "[save1]\r\nMoney=\"7.000000\"\r\n"); }},
        {"a section without a name", [&] { write("savedata.ini", "[ ]\r\nk=1\r\n[save1]\r\nMoney=4\r\n"); },
         IniOpened::read, 4, true,
         [&] { EXPECT_EQ(read("savedata.ini"), "[]\r\nk=\"1\"\r\n[save1]\r\nMoney=\"7.000000\"\r\n"); }},
        {"a byte-order mark", [&] { write("savedata.ini", "\xEF\xBB\xBF[save1]\r\nMoney=9\r\n"); }, IniOpened::read, 9,
         true, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(outside);
        fs::create_directories(dir);
        fs::create_directories(outside);
        std::ofstream(outside / "target.ini", std::ios::binary) << "[save1]\r\nMoney=5\r\n";
        c.plant();
        // An ordinary user is already bound by the permission bits, so only a run as root has to
        // change user.
        const bool drop = c.as_other_user && ::geteuid() == 0;
        if (drop) {
            // Only the effective user changes. The real one stays root, which is what allows the
            // switch back after the close.
            ASSERT_EQ(::seteuid(kNobody), 0);
        }
        EXPECT_EQ(eng::ini_open("savedata.ini"), c.opened);
        // Where a section or key appears twice the first value wins: Money=1 followed by Money=2
        // reads as 1. The save then merges the second section into the first, which is how Ammo
        // ends up under the single header.
        EXPECT_EQ(eng::ini_read_real("save1", "Money", 0), c.money);
        eng::ini_write_real("save1", "Money", 7);
        EXPECT_EQ(eng::ini_close(), c.saved);
        if (drop) {
            ASSERT_EQ(::seteuid(0), 0);
        }
        c.check();
        // The search includes the dot after tmp, so the planted savedata.ini.tmp does not match
        // and only leftovers with a longer name fail.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << e.path();
        if (!c.saved) continue;
        EXPECT_EQ(eng::ini_open("savedata.ini"), IniOpened::read);
        EXPECT_EQ(eng::ini_read_real("save1", "Money", 0), 7);
        eng::ini_close();
    }
    // TearDown knows only dir, so this folder has to be removed here.
    fs::remove_all(outside);
}

// Four games saving into one folder at once: whoever reads the save finds
// one whole file, never an empty, mixed or damaged one.
namespace {

constexpr int kGames = 4, kSaves = 150;

// Opens the file afresh for each save, so each one starts from whatever another game has put there
// in the meantime.
bool save_both(double v) {
    eng::ini_open("savedata.ini");
    eng::ini_write_real("save1", "Money", v);
    eng::ini_write_real("save1", "Room", v);  // the two agree in any whole file
    return eng::ini_close();
}

// Game g saves kSaves times, Money and Room g * 1000 + i; the exit code counts its failures.
std::vector<pid_t> start_games() {
    std::vector<pid_t> games;
    for (int g = 0; g < kGames; ++g) {
        pid_t pid = ::fork();
        // The child ends with _exit, so it never returns into the test and does not run TearDown,
        // which would delete the folder under the other games.
        if (pid == 0) {
            int bad = 0;
            for (int i = 0; i < kSaves; ++i) bad += !save_both(g * 1000 + i);
            ::_exit(bad ? 1 : 0);
        }
        // A failed fork puts -1 in the list, which FourGamesSavingAtOnce rejects before it starts
        // waiting.
        games.push_back(pid);
    }
    return games;
}

}  // namespace

TEST_F(Ini, FourGamesSavingAtOnce) {
    fs::create_directories(dir);
    // Puts a whole save in place before any game starts, so from the first read on there is no
    // moment at which a missing file would be acceptable.
    ASSERT_TRUE(save_both(-1));
    std::vector<pid_t> games = start_games();
    for (pid_t p : games) ASSERT_GT(p, 0);
    int reads = 0, mixed = 0, unread = 0;
    for (int alive = kGames; alive > 0;) {
        eng::IniOpened got = eng::ini_open("savedata.ini");
        unread += got != eng::IniOpened::read;
        // The two defaults differ, so a file that lacks both keys counts as mixed instead of
        // passing as equal.
        mixed += eng::ini_read_real("save1", "Money", -2) != eng::ini_read_real("save1", "Room", -3);
        // Nothing was written since the open, so this process only watches and does not compete
        // with the games.
        eng::ini_close();
        ++reads;
        int status = 0;
        // WNOHANG makes this a poll: the reads go on while games are still saving, and the loop
        // ends once all four have been collected.
        for (pid_t& p : games)
            if (p > 0 && ::waitpid(p, &status, WNOHANG) == p) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed to save";
                // Zero marks the slot as collected. The p > 0 test then skips it, as waitpid with
                // 0 would wait for any child in the process group.
                p = 0, --alive;
            }
    }
    EXPECT_EQ(unread, 0) << "of " << reads << " reads";
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    // After 600 competing saves only the save itself may remain, with no temporary file and no
    // damaged copy.
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), "savedata.ini");
    eng::ini_open("savedata.ini");
    double last = eng::ini_read_real("save1", "Money", -2);
    eng::ini_close();
    // The last save of game g holds g * 1000 + 149, so the remainder is 149 whichever game came
    // last. A missing Money would give -2 and fail.
    EXPECT_EQ(int(last) % 1000, kSaves - 1);  // some game's last save, whole
}

// Four games that all find the save damaged: each saves, and the damaged file
// is kept once, never lost and never copied over by another.
TEST_F(Ini, FourGamesFindingADamagedSave) {
    write("savedata.ini", "\x01 damaged");
    // start_games returns only after all four forks, so the games overlap even though they are
    // waited for one by one.
    for (pid_t p : start_games()) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a game failed to save";
    }
    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
        // Copies are counted by content, whatever their name: 0 would mean the damaged file was
        // lost, and more than 1 that it was kept twice.
        kept += read(name) == "\x01 damaged";
    }
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(eng::ini_open("savedata.ini"), eng::IniOpened::read);
    eng::ini_close();
}

// The writer gives the reader back what it was handed, and a file the reader
// takes comes back from the writer as the reader took it.
TEST(IniText, WhatIsWrittenReadsBackTheSame) {
    // A fixed seed repeats the same rounds on every run, so a failure can be reproduced.
    std::mt19937 rng(11);
    // Ordinary names are mixed with characters that mean something to the format, such as
    // brackets, quotes and line ends. The NUL needs the counted constructor, because a literal
    // would give an empty string.
    const std::string pieces[] = {"save1", "Money", "a", " ", "=", "[", "]", ";", "#", "\"", "\r", "\n", "\t",
                                  std::string(1, '\0'), "\xEF\xBB\xBF", "ключ", "x y", "0.5"};
    auto word = [&] {
        std::string s;
        // Joins 0 to 3 pieces, so empty sections, keys and values are tried as well.
        for (int n = rng() % 4; n > 0; --n) s += pieces[rng() % std::size(pieces)];
        return s;
    };
    int taken = 0;
    for (int round = 0; round < 3000; ++round) {
        eng::IniDoc doc;
        // Holds what the document should contain: the last accepted value for each section and
        // key.
        std::map<std::pair<std::string, std::string>, std::string> model;
        for (int n = rng() % 8; n > 0; --n) {
            std::string s = word(), k = word(), v = word();
            // set may refuse a word. Only accepted values enter the model, and a refusal must not
            // disturb a value set earlier.
            if (doc.set(s, k, v)) model[{s, k}] = v;
            else if (model.count({s, k})) {
                EXPECT_EQ(*doc.find(s, k), (model[{s, k}]));  // left as it was
            }
        }
        const std::string text = eng::ini_format(doc);
        eng::IniDoc back;
        ASSERT_TRUE(eng::ini_parse(text, back)) << ::testing::PrintToString(text);
        for (const auto& [sk, v] : model) {
            const std::string* got = back.find(sk.first, sk.second);
            ASSERT_NE(got, nullptr) << ::testing::PrintToString(text);
            EXPECT_EQ(*got, v) << ::testing::PrintToString(text);
        }
        // Comparing the whole text also catches a changed order or extra entries, which the
        // lookups above would miss.
        EXPECT_EQ(eng::ini_format(back), text);

        // Any text the reader takes: written back, it reads as it was read.
        std::string file;
        for (int n = rng() % 6; n > 0; --n) {
            switch (rng() % 3) {
            case 0: file += "[" + word() + "]"; break;
            case 1: file += word() + "=" + word(); break;
            default: file += word();
            }
            file += rng() % 2 ? "\r\n" : "\n";
        }
        eng::IniDoc first, again;
        if (!eng::ini_parse(file, first)) continue;
        ++taken;
        ASSERT_TRUE(eng::ini_parse(eng::ini_format(first), again)) << ::testing::PrintToString(file);
        // The file may differ from its first rewrite, for example by gaining quotes, so the second
        // rewrite is compared with the first and not with the file.
        EXPECT_EQ(eng::ini_format(again), eng::ini_format(first)) << ::testing::PrintToString(file);
    }
    EXPECT_GT(taken, 300);  // the random files must include many the reader takes
}

TEST(IniText, RealsReadBackExactly) {
    // Six decimals are not enough for all of these: 1e-7 would become 0.000000 and 3.0000001 would
    // become 3.000000, so such values need a longer text.
    const double cases[] = {0, -0.0, 1, -1, 250, 1250.5, 0.1, 1e-7, 3.0000001, 1e300, -1e-300, 1e22,
                            std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                            std::numeric_limits<double>::infinity()};
    for (double v : cases) EXPECT_EQ(std::strtod(eng::ini_real_text(v).c_str(), nullptr), v) << v;
    EXPECT_EQ(eng::ini_real_text(250), "250.000000");  // the layout saves have always had
    // NaN is checked apart because it never equals itself, so the comparison in the loop could not
    // pass.
    EXPECT_EQ(eng::ini_real_text(std::nan("")), "");
}

}  // namespace
