// The cannon: one volley with E from close by, its smoke fanned along the
// barrel, one shot for the whole volley, the governor blown away and the exits
// shown; spent cannons, the far hero and a room without a governor.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/api.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

// The hero stands 300 px left of the cannon and 100 px above it, about 316 px away, so the default
// fort is within the 400 px at which it fires.
constexpr double kHeroX = 1000, kHeroY = 1000;
constexpr double kGunX = 1300, kGunY = 1100, kGunAngle = 65;
constexpr double kGovX = 2000, kGovY = 1400;

// The two pointers refer to instances in the room that level runs, so they hold only while level
// lives and the instance has not been destroyed. The volley destroys the governor, so he gets no
// pointer here and the tests look him up by id or by count.
struct Fort {
    std::unique_ptr<Level> level;
    Instance* cannon = nullptr;
    Instance* exit = nullptr;

    explicit Fort(double hero_x = kHeroX, bool governor = true, bool spent = false) {
        eng::RoomInfo room = game_room::room_with_hero(hero_x, kHeroY);
        game_room::place(room, o_big_gun, kGunX, kGunY);
        // back() has to be the cannon still, so the angle is set before anything else is placed.
        room.instances.back().angle = kGunAngle;
        if (governor) game_room::place(room, o_governor, kGovX, kGovY);
        game_room::place(room, o_selection_room, 2500, 500);
        level = std::make_unique<Level>(room);
        L().r().log_events = true;
        cannon = L().first(o_big_gun);
        exit = L().first(o_selection_room);
        exit->visible = false;  // the hidden way out
        // An execute of 1 is also what a volley leaves behind, so this cannon looks as if it had
        // already fired.
        if (spent) (*cannon)[gv::execute] = 1;
    }
    Level& L() { return *level; }

    void press_e() {
        // The press takes two frames, one with the key down and one with it up, so a second call
        // is a new press and not a longer hold.
        L().r().input.key_down('E');
        L().frames(1);
        L().r().input.key_up('E');
        L().frames(1);
    }
    int sounds(std::initializer_list<const char*> names) { return game_room::sounds_started(L().r(), names); }
    int shots() { return sounds({"shoot1", "shoot2", "shoot3"}); }
};

// fmod keeps the sign of its argument, so a full turn is added before the second fmod: -25 becomes
// 335, and 725 becomes 5, then 365, then 5.
double wrap(double a) { return std::fmod(std::fmod(a, 360) + 360, 360); }

TEST(WorldCannon, TheVolleyFansItsSmokeAlongTheBarrelItAimsFirst) {
    Fort fort;
    Instance& gun = *fort.cannon;
    // Starting from 0, the 335 found below must come from this one step.
    ASSERT_EQ(gun.direction(), 0) << "placed without a direction";
    fort.L().r().input.key_down('E');
    // The cannon's step alone, so the puffs are seen where and how they leave.
    ASSERT_TRUE(fort.L().r().perform(gun, eng::ev_step));
    const double barrel = kGunAngle + 90 + 180;
    EXPECT_EQ(gun.direction(), barrel);
    // The lengths differ, 85 across and 75 down, so the muzzle is at about 1377, 1132, slightly
    // off the barrel's line.
    const double mx = kGunX + eng::lengthdir_x(85, barrel), my = kGunY + eng::lengthdir_y(75, barrel);
    std::vector<Instance*> puffs;
    for (Instance* i : fort.L().r().instances())
        if (!i->destroyed && i->object_index == o_smoke) puffs.push_back(i);
    ASSERT_EQ(puffs.size(), 52u);
    // The index stands for the order of making: 14 puffs for the muzzle, then 38 for the sides.
    for (std::size_t k = 0; k < puffs.size(); ++k) {
        const Instance& p = *puffs[k];
        EXPECT_NEAR(p.x, mx, 1e-9);
        EXPECT_NEAR(p.y, my, 1e-9);
        EXPECT_EQ(p.depth, gun.depth);
        EXPECT_NEAR(p.image_xscale, 2, 1e-12);
        if (k < 14) {  // out of the muzzle, within 20 degrees of the barrel
            EXPECT_LE(std::abs(eng::angle_difference(p.direction(), barrel)), 20) << k;
            EXPECT_LT(p.speed(), 60);
        } else {  // thrown back and to the sides
            // The reverse of 335 is 155, and abs folds both sides together, so directions from 35
            // to 95 and from 215 to 275 pass.
            const double off = std::abs(eng::angle_difference(p.direction(), barrel + 180));
            EXPECT_GE(off, 60) << k;
            EXPECT_LE(off, 120) << k;
            EXPECT_LT(p.speed(), 20);
        }
    }
    EXPECT_EQ(puffs.back()->id, gun[gv::smoke].r());
    Instance* flash = fort.L().first(o_firegun);
    ASSERT_NE(flash, nullptr);
    // The flash is turned half a circle from the barrel, 155 against 335, and wrap lets it be
    // stored in any turn.
    EXPECT_NEAR(wrap(flash->image_angle), kGunAngle + 90, 1e-4);
    EXPECT_GE(flash->image_xscale, 0.5 * 2.2 - 1e-9);
    EXPECT_EQ(fort.shots(), 1);
}

TEST(WorldCannon, HeldOrPressedAgainItFiresOnce) {
    Fort fort;
    // The id is taken while he exists, since the volley destroys him and a pointer could not be
    // used afterwards.
    const double gov_id = fort.L().first(o_governor)->id;
    fort.L().r().input.key_down('E');
    fort.L().frames(10);  // held
    fort.L().r().input.key_up('E');
    fort.press_e();       // and again
    EXPECT_EQ((*fort.cannon)[gv::execute].r(), 1);
    EXPECT_EQ(fort.shots(), 1) << "one shot for the volley, not one for each puff or step";
    EXPECT_EQ(fort.sounds({"snd_explosion"}), 1);
    EXPECT_EQ(fort.L().r().find_id(gov_id), nullptr);
    EXPECT_EQ(fort.L().count(o_governor), 0);
    EXPECT_TRUE(fort.exit->visible);
}

TEST(WorldCannon, TheBlastIsOnTheGovernorAndTwiceTheSize) {
    Fort fort;
    fort.L().r().input.key_down('E');
    // Only the cannon's step runs, so the blast is seen as it was made, before a frame can change
    // it.
    ASSERT_TRUE(fort.L().r().perform(*fort.cannon, eng::ev_step));
    Instance* blast = fort.L().first(o_ezplosion);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->x, kGovX);
    EXPECT_EQ(blast->y, kGovY);
    EXPECT_EQ(blast->image_xscale, 2);
    EXPECT_EQ(blast->image_yscale, 2);
}

TEST(WorldCannon, OnlyAReadyCannonCloseByFires) {
    struct Case {
        const char* what;
        double hero_x;
        bool governor, spent;
        bool fires, blast;
    } cases[] = {
        {"within 400", kGunX - 399, true, false, true, true},
        {"at 400", kGunX - 400, true, false, false, false},
        {"spent", kHeroX, true, true, false, false},
        {"no governor: the volley plays, the exits stay hidden", kHeroX, false, false, true, false},
    };
    for (const Case& c : cases) {
        // On the cannon's own line, so the distance is exact.
        Fort fort(c.hero_x, c.governor, c.spent);
        // With both on one line the distance is the difference in x: 399 fires and 400 does not,
        // so the limit itself is out of range.
        fort.L().hero().y = kGunY;
        fort.L().hero().yprevious = kGunY;
        fort.press_e();
        EXPECT_EQ(fort.shots(), c.fires ? 1 : 0) << c.what;
        // A spent cannon reads 1 without firing, so the shot count above is what tells the two
        // apart.
        EXPECT_EQ((*fort.cannon)[gv::execute].r(), c.fires || c.spent ? 1 : 0) << c.what;
        EXPECT_EQ(fort.sounds({"snd_explosion"}), c.blast ? 1 : 0) << c.what;
        EXPECT_EQ(fort.exit->visible, c.blast) << c.what;
        // He is left standing only where he was placed and no blast came; the room without him
        // counts 0 either way.
        EXPECT_EQ(fort.L().count(o_governor), c.governor && !c.blast ? 1 : 0) << c.what;
    }
}

TEST(WorldCannon, AReadyCannonNearTheHeroIsHeldWhereItStood) {
    struct Case {
        const char* what;
        double hero_x;
        bool spent, held;
    } cases[] = {
        {"ready, hero near", kHeroX, false, true},
        {"ready, hero far", kGunX - 400, false, false},
        {"spent, hero near", kHeroX, true, false},
    };
    for (const Case& c : cases) {
        Fort fort(c.hero_x, true, c.spent);
        fort.L().hero().y = kGunY;
        Instance& gun = *fort.cannon;
        // A whole frame runs first, so the cannon has a settled position to be held at before it
        // is pushed.
        fort.L().frames(1);
        gun.x += 50;  // as if something earlier in the step had moved it
        ASSERT_TRUE(fort.L().r().perform(gun, eng::ev_step));
        // Holding follows the same conditions as firing but needs no key: the push to 1350 is
        // undone to 1300 only for an unspent cannon with the hero under 400 px away.
        EXPECT_EQ(gun.x, c.held ? kGunX : kGunX + 50) << c.what;
    }
}

}  // namespace
