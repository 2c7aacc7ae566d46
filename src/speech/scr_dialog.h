// Scripted conversations: a speaker fills four parallel lists (`dialog` lines,
// `speaker` name labels, `speaker_avatar` portraits, `lissen_avatar` unused),
// points o_player.dialog_emitter at itself and sets o_player.dialog to 1 when its
// trigger holds. The held weapon's left press moves the line on; past the last
// line the conversation is over and o_player.dialog is 0 again.
#pragma once

#include "engine/instance.h"

namespace game {

// Draws the conversation box from the hero's Draw GUI while one runs:
// the view rests on the speaker, his portrait and name, and the current line
// typed out letter by letter.
void scr_dialog(eng::Instance& hero);

// A speaker starts its conversation: it becomes o_player.dialog_emitter and
// o_player.dialog is 1. One that takes over from another speaker's running
// conversation starts at its own first line, typing from the start: the
// counter on the held weapon belongs to the conversation shown. A speaker
// already shown keeps its place.
void start_conversation(eng::Instance& speaker);

// The left press's advance, carried out by the held weapon: next line, typing
// from the start; past the last line the conversation ends.
void dialog_advance(eng::Instance& weapon);

}  // namespace game
