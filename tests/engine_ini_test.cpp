// Ini files: the save's exact layout on disk, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ini.h"

namespace fs = std::filesystem;

namespace {

struct Ini : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("frontier-ini-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        eng::ini_set_directory(dir.string());
    }
    void TearDown() override {
        fs::remove_all(dir);
        eng::ini_set_directory("");
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void write(const std::string& name, const std::string& text) {
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << text;
    }
};

TEST_F(Ini, AFreshSaveListsItsKeysNewestFirst) {
    eng::ini_open("savedata.ini");
    const std::pair<const char*, double> keys[] = {{"Room", 7},  {"Money", 250}, {"Ammo", 3},  {"Weapon", 27},
                                                   {"Bullets", 6}, {"xstr", 500}, {"ystr", -1}};
    for (auto [k, v] : keys) eng::ini_write_real("save1", k, v);
    ASSERT_TRUE(eng::ini_close());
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
    eng::ini_write_real("save1", "Room", 11);
    eng::ini_write_real("save1", "Ammo", 4);
    eng::ini_close();
    EXPECT_EQ(read("savedata.ini"), "[save1]\r\nAmmo=\"4.000000\"\r\nMoney=\"120\"\r\nRoom=\"11.000000\"\r\n");
}

TEST_F(Ini, MissingAndDamagedFilesReadAsDefaults) {
    eng::ini_open("savedata.ini");
    EXPECT_EQ(eng::ini_read_real("save1", "Weapon", 27), 27);
    eng::ini_close();
    EXPECT_FALSE(fs::exists(dir / "savedata.ini"));  // reading writes nothing

    const std::string damaged[] = {std::string("[save1]\r\nRoom=5\0\0\0garbage", 25), "Room=5\r\n", "[save1\r\nRoom=5",
                                   "[save1]\r\nthis line has no equals sign\r\n"};
    for (const std::string& text : damaged) {
        write("savedata.ini", text);
        eng::ini_open("savedata.ini");
        EXPECT_EQ(eng::ini_read_real("save1", "Room", 1), 1);
        eng::ini_close();
        EXPECT_EQ(read("savedata.ini"), text);  // left untouched until the game writes it
    }
    write("savedata.ini", "[save1]\r\nRoom=\"not a number\"\r\n");
    eng::ini_open("savedata.ini");
    EXPECT_EQ(eng::ini_read_real("save1", "Room", 1), 1);
    eng::ini_close();
}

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
    eng::ini_write_real("s", "k", 1);
    EXPECT_TRUE(eng::ini_close());
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.ini"));
}

}  // namespace
