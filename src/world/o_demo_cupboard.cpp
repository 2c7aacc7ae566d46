// The refuge's furniture: pieces that name themselves in a bubble while the
// mouse is over them, most of them closed for now, and two cupboards that each
// hand out one weapon: a revolver and a coach gun.
#include <string>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using speech_vars::can_get;
using world_vars::decsription;
const Var& spent = speech_vars::get;

constexpr double kReach = 300;  // px from the hero
constexpr double kBubbleLeft = 100, kBubbleUp = 250, kSecondLineUp = 200;
constexpr double kLineSeparation = 40, kWrapWidth = 260;
constexpr double kLabelHeight = 0.7, kPromptHeight = 0.5;
constexpr double kSecondLineScale = 0.7, kSecondLineAlpha = 0.7;

struct Piece {
    int type;
    const char* label;        // its name in the bubble
    const char* second_line;  // under the name
    int gift;                 // the weapon it hands out, or -1
};

const Piece kPieces[] = {
    {o_demo_cupboard, "refuge_label_weapon_cupboard", "refuge_not_yet", -1},
    {o_demo_carpett, "refuge_label_counter", "refuge_not_yet", -1},
    {o_demo_book, "refuge_label_skills", "refuge_not_yet", -1},
    {o_demo_table, "refuge_label_weapon_table", "refuge_not_yet", -1},
    {o_demo_table_2, "refuge_label_growth", "refuge_not_yet", -1},
    {o_demo_exp_cupboard, "refuge_label_explosives", "refuge_not_yet", -1},
    {o_demo_cast_cupboard, "refuge_label_revolvers", "refuge_take", o_ammo_pistol},
    {o_demo_cast_sg_cupboard, "refuge_label_guns", "refuge_take", o_ammo_shotgun},
};

const Piece& piece_of(const Instance& self) {
    for (const Piece& p : kPieces)
        if (p.type == self.object_index) return p;
    R().fail("no label for " + object_get_name(self.object_index));
}

bool hovered(const Instance& self) { return self.image_index == 0; }

void o_demo_cupboard_create(Instance& self) {
    const Piece& p = piece_of(self);
    self.image_speed = 0;
    self.image_index = 1;
    self[decsription] = game::one_line(p.label);
    if (p.gift >= 0) {
        self[can_get] = 0;
        self[spent] = 0;
    }
}

void o_demo_cupboard_mouse_enter(Instance& self) { self.image_index = 0; }
void o_demo_cupboard_mouse_leave(Instance& self) { self.image_index = 1; }

// Only a weapon of exactly its own kind stops it (a revolver cupboard does not
// count the coach gun, a revolver's child), and only a press that hands one out
// spends it.
bool lies_in_room(int weapon) {
    bool found = false;
    with(weapon, [&](Instance& w) { found = found || w.object_index == weapon; });
    return found;
}

void giving_cupboard_step(Instance& self) {
    Instance* hero = find(double(o_player));
    if (!hero || !(point_distance(self.x, self.y, hero->x, hero->y) < kReach) || self[spent] > 0.5) {
        self[can_get] = 0;
        return;
    }
    self[can_get] = 1;
    if (!keyboard_check_pressed('E')) return;
    const int gift = piece_of(self).gift;
    if (lies_in_room(gift)) return;
    instance_create(hero->x, hero->y, gift);
    self[spent] = 1;
}

// The bubble wobbles on the game clock, as every speech bubble does.
struct Bubble {
    double x, y, blend;
    double g = 10 * eng::sin(current_time() / 700);

    void sprite(double yscale) const {
        draw_sprite_ext(s_talk, 0, x - kBubbleLeft, y - kBubbleUp - g, 1, yscale, g / 5, blend, 0.8 - 0.05 * g);
    }
    void line(double up, const Value& text, double scale) const {
        draw_text_ext_transformed(x - kBubbleLeft, y - up - g, text, kLineSeparation, kWrapWidth, scale, scale, g / 5);
    }
};

void draw_label(Instance& self) {
    const Bubble b{self.x, self.y, self.image_blend};
    draw_set_font(main_font);
    b.sprite(kLabelHeight);
    b.line(kBubbleUp, self[decsription], 1);
    draw_set_alpha(kSecondLineAlpha);
    b.line(kSecondLineUp, game::one_line(piece_of(self).second_line), kSecondLineScale);
    draw_set_alpha(1);
}

void o_demo_cupboard_draw_end(Instance& self) {
    if (hovered(self)) draw_label(self);
}

// In reach, what E does takes the place of the name.
void giving_cupboard_draw_end(Instance& self) {
    if (self[can_get] > 0.5) {
        const Bubble b{self.x, self.y, self.image_blend};
        draw_set_font(main_font);
        b.sprite(kPromptHeight);
        b.line(kBubbleUp, game::one_line("refuge_search"), 1);
    } else if (hovered(self)) {
        draw_label(self);
    }
}

void register_o_demo_cupboard(Runner& r) {
    for (const Piece& p : kPieces) {
        r.on(p.type, ev_create, o_demo_cupboard_create);
        r.on(p.type, ev_mouse_enter, o_demo_cupboard_mouse_enter);
        r.on(p.type, ev_mouse_leave, o_demo_cupboard_mouse_leave);
        if (p.gift >= 0) {
            r.on(p.type, ev_step, giving_cupboard_step);
            r.on(p.type, ev_draw_end, giving_cupboard_draw_end);
        } else {
            r.on(p.type, ev_draw_end, o_demo_cupboard_draw_end);
        }
    }
}
FRONTIER_REGISTER(register_o_demo_cupboard);

}  // namespace
