// The animals: rats that run from the hero and make for bodies, birds that
// take off in flocks, flies that buzz near him, horses and pigs that swish
// their tails, a shot pig's body, and the effect caps under a crowd of them.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game_room.h"
#include "world/animal_vars.h"

using eng::Instance;
using eng::Value;
using game_room::Level;

namespace {

using animal_vars::fly;
using animal_vars::new_angle;
using animal_vars::run;
using animal_vars::stop;
using animal_vars::tail;

constexpr double kSpd = 2.6;  // global.spd as the logo leaves it
constexpr double kHeroX = 1000, kHeroY = 1000;

// A room with the hero at (kHeroX, kHeroY) and then what `more` places.
eng::RoomInfo room_with(const std::function<void(eng::RoomInfo&)>& more, double w = 3000, double h = 3000) {
    eng::RoomInfo room = game_room::empty_room(w, h);
    game_room::place(room, o_player, kHeroX, kHeroY);
    more(room);
    return room;
}

bool walking_its_path(const Instance& i) { return i.path_index >= 0 && i.path_index == i.var(gv::path).r(); }

// A body whose head end is the hero: a stand-in for the dead man who rides it.
Instance& body_at(Level& L, double x, double y) {
    Instance& c = L.r().create(x, y, o_corpse_1);
    c[gv::owner] = L.hero().id;
    return c;
}

// --- Rats ------------------------------------------------------------------------

TEST(Rats, RunFromAHeroCloseInTheOpenOnlyIfNeitherRunningNorFed) {
    struct Case {
        const char* what;
        double dx;
        bool crate_between;
        double run, stop;
        bool flees;
    } cases[] = {
        {"250 px away in the open", 250, false, 0, 0, true},
        {"320 px away", 320, false, 0, 0, false},
        {"behind a crate", 250, true, 0, 0, false},
        {"already running", 250, false, 1, 0, false},
        {"once it has been at a body", 250, false, 0, 1, false},
    };
    for (const Case& c : cases) {
        Level L(room_with([&](eng::RoomInfo& room) {
            game_room::place(room, o_rat, kHeroX + c.dx, kHeroY);
            if (c.crate_between) game_room::place(room, o_box, kHeroX + c.dx / 2, kHeroY);
        }));
        Instance& rat = *L.first(o_rat);
        rat[run] = c.run;
        rat[stop] = c.stop;
        L.frames(1);
        EXPECT_EQ(walking_its_path(rat), c.flees) << c.what;
        if (c.flees) {
            EXPECT_DOUBLE_EQ(rat.path_speed, 8 * kSpd) << c.what;
            EXPECT_EQ(rat.alarm[0], 520) << c.what;
        }
        EXPECT_EQ(rat[run], Value(c.flees ? 1.0 : c.run)) << c.what;
    }
}

// With the hero kept at its heels it runs again only when its wander alarm,
// 520 steps after the first run, has let it calm down.
TEST(Rats, RunAgainOnlyOnceTheWanderAlarmHasCooledThemDown) {
    // Far from the edges, so that every run it picks lies on the grid.
    eng::RoomInfo room = game_room::empty_room(6000, 6000);
    game_room::place(room, o_player, 3000, 3000);
    game_room::place(room, o_rat, 3200, 3000);
    Level L(room);
    Instance& rat = *L.first(o_rat);
    std::vector<int> runs_started;
    for (int step = 1; step <= 600; ++step) {
        L.hero().x = rat.x + 120;
        L.hero().y = rat.y + 120;
        L.frames(1);
        if (rat.alarm[0] == 520) {
            runs_started.push_back(step);
            EXPECT_DOUBLE_EQ(rat.path_speed, 8 * kSpd) << step;
        }
        EXPECT_EQ(rat[run], Value(1.0)) << step;
    }
    EXPECT_EQ(runs_started, (std::vector<int>{1, 521}));
}

// It darts along the first body (not the nearest) until it touches it, then
// stays on it for good, drawn over it, and no longer runs from the hero.
TEST(Rats, MakeForTheFirstBodyWithin700PxAndStayOnIt) {
    struct Case {
        const char* what;
        double first_x, first_y;  // the body made first
        bool reaches_it;
    } cases[] = {
        {"the first body 400 px off, another nearer", 1500, 1000, true},
        {"the first body beyond 700 px, another near", 400, 900, false},
    };
    for (const Case& c : cases) {
        Level L(room_with([](eng::RoomInfo& room) { game_room::place(room, o_rat, 1500, 1400); }));
        Instance& rat = *L.first(o_rat);
        Instance& first = body_at(L, c.first_x, c.first_y);
        body_at(L, 1850, 1400);  // 350 px from the rat
        bool darted = false;
        for (int k = 0; k < 200 && rat[stop] == Value(0.0); ++k) {
            L.frames(1);
            darted = darted || (walking_its_path(rat) && rat.path_speed == 10 * kSpd);
        }
        EXPECT_EQ(darted, c.reaches_it) << c.what;
        EXPECT_EQ(rat[stop], Value(c.reaches_it ? 1.0 : 0.0)) << c.what;
        if (!c.reaches_it) continue;

        EXPECT_LT(std::fabs(rat.x - first.x), 130) << "on the first body: " << c.what;
        EXPECT_GT(rat.y, first.y - 350);
        EXPECT_LT(rat.y, first.y + 40);
        EXPECT_EQ(rat.depth, first.depth - 1) << "drawn over it";
        EXPECT_EQ(rat.path_index, -1) << "it stops where it touched";

        // Lying on the middle of the body, it never leaves.
        rat.x = first.x;
        rat.y = first.y - 160;
        const double x = rat.x, y = rat.y;
        for (int k = 0; k < 600; ++k) {
            L.frames(1);
            ASSERT_GE(rat.alarm[0], 519) << "touching keeps the wander from ever starting";
        }
        EXPECT_DOUBLE_EQ(rat.x, x);
        EXPECT_DOUBLE_EQ(rat.y, y);
        L.hero().x = rat.x - 150;
        L.hero().y = rat.y;
        L.frames(1);
        EXPECT_EQ(rat[run], Value(0.0)) << "a fed rat fears nothing";
    }
}

TEST(Rats, TheFirstBulletKillsOneAndItsBodyLiesStill) {
    Level L(room_with([](eng::RoomInfo& room) { game_room::place(room, o_rat, 1300, 1000); }));
    Instance& rat = *L.first(o_rat);
    L.frames(3);
    rat.image_angle = 40;
    Instance& bullet = L.r().create(rat.x, rat.y, o_bullet);
    bullet[gv::sp] = 120;
    bullet.set_direction(10);
    ASSERT_TRUE(L.r().collide(rat, bullet));
    EXPECT_EQ(rat.sprite_index, s_dead_rat);
    EXPECT_EQ(L.count(o_blood_part), 15);
    eng::with(o_blood_part, [&](Instance& d) {
        double off = std::fmod(d.direction() - 10 + 360 + 180, 360) - 180;
        EXPECT_LE(std::fabs(off), 25);
        EXPECT_GE(d.speed(), 2 * kSpd);
        EXPECT_LT(d.speed(), 6 * kSpd);
    });
    ASSERT_EQ(L.count(o_blood_final), 1);
    EXPECT_EQ(L.first(o_blood_final)->image_index, 2);
    EXPECT_DOUBLE_EQ(bullet[gv::sp].r(), 120) << "the bullet flies on through it";

    L.r().collide(rat, bullet);
    EXPECT_EQ(L.count(o_blood_part), 15) << "a second touch changes nothing";
    const double x = rat.x, y = rat.y;
    L.hero().x = rat.x - 100;  // a hero close by does not stir it
    L.frames(30);
    EXPECT_DOUBLE_EQ(rat.x, x);
    EXPECT_DOUBLE_EQ(rat.y, y);
    EXPECT_FLOAT_EQ(rat.image_angle, 40);
    EXPECT_EQ(rat.path_index, -1);
}

// --- Birds -----------------------------------------------------------------------

// The hero startles the first; the second is near the first; the third is
// near only the second, which is itself too far from the hero to pass it on.
TEST(Birds, AFlockTakesOffAwayFromTheHeroButTheAlarmSpreadsOneBirdOnly) {
    Level L(room_with([](eng::RoomInfo& room) {
        game_room::place(room, o_bird, kHeroX + 350, kHeroY);
        game_room::place(room, o_bird, kHeroX + 600, kHeroY);
        game_room::place(room, o_bird, kHeroX + 850, kHeroY);
    }));
    std::vector<Instance*> birds;
    L.r().collect(o_bird, birds);
    ASSERT_EQ(birds.size(), 3u);
    Instance& last = *birds[2];
    for (Instance* b : birds) EXPECT_EQ(b->var(fly), Value(0.0));

    L.frames(1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(birds[k]->var(fly), Value(1.0)) << k;
        EXPECT_GE(birds[k]->speed(), 6 * kSpd) << k;
        EXPECT_LE(birds[k]->speed(), 19 * kSpd) << k;
    }
    for (int step = 0; step < 40; ++step) {
        const float before = last.image_angle;
        L.frames(1);
        EXPECT_LE(std::fabs(std::remainder(last.image_angle - before, 360.0)), kSpd + 1e-3) << "a perched bird turns slowly";
    }
    for (int k = 0; k < 2; ++k) {
        const Instance& b = *birds[k];
        EXPECT_GT(eng::point_distance(b.x, b.y, kHeroX, kHeroY), 900) << "away from the hero";
        EXPECT_EQ(b.depth, -400) << "above everything";
        EXPECT_GE(b.image_xscale, 2);
        EXPECT_LT(b.image_xscale, 2 + 0.015 * kSpd);
        EXPECT_GT(b.image_speed, 0) << "wings beating";
    }
    EXPECT_EQ(last.var(fly), Value(0.0)) << "the alarm went no further";
    EXPECT_EQ(last.speed(), 0);
    EXPECT_EQ(last.image_index, 0) << "a perched bird never animates";
    EXPECT_EQ(last.depth, -5);
}

// --- Flies -------------------------------------------------------------------------

std::vector<std::int64_t> buzz_steps(const eng::Runner& r) {
    std::vector<std::int64_t> out;
    for (const eng::LoggedEvent& e : r.event_log)
        if (e.type == "sound" && e.text == "snd_fly") out.push_back(e.step);
    return out;
}

TEST(Flies, BuzzOnlyNearAHeroAndOnlyWithTheMusicOn) {
    struct Case {
        const char* what;
        bool hero;
        double dx;
        double play;
        bool buzz;
    } cases[] = {
        {"250 px from the hero", true, 250, 1, true},
        {"350 px from the hero", true, 350, 1, false},
        {"with the music off", true, 250, 0, false},
        {"in a room with no hero", false, 0, 1, false},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        if (c.hero) game_room::place(room, o_player, kHeroX, kHeroY);
        game_room::place(room, o_fly, kHeroX + c.dx, kHeroY);
        Level L(room, [&](eng::Runner& r) {
            r.log_events = true;
            r.global(gv::play) = c.play;
        });
        L.first(o_fly)->set_speed(0);  // it stays where it is for the one step
        L.frames(1);
        EXPECT_EQ(buzz_steps(L.r()).size(), c.buzz ? 1u : 0u) << c.what;
    }
}

TEST(Flies, ManyFliesNearTheHeroBuzzOneAtATime) {
    Level L(room_with([](eng::RoomInfo& room) {
                for (int k = 0; k < 20; ++k) game_room::place(room, o_fly, kHeroX + 5 * k, kHeroY + 40);
            }),
            [](eng::Runner& r) {
                r.log_events = true;
                r.global(gv::play) = 1;
            });
    std::size_t heard = 0;
    for (int step = 0; step < 120; ++step) {
        const bool playing_before = eng::audio_is_playing(snd_fly);
        L.frames(1);
        const std::size_t now = buzz_steps(L.r()).size();
        ASSERT_LE(now - heard, 1u) << "one buzz a step at most";
        if (now > heard) {
            EXPECT_FALSE(playing_before) << "a buzz starts only once the last has ended";
        }
        heard = now;
    }
    EXPECT_GE(heard, 2u) << "it starts again after it ends";
}

TEST(Flies, KeepTheirSpeedLoopToOneSideAndTurnBackOffAProp) {
    Level L(room_with([](eng::RoomInfo& room) {
        game_room::place(room, o_fly, 1400, 1300);
        game_room::place(room, o_box, 1500, 1300);
    }));
    Instance& f = *L.first(o_fly);
    const double speed = f.speed();
    EXPECT_GE(speed, kSpd);
    EXPECT_LE(speed, 6 * kSpd);
    f.set_direction(0);
    f[animal_vars::sig] = 1;
    f.set_speed(10);
    bool bounced = false;
    for (int k = 0; k < 30; ++k) {
        const double dir = f.direction();
        L.frames(1);
        bounced = bounced || f.hspeed() < 0;
        if (!bounced) {
            const double turn = f.direction() - dir;
            EXPECT_GE(turn, 1 - 1e-9) << "always the same way";
            EXPECT_LE(turn, 5 + 1e-9);
        }
        EXPECT_LT(f.x, 1500 - 67) << "never into the crate";
        EXPECT_NEAR(f.speed(), 10, 1e-9);
        EXPECT_EQ(f.image_index, 0);
    }
    EXPECT_TRUE(bounced);
}

// --- Horses and pigs ---------------------------------------------------------------

TEST(TailedAnimals, TailsSwingThroughFiveFramesOnTheirOwnTimer) {
    struct Case {
        int object;
        int tail_sprite;
        int first_swing, swing;
        double body_pace, tail_below;
    } cases[] = {
        {o_horse, s_horse_tail, 7, 78, 0.005 * kSpd, 4},
        {o_horse_2, s_horse_tail, 3, 78, 0.005 * kSpd, 4},
        {o_pig, s_pig_tail, 7, 39, 0.02 * kSpd, 6},
    };
    for (const Case& c : cases) {
        const std::string name = game_room::catalogue().objects[static_cast<std::size_t>(c.object)].name;
        Level L(room_with([&](eng::RoomInfo& room) { game_room::place(room, c.object, 1300, 1000); }));
        Instance& a = *L.first(c.object);
        EXPECT_EQ(a.alarm[0], c.first_swing) << name;
        EXPECT_DOUBLE_EQ(a.image_speed, c.body_pace) << name;
        EXPECT_LT(a[tail].r(), c.tail_below) << name;

        // A tail past its last frame draws frame 0 until the alarm brings it round.
        a[tail] = 5.3;
        L.frames(1);
        auto tails = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, c.tail_sprite);
        ASSERT_EQ(tails.size(), 1u) << name;
        EXPECT_EQ(tails[0]->frame, 0) << name;
        const auto& cmds = eng::last_frame(L.r())->cmds;
        const auto body = std::find_if(cmds.begin(), cmds.end(), [&](const eng::DrawCmd& d) {
            return d.kind == eng::DrawCmd::Kind::Sprite && d.sprite == a.sprite_index;
        });
        ASSERT_NE(body, cmds.end()) << name;
        EXPECT_LT(tails[0], &*body) << "the tail lies under the body: " << name;

        a.alarm[0] = 1;
        std::vector<double> seen;
        for (int k = 0; k < 6; ++k) {
            L.frames(k == 0 ? 1 : c.swing);
            seen.push_back(a[tail].r());
            EXPECT_EQ(a.alarm[0], c.swing) << name;
        }
        EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 3, 4, 0})) << name;
    }
}

// A shot pig is gone at once and leaves its body lying as it stood, where it
// can be seen; a second pig leaves its own.
TEST(TailedAnimals, AShotPigLeavesItsBodyInSight) {
    Level L(room_with([](eng::RoomInfo& room) {
        for (double x : {1300.0, 1600.0}) {
            game_room::place(room, o_pig, x, 1000);
            room.instances.back().xscale = room.instances.back().yscale = 0.7;
            room.instances.back().angle = 30;
        }
    }), game::menu_first_visit);  // layered shadows
    std::vector<Instance*> pigs;
    L.r().collect(o_pig, pigs);
    ASSERT_EQ(pigs.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        Instance& pig = *pigs[k];
        const double x = pig.x, y = pig.y, id = pig.id;
        Instance& bullet = L.r().create(x, y, o_bullet);
        bullet[gv::sp] = 120;
        ASSERT_TRUE(L.r().collide(pig, bullet));
        EXPECT_EQ(L.r().find_id(id), nullptr) << "the pig is gone";
        ASSERT_EQ(L.count(o_dead_pig), k + 1) << "each pig leaves its own body";
        eng::instance_destroy(bullet);
        L.frames(1);

        std::vector<Instance*> bodies;
        L.r().collect(o_dead_pig, bodies);
        const Instance& body = *bodies.back();
        EXPECT_DOUBLE_EQ(body.x, x);
        EXPECT_DOUBLE_EQ(body.y, y);
        EXPECT_DOUBLE_EQ(body.image_xscale, 0.7);
        EXPECT_FLOAT_EQ(body.image_angle, 30);
        // Itself, in its own colours, over the darker copies of its shadow.
        int bodies_drawn = 0, shadow_copies = 0;
        for (const eng::DrawCmd* d : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_dead_pig)) {
            const bool itself = d->colour[0] == eng::c_white && d->alpha == 1;
            bodies_drawn += itself ? 1 : 0;
            shadow_copies += itself ? 0 : 1;
            EXPECT_FLOAT_EQ(d->angle, 30);
        }
        EXPECT_EQ(bodies_drawn, k + 1) << "the body is drawn";
        EXPECT_GT(shadow_copies, 0) << "over its shadow";
        EXPECT_GE(L.count(o_blood_final), k + 1);
    }
}

// --- A crowd --------------------------------------------------------------------------

// As many animals as the arena holds, and a volley into the horses: splinters
// and dust are held to their caps once the next Step has run, and the animals
// are all still there.
TEST(AnimalCrowd, TheEffectCapsHoldUnderAVolleyIntoACrowdOfAnimals) {
    Level L(room_with([](eng::RoomInfo& room) {
        for (int k = 0; k < 10; ++k) game_room::place(room, o_horse, 400 + 120 * k, 800);
        for (int k = 0; k < 10; ++k) game_room::place(room, o_pig, 400 + 120 * k, 1250);
        for (int k = 0; k < 42; ++k) game_room::place(room, o_rat, 200 + 35 * k, 1450);
        for (int k = 0; k < 30; ++k) game_room::place(room, o_bird, 300 + 45 * k, 600);
        for (int k = 0; k < 72; ++k) game_room::place(room, o_fly, 200 + 20 * k, 1100);
    }));
    std::vector<Instance*> horses, pigs;
    L.r().collect(o_horse, horses);
    L.r().collect(o_pig, pigs);
    for (int round = 0; round < 4; ++round)
        for (Instance* h : horses) {
            Instance& b = L.r().create(h->x, h->y, o_bullet);
            b[gv::sp] = 125;
            b.set_direction(90);  // up the length of the horse
        }
    // Down through the pigs and on into the rats, away from the horses.
    for (Instance* p : pigs) {
        Instance& b = L.r().create(p->x, p->y - 40, o_bullet);
        b[gv::sp] = 125;
        b.set_direction(270);
    }
    L.frames(1);
    EXPECT_GT(L.count(o_garbage), 200) << "the volley made more splinters than the cap";
    EXPECT_GT(L.count(o_smoke), 100) << "and more dust";
    for (int k = 0; k < 5; ++k) {
        L.frames(1);
        EXPECT_LE(L.count(o_garbage), 200) << k;
        EXPECT_LE(L.count(o_smoke), 100) << k;
    }
    EXPECT_EQ(L.count(o_horse), 10) << "horses are not killed";
    EXPECT_EQ(L.count(o_pig), 0);
    EXPECT_EQ(L.count(o_dead_pig), 10);
    EXPECT_EQ(L.count(o_rat), 42);
    EXPECT_EQ(L.count(o_bird), 30);
    EXPECT_EQ(L.count(o_fly), 72);
}

}  // namespace
