// The orders between object types that the game's handlers rely on. The
// runner runs every stage's object types in index order, so these orders are
// held by the indices in data/objects.json (data/ORDER.md gives the reasons).
#pragma once

#include "engine/catalogue.h"

#include <string>
#include <vector>

namespace assets {

struct OrderRule {
    const char* stage;   // the stage of the frame in which the order matters
    const char* first;   // this type (with every descendant when first_family)...
    bool first_family;
    const char* second;  // ...runs before this one (with its descendants when second_family)
    bool second_family;
    const char* why;
};

const std::vector<OrderRule>& order_rules();

// One message per broken rule; empty when every rule holds.
std::vector<std::string> check_order(const eng::Catalogue& cat);

}  // namespace assets
