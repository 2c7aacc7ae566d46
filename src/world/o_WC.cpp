// o_WC: the outhouse. It builds its own roof and swinging door, draws its floor
// under itself, and holds the door a little further open while the hero is near.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using world_vars::start;
const Var& door_id = speech_vars::a;  // the door it made

// The door hangs at the front corner, 190 px out along 34 degrees from the centre.
constexpr double kDoorReach = 190, kDoorBearing = 34;
constexpr double kDoorTaller = 1.1;
constexpr double kDoorRest = 90;  // its swing is centred square to the front
constexpr double kNear = 100;     // px: the hero this close holds the door open
constexpr double kHeldOpen = 90;  // ten degrees past the stop its own Step keeps

void o_WC_create(Instance& self) {
    self.image_speed = 1;
    self.image_xscale = 1;
    self.image_yscale = double(self.image_xscale);

    Instance& roof = instance_create(self.x, self.y, o_WC_roof);
    roof.image_xscale = double(self.image_xscale);
    roof.image_yscale = double(self.image_yscale);
    roof.image_angle = float(self.image_angle);

    const double bearing = self.image_angle + kDoorBearing;
    Instance& door = instance_create(self.x + lengthdir_x(kDoorReach, bearing),
                                     self.y + lengthdir_y(kDoorReach, bearing), o_WC_door);
    self[door_id] = door.id;
    door.image_xscale = double(self.image_xscale);
    door.image_yscale = self.image_yscale * kDoorTaller;
    // Its angle stays 0, so its first Step brings it to the stop nearer 0.
    door[start] = self.image_angle + kDoorRest;
}

// It draws before its door (depth 1 against -7), so the door shows the angle set here.
void o_WC_draw(Instance& self) {
    if (Instance* hero = find(double(o_player))) {
        Instance* door = find(self[door_id]);
        if (door && point_distance(self.x, self.y, hero->x, hero->y) < kNear)
            door->image_angle = static_cast<float>((*door)[start].r() - kHeldOpen);
    }
    draw_sprite_ext(s_WC_down, 0, self.x, self.y, self.image_xscale, self.image_yscale, self.image_angle,
                    self.image_blend, self.image_alpha);
    game::scr_mb(self);
}

void register_o_WC(Runner& r) {
    r.on(o_WC, ev_create, o_WC_create);
    r.on(o_WC, ev_draw, o_WC_draw);
}
FRONTIER_REGISTER(register_o_WC);

}  // namespace
