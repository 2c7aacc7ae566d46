// Checks a frame written by --shot: a PNG of the expected size with something
// drawn on it (not one flat colour). For CI; exits 0 when the frame is fine.
//   png_check FILE.png WIDTH HEIGHT
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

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
    // libpng reads it whole: every chunk's checksum and the image data's own are checked.
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, file.c_str())) return fail(file, std::string("not a PNG: ") + im.message);
    const std::uint32_t w = im.width, h = im.height;
    if (w != want_w || h != want_h) {
        png_image_free(&im);
        return fail(file, "is " + std::to_string(w) + "x" + std::to_string(h) + ", not " + argv[2] + "x" + argv[3]);
    }
    im.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, px.data(), 0, nullptr))
        return fail(file, std::string("image data does not unpack: ") + im.message);

    std::map<std::uint32_t, std::size_t> colours;
    for (std::size_t i = 0; i + 2 < px.size(); i += 3)
        ++colours[(std::uint32_t(px[i]) << 16) | (std::uint32_t(px[i + 1]) << 8) | px[i + 2]];
    std::size_t most = 0;
    for (const auto& [c, n] : colours) most = std::max(most, n);
    const double share = static_cast<double>(most) / (static_cast<double>(w) * h);
    std::printf("png_check: %s: %ux%u, %zu colours, the commonest covers %.1f%%\n", file.c_str(), w, h,
                colours.size(), share * 100);
    // A blank frame is one colour (or a cleared port and its bars); a drawn one has shapes and text.
    if (colours.size() < 8 || share > 0.99) return fail(file, "looks blank");
    return 0;
}
