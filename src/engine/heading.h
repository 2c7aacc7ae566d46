// The cosine and sine of a heading in degrees, kept for the angles last taken.
// A case bouncing on a prop turns back and forth between two headings, a shot
// keeps its own from step to step, a gun eases towards its owner's and rests
// there: the same angles come again, among other instances' in between.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/maths.h"

namespace eng {

struct Heading {
    double c, s;
};

namespace heading_detail {
struct Kept {
    std::uint64_t bits;  // the angle's, bit for bit (-0 is not 0, each NaN its own)
    double c, s;
};
constexpr std::size_t kKept = 256;
// Every place starts as heading 0, whose cosine and sine are exactly 1 and 0.
constexpr std::array<Kept, kKept> starts() {
    std::array<Kept, kKept> a{};
    for (Kept& k : a) k = {std::bit_cast<std::uint64_t>(0.0), 1.0, 0.0};
    return a;
}
inline constinit thread_local std::array<Kept, kKept> kept = starts();
}  // namespace heading_detail

// What std::cos and std::sin of degtorad(deg) give: taken afresh unless the
// place this angle hashes to holds that very angle.
inline Heading heading_of(double deg) {
    using namespace heading_detail;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(deg);
    Kept& k = kept[(bits * 0x9E3779B97F4A7C15ull) >> 56];
    if (k.bits != bits) {
        const double a = degtorad(deg);
        k = {bits, std::cos(a), std::sin(a)};
    }
    return {k.c, k.s};
}

}  // namespace eng
