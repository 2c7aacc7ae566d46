// An enemy's body, o_corpse_1 and the kinds that differ only by their sprite.
// It falls to full length in a few steps, jetting blood while its dead owner
// rides the far end as the head; it points finders at where the hero stood,
// then at itself; it flings bottles and slides off walls.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "enemies/death_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;
using gv::owner;
using gv::seed;
using death_vars::targ_x;
using death_vars::targ_y;

using gv::ang;  // where the jets drift to
const eng::Var bleeding_point{"bleeding_point"}, bleeding_diss{"bleeding_diss"};

constexpr double kHp = 300;       // kept full: nothing wears a body down
constexpr double kFall = 0.058;   // length gained a step, times global.spd: full in seven steps
constexpr int kPasses = 4;        // jets thrown per falling step, times 1 to 3 by seed
constexpr double kDrag = 1.2;
constexpr double kKick = 8;       // a bottle under the body flies off this fast
constexpr double kSlide = 20;     // px a step off a wall, away from the head

bool owner_exists(const Instance& self) {
    double o = self.var(owner).r();
    return o >= eng::kFirstId && eng::instance_exists(o);
}

void o_corpse_1_create(Instance& self) {
    self.image_xscale = 1;
    self[gv::hp] = kHp;
    self.depth = -1;
    self[ang] = eng::random(359);
    self[seed] = eng::random(3);
    self[bleeding_diss] = eng::random(150);
    self[bleeding_point] = eng::random(80) - 2;
    self.image_yscale = 0;
    // Where the hero stood at the death, 0, 0 with no hero, until the alarm.
    self[targ_x] = eng::get(o_player, eng::Var(eng::b_x), 0.0);
    self[targ_y] = eng::get(o_player, eng::Var(eng::b_y), 0.0);
    self.set_alarm(0, eng::room_speed());
}

void o_corpse_1_alarm_0(Instance& self) {
    self[targ_x] = double(self.x);
    self[targ_y] = double(self.y);
}

void jet(Instance& self, double x, double y, double spread, double speed) {
    Instance& drop = eng::instance_create(x, y, o_blood_part);
    drop.set_direction(self.image_angle + 270 + self[bleeding_point].r() + spread);
    drop.set_speed(speed);
    drop.depth = self.depth - 10;
    drop[gv::s] = drop.speed();
}

void o_corpse_1_step(Instance& self) {
    if (self.image_yscale <= 1) {
        self.image_yscale = self.image_yscale + game::speed_factor() * kFall;
        if (!owner_exists(self)) {
            self.visible = false;
            eng::instance_destroy();
            return;
        }
        for (int pass = 0; pass < kPasses; ++pass) {
            // From the middle of the full-length body.
            const double sh = eng::sprite_get_height(self.sprite_index);
            const double a = eng::get(self[owner], eng::Var(eng::b_image_angle)).r() + 180;
            const double px = self.x + eng::lengthdir_x(sh * 0.5, a), py = self.y + eng::lengthdir_y(sh * 0.5, a);
            const double s = self[seed].r(), diss = self[bleeding_diss].r();
            if (s > 0) jet(self, px, py, 0, eng::random(29) + 5);
            if (s > 1) jet(self, px, py, diss, eng::random(34) + 7);
            if (s > 2) jet(self, px, py, 2 * diss, eng::random(39) + 11);
        }
    }
    self[gv::hp] = kHp;
    self.set_speed(self.speed() / kDrag);
    self[bleeding_point] = game::set_angle(self[bleeding_point].r(), self[ang].r(), eng::random(4) + 1);
}

void o_corpse_1_collision_o_player(Instance&) {}

void o_corpse_1_collision_o_bottle_1(Instance& self) {
    Instance& bottle = eng::other();
    bottle.set_direction(eng::point_direction(self.x, self.y, bottle.x, bottle.y) + eng::random(90) - 45);
    bottle.set_speed(kKick);
}

void o_corpse_1_collision_o_wall(Instance& self) {
    if (!owner_exists(self)) {
        eng::instance_destroy();
        return;
    }
    const double ox = eng::get(self[owner], eng::Var(eng::b_x)).r(), oy = eng::get(self[owner], eng::Var(eng::b_y)).r();
    self.x = self.x + eng::lengthdir_x(kSlide, eng::point_direction(ox, oy, self.x, self.y));
    self.y = self.y + eng::lengthdir_y(kSlide, eng::point_direction(ox, oy, self.x, self.y));
}

void o_corpse_1_draw(Instance& self) { game::scr_mb(self); }

void register_o_corpse_1(eng::Runner& r) {
    r.on(o_corpse_1, eng::ev_create, o_corpse_1_create);
    r.on(o_corpse_1, eng::ev_alarm(0), o_corpse_1_alarm_0);
    r.on(o_corpse_1, eng::ev_step, o_corpse_1_step);
    r.on(o_corpse_1, eng::ev_collision(o_player), o_corpse_1_collision_o_player);
    r.on(o_corpse_1, eng::ev_collision(o_bottle_1), o_corpse_1_collision_o_bottle_1);
    r.on(o_corpse_1, eng::ev_collision(o_wall), o_corpse_1_collision_o_wall);
    r.on(o_corpse_1, eng::ev_draw, o_corpse_1_draw);
}
FRONTIER_REGISTER(register_o_corpse_1);

}  // namespace
