/*
 * Draws the hero's thought from his own fields and moves the unfolding on by one step per call,
 * after drawing.
 */
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "speech/scr_th.h"

namespace game {

namespace {
// A line of about 17 letters fills the bubble's width; longer lines stretch it up to 1.2.
constexpr double kLettersPerBubble = 17;
constexpr double kUnfolded = 90, kUnfoldStep = 5;
}  // namespace

void scr_think(eng::Instance& hero) {
    if (!(hero[gv::think] == 1)) return;
    eng::draw_set_font(dialog_font);
    double seed = hero[gv::seed].r();
    double w = 5 * eng::sin((seed * 10 + eng::current_time()) / 700);
    std::string line = eng::string(hero[gv::thinking_text]);
    double letters = eng::string_length(line);
    // The scale is an angle in degrees: 0 gives no height, 30 half and 90 full, so the opening
    // slows towards its end.
    double unfold = eng::dsin(hero[gv::thing_scale].r());
    double bx = hero.x - 100, by = hero.y - 250 - w * seed;
    eng::draw_sprite_ext(s_think, 0, bx, by, eng::min(letters / kLettersPerBubble, 1.2),
                         (letters / kLettersPerBubble + 1) * 0.3 * unfold, w / 5, hero.image_blend, 0.8);
    eng::draw_text_ext_transformed(bx, by, line, 35, 290, 1, unfold, w / 5);
    // Growth stops at 90 because past it the sine would fold the bubble up again.
    if (hero[gv::thing_scale] < kUnfolded) hero[gv::thing_scale] += kUnfoldStep;
}

}  // namespace game
