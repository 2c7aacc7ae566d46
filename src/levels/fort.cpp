/*
 * Turns a room's table rows into routines. Registration only stores a closure for each row; the
 * row's settings reach an instance when the runner calls that closure with it. Beds and cannons
 * need no row data, so their names share one plain function each.
 */
#include "levels/fort.h"

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "flow/flow_vars.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "speech/line_sets.h"

namespace levels::fort {

using eng::Instance;

void soldier(Instance& self, const Soldier& s) {
    looks(self, s.sprite, s_army_body);
    // Compared with kNone rather than tested for zero, since 0 degrees is a real facing.
    if (s.direction != kNone) self.set_direction(s.direction);
    if (s.quiet_activity) self[enemy_vars::activity] = 0;
    if (s.path != kNone) patrol(self, s.path, seconds(s.path_delay), s.cicle);
    if (s.chatter)
        chatter(self, game::one_line(s.chatter), kChatterReach, seconds(s.chatter_delay), seconds(s.chatter_time));
    if (s.smokes) enemy_hand_prop(self, o_hand_smoke);
    if (s.convert) soldier_conversion(self);
}

void exit_target(Instance& self, const Exit& e) {
    self[flow_vars::room_to_go] = e.room;
    self[gv::xstr] = e.xstr;
    self[gv::ystr] = e.ystr;
    if (e.label) self[gv::text] = game::one_line(e.label);
    if (e.hidden) self.visible = false;
}

void ring(Instance& self, const Ring& t) { self[gv::thinking_text] = game::one_line(t.thought); }

void soldier_bed(Instance& self) {
    // The lookup can come back null, and then nothing is changed.
    if (Instance* sleeper = eng::find(self[enemy_vars::head])) sleeper->sprite_index = s_enemy_soldier;
}

void spent_cannon(Instance& self) { self[gv::execute] = 1; }

void add_routines(eng::Runner& r, const Routines& room) {
    // The closures hold references to the rows, so the arrays behind the spans must outlive the
    // registered routines; the Routines object itself need not.
    for (const Exit& e : room.exits) r.add_routine(e.routine, [&e](Instance& self) { exit_target(self, e); });
    for (const Ring& t : room.rings) r.add_routine(t.routine, [&t](Instance& self) { ring(self, t); });
    for (const Soldier& s : room.soldiers) r.add_routine(s.routine, [&s](Instance& self) { soldier(self, s); });
    for (const char* bed : room.soldier_beds) r.add_routine(bed, soldier_bed);
    for (const char* cannon : room.spent_cannons) r.add_routine(cannon, spent_cannon);
}

}  // namespace levels::fort
