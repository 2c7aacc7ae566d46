// The named characters who hold one conversation and do nothing after it:
// Pitt in the jail and in his refuge, Henry and Sergio at the gate, the blind
// corporal. Each is the character base with its own reach for the grumble and
// its own talk radius; the hero coming nearer than that radius starts the talk,
// once for the life of the instance.
#include "asset_ids.h"
#include "characters/character_talk.h"
#include "engine/api.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

struct Character {
    int object;
    double grumble_reach;  // speek_radius: his bubble and his turn to the hero
    double talk_radius;    // nearer than this, the hero starts the conversation
    const char* lines;
};

constexpr Character kCharacters[] = {
    {o_pitt, 400, 400, "pitt_jail"},
    {o_pitt_asylum, 400, 400, "pitt_refuge"},
    {o_henry, 400, 400, "henry_gate"},
    {o_serhio, 300, 400, "serhio_gate"},  // talks from farther off than he grumbles
    {o_blind_oficer, 50, 250, "blind_officer"},  // half blind and half deaf: the smallest reach of all
};

const Character& character_of(const Instance& self) {
    for (const Character& c : kCharacters)
        if (c.object == self.object_index) return c;
    eng::R().fail("no conversation is set for this character");
}

void character_create(Instance& self) { characters::create_character(self, character_of(self).grumble_reach); }

void character_step(Instance& self) {
    eng::event_inherited();
    const Character& c = character_of(self);
    characters::talk_when_near(self, c.talk_radius, c.lines);
}

void register_talking_characters(eng::Runner& r) {
    for (const Character& c : kCharacters) {
        r.on(c.object, eng::ev_create, character_create);
        r.on(c.object, eng::ev_step, character_step);
    }
}
FRONTIER_REGISTER(register_talking_characters);

}  // namespace
