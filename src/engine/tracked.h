// A built-in field whose writes tell its instance what may have changed: that
// its mask may have moved, that it may have been set moving, or that the
// frame's first pass (previous positions and animation) has work with it.
#pragma once

namespace eng {

class Instance;

// Whom a write tells.
enum class Tell {
    mask,            // the collision grid
    motion,          // the motion stage (gravity, the path)
    pass,            // the frame's first pass
    mask_and_pass,   // both: the position, the sprite
};

// F names the field within Instance: the instance is found from the field's
// own place, so a field carries no pointer back to it.
template <class T, Tell K, int F>
class Tracked {
public:
    explicit Tracked(T v = T()) : v_(v) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked& o) { return *this = o.v_; }
    // Inline always: a write is a few instructions at every use, the motion stage's most of all.
    [[gnu::always_inline]] Tracked& operator=(T v);
    operator T() const { return v_; }
    T get() const { return v_; }
    // A write that tells no one, for a caller that knows the one it would tell
    // has heard already (the first pass, of an instance on its own list).
    void set_told(T v) { v_ = v; }
    Tracked& operator+=(T d) { return *this = v_ + d; }
    Tracked& operator-=(T d) { return *this = v_ - d; }
    Tracked& operator*=(T d) { return *this = v_ * d; }
    Tracked& operator/=(T d) { return *this = v_ / d; }

private:
    Instance* owner();
    T v_;
};

// A built-in field that can set its instance moving (gravity, the path):
// its writes let the instance join the motion stage's list.
template <class T, int F>
using Motive = Tracked<T, Tell::motion, F>;

}  // namespace eng
