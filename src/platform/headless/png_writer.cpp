/*
 * Looks up each display pixel in the palette, widens it to 8-bit RGB and hands the picture to
 * libpng a row at a time, while `file` closes itself on every return.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace driftbox::platform {

bool write_display_png(const VgaDisplay& display, const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // libpng reports a write error by jumping back to this `setjmp`, which then returns nonzero,
    // so a failure in the calls below also frees both structs and returns false. It has to be set
    // before any of them runs.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    const int w = display.width();
    const int h = display.height();
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The division below drops the fraction: 32 gives 129, and 63 gives 255.
            const Rgb6 c = display.palette_entry(display.pixel(x, y));
            // 6-bit to 8-bit as a VGA DAC's output maps: v * 255 / 63.
            row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(c.red * 255 / 63);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c.green * 255 / 63);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c.blue * 255 / 63);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace driftbox::platform
