#pragma once

#include <cstdint>
#include <vector>

namespace driftbox::platform {

// One picture of an icon: `size` pixels square, as 0xAARRGGBB pixels row after
// row, or already as a PNG file's bytes (`png` not empty).
struct IconImage {
    int size = 0;
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint8_t> png;
};

// A Windows icon file (.ico) of the pictures, in their order: each as a 32-bit
// bitmap with its transparency mask, as every version of Windows reads them,
// or as the PNG it comes as (Windows takes PNG for the large sizes).
std::vector<std::uint8_t> windows_icon_file(const std::vector<IconImage>& images);

}  // namespace driftbox::platform
