#include "engine/span_fill.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define FRONTIER_X86 1
#endif

namespace eng {

unsigned usable_cores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

namespace {

constexpr std::size_t kParallelFrom = 256;  // fewer polygons than this are filled on the calling thread
constexpr std::size_t kLittle = 4;          // a kept frame filling under 1 / kLittle of its tiles: no threads

// A run of pixels in one row, blended in the fill colour or the outline's. A fill's run may
// have its first and last pixel in the outline's colour (`ends` 1 and 2): a turned shape's
// rows are mostly a fill between two outline pixels, one run instead of three.
struct Run {
    std::uint32_t* p;
    int n;
    int edge;
    int ends;
};

constexpr int kFirstIsEdge = 1, kLastIsEdge = 2;

// Whether pixel i of run r takes the outline's colour.
inline bool edge_at(const Run& r, int i) {
    return r.edge || (i == 0 && (r.ends & kFirstIsEdge)) || (i == r.n - 1 && (r.ends & kLastIsEdge));
}

// What a colour adds to every channel: the source already multiplied by its alpha.
struct Blend {
    std::uint32_t ia = 255, src = 0;  // src: 0xAARRGGBB of the premultiplied source
    // For the vector blends, per 16-bit lane of a pixel (blue and red, green and alpha): each
    // channel's source s as 1 + 255 * s, which the division by 255 then adds (see mix16).
    std::uint32_t even = 0x00010001u, odd = 0x00010001u;
    bool skip = true;  // alpha 0 leaves every pixel as it was
};

Blend blend_of(SpanFiller::Colour c) {
    const std::uint32_t a = c.a;
    Blend b;
    b.skip = a == 0;
    b.ia = 255 - a;
    const std::uint32_t r = c.r * a / 255, g = c.g * a / 255, bl = c.b * a / 255;
    b.src = (a << 24) | (r << 16) | (g << 8) | bl;
    b.even = ((1 + 255 * r) << 16) | (1 + 255 * bl);
    b.odd = ((1 + 255 * a) << 16) | (1 + 255 * g);
    return b;
}

// dst = src * a / 255 + dst * (255 - a) / 255 per channel, as SDL's own blended fills, with
// x / 255 as (x + 1 + (x >> 8)) >> 8 (exact for these products). No channel's sum passes 255.
inline std::uint32_t blend_px(std::uint32_t d, const Blend& b) {
    auto ch = [&](int sh) {
        std::uint32_t x = ((d >> sh) & 0xFF) * b.ia;
        return ((x + 1 + (x >> 8)) >> 8) << sh;
    };
    return (ch(24) | ch(16) | ch(8) | ch(0)) + b.src;
}

void runs_scalar(const Run* runs, int count, const Blend (&b)[2]) {
    for (int k = 0; k < count; ++k) {
        std::uint32_t* p = runs[k].p;
        for (int i = 0; i < runs[k].n; ++i) {
            const Blend& c = b[edge_at(runs[k], i)];
            if (!c.skip) p[i] = blend_px(p[i], c);
        }
    }
}

// A run with outline pixels at its ends as up to three plain ones, for the blends that take
// one colour a run.
inline int split_ends(const Run& r, Run (&out)[3]) {
    if (!r.ends) {
        out[0] = r;
        return 1;
    }
    int n = 0, f0 = 0, f1 = r.n;
    if (r.ends & kFirstIsEdge) out[n++] = {r.p, 1, 1, 0}, ++f0;
    if ((r.ends & kLastIsEdge) && f1 - 1 >= f0) out[n++] = {r.p + f1 - 1, 1, 1, 0}, --f1;
    if (f1 > f0) out[n++] = {r.p + f0, f1 - f0, 0, 0};
    return n;
}

#ifdef FRONTIER_X86
// The same blend as blend_px, with channels split into even (blue, red) and odd (green, alpha)
// bytes of 16-bit lanes. A channel's d * ia is at most 255 * ia, its source s at most 255 - ia,
// so X = d * ia + 255 * s lies in [0, 65025], where floor(X / 255) = floor((X + 1) * 257 / 65536)
// exactly: one high-half multiply gives floor(d * ia / 255) + s. The odd bytes' product comes
// from a high half too ((d << 8) * (ia << 8) >> 16), and the odd results move up a byte by a
// lane shift: two multiplies fewer and no bit shifts, which share the multiplier's port.
struct Lanes8 {
    __m256i ia, ia8, even, odd;
};
struct Lanes16 {
    __m512i ia, ia8, even, odd;
};

__attribute__((target("avx2"))) Lanes8 lanes8(const Blend& b) {
    return {_mm256_set1_epi16(static_cast<short>(b.ia)), _mm256_set1_epi16(static_cast<short>(b.ia << 8)),
            _mm256_set1_epi32(static_cast<int>(b.even)), _mm256_set1_epi32(static_cast<int>(b.odd))};
}

__attribute__((target("avx2"))) inline __m256i mix8(__m256i d, const Lanes8& c) {
    const __m256i lo = _mm256_set1_epi16(0x00FF), hi = _mm256_set1_epi16(static_cast<short>(0xFF00));
    const __m256i m = _mm256_set1_epi16(257);
    const __m256i e = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(d, lo), c.ia), c.even), m);
    const __m256i o = _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mulhi_epu16(_mm256_and_si256(d, hi), c.ia8), c.odd), m);
    return _mm256_or_si256(e, _mm256_bslli_epi128(o, 1));
}

__attribute__((target("avx2"))) void runs_avx2(const Run* all, int count, const Blend (&b)[2]) {
    const Lanes8 l[2] = {lanes8(b[0]), lanes8(b[1])};
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    Run runs[3];
    for (int a = 0; a < count; ++a)
    for (int k = 0, parts = split_ends(all[a], runs); k < parts; ++k) {
        const int c = runs[k].edge, n = runs[k].n;
        if (b[c].skip) continue;
        std::uint32_t* p = runs[k].p;
        if (n < 8) {
            // Under a mask: nothing past the run is read or written.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lane);
            auto* at = reinterpret_cast<int*>(p);
            _mm256_maskstore_epi32(at, mask, mix8(_mm256_maskload_epi32(at, mask), l[c]));
            continue;
        }
        // The last eight, blended from their old values before the loop reaches them, then
        // stored over the loop's: where the two overlap they hold the same values.
        auto* last = reinterpret_cast<__m256i*>(p + n - 8);
        const __m256i tail = mix8(_mm256_loadu_si256(last), l[c]);
        for (int i = 0; i + 8 <= n; i += 8) {
            auto* at = reinterpret_cast<__m256i*>(p + i);
            _mm256_storeu_si256(at, mix8(_mm256_loadu_si256(at), l[c]));
        }
        _mm256_storeu_si256(last, tail);
    }
}

__attribute__((target("avx512f,avx512bw"))) Lanes16 lanes16(const Blend& b) {
    return {_mm512_set1_epi16(static_cast<short>(b.ia)), _mm512_set1_epi16(static_cast<short>(b.ia << 8)),
            _mm512_set1_epi32(static_cast<int>(b.even)), _mm512_set1_epi32(static_cast<int>(b.odd))};
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i mix16(__m512i d, const Lanes16& c) {
    const __m512i lo = _mm512_set1_epi16(0x00FF), hi = _mm512_set1_epi16(static_cast<short>(0xFF00));
    const __m512i m = _mm512_set1_epi16(257);
    const __m512i e = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(d, lo), c.ia), c.even), m);
    const __m512i o = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mulhi_epu16(_mm512_and_si512(d, hi), c.ia8), c.odd), m);
    return _mm512_or_si512(e, _mm512_bslli_epi128(o, 1));
}

// The pixels of a block in the outline's colour (mask bits) and the rest in the fill's.
__attribute__((target("avx512f,avx512bw"))) inline Lanes16 pick16(__mmask16 m, const Lanes16 (&l)[2]) {
    if (!m) return l[0];
    return {_mm512_mask_blend_epi32(m, l[0].ia, l[1].ia), _mm512_mask_blend_epi32(m, l[0].ia8, l[1].ia8),
            _mm512_mask_blend_epi32(m, l[0].even, l[1].even), _mm512_mask_blend_epi32(m, l[0].odd, l[1].odd)};
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) inline Lanes8 pick8(__mmask8 m, const Lanes8 (&l)[2]) {
    if (!m) return l[0];
    return {_mm256_mask_blend_epi32(m, l[0].ia, l[1].ia), _mm256_mask_blend_epi32(m, l[0].ia8, l[1].ia8),
            _mm256_mask_blend_epi32(m, l[0].even, l[1].even), _mm256_mask_blend_epi32(m, l[0].odd, l[1].odd)};
}

__attribute__((target("avx512f,avx512bw,avx512vl"))) void runs_avx512(const Run* runs, int count, const Blend (&b)[2]) {
    const Lanes16 l[2] = {lanes16(b[0]), lanes16(b[1])};
    const Lanes8 l8[2] = {lanes8(b[0]), lanes8(b[1])};
    for (int k = 0; k < count; ++k) {
        const Run& r = runs[k];
        const int n = r.n;
        if (r.ends == 0 && b[r.edge].skip) continue;
        std::uint32_t* p = r.p;
        if (n < 8) {
            // One pixel at a time: nothing past the run is read or written, and no masked
            // store holds up the next shape's loads.
            for (int i = 0; i < n; ++i) {
                const Blend& c = b[edge_at(r, i)];
                if (!c.skip) p[i] = blend_px(p[i], c);
            }
            continue;
        }
        // Which pixels of the block starting at pixel `at`, `width` wide, take the outline's colour.
        auto edges = [&](int at, int width) -> unsigned {
            if (r.edge) return (1u << width) - 1;
            unsigned m = 0;
            if ((r.ends & kFirstIsEdge) && at == 0) m |= 1;
            if ((r.ends & kLastIsEdge) && n - 1 < at + width) m |= 1u << (n - 1 - at);
            return m;
        };
        if (n < 16) {
            // Eight at each end, overlapping in the middle; both from the old values.
            auto* first = reinterpret_cast<__m256i*>(p);
            auto* last = reinterpret_cast<__m256i*>(p + n - 8);
            const __m256i a = mix8(_mm256_loadu_si256(first), pick8(static_cast<__mmask8>(edges(0, 8)), l8));
            const __m256i z = mix8(_mm256_loadu_si256(last), pick8(static_cast<__mmask8>(edges(n - 8, 8)), l8));
            _mm256_storeu_si256(first, a);
            _mm256_storeu_si256(last, z);
            continue;
        }
        // The last sixteen, blended from their old values before the loop reaches them, then
        // stored over the loop's (where the two overlap they hold the same values): a whole
        // store, which the next shape's loads of these pixels can take straight from, as they
        // cannot from a masked one.
        const Lanes16 plain = r.edge ? l[1] : l[0];
        const __m512i tail = mix16(_mm512_loadu_si512(p + n - 16), pick16(static_cast<__mmask16>(edges(n - 16, 16)), l));
        _mm512_storeu_si512(p, mix16(_mm512_loadu_si512(p), pick16(static_cast<__mmask16>(edges(0, 16)), l)));
        for (int i = 16; i + 16 <= n; i += 16) _mm512_storeu_si512(p + i, mix16(_mm512_loadu_si512(p + i), plain));
        _mm512_storeu_si512(p + n - 16, tail);
    }
}
#endif

// Each row's leftmost and rightmost crossing of a polygon's edges over the band's rows
// [a0, a1), all sixteen rows in one register instead of a store and a load per row and edge.
// The same float operations in the same order as the loop in fill_band, so the same values.
// Also each row's columns [x0, x1) (the crossings clamped to the clip and rounded, as fill_band
// rounds them) and its outline's own columns o0 and o1 - 1 (rounded before clamping).
struct Columns {
    std::array<int, SpanFiller::kBandRows> x0, x1, o0, o1;
};
using CrossFn = void (*)(const float* q, std::uint32_t n, int y0, int a0, int a1, float cx0, float cx1, Columns& out);

#ifdef FRONTIER_X86
// std::clamp(v, lo, hi) (lo below it, hi above it, else v), then + 0.5 and cut to a whole number.
__attribute__((target("avx512f,avx512bw"))) inline __m512i column16(__m512 v, __m512 lo, __m512 hi) {
    const __mmask16 below = _mm512_cmp_ps_mask(v, lo, _CMP_LT_OQ), above = _mm512_cmp_ps_mask(hi, v, _CMP_LT_OQ);
    v = _mm512_mask_blend_ps(below, _mm512_mask_blend_ps(above, v, hi), lo);
    return _mm512_mask_cvttps_epi32(_mm512_setzero_si512(), 0xFFFF, _mm512_add_ps(v, _mm512_set1_ps(0.5f)));
}

// floor(v + 0.5) as a whole number.
__attribute__((target("avx512f,avx512bw"))) inline __m512i floor16(__m512 v) {
    const __m512 f = _mm512_mask_roundscale_ps(_mm512_setzero_ps(), 0xFFFF, _mm512_add_ps(v, _mm512_set1_ps(0.5f)),
                                               _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
    return _mm512_mask_cvttps_epi32(_mm512_setzero_si512(), 0xFFFF, f);
}

__attribute__((target("avx512f,avx512bw"))) void crossings_avx512(const float* q, std::uint32_t n, int y0, int a0, int a1,
                                                                  float cx0, float cx1, Columns& out) {
    static_assert(SpanFiller::kBandRows == 16, "a band's rows fill one register");
    // float(y0) + i is float(y0 + i) exactly: whole numbers this small add without rounding.
    const __m512 lane = _mm512_setr_ps(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512 yc = _mm512_add_ps(_mm512_add_ps(_mm512_set1_ps(static_cast<float>(y0)), lane), _mm512_set1_ps(0.5f));
    __m512 l = _mm512_set1_ps(1e30f), r = _mm512_set1_ps(-1e30f);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float ax = q[2 * i], ay = q[2 * i + 1];
        const std::uint32_t j = i + 1 == n ? 0 : i + 1;
        const float bx = q[2 * j], by = q[2 * j + 1];
        if (ay == by) continue;
        const float lo = std::min(ay, by), hi = std::max(ay, by);
        const int e0 = std::max(a0, static_cast<int>(std::ceil(lo - 0.5f)));
        const int e1 = std::min(a1, static_cast<int>(std::ceil(hi - 0.5f)));
        if (e1 <= e0) continue;
        const float k = (bx - ax) / (by - ay);
        const __mmask16 m = static_cast<__mmask16>(((1u << (e1 - y0)) - 1) & ~((1u << (e0 - y0)) - 1));
        __m512 t = _mm512_mul_ps(_mm512_sub_ps(yc, _mm512_set1_ps(ay)), _mm512_set1_ps(k));
        // Kept apart from the addition: a fused multiply-add rounds once, the loop rounds twice.
        asm("" : "+v"(t));
        const __m512 x = _mm512_add_ps(_mm512_set1_ps(ax), t);
        l = _mm512_mask_min_ps(l, m, l, x);
        r = _mm512_mask_max_ps(r, m, r, x);
    }
    const __m512 lo = _mm512_set1_ps(cx0), hi = _mm512_set1_ps(cx1);
    _mm512_storeu_si512(out.x0.data(), column16(l, lo, hi));
    _mm512_storeu_si512(out.x1.data(), column16(r, lo, hi));
    _mm512_storeu_si512(out.o0.data(), floor16(l));
    _mm512_storeu_si512(out.o1.data(), floor16(r));
}
#endif

CrossFn pick_cross() {
#ifdef FRONTIER_X86
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return crossings_avx512;
#endif
    return nullptr;
}

const CrossFn kCross = pick_cross();

// A row's words set to one value (the frame's clear): the compiler leaves std::fill of a
// word that is not one repeated byte as a loop of single stores.
void fill_scalar(std::uint32_t* p, int n, std::uint32_t v) { std::fill(p, p + n, v); }

#ifdef FRONTIER_X86
__attribute__((target("avx2"))) void fill_avx2(std::uint32_t* p, int n, std::uint32_t v) {
    const __m256i w = _mm256_set1_epi32(static_cast<int>(v));
    int i = 0;
    for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), w);
    for (; i < n; ++i) p[i] = v;
}
#endif

using FillFn = void (*)(std::uint32_t*, int, std::uint32_t);

FillFn pick_fill() {
#ifdef FRONTIER_X86
    if (__builtin_cpu_supports("avx2")) return fill_avx2;
#endif
    return fill_scalar;
}

const FillFn kFill = pick_fill();

using RunsFn = void (*)(const Run*, int, const Blend (&)[2]);

RunsFn pick_runs() {
#ifdef FRONTIER_X86
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl"))
        return runs_avx512;
    if (__builtin_cpu_supports("avx2")) return runs_avx2;
#endif
    return runs_scalar;
}

const RunsFn kRuns = pick_runs();

// Threads kept for the whole run of the program: starting a dozen for every frame costs
// more than some frames take to fill.
class Workers {
public:
    static Workers& get() {
        static Workers w;
        return w;
    }
    unsigned size() const { return static_cast<unsigned>(threads_.size()) + 1; }
    // Runs `job` on every worker and the calling thread, and returns once all are done.
    // False, without running it, while another caller has them.
    bool run(const std::function<void()>& job) {
        std::unique_lock<std::mutex> own(busy_, std::try_to_lock);
        if (!own.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> l(m_);
            job_ = &job;
            pending_ = static_cast<unsigned>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        job();
        std::unique_lock<std::mutex> l(m_);
        done_.wait(l, [&] { return pending_ == 0; });
        job_ = nullptr;
        return true;
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> l(m_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    Workers() {
        // More threads than the processors it may use only take turns on them. Past eight, a
        // whole frame's wall time hardly falls while its processor time grows by a sixth: the
        // extra threads mostly wait on memory and on the cores the machine's other work holds.
        const unsigned n = std::min(8u, usable_cores());
        for (unsigned t = 1; t < n; ++t) threads_.emplace_back([this] { loop(); });
    }
    void loop() {
        std::uint64_t seen = 0;
        for (;;) {
            const std::function<void()>* job = nullptr;
            {
                std::unique_lock<std::mutex> l(m_);
                wake_.wait(l, [&] { return stop_ || generation_ != seen; });
                if (stop_) return;
                seen = generation_;
                job = job_;
            }
            (*job)();
            std::lock_guard<std::mutex> l(m_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
    std::mutex busy_, m_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void()>* job_ = nullptr;
    std::uint64_t generation_ = 0;
    unsigned pending_ = 0;
    bool stop_ = false;
};

}  // namespace

void SpanFiller::add(const float* xy, int n, Colour fill) { add_outlined(xy, n, fill, Colour{}); }

void SpanFiller::add_outlined(const float* xy, int n, Colour fill, Colour edge) {
    if (n < 3 || (fill.a == 0 && edge.a == 0) || !px_) return;
    float top = xy[1], bottom = xy[1], left = xy[0], right = xy[0];
    for (int i = 1; i < n; ++i) {
        top = std::min(top, xy[2 * i + 1]), bottom = std::max(bottom, xy[2 * i + 1]);
        left = std::min(left, xy[2 * i]), right = std::max(right, xy[2 * i]);
    }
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
    p.cx0 = clip_.x0, p.cx1 = clip_.x1;
    // A row's run lies within [floor(left), ceil(right)]; a pixel more each side to be sure.
    p.px0 = std::max(p.cx0, static_cast<int>(std::floor(left)) - 1);
    p.px1 = std::min(p.cx1, static_cast<int>(std::ceil(right)) + 1);
    pts_.insert(pts_.end(), xy, xy + 2 * n);
    polys_.push_back(p);
}

void SpanFiller::add_solid(Clip r, std::uint32_t value) {
    if (!px_) return;
    Poly p;
    p.first = static_cast<std::uint32_t>(std::max(0, r.x0));
    p.count = static_cast<std::uint32_t>(std::min(w_, r.x1));
    p.y0 = p.top = std::max(0, r.y0);
    p.y1 = std::min(h_, r.y1);
    p.bottom = p.y1 - 1;
    if (p.y1 <= p.y0 || p.count <= p.first) return;
    p.solid = true, p.value = value;
    p.cx0 = 0, p.cx1 = w_;
    p.px0 = static_cast<int>(p.first), p.px1 = static_cast<int>(p.count);
    polys_.push_back(p);
}

void SpanFiller::add_foreign(Clip box, std::uint64_t id) { foreign_.push_back({box, id}); }

// Built twice: where the processor has AVX2 its rounding instructions replace the slow
// portable floor and ceil (the same results: no fused multiply-add is enabled).
#ifdef FRONTIER_X86
__attribute__((target_clones("avx2", "default")))
#endif
void SpanFiller::fill_band(int band) const {
    const int y0 = band * kBandRows, y1 = std::min(h_, y0 + kBandRows);
    std::array<float, kBandRows> left, right;
    Columns cols;
    std::array<Run, 3 * kBandRows> runs;
    // With a kept picture, only the band's marked tiles are filled: runs are cut to them.
    thread_local std::vector<std::pair<int, int>> spans;
    spans.clear();
    if (limit_) {
        const int tiles = (w_ + kTileCols - 1) / kTileCols;
        const std::uint8_t* mark = limit_ + static_cast<std::ptrdiff_t>(band) * tiles;
        for (int t = 0; t < tiles; ++t) {
            if (!mark[t]) continue;
            const int a = t * kTileCols, z = std::min(w_, a + kTileCols);
            if (!spans.empty() && spans.back().second == a) spans.back().second = z;
            else spans.emplace_back(a, z);
        }
        if (spans.empty()) return;
    }
    const bool cut = !spans.empty() && !(spans.size() == 1 && spans[0].first == 0 && spans[0].second == w_);
    const int bin = band / (kBinRows / kBandRows);
    for (std::uint32_t at = bin_start_[bin]; at < bin_start_[bin + 1]; ++at) {
        const Poly& p = polys_[bin_items_[at]];
        int a0 = std::max(y0, p.y0), a1 = std::min(y1, p.y1);
        if (a1 <= a0) continue;
        // The band's marked spans this shape may reach; none, and it is not drawn here, one
        // that holds all of it, and its runs need no cutting.
        std::size_t sb = 0, se = spans.size();
        bool cut_here = cut;
        if (cut) {
            while (sb < se && spans[sb].second <= p.px0) ++sb;
            std::size_t e = sb;
            while (e < se && spans[e].first < p.px1) ++e;
            se = e;
            if (sb == se) continue;
            cut_here = !(se - sb == 1 && spans[sb].first <= p.px0 && p.px1 <= spans[sb].second);
        }
        if (p.solid) {
            for (int y = a0; y < a1; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(px_) +
                                                             static_cast<std::ptrdiff_t>(y) * pitch_);
                if (!cut) {
                    kFill(row + p.first, static_cast<int>(p.count - p.first), p.value);
                    continue;
                }
                for (const auto& [s0, s1] : spans) {
                    const int f0 = std::max(s0, static_cast<int>(p.first)), f1 = std::min(s1, static_cast<int>(p.count));
                    if (f1 > f0) kFill(row + f0, f1 - f0, p.value);
                }
            }
            continue;
        }
        const float* q = pts_.data() + p.first;
        const float cx0 = static_cast<float>(p.cx0), cx1 = static_cast<float>(p.cx1);
        const bool crossed = kCross && y1 - y0 == kBandRows;
        if (crossed) kCross(q, p.count, y0, a0, a1, cx0, cx1, cols);
        else for (int y = a0; y < a1; ++y) left[y - y0] = 1e30f, right[y - y0] = -1e30f;
        for (std::uint32_t i = 0; !crossed && i < p.count; ++i) {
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
        const Blend b[2] = {blend_of(p.fill), blend_of(p.edge)};
        int count = 0;
        auto emit = [&](std::uint32_t* row, int x0, int x1, int edge, int ends) {
            if (!cut_here) {
                runs[count++] = {row + x0, x1 - x0, edge, ends};
                return;
            }
            for (std::size_t k = sb; k < se; ++k) {
                const int f0 = std::max(spans[k].first, x0), f1 = std::min(spans[k].second, x1);
                if (f1 <= f0) continue;
                if (count == static_cast<int>(runs.size())) kRuns(runs.data(), count, b), count = 0;
                // An end pixel the cut leaves out is not an end of the piece.
                const int e = (f0 == x0 ? ends & kFirstIsEdge : 0) | (f1 == x1 ? ends & kLastIsEdge : 0);
                runs[count++] = {row + f0, f1 - f0, edge, e};
            }
        };
        if (!crossed)
            for (int y = a0; y < a1; ++y) {
                // Edges round to the nearest pixel boundary; clamped first, so the values are never negative.
                const int i = y - y0;
                float l = std::clamp(left[i], cx0, cx1), rr = std::clamp(right[i], cx0, cx1);
                cols.x0[i] = static_cast<int>(l + 0.5f), cols.x1[i] = static_cast<int>(rr + 0.5f);
                // The outline's own pixels, found before clipping so a clip edge draws no false outline.
                if (cols.x1[i] > cols.x0[i] && p.outlined)
                    cols.o0[i] = static_cast<int>(std::floor(left[i] + 0.5f)), cols.o1[i] = static_cast<int>(std::floor(right[i] + 0.5f));
            }
        for (int y = a0; y < a1; ++y) {
            const int x0 = cols.x0[y - y0], x1 = cols.x1[y - y0];
            if (x1 <= x0) continue;
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(px_) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch_);
            if (!p.outlined) {
                emit(row, x0, x1, 0, 0);
                continue;
            }
            if (y == p.top || y == p.bottom) {
                emit(row, x0, x1, 1, 0);
                continue;
            }
            // The outline's own pixels where the clip left them: the first, and the last
            // unless it is that same one.
            const int ox0 = cols.o0[y - y0], ox1 = cols.o1[y - y0];
            const bool first = ox0 == x0, last = ox1 == x1 && x1 - 1 >= x0 + int(first);
            emit(row, x0, x1, 0, (first ? kFirstIsEdge : 0) | (last ? kLastIsEdge : 0));
        }
        if (count == 0) continue;
        kRuns(runs.data(), count, b);
    }
}

void SpanFiller::fill_range(std::size_t from, std::size_t to) {
    to = std::min(to, polys_.size());
    if (from >= to || h_ <= 0) return;
    // Each polygon listed under every bin of rows it touches, in drawing order; a band looks
    // through its bin's. Bins are coarser than bands, so listing them takes little time here.
    static_assert(kBinRows % kBandRows == 0, "a band lies in one bin");
    const int bands = (h_ + kBandRows - 1) / kBandRows, bins = (h_ + kBinRows - 1) / kBinRows;
    // With a kept picture, a shape over no marked tile is not listed at all.
    const int tiles_x = (w_ + kTileCols - 1) / kTileCols;
    auto wanted = [&](const Poly& p) {
        if (!limit_) return true;
        if (p.px1 <= p.px0) return false;
        const int tx0 = std::max(0, p.px0) / kTileCols, tx1 = (std::min(w_, p.px1) - 1) / kTileCols;
        for (int ty = p.y0 / kBandRows; ty <= (p.y1 - 1) / kBandRows; ++ty) {
            const std::uint8_t* row = limit_ + static_cast<std::ptrdiff_t>(ty) * tiles_x;
            for (int tx = tx0; tx <= tx1; ++tx)
                if (row[tx]) return true;
        }
        return false;
    };
    listed_.clear();
    for (std::size_t i = from; i < to; ++i)
        if (wanted(polys_[i])) listed_.push_back(static_cast<std::uint32_t>(i));
    if (listed_.empty()) return;
    bin_start_.assign(static_cast<std::size_t>(bins) + 1, 0);
    for (std::uint32_t i : listed_)
        for (int b = polys_[i].y0 / kBinRows; b <= (polys_[i].y1 - 1) / kBinRows; ++b) ++bin_start_[b + 1];
    for (int b = 0; b < bins; ++b) bin_start_[b + 1] += bin_start_[b];
    bin_items_.resize(bin_start_[bins]);
    fill_at_.assign(bin_start_.begin(), bin_start_.end() - 1);
    for (std::uint32_t i : listed_)
        for (int b = polys_[i].y0 / kBinRows; b <= (polys_[i].y1 - 1) / kBinRows; ++b) bin_items_[fill_at_[b]++] = i;

    bool done = false;
    // A kept frame that changed little is filled on the calling thread alone, well within a
    // step: waking the others would cost more processor time than they save.
    const std::size_t tiles = static_cast<std::size_t>(tiles_x) * static_cast<std::size_t>(bands);
    const bool little = limit_ && filled_ * kLittle < tiles;
    if (!alone_ && !little && listed_.size() >= kParallelFrom && bands >= 4 && Workers::get().size() > 1) {
        // Bands handed out one by one, so a crowded part of the screen does not hold up the rest.
        std::atomic<int> next{0};
        done = Workers::get().run([&] {
            for (int b; (b = next.fetch_add(1, std::memory_order_relaxed)) < bands;) fill_band(b);
        });
    }
    if (!done)
        for (int b = 0; b < bands; ++b) fill_band(b);
}

void SpanFiller::run() {
    limit_ = nullptr;
    fill_range(0, polys_.size());
    polys_.clear();
    pts_.clear();
    foreign_.clear();
}

void SpanFiller::find_changed() {
    const int tiles_x = (w_ + kTileCols - 1) / kTileCols, tiles_y = (h_ + kBandRows - 1) / kBandRows;
    const std::size_t n = static_cast<std::size_t>(std::max(0, tiles_x)) * static_cast<std::size_t>(std::max(0, tiles_y));
    now_.assign(n, 0x5BD1E995ull);
    dirty_.assign(n, 0);
    auto each_tile = [&](int x0, int x1, int y0, int y1, auto&& fn) {
        x0 = std::max(0, x0), y0 = std::max(0, y0), x1 = std::min(w_, x1), y1 = std::min(h_, y1);
        if (x1 <= x0 || y1 <= y0) return;
        for (int ty = y0 / kBandRows; ty <= (y1 - 1) / kBandRows; ++ty)
            for (int tx = x0 / kTileCols; tx <= (x1 - 1) / kTileCols; ++tx) fn(static_cast<std::size_t>(ty) * tiles_x + tx);
    };
    for (const Poly& p : polys_) {
        // Everything a shape's pixels depend on, its points to the bit.
        std::uint64_t h = hash_fold(p.solid ? 1 : 2, p.first);
        h = hash_fold(h, p.count);
        h = hash_fold(h, (std::uint64_t(std::uint32_t(p.y0)) << 32) | std::uint32_t(p.y1));
        h = hash_fold(h, (std::uint64_t(std::uint32_t(p.top)) << 32) | std::uint32_t(p.bottom));
        h = hash_fold(h, (std::uint64_t(std::uint32_t(p.cx0)) << 32) | std::uint32_t(p.cx1));
        h = hash_fold(h, (std::uint64_t(p.value) << 32) | (std::uint64_t(p.outlined) << 31));
        h = hash_fold(h, (std::uint64_t(p.fill.r) << 56) | (std::uint64_t(p.fill.g) << 48) | (std::uint64_t(p.fill.b) << 40) |
                        (std::uint64_t(p.fill.a) << 32) | (std::uint64_t(p.edge.r) << 24) | (std::uint64_t(p.edge.g) << 16) |
                        (std::uint64_t(p.edge.b) << 8) | p.edge.a);
        if (!p.solid) {
            const float* q = pts_.data() + p.first;
            for (std::uint32_t i = 0; i < p.count; ++i) {
                std::uint32_t x, y;
                std::memcpy(&x, q + 2 * i, 4), std::memcpy(&y, q + 2 * i + 1, 4);
                h = hash_fold(h, (std::uint64_t(x) << 32) | y);
            }
        }
        each_tile(p.px0, p.px1, p.y0, p.y1, [&](std::size_t t) { now_[t] = hash_fold(now_[t], h); });
    }
    for (const Foreign& f : foreign_)
        each_tile(f.box.x0, f.box.x1, f.box.y0, f.box.y1, [&](std::size_t t) {
            now_[t] = hash_fold(now_[t], f.id);
            dirty_[t] = 1;
        });
    const bool same = kept_.size() == n && kept_px_ == px_ && kept_w_ == w_ && kept_h_ == h_ && kept_pitch_ == pitch_;
    filled_ = 0;
    for (std::size_t t = 0; t < n; ++t) {
        if (!same || now_[t] != kept_[t]) dirty_[t] = 1;
        filled_ += dirty_[t];
    }
    kept_.swap(now_);
    kept_px_ = px_, kept_w_ = w_, kept_h_ = h_, kept_pitch_ = pitch_;
    limit_ = dirty_.data();
    all_filled_ = false;
}

void SpanFiller::forget() {
    kept_.clear();
    all_filled_ = true;
    filled_ = static_cast<std::size_t>((std::max(0, w_) + kTileCols - 1) / kTileCols) *
              static_cast<std::size_t>((std::max(0, h_) + kBandRows - 1) / kBandRows);
}

void SpanFiller::changed_rects(std::vector<Clip>& out) const {
    out.clear();
    const int tiles_x = (w_ + kTileCols - 1) / kTileCols, tiles_y = (h_ + kBandRows - 1) / kBandRows;
    if (all_filled_ || dirty_.size() != static_cast<std::size_t>(tiles_x) * tiles_y) {
        if (w_ > 0 && h_ > 0) out.push_back({0, 0, w_, h_});
        return;
    }
    // Runs of marked tiles along each band; one the band above ended with grows down instead.
    for (int ty = 0; ty < tiles_y; ++ty) {
        const std::size_t here = out.size();
        const int y0 = ty * kBandRows, y1 = std::min(h_, y0 + kBandRows);
        for (int tx = 0; tx < tiles_x;) {
            if (!dirty_[static_cast<std::size_t>(ty) * tiles_x + tx]) {
                ++tx;
                continue;
            }
            int end = tx;
            while (end < tiles_x && dirty_[static_cast<std::size_t>(ty) * tiles_x + end]) ++end;
            const int x0 = tx * kTileCols, x1 = std::min(w_, end * kTileCols);
            const auto last = out.begin() + static_cast<std::ptrdiff_t>(here);
            auto grown = std::find_if(out.begin(), last, [&](const Clip& c) { return c.x0 == x0 && c.x1 == x1 && c.y1 == y0; });
            if (grown != last) grown->y1 = y1;
            else out.push_back({x0, y0, x1, y1});
            tx = end;
        }
    }
}

void SpanFiller::run_part(std::size_t from, std::size_t to) { fill_range(from, to); }

void SpanFiller::finish() {
    limit_ = nullptr;
    polys_.clear();
    pts_.clear();
    foreign_.clear();
}

}  // namespace eng
