// rm_0, the back yards behind the saloon: a bandit off to relieve himself, two
// who look for a drunk friend, one sober man among drunks by the gate, two
// roofs over the saloon that never fade, the hero's thoughts on the way, and
// the exit to the street. Every routine comes after the hero: "seconds" are
// seconds of play.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using levels::seconds;

// Far beyond the room's corners: counted from the room's start.
constexpr double kWholeRoom = 9000;
// Armed only once the hero is this near: the room's diagonal is smaller.
constexpr double kBeyondTheRoom = 20000;

void quiet(Instance& self) { self[enemy_vars::activity] = 0; }

// Near the hero's start: says his line once the hero is within 900 px, then walks off once.
void gml_RoomCC_rm_0_709_Create(Instance& self) {
    self.set_direction(200);
    levels::patrol(self, path1, seconds(3), 0);
    levels::chatter(self, game::one_line("yards_going_to_pee"), 900, seconds(1), seconds(7));
    levels::death_line(self, game::one_line("yards_peed"));
    quiet(self);
}

// By the gate, among the drunks.
void gml_RoomCC_rm_0_710_Create(Instance& self) {
    self.set_direction(180);
    levels::patrol(self, path6, seconds(12), 1);
    levels::chatter(self, game::one_line("yards_only_sober"), 1500, seconds(5), seconds(20));
    levels::death_line(self, game::one_line("yards_no_more_sober"));
    quiet(self);
}

// He answers the other and sets off to look, in the same moment.
void gml_RoomCC_rm_0_711_Create(Instance& self) {
    levels::patrol(self, path5, seconds(9.5), 0);
    levels::chatter(self, game::one_line("yards_go_look"), kWholeRoom, seconds(9.5), seconds(10));
    quiet(self);
}

void gml_RoomCC_rm_0_712_Create(Instance& self) {
    levels::patrol(self, path2, seconds(1), 1);
    self[enemy_vars::patrolling_start_istance] = kBeyondTheRoom;
    levels::chatter(self, game::one_line("yards_where_is_ron"), kWholeRoom, seconds(9), seconds(10));
    quiet(self);
}

// The two roofs over the saloon never fade.
void steady_roof(Instance& self) { self[world_vars::floating_alpha] = 0; }

// The exit's routine sets nothing: it leads to the next room, with no start point.
void gml_RoomCC_rm_0_719_Create(Instance&) {}

constexpr levels::ThoughtRing kRings[] = {
    {"gml_RoomCC_rm_0_715_Create", "yards_everyone_armed"},
    {"gml_RoomCC_rm_0_716_Create", "yards_not_going_back"},
    {"gml_RoomCC_rm_0_717_Create", "yards_boxes_behind"},
    {"gml_RoomCC_rm_0_718_Create", "yards_gate_open"},
};

constexpr struct {
    const char* name;
    void (*routine)(Instance&);
} kRoutines[] = {
    {"gml_RoomCC_rm_0_709_Create", gml_RoomCC_rm_0_709_Create},
    {"gml_RoomCC_rm_0_710_Create", gml_RoomCC_rm_0_710_Create},
    {"gml_RoomCC_rm_0_711_Create", gml_RoomCC_rm_0_711_Create},
    {"gml_RoomCC_rm_0_712_Create", gml_RoomCC_rm_0_712_Create},
    {"gml_RoomCC_rm_0_713_Create", steady_roof},
    {"gml_RoomCC_rm_0_714_Create", steady_roof},
    {"gml_RoomCC_rm_0_719_Create", gml_RoomCC_rm_0_719_Create},
};

void register_rm_0(eng::Runner& r) {
    for (const auto& [name, routine] : kRoutines) r.add_routine(name, routine);
    levels::add_thought_rings(r, kRings);
}
FRONTIER_REGISTER(register_rm_0);

}  // namespace
