// The game's shaders as the processor runs them, bound to the shader assets by
// name: the film look (shader_film, its copy shd_film_dark, and shader1, which
// takes its grey as a third rather than a quarter of the channels' sum).
#pragma once

#include <string>

#include "engine/catalogue.h"
#include "engine/render.h"

namespace frontend {

// The programs for the shaders of `cat` that have one.
eng::ShaderPrograms shader_programs(const eng::Catalogue& cat);

// Where the catalogue's uniforms for a shader with a program are not the ones
// the program reads, in its order: a message naming the shader; empty when all agree.
std::string shader_programs_mismatch(const eng::Catalogue& cat);

// The film look of one pixel, colour channels 0..1; `grey_parts` is 4 or 3.
struct FilmUniforms {
    float time = 0, filter[4] = {0, 0, 0, 0}, colour_density = 0, random_value = 0, noise_density = 0,
          scratch_density = 0;
};
void film_pixel(const FilmUniforms& u, double grey_parts, double u_coord, double v_coord, double rgb[3]);

// 2D simplex noise, about -1 to 1.
double simplex(double x, double y);

}  // namespace frontend
