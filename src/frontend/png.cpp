#include "frontend/png.h"

#include <png.h>

#include <SDL_endian.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace frontend {

namespace {

// libpng reports through longjmp; the message is kept for the caller.
void on_error(png_structp png, png_const_charp msg) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = msg;
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// Separate from write_png so that nothing with a destructor lives in the frame setjmp returns to.
bool encode(std::FILE* f, const Image& im, std::string& why) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, on_error, on_warning);
    if (!png) {
        why = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (why.empty()) why = "out of memory";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, f);
    // Flat placeholder shapes: left-neighbour differences and zlib's fastest level pack them
    // nearly as small as the slow levels do, several times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(im.w), static_cast<png_uint_32>(im.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The words' bytes in memory: B, G, R, A on little-endian machines, A, R, G, B on big-endian.
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
    png_set_bgr(png);
    png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < im.h; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(im.px.data() + static_cast<std::size_t>(y) * im.w));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& file, const Image& im, std::string& why) {
    why.clear();
    if (im.w <= 0 || im.h <= 0 || im.px.size() < static_cast<std::size_t>(im.w) * im.h) {
        why = "no picture to write";
        return false;
    }
    // Written beside its place and renamed over it, so a failed write leaves no broken PNG behind.
    const std::string part = file + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = encode(f, im, why);
    if (std::fflush(f) != 0 || std::ferror(f)) {
        if (ok) why = std::strerror(errno);
        ok = false;
    }
    if (std::fclose(f) != 0 && ok) why = std::strerror(errno), ok = false;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(part, file, ec);
        if (ec) why = ec.message(), ok = false;
    }
    if (!ok) std::filesystem::remove(part, ec);
    return ok;
}

}  // namespace frontend
