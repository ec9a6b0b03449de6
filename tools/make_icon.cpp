// Build-time tool: writes the icon the program draws of itself (the chamber, a
// piece drifting towards the floor) at one size, as a PNG: those that `make
// install` puts into the icon theme, and those of the browser page's manifest.
// `make_icon ico FILE.ico` writes the Windows program's icon, at every size of
// the icon theme.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include "picture/icon_pixels.h"
#include "picture/windows_icon.h"

namespace {

bool known_size(int size) {
    using driftbox::platform::kIconSizes;
    using driftbox::platform::kPageIconSizes;
    return std::find(std::begin(kIconSizes), std::end(kIconSizes), size) != std::end(kIconSizes) ||
           std::find(std::begin(kPageIconSizes), std::end(kPageIconSizes), size) !=
               std::end(kPageIconSizes);
}

void write_rows(png_structp png, png_infop info, int size) {
    const std::vector<std::uint32_t> pixels = driftbox::platform::icon_pixels(size);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t argb = pixels[static_cast<std::size_t>(y * size + x)];
            png_byte* out = &row[static_cast<std::size_t>(x) * 4];
            out[0] = static_cast<png_byte>(argb >> 16);
            out[1] = static_cast<png_byte>(argb >> 8);
            out[2] = static_cast<png_byte>(argb);
            out[3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

// libpng reports its errors by jumping back here, so nothing else of the
// program's lives in this function's frame.
bool write_icon(FILE* file, int size) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    write_rows(png, info, size);
    png_destroy_write_struct(&png, &info);
    return true;
}

void append_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

bool png_bytes(int size, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, &append_bytes, nullptr);
    write_rows(png, info, size);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Bitmaps up to 64 pixels, as every Windows draws them; PNG above, as Windows
// keeps its large icons.
bool write_windows_icon(FILE* file) {
    std::vector<driftbox::platform::IconImage> images;
    for (const int size : driftbox::platform::kIconSizes) {
        driftbox::platform::IconImage image;
        image.size = size;
        if (size <= 64) {
            image.pixels = driftbox::platform::icon_pixels(size);
        } else if (!png_bytes(size, image.png)) {
            return false;
        }
        images.push_back(std::move(image));
    }
    const std::vector<std::uint8_t> bytes = driftbox::platform::windows_icon_file(images);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "ico") {
        FILE* file = std::fopen(argv[2], "wb");
        if (!file) {
            std::perror(argv[2]);
            return 1;
        }
        const bool written = write_windows_icon(file);
        return std::fclose(file) == 0 && written ? 0 : 1;
    }
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (!known_size(size)) {
        std::fprintf(
            stderr,
            "usage: make_icon SIZE OUTPUT.png (SIZE 16, 24, 32, 48, 64, 128 or 256 for the "
            "icon theme, 192 or 512 for the page), or make_icon ico OUTPUT.ico\n");
        return 2;
    }
    FILE* file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = write_icon(file, size);
    return std::fclose(file) == 0 && written ? 0 : 1;
}
