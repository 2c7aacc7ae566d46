#include "player/scr_player_moove.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/collision.h"
#include "player/player_vars.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;
using gv::spd;
using player_vars::con;
using player_vars::control;

namespace {

// Nothing in the game is solid: these rays are what stops the hero at props.
bool ray_hits_box(const Nearby& props, const Instance& s, double x2, double y2) {
    return props.meets(probe_segment(s.x, s.y, x2, y2), true);
}
}  // namespace

void scr_player_moove(Instance& s, const Nearby& props) {
    if (!s[control]) return;

    // The speed wobbles by 2 % around spd.
    double v = s[spd].r() + s[spd].r() / 50 * std::cos(current_time() / 60);
    double c = s[con].r();

    double up = keyboard_check('W') && !ray_hits_box(props, s, s.x, s.y - c) ? v : 0;
    double down = keyboard_check('S') && !ray_hits_box(props, s, s.x, s.y + c) ? v : 0;
    double right = keyboard_check('D') && !ray_hits_box(props, s, s.x + c, s.y) ? v : 0;
    double left = keyboard_check('A') && !ray_hits_box(props, s, s.x - c, s.y) ? v : 0;

    // Short diagonal rays, tested whether or not a key is held, each clear two directions.
    if (ray_hits_box(props, s, s.x + c * 0.25, s.y - c * 0.2)) right = up = 0;
    if (ray_hits_box(props, s, s.x - c * 0.25, s.y + c * 0.2)) left = down = 0;
    if (ray_hits_box(props, s, s.x + c * 0.25, s.y + c * 0.2)) right = down = 0;
    if (ray_hits_box(props, s, s.x - c * 0.25, s.y - c * 0.2)) left = up = 0;

    // A diagonal walk is not normalised: sqrt(2) times faster.
    s.set_vspeed(down - up);
    s.set_hspeed(right - left);
}

}  // namespace game
