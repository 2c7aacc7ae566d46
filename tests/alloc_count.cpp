// The global operator new of frontier_tests, counting each allocation.
#include "alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order suffices: the count guards no other memory, so concurrent allocations need just an
// increment that loses nothing.
std::atomic<std::size_t> g_made{0};

// Counts before trying, so a failed request is counted as well. Zero bytes become one, because
// malloc(0) may return null, which would read here as out of memory.
void* take(std::size_t n) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* take_aligned(std::size_t n, std::align_val_t a) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    // Rounds up: 20 bytes at alignment 16 give 35 / 16 * 16 = 32. Zero bytes stay 0 and take one
    // full `align` below.
    std::size_t size = (n + align - 1) / align * align;  // aligned_alloc takes whole multiples
    if (void* p = std::aligned_alloc(align, size ? size : align)) return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t alloc_count::made() { return g_made.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) { return take(n); }
void* operator new[](std::size_t n) { return take(n); }
// Goes through take() so these requests count too; the throw must be caught here, since leaving a
// noexcept function would terminate.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return take(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return take_aligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return take_aligned(n, a); }

// One free() serves all the forms, since it releases malloc and aligned_alloc memory alike.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
