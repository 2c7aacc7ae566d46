#include "frontend/shader_programs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
double mod289(double v) { return v - std::floor(v / 289.0) * 289.0; }
double permute(double v) { return mod289((v * 34.0 + 1.0) * v); }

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
void film_pass(const eng::ShaderPass& p) {
    const FilmUniforms u = film_uniforms(p.uniforms);
    for (int y = 0; y < p.h; ++y) {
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

const Binding kBindings[] = {
    {"shader_film", &kFilmUniforms, film_pass<4>},
    {"shd_film_dark", &kFilmUniforms, film_pass<4>},  // the same programs as shader_film
    {"shader1", &kFilmUniforms, film_pass<3>},
};

}  // namespace

// The usual table-free formulation: the lattice hashed by a permutation polynomial mod 289.
double simplex(double px, double py) {
    const double C0 = 0.211324865405187, C1 = 0.366025403784439, C2 = -0.577350269189626, C3 = 0.024390243902439;
    const double s = (px + py) * C1;
    double ix = std::floor(px + s), iy = std::floor(py + s);
    const double t = (ix + iy) * C0;
    const double x0 = px - ix + t, y0 = py - iy + t;
    const double i1x = x0 > y0 ? 1 : 0, i1y = x0 > y0 ? 0 : 1;
    const double x1 = x0 + C0 - i1x, y1 = y0 + C0 - i1y;
    const double x2 = x0 + C2, y2 = y0 + C2;
    ix = mod289(ix), iy = mod289(iy);
    const double pv[3] = {permute(permute(iy) + ix), permute(permute(iy + i1y) + ix + i1x),
                          permute(permute(iy + 1) + ix + 1)};
    const double dx[3] = {x0, x1, x2}, dy[3] = {y0, y1, y2};
    double sum = 0;
    for (int k = 0; k < 3; ++k) {
        double m = std::max(0.5 - (dx[k] * dx[k] + dy[k] * dy[k]), 0.0);
        m = m * m, m = m * m;
        const double gx = 2.0 * fract(pv[k] * C3) - 1.0;
        const double h = std::fabs(gx) - 0.5;
        const double a0 = gx - std::floor(gx + 0.5);
        m *= 1.79284291400159 - 0.85373472095314 * (a0 * a0 + h * h);
        sum += m * (a0 * dx[k] + h * dy[k]);
    }
    return 130.0 * sum;
}

void film_pixel(const FilmUniforms& u, double grey_parts, double uc, double vc, double rgb[3]) {
    const double k = (rgb[0] + rgb[1] + rgb[2]) / grey_parts;
    const double density = clamp01(u.colour_density);
    double c[3];
    for (int ch = 0; ch < 3; ++ch) {
        const double f = u.filter[ch];
        const double overlay = k <= 0.5 ? 2 * f * k : 1 - 2 * (1 - k) * (1 - f);
        c[ch] = k + density * (overlay - k);
    }
    const double grain_scale = 1024 + u.random_value * 512;
    const double n = 0.5 * simplex(uc * grain_scale, vc * grain_scale);
    for (double& ch : c) ch += n * clamp01(u.noise_density);
    const double d = clamp01(u.scratch_density);
    if (u.random_value < d) {
        const double centre = u.random_value / d;
        if (std::hypot(uc - centre, vc - centre) < 0.4) {
            const double turb = simplex(2.5 * uc, 2.5 * vc);
            double sc = 0.5 + 0.5 * std::sin((8 * uc + vc + turb) * 3.141592 + u.time);
            sc = clamp01(sc * 10000 + 0.35);
            for (double& ch : c) ch *= sc;
        }
    }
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
