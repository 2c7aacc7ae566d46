// The game's folders lean one way: each includes only those of a lower tier,
// so that no two subsystems depend on each other and a reader can take them
// in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "speech/line_sets.h"

namespace fs = std::filesystem;

namespace {

const std::map<std::string, int> kTier = {
    {"engine", -1}, {"assets", -1},  // beneath the game
    {"shared", 0},  {"speech", 1},   {"world", 2},  {"flow", 2},      {"enemies", 2},
    {"weapons", 3}, {"player", 4},   {"characters", 5}, {"levels", 5},
};

TEST(Layout, GameFoldersIncludeOnlyLowerTiers) {
    const std::regex include(R"re(#include "([a-z_]+)/)re");
    const fs::path src = fs::path(FRONTIER_SOURCE_DIR) / "src";
    for (const auto& [folder, tier] : kTier) {
        if (tier < 0 || !fs::is_directory(src / folder)) continue;
        for (const auto& f : fs::directory_iterator(src / folder)) {
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) {
                std::smatch m;
                if (!std::regex_search(line, m, include) || m[1] == folder) continue;
                auto it = kTier.find(m[1]);
                ASSERT_NE(it, kTier.end()) << f.path() << " includes an unknown folder: " << line;
                EXPECT_LT(it->second, tier) << f.path() << ": " << line;
            }
        }
    }
}

// A game variable is named once, by one declaration that every file using it
// shares: two declarations of one name would be one variable under two
// meanings, or a misspelling away from two variables.
TEST(Layout, EachGameVariableNameIsDeclaredOnce) {
    const std::regex var(R"re((?:Var|,)\s+[A-Za-z_0-9]+\{"([A-Za-z_0-9]+)"\})re");
    const fs::path src = fs::path(FRONTIER_SOURCE_DIR) / "src";
    std::map<std::string, std::string> first;
    for (const auto& [folder, tier] : kTier) {
        if (tier < 0 || !fs::is_directory(src / folder)) continue;
        for (const auto& f : fs::directory_iterator(src / folder)) {
            std::ifstream in(f.path());
            for (std::string line; std::getline(in, line);) {
                for (std::sregex_iterator m(line.begin(), line.end(), var), end; m != end; ++m) {
                    const std::string here = f.path().filename().string();
                    auto [it, fresh] = first.emplace((*m)[1], here);
                    EXPECT_TRUE(fresh) << "\"" << (*m)[1] << "\" is declared in " << it->second << " and again in " << here;
                }
            }
        }
    }
    EXPECT_GT(first.size(), 50u) << "the pattern no longer finds the declarations";
}

// A line set the code asks for by a name written out is listed, so that
// start-up refuses data that lacks it rather than a run stopping when the line
// is first wanted.
TEST(Layout, EveryLineSetTheCodeNamesIsListed) {
    const std::regex ask(R"re(\b(?:one_line|one_line_value|line_set|fill_conversation|fill_monologue|fill_list)\([^")]*"([a-z_0-9]+)"\s*[,)])re");
    const std::set<std::string> listed(std::begin(game::kLineSets), std::end(game::kLineSets));
    const fs::path src = fs::path(FRONTIER_SOURCE_DIR) / "src";
    int found = 0;
    for (const auto& f : fs::recursive_directory_iterator(src)) {
        if (f.path().extension() != ".cpp") continue;
        std::ifstream in(f.path());
        for (std::string line; std::getline(in, line);) {
            for (std::sregex_iterator m(line.begin(), line.end(), ask), end; m != end; ++m, ++found)
                EXPECT_TRUE(listed.count((*m)[1])) << "\"" << (*m)[1] << "\", asked for in " << f.path().filename().string()
                                                   << ", is not in kLineSets";
        }
    }
    EXPECT_GT(found, 20) << "the pattern no longer finds the names";
}

}  // namespace
