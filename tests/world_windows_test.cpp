// Windows: what breaks a pane and what does not, the shards each breaker throws
// along the pane, and the broken frame that lets everything through.
#include <cmath>
#include <string>
#include <vector>

#include "engine/api.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// Well inside view 0 of an empty room, whose view stays at the origin.
constexpr double kX = 900, kY = 500;

enum class Breaker { bullet, dying_enemy, blast_particle, living_enemy, weak_bullet };

struct Room {
    Level L{game_room::empty_room()};
    Instance* pane = nullptr;
    double pane_id = 0;

    explicit Room(double xscale = 1, double angle = 0) {
        L.r().log_events = true;
        pane = &L.r().create(kX, kY, o_glass);
        pane->image_xscale = xscale;
        pane->image_angle = static_cast<float>(angle);
        pane_id = pane->id;
    }

    // A breaker that meets the pane in the next frame, coming from the left.
    Instance& send(Breaker kind) {
        switch (kind) {
            case Breaker::bullet: {
                // Its step flies it its power, onto the pane.
                Instance& b = L.r().create(kX - 100, kY, o_bullet);
                b[gv::sp] = 100;
                b.set_direction(0);
                b.set_speed(0.0001);
                return b;
            }
            case Breaker::dying_enemy:
            case Breaker::living_enemy: {
                Instance& e = L.r().create(kX, kY, o_enemy);
                if (kind == Breaker::dying_enemy) e[gv::hp] = -1;  // his step runs the death
                return e;
            }
            case Breaker::blast_particle: {
                // Slowed to 33 by its own step, it stays over the pane along its length.
                Instance& p = L.r().create(kX, kY, o_exp_part);
                p[world_vars::max_speed] = 40;
                p.set_speed(40);
                p.set_direction(90);
                return p;
            }
            case Breaker::weak_bullet: break;
        }
        Instance& b = L.r().create(kX - 100, kY, o_bullet);
        b[gv::sp] = 5;
        return b;
    }

    int shards() { return L.count(o_glass_part); }
    int breaks() { return game_room::sounds_started(L.r(), {"snd_window_broke"}); }
    bool broken() { return L.count(o_glass) == 0 && L.count(o_soft_glass) == 1; }
};

TEST(WorldWindow, EachBreakerThrowsItsShardsAlongThePane) {
    struct Case {
        const char* what;
        Breaker breaker;
        double xscale;
        int shards;
    } cases[] = {
        {"a bullet: 22 + 8 at the hole, 30 each way", Breaker::bullet, 1, 90},
        {"a bullet on a narrow pane: 24 each way", Breaker::bullet, 0.8, 78},
        {"a dying enemy", Breaker::dying_enemy, 1, 82},
        {"a dying enemy on a narrow pane", Breaker::dying_enemy, 0.8, 70},
        {"a blast particle", Breaker::blast_particle, 1, 82},
        {"a blast particle on a narrow pane", Breaker::blast_particle, 0.8, 70},
        {"a living enemy walks up to it", Breaker::living_enemy, 1, 0},
    };
    for (const Case& c : cases) {
        Room room(c.xscale);
        room.send(c.breaker);
        room.L.frames(1);
        EXPECT_EQ(room.shards(), c.shards) << c.what;
        const bool breaks = c.shards > 0;
        EXPECT_EQ(room.broken(), breaks) << c.what;
        EXPECT_EQ(room.breaks(), breaks ? 1 : 0) << c.what;
        Instance* frame = room.L.r().find_id(room.pane_id);
        ASSERT_NE(frame, nullptr) << c.what << ": the pane stays, as a frame or whole";
        EXPECT_EQ(frame->image_index, breaks ? 1 : 0) << c.what;
        EXPECT_EQ(frame->x, kX) << c.what;
        EXPECT_EQ(frame->image_xscale, c.xscale) << c.what;
    }
}

TEST(WorldWindow, AWeakBulletIsPutBackAndThePaneStaysWhole) {
    Room room;
    Instance& bullet = room.send(Breaker::weak_bullet);
    bullet.xprevious = kX - 60;
    bullet.yprevious = kY - 3;
    bullet.x = kX, bullet.y = kY;
    ASSERT_TRUE(room.L.r().collide(*room.pane, bullet));
    EXPECT_EQ(bullet.x, kX - 60);
    EXPECT_EQ(bullet.y, kY - 3);
    EXPECT_EQ(room.shards(), 0);
    EXPECT_EQ(room.pane->object_index, o_glass);

    // One just above the bar breaks it, and is left where it is.
    bullet[gv::sp] = 5.01;
    bullet.x = kX, bullet.y = kY;
    ASSERT_TRUE(room.L.r().collide(*room.pane, bullet));
    EXPECT_EQ(bullet.x, kX);
    EXPECT_EQ(room.shards(), 90);
    EXPECT_EQ(room.pane->object_index, o_soft_glass);
}

TEST(WorldWindow, ABrokenFrameMeetsNothingAndBreaksOnlyOnce) {
    Room room;
    // Two blows in one step: the first leaves a frame that has no handler for the second.
    room.send(Breaker::blast_particle);
    room.send(Breaker::blast_particle);
    room.L.frames(1);
    EXPECT_EQ(room.shards(), 82);
    EXPECT_EQ(room.breaks(), 1);
    ASSERT_TRUE(room.broken());
    EXPECT_EQ(eng::collision_point(kX, kY, o_box, true, false), eng::noone) << "no longer a solid prop";
    EXPECT_NE(eng::collision_point(kX, kY, o_soft_glass, true, false), eng::noone) << "though it is still there";

    // Everything later passes: a strong bullet flies on through the opening.
    Instance& bullet = room.send(Breaker::bullet);
    const double id = bullet.id;
    room.send(Breaker::dying_enemy);
    room.L.frames(2);
    EXPECT_EQ(room.breaks(), 1);
    ASSERT_NE(room.L.r().find_id(id), nullptr);
    EXPECT_GT(room.L.r().find_id(id)->x, kX);
    EXPECT_EQ(room.L.count(o_garbage), 0) << "nothing wooden met";
}

TEST(WorldWindow, ABulletThatBreaksThePaneEndsInItsWood) {
    Room room;
    Instance& bullet = room.send(Breaker::bullet);
    const double id = bullet.id;
    room.L.frames(1);
    EXPECT_EQ(room.L.r().find_id(id), nullptr) << "the pane was still wood when the bullet met it";
    EXPECT_EQ(room.shards(), 90);
    EXPECT_GT(room.L.count(o_smoke), 0) << "the dust of the hit";
}

TEST(WorldWindow, EdgeShardsLieAlongThePanesLongAxis) {
    for (double angle : {0.0, 90.0, 89.5}) {
        Room room(1, angle);
        const double th = eng::degtorad(angle);
        // A little off the axis, moving along it: the burst lies apart from the edges.
        Instance& p = room.send(Breaker::blast_particle);
        p.x = kX + 8 * std::cos(th), p.y = kY - 8 * std::sin(th);
        p.set_direction(90 + angle);
        room.L.frames(1);
        std::vector<double> offsets;
        for (Instance* s : room.L.r().instances()) {
            if (s->destroyed || s->object_index != o_glass_part) continue;
            if (std::hypot(s->x - p.x, s->y - p.y) < 1e-6) continue;  // the burst
            const double dx = s->x - kX, dy = s->y - kY;
            // On the line through the origin along (sin, cos) of the pane's angle.
            EXPECT_NEAR(dx * std::cos(th) - dy * std::sin(th), 0, 1e-6) << angle;
            offsets.push_back(dx * std::sin(th) + dy * std::cos(th));
        }
        ASSERT_EQ(offsets.size(), 60u) << angle;
        double lo = 0, hi = 0;
        for (double o : offsets) {
            lo = std::min(lo, o), hi = std::max(hi, o);
            EXPECT_NEAR(std::fmod(std::abs(o) + 1e-9, 4), 0, 1e-6) << "one every 4 px";
        }
        EXPECT_NEAR(lo, -116, 1e-6) << angle;
        EXPECT_NEAR(hi, 116, 1e-6) << angle;
    }
}

TEST(WorldWindow, AStabShattersItAndAKnifeAtRestDoesNot) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    game_room::place(room, o_glass, 1100, 1000);
    Level L(room, [](eng::Runner& r) {
        game_room::Carried c;
        c.weapon = o_knife;
        c.set(r);
    });
    L.aim(2000, 1000);
    L.frames(30);
    ASSERT_EQ(L.held().object_index, o_knife);
    EXPECT_EQ(L.count(o_glass_part), 0) << "held against the pane, but not thrust";
    L.click_left();
    L.frames(12);
    EXPECT_EQ(L.count(o_glass_part), 82);
    EXPECT_EQ(L.count(o_soft_glass), 1);
}

}  // namespace
