// A placed monologue: when the hero comes near, it holds him and the enemies
// still (global.freeze) and shows his own lines, one per left press, in the
// dialogue box with his portrait. Its creation routine fills `talking_list`.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace speech_vars;
using gv::number;
using gv::tf;

const eng::Var v_sprite_width{eng::b_sprite_width};

constexpr double kReach = 400;  // px from the hero, inclusive
constexpr double kBoxXScale = 1.45;
constexpr double kLineSeparation = 40, kWrapWidth = 1220;

void o_talker_create(Instance& self) {
    self.image_xscale = 0;  // a trigger, never seen
    // Has to exist before the creation routine runs, since fill_monologue appends to it.
    self[talking_list] = eng::ds_list_create();
    self[activate] = 0;
    self[number] = 0;
    self[tf] = 0;
    self[height] = 0;
}

// Runs every step in reach, not just on arrival, so the hero's speed is zeroed again if something
// has set it since. Nothing clears `activate`: once begun, the talk stays open until its last line
// is dismissed.
void o_talker_end_step(Instance& self) {
    Instance* hero = eng::find(double(o_player));
    if (!hero || eng::point_distance(self.x, self.y, hero->x, hero->y) > kReach) return;
    eng::global(gv::freeze) = 1;
    self[activate] = 1;
    hero->set_speed(0);
}

// A press made while a line is still appearing skips to the next one. Presses before the hero has
// come near are ignored, or lines would be lost unseen.
void o_talker_global_left_pressed(Instance& self) {
    if (!self[activate].truthy()) return;
    self[tf] = 0;
    self[number] += 1;
    // `number` is the index of the line on show, so with three lines the third press makes it 3
    // and ends the talk. The talker goes as the freeze lifts, or its end step would set it again.
    if (self[number] >= eng::ds_list_size(self[talking_list].r())) {
        eng::global(gv::freeze) = 0;
        eng::instance_destroy();
    }
}

void o_talker_draw_gui(Instance& self) {
    if (!self[activate].truthy()) return;
    // At factor 2.6 this adds 1.3 characters a draw, so a 26-character line is whole after 20
    // draws.
    self[tf] += 0.5 * game::speed_factor();
    self[height] = eng::get(o_player, gv::real_y0).r() + eng::get(o_player, gv::real_height).r();
    double bottom = self[height].r();
    eng::draw_set_font(dialog_font);
    eng::draw_sprite_ext(s_dialog, 0, 0, bottom, kBoxXScale, 1, 0, self.image_blend, 1);
    eng::draw_sprite_ext(s_hero_dialog, 0, 45 + self.get(v_sprite_width).r() / 1.3, bottom - 70, 1, 1, 0,
                         self.image_blend, 1);
    // An empty list yields no string, so the box and portrait stand without text until a press
    // closes them.
    eng::Value line = eng::ds_list_find_value(self[talking_list].r(), self[number].r());
    if (line.is_string())
        eng::draw_text_ext_transformed(250, bottom - 150, eng::string_copy(line.str(), 1, self[tf].r()),
                                       kLineSeparation, kWrapWidth, 1, 1, 0);
}

void register_o_talker(eng::Runner& r) {
    r.on(o_talker, eng::ev_create, o_talker_create);
    r.on(o_talker, eng::ev_end_step, o_talker_end_step);
    r.on(o_talker, eng::ev_global_left_pressed, o_talker_global_left_pressed);
    r.on(o_talker, eng::ev_draw_gui, o_talker_draw_gui);
}
FRONTIER_REGISTER(register_o_talker);

}  // namespace
