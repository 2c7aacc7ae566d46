// A built-in field whose writes tell its instance that its mask may have moved
// (or, for a motive, that it may have been set moving).
#pragma once

namespace eng {

class Instance;

template <class T, bool Motion = false>
class Tracked {
public:
    Tracked(Instance* owner, T v = T()) : v_(v), owner_(owner) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked& o) { return *this = o.v_; }
    Tracked& operator=(T v);
    operator T() const { return v_; }
    T get() const { return v_; }
    Tracked& operator+=(T d) { return *this = v_ + d; }
    Tracked& operator-=(T d) { return *this = v_ - d; }
    Tracked& operator*=(T d) { return *this = v_ * d; }
    Tracked& operator/=(T d) { return *this = v_ / d; }

private:
    T v_;
    Instance* owner_;
};

// A built-in field that can set its instance moving (gravity, the path):
// its writes let the instance join the motion stage's list.
template <class T>
using Motive = Tracked<T, true>;

}  // namespace eng
