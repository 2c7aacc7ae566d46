// Weapons lying on the ground: the exchange with the weapon in hand, one for one,
// and the bar that an empty weapon asks to be filled before it is taken.
#include <string>

#include "game_room.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

const eng::Var getting_increment{"getting_increment"};
using weapon_vars::place_type;

// The hero stands on the pickup; the room holds nothing else.
struct Ground {
    Level L;
    explicit Ground(double carried, double rounds)
        : L(game_room::room_with_hero(), [&](eng::Runner& r) {
              game_room::Carried c;
              c.weapon = carried;
              c.bullets = rounds;
              c.set(r);
          }) {
        L.frames(2);
    }
    Instance& lay(int kind, double rounds, double x = 1000, double y = 1000) {
        Instance& p = L.r().create(x, y, kind);
        p[gv::bullets] = rounds;
        p.set_speed(0);
        return p;
    }
    void release_e(int held_steps = 1) {
        L.r().input.key_down('E');
        L.frames(held_steps);
        L.r().input.key_up('E');
        L.frames(1);
    }
    // The weapons on the ground other than `except`, as kind and rounds.
    std::vector<std::pair<int, double>> lying(double except) {
        std::vector<std::pair<int, double>> out;
        eng::with(o_ammo_pistol, [&](Instance& p) {
            if (p.id != except) out.push_back({p.object_index, p[gv::bullets].r()});
        });
        return out;
    }
};

TEST(WeaponsGround, TakingExchangesTheHeldWeaponOneForOne) {
    struct Case {
        const char* what;
        double carried, rounds;  // the firearm brought into the room and its rounds
        bool knife;              // Q pressed first: the knife in hand, keeping those rounds
        int pickup;
        double pickup_rounds;
        int dropped;  // the kind thrown down, with `rounds`
        int now;      // the held weapon afterwards, holding pickup_rounds
    } cases[] = {
        {"revolver for coach gun", o_gun, 4, false, o_ammo_shotgun, 2, o_ammo_pistol, o_shotgun},
        {"coach gun for revolver", o_shotgun, 1, false, o_ammo_pistol, 3, o_ammo_shotgun, o_gun},
        {"revolver for revolver", o_gun, 0, false, o_ammo_pistol, 5, o_ammo_pistol, o_gun},
        {"knife from the revolver", o_gun, 2, true, o_ammo_shotgun, 1, o_ammo_pistol, o_shotgun},
        {"knife from the coach gun", o_shotgun, 1, true, o_ammo_pistol, 6, o_ammo_shotgun, o_gun},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ground g(c.carried, c.rounds);
        if (c.knife) {
            g.L.r().input.key_down('Q');
            g.L.frames(1);
            g.L.r().input.key_up('Q');
            g.L.frames(1);
            ASSERT_EQ(g.L.held().object_index, o_knife);
            EXPECT_EQ(g.L.held()[gv::bullets].r(), c.rounds);
        }
        const double held_id = g.L.held().id;
        Instance& p = g.lay(c.pickup, c.pickup_rounds);
        const double pid = p.id;
        g.release_e();
        ASSERT_TRUE(g.L.r().running()) << g.L.r().error();

        EXPECT_EQ(g.L.held().id, held_id);  // the same instance, turned
        EXPECT_EQ(g.L.held().object_index, c.now);
        EXPECT_EQ(g.L.held()[gv::bullets].r(), c.pickup_rounds);
        EXPECT_EQ(g.L.held()[weapon_vars::reloading].r(), 0);
        EXPECT_EQ(g.L.count(o_gun), 1);
        EXPECT_EQ(g.L.hero()[gv::weapon].r(), c.now);
        EXPECT_EQ(g.L.r().global(gv::weapon).r(), c.now);
        auto down = g.lying(pid);
        ASSERT_EQ(down.size(), 1u);
        EXPECT_EQ(down[0].first, c.dropped);
        EXPECT_EQ(down[0].second, c.rounds);
        g.L.frames(3);
        EXPECT_EQ(g.L.r().find_id(pid), nullptr);  // the taken one vanished
    }
}

// Dynamite in hand is traded as the stick it is: no revolver from nowhere, and
// its entry leaves the list, so the pickup is one weapon for one.
TEST(WeaponsGround, DynamiteInHandGoesDownAsItsStick) {
    Ground g(o_gun, 6);
    g.L.r().create(1000, 1000, o_TNT);
    g.L.r().input.key_down('E');
    g.L.frames(1);
    g.L.r().input.key_up('E');
    g.L.frames(2);
    ASSERT_EQ(g.L.held().object_index, o_TNT_armed);
    const double list = g.L.hero()[gv::amunition].r();
    ASSERT_GE(eng::ds_list_find_index(list, o_TNT_armed), 0);

    const double pid = g.lay(o_ammo_shotgun, 2).id;
    g.release_e();
    ASSERT_TRUE(g.L.r().running()) << g.L.r().error();
    EXPECT_EQ(g.L.held().object_index, o_shotgun);
    EXPECT_EQ(g.L.held()[gv::bullets].r(), 2);
    EXPECT_TRUE(g.lying(pid).empty()) << "nothing but the stick goes down";
    EXPECT_EQ(g.L.count(o_TNT), 1);
    EXPECT_LT(eng::ds_list_find_index(list, o_TNT_armed), 0);
}

TEST(WeaponsGround, HiddenOrMissingWeaponLosesNothing) {
    {
        Ground g(o_gun, 4);
        g.L.held().visible = false;
        Instance& p = g.lay(o_ammo_shotgun, 2);
        const double pid = p.id;
        g.release_e();
        ASSERT_NE(g.L.r().find_id(pid), nullptr);  // still lying there
        EXPECT_EQ(g.L.r().find_id(pid)->operator[](gv::bullets).r(), 2);
        EXPECT_EQ(g.L.held().object_index, o_gun);
        EXPECT_EQ(g.L.held()[gv::bullets].r(), 4);
        EXPECT_EQ(g.lying(pid).size(), 0u);
    }
    {
        Ground g(o_gun, 4);
        eng::with(o_gun, [](Instance& w) { eng::instance_destroy(w); });
        g.L.frames(1);
        g.lay(o_ammo_shotgun, 1);
        g.release_e();
        ASSERT_TRUE(g.L.r().running()) << g.L.r().error();
        EXPECT_EQ(g.L.held().object_index, o_shotgun);
        EXPECT_EQ(g.L.held()[gv::bullets].r(), 1);
        EXPECT_EQ(g.L.count(o_gun), 1);
        EXPECT_EQ(g.L.count(o_ammo_pistol), 1);  // only the vanishing one: nothing was thrown down
    }
}

TEST(WeaponsGround, TakenOnlyOnReleaseAndOnlyOnceSlow) {
    Ground g(o_gun, 6);
    Instance& p = g.lay(o_ammo_shotgun, 2);
    const double pid = p.id;
    g.L.r().input.key_down('E');
    g.L.frames(3);
    EXPECT_EQ(g.L.held().object_index, o_gun);  // held E takes nothing
    p.set_speed(10);
    g.L.r().input.key_up('E');
    g.L.frames(1);
    EXPECT_EQ(g.L.held().object_index, o_gun);  // too fast
    EXPECT_NE(g.L.r().find_id(pid), nullptr);
}

TEST(WeaponsGround, EmptyWeaponNeedsTheBarFilled) {
    Ground g(o_gun, 6);
    Instance& p = g.lay(o_ammo_pistol, 0);
    // Let go before the bar is full: nothing, and it drains by 3 a step.
    g.release_e(20);
    EXPECT_EQ(g.L.held()[gv::bullets].r(), 6);
    const double after = p[getting_increment].r();
    EXPECT_EQ(after, 60 - 3);
    g.L.frames(1);
    EXPECT_EQ(p[getting_increment].r(), after - 3);
    g.L.frames(30);
    EXPECT_EQ(p[getting_increment].r(), 0);

    // Held for 34 steps it stands at 102 and stops; a release then takes it.
    g.L.r().input.key_down('E');
    g.L.frames(40);
    EXPECT_EQ(p[getting_increment].r(), 102);
    EXPECT_EQ(p[speech_vars::can_get].r(), 1);
    g.L.r().input.key_up('E');
    g.L.frames(1);
    EXPECT_EQ(g.L.held()[gv::bullets].r(), 0);
    EXPECT_EQ(g.lying(p.id).size(), 1u);  // the full revolver went down in exchange
}

TEST(WeaponsGround, BarResetsBeyondReachAndKeptWithin) {
    Ground g(o_gun, 6);
    Instance& p = g.lay(o_ammo_pistol, 0);
    g.L.r().input.key_down('E');
    g.L.frames(10);
    const double filled = p[getting_increment].r();
    EXPECT_EQ(filled, 30);
    p.x = g.L.hero().x + 110;  // within reach: kept, and still filling while E is held on it
    g.L.frames(1);
    EXPECT_EQ(p[getting_increment].r(), filled + 3);
    p.x = g.L.hero().x + 400;  // beyond reach: gone at once
    g.L.frames(1);
    EXPECT_EQ(p[getting_increment].r(), 0);
    p.x = g.L.hero().x;  // back on it: it starts again from nothing
    g.L.frames(1);
    EXPECT_EQ(p[getting_increment].r(), 3);
}

TEST(WeaponsGround, FHeldComparesWithTheWeaponInHand) {
    Ground g(o_gun, 6);
    g.lay(o_ammo_shotgun, 2);
    g.L.r().input.key_down('F');
    g.L.frames(2);
    Instance& w = g.L.held();
    EXPECT_EQ(w[weapon_vars::equal].r(), 1);
    EXPECT_EQ(w[weapon_vars::other_description_sprite].r(), s_compare_shotgun);
    EXPECT_EQ(w[weapon_vars::other_description].str().rfind("Coach gun 1850###", 0), 0u);
    g.L.r().input.key_up('F');
    g.L.frames(1);
    EXPECT_EQ(w[weapon_vars::equal].r(), 0);
}

}  // namespace
