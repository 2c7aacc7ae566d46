// o_menu_bullet: the shot of a pressed start button, a streak growing under its
// caption for the quarter second before the start action.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using namespace eng;
using gv::scale;

constexpr int kLife = 15;
constexpr double kGrowth = 0.15;  // of the streak's length a step
constexpr double kFromLeft = 100, kDown = 4;

void o_menu_bullet_create(Instance& self) {
    // Hides the sleeping bandit's bubbles for good: the menu keeps its instances.
    with(o_talk_contriller, [](Instance& t) { t.visible = false; });
    audio_play_sound(choose({double(shoot4), double(shoot1), double(shoot2), double(shoot3)}), 1, false);
    self[scale] = 0;
    self.set_alarm(0, kLife);
}

void o_menu_bullet_step(Instance& self) {
    self.image_angle = static_cast<float>(self.direction() + 180);
    self[scale] += kGrowth;
}

void o_menu_bullet_alarm_0(Instance& self) { instance_destroy(self); }

void o_menu_bullet_draw(Instance& self) {
    draw_sprite_ext(s_menu_line, 0, self.xstart + kFromLeft, self.ystart + kDown, self[scale].r(), 1,
                    self.image_angle + 180, self.image_blend, 1);
}

void register_o_menu_bullet(Runner& r) {
    r.on(o_menu_bullet, ev_create, o_menu_bullet_create);
    r.on(o_menu_bullet, ev_step, o_menu_bullet_step);
    r.on(o_menu_bullet, ev_alarm(0), o_menu_bullet_alarm_0);
    r.on(o_menu_bullet, ev_draw, o_menu_bullet_draw);
}
FRONTIER_REGISTER(register_o_menu_bullet);

}  // namespace
