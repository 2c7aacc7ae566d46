#include "levels/routines.h"

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "speech/line_sets.h"

namespace levels {

using eng::Instance;

double seconds(double k) { return eng::room_speed() * k; }

void patrol(Instance& enemy, double path, double start_delay, double cicle) {
    enemy[enemy_vars::patrolling_path] = path;
    enemy[enemy_vars::patrolling_start_delay] = start_delay;
    enemy[enemy_vars::cicle] = cicle;
}

void chatter(Instance& enemy, const std::string& text, double distance, double delay, double time) {
    enemy[enemy_vars::talking] = 1;
    enemy[enemy_vars::talking_distance] = distance;
    enemy[enemy_vars::talking_text] = text;
    enemy[enemy_vars::talking_time] = time;
    enemy[enemy_vars::talking_delay] = delay;
}

void death_line(Instance& target, const std::string& text) {
    target[enemy_vars::death_talk] = 1;
    target[enemy_vars::death_text] = text;
}

void looks(Instance& who, double sprite, double body_sprite) {
    who.sprite_index = sprite;
    if (Instance* body = eng::find(who.var(gv::mainbody))) body->sprite_index = body_sprite;
}

void enemy_hand_prop(Instance& enemy, int object) {
    Instance& prop = eng::instance_create(enemy.x, enemy.y, object);
    enemy[enemy_vars::handself] = prop.id;
    prop[gv::owner] = enemy.id;
    prop.depth = enemy.depth + 1;
}

void soldier_conversion(Instance& enemy) { eng::R().change(enemy, o_enemy_soldirer, false); }

void add_thought_rings(eng::Runner& r, std::span<const ThoughtRing> rings) {
    for (const ThoughtRing& ring : rings)
        r.add_routine(ring.routine, [&ring](Instance& self) { self[gv::thinking_text] = game::one_line(ring.thought); });
}

}  // namespace levels
