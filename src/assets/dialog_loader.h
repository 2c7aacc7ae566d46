// data/dialogs/*.json: the conversations, monologues and thought lines, each
// set under the name the code asks for it by.
#pragma once

#include <string>
#include <vector>

#include "engine/catalogue.h"

namespace assets {

// Reads every file of `folder`; portraits must be sprites of `cat`. Throws
// DataError naming the file and the entry.
std::vector<eng::TextSet> read_dialogs(const std::string& folder, const eng::Catalogue& cat);

}  // namespace assets
