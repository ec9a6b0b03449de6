/*
 * Saves a picture as an RGB PNG through libpng, from either a VGA display with its palette or a
 * span of 32-bit pixels. Each public function supplies a callback that fills one row of bytes;
 * write_rgb_png calls it from the top row down and does the file work. The result is false when a
 * step fails.
 */
#include "hosts/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace driftbox::platform {

namespace {

// Writes an 8-bit RGB PNG whose rows `fill_row` fills, 3 bytes a pixel.
bool write_rgb_png(int width, int height, const std::string& path,
                   const std::function<void(int y, png_byte* row)>& fill_row) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first; a libpng error in the calls below jumps back here with a nonzero
    // value and takes this branch.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        fill_row(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // release() keeps the deleter from closing the file a second time. Closing flushes what is
    // still buffered, so a disk that fills up this late still gives false.
    return std::fclose(file.release()) == 0;
}

}  // namespace

bool write_display_png(const VgaDisplay& display, const std::string& path) {
    return write_rgb_png(display.width(), display.height(), path, [&](int y, png_byte* row) {
        for (int x = 0; x < display.width(); ++x) {
            const Rgb6 c = display.palette_entry(display.pixel(x, y));
            // 6-bit to 8-bit as a VGA DAC's output maps: v * 255 / 63.
            row[x * 3 + 0] = static_cast<png_byte>(c.red * 255 / 63);
            // Integer division rounds down: 63 gives 255 and 32 gives 129.
            row[x * 3 + 1] = static_cast<png_byte>(c.green * 255 / 63);
            row[x * 3 + 2] = static_cast<png_byte>(c.blue * 255 / 63);
        }
    });
}

bool write_pixels_png(std::span<const std::uint32_t> pixels, int width, int height,
                      const std::string& path) {
    // The signs are tested first, as a negative size cast to size_t would turn huge; the casts
    // keep the product from overflowing int.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return false;
    }
    return write_rgb_png(width, height, path, [&](int y, png_byte* row) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
            // Each cast keeps the low byte: 0x00123456 gives 0x12, 0x34 and 0x56, and the top byte
            // is dropped.
            row[x * 3 + 0] = static_cast<png_byte>(rgb >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(rgb >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(rgb);
        }
    });
}

}  // namespace driftbox::platform
