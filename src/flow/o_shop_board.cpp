// The shop board and its two goods cards: a coach gun and a pack of six
// revolver cartridges. The board fades in and holds the hero while it stands;
// a card grows and shows its description while the pointer is over it, and a
// click buys it when the money suffices. The goods land at the hero's feet as
// ordinary pickups; E closes the board.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "flow/flow_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using namespace eng;
using gv::description;

const Var v_x{b_x}, v_y{b_y}, v_image_alpha{b_image_alpha};

constexpr double kFadeIn = 0.01;  // per step: the board is fully there after 100 steps
constexpr double kRifleDx = 70, kRifleDy = -150;
constexpr double kBulletsDx = -230, kBulletsDy = 50;
constexpr double kExitX = 1100, kExitY = 900;  // window pixels

// Prices in cents.
constexpr double kRiflePrice = 1544, kBulletsPrice = 100;
// A pack is sold only while the hero carries at most this many spare cartridges.
constexpr double kBulletsStockLimit = 20;
constexpr int kPackSize = 6;
constexpr double kDropSpread = 20;  // cartridges land within ±10 px of his feet

// A hovered card grows to this and comes over the other; the board lies under both.
constexpr double kHoverScale = 1.1, kScaleStep = 0.01;
constexpr double kHoverDepth = -152, kRestDepth = -151;

// The card's shadow: its own sprite, blue and faint, a little up and left.
constexpr double kShadowDx = -3, kShadowDy = -9, kShadowAlpha = 0.05;
// The description's bubble over the card, rocking with a period of about 4.4 s.
constexpr double kBubbleDx = -100, kBubbleDy = -450, kBubbleScale = 2;
constexpr double kSwayPeriodMs = 700, kSwayAmplitude = 5;
constexpr double kTextSep = 30, kTextWidth = 560;

void o_shop_board_create(Instance& self) {
    self.image_alpha = 0;
    instance_create(self.x + kRifleDx, self.y + kRifleDy, o_shop_rifle);
    instance_create(self.x + kBulletsDx, self.y + kBulletsDy, o_shop_bullets);
    set(o_player, gv::trade, 1);
}

void o_shop_board_step(Instance& self) {
    if (Value(self.image_alpha) < Value(1.0)) self.image_alpha += kFadeIn;
}

// Its own prompt names E as the way out.
void o_shop_board_key_press_e(Instance&) { instance_destroy(); }

// The cards go with the board (the cartridges card as the coach gun card's child),
// and the hero may walk again.
void o_shop_board_destroy(Instance&) {
    with(o_shop_rifle, [](Instance& card) { instance_destroy(card); });
    with(o_shop_ammo, [](Instance& a) { instance_destroy(a); });
    set(o_player, gv::trade, 0);
}

void o_shop_board_draw_gui(Instance&) {
    draw_set_font(main_font);
    draw_text(kExitX, kExitY, game::one_line("shop_exit"));
}

void o_shop_rifle_create(Instance& self) {
    self.depth = -301;
    self[flow_vars::select] = 0;
    self[description] = game::one_line("shop_rifle_card");
}

void o_shop_bullets_create(Instance& self) {
    event_inherited();
    self[description] = game::one_line("shop_bullets_card");
}

void o_shop_rifle_mouse_enter(Instance& self) { self[flow_vars::select] = 1; }
void o_shop_rifle_mouse_leave(Instance& self) { self[flow_vars::select] = 0; }

void o_shop_rifle_step(Instance& self) {
    self.image_alpha = get(o_shop_board, v_image_alpha, self.image_alpha).r();
    if (self[flow_vars::select].truthy()) {
        // Compared as the engine compares reals, so that the steps' rounding never takes it past the bounds.
        if (Value(self.image_xscale) < Value(kHoverScale)) self.image_xscale += kScaleStep;
        self.depth = kHoverDepth;
    } else {
        if (Value(self.image_xscale) > Value(1.0)) self.image_xscale -= kScaleStep;
        self.depth = kRestDepth;
    }
    self.image_yscale = self.image_xscale;
}

void o_shop_rifle_draw(Instance& self) {
    draw_sprite_ext(self.sprite_index, 0, self.x + kShadowDx, self.y + kShadowDy, self.image_xscale,
                    self.image_yscale, self.image_angle, c_blue, kShadowAlpha);
    draw_self();
    if (!self[flow_vars::select].truthy()) return;
    draw_set_font(main_font);
    double w = kSwayAmplitude * std::sin(current_time() / kSwayPeriodMs);
    double bx = self.x + kBubbleDx, by = self.y + kBubbleDy;
    draw_sprite_ext(s_talk, 0, bx, by, kBubbleScale, kBubbleScale, w / 5, self.image_blend, 1 - 0.05 * w);
    draw_text_ext_transformed(bx, by, self[description], kTextSep, kTextWidth, 1, 1, w / 5);
}

double hero_x() { return get(o_player, v_x).r(); }
double hero_y() { return get(o_player, v_y).r(); }

void o_shop_rifle_mouse_left_pressed(Instance&) {
    if (Value(score()) < Value(kRiflePrice)) return;
    instance_create(hero_x(), hero_y(), o_ammo_shotgun);
    score() -= kRiflePrice;
}

// The cartridges card buys on release and only there: without a press of its
// own it would inherit the coach gun card's, and a click on it would buy both.
void o_shop_bullets_mouse_left_pressed(Instance&) {}

void o_shop_bullets_mouse_left_released(Instance&) {
    if (Value(score()) < Value(kBulletsPrice) || global(gv::ammo) > Value(kBulletsStockLimit)) return;
    for (int k = 0; k < kPackSize; ++k) {
        double dx = random(kDropSpread) - kDropSpread / 2;
        double dy = random(kDropSpread) - kDropSpread / 2;
        instance_create(hero_x() + dx, hero_y() + dy, o_ammo_bullet);
    }
    score() -= kBulletsPrice;
}

void register_o_shop_board(Runner& r) {
    r.on(o_shop_board, ev_create, o_shop_board_create);
    r.on(o_shop_board, ev_step, o_shop_board_step);
    r.on(o_shop_board, ev_key_press('E'), o_shop_board_key_press_e);
    r.on(o_shop_board, ev_destroy, o_shop_board_destroy);
    r.on(o_shop_board, ev_draw_gui, o_shop_board_draw_gui);
    r.on(o_shop_rifle, ev_create, o_shop_rifle_create);
    r.on(o_shop_rifle, ev_step, o_shop_rifle_step);
    r.on(o_shop_rifle, ev_mouse_enter, o_shop_rifle_mouse_enter);
    r.on(o_shop_rifle, ev_mouse_leave, o_shop_rifle_mouse_leave);
    r.on(o_shop_rifle, ev_mouse_left_pressed, o_shop_rifle_mouse_left_pressed);
    r.on(o_shop_rifle, ev_draw, o_shop_rifle_draw);
    r.on(o_shop_bullets, ev_create, o_shop_bullets_create);
    r.on(o_shop_bullets, ev_mouse_left_pressed, o_shop_bullets_mouse_left_pressed);
    r.on(o_shop_bullets, ev_mouse_left_released, o_shop_bullets_mouse_left_released);
}
FRONTIER_REGISTER(register_o_shop_board);

}  // namespace
