// o_glass, a window pane, and o_soft_glass, the broken frame it turns into.
// While whole the pane is a solid prop; a strong bullet, a dying enemy thrown
// against it, or a blow (a blast particle, a stab) shatters it into a spray of
// shards from the point of impact and along the whole pane. The frame left
// behind meets nothing, so the opening lets the hero, bullets and eyes through.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "world/decal_scripts.h"

namespace {

using namespace eng;

constexpr double kWhole = 0, kBroken = 1;  // the frames of s_glass
constexpr double kWeakBullet = 5;          // at this power or less a bullet only bumps the glass
constexpr int kBurst = 22;                 // shards at the point of impact
constexpr int kBulletExtra = 8;            // more from a bullet's hole
// One shard every 4 px, 30 to a side on a full-width pane: 116 px either way of the origin.
constexpr double kEdgeShardsPerScale = 30;
constexpr double kEdgeSpacing = 4;

// Who breaks the pane decides how the shards are thrown.
enum class Breaker { bullet, dying_enemy, blow };

bool whole(Instance& pane) { return eng::floor(pane.image_index) == kWhole; }

// A bullet gives its power; a body or a blow the speed it hits with, plus a
// little so that even a slow one throws some glass.
double edge_power(Breaker kind, Instance& breaker) {
    switch (kind) {
        case Breaker::bullet: return breaker[gv::sp].r() * 0.25;
        case Breaker::dying_enemy: return breaker.speed() * 3 + 5;
        case Breaker::blow: break;
    }
    return breaker.speed() * 3 + 15;
}

void throw_burst(Breaker kind, Instance& breaker) {
    const double dir = breaker.direction();
    for (int n = 0; n < kBurst; ++n) {
        Instance& shard = instance_create(breaker.x, breaker.y, o_glass_part);
        if (kind == Breaker::bullet) {
            shard.set_direction(dir + 20 - random(40));
            shard.set_speed(random(breaker[gv::sp].r()));
        } else {
            // Turned, not aimed: these keep the random direction of their Create.
            shard.image_angle = static_cast<float>(dir - 30 + random(60));
            shard.set_speed(random(edge_power(kind, breaker)));
        }
    }
    if (kind != Breaker::bullet) return;
    for (int n = 0; n < kBulletExtra; ++n) {
        Instance& shard = instance_create(breaker.x, breaker.y, o_glass_part);
        shard.image_angle = static_cast<float>(dir - 30 + random(60));
        shard.set_speed(random(breaker[gv::sp].r() * 0.5));
    }
}

// Along the pane's long axis, from its origin out to either end; both rows
// put a shard on the origin.
void lay_edges(Instance& pane, Breaker kind, Instance& breaker) {
    const double dir = breaker.direction(), power = edge_power(kind, breaker);
    const double along_x = dsin(pane.image_angle), along_y = dcos(pane.image_angle);
    const Value count(kEdgeShardsPerScale * pane.image_xscale);
    for (double side : {1.0, -1.0}) {
        for (int i = 0; Value(double(i)) < count; ++i) {
            Instance& shard = instance_create(pane.x + side * kEdgeSpacing * i * along_x,
                                              pane.y + side * kEdgeSpacing * i * along_y, o_glass_part);
            shard.image_angle = static_cast<float>(dir);
            shard.set_direction(dir + 10 + random(20));
            shard.set_speed(random(power));
        }
    }
}

// Runs on the pane (self), and only on a whole one.
void shatter(Instance& pane, Breaker kind, Instance& breaker) {
    throw_burst(kind, breaker);
    lay_edges(pane, kind, breaker);
    pane.image_index = kBroken;
    audio_play_sound(snd_window_broke, 1, false);
    instance_change(o_soft_glass, true);
}

void o_glass_create(Instance& self) { self.image_speed = 0; }

void o_glass_collision_o_bullet(Instance& self) {
    if (!whole(self)) return;
    Instance& bullet = other();
    if (bullet[gv::sp] > Value(kWeakBullet)) {
        game::scr_mark_n();
        shatter(self, Breaker::bullet, bullet);
    } else {
        bullet.x = bullet.xprevious;
        bullet.y = bullet.yprevious;
    }
}

// Only a body whose death has run goes through: a living enemy just stands at it.
void o_glass_collision_o_enemy(Instance& self) {
    if (whole(self) && other()[gv::death] == Value(1.0)) shatter(self, Breaker::dying_enemy, other());
}

// Fired by a blast particle or a stabbing knife, which is the other instance.
void o_glass_user_0(Instance& self) {
    if (!whole(self)) return;
    game::scr_mark();
    shatter(self, Breaker::blow, other());
}

void o_glass_draw(Instance&) { draw_self(); }

void o_soft_glass_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = kBroken;
}

void register_o_glass(Runner& r) {
    r.on(o_glass, ev_create, o_glass_create);
    r.on(o_glass, ev_collision(o_bullet), o_glass_collision_o_bullet);
    r.on(o_glass, ev_collision(o_enemy), o_glass_collision_o_enemy);
    r.on(o_glass, ev_user(0), o_glass_user_0);
    r.on(o_glass, ev_draw, o_glass_draw);
    r.on(o_soft_glass, ev_create, o_soft_glass_create);
}
FRONTIER_REGISTER(register_o_glass);

}  // namespace
