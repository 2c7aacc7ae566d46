// rm_11_asylum_, the refuge in the old mine: the way out to the second map, and
// Pitt, who has nothing to say until the hero comes near.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

constexpr levels::fort::Exit kWayOut = {"gml_RoomCC_rm_11_asylum__850_Create", rm_worldmap_1, game::no_start,
                                        game::no_start, "refuge_exit"};

// Flies take the place of his hand prop.
void gml_RoomCC_rm_11_asylum__851_Create(Instance& self) {
    self[speech_vars::talking_text] = game::one_line("later_silent_grumble");
    self[speech_vars::handself] = o_fly;
}

void register_rm_11_asylum_(eng::Runner& r) {
    r.add_routine(kWayOut.routine, [](Instance& self) { levels::fort::exit_target(self, kWayOut); });
    r.add_routine("gml_RoomCC_rm_11_asylum__851_Create", gml_RoomCC_rm_11_asylum__851_Create);
}
FRONTIER_REGISTER(register_rm_11_asylum_);

}  // namespace
