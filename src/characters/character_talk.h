// The one conversation every named character holds: the hero coming nearer
// than its talk radius starts it, once for the life of the instance.
#pragma once

#include "engine/instance.h"

namespace characters {

// A named character's Create: the character base's, then no talk held yet and
// its own reach for the grumble (and its turn to the hero).
void create_character(eng::Instance& self, double grumble_reach);

// Starts the conversation of the line set `lines` when the hero is nearer than
// `radius` and `execute` is not yet set: the four lists, the speaker taken,
// the box opened, `execute` 1. True in the step it starts.
bool talk_when_near(eng::Instance& self, double radius, const char* lines);

}  // namespace characters
