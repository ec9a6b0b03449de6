#pragma once

#include <array>
#include <cstdint>

namespace driftbox::platform {

// Where red, green and blue lie in a pixel of an X TrueColor visual.
struct ChannelMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
};

// Turns 0xAARRGGBB pixels into a visual's own, each 8-bit component brought
// to the bits its mask has, to the nearest level: 3-3-2 on an 8-bit screen,
// 5-6-5, 8-8-8, 10-10-10 on a deep-colour one.
class VisualPixels {
  public:
    explicit VisualPixels(const ChannelMasks& masks);
    std::uint32_t operator()(std::uint32_t xrgb) const {
        return red_[(xrgb >> 16) & 0xff] | green_[(xrgb >> 8) & 0xff] | blue_[xrgb & 0xff];
    }

  private:
    std::array<std::uint32_t, 256> red_{};
    std::array<std::uint32_t, 256> green_{};
    std::array<std::uint32_t, 256> blue_{};
};

}  // namespace driftbox::platform
