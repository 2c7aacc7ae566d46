// The seam between the build and the data: the game's code names assets by the
// constants generated from the data folder it was built with, so a folder
// whose indices differ would quietly run one object's code for another.
#pragma once

#include <string>

#include "engine/catalogue.h"

namespace assets {

// True when every asset the build has a constant for stands in `cat` under the
// same name and index; otherwise one message naming the file and the entry.
bool check_built_assets(const std::string& dir, const eng::Catalogue& cat, std::string& error);

}  // namespace assets
