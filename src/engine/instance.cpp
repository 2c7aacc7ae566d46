/*
 * Keeps an instance's motion in two forms, speed with direction and two parts: a write to either
 * recomputes the other, then lists the instance for the motion stage if it now moves. The moving,
 * astir and woken lists belong to the calling thread, and the instance remembers its place in the
 * first two. Variables sit in one table, where a lookup tries the shared hint, walks on a miss and
 * renews the hint for the next.
 */
#include "engine/instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/heading.h"
#include "engine/maths.h"

namespace eng {

// Built-ins that depend on the catalogue (sprite sizes, boxes) are served by the runner.
Value derived_builtin(const Instance& inst, Builtin b);

double round_even(double v) { return std::nearbyint(v); }

// Reached from set_speed when the kept cosine and sine are another heading's. turned_for_ must
// change with them, since set_speed trusts the pair whenever it equals direction_.
void Instance::turn_then_couple() {
    // Kept for the exact value it was taken of (bit for bit, so -0 is not 0).
    const double a = degtorad(direction_);
    turned_cos_ = std::cos(a), turned_sin_ = std::sin(a);
    turned_for_ = direction_;
    couple_from_polar();
}

void Instance::set_direction(double d) {
    // Within a turn either way fmod gives the angle itself; a turn over, the
    // difference is exact (the two within a factor of two of each other).
    direction_ = d > -360.0 && d < 360.0 ? d : d >= 360.0 && d < 720.0 ? d - 360.0 : std::fmod(d, 360.0);
    // fmod keeps the sign, so a negative heading is raised by a turn: -450 becomes -90, then 270.
    if (direction_ < 0) direction_ += 360.0;
    // A heading set outright is often one met again (a case bouncing back and
    // forth, a gun come to rest), unlike those the parts give (drifting smoke):
    // only these are looked for among the kept ones.
    if (std::memcmp(&turned_for_, &direction_, sizeof direction_) != 0) {
        const Heading h = heading_of(direction_);
        turned_cos_ = h.c, turned_sin_ = h.s;
        turned_for_ = direction_;
    }
    couple_from_polar();
    note_motion();
}
void Instance::set_hspeed(double h) {
    hspeed_ = h;
    couple_from_cartesian();
    note_motion();
}
void Instance::set_vspeed(double v) {
    vspeed_ = v;
    couple_from_cartesian();
    note_motion();
}
// The order decides the heading left behind: from parts 3 and 4, clearing hspeed_ takes the
// heading of (0, 4), and clearing vspeed_ then stops the instance and keeps it.
void Instance::stop_by_parts(double h, double v) {
    set_hspeed(h);
    set_vspeed(v);
}

// A thread's list of instances, each knowing its place in it (`slot`, -1 for
// none): joined at the end, left by moving the last into the gap, and nulled
// when an instance is freed while on it.
namespace {
// Callers check first that the slot is negative; a second join would leave an entry no slot points
// to.
template <class Slot>
void join(std::vector<Instance*>& list, Instance* i, Slot Instance::*slot) {
    i->*slot = static_cast<Slot>(list.size());
    list.push_back(i);
}
// Leaving place 1 of A, B, C, D gives A, D, C with D's slot set to 1: nothing else moves, but
// order is lost.
template <class Slot>
void leave(std::vector<Instance*>& list, std::size_t k, Slot Instance::*slot) {
    if (k >= list.size()) return;
    if (list[k]) list[k]->*slot = -1;
    Instance* last = list.back();
    list.pop_back();
    if (k == list.size()) return;
    list[k] = last;
    if (last) last->*slot = static_cast<Slot>(k);
}
// Nulls the entry instead of closing the gap, so the others' slots stay right. The entry is
// compared first because the list is the calling thread's, while the slot may come from another's.
template <class Slot>
void forget(std::vector<Instance*>& list, const Instance* i, Slot Instance::*slot) {
    if (i->*slot < 0) return;
    const auto k = static_cast<std::size_t>(i->*slot);
    if (k < list.size() && list[k] == i) list[k] = nullptr;
}
}  // namespace

std::vector<Instance*>& Instance::moving() {
    // Never freed: instances held past the thread's own objects still leave it.
    thread_local auto* list = new std::vector<Instance*>();
    return *list;
}

void Instance::list_moving() { join(moving(), this, &Instance::motion_slot_); }

std::vector<Instance*>& Instance::astir() {
    thread_local auto* list = new std::vector<Instance*>();  // as moving()'s
    return *list;
}

// Sorts only what joined since the last tidy. With tidied_ at 3 and serials 1, freed, 5, 9, 7, the
// survivors are 1, 5, 9, 7 and kept is 2; the tail 9, 7 is sorted and only its slots are written
// again.
void Instance::tidy_moving() {
    std::vector<Instance*>& list = moving();
    // Those left in order by the last tidy come first; what joined since follows.
    std::size_t w = 0, kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        Instance* i = list[k];
        if (k == tidied_) kept = w;
        if (!i) continue;
        if (!i->moves()) {
            i->motion_slot_ = -1;
            continue;
        }
        i->motion_slot_ = static_cast<std::int64_t>(w);
        list[w++] = i;
    }
    // Nothing joined since the last tidy, so the loop never reached tidied_ and every survivor is
    // already in order.
    if (list.size() <= tidied_) kept = w;
    list.resize(w);
    const auto older = [](const Instance* a, const Instance* b) { return a->serial < b->serial; };
    const auto joined = list.begin() + static_cast<std::ptrdiff_t>(kept);
    // Mostly made this step, so already newest last.
    auto moved = list.end();
    if (!std::is_sorted(joined, list.end(), older)) {
        std::sort(joined, list.end(), older);
        moved = joined;
    }
    // Both runs are sorted, so they need merging only if the first newcomer is older than the last
    // one kept. For 2, 6, 9 and 4, 12 the merge starts at 6, as 2 already stands right.
    if (joined != list.begin() && joined != list.end() && older(*joined, *(joined - 1))) {
        moved = std::upper_bound(list.begin(), joined, *joined, older);
        std::inplace_merge(moved, joined, list.end(), older);
    }
    // The slots given in the loop hold for the order before sorting; those from the first
    // displaced entry on are set again.
    for (auto it = moved; it != list.end(); ++it) (*it)->motion_slot_ = it - list.begin();
    tidied_ = w;
}
std::vector<Instance*>& Instance::woken() {
    thread_local auto* list = new std::vector<Instance*>();  // as moving()'s
    return *list;
}

void Instance::wake() {
    unlisted &= static_cast<std::uint8_t>(~kDozing);
    if (unlisted & kWoken) return;
    unlisted |= kWoken;
    woken().push_back(this);
}

void Instance::list_astir() { join(astir(), this, &Instance::astir_slot_); }
void Instance::settle(std::size_t k) { leave(astir(), k, &Instance::astir_slot_); }

// woken() has no slots to go by, so it is searched, but only when the flag says an entry exists.
// Readers of these lists must expect nulls.
Instance::~Instance() {
    forget(moving(), this, &Instance::motion_slot_);
    forget(astir(), this, &Instance::astir_slot_);
    if (unlisted & kWoken) std::replace(woken().begin(), woken().end(), this, static_cast<Instance*>(nullptr));
}

// The table is moved out before the destructor runs, and clear() keeps its capacity. The
// destructor takes the instance off the lists, and the fresh, zero held_ agrees with the empty
// table put back.
void Instance::renew() {
    std::vector<Entry> table = std::move(vars_);
    table.clear();
    std::destroy_at(this);
    std::construct_at(this);
    vars_ = std::move(table);
}

// The hint first; the walk only when it missed.
inline int Instance::find(std::uint32_t id) const {
    const Entry* e = hinted(id);
    return e ? static_cast<int>(e - vars_.data()) : walk(id);
}

// A clear bit settles that the name is absent; a set one does not prove it present, as ids 5 and
// 133 share a bit.
int Instance::walk(std::uint32_t id) const {
    if (!may_hold(id)) return -1;
    const std::size_t n = vars_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (vars_[i].first == id) {
            if (i < kHintedEntries) var_hints::of(id, object_index).store(hint_for(i), std::memory_order_relaxed);
            return static_cast<int>(i);
        }
    return -1;
}

// A missed hint does not mean the name is absent, so the walk comes before adding; otherwise one
// name could get two entries.
Value& Instance::find_or_add(std::uint32_t id) {
    const int at = walk(id);
    if (at >= 0) return vars_[static_cast<std::size_t>(at)].second;
    return add(id);
}

// The caller has made sure the name is not there yet. Growing may move the table, so earlier
// references to variables do not outlast this call.
Value& Instance::add(std::uint32_t id) {
    vars_.emplace_back(id, strict_reads ? Value::unwritten(id) : Value(0.0));
    // Id 70 sets bit 6 of the second word. Without the bit, walk would report this variable as
    // absent.
    held_[(id >> 6) & 1] |= std::uint64_t{1} << (id & 63);
    if (vars_.size() <= kHintedEntries)
        var_hints::of(id, object_index).store(hint_for(vars_.size() - 1), std::memory_order_relaxed);
    return vars_.back().second;
}

// Returns a shared zero by reference, so reading an unknown name adds no entry to the table.
const Value& Instance::var_walked(std::uint32_t id) const {
    static const Value zero;
    const int at = walk(id);
    if (at >= 0) return vars_[static_cast<std::size_t>(at)].second;
    if (strict_reads) Value::unwritten(id).check_written();
    return zero;
}

// In strict mode operator[] can leave an entry that is not yet written, so finding one is not
// enough.
bool Instance::has(Var v) const {
    const int at = find(v.id());
    return at >= 0 && !vars_[static_cast<std::size_t>(at)].second.is_unwritten();
}

// A number outside 0 to 11 is ignored, and 2.5 steps become 2.
void Instance::set_alarm(int n, double steps) {
    if (n >= 0 && n < kAlarms) alarm[n] = static_cast<int>(round_even(steps));
}

Value Instance::get(Var v) const {
    switch (v.id()) {
        case b_x: return x;
        case b_y: return y;
        case b_xprevious: return xprevious;
        case b_yprevious: return yprevious;
        case b_xstart: return xstart;
        case b_ystart: return ystart;
        case b_speed: return speed_;
        case b_direction: return direction_;
        case b_hspeed: return hspeed_;
        case b_vspeed: return vspeed_;
        case b_friction: return friction;
        case b_gravity: return gravity.get();
        case b_gravity_direction: return gravity_direction;
        case b_image_index: return image_index;
        case b_image_speed: return image_speed;
        case b_image_angle: return double(image_angle);
        case b_image_alpha: return image_alpha;
        case b_image_blend: return image_blend;
        case b_image_xscale: return image_xscale;
        case b_image_yscale: return image_yscale;
        case b_sprite_index: return sprite_index;
        case b_mask_index: return mask_index;
        case b_depth: return depth;
        case b_visible: return visible;
        case b_persistent: return persistent;
        case b_solid: return bool(solid);
        case b_object_index: return object_index;
        case b_id: return id;
        case b_path_index: return path_index.get();
        case b_path_position: return path_position;
        case b_path_speed: return path_speed;
        case b_path_scale: return path_scale;
        case b_path_orientation: return path_orientation;
        case b_path_endaction: return path_endaction;
        case b_alarm: {
            // A copy, so changing the returned array leaves the alarms alone.
            Array a(alarm, alarm + kAlarms);
            return Value::array(std::move(a));
        }
        case b_image_number:
        case b_sprite_width:
        case b_sprite_height:
        case b_bbox_left:
        case b_bbox_right:
        case b_bbox_top:
        case b_bbox_bottom:
            return derived_builtin(*this, static_cast<Builtin>(v.id()));
        default: return var(v);
    }
}

void Instance::set(Var v, const Value& value) {
    // Runs only in the case chosen, so the fields set by truthy() and the read-only names never
    // pass through real().
    auto num = [&] { return value.real("="); };
    switch (v.id()) {
        case b_x: x = num(); return;
        case b_y: y = num(); return;
        case b_xprevious: xprevious = num(); return;
        case b_yprevious: yprevious = num(); return;
        case b_xstart: xstart = num(); return;
        case b_ystart: ystart = num(); return;
        case b_speed: set_speed(num()); return;
        case b_direction: set_direction(num()); return;
        case b_hspeed: set_hspeed(num()); return;
        case b_vspeed: set_vspeed(num()); return;
        case b_friction: friction = num(); return;
        case b_gravity: gravity = num(); return;
        case b_gravity_direction: gravity_direction = num(); return;
        case b_image_index: image_index = num(); return;
        case b_image_speed: image_speed = num(); return;
        // Narrowed here, so get() returns the single-precision value: 0.1 reads back slightly off.
        case b_image_angle: image_angle = static_cast<float>(num()); return;
        case b_image_alpha: image_alpha = num(); return;
        case b_image_blend: image_blend = num(); return;
        case b_image_xscale: image_xscale = num(); return;
        case b_image_yscale: image_yscale = num(); return;
        case b_sprite_index: sprite_index = num(); return;
        case b_mask_index: mask_index = num(); return;
        case b_depth: depth = num(); return;
        case b_visible: visible = value.truthy(); return;
        case b_persistent: persistent = value.truthy(); return;
        case b_solid: solid = value.truthy(); return;
        case b_path_position: path_position = num(); return;
        case b_path_speed: path_speed = num(); return;
        case b_path_scale: path_scale = num(); return;
        case b_path_orientation: path_orientation = num(); return;
        case b_path_endaction: path_endaction = num(); return;
        case b_object_index: case b_id: case b_path_index: case b_image_number:
        case b_sprite_width: case b_sprite_height: case b_alarm:
        case b_bbox_left: case b_bbox_right: case b_bbox_top: case b_bbox_bottom:
            throw RuntimeError("variable " + v.name() + " is read-only");
        default: (*this)[v] = value; return;
    }
}

}  // namespace eng
