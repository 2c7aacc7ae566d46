// o_redskin, the pipe smoker of the refuge. Not the character base's figure:
// no body, no hand prop, no sway. He sits at his placed angle, his pipe arm
// swinging slowly to his mouth and back, and blows smoke while the pipe is
// there. His grumble never shows (his reach is 0), only the " ???" bubble.
#include "asset_ids.h"
#include "characters/character_talk.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;

constexpr double kTalkRadius = 400;
constexpr double kTorsoScale = 0.9;  // the torso under the arm, a little smaller than him
constexpr double kSwing = 10;        // degrees of the arm either side
constexpr double kSwingPeriod = 900; // ms per radian: a full swing in about 5.65 s
// The arm is at his mouth in the last degree of its swing.
constexpr double kPuffFrom = 9;
constexpr double kMouth = 63;        // px from his centre, at right angles to his facing
constexpr double kPuffFan = 120;     // degrees the puffs spread about the mouth's direction
constexpr int kTorso = 0, kFigure = 1, kArm = 2;

void o_redskin_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = eng::random(2);
    self[gv::seed] = eng::random(10);
    self[speech_vars::speek_radius] = 0;
    self[speech_vars::talking_text] = game::one_line("npc_grumbles");  // never shown: his reach is 0
    self[gv::execute] = 0;
}

void o_redskin_step(Instance& self) { characters::talk_when_near(self, kTalkRadius, "redskin_talk"); }

void puff(const Instance& self) {
    const double mouth = self.image_angle + 90;
    Instance& s = eng::instance_create(self.x + eng::lengthdir_x(kMouth, mouth), self.y + eng::lengthdir_y(kMouth, mouth),
                                       o_smoke);
    s.image_xscale = 0.7;
    s.image_alpha = 0.7;
    s[world_vars::dalph] = 0.01;
    s.set_speed(2 + eng::random(3));
    s.set_direction(mouth + eng::random(kPuffFan) - kPuffFan / 2);
}

void o_redskin_draw(Instance& self) {
    const double swing = kSwing * eng::cos(eng::current_time() / kSwingPeriod);
    self.image_index = kFigure;
    eng::draw_sprite_ext(self.sprite_index, kTorso, self.x, self.y, self.image_xscale * kTorsoScale,
                         self.image_yscale * kTorsoScale, self.image_angle, self.image_blend, self.image_alpha);
    eng::draw_sprite_ext(self.sprite_index, kArm, self.x, self.y, self.image_xscale, self.image_yscale,
                         self.image_angle + swing, self.image_blend, self.image_alpha);
    game::scr_mb(self);
    if (swing - kPuffFrom > 1e-10) puff(self);
}

void register_o_redskin(eng::Runner& r) {
    r.on(o_redskin, eng::ev_create, o_redskin_create);
    r.on(o_redskin, eng::ev_step, o_redskin_step);
    r.on(o_redskin, eng::ev_draw, o_redskin_draw);
}
FRONTIER_REGISTER(register_o_redskin);

}  // namespace
