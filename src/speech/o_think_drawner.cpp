// Draws over the room what the hero thinks, and "..." over whoever he is talking
// with. The hero's Create makes its one instance; it sits above nearly
// everything (depth -100). The prompts over usable things come with those things.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_th.h"

namespace {

using eng::Instance;

// The bubble stands over the speaker's head, as the box's "..." reply.
constexpr double kBubbleLeft = 100, kBubbleUp = 250;
constexpr double kLineSeparation = 40, kWrapWidth = 260;

void o_think_drawner_draw_end(Instance&) {
    eng::with(o_player, [](Instance& hero) {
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
    });
}

void register_o_think_drawner(eng::Runner& r) { r.on(o_think_drawner, eng::ev_draw_end, o_think_drawner_draw_end); }
FRONTIER_REGISTER(register_o_think_drawner);

}  // namespace
