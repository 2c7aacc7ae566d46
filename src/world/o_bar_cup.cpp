// The bar's loose things: the beer cup the hero kicks along his way, and the
// playing cards, face up or down.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using namespace eng;

constexpr double kCupDrag = 0.1;  // times global.spd: the cup's speed falls by 1.26 a step
constexpr double kKick = 1;       // even a standing hero nudges it on

void o_bar_cup_create(Instance& self) {
    event_inherited();
    self.image_angle = static_cast<float>(random(360));
}

void o_bar_cup_step(Instance& self) { self.set_speed(self.speed() / (1 + kCupDrag * game::speed_factor())); }

void o_bar_cup_collision_o_player(Instance& self) {
    Instance& hero = other();
    self.set_speed(hero.speed() + kKick);
    self.set_direction(hero.direction());
}

void o_bar_cards_create(Instance& self) {
    event_inherited();
    self.image_speed = 0;
    self.image_index = choose({0.0, 1.0});
}

void register_o_bar_cup(Runner& r) {
    r.on(o_bar_cup, ev_create, o_bar_cup_create);
    r.on(o_bar_cup, ev_step, o_bar_cup_step);
    r.on(o_bar_cup, ev_collision(o_player), o_bar_cup_collision_o_player);
    r.on(o_bar_cards, ev_create, o_bar_cards_create);
}
FRONTIER_REGISTER(register_o_bar_cup);

}  // namespace
