// Checks a frame written by --shot: a PNG of the expected size with something
// drawn on it (not one flat colour). For CI; exits 0 when the frame is fine.
//   png_check FILE.png WIDTH HEIGHT
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

int fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "png_check: %s: %s\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE.png WIDTH HEIGHT\n");
        return 2;
    }
    const std::string file = argv[1];
    const long want_w = std::strtol(argv[2], nullptr, 10), want_h = std::strtol(argv[3], nullptr, 10);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (d.size() < 8 || !std::equal(sig, sig + 8, d.begin())) return fail(file, "missing or not a PNG");

    std::uint32_t w = 0, h = 0;
    int depth = 0, type = -1, interlace = 0;
    std::vector<std::uint8_t> packed;
    for (std::size_t p = 8; p + 12 <= d.size();) {
        std::uint32_t n = be32(&d[p]);
        if (p + 12 + n > d.size()) return fail(file, "truncated chunk");
        std::string t(d.begin() + p + 4, d.begin() + p + 8);
        const std::uint8_t* c = &d[p + 8];
        if (crc32(crc32(0, &d[p + 4], 4), c, n) != be32(c + n)) return fail(file, "bad checksum in " + t);
        if (t == "IHDR" && n >= 13) w = be32(c), h = be32(c + 4), depth = c[8], type = c[9], interlace = c[12];
        if (t == "IDAT") packed.insert(packed.end(), c, c + n);
        if (t == "IEND") break;
        p += 12 + n;
    }
    if (w != want_w || h != want_h)
        return fail(file, "is " + std::to_string(w) + "x" + std::to_string(h) + ", not " + argv[2] + "x" + argv[3]);
    if (depth != 8 || (type != 2 && type != 6) || interlace != 0) return fail(file, "not 8-bit RGB or RGBA");
    const std::size_t bpp = type == 6 ? 4 : 3, stride = w * bpp;
    std::vector<std::uint8_t> raw(h * (stride + 1));
    uLongf got = raw.size();
    if (uncompress(raw.data(), &got, packed.data(), packed.size()) != Z_OK || got != raw.size())
        return fail(file, "image data does not unpack");

    // Undo the row filters, then count colours.
    std::vector<std::uint8_t> prev(stride, 0), row(stride);
    std::map<std::uint32_t, std::size_t> colours;
    for (std::uint32_t y = 0; y < h; ++y) {
        const std::uint8_t* f = &raw[y * (stride + 1)];
        for (std::size_t i = 0; i < stride; ++i) {
            int a = i >= bpp ? row[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0, x = f[1 + i];
            switch (f[0]) {
                case 0: break;
                case 1: x += a; break;
                case 2: x += b; break;
                case 3: x += (a + b) / 2; break;
                case 4: {
                    int pp = a + b - c, pa = std::abs(pp - a), pb = std::abs(pp - b), pc = std::abs(pp - c);
                    x += pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                    break;
                }
                default: return fail(file, "unknown row filter");
            }
            row[i] = static_cast<std::uint8_t>(x);
        }
        for (std::size_t i = 0; i < stride; i += bpp)
            ++colours[(std::uint32_t(row[i]) << 16) | (std::uint32_t(row[i + 1]) << 8) | row[i + 2]];
        prev.swap(row);
    }
    std::size_t most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    const double share = static_cast<double>(most) / (static_cast<double>(w) * h);
    std::printf("png_check: %s: %ux%u, %zu colours, the commonest covers %.1f%%\n", file.c_str(), w, h,
                colours.size(), share * 100);
    // A blank frame is one colour (or a cleared port and its bars); a drawn one has shapes and text.
    if (colours.size() < 8 || share > 0.99) return fail(file, "looks blank");
    return 0;
}
