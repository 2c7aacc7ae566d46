// One live object of an object type: the built-in variables as fields, the
// game's own variables in a small table keyed by interned name.
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/maths.h"
#include "engine/names.h"
#include "engine/value.h"

namespace eng {
class Instance;
}
#include "engine/tracked.h"

namespace eng {

constexpr int kAlarms = 12;
constexpr double kFirstId = 100000;

// Where a variable was last found, per name and type: instances of one type
// write their variables in the same order, so a look at that place mostly
// finds it without walking the table. Only a hint, checked before it is
// trusted; names and types that share a slot cost a walk, never a wrong
// answer. Relaxed atomics, as runners on other threads may share the table.
// Here rather than in instance.cpp so that a hit costs no call.
namespace var_hints {
constexpr std::size_t kSlots = 1 << 13;
inline std::atomic<std::uint16_t> slots[kSlots];
inline std::atomic<std::uint16_t>& of(std::uint32_t id, int type) {
    return slots[(id + static_cast<std::uint32_t>(type) * 977u) & (kSlots - 1)];
}
}  // namespace var_hints

// An instance's `solid`. No object is solid unless the game makes one so;
// whether any instance ever was (on any thread) lets a test after solid
// instances alone answer at once while none can be.
class SolidFlag {
public:
    static bool ever() { return ever_.load(std::memory_order_relaxed); }
    operator bool() const { return on_; }
    SolidFlag& operator=(bool v) {
        if (v) ever_.store(true, std::memory_order_relaxed);
        on_ = v;
        return *this;
    }

private:
    bool on_ = false;
    static inline std::atomic<bool> ever_{false};
};

class Instance {
public:
    Instance() = default;
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Laid out by who reads the fields, in 64-byte runs from the start: the
    // first holds what the passes over every instance read (the stages' walks
    // and the draw order: flags, serial, type, depth, frame) and ends with x;
    // the second opens with y and holds the rest of what the frame's first pass
    // reads (the previous position, the animation, the sprite, the runner's
    // number) and the scales and angle; the third and fourth what drawing and the motion stage read
    // (alpha, blend, mask, the motion and its list slot, gravity, the path's
    // index); then the rest of the path, the alarms, the start, and last the
    // variables' table. A run is a cache line only on average: the instance
    // is allocated on 16 bytes, not 64 (aligning it on a cache line was tried:
    // the aligned allocation cost more than the misses it saved).

    // Runner bookkeeping.
    bool active = true;
    bool destroyed = false;
    bool owns = false;         // it made lists, grids or paths that are freed with it
    bool mouse_over = false;   // for mouse enter and leave
    bool geometry_dirty = false;
    bool in_draw_list = false;  // the runner's kept draw order holds it
    // A tracked field written since the grid last placed the instance: while it
    // is false, the mask the grid holds is the instance's own without a look.
    bool geometry_moved = true;
    bool visible = true;
    int grid_slot = -1;        // the collision grid's own bookkeeping
private:
    std::int32_t astir_slot_ = -1;  // its place in astir(), or -1
public:
    std::uint64_t serial = 0;  // creation order across the whole run

    // Built-ins read and written directly by the game's handlers.
    double id = 0;
    int object_index = -1;
    bool persistent = false;
    SolidFlag solid;
    // Which of the runner's begin, step and end step lists it is out of (see
    // Runner::stage), whether a write to a watched field must wake it, and
    // whether it waits in woken().
    std::uint8_t unlisted = 0;
    static constexpr std::uint8_t kOutOfStage[3] = {1, 2, 4};
    static constexpr std::uint8_t kOutOfAll = 7, kDozing = 8, kWoken = 16;
    double depth = 0;
    // The tracked fields, each by its own number (see Tracked).
    enum TrackedField : int {
        kImageIndex, kX, kY, kXprevious, kYprevious, kImageSpeed, kSpriteIndex,
        kImageXscale, kImageYscale, kImageAngle, kMaskIndex, kGravity, kPathIndex, kTrackedFields
    };
    // A write lists the instance for the frame's first pass (see astir).
    Tracked<double, Tell::pass, kImageIndex> image_index{};
    // Fields that move the instance's mask are tracked, so the collision
    // grid learns of every move without scanning the room.
    Tracked<double, Tell::mask_and_pass, kX> x{};
    Tracked<double, Tell::mask_and_pass, kY> y{};
    Tracked<double, Tell::pass, kXprevious> xprevious{};
    Tracked<double, Tell::pass, kYprevious> yprevious{};
    Tracked<double, Tell::pass, kImageSpeed> image_speed{1.0};
    Tracked<double, Tell::mask_and_pass, kSpriteIndex> sprite_index{-1.0};
    Tracked<double, Tell::mask, kImageXscale> image_xscale{1.0};
    Tracked<double, Tell::mask, kImageYscale> image_yscale{1.0};
    Tracked<float, Tell::mask, kImageAngle> image_angle{};  // single precision and never wrapped, as the engine stores it
    // Which runner's room holds it now (0 for none): the thread-wide lists tell
    // a runner's own entries by it. Beside the fields the frame's first pass reads.
    std::uint32_t home = 0;
    double image_alpha = 1, image_blend = 16777215;
    Tracked<double, Tell::mask, kMaskIndex> mask_index{-1.0};
    double friction = 0;
    double gravity_direction = 270;

private:
    double speed_ = 0, direction_ = 0, hspeed_ = 0, vspeed_ = 0;
    double turned_for_ = 0, turned_cos_ = 1, turned_sin_ = 0;  // the heading's, taken last
    std::int64_t motion_slot_ = -1;  // its place in moving(), or -1

public:
    Motive<double, kGravity> gravity{0.0};
    // Path state (the motion stage moves the instance along it).
    Motive<double, kPathIndex> path_index{-1.0};
    double path_position = 0, path_positionprevious = 0, path_speed = 0;
    double path_scale = 1, path_orientation = 0, path_endaction = 0;
    double path_xstart = 0, path_ystart = 0;  // where a relative path was laid from
    int alarm[kAlarms] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    double xstart = 0, ystart = 0;

    // speed/direction and hspeed/vspeed are one motion seen two ways: writing
    // either pair updates the other at once.
    double speed() const { return speed_; }
    double direction() const { return direction_; }
    double hspeed() const { return hspeed_; }
    double vspeed() const { return vspeed_; }
    void set_speed(double s) {
        speed_ = s;
        // Braking and speeding up keep the heading: its kept cosine and sine
        // serve without a call.
        if (std::bit_cast<std::uint64_t>(turned_for_) == std::bit_cast<std::uint64_t>(direction_)) {
            couple_from_polar();
        } else {
            turn_then_couple();
        }
        note_motion();
    }
    void set_direction(double d);
    void set_hspeed(double h);
    void set_vspeed(double v);
    // Both parts at once, leaving what set_hspeed then set_vspeed would: the
    // heading is the last one's, unless that one stops the instance and it
    // kept the heading taken between them. Inline for the motion stage's pull.
    void set_hvspeed(double h, double v) {
        if (h == 0 && v == 0) {
            stop_by_parts(h, v);
            return;
        }
        hspeed_ = h, vspeed_ = v;
        couple_from_cartesian();
        note_motion();
    }

    // Whether set_speed(s) would leave every part of the motion as it is, bit
    // for bit, and list nothing new for the motion stage.
    bool speed_set_changes_nothing(double s) const {
        const auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
        return same(speed_, s) && same(turned_for_, direction_) && same(hspeed_, s * turned_cos_) &&
               same(vspeed_, -s * turned_sin_) && (motion_slot_ >= 0 || !moves());
    }
    // Whether the motion stage has anything to do with it (friction alone slows nothing).
    bool moves() const {
        return speed_ != 0 || hspeed_ != 0 || vspeed_ != 0 || gravity.get() != 0 || path_index.get() >= 0;
    }
    // What may move, this thread's instances: each joins when a write sets it
    // moving and stays until the motion stage finds it stopped, so that stage
    // need not look at the rest. Entries of freed instances read null.
    static std::vector<Instance*>& moving();
    // The motion stage's tidy: what has stopped or was freed leaves the list,
    // the rest stay in creation order (serial), those listed since put in their places.
    static void tidy_moving();
    void note_motion() {
        if (unlisted & kDozing) wake();
        if (motion_slot_ < 0 && moves()) list_moving();
    }
    // Those whose guard read only watched fields (the motion's and the tracked
    // ones) and came out false are left out of a stage's list until one of
    // those fields is written: the write lists them here for the runner.
    static std::vector<Instance*>& woken();
    // What the frame's first pass must look at, this thread's instances: each
    // joins when a write may change what the pass does with it (its position,
    // previous position, frame, speed of animation or sprite), when it is made
    // and when it is switched on, and leaves once the pass finds that another
    // pass would change nothing. The pass need not look at the rest.
    static std::vector<Instance*>& astir();
    static void settle(std::size_t k);  // astir()[k] leaves the list
    void note_astir() {
        if (astir_slot_ < 0) list_astir();
    }

    // A game variable, created as 0 on first use.
    Value& operator[](Var v);
    // Read without creating; 0 when never written.
    const Value& var(Var v) const;
    bool has(Var v) const;  // written at least once

    // Strict mode, for tests: a variable is created as Value::unwritten instead
    // of 0, so that reading one before it is ever written is a runtime error
    // naming it (the runner adds the object and the event) rather than a silent 0.
    static inline bool strict_reads = false;

    // Any variable by name, built-ins included (for reads through references).
    Value get(Var v) const;
    void set(Var v, const Value& value);
    void set_alarm(int n, double steps);

    const std::vector<std::pair<std::uint32_t, Value>>& vars() const { return vars_; }
    void reserve_vars(std::size_t n) { vars_.reserve(n); }
    // Made over into a newly made instance: every field as a new one holds
    // it and no variable, off every list; only its table's room is kept, so
    // the next one made in its place allocates nothing.
    void renew();

    // Called once per instance when a tracked field first changes since the
    // collision grid last looked at it.
    static inline void (*on_geometry_change)(Instance&) = nullptr;
    void touch() {
        geometry_moved = true;
        if (unlisted & kDozing) wake();
        touch_switched();
    }
    // Switched off or on: the grid must look again, though the mask is as it was.
    void touch_switched() {
        if (!geometry_dirty) {
            geometry_dirty = true;
            if (on_geometry_change) on_geometry_change(*this);
        }
    }

private:
    using Entry = std::pair<std::uint32_t, Value>;
    // A hint is a place's distance from the table's start in bytes, so that the
    // entry's address is one addition away; places further than a hint can say
    // are walked to.
    static constexpr std::size_t kHintedEntries = 0xffff / sizeof(Entry) + 1;
    static std::uint16_t hint_for(std::size_t place) { return static_cast<std::uint16_t>(place * sizeof(Entry)); }
    // Its entry in vars_ when the hint names it, else null.
    const Entry* hinted(std::uint32_t id) const {
        const std::size_t h = var_hints::of(id, object_index).load(std::memory_order_relaxed);
        // The place is checked against the table's end before any pointer is made
        // of it: past the end (or into an empty table) there is nothing to point at.
        const auto from = reinterpret_cast<std::uintptr_t>(vars_.data());
        const auto to = reinterpret_cast<std::uintptr_t>(std::to_address(vars_.end()));
        if (from + h >= to) return nullptr;
        const auto* e = reinterpret_cast<const Entry*>(reinterpret_cast<const char*>(vars_.data()) + h);
        return e->first == id ? e : nullptr;
    }
    Entry* hinted(std::uint32_t id) { return const_cast<Entry*>(std::as_const(*this).hinted(id)); }
    int find(std::uint32_t id) const;  // its place in vars_, or -1
    [[gnu::noinline]] int walk(std::uint32_t id) const;
    [[gnu::noinline]] Value& add(std::uint32_t id);  // a new variable, at the end
    [[gnu::noinline]] Value& find_or_add(std::uint32_t id);  // past a missed hint
    [[gnu::noinline]] const Value& var_walked(std::uint32_t id) const;
    // The parts from the speed and the kept cosine and sine (lengthdir_x and lengthdir_y).
    void couple_from_polar() {
        hspeed_ = speed_ * turned_cos_;
        vspeed_ = -speed_ * turned_sin_;
    }
    // The heading's cosine and sine taken afresh, then the parts: for a heading
    // not kept (the smoke's, which its drift turns every step).
    [[gnu::noinline]] void turn_then_couple();
    void couple_from_cartesian() {
        speed_ = std::sqrt(hspeed_ * hspeed_ + vspeed_ * vspeed_);
        // A stopped instance keeps its heading, as the engine keeps it.
        if (hspeed_ != 0 || vspeed_ != 0) direction_ = point_direction(0, 0, hspeed_, vspeed_);
    }
    [[gnu::noinline]] void stop_by_parts(double h, double v);
    [[gnu::noinline]] void list_moving();
    [[gnu::noinline]] void list_astir();
    [[gnu::noinline]] void wake();

    std::vector<Entry> vars_;
    static inline thread_local std::size_t tidied_ = 0;  // moving()'s first entries, in order at the last tidy
    // A bit for each name's id modulo 128 that vars_ holds: a clear bit means
    // the name is not there, so a first write or a read of a name never
    // written skips the walk.
    std::uint64_t held_[2] = {0, 0};
    bool may_hold(std::uint32_t id) const { return (held_[(id >> 6) & 1] >> (id & 63)) & 1; }
};

// Rounds to the nearest whole number, halves to even, as the engine rounds.
double round_even(double v);

}  // namespace eng

namespace eng {
inline Value& Instance::operator[](Var v) {
    Entry* e = hinted(v.id());
    return e ? e->second : find_or_add(v.id());
}

inline const Value& Instance::var(Var v) const {
    const Entry* e = hinted(v.id());
    return e ? e->second : var_walked(v.id());
}

// Where each tracked field sits in an instance. Instance is not standard
// layout (its access is mixed), but it has no virtual functions and no bases,
// so its fields' offsets are fixed as the compiler lays them out.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline constexpr std::size_t kTrackedAt[Instance::kTrackedFields] = {
    offsetof(Instance, image_index), offsetof(Instance, x), offsetof(Instance, y),
    offsetof(Instance, xprevious), offsetof(Instance, yprevious), offsetof(Instance, image_speed),
    offsetof(Instance, sprite_index), offsetof(Instance, image_xscale), offsetof(Instance, image_yscale),
    offsetof(Instance, image_angle), offsetof(Instance, mask_index), offsetof(Instance, gravity),
    offsetof(Instance, path_index),
};
#pragma GCC diagnostic pop
static_assert(!std::is_polymorphic_v<Instance>);

template <class T, Tell K, int F>
[[gnu::always_inline]] inline Instance* Tracked<T, K, F>::owner() {
    return reinterpret_cast<Instance*>(reinterpret_cast<char*>(this) - kTrackedAt[F]);
}

template <class T, Tell K, int F>
[[gnu::always_inline]] inline Tracked<T, K, F>& Tracked<T, K, F>::operator=(T v) {
    if constexpr (K == Tell::motion) {
        v_ = v;
        owner()->note_motion();
    } else if constexpr (K == Tell::pass) {
        v_ = v;
        owner()->note_astir();
    } else if (v != v_) {
        v_ = v;
        owner()->touch();
        if constexpr (K == Tell::mask_and_pass) owner()->note_astir();
    }
    return *this;
}
}  // namespace eng
