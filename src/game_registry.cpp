#include "game.h"

namespace game {

void register_all(eng::Runner&) {}

}  // namespace game
