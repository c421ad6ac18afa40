/*
 * Writes an RGBA image with 8 bits a channel to a PNG file through libpng, throwing
 * std::runtime_error on bad input or a failed write.
 */
#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/backend/sdl/window/SdlWindow.h"

namespace Engine::Sdl {

void SavePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        throw std::runtime_error(path + ": no image to write");
    // Declared ahead of the setjmp below, so the file is closed on each throw as well as on
    // success.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot write the screenshot");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": cannot encode PNG");
    }
    // With no error handlers given, a libpng failure in the calls below jumps back here with a
    // nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error(path + ": writing the PNG failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows go out in buffer order, so the top row must come first; at width 2, row 1 starts at
    // byte 8.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba.data() + size_t(y) * size_t(width) * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The closing deleter drops its result, so buffered data that cannot be written, as on a full
    // disk, has to show up here.
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": writing the PNG failed");
}

}  // namespace Engine::Sdl
