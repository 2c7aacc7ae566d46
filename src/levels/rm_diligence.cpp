// rm_diligence, the arena: the one room whose set-up is random. Every entry
// scatters new weapons, gives the enemies standing so far one facing and puts
// the hero into a corner.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;

constexpr int kCoachGuns = 20;
constexpr int kRevolvers = 70;
// 588 px from the left and top edges, 510 px from the right and bottom ones.
constexpr double kNearCorner = 588, kFarCorner = 7490;

void scatter(int object, int count) {
    for (int i = 0; i < count; ++i) {
        // x is drawn before y.
        const double x = eng::random(eng::room_width());
        const double y = eng::random(eng::room_height());
        eng::instance_create(x, y, object);
    }
}

// Runs right after the hero's Create, so only the enemies placed before him turn.
void gml_RoomCC_rm_diligence_881_Create(Instance& self) {
    scatter(o_ammo_shotgun, kCoachGuns);
    scatter(o_ammo_pistol, kRevolvers);
    const double facing = eng::random(359);
    eng::with(o_enemy, [facing](Instance& enemy) { enemy.image_angle = static_cast<float>(facing); });
    self.x = eng::choose({kNearCorner, kFarCorner});
    self.y = eng::choose({kNearCorner, kFarCorner});
}

// The bedroll hands its line on to the sleeper it made.
void gml_RoomCC_rm_diligence_880_Create(Instance& self) {
    levels::death_line(self, game::one_line("arena_sleeper_for_good"));
}

// The man by the south-west corner, looking away from it.
const levels::Bandit kLast = {.routine = "gml_RoomCC_rm_diligence_882_Create", .direction = 195};

void register_rm_diligence(eng::Runner& r) {
    r.add_routine("gml_RoomCC_rm_diligence_880_Create", gml_RoomCC_rm_diligence_880_Create);
    r.add_routine("gml_RoomCC_rm_diligence_881_Create", gml_RoomCC_rm_diligence_881_Create);
    levels::add_bandit(r, kLast);
}
FRONTIER_REGISTER(register_rm_diligence);

}  // namespace
