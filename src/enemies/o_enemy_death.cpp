// An enemy's death: he screams, falls into a body whose far end he stays as,
// bleeds two pools, and leaves his revolver with what is left in it and a few
// coins. What he carried alive goes with him; his last words go to the hero.
#include <cmath>
#include <string>

#include "asset_ids.h"
#include "enemies/death_vars.h"
#include "enemies/enemy_death.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"

namespace game {

// The dead stay in the room as their bodies' heads, so they are not counted.
bool others_alive(const eng::Instance& self) {
    bool found = false;
    eng::with(o_enemy, [&](eng::Instance& e) {
        const bool dead = e.has(gv::death) && e.var(gv::death) == eng::Value(1.0);
        if (&e != &self && !dead) found = true;
    });
    return found;
}

int any_corpse_kind() {
    return static_cast<int>(eng::choose({double(o_corpse_1), double(o_corpse_2), double(o_coprse_3), double(o_corpse_4),
                                         double(o_corpse_5), double(o_sit_corpse_1), double(o_sit_corpse_2)}));
}

void destroy_linked(double ref) {
    if (ref < eng::kFirstId || !eng::instance_exists(ref)) return;
    eng::with(ref, [](eng::Instance& i) { eng::instance_destroy(i); });
}

void death_scream() {
    eng::audio_play_sound(eng::choose({double(scr7), double(scr9), double(scr1), double(scr3)}), 1, false);
}

eng::Instance& fall_into_corpse(eng::Instance& dead, int kind) {
    eng::Instance& c = eng::instance_create(dead.x, dead.y, kind);
    dead[death_vars::corpse] = c.id;
    c.image_angle = static_cast<float>(dead.image_angle + 90);
    c.image_xscale = eng::choose({1.0, -1.0});
    c[gv::owner] = dead.id;
    return c;
}

}  // namespace game

namespace {

using eng::Instance;
using game::destroy_linked;
using gv::death;
using gv::owner;

using death_vars::corpse;

using enemy_vars::body, enemy_vars::death_talk, enemy_vars::death_text, enemy_vars::handself;
using enemy_vars::inc, enemy_vars::self_gun, enemy_vars::talking;

constexpr double kHeadSwell = 30;     // the dead head's swell, which his step shrinks
constexpr double kScatter = 150;      // px: the revolver lands within half of it either way
constexpr double kGunSlide = 4;
constexpr double kCoinsMax = 4;       // random(4) cut down: 0 to 3 coins
constexpr double kOwnWordsSeconds = 4;
constexpr double kLastLineSeconds = 4;

void o_enemy_user_0(Instance& self) {
    self[talking] = 0;
    self[death] = 1;
    destroy_linked(self[handself].r());
    game::death_scream();

    Instance& c = eng::instance_create(self.x, self.y, game::any_corpse_kind());
    self[corpse] = c.id;
    // Soldiers leave a soldier's body, whatever the kind.
    if (self.sprite_index == s_enemy_soldier)
        c.sprite_index = static_cast<int>(eng::choose({double(s_corpse_6), double(s_corpse_7)}));
    c.image_angle = static_cast<float>(self.image_angle + 90);
    self.set_direction(c.image_angle - 90);
    c.image_xscale = eng::choose({1.0, -1.0});
    c[owner] = self.id;
    destroy_linked(self[gv::mainbody].r());
    destroy_linked(self[body].r());

    // The head faces back along the first hit; the body and both pools lie that way.
    self.image_angle = static_cast<float>(self[gv::lastdir].r() + 180);
    const double h = eng::sprite_get_height(c.sprite_index), d = self.image_angle + 180;
    for (double along : {h / 6, h * 0.5})
        eng::instance_create(c.x + eng::lengthdir_x(along, d), c.y + eng::lengthdir_y(along, d), o_blood_final);

    if (self.sprite_index == s_enemy_dead) {
        const double gx = c.x + eng::random(kScatter) - kScatter / 2;
        const double gy = c.y + eng::random(kScatter) - kScatter / 2;
        Instance& gun = eng::instance_create(gx, gy, o_ammo_pistol);
        gun.set_speed(kGunSlide);
        gun[gv::bullets] = eng::get(self[self_gun], gv::bullets);
        gun.set_direction(self.image_angle + 180);
        if (gun[gv::bullets] == eng::Value(0.0)) eng::instance_destroy(gun);  // an emptied revolver is not dropped
    }
    self[inc] = kHeadSwell;

    const int coins = static_cast<int>(std::floor(eng::random(kCoinsMax)));
    for (int n = 0; n < coins; ++n) {
        Instance& coin = eng::instance_create(self.x, self.y, o_coins);
        coin.set_direction(eng::random(359));
        coin.set_speed(eng::random(15) + 6);
    }

    if (self[death_talk] > eng::Value(0.5)) {
        game::scr_th(self[death_text], 1, kOwnWordsSeconds);
    } else {
        // Two deaths in three still write the line unshown, hiding the hero's thought.
        const std::string line = game::one_line("enemy_last_words");
        const double show = eng::choose({1.0, 0.0, 0.0});
        game::scr_th(eng::Value(line), show, 1);
    }
    if (!game::others_alive(self)) game::scr_th(eng::Value(game::one_line("no_enemies_left")), 1, kLastLineSeconds);
    destroy_linked(self[self_gun].r());
}

void register_o_enemy_death(eng::Runner& r) { r.on(o_enemy, eng::ev_user(0), o_enemy_user_0); }
FRONTIER_REGISTER(register_o_enemy_death);

}  // namespace
