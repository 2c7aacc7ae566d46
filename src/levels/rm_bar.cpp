// rm_bar, the saloon in the shoot-out: four gunmen at their posts waiting for
// the sheriff, the barmen over the wreck of their bar, the street closed off
// and the back door shown. Only the first gunman comes before the hero, and
// no routine before him reads the room's speed.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using speech_vars::handself;
using speech_vars::talking_text;

// Within this reach the two talkers call to each other, for as long as they live.
constexpr double kChatterReach = 900;
// How near the closed street door makes the hero think of it.
constexpr double kStreetThoughtReach = 500;

void gml_RoomCC_rm_bar_698_Create(Instance& self) { self.set_direction(-155); }

void gml_RoomCC_rm_bar_699_Create(Instance& self) {
    self.set_direction(-145);
    levels::death_line(self, game::one_line("bar_first_gringo"));
}

// No time given: the bubble lasts until the gunman dies.
void gml_RoomCC_rm_bar_700_Create(Instance& self) {
    levels::death_line(self, game::one_line("bar_so_many"));
    levels::chatter(self, game::one_line("bar_wait_for_sheriff"), kChatterReach, 0, 0);
}

void gml_RoomCC_rm_bar_701_Create(Instance& self) {
    levels::chatter(self, game::one_line("bar_laid_them_all"), kChatterReach, 0, 0);
}

// A patrol as well, which a barman never walks.
void gml_RoomCC_rm_bar_702_Create(Instance& self) {
    self[talking_text] = game::one_line("bar_my_bar");
    self[handself] = o_fly;
    levels::patrol(self, path25, levels::seconds(1), 0);
}

void gml_RoomCC_rm_bar_703_Create(Instance& self) {
    self[talking_text] = game::one_line("bar_shooting_again");
    self[handself] = o_hand_smoke;
}

void gml_RoomCC_rm_bar_704_Create(Instance& self) {
    self[gv::distance] = kStreetThoughtReach;
    self[gv::text] = game::one_line("bar_not_the_street");
}

void gml_RoomCC_rm_bar_707_Create(Instance& self) { game::fill_monologue(self, "bar_back_door"); }

constexpr levels::ThoughtRing kRings[] = {
    {"gml_RoomCC_rm_bar_705_Create", "bar_not_the_street"},
    {"gml_RoomCC_rm_bar_706_Create", "bar_get_out"},
};

constexpr struct {
    const char* name;
    void (*routine)(Instance&);
} kRoutines[] = {
    {"gml_RoomCC_rm_bar_698_Create", gml_RoomCC_rm_bar_698_Create},
    {"gml_RoomCC_rm_bar_699_Create", gml_RoomCC_rm_bar_699_Create},
    {"gml_RoomCC_rm_bar_700_Create", gml_RoomCC_rm_bar_700_Create},
    {"gml_RoomCC_rm_bar_701_Create", gml_RoomCC_rm_bar_701_Create},
    {"gml_RoomCC_rm_bar_702_Create", gml_RoomCC_rm_bar_702_Create},
    {"gml_RoomCC_rm_bar_703_Create", gml_RoomCC_rm_bar_703_Create},
    {"gml_RoomCC_rm_bar_704_Create", gml_RoomCC_rm_bar_704_Create},
    {"gml_RoomCC_rm_bar_707_Create", gml_RoomCC_rm_bar_707_Create},
};

void register_rm_bar(eng::Runner& r) {
    for (const auto& [name, routine] : kRoutines) r.add_routine(name, routine);
    levels::add_thought_rings(r, kRings);
}
FRONTIER_REGISTER(register_rm_bar);

}  // namespace
