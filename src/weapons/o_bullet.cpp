// The one projectile of both sides. Its `sp` is at once its speed in pixels per
// step and the damage it deals; it flies by its own movement and decays.
#include "asset_ids.h"
#include "assets/object_facts.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "weapons/scr_hurt.h"
#include "weapons/weapon_vars.h"
#include "world/scr_dust.h"

namespace {

using eng::Instance;
using weapon_vars::bleed;
using weapon_vars::blood_size;
using weapon_vars::enemy;
using weapon_vars::q;
using weapon_vars::slowing;

const eng::Var newgarb{"newgarb"};
const eng::Var v_x{eng::b_x}, v_y{eng::b_y};

constexpr int kLifeSteps = 200;
// Below this a bullet has no power left and falls.
constexpr double kSpent = 9;
constexpr double kMissRange = 200;

double sp_of(Instance& self) { return self[gv::sp].r(); }

// Splinters thrown from the bullet, as many as `count`, each aimed and sped by the caller.
template <class Aim, class Speed>
void throw_splinters(Instance& self, double count, Aim aim, Speed speed) {
    for (int i = 0; i < static_cast<int>(count); ++i) {
        Instance& g = eng::instance_create(self.x, self.y, o_garbage);
        self[newgarb] = g.id;
        g.set_direction(aim());
        g.set_speed(speed());
    }
}

void o_bullet_create(Instance& self) {
    self[bleed] = 0;
    self[slowing] = 0;
    self[q] = 1;
    self[blood_size] = 2;
    self[enemy] = 0;
    self.alarm[0] = kLifeSteps;
}

void o_bullet_alarm_0(Instance&) { eng::instance_destroy(); }

void o_bullet_step(Instance& self) {
    if (sp_of(self) > kSpent) {
        eng::move_contact_solid(self.direction(), sp_of(self));
        if (self[bleed]) {
            self[slowing] = 1;
            Instance& drop = eng::instance_create(self.x, self.y, o_blood);
            drop.image_xscale = sp_of(self) / 20 + 0.3;
            drop.image_alpha = 0.5 - sp_of(self) / 70;
        }
    } else {
        eng::instance_destroy();  // the rest of the step still runs
    }
    // Free flight loses 1 % a step; through flesh 31 %.
    self[gv::sp] /= 1.01 + 0.3 * self[slowing].r();
    self.set_speed(self.speed() * (sp_of(self) != 0 ? 1 : 0));
    self.image_angle = static_cast<float>(self.direction());

    if (eng::instance_exists(o_player)) {
        double px = eng::get(o_player, v_x).r(), py = eng::get(o_player, v_y).r();
        bool near = eng::point_distance(self.x, self.y, px, py) < kMissRange;
        if (near && !eng::audio_is_playing(snd_miss_1) && !eng::audio_is_playing(snd_miss_2) &&
            !eng::audio_is_playing(snd_miss_3) && !eng::audio_is_playing(snd_miss_4))
            eng::audio_play_sound(eng::choose({double(snd_miss_1), double(snd_miss_2), double(snd_miss_3),
                                               double(snd_miss_4)}),
                                  2, false);
    }
}

void o_bullet_collision_o_player(Instance& self) { game::scr_hurt(self, eng::other()); }

void o_bullet_collision_o_enemy(Instance& self) {
    if (self[enemy] == 0 && eng::other()[gv::hp] > 0) game::scr_hurt(self, eng::other());
}

// Wood stops the bullet in a burst of splinters and dust.
void o_bullet_collision_c_wood(Instance& self) {
    double sp = sp_of(self), dir = self.direction();
    throw_splinters(self, eng::floor(eng::random(sp / 3.2)), [&] { return dir + 210 - eng::random(60); },
                    [&] {
                        double v = eng::random(sp) / 3;  // drawn before the second term
                        return v + eng::random(10);
                    });
    game::scr_dust(self);
    eng::instance_destroy();
}

// A broken table takes most of the power and turns the bullet aside.
void o_bullet_collision_o_broken_table(Instance& self) {
    double sp = sp_of(self), dir = self.direction();
    throw_splinters(self, eng::floor(eng::random(sp * 0.5)), [&] { return dir - eng::random(20) + 10; },
                    [&] {
                        double v = eng::random(sp) / 2.1;  // drawn before the second term
                        return v + eng::random(20);
                    });
    game::scr_dust(self);
    self[gv::sp] /= 6;
    self.set_direction(self.direction() + eng::random(120) - 15);
}

// Fences and doors splinter and deflect the bullet without slowing its power.
void o_bullet_collision_o_door(Instance& self) {
    double sp = sp_of(self), dir = self.direction();
    throw_splinters(self, eng::floor(eng::random(sp / 3)), [&] { return dir - eng::random(20) + 10; },
                    [&] {
                        double v = eng::random(sp) / 2.1;  // drawn before the second term
                        return v + eng::random(20);
                    });
    eng::instance_create(self.x, self.y, o_smoke);
    self.set_speed(self.speed() / 1.1);
    self.set_direction(self.direction() + eng::random(60) - 30);
}

// The pane breaks by itself (or puts a weak bullet back); the bullet raises its
// dust and then ends in the pane's wood, as on any prop: it never flies on past
// a window. Only one handler answers a contact, so this one does the wood's part too.
void o_bullet_collision_o_glass(Instance& self) {
    self.set_speed(self.speed() / 1.2);
    game::scr_dust(self);
    o_bullet_collision_c_wood(self);
}

void o_bullet_collision_o_fauna(Instance& self) {
    double dir = self.direction();
    int drops = 20 + static_cast<int>(eng::random(20));
    for (int i = 0; i < drops; ++i) {
        Instance& p = eng::instance_create(self.x, self.y, o_blood_part);
        p.set_direction(dir + eng::random(90) - 45);
        p.set_speed(eng::random(20) + 15);
    }
    eng::instance_create(self.x, self.y, o_blood_final);
}

// The kinds marked `bullet_passes` in the data (tables, chairs, the bar,
// invisible walls, other bullets) let the bullet pass: these empty handlers
// stand in front of the c_wood one for their kinds.
void o_bullet_passes(Instance&) {}

void o_bullet_draw(Instance& self) { game::scr_mb_bull(self); }

void register_o_bullet(eng::Runner& r) {
    r.on(o_bullet, eng::ev_create, o_bullet_create);
    r.on(o_bullet, eng::ev_alarm(0), o_bullet_alarm_0);
    r.on(o_bullet, eng::ev_step, o_bullet_step);
    r.on(o_bullet, eng::ev_collision(o_player), o_bullet_collision_o_player);
    r.on(o_bullet, eng::ev_collision(o_enemy), o_bullet_collision_o_enemy);
    r.on(o_bullet, eng::ev_collision(c_wood), o_bullet_collision_c_wood);
    r.on(o_bullet, eng::ev_collision(o_broken_table), o_bullet_collision_o_broken_table);
    r.on(o_bullet, eng::ev_collision(o_fence_1), o_bullet_collision_o_door);
    r.on(o_bullet, eng::ev_collision(o_door), o_bullet_collision_o_door);
    r.on(o_bullet, eng::ev_collision(o_glass), o_bullet_collision_o_glass);
    r.on(o_bullet, eng::ev_collision(o_fauna), o_bullet_collision_o_fauna);
    for (const eng::ObjectInfo& kind : r.catalogue().objects)
        if (assets::object_fact(kind, assets::fact_bullet_passes)) r.on(o_bullet, eng::ev_collision(kind.index), o_bullet_passes);
    r.on(o_bullet, eng::ev_draw, o_bullet_draw);
}
FRONTIER_REGISTER(register_o_bullet);

}  // namespace
