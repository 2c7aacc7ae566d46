// Reads the data folder (objects, sprites, sounds, backgrounds, fonts,
// shaders, paths and one file per room) into the runner's catalogue and checks
// it. Every failure is one message naming the file and the entry at fault.
#pragma once

#include "engine/catalogue.h"

#include <string>

namespace assets {

// Fills `out` from the folder `dir`; on failure leaves `out` untouched and
// puts the message into `error`.
bool load_catalogue(const std::string& dir, eng::Catalogue& out, std::string& error);

// Reads one room file; its placed objects must exist in `cat`.
bool load_room_file(const std::string& file, const eng::Catalogue& cat, eng::RoomInfo& out, std::string& error);

// `frontier --check-data`: loads `dir`, checks it and the index orders the
// game relies on, reports to the standard streams. Returns 0, or 2 on any fault.
int check_data_main(const std::string& dir);

}  // namespace assets
