// Interned variable names: a variable is looked up by a small number, so a
// read or write in a handler hashes no string.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The built-in variables come first, so their ids are fixed and a switch can serve them.
enum Builtin : std::uint32_t {
    b_x, b_y, b_xprevious, b_yprevious, b_xstart, b_ystart,
    b_speed, b_direction, b_hspeed, b_vspeed, b_friction, b_gravity, b_gravity_direction,
    b_image_index, b_image_speed, b_image_angle, b_image_alpha, b_image_blend,
    b_image_xscale, b_image_yscale, b_image_number, b_sprite_index, b_mask_index,
    b_sprite_width, b_sprite_height,
    b_depth, b_visible, b_persistent, b_solid, b_object_index, b_id,
    b_path_index, b_path_position, b_path_speed, b_path_scale, b_path_orientation, b_path_endaction,
    b_bbox_left, b_bbox_right, b_bbox_top, b_bbox_bottom,
    b_alarm,
    kBuiltinCount
};

class Var {
public:
    explicit Var(std::string_view name);
    constexpr explicit Var(Builtin b) : id_(b) {}
    std::uint32_t id() const { return id_; }
    bool builtin() const { return id_ < kBuiltinCount; }
    const std::string& name() const;
    // The id of an already interned name, or of a new one.
    static std::uint32_t intern(std::string_view name);
    static const std::string& name_of(std::uint32_t id);
    friend bool operator==(Var a, Var b) { return a.id_ == b.id_; }

private:
    std::uint32_t id_;
};

}  // namespace eng
