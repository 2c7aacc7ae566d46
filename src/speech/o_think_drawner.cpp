// Draws over the room what the hero thinks, "..." over whoever he is talking
// with, and the prompts over the things he can use. The hero's Create makes its
// one instance; it sits above nearly everything (depth -100).
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace speech_vars;

// The bubble stands over the speaker's head, as the box's "..." reply.
constexpr double kBubbleLeft = 100, kBubbleUp = 250;
constexpr double kLineSeparation = 40, kWrapWidth = 260;
// The cannon offers its volley to a living hero this near.
constexpr double kVolleyReach = 400;

void draw_talk_reply(Instance& hero) {
    game::scr_think(hero);
    eng::draw_set_font(dialog_font);
    if (!(hero[gv::dialog] > 0.5)) return;
    double id = hero[gv::dialog_emitter].r();
    // A speaker that has gone has no head to draw over.
    Instance* s = id >= eng::kFirstId ? eng::find(id) : nullptr;
    if (!s) return;
    double bx = s->x - kBubbleLeft, by = s->y - kBubbleUp;
    eng::draw_sprite_ext(s_talk, 0, bx, by, 1, 1, 0, hero.image_blend, 1);
    eng::draw_text_ext_transformed(bx, by, "...", kLineSeparation, kWrapWidth, 1, 1, 1);
}

// Every prompt of a frame wobbles by the same w.
struct Prompts {
    double blend;
    double w = 10 * eng::sin(eng::current_time() / 700);

    // A small label low over the thing: a hover label or a hand-over.
    void form_a(double x, double y, double yscale, const eng::Value& text) const {
        double bx = x - 100, by = y - 150 - 0.5 * w;
        eng::draw_sprite_ext(s_talk, 0, bx, by, 0.7, yscale, w / 10, blend, 0.9 - 0.025 * w);
        eng::draw_text_ext_transformed(bx, by, text, 37, kWrapWidth, 0.95, 0.95, w / 5);
    }
    // A flat bubble higher up: what E does here.
    void form_b(double x, double y, double xscale, const eng::Value& text) const {
        double bx = x - 100, by = y - 250 - w;
        eng::draw_sprite_ext(s_talk, 0, bx, by, xscale, 0.5, w / 5, blend, 0.8 - 0.05 * w);
        eng::draw_text_ext_transformed(bx, by, text, kLineSeparation, kWrapWidth, 1, 1, w / 5);
    }
};

// A usable thing's prompt field as it stands; one it has never set (a kind
// whose own handling sets it only as the hero or the mouse comes near) offers nothing yet.
double field(Instance& thing, eng::Var v) { return thing.has(v) ? thing[v].r() : 0; }

bool hovered(Instance& thing) { return eng::round(field(thing, draw)) > 0; }

void o_think_drawner_draw_end(Instance& self) {
    eng::with(o_player, draw_talk_reply);
    // A thought hides every prompt.
    if (eng::get(o_player, gv::think, 0.0) > 0.5) return;
    Instance* hero = eng::find(double(o_player));

    const Prompts p{double(self.image_blend)};
    eng::draw_set_font(main_font);
    // A ground weapon's hover label; in reach, its own prompt takes over.
    eng::with(o_ammo_pistol, [&](Instance& gun) {
        if (!hovered(gun) || field(gun, can_get) > 0.5) return;
        std::string rounds =
            gun[gv::bullets] > 0 ? eng::string(gun[gv::bullets]) : game::one_line("prompt_no_rounds");
        p.form_a(gun.x, gun.y, 0.7, eng::string(gun[gv::text]) + rounds);
    });
    eng::with(o_quest_thing, [&](Instance& thing) {
        if (hovered(thing) && !(field(thing, can_get) > 0.5)) p.form_a(thing.x, thing.y, 0.7, thing[gv::text]);
    });
    eng::with(o_quest_NPC, [&](Instance& giver) {
        if (field(giver, can_get) > 0.5 && hero) p.form_a(hero->x, hero->y, 0.5, game::one_line("prompt_give"));
    });
    eng::with(o_cupboard, [&](Instance& c) {
        if (hovered(c) && field(c, opened) <= 0.5) p.form_b(c.x, c.y, 0.9, game::one_line("prompt_searchable"));
        // (No thought shows here: one would have hidden every prompt above.)
        if (eng::round(field(c, can_open)) > 0 && field(c, opened) <= 0.5 && field(c, draw) <= 0.5)
            p.form_b(c.x, c.y, 0.7, game::one_line("prompt_search"));
    });
    eng::with(o_TNT, [&](Instance& stick) {
        if (field(stick, can_get) > 0.5) p.form_b(stick.x, stick.y, 0.7, game::one_line("prompt_take"));
    });
    eng::with(o_selection_room, [&](Instance& exit) {
        if (field(exit, can_get) > 0.5)
            p.form_b(exit.x, exit.y, 0.9, game::one_line("prompt_go") + eng::string(exit[gv::text]));
    });
    if (!hero || !((*hero)[gv::hp] > 0)) return;
    eng::with(o_big_gun, [&](Instance& cannon) {
        if (eng::point_distance(cannon.x, cannon.y, hero->x, hero->y) < kVolleyReach)
            p.form_b(cannon.x, cannon.y, 0.7, game::one_line("prompt_volley"));
    });
}

void register_o_think_drawner(eng::Runner& r) { r.on(o_think_drawner, eng::ev_draw_end, o_think_drawner_draw_end); }
FRONTIER_REGISTER(register_o_think_drawner);

}  // namespace
