#include "frontend/png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/span_fill.h"

namespace frontend {

namespace {

// libpng reports through longjmp; the message is kept for the caller.
void on_error(png_structp png, png_const_charp msg) {
    if (auto* why = static_cast<std::string*>(png_get_error_ptr(png))) *why = msg;
    png_longjmp(png, 1);
}
void on_warning(png_structp, png_const_charp) {}

// The image data: each row its filter byte (none: placeholder shapes are flat, and the fast
// level packs unfiltered rows quicker) and its RGB bytes, deflated as one zlib stream. A
// single zlib takes some 40 ms over a 1080p frame, so bands of rows are deflated on threads
// of their own and joined, each ended on a byte boundary (a sync flush) and the last
// finished: the same stream a single pass would make, but for matches that would reach back
// across a band's start.
constexpr int kBandRowsMin = 64;  // fewer rows than this are not worth a thread

struct Band {
    std::vector<std::uint8_t> out;
    uLong adler = 1;
    std::size_t raw = 0;
    bool ok = false;
};

void deflate_band(const Image& im, int y0, int y1, bool last, Band& b) {
    const std::size_t stride = static_cast<std::size_t>(im.w) * 3 + 1;
    std::vector<std::uint8_t> raw(stride * static_cast<std::size_t>(y1 - y0));
    std::uint8_t* o = raw.data();
    for (int y = y0; y < y1; ++y) {
        *o++ = 0;
        const std::uint32_t* row = im.px.data() + static_cast<std::size_t>(y) * im.w;
        for (int x = 0; x < im.w; ++x) {
            const std::uint32_t p = row[x];
            *o++ = static_cast<std::uint8_t>(p >> 16), *o++ = static_cast<std::uint8_t>(p >> 8),
            *o++ = static_cast<std::uint8_t>(p);
        }
    }
    b.raw = raw.size();
    b.adler = adler32(1L, raw.data(), static_cast<uInt>(raw.size()));
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    b.out.resize(deflateBound(&z, static_cast<uLong>(raw.size())) + 16);
    z.next_in = raw.data(), z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = b.out.data(), z.avail_out = static_cast<uInt>(b.out.size());
    const int r = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    // A flush that filled the output to its end may not be complete.
    b.ok = (last ? r == Z_STREAM_END : r == Z_OK && z.avail_out > 0) && z.avail_in == 0;
    b.out.resize(b.out.size() - z.avail_out);
    deflateEnd(&z);
}

bool image_data(const Image& im, std::vector<std::uint8_t>& out) {
    const int hw = static_cast<int>(eng::usable_cores());
    const int bands = std::clamp(im.h / kBandRowsMin, 1, std::min(hw, 16));
    std::vector<Band> b(static_cast<std::size_t>(bands));
    std::vector<std::thread> threads;
    auto rows = [&](int i) { return static_cast<int>(static_cast<long>(im.h) * i / bands); };
    for (int i = 1; i < bands; ++i)
        threads.emplace_back([&, i] { deflate_band(im, rows(i), rows(i + 1), i + 1 == bands, b[i]); });
    deflate_band(im, 0, rows(1), bands == 1, b[0]);
    for (std::thread& t : threads) t.join();
    out = {0x78, 0x01};  // zlib's header: deflate, 32 KB window, the fastest level
    uLong adler = 1;
    for (const Band& band : b) {
        if (!band.ok) return false;
        out.insert(out.end(), band.out.begin(), band.out.end());
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.raw));
    }
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(adler >> s));
    return true;
}

// libpng frames the file (signature, header, chunks and their checksums); the image data
// comes deflated already. Nothing with a destructor lives in the frame setjmp returns to.
bool encode(std::FILE* f, const Image& im, const std::vector<std::uint8_t>& data, std::string& why) {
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
    png_set_IHDR(png, info, static_cast<png_uint_32>(im.w), static_cast<png_uint_32>(im.h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // Chunks of at most 1 MB, as encoders commonly write them.
    constexpr std::size_t kChunk = 1 << 20;
    for (std::size_t at = 0; at < data.size(); at += kChunk)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data.data() + at,
                        std::min(kChunk, data.size() - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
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
    std::vector<std::uint8_t> data;
    if (!image_data(im, data)) {
        why = "the image data could not be compressed";
        return false;
    }
    // Written beside its place and renamed over it, so a failed write leaves no broken PNG
    // behind; but straight into a device or a pipe (/dev/null, /dev/stdout), never over it.
    namespace fs = std::filesystem;
    std::error_code ec;
    const bool in_place = fs::exists(file, ec) && !fs::is_regular_file(file, ec);
    const std::string target = in_place ? file : file + ".part";
    std::FILE* f = std::fopen(target.c_str(), "wb");
    if (!f) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = encode(f, im, data, why);
    if (std::fflush(f) != 0 || std::ferror(f)) {
        if (ok) why = std::strerror(errno);
        ok = false;
    }
    if (std::fclose(f) != 0 && ok) why = std::strerror(errno), ok = false;
    if (in_place) return ok;
    if (ok) {
        fs::rename(target, file, ec);
        if (ec) why = ec.message(), ok = false;
    }
    if (!ok) fs::remove(target, ec);
    return ok;
}

}  // namespace frontend
