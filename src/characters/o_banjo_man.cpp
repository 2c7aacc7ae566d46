// The banjo player of the town square: a hung-over musician who lost his banjo
// there. He tells the hero so once the hero comes near, and whenever the hero
// carries what he lost, within reach, E hands it over for a coin. The talk and
// the quest do not wait for each other.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using gv::execute;
using gv::quest;
using namespace speech_vars;

constexpr double kTalkRadius = 400;   // px
constexpr double kQuestReach = 700;   // px: his bubble's reach, and the hand-over's
constexpr double kReward = 100;       // cents
constexpr double kCoinScatter = 50;   // the coin lands within half of it of the hero, on each axis

void o_banjo_man_create(Instance& self) {
    eng::event_inherited();
    self[execute] = 0;
    self[speek_radius] = kQuestReach;
    self[quest] = 0;
    self[complete_text] = "";
    self[final_text] = "";  // the square's routine gives him his thanks
    self[lootsize] = kReward;
    self[paid] = 0;
}

void banjo_man_talk(Instance& self) {
    game::fill_conversation(self, "banjo_square");
    self[lissen_avatar] = eng::ds_list_create();  // made, and never read
    game::start_conversation(self);
    self[execute] = 1;
}

// The thank-you stays once shown, out of reach too, until he is paid. He pays
// once: the room holds one banjo, and a giver the room forgot to ask for one
// must not pay for every press.
void banjo_man_quest(Instance& self, Instance& hero) {
    if (self[paid] > 0.5 || !(hero[quest] >= self[quest])) return;
    self[talking_text] = self[complete_text];
    if (!eng::keyboard_check_pressed('E')) return;
    eng::set(o_player, quest, 0);
    self[paid] = 1;
    self[talking_text] = self[final_text];
    Instance& coin = eng::instance_create(hero.x + eng::random(kCoinScatter) - kCoinScatter / 2,
                                          hero.y + eng::random(kCoinScatter) - kCoinScatter / 2, o_coins);
    coin[gv::value] = self[lootsize];
}

void o_banjo_man_step(Instance& self) {
    eng::event_inherited();
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;
    const double d = eng::point_distance(self.x, self.y, hero->x, hero->y);
    if (d - kTalkRadius < -1e-10 && !(self[execute] > 0.5)) banjo_man_talk(self);
    if (d - self[speek_radius].r() < -1e-10) banjo_man_quest(self, *hero);
}

void register_o_banjo_man(eng::Runner& r) {
    r.on(o_banjo_man, eng::ev_create, o_banjo_man_create);
    r.on(o_banjo_man, eng::ev_step, o_banjo_man_step);
}
FRONTIER_REGISTER(register_o_banjo_man);

}  // namespace
