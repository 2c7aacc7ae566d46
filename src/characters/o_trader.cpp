// The storekeeper of the slums, a barman by kind, and the game's only seller.
// E within reach buys revolver cartridges, any number of times; the first time
// the hero comes into the store the storekeeper talks with him. His kind is
// persistent, so he leaves the world with his room rather than follow the hero.
#include <algorithm>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/scr_th.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using gv::execute;
using speech_vars::lissen_avatar;
using speech_vars::speek_radius;
using speech_vars::talking_text;

constexpr double kSaleReach = 300;     // px, inclusive: also his bubble's reach
constexpr double kTalkRadius = 700;    // px: he calls the hero over from the door
constexpr int kPack = 6;               // cartridges to the dollar
constexpr double kPackPrice = 100;     // cents
constexpr double kDropScatter = 20;    // they land within half of it of the hero, on each axis
constexpr double kThoughtSeconds = 4;

// A pack goes whole while the pouch has room for it. With less room he counts
// out only what fits, at its share of the price to the cent, so nothing paid
// for is left on the floor; with none he sells nothing and the hero says why.
void sell(Instance& hero) {
    const double room = hero[gv::max_ammo_1].r() - eng::global(gv::ammo).r();
    const int count = std::min(kPack, static_cast<int>(eng::floor(room)));
    if (count <= 0) {
        game::scr_th(game::one_line("trader_pouch_full"), 1, kThoughtSeconds);
        return;
    }
    const double price = eng::round(kPackPrice * count / kPack);
    if (eng::score() < price) return;
    for (int i = 0; i < count; ++i)
        eng::instance_create(hero.x + eng::random(kDropScatter) - kDropScatter / 2,
                             hero.y + eng::random(kDropScatter) - kDropScatter / 2, o_ammo_bullet);
    eng::score() -= price;
}

// The barman's Create gives him the barman's lines too; his own replace them
// when he talks.
void o_trader_create(Instance& self) {
    eng::event_inherited();
    self[execute] = 0;
    self[speek_radius] = kSaleReach;
    self[talking_text] = game::one_line("trader_prompt");
}

// The sale and the talk do not wait for each other: he sells before, during
// and after it.
void o_trader_step(Instance& self) {
    eng::event_inherited();
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;
    const double d = eng::point_distance(self.x, self.y, hero->x, hero->y);
    if (d - self[speek_radius].r() <= 1e-10 && eng::keyboard_check_pressed('E')) sell(*hero);
    if (!(d - kTalkRadius < -1e-10) || self[execute] > 0.5) return;
    game::fill_conversation(self, "trader_store");
    self[lissen_avatar] = eng::ds_list_create();  // made, and never read
    game::start_conversation(self);
    self[execute] = 1;
}

void o_trader_room_end(Instance&) { eng::instance_destroy(); }

void register_o_trader(eng::Runner& r) {
    r.on(o_trader, eng::ev_create, o_trader_create);
    r.on(o_trader, eng::ev_step, o_trader_step);
    r.on(o_trader, eng::ev_room_end, o_trader_room_end);
}
FRONTIER_REGISTER(register_o_trader);

}  // namespace
