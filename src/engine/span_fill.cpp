#include "engine/span_fill.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FRONTIER_X86 1
#endif

namespace eng {

namespace {

constexpr std::size_t kParallelFrom = 256;  // fewer polygons than this are filled on the calling thread

#ifdef FRONTIER_X86
// Eight pixels at a time where the processor has AVX2; returns how many it did.
__attribute__((target("avx2"))) int blend_avx2(std::uint32_t* p, int n, std::uint32_t ia, std::uint32_t sr,
                                                std::uint32_t sg, std::uint32_t sb, std::uint32_t sa) {
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi16(1);
    const __m256i inv = _mm256_set1_epi16(static_cast<short>(ia));
    const __m256i src = _mm256_set1_epi64x(static_cast<long long>(sb | (sg << 16) | (std::uint64_t(sr) << 32) |
                                                                  (std::uint64_t(sa) << 48)));
    auto mix = [&](__m256i d) __attribute__((target("avx2"))) {
        __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), inv);
        __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), inv);
        // x / 255 as (x + 1 + (x >> 8)) >> 8, exact for these products.
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(lo, one), _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(hi, one), _mm256_srli_epi16(hi, 8)), 8);
        return _mm256_packus_epi16(_mm256_add_epi16(lo, src), _mm256_add_epi16(hi, src));
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), mix(d));
    }
    if (i < n) {
        // The last one to seven pixels under a mask: nothing past the span is read or written.
        const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), lane);
        auto* at = reinterpret_cast<int*>(p + i);
        _mm256_maskstore_epi32(at, mask, mix(_mm256_maskload_epi32(at, mask)));
        i = n;
    }
    return i;
}

const bool kHaveAvx2 = __builtin_cpu_supports("avx2");
#endif

// One pixel of an outline: the same sum as blend_span's.
inline void blend_one(std::uint32_t* p, SpanFiller::Colour c) {
    const std::uint32_t a = c.a, ia = 255 - a, d = *p;
    auto ch = [&](int sh, std::uint32_t s) {
        std::uint32_t x = ((d >> sh) & 0xFF) * ia;
        return (((x + 1 + (x >> 8)) >> 8) + s) << sh;
    };
    *p = ch(24, a) | ch(16, c.r * a / 255) | ch(8, c.g * a / 255) | ch(0, c.b * a / 255);
}

// dst = src * a / 255 + dst * (255 - a) / 255 per channel, as SDL's own blended fills.
void blend_span(std::uint32_t* p, int n, SpanFiller::Colour c) {
    const std::uint32_t r = c.r, g = c.g, b = c.b, a = c.a;
    if (a == 0) return;
    const std::uint32_t ia = 255 - a;
    const std::uint32_t sr = r * a / 255, sg = g * a / 255, sb = b * a / 255, sa = a;
    int i = 0;
#ifdef FRONTIER_X86
    if (kHaveAvx2) i = blend_avx2(p, n, ia, sr, sg, sb, sa);
#endif
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    const __m128i inv = _mm_set1_epi16(static_cast<short>(ia));
    const __m128i src = _mm_setr_epi16(static_cast<short>(sb), static_cast<short>(sg), static_cast<short>(sr),
                                       static_cast<short>(sa), static_cast<short>(sb), static_cast<short>(sg),
                                       static_cast<short>(sr), static_cast<short>(sa));
    auto mix = [&](__m128i d) {
        __m128i x = _mm_mullo_epi16(d, inv);
        x = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);  // x / 255
        return _mm_add_epi16(x, src);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = mix(_mm_unpacklo_epi8(d, zero)), hi = mix(_mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t d = p[i];
        auto ch = [&](int sh, std::uint32_t s) {
            std::uint32_t x = ((d >> sh) & 0xFF) * ia;
            return (((x + 1 + (x >> 8)) >> 8) + s) << sh;
        };
        p[i] = ch(24, sa) | ch(16, sr) | ch(8, sg) | ch(0, sb);
    }
}

}  // namespace

void SpanFiller::add(const float* xy, int n, Colour fill) { add_outlined(xy, n, fill, Colour{}); }

void SpanFiller::add_outlined(const float* xy, int n, Colour fill, Colour edge) {
    if (n < 3 || (fill.a == 0 && edge.a == 0) || !px_) return;
    float top = xy[1], bottom = xy[1];
    for (int i = 1; i < n; ++i) top = std::min(top, xy[2 * i + 1]), bottom = std::max(bottom, xy[2 * i + 1]);
    // A shape scaled to nothing sensible (NaN, or far past any screen) is not drawn.
    for (int i = 0; i < 2 * n; ++i)
        if (!(std::fabs(xy[i]) < 1e7f)) return;
    // Rows whose centre y + 0.5 lies in [top, bottom).
    Poly p;
    p.top = static_cast<int>(std::ceil(top - 0.5f));
    p.bottom = static_cast<int>(std::ceil(bottom - 0.5f)) - 1;
    p.y0 = std::max(clip_.y0, p.top);
    p.y1 = std::min(clip_.y1, p.bottom + 1);
    if (p.y1 <= p.y0) return;
    p.first = static_cast<std::uint32_t>(pts_.size());
    p.count = static_cast<std::uint32_t>(n);
    p.fill = fill, p.edge = edge;
    p.outlined = edge.a != 0;
    pts_.insert(pts_.end(), xy, xy + 2 * n);
    polys_.push_back(p);
}

void SpanFiller::fill_band(int band, std::vector<float>& left, std::vector<float>& right) const {
    const int y0 = band * kBandRows, y1 = std::min(h_, y0 + kBandRows);
    left.resize(static_cast<std::size_t>(kBandRows));
    right.resize(static_cast<std::size_t>(kBandRows));
    const float cx0 = static_cast<float>(clip_.x0), cx1 = static_cast<float>(clip_.x1);
    for (std::uint32_t at = bin_start_[band]; at < bin_start_[band + 1]; ++at) {
        const Poly& p = polys_[bin_items_[at]];
        int a0 = std::max(y0, p.y0), a1 = std::min(y1, p.y1);
        if (a1 <= a0) continue;
        for (int y = a0; y < a1; ++y) left[y - y0] = 1e30f, right[y - y0] = -1e30f;
        const float* q = pts_.data() + p.first;
        for (std::uint32_t i = 0; i < p.count; ++i) {
            float ax = q[2 * i], ay = q[2 * i + 1];
            std::uint32_t j = i + 1 == p.count ? 0 : i + 1;
            float bx = q[2 * j], by = q[2 * j + 1];
            if (ay == by) continue;
            float lo = std::min(ay, by), hi = std::max(ay, by);
            int e0 = std::max(a0, static_cast<int>(std::ceil(lo - 0.5f)));
            int e1 = std::min(a1, static_cast<int>(std::ceil(hi - 0.5f)));
            float k = (bx - ax) / (by - ay);
            for (int y = e0; y < e1; ++y) {
                float x = ax + (static_cast<float>(y) + 0.5f - ay) * k;
                float& l = left[y - y0];
                float& rr = right[y - y0];
                l = std::min(l, x), rr = std::max(rr, x);
            }
        }
        for (int y = a0; y < a1; ++y) {
            // Edges round to the nearest pixel boundary; clamped first, so the values are never negative.
            float l = std::clamp(left[y - y0], cx0, cx1), rr = std::clamp(right[y - y0], cx0, cx1);
            int x0 = static_cast<int>(l + 0.5f), x1 = static_cast<int>(rr + 0.5f);
            if (x1 <= x0) continue;
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(px_) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch_);
            if (!p.outlined) {
                blend_span(row + x0, x1 - x0, p.fill);
                continue;
            }
            // The outline's own pixels, found before clipping so a clip edge draws no false outline.
            int ox0 = static_cast<int>(std::floor(left[y - y0] + 0.5f)), ox1 = static_cast<int>(std::floor(right[y - y0] + 0.5f));
            if (y == p.top || y == p.bottom) {
                blend_span(row + x0, x1 - x0, p.edge);
                continue;
            }
            int f0 = x0, f1 = x1;
            if (ox0 == x0) blend_one(row + x0, p.edge), ++f0;
            if (ox1 == x1 && x1 - 1 >= f0) blend_one(row + x1 - 1, p.edge), --f1;
            if (f1 > f0) blend_span(row + f0, f1 - f0, p.fill);
        }
    }
}

void SpanFiller::run() {
    if (polys_.empty()) return;
    // Each polygon listed under every band of rows it touches, in drawing order.
    const int bands = (h_ + kBandRows - 1) / kBandRows;
    bin_start_.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const Poly& p : polys_)
        for (int b = p.y0 / kBandRows; b <= (p.y1 - 1) / kBandRows; ++b) ++bin_start_[b + 1];
    for (int b = 0; b < bands; ++b) bin_start_[b + 1] += bin_start_[b];
    bin_items_.resize(bin_start_[bands]);
    fill_at_.assign(bin_start_.begin(), bin_start_.end() - 1);
    for (std::uint32_t i = 0; i < polys_.size(); ++i)
        for (int b = polys_[i].y0 / kBandRows; b <= (polys_[i].y1 - 1) / kBandRows; ++b) bin_items_[fill_at_[b]++] = i;

    const unsigned threads = std::min(16u, std::max(1u, std::thread::hardware_concurrency()));
    if (polys_.size() < kParallelFrom || threads == 1 || bands < 4) {
        for (int b = 0; b < bands; ++b) fill_band(b, left_, right_);
    } else {
        // Bands handed out one by one, so a crowded part of the screen does not hold up the rest.
        std::atomic<int> next{0};
        auto work = [&] {
            std::vector<float> l, r;
            for (int b; (b = next.fetch_add(1)) < bands;) fill_band(b, l, r);
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
    }
    polys_.clear();
    pts_.clear();
}

}  // namespace eng
