#pragma once
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace VarnikTest {

// An RGBA image read from a PNG file; rows top first. Empty when the file cannot be read.
struct PngImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static PngImage Load(const std::string& path) {
        PngImage image;
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
        png.format = PNG_FORMAT_RGBA;
        image.rgba.resize(PNG_IMAGE_SIZE(png));
        if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
            png_image_free(&png);
            return {};
        }
        image.width = int(png.width);
        image.height = int(png.height);
        return image;
    }

    bool Empty() const { return rgba.empty(); }
    // (x, y) in screen pixels from the bottom-left, as the game places things.
    const uint8_t* At(int x, int yFromBottom) const {
        const int y = height - 1 - yFromBottom;
        return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

}  // namespace VarnikTest
