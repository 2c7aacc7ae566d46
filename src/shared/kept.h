// The last answer of a step-wide value kept per thread: every instance of a step
// asks for it at the same number, and only a new number works it out again.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>

namespace game {

// make(key), worked out again only when key's bits differ from the last asked
// (so -0 is not +0, and a NaN is its own). Each call site keeps its own answer:
// `make` must be a lambda written there, whose type no other site shares.
template <class Make>
const auto& kept_by_bits(double key, Make make) {
    static_assert(std::is_class_v<Make>, "a lambda of its own: its type is what keeps the answer apart");
    using T = std::decay_t<decltype(make(key))>;
    thread_local bool made = false;
    thread_local std::uint64_t made_for = 0;
    thread_local T answer{};
    const auto bits = std::bit_cast<std::uint64_t>(key);
    if (!made || bits != made_for) {
        answer = make(key);
        made_for = bits;
        made = true;
    }
    return answer;
}

}  // namespace game
