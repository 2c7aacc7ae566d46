/*
 * Runs the film shaders on the processor and ties them to the catalogue's shaders. shader_programs
 * matches names and uniform lists against kBindings and hands out film_pass, which splits a
 * picture into bands of rows; film_rows takes each pixel through film_pixel, which tints, grains
 * and scratches it with the help of simplex. Uniforms are read by position, so a shader whose list
 * differs gets no program, and shader_programs_mismatch puts that difference into words.
 */
#include "frontend/shader_programs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace frontend {

namespace {

// The film programs' uniforms, in the order their data lists them.
const std::vector<std::string> kFilmUniforms = {"g_Time",         "m_FilterColor",  "m_ColorDensity",
                                                "m_RandomValue",  "m_NoiseDensity", "m_ScratchDensity"};

struct Binding {
    const char* shader;
    const std::vector<std::string>* uniforms;
    eng::ShaderProgram program;
};

double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double fract(double v) { return v - std::floor(v); }
// Rounds down, so negative lattice numbers wrap into range too: -1 gives 288, where an integer %
// would give -1. The table lookups need an index of 0 to 288.
double mod289(double v) { return v - std::floor(v / 289.0) * 289.0; }
double permute(double v) { return mod289((v * 34.0 + 1.0) * v); }

// Each uniform takes four floats whatever its own size, so the one at place i of kFilmUniforms
// starts at u[4 * i]: m_RandomValue, at place 3, is read from u[12]. A change to that list's order
// has to be made here too.
FilmUniforms film_uniforms(const float* u) {
    FilmUniforms f;
    f.time = u[0];
    std::copy(u + 4, u + 8, f.filter);
    f.colour_density = u[8];
    f.random_value = u[12];
    f.noise_density = u[16];
    f.scratch_density = u[20];
    return f;
}

template <int GreyParts>
void film_rows(const eng::ShaderPass& p, const FilmUniforms& u, int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
        const double v = (y + 0.5) / p.h;
        for (int x = 0; x < p.w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * p.w + x;
            const std::uint32_t s = p.src[at];
            double rgb[3] = {((s >> 16) & 0xFF) / 255.0, ((s >> 8) & 0xFF) / 255.0, (s & 0xFF) / 255.0};
            film_pixel(u, GreyParts, (x + 0.5) / p.w, v, rgb);
            auto byte = [](double c) { return static_cast<std::uint32_t>(std::lround(clamp01(c) * 255)); };
            p.dst[at] = 0xFF000000u | (byte(rgb[0]) << 16) | (byte(rgb[1]) << 8) | byte(rgb[2]);
        }
    }
}

// Every pixel stands alone, so bands of rows go to threads of their own and the
// picture is the same however many there are.
template <int GreyParts>
void film_pass(const eng::ShaderPass& p) {
    const FilmUniforms u = film_uniforms(p.uniforms);
    constexpr unsigned kMaxThreads = 8;
    const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    // Rounded up so that no row is left over: 10 rows on 4 threads give bands of 3, with helpers
    // starting at 3, 6 and 9, the last taking a single row. The calling thread does the first band
    // itself.
    const int band = (p.h + static_cast<int>(n) - 1) / static_cast<int>(n);
    std::vector<std::thread> helpers;
    for (int y = band; y < p.h; y += band) helpers.emplace_back(film_rows<GreyParts>, std::cref(p), std::cref(u), y, std::min(p.h, y + band));
    film_rows<GreyParts>(p, u, 0, std::min(p.h, band));
    // The helpers hold references to p and u, so they must end before this returns.
    for (std::thread& t : helpers) t.join();
}

const Binding kBindings[] = {
    {"shader_film", &kFilmUniforms, film_pass<4>},
    {"shd_film_dark", &kFilmUniforms, film_pass<4>},  // the same programs as shader_film
    {"shader1", &kFilmUniforms, film_pass<3>},
};

}  // namespace

// The usual formulation with its lattice hashed by the permutation polynomial
// (34 x + 1) x mod 289. On whole numbers the hash depends only on x mod 289, so
// it and each hashed corner's gradient are looked up in tables made once.
namespace {
struct SimplexTables {
    int perm[289];
    double gx[289], h[289], a0[289];
    SimplexTables() {
        constexpr double C3 = 0.024390243902439;  // 1 / 41: 41 gradients round the circle
        for (int v = 0; v < 289; ++v) {
            perm[v] = static_cast<int>(permute(v));
            const double x = 2.0 * fract(v * C3) - 1.0;
            gx[v] = x;
            h[v] = std::fabs(x) - 0.5;
            a0[v] = x - std::floor(x + 0.5);
        }
    }
};
const SimplexTables& simplex_tables() {
    // Several of film_pass's threads may get here first at the same time; a static local is still
    // built exactly once.
    static const SimplexTables t;
    return t;
}
int wrap289(double v) { return static_cast<int>(mod289(v)); }
}  // namespace

double simplex(double px, double py) {
    // Past this the lattice's whole numbers would not fit the hash's arithmetic (NaN included).
    constexpr double kReach = 1e9;
    // Written as a negated test because comparisons with NaN are false: turned round into >=, it
    // would let NaN through to the conversion to int.
    if (!(std::fabs(px) < kReach && std::fabs(py) < kReach)) return 0;
    const SimplexTables& t = simplex_tables();
    const double C0 = 0.211324865405187, C1 = 0.366025403784439, C2 = -0.577350269189626;
    const double s = (px + py) * C1;
    const double ix = std::floor(px + s), iy = std::floor(py + s);
    const double tt = (ix + iy) * C0;
    const double x0 = px - ix + tt, y0 = py - iy + tt;
    // The middle corner depends on which half of the skewed square holds the point: one step along
    // x when x0 > y0, otherwise one along y.
    const int i1x = x0 > y0 ? 1 : 0, i1y = 1 - i1x;
    const double x1 = x0 + C0 - i1x, y1 = y0 + C0 - i1y;
    const double x2 = x0 + C2, y2 = y0 + C2;
    const int jx = wrap289(ix), jy = wrap289(iy);
    const int pv[3] = {t.perm[(t.perm[jy] + jx) % 289], t.perm[(t.perm[(jy + i1y) % 289] + jx + i1x) % 289],
                       t.perm[(t.perm[(jy + 1) % 289] + jx + 1) % 289]};
    const double dx[3] = {x0, x1, x2}, dy[3] = {y0, y1, y2};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        double m = 0.5 - (dx[k] * dx[k] + dy[k] * dy[k]);
        // A corner counts only within a squared distance of 0.5; without this test the even power
        // below would turn a negative m into a positive share.
        if (m <= 0) continue;
        m = m * m, m = m * m;
        const int p = pv[k];
        m *= 1.79284291400159 - 0.85373472095314 * (t.a0[p] * t.a0[p] + t.h[p] * t.h[p]);
        sum += m * (t.a0[p] * dx[k] + t.h[p] * dy[k]);
    }
    return 130.0 * sum;
}

void film_pixel(const FilmUniforms& u, double grey_parts, double uc, double vc, double rgb[3]) {
    const double k = (rgb[0] + rgb[1] + rgb[2]) / grey_parts;
    const double density = clamp01(u.colour_density);
    double c[3];
    for (int ch = 0; ch < 3; ++ch) {
        const double f = u.filter[ch];
        // An overlay blend, in which a filter of 0.5 leaves the grey as it is. With k = 0.25, f =
        // 0.8 and a density of 0.5, overlay is 0.4 and the channel becomes 0.325.
        const double overlay = k <= 0.5 ? 2 * f * k : 1 - 2 * (1 - k) * (1 - f);
        c[ch] = k + density * (overlay - k);
    }
    const double grain_scale = 1024 + u.random_value * 512;
    const double n = 0.5 * simplex(uc * grain_scale, vc * grain_scale);
    for (double& ch : c) ch += n * clamp01(u.noise_density);
    const double d = clamp01(u.scratch_density);
    if (u.random_value < d) {
        // For a random_value of 0 or more, the test above also means that d is not zero and the
        // quotient is below 1: 0.1 with d = 0.4 centres the disc at (0.25, 0.25).
        const double centre = u.random_value / d;
        if (std::hypot(uc - centre, vc - centre) < 0.4) {
            const double turb = simplex(2.5 * uc, 2.5 * vc);
            double sc = 0.5 + 0.5 * std::sin((8 * uc + vc + turb) * 3.141592 + u.time);
            // The large factor makes this nearly a switch: where the wave is above 0.000065 the
            // result is 1, so only thin lines where the sine is close to -1 darken, and to no less
            // than 0.35.
            sc = clamp01(sc * 10000 + 0.35);
            for (double& ch : c) ch *= sc;
        }
    }
    // The look multiplies the source colour, so black stays black whatever the grain. The result
    // may leave 0 to 1; film_rows clamps it.
    for (int ch = 0; ch < 3; ++ch) rgb[ch] = c[ch] * rgb[ch];
}

eng::ShaderPrograms shader_programs(const eng::Catalogue& cat) {
    eng::ShaderPrograms out;
    out.by_shader.assign(cat.shaders.size(), nullptr);
    for (std::size_t i = 0; i < cat.shaders.size(); ++i)
        for (const Binding& b : kBindings)
            if (cat.shaders[i] == b.shader && i < cat.shader_uniforms.size() && cat.shader_uniforms[i] == *b.uniforms)
                out.by_shader[i] = b.program;
    return out;
}

std::string shader_programs_mismatch(const eng::Catalogue& cat) {
    for (std::size_t i = 0; i < cat.shaders.size(); ++i)
        for (const Binding& b : kBindings) {
            if (cat.shaders[i] != b.shader) continue;
            if (i >= cat.shader_uniforms.size() || cat.shader_uniforms[i] != *b.uniforms) {
                std::string want;
                for (const std::string& n : *b.uniforms) want += (want.empty() ? "" : ", ") + n;
                return "shaders.json: shader \"" + cat.shaders[i] + "\" must list the uniforms its program reads: " + want;
            }
        }
    return {};
}

}  // namespace frontend
