// The base of every non-hostile character: a body under him, a hand prop made a
// step after he appears, a slow breathing sway, and a grumble while the hero is
// within reach, facing him. Away from him, a named character shows " ???".
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"
#include "speech/scr_talk.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace speech_vars;
using gv::mainbody;
using gv::seed;

using gv::xoffs;
using gv::yoffs;

constexpr double kReach = 300;        // px: the grumble's and the facing's reach, unless set otherwise
constexpr double kScale = 0.8;        // the sway breathes ±1/150 around it
constexpr double kBubbleLeft = 100, kBubbleUp = 250;

void o_NPC_create(Instance& self) {
    Instance& body = eng::instance_create(self.x, self.y, o_body);
    body[gv::owner] = self.id;
    self[mainbody] = body.id;
    body.depth = self.depth + 1;  // drawn just under him

    self[gv::steps] = 0;
    self[xoffs] = eng::sprite_get_xoffset(self.sprite_index);
    self[yoffs] = eng::sprite_get_yoffset(self.sprite_index);
    self[handself] = eng::choose({double(o_hand_cards), double(o_hand_drink), double(o_hand_smoke)});
    self[speek_radius] = kReach;
    self.image_speed = 0;
    self.image_index = eng::random(2);
    self[seed] = eng::random(10);
    self[talking_text] = game::one_line("npc_grumbles");
    self[gv::weake] = 1;
    // A step later, so that a creation routine's choice of hand is the one made.
    self.set_alarm(0, 1);
}

void o_NPC_alarm_0(Instance& self) {
    Instance& prop = eng::instance_create(self.x, self.y, static_cast<int>(self[handself].r()));
    self[hand] = prop.id;
    prop[gv::owner] = self.id;
    prop.depth = self.depth + 1;
}

void o_NPC_step(Instance& self) {
    double s = self[seed].r(), t = eng::current_time();
    self.image_xscale = kScale + eng::cos((t + s) / (6 * s + 600)) * 0.2 / 30;
    self.image_angle = static_cast<float>(self.image_angle + 0.1 * eng::sin((2 * s + t) / (50 * s + 700)));
    self.image_yscale = self.image_xscale;
}

void o_NPC_draw(Instance& self) { game::scr_mb(self); }

void o_NPC_draw_end(Instance& self) {
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;
    if (eng::point_distance(self.x, self.y, hero->x, hero->y) < self[speek_radius].r()) {
        game::talk_message(self);
        self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero->x, hero->y));
        return;
    }
    if (self.object_index == o_NPC) return;
    eng::draw_set_font(dialog_font);
    double w = 10 * eng::sin((self[seed].r() * 10 + eng::current_time()) / 700);
    double bx = self.x - kBubbleLeft, by = self.y - kBubbleUp;
    eng::draw_sprite_ext(s_talk, 0, bx, by, 0.5, 0.7, w / 5, self.image_blend, 1);
    eng::draw_text_ext_transformed(bx, by, " ???", 40, 260, 1.7, 1.7, w / 5);
}

// A character whose own Create made no body has none here (it would read 0,
// which as a reference names every instance of object 0): only an instance id is a body.
void o_NPC_destroy(Instance& self) {
    if (!self.has(mainbody)) return;
    double body = self[mainbody].r();
    if (body < eng::kFirstId) return;
    if (Instance* b = eng::find(body)) eng::instance_destroy(*b);
}

void register_o_NPC(eng::Runner& r) {
    r.on(o_NPC, eng::ev_create, o_NPC_create);
    r.on(o_NPC, eng::ev_alarm(0), o_NPC_alarm_0);
    r.on(o_NPC, eng::ev_step, o_NPC_step);
    r.on(o_NPC, eng::ev_draw, o_NPC_draw);
    r.on(o_NPC, eng::ev_draw_end, o_NPC_draw_end);
    r.on(o_NPC, eng::ev_destroy, o_NPC_destroy);
}
FRONTIER_REGISTER(register_o_NPC);

}  // namespace
