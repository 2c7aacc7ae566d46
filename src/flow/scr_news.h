// The card shown over play: for now only the death card.
#pragma once

#include <string>

namespace game {

// Creates the card at the centre of the view unless one exists, and chooses its caption.
void scr_news(const std::string& kind);

}  // namespace game
