// Counts the test binary's heap allocations, so a test can show that a handler
// run again and again allocates nothing.
#pragma once

#include <cstddef>

namespace alloc_count {

// Allocations made through operator new since the binary started.
std::size_t made();

}  // namespace alloc_count
