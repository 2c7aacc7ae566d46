/*
 * Gives each variable name one small number for as long as the program runs. Lookups go through a
 * single shared table: a known name returns the number it has, a new one takes the next. The
 * built-in names are added when the table is made, before other names can be, so their numbers
 * agree with the Builtin enum.
 */
#include "engine/names.h"

#include <deque>
#include <unordered_map>

namespace eng {

namespace {

// Same order as Builtin: "x" is added first and gets 0, which is b_x. A name out of place would
// answer to another variable's id.
const char* const kBuiltinNames[kBuiltinCount] = {
    "x", "y", "xprevious", "yprevious", "xstart", "ystart",
    "speed", "direction", "hspeed", "vspeed", "friction", "gravity", "gravity_direction",
    "image_index", "image_speed", "image_angle", "image_alpha", "image_blend",
    "image_xscale", "image_yscale", "image_number", "sprite_index", "mask_index",
    "sprite_width", "sprite_height",
    "depth", "visible", "persistent", "solid", "object_index", "id",
    "path_index", "path_position", "path_speed", "path_scale", "path_orientation", "path_endaction",
    "bbox_left", "bbox_right", "bbox_top", "bbox_bottom",
    "alarm",
};

struct Table {
    std::deque<std::string> names;  // a deque keeps references stable as it grows
    std::unordered_map<std::string_view, std::uint32_t> ids;
    Table() {
        for (const char* n : kBuiltinNames) add(n);
    }
    std::uint32_t add(std::string_view n) {
        names.emplace_back(n);
        auto id = static_cast<std::uint32_t>(names.size() - 1);
        // The key views the stored string, not the caller's, which may be gone after the call.
        ids.emplace(names.back(), id);
        return id;
    }
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

std::uint32_t Var::intern(std::string_view name) {
    Table& t = table();
    auto it = t.ids.find(name);
    return it != t.ids.end() ? it->second : t.add(name);
}

// An id that was never handed out throws std::out_of_range.
const std::string& Var::name_of(std::uint32_t id) { return table().names.at(id); }

Var::Var(std::string_view name) : id_(intern(name)) {}

const std::string& Var::name() const { return name_of(id_); }

}  // namespace eng
