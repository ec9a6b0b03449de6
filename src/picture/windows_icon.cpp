#include "picture/windows_icon.h"

#include <cstddef>

namespace driftbox::platform {

namespace {

constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint32_t kBitmapHeaderBytes = 40;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// The bitmap's rows run bottom up, blue first; the mask that follows has a bit
// a pixel, set where the pixel is transparent, its rows padded to 32 bits.
std::vector<std::uint8_t> bitmap(const IconImage& image) {
    const auto size = static_cast<std::uint32_t>(image.size);
    const std::uint32_t mask_row = (size + 31) / 32 * 4;
    std::vector<std::uint8_t> out;
    put32(out, kBitmapHeaderBytes);
    put32(out, size);
    put32(out, size * 2);  // the colours and the mask, one above the other
    put16(out, 1);         // planes
    put16(out, 32);        // bits a pixel
    put32(out, 0);         // no compression
    put32(out, size * size * 4 + mask_row * size);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (std::uint32_t row = size; row-- > 0;) {
        for (std::uint32_t x = 0; x < size; ++x) put32(out, image.pixels[row * size + x]);
    }
    for (std::uint32_t row = size; row-- > 0;) {
        std::vector<std::uint8_t> bits(mask_row, 0);
        for (std::uint32_t x = 0; x < size; ++x) {
            if ((image.pixels[row * size + x] >> 24) == 0) {
                bits[x / 8] = static_cast<std::uint8_t>(bits[x / 8] | (0x80u >> (x % 8)));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> windows_icon_file(const std::vector<IconImage>& images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const IconImage& image : images)
        bodies.push_back(image.png.empty() ? bitmap(image) : image.png);
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(kDirectoryBytes + kEntryBytes * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // A side of 256 is written as 0.
        const auto side = static_cast<std::uint8_t>(images[i].size >= 256 ? 0 : images[i].size);
        out.push_back(side);
        out.push_back(side);
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace driftbox::platform
