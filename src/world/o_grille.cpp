// o_grille: the grate of the jail cell. A blast blows it out of the wall and
// the prisoner behind it talks (his lines are the grate's, laid in by the
// room); once the talk is over the grate is gone and the hero goes on with only
// the knife.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_dialog.h"

namespace {

using eng::Instance;
using gv::execute;

void o_grille_create(Instance& self) {
    eng::event_inherited();
    self[execute] = 0;
}

// Blown, it keeps the dialogue box on itself until the talk has been clicked away.
void o_grille_step(Instance& self) {
    eng::event_inherited();
    if (!(self[execute] > 0.5)) return;
    eng::set(o_player, gv::dialog_emitter, self.id);
    if (!(eng::get(o_player, gv::dialog) > 0.5)) eng::instance_destroy(self);
}

// A bullet does to it only what it does to any prop; a blast opens it. A zero
// width takes it out of sight and out of every collision. The box turns to the
// grate at once and from its first line: left to the next Step, it would show
// for a frame whoever spoke last (Pitt, with his line counter) or nobody.
void o_grille_collision_o_exp_part(Instance& self) {
    game::start_conversation(self);
    self[execute] = 1;
    self.image_xscale = 0;
}

// The cell's way out leads on to the next room, with the knife and no rounds
// whatever the hero carried; his spare cartridges stay as they are.
void o_grille_destroy(Instance&) {
    eng::global(gv::weapon) = o_knife;
    eng::global(gv::bullets) = 0;
    eng::room_goto_next();
}

void register_o_grille(eng::Runner& r) {
    r.on(o_grille, eng::ev_create, o_grille_create);
    r.on(o_grille, eng::ev_step, o_grille_step);
    r.on(o_grille, eng::ev_collision(o_exp_part), o_grille_collision_o_exp_part);
    r.on(o_grille, eng::ev_destroy, o_grille_destroy);
}
FRONTIER_REGISTER(register_o_grille);

}  // namespace
