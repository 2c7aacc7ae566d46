// A quest giver: a character who wants items from the room. Within his reach,
// with enough items carried, he offers to take them; E hands them all over for
// one coin of his reward. He pays once.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace speech_vars;
using gv::quest;

constexpr double kReach = 500;
constexpr double kReward = 100;     // cents
constexpr double kCoinScatter = 50;  // the coin lands within half of it of the hero, on each axis

void o_quest_NPC_create(Instance& self) {
    eng::event_inherited();
    self[speek_radius] = kReach;
    self[can_get] = 0;
    self[quest] = 0;
    self[complete_text] = "";
    self[lootsize] = kReward;
    self[final_text] = 0;
    self[paid] = 0;
}

// The offer holds only while he is in reach with enough items and not yet paid,
// so the "give" prompt never follows the hero across the room.
void o_quest_NPC_step(Instance& self) {
    eng::event_inherited();
    self[can_get] = 0;
    Instance* hero = eng::find(o_player);
    if (!hero || self[paid]) return;
    if (eng::point_distance(self.x, self.y, hero->x, hero->y) >= self[speek_radius].r()) return;
    if (!((*hero)[quest] >= self[quest])) return;
    self[can_get] = 1;
    self[talking_text] = self[complete_text];
    if (!eng::keyboard_check_pressed('E')) return;
    eng::set(o_player, quest, 0);
    self[can_get] = 0;
    self[paid] = 1;
    self[talking_text] = self[final_text];
    Instance& coin = eng::instance_create(hero->x + eng::random(kCoinScatter) - kCoinScatter / 2,
                                          hero->y + eng::random(kCoinScatter) - kCoinScatter / 2, o_coins);
    coin[gv::value] = self[lootsize];
}

void register_o_quest_NPC(eng::Runner& r) {
    r.on(o_quest_NPC, eng::ev_create, o_quest_NPC_create);
    r.on(o_quest_NPC, eng::ev_step, o_quest_NPC_step);
}
FRONTIER_REGISTER(register_o_quest_NPC);

}  // namespace
