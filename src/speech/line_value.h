// A line of a set given as a value, for variables written every tick.
#pragma once

#include "engine/value.h"

namespace game {

// The line one_line would give, drawn the same way, as a value that shares
// its text with every other variable given it; valid until the next call.
const eng::Value& one_line_value(const char* name);

}  // namespace game
