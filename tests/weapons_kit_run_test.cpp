// A recorded run through the headless binary on kit.json: the revolver holds four
// with seven spare; R let go opens the cylinder and two presses fill it, the hero
// walks over five cartridges and two coins, and R held empties the full cylinder
// onto the ground, the pouch being full by then.
#include <map>
#include <string>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

const char* const kObjects = "o_gun,o_ammo_bullet,o_coins,o_hylz,o_money,o_player";

const char* const kScript =
    "1 mouse room 1000 500\n"
    "2 key down R\n3 key up R\n"    // a press on the closed cylinder does nothing; letting go opens it
    "6 key down R\n7 key up R\n"    // one round
    "10 key down R\n11 key up R\n"  // the sixth: closed
    "15 key down D\n50 key up D\n"  // over the cartridges and the coins
    "55 key down R\n85 key up R\n"; // held: the dump

struct Seen {
    double ammo, bullets, open, score;
    int cartridges, coins, cases, texts;
};

Seen at(const Recording& run, int step) {
    const json& f = run.at(step);
    const json gun = Recording::of(f, "o_gun").at(0);
    return {f["globals"]["ammo"].get<double>(),
            gun["vars"]["bullets"].get<double>(),
            gun["vars"]["reloading"].get<double>(),
            f["score"].get<double>(),
            static_cast<int>(Recording::of(f, "o_ammo_bullet").size()),
            static_cast<int>(Recording::of(f, "o_coins").size()),
            static_cast<int>(Recording::of(f, "o_hylz").size()),
            static_cast<int>(Recording::of(f, "o_money").size())};
}

TEST(WeaponsKitRun, ReloadWalkOverPickupsAndEmptyTheCylinder) {
    Recording run("kit", "kit.json", kScript, 100, kObjects);
    ASSERT_EQ(run.frames.size(), 100u);
    EXPECT_TRUE(run.events_of("error").empty());

    Seen s = at(run, 1);
    EXPECT_EQ(s.ammo, 7);
    EXPECT_EQ(s.bullets, 4);
    EXPECT_EQ(s.open, 0);

    // Reloading: each press moves one cartridge from the pouch into the cylinder.
    EXPECT_EQ(at(run, 2).open, 0);
    EXPECT_EQ(at(run, 3).open, 1);
    s = at(run, 6);
    EXPECT_EQ(s.ammo, 6);
    EXPECT_EQ(s.bullets, 5);
    s = at(run, 10);
    EXPECT_EQ(s.ammo, 5);
    EXPECT_EQ(s.bullets, 6);
    EXPECT_EQ(s.open, 0);

    // Walking over five cartridges with five spare: four go in, the fifth stays; both coins.
    s = at(run, 50);
    EXPECT_EQ(s.ammo, 9);
    EXPECT_EQ(s.cartridges, 1);
    EXPECT_EQ(s.score, 20);
    EXPECT_EQ(s.coins, 0);
    EXPECT_EQ(s.texts, 2);
    int pickup_sounds = 0;
    for (const json& e : run.events_of("sound")) pickup_sounds += e["text"] == "snd_input" && e["step"] < 55;
    EXPECT_EQ(pickup_sounds, 4);

    // R held: nothing for 19 steps, then the six rounds out at once, each with its case.
    s = at(run, 73);
    EXPECT_EQ(s.bullets, 6);
    EXPECT_EQ(s.cases, 0);
    s = at(run, 74);
    EXPECT_EQ(s.bullets, 0);
    EXPECT_EQ(s.open, 1);
    EXPECT_EQ(s.cases, 6);
    EXPECT_EQ(s.ammo, 9);             // the pouch was full:
    EXPECT_EQ(s.cartridges, 1 + 6);   // every round fell to the ground
    s = at(run, 100);
    EXPECT_EQ(s.cases, 6);  // held on: nothing more
    EXPECT_EQ(s.cartridges, 7);
    for (const json& c : Recording::of(run.at(100), "o_hylz")) EXPECT_EQ(c["speed"], 0);  // at rest
}

}  // namespace
