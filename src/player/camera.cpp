#include "player/camera.h"

#include <algorithm>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;

namespace {
constexpr double kMouseLook = 3.5;      // the view centre leans 1/3.5 of the way to the mouse (2/3.5 with Shift)
constexpr double kShakeDecay = 1.15;
constexpr double kRegionMargin = 64;    // scenery wakes this far outside the view
constexpr double kHeroSquare = 128;     // and within this of the hero, whatever the view shows
}  // namespace

void view_setup(Instance& hero) {
    ViewInfo& v = R().views[0];
    v.wview = kViewWidth;
    v.hview = kViewHeight;
    v.wport = v.wview;
    v.hport = v.hview;
    v.hview *= kViewZoom;
    v.wview *= kViewZoom;
    gui_band(hero);
}

void gui_band(Instance& hero) {
    Screen s = current_screen(R());
    double top = s.port_y0, bottom = s.port_y0 + s.view.hport * s.port_scale;
    // A window wider than the port's shape cuts the port's top and bottom off: the band is what shows.
    top = std::max(top, 0.0);
    bottom = std::min(bottom, static_cast<double>(s.window_h));
    hero[gv::real_y0] = top;
    hero[gv::real_height] = std::max(bottom - top, 0.0);
}

void camera_step(Instance& hero) {
    ViewInfo& v = R().views[0];
    v.angle = 4 * std::sin(hero[gv::steps].r() / 400);
    double shake = hero[gv::xdiss].r() * std::sin(current_time() / 60);
    double m = keyboard_check(vk::shift) ? 1 : 0;
    double mx = mouse_x(), my = mouse_y();
    double a = degtorad(point_direction(hero.x, hero.y, mx, my));
    v.xview = hero.x - v.wview / 2 - m * (hero.x - mx) / kMouseLook - (hero.x - mx) / kMouseLook + std::cos(a) + shake;
    v.yview = hero.y - v.hview / 2 - m * (hero.y - my) / kMouseLook - (hero.y - my) / kMouseLook - std::sin(a) + shake;
    if (v.xview < -kViewOverhang) v.xview = shake - kViewOverhang;
    if (v.yview < -kViewOverhang) v.yview = shake - kViewOverhang;
    if (v.xview + v.wview > room_width()) v.xview = room_width() - v.wview + shake;
    if (v.yview + v.hview > room_height()) v.yview = room_height() - v.hview + shake;
    hero[gv::xdiss] = hero[gv::xdiss].r() / kShakeDecay;
}

void deactivation_region(Instance& hero) {
    // Walls stay on everywhere, so far enemies still cannot see through them.
    static constexpr TypeSwitch kSwitches[] = {
        {o_floor, false},        {o_rocks, false},       {o_ammo_pistol, false}, {o_ammo_bullet, false},
        {o_ammo_shotgun, false}, {o_tower, true},        {o_roof, false},        {c_wood, false},
        {o_wall, true},          {o_fly, false},         {o_thinkring, false},   {o_sleep_2, false},
        {o_rat, false},          {o_corpse_1, false},    {o_blood, false},       {o_blood_final, false},
        {o_underwear, false},    {o_glass, false},       {o_rope, false},
    };
    const ViewInfo& v = R().views[0];
    const Region near[] = {
        {v.xview - kRegionMargin, v.yview - kRegionMargin, v.wview + 2 * kRegionMargin, v.hview + 2 * kRegionMargin},
        {hero.x - kHeroSquare, hero.y - kHeroSquare, 2 * kHeroSquare, 2 * kHeroSquare},
    };
    // What lies near is switched off and woken again at once: it is left on.
    instance_switch_then_wake(kSwitches, near);
}

}  // namespace game
