// The three world maps: each marker's routine names it, points it at its room
// and gives its picture. Every map's "Палау" leads back to that map itself. The
// caravan, on the last map, also shrinks and rolls along its road.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "flow/story_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;

struct Marker {
    const char* routine;
    const char* name;  // the line set of its name
    int room;
    int picture;
};

constexpr Marker kMarkers[] = {
    {"gml_RoomCC_rm_worldmap_0_848_Create", "map_refuge", rm_11_asylum_, s_mine},
    {"gml_RoomCC_rm_worldmap_0_849_Create", "map_palau", rm_worldmap_0, s_palau},
    {"gml_RoomCC_rm_worldmap_1_852_Create", "map_refuge", rm_11_asylum_, s_mine},
    {"gml_RoomCC_rm_worldmap_1_853_Create", "map_laredo", rm_12_Laredo, s_loredo},
    {"gml_RoomCC_rm_worldmap_1_854_Create", "map_palau", rm_worldmap_1, s_palau},
    {"gml_RoomCC_rm_worldmap_2_869_Create", "map_laredo", rm_12_Laredo, s_loredo},
    {"gml_RoomCC_rm_worldmap_2_870_Create", "map_palau", rm_worldmap_2, s_palau},
};
constexpr Marker kCaravan = {"gml_RoomCC_rm_worldmap_2_868_Create", "map_caravan", rm_13_robbery, s_cart};

void marker(Instance& self, const Marker& m) {
    self[story_vars::description] = game::one_line(m.name);
    self[story_vars::rm_id] = m.room;
    self.sprite_index = m.picture;
}

// Half the size of the others, and on its way: from its road's first point to
// its last, where it stops.
void gml_RoomCC_rm_worldmap_2_868_Create(Instance& self) {
    marker(self, kCaravan);
    self.image_xscale = self.image_xscale / 2;
    self.image_yscale = self.image_yscale / 2;
    // A patrol's settings, which a marker never reads.
    self[enemy_vars::patrolling_path] = path44;
    eng::path_start(path44, 1, eng::path_action_stop, true);
    self[enemy_vars::patrolling_start_delay] = eng::room_speed();
    self[enemy_vars::cicle] = 0;
}

void register_world_maps(eng::Runner& r) {
    for (const Marker& m : kMarkers) r.add_routine(m.routine, [&m](Instance& self) { marker(self, m); });
    r.add_routine(kCaravan.routine, gml_RoomCC_rm_worldmap_2_868_Create);
}
FRONTIER_REGISTER(register_world_maps);

}  // namespace
