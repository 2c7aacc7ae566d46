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

// A run of pixels in one row, blended in the fill colour or the outline's.
struct Run {
    std::uint32_t* p;
    int n;
    int edge;
};

// What a colour adds to every channel: the source already multiplied by its alpha.
struct Blend {
    std::uint32_t ia = 255, src = 0;  // src: 0xAARRGGBB of the premultiplied source
    bool skip = true;                 // alpha 0 leaves every pixel as it was
};

Blend blend_of(SpanFiller::Colour c) {
    const std::uint32_t a = c.a;
    Blend b;
    b.skip = a == 0;
    b.ia = 255 - a;
    b.src = (a << 24) | ((c.r * a / 255) << 16) | ((c.g * a / 255) << 8) | (c.b * a / 255);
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
        const Blend& c = b[runs[k].edge];
        if (c.skip) continue;
        std::uint32_t* p = runs[k].p;
        for (int i = 0; i < runs[k].n; ++i) p[i] = blend_px(p[i], c);
    }
}

#ifdef FRONTIER_X86
// Channels split into even (blue, red) and odd (green, alpha) bytes of 16-bit lanes, so the
// products need no unpacking; x / 255 is also mulhi(x, 0x8081) >> 7, exact for all 16 bits.
__attribute__((target("avx2"))) inline __m256i mix8(__m256i d, __m256i ia, __m256i src) {
    const __m256i lo_bytes = _mm256_set1_epi16(0x00FF), magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    __m256i e = _mm256_mullo_epi16(_mm256_and_si256(d, lo_bytes), ia);
    __m256i o = _mm256_mullo_epi16(_mm256_srli_epi16(d, 8), ia);
    e = _mm256_srli_epi16(_mm256_mulhi_epu16(e, magic), 7);
    o = _mm256_srli_epi16(_mm256_mulhi_epu16(o, magic), 7);
    return _mm256_add_epi8(_mm256_or_si256(e, _mm256_slli_epi16(o, 8)), src);
}

__attribute__((target("avx2"))) void runs_avx2(const Run* runs, int count, const Blend (&b)[2]) {
    const __m256i ia[2] = {_mm256_set1_epi16(static_cast<short>(b[0].ia)), _mm256_set1_epi16(static_cast<short>(b[1].ia))};
    const __m256i src[2] = {_mm256_set1_epi32(static_cast<int>(b[0].src)), _mm256_set1_epi32(static_cast<int>(b[1].src))};
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    for (int k = 0; k < count; ++k) {
        const int c = runs[k].edge, n = runs[k].n;
        if (b[c].skip) continue;
        std::uint32_t* p = runs[k].p;
        if (n < 8) {
            // Under a mask: nothing past the run is read or written.
            const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), lane);
            auto* at = reinterpret_cast<int*>(p);
            _mm256_maskstore_epi32(at, mask, mix8(_mm256_maskload_epi32(at, mask), ia[c], src[c]));
            continue;
        }
        // The last eight, blended from their old values before the loop reaches them, then
        // stored over the loop's: where the two overlap they hold the same values.
        auto* last = reinterpret_cast<__m256i*>(p + n - 8);
        const __m256i tail = mix8(_mm256_loadu_si256(last), ia[c], src[c]);
        for (int i = 0; i + 8 <= n; i += 8) {
            auto* at = reinterpret_cast<__m256i*>(p + i);
            _mm256_storeu_si256(at, mix8(_mm256_loadu_si256(at), ia[c], src[c]));
        }
        _mm256_storeu_si256(last, tail);
    }
}

__attribute__((target("avx512f,avx512bw"))) inline __m512i mix16(__m512i d, __m512i ia, __m512i src) {
    const __m512i lo_bytes = _mm512_set1_epi16(0x00FF), magic = _mm512_set1_epi16(static_cast<short>(0x8081));
    __m512i e = _mm512_mullo_epi16(_mm512_and_si512(d, lo_bytes), ia);
    __m512i o = _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), ia);
    e = _mm512_srli_epi16(_mm512_mulhi_epu16(e, magic), 7);
    o = _mm512_srli_epi16(_mm512_mulhi_epu16(o, magic), 7);
    return _mm512_add_epi8(_mm512_or_si512(e, _mm512_slli_epi16(o, 8)), src);
}

__attribute__((target("avx512f,avx512bw"))) void runs_avx512(const Run* runs, int count, const Blend (&b)[2]) {
    const __m512i ia[2] = {_mm512_set1_epi16(static_cast<short>(b[0].ia)), _mm512_set1_epi16(static_cast<short>(b[1].ia))};
    const __m512i src[2] = {_mm512_set1_epi32(static_cast<int>(b[0].src)), _mm512_set1_epi32(static_cast<int>(b[1].src))};
    const __m256i ia8[2] = {_mm256_set1_epi16(static_cast<short>(b[0].ia)), _mm256_set1_epi16(static_cast<short>(b[1].ia))};
    const __m256i src8[2] = {_mm256_set1_epi32(static_cast<int>(b[0].src)), _mm256_set1_epi32(static_cast<int>(b[1].src))};
    for (int k = 0; k < count; ++k) {
        const int c = runs[k].edge, n = runs[k].n;
        if (b[c].skip) continue;
        std::uint32_t* p = runs[k].p;
        if (n < 8) {
            // One pixel at a time: nothing past the run is read or written, and no masked
            // store holds up the next shape's loads.
            for (int i = 0; i < n; ++i) p[i] = blend_px(p[i], b[c]);
            continue;
        }
        if (n < 16) {
            // Eight at each end, overlapping in the middle; both from the old values.
            auto* first = reinterpret_cast<__m256i*>(p);
            auto* last = reinterpret_cast<__m256i*>(p + n - 8);
            const __m256i a = mix8(_mm256_loadu_si256(first), ia8[c], src8[c]);
            const __m256i z = mix8(_mm256_loadu_si256(last), ia8[c], src8[c]);
            _mm256_storeu_si256(first, a);
            _mm256_storeu_si256(last, z);
            continue;
        }
        // The last sixteen, blended from their old values before the loop reaches them, then
        // stored over the loop's (where the two overlap they hold the same values): a whole
        // store, which the next shape's loads of these pixels can take straight from, as they
        // cannot from a masked one.
        const __m512i tail = mix16(_mm512_loadu_si512(p + n - 16), ia[c], src[c]);
        for (int i = 0; i + 16 <= n; i += 16)
            _mm512_storeu_si512(p + i, mix16(_mm512_loadu_si512(p + i), ia[c], src[c]));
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

// The sums of 0..k - 1 and of their squares, for k up to 63.
constexpr std::array<std::uint32_t, 64> sums_before(std::uint32_t power) {
    std::array<std::uint32_t, 64> t{};
    for (std::uint32_t k = 1; k < 64; ++k) t[k] = t[k - 1] + (power == 1 ? k - 1 : (k - 1) * (k - 1));
    return t;
}
constexpr std::array<std::uint32_t, 64> kRanksBefore = sums_before(1), kSquaresBefore = sums_before(2);

#ifdef FRONTIER_X86
const bool kWide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
#endif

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
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return runs_avx512;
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
    if (layer_open_) {
        p.layer = static_cast<int>(layers_.size()) - 1;
        p.rank = static_cast<std::uint32_t>(polys_.size()) - layers_.back().first;
    }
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

void SpanFiller::begin_layer() {
    end_layer(false);
    layer_open_ = true;
    Layer l;
    l.first = static_cast<std::uint32_t>(polys_.size());
    layers_.push_back(std::move(l));
}

void SpanFiller::end_layer(bool one_each) {
    if (!layer_open_) return;
    layer_open_ = false;
    Layer& l = layers_.back();
    l.count = static_cast<std::uint32_t>(polys_.size()) - l.first;
    if (l.count == 0) {
        layers_.pop_back();
        return;
    }
    // Sums stay in 32 bits for up to kMostSummed shapes whose light left is at least 1 / kLeastLeft.
    constexpr double kLeastLeft = 16;
    const Poly& p0 = polys_[l.first];
    l.fill = p0.fill, l.edge = p0.edge;
    l.summed = one_each && l.count <= kMostSummed;
    std::uint64_t look = hash_fold(l.count, 0x1A7E5);
    l.before.assign(l.count + 1, 1.0f);
    double left = 1;
    for (std::uint32_t k = 0; k < l.count; ++k) {
        const Poly& p = polys_[l.first + k];
        look = hash_fold(look, (std::uint64_t(p.fill.r) << 56) | (std::uint64_t(p.fill.g) << 48) | (std::uint64_t(p.fill.b) << 40) |
                                   (std::uint64_t(p.fill.a) << 32) | (std::uint64_t(p.edge.r) << 24) |
                                   (std::uint64_t(p.edge.g) << 16) | (std::uint64_t(p.edge.b) << 8) | p.edge.a);
        // Summed, every shape has the first one's colours, and its fill's alpha for both.
        const bool same = p.fill.r == l.fill.r && p.fill.g == l.fill.g && p.fill.b == l.fill.b && p.outlined == p0.outlined &&
                          p.edge.r == l.edge.r && p.edge.g == l.edge.g && p.edge.b == l.edge.b;
        if (p.solid || !same || (p.outlined && p.edge.a != p.fill.a)) l.summed = false;
        left *= 1 - p.fill.a / 255.0;
        l.before[k + 1] = static_cast<float>(left);
    }
    if (left * kLeastLeft < 1) l.summed = false;
    l.weight.clear(), l.sums.clear(), l.inverse.clear();
    if (l.summed) {
        // Tables of 64, looked up sixteen at a time by rank or count.
        l.before.resize(64, l.before.back());
        l.unbefore.clear();
        for (float b : l.before) l.unbefore.push_back(1.0f / b);
        for (int n = 0; n < 64; ++n) l.inverse.push_back(n ? 1.0f / static_cast<float>(n) : 0.0f);
        // Shape k's share of a pixel covered by ranks up to k1: alpha_k before[k1 + 1] / before[k + 1].
        double part = 1, sum = 0;
        l.sums.push_back(0);
        for (std::uint32_t k = 0; k < l.count; ++k) {
            const double a = polys_[l.first + k].fill.a / 255.0;
            part *= 1 - a;
            const double w = a / part;
            sum += w;
            l.sums.push_back(static_cast<float>(sum));
            l.weight.push_back(static_cast<std::int32_t>(std::lround(w * kWeightOne)));
        }
        l.sums.resize(64, l.sums.back());
    }
    l.look = hash_fold(look, l.summed);
}

#ifdef FRONTIER_X86
namespace {

// A channel of sixteen pixels: dst * left + add, rounded, as LayerScratch::mix does one.
__attribute__((target("avx512f,avx512bw,avx512dq"))) inline __m512i layer_channel16(__m512i d, int sh, __m512 left, __m512 add) {
    asm("" : "+v"(add));  // a product made apart, not fused into the sum below
    __m512 v = _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, _mm512_and_si512(_mm512_maskz_srli_epi32(0xFFFF, d, sh), _mm512_set1_epi32(0xFF))), left);
    asm("" : "+v"(v));
    v = _mm512_add_ps(_mm512_add_ps(v, add), _mm512_set1_ps(0.5f));
    v = _mm512_maskz_min_ps(0xFFFF, _mm512_maskz_max_ps(0xFFFF, v, _mm512_setzero_ps()), _mm512_set1_ps(255.0f));
    return _mm512_maskz_slli_epi32(0xFFFF, _mm512_maskz_cvttps_epi32(0xFFFF, v), sh);
}

// c_fill (all - edges) + c_edge edges, times `end`: one channel's colour, as LayerScratch::summed_px.
__attribute__((target("avx512f,avx512bw,avx512dq"))) inline __m512 layer_colour16(__m512 fill, __m512 edge, __m512 all, __m512 edges,
                                                                                   __m512 end) {
    __m512 f = _mm512_mul_ps(fill, _mm512_sub_ps(all, edges));
    __m512 e = _mm512_mul_ps(edge, edges);
    asm("" : "+v"(f), "+v"(e));
    __m512 v = _mm512_add_ps(f, e);
    asm("" : "+v"(v));
    return _mm512_mul_ps(v, end);
}

// A table of 64 floats in four registers, looked up sixteen at a time by permutes.
struct LayerTable {
    __m512 q[4];
};

__attribute__((target("avx512f,avx512bw,avx512dq"))) inline LayerTable layer_table(const float* t) {
    LayerTable r;
    for (int i = 0; i < 4; ++i) r.q[i] = _mm512_loadu_ps(t + 16 * i);
    return r;
}

__attribute__((target("avx512f,avx512bw,avx512dq"))) inline __m512 layer_look16(const LayerTable& t, __m512i at) {
    const __m512 lo = _mm512_permutex2var_ps(t.q[0], at, t.q[1]), hi = _mm512_permutex2var_ps(t.q[2], at, t.q[3]);
    return _mm512_mask_blend_ps(_mm512_test_epi32_mask(at, _mm512_set1_epi32(32)), lo, hi);
}

// One shape over n pixels of a layer gathered shape by shape: colour * keep + c alpha, light left * keep.
__attribute__((target("avx512f,avx512bw,avx512dq"))) void layer_over16(float* r, float* g, float* b, float* left, int n, float keep,
                                                                       float cr, float cg, float cb) {
    const __m512 k = _mm512_set1_ps(keep), ar = _mm512_set1_ps(cr), ag = _mm512_set1_ps(cg), ab = _mm512_set1_ps(cb);
    for (int i = 0; i < n; i += 16) {
        const __mmask16 in = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
        __m512 vr = _mm512_mul_ps(_mm512_maskz_loadu_ps(in, r + i), k), vg = _mm512_mul_ps(_mm512_maskz_loadu_ps(in, g + i), k);
        __m512 vb = _mm512_mul_ps(_mm512_maskz_loadu_ps(in, b + i), k);
        asm("" : "+v"(vr), "+v"(vg), "+v"(vb));
        _mm512_mask_storeu_ps(r + i, in, _mm512_add_ps(vr, ar));
        _mm512_mask_storeu_ps(g + i, in, _mm512_add_ps(vg, ag));
        _mm512_mask_storeu_ps(b + i, in, _mm512_add_ps(vb, ab));
        _mm512_mask_storeu_ps(left + i, in, _mm512_mul_ps(_mm512_maskz_loadu_ps(in, left + i), k));
    }
}

struct LayerTableI {
    __m512i q[4];
};

__attribute__((target("avx512f,avx512bw,avx512dq"))) inline __m512i layer_look16i(const LayerTableI& t, __m512i at) {
    const __m512i lo = _mm512_permutex2var_epi32(t.q[0], at, t.q[1]), hi = _mm512_permutex2var_epi32(t.q[2], at, t.q[3]);
    return _mm512_mask_blend_epi32(_mm512_test_epi32_mask(at, _mm512_set1_epi32(32)), lo, hi);
}

// Running sums along sixteen lanes.
__attribute__((target("avx512f,avx512bw,avx512dq"))) inline __m512i layer_scan16(__m512i v) {
    const __m512i z = _mm512_setzero_si512();
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(0xFFFF, v, z, 15));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(0xFFFF, v, z, 14));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(0xFFFF, v, z, 12));
    return _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(0xFFFF, v, z, 8));
}

}  // namespace
#endif

// One layer over a band's rows [a0, a1) and columns [x0, x1). Summed: per row, how many of
// its shapes cover each pixel and the sums of their ranks, squared ranks and (where their
// outline is) weights, kept as differences at the rows' ends. A pixel whose shapes are ranks
// k0..k1 blends as dst * before[k1 + 1] / before[k0] plus before[k1 + 1] times the weights
// of its shapes in each colour. Pixels whose ranks are not one unbroken run (never seen, but
// float edges could) are done again shape by shape. Otherwise each pixel's colour and light
// left are gathered shape by shape. Only the marked columns are blended.
struct SpanFiller::LayerScratch {
    const SpanFiller* f = nullptr;
    const Layer* l = nullptr;
    const std::uint8_t* marked = nullptr;  // a column mark a byte, or null: all
    bool summed = false;
    int a0 = 0, a1 = 0, x0 = 0, x1 = 0, w = 0;
    std::size_t plane = 0;
    std::vector<std::uint32_t> nk, k2;   // count << 16 | sum of ranks; sum of squared ranks
    std::vector<std::int32_t> edges;     // the outlines' weights
    std::vector<float> s, t;             // not summed: three planes of colour, the light left
    std::vector<std::pair<int, int>> bad;  // summed pixels left for shape by shape: row, column
    std::array<int, kBandRows> lo{}, hi{};  // summed: each row's columns reached

    void start(const SpanFiller& filler, const Layer& layer, const std::uint8_t* marks, bool sums, int r0, int r1, int c0, int c1) {
        f = &filler, l = &layer, marked = marks, summed = sums;
        a0 = r0, a1 = r1, x0 = c0, x1 = c1, w = c1 - c0 + 1;
        plane = static_cast<std::size_t>(a1 - a0) * static_cast<std::size_t>(w);
        if (summed) {
            nk.assign(plane, 0), k2.assign(plane, 0), edges.assign(plane, 0);
            bad.clear();
            lo.fill(c1), hi.fill(c0);
        } else {
            s.assign(3 * plane, 0.0f), t.assign(plane, 1.0f);
        }
    }

    // A shape's row [c0, c1): all of it outline, or its first or last pixel.
    __attribute__((always_inline)) void add(const Poly& p, int y, int c0, int c1, bool whole, bool lead, bool trail) {
        const std::size_t i = static_cast<std::size_t>(y - a0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c0 - x0);
        const std::size_t j = i + static_cast<std::size_t>(c1 - c0);
        if (summed) {
            lo[y - a0] = std::min(lo[y - a0], c0), hi[y - a0] = std::max(hi[y - a0], c1);
            const std::uint32_t k = p.rank, one = (1u << 16) + k;
            nk[i] += one, nk[j] -= one;
            k2[i] += k * k, k2[j] -= k * k;
            const std::int32_t wt = l->weight[k];
            if (whole) edges[i] += wt, edges[j] -= wt;
            if (lead) edges[i] += wt, edges[i + 1] -= wt;
            if (trail) edges[j - 1] += wt, edges[j] -= wt;
            return;
        }
        auto blend = [&](std::size_t from, std::size_t to, Colour c) {
            if (c.a == 0 || to <= from) return;
            const float a = c.a / 255.0f, keep = 1 - a;
            const float cr = c.r * a, cg = c.g * a, cb = c.b * a;
            float *r = s.data() + from, *g = r + plane, *b = g + plane, *left = t.data() + from;
            const int n = static_cast<int>(to - from);
#ifdef FRONTIER_X86
            if (kWide) return layer_over16(r, g, b, left, n, keep, cr, cg, cb);
#endif
            for (int q = 0; q < n; ++q) {
                float vr = r[q] * keep, vg = g[q] * keep, vb = b[q] * keep;
                asm("" : "+x"(vr), "+x"(vg), "+x"(vb));
                r[q] = vr + cr, g[q] = vg + cg, b[q] = vb + cb;
                left[q] *= keep;
            }
        };
        if (whole) return blend(i, j, p.edge);
        if (lead) blend(i, i + 1, p.edge);
        blend(i + lead, j - trail, p.fill);
        if (trail) blend(j - 1, j, p.edge);
    }

    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(f->px_) + static_cast<std::ptrdiff_t>(y) * f->pitch_);
    }

    // dst * left + colour, rounded once; the alpha byte as though its colour were 255.
    static std::uint32_t mix(std::uint32_t d, float left, float r, float g, float b) {
        auto ch = [&](int sh, float add) {
            float v = static_cast<float>((d >> sh) & 0xFF) * left;
            asm("" : "+x"(v), "+x"(add));  // no fused multiply-add: the same value as sixteen at a time
            v = v + add + 0.5f;
            return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 255.0f)) << sh;
        };
        return ch(24, 255 * (1 - left)) | ch(16, r) | ch(8, g) | ch(0, b);
    }

    // Blends what was gathered. True when some summed pixels are left to gather again shape by shape.
    bool finish() {
        if (!summed) {
            auto one = [&](int y, int x) {
                const std::size_t i = static_cast<std::size_t>(y - a0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0);
                if (t[i] != 1.0f) row(y)[x] = mix(row(y)[x], t[i], s[i], s[plane + i], s[2 * plane + i]);
            };
            if (!bad.empty()) {
                for (const auto& [y, x] : bad) one(y, x);
                bad.clear();
                return false;
            }
            for (int y = a0; y < a1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (!marked || marked[x]) one(y, x);
            return false;
        }
        for (int y = a0; y < a1; ++y) {
            std::uint32_t* out = row(y);
            const std::size_t base = static_cast<std::size_t>(y - a0) * static_cast<std::size_t>(w);
            const std::uint32_t *pn = nk.data() + base, *pk = k2.data() + base;
            const std::int32_t* pe = edges.data() + base;
#ifdef FRONTIER_X86
            if (kWide) {
                if (lo[y - a0] < hi[y - a0]) summed_row_avx512(out, pn, pk, pe, y, lo[y - a0] - x0, hi[y - a0] - x0);
                continue;
            }
#endif
            std::uint32_t n = 0, sq = 0;
            std::int32_t e = 0;
            for (int x = x0; x < x1; ++x) {
                const int i = x - x0;
                n += pn[i], sq += pk[i], e += pe[i];
                if ((!marked || marked[x]) && !summed_px(out[x], n, sq, e)) bad.emplace_back(y, x);
            }
        }
        return !bad.empty();
    }

    // One pixel from its sums; false, leaving it, when its ranks are not one unbroken run.
    bool summed_px(std::uint32_t& d, std::uint32_t nsum, std::uint32_t sq, std::int32_t edge) const {
        const std::uint32_t n = nsum >> 16;
        if (n == 0) return true;
        const std::uint32_t sum = nsum & 0xFFFF;
        if (n > l->count || sum < kRanksBefore[n]) return false;
        float q = static_cast<float>(static_cast<std::int32_t>(sum - kRanksBefore[n])) * l->inverse[n];
        asm("" : "+x"(q));
        const auto k0 = static_cast<std::uint32_t>(static_cast<std::int32_t>(q + 0.5f)), k1 = k0 + n - 1;
        if (k1 >= l->count || kRanksBefore[k1 + 1] - kRanksBefore[k0] != sum || kSquaresBefore[k1 + 1] - kSquaresBefore[k0] != sq)
            return false;
        const float end = l->before[k1 + 1], left = end * l->unbefore[k0];
        const float all = l->sums[k1 + 1] - l->sums[k0], edges_w = static_cast<float>(edge) * (1.0f / kWeightOne);
        auto colour = [&](std::uint8_t fill, std::uint8_t rim) {
            float fp = static_cast<float>(fill) * (all - edges_w), ep = static_cast<float>(rim) * edges_w;
            asm("" : "+x"(fp), "+x"(ep));
            float v = fp + ep;
            asm("" : "+x"(v));
            return v * end;
        };
        d = mix(d, left, colour(l->fill.r, l->edge.r), colour(l->fill.g, l->edge.g), colour(l->fill.b, l->edge.b));
        return true;
    }

#ifdef FRONTIER_X86
    // summed_px sixteen pixels at a time, the same float operations in the same order (no
    // fused multiply-add): a pixel comes out the same wherever its block starts. The sums
    // are run along the row in registers, and the layer's tables of up to 64 looked up by
    // permutes rather than gathers.
    __attribute__((target("avx512f,avx512bw,avx512dq"))) void summed_row_avx512(std::uint32_t* out, const std::uint32_t* pn,
                                                                                const std::uint32_t* pk, const std::int32_t* pe,
                                                                                int y, int from, int n) {
        static_assert(kMostSummed < 64, "a layer's tables fit four registers");
        const __m512i one = _mm512_set1_epi32(1), last = _mm512_set1_epi32(static_cast<int>(l->count)), top_lane = _mm512_set1_epi32(15);
        const __m512 half = _mm512_set1_ps(0.5f), top = _mm512_set1_ps(255.0f), unit = _mm512_set1_ps(1.0f / kWeightOne);
        const __m512 ones = _mm512_set1_ps(1.0f);
        LayerTableI kRankSums, kSquareSums;
        for (int i = 0; i < 4; ++i) {
            kRankSums.q[i] = _mm512_loadu_si512(kRanksBefore.data() + 16 * i);
            kSquareSums.q[i] = _mm512_loadu_si512(kSquaresBefore.data() + 16 * i);
        }
        const LayerTable before = layer_table(l->before.data()), sums = layer_table(l->sums.data()),
                         inverse = layer_table(l->inverse.data()), unbefore = layer_table(l->unbefore.data());
        const __m512 fill_r = _mm512_set1_ps(l->fill.r), fill_g = _mm512_set1_ps(l->fill.g), fill_b = _mm512_set1_ps(l->fill.b);
        const __m512 rim_r = _mm512_set1_ps(l->edge.r), rim_g = _mm512_set1_ps(l->edge.g), rim_b = _mm512_set1_ps(l->edge.b);
        __m512i run_n = _mm512_setzero_si512(), run_k = run_n, run_e = run_n;
        // Columns [from, n) of the row: nothing reaches those before or after.
        for (int i = from; i < n; i += 16) {
            const __mmask16 in = n - i >= 16 ? __mmask16(0xFFFF) : static_cast<__mmask16>((1u << (n - i)) - 1);
            const __m512i nsum = _mm512_add_epi32(layer_scan16(_mm512_maskz_loadu_epi32(in, pn + i)), run_n);
            const __m512i sq_sum = _mm512_add_epi32(layer_scan16(_mm512_maskz_loadu_epi32(in, pk + i)), run_k);
            const __m512i rims = _mm512_add_epi32(layer_scan16(_mm512_maskz_loadu_epi32(in, pe + i)), run_e);
            run_n = _mm512_maskz_permutexvar_epi32(0xFFFF, top_lane, nsum), run_k = _mm512_maskz_permutexvar_epi32(0xFFFF, top_lane, sq_sum);
            run_e = _mm512_maskz_permutexvar_epi32(0xFFFF, top_lane, rims);
            __mmask16 want = in;
            if (marked)
                want &= _mm512_test_epi32_mask(_mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(marked + x0 + i))),
                                               one);
            const __m512i cnt = _mm512_maskz_srli_epi32(0xFFFF, nsum, 16);
            const __mmask16 some = _mm512_mask_cmpneq_epi32_mask(want, cnt, _mm512_setzero_si512());
            if (!some) continue;
            const __m512i sum = _mm512_and_si512(nsum, _mm512_set1_epi32(0xFFFF));
            const __m512i cm1 = _mm512_sub_epi32(cnt, one);
            const __m512i low = layer_look16i(kRankSums, cnt);
            __mmask16 good = _mm512_mask_cmple_epu32_mask(some, cnt, last);
            good = _mm512_mask_cmpge_epu32_mask(good, sum, low);
            __m512 q = _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, _mm512_sub_epi32(sum, low)), layer_look16(inverse, cnt));
            asm("" : "+v"(q));
            const __m512i k0 = _mm512_maskz_cvttps_epi32(0xFFFF, _mm512_add_ps(q, half));
            const __m512i k1 = _mm512_add_epi32(k0, cm1), after = _mm512_add_epi32(k1, one);
            good = _mm512_mask_cmplt_epu32_mask(good, k1, last);
            good = _mm512_mask_cmpeq_epi32_mask(good, _mm512_sub_epi32(layer_look16i(kRankSums, after), layer_look16i(kRankSums, k0)), sum);
            good = _mm512_mask_cmpeq_epi32_mask(good, _mm512_sub_epi32(layer_look16i(kSquareSums, after), layer_look16i(kSquareSums, k0)),
                                                sq_sum);
            const __m512 end = layer_look16(before, after), unfirst = layer_look16(unbefore, k0);
            const __m512 all = _mm512_sub_ps(layer_look16(sums, after), layer_look16(sums, k0));
            const __m512 rim = _mm512_mul_ps(_mm512_maskz_cvtepi32_ps(0xFFFF, rims), unit);
            const __m512 left = _mm512_mul_ps(end, unfirst);
            std::uint32_t* at = out + x0 + i;
            const __m512i d = _mm512_maskz_loadu_epi32(good, at);
            const __m512 alpha = _mm512_mul_ps(top, _mm512_sub_ps(ones, left));
            const __m512i px = _mm512_or_si512(
                _mm512_or_si512(layer_channel16(d, 24, left, alpha),
                                layer_channel16(d, 16, left, layer_colour16(fill_r, rim_r, all, rim, end))),
                _mm512_or_si512(layer_channel16(d, 8, left, layer_colour16(fill_g, rim_g, all, rim, end)),
                                layer_channel16(d, 0, left, layer_colour16(fill_b, rim_b, all, rim, end))));
            _mm512_mask_storeu_epi32(at, good, px);
            for (__mmask16 rest = static_cast<__mmask16>(some & ~good); rest; rest = static_cast<__mmask16>(rest & (rest - 1)))
                bad.emplace_back(y, x0 + i + __builtin_ctz(rest));
        }
    }
#endif
};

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
    // A layer's shapes are gathered, then blended together.
    thread_local LayerScratch scratch;
    thread_local std::vector<std::uint8_t> marks;  // the band's marked columns, for its layers
    const std::uint8_t* marked = nullptr;
    LayerScratch* gather = nullptr;
    const Layer* in_layer = nullptr;
    // One shape's rows in this band: blended straight in, or gathered into the layer.
    auto shape = [&](const Poly& p) {
        int a0 = std::max(y0, p.y0), a1 = std::min(y1, p.y1);
        if (a1 <= a0) return;
        // The band's marked spans this shape may reach; none, and it is not drawn here, one
        // that holds all of it, and its runs need no cutting.
        std::size_t sb = 0, se = spans.size();
        bool cut_here = cut;
        if (cut) {
            while (sb < se && spans[sb].second <= p.px0) ++sb;
            std::size_t e = sb;
            while (e < se && spans[e].first < p.px1) ++e;
            se = e;
            if (sb == se) return;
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
            return;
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
        auto emit = [&](std::uint32_t* row, int x0, int x1, int edge) {
            if (!cut_here) {
                runs[count++] = {row + x0, x1 - x0, edge};
                return;
            }
            for (std::size_t k = sb; k < se; ++k) {
                const int f0 = std::max(spans[k].first, x0), f1 = std::min(spans[k].second, x1);
                if (f1 <= f0) continue;
                if (count == static_cast<int>(runs.size())) kRuns(runs.data(), count, b), count = 0;
                runs[count++] = {row + f0, f1 - f0, edge};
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
            if (gather) {
                // The whole row, with where its outline is; the layer keeps to the marked tiles itself.
                const bool whole = p.outlined && (y == p.top || y == p.bottom);
                const bool lead = p.outlined && !whole && cols.o0[y - y0] == x0;
                const bool trail = p.outlined && !whole && cols.o1[y - y0] == x1 && x1 - 1 >= x0 + (lead ? 1 : 0);
                const int c0 = std::max(x0, gather->x0), c1 = std::min(x1, gather->x1);
                if (c1 > c0) gather->add(p, y, c0, c1, whole, lead && c0 == x0, trail && c1 == x1);
                continue;
            }
            auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(px_) +
                                                         static_cast<std::ptrdiff_t>(y) * pitch_);
            if (!p.outlined) {
                emit(row, x0, x1, 0);
                continue;
            }
            if (y == p.top || y == p.bottom) {
                emit(row, x0, x1, 1);
                continue;
            }
            const int ox0 = cols.o0[y - y0], ox1 = cols.o1[y - y0];
            int f0 = x0, f1 = x1;
            if (ox0 == x0) emit(row, x0, x0 + 1, 1), ++f0;
            if (ox1 == x1 && x1 - 1 >= f0) emit(row, x1 - 1, x1, 1), --f1;
            if (f1 > f0) emit(row, f0, f1, 0);
        }
        if (count == 0) return;
        kRuns(runs.data(), count, b);
    };
    const int bin = band / (kBinRows / kBandRows);
    const std::uint32_t bin_end = bin_start_[bin + 1];
    for (std::uint32_t at = bin_start_[bin]; at < bin_end; ++at) {
        const Poly& first = polys_[bin_items_[at]];
        std::uint32_t upto = at + 1;  // the shapes [at, upto) are filled now: one, or a layer's
        if (first.layer >= 0) {
            while (upto < bin_end && polys_[bin_items_[upto]].layer == first.layer) ++upto;
            in_layer = &layers_[static_cast<std::size_t>(first.layer)];
            int lx0 = w_, lx1 = 0, la0 = y1, la1 = y0;
            for (std::uint32_t i = at; i < upto; ++i) {
                const Poly& q = polys_[bin_items_[i]];
                lx0 = std::min(lx0, q.px0), lx1 = std::max(lx1, q.px1);
                la0 = std::min(la0, std::max(y0, q.y0)), la1 = std::max(la1, std::min(y1, q.y1));
            }
            lx0 = std::max(lx0, 0), lx1 = std::min(lx1, w_);
            if (cut) {
                // Only from the first marked column it reaches to the last: rows are cut to those.
                int m0 = lx1, m1 = lx0;
                for (const auto& [s0, s1] : spans)
                    if (s1 > lx0 && s0 < lx1) m0 = std::min(m0, std::max(s0, lx0)), m1 = std::max(m1, std::min(s1, lx1));
                lx0 = m0, lx1 = m1;
            }
            if (lx1 <= lx0 || la1 <= la0) {
                at = upto - 1;
                continue;
            }
            if (cut && !marked) {
                marks.assign(static_cast<std::size_t>(w_) + 16, 0);
                for (const auto& [s0, s1] : spans) std::fill(marks.begin() + s0, marks.begin() + s1, 1);
                marked = marks.data();
            }
            scratch.start(*this, *in_layer, marked, in_layer->summed, la0, la1, lx0, lx1);
            gather = &scratch;
        }
        // A layer's pixels its sums cannot tell are gathered again, shape by shape.
        for (bool again = true; again;) {
            for (std::uint32_t item = at; item < upto; ++item) shape(polys_[bin_items_[item]]);
            again = gather && gather->finish();
            if (again) scratch.start(*this, *in_layer, marked, false, scratch.a0, scratch.a1, scratch.x0, scratch.x1);
        }
        gather = nullptr;
        at = upto - 1;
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
    if (!little && listed_.size() >= kParallelFrom && bands >= 4 && Workers::get().size() > 1) {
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
    // A layer still open when filled goes on as another (never so while a trail is drawn).
    const bool open = layer_open_;
    if (open) end_layer(false);
    limit_ = nullptr;
    fill_range(0, polys_.size());
    polys_.clear();
    pts_.clear();
    foreign_.clear();
    layers_.clear();
    if (open) begin_layer();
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
        if (p.layer >= 0) h = hash_fold(hash_fold(h, layers_[static_cast<std::size_t>(p.layer)].look), p.rank);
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
    end_layer(false);
    limit_ = nullptr;
    layers_.clear();
    polys_.clear();
    pts_.clear();
    foreign_.clear();
}

}  // namespace eng
