#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "machine/vga_display.h"

namespace driftbox::platform {

// How a target's 32-bit pixels hold their colour, alpha always opaque.
enum class PixelWord {
    kArgb,  // 0xAARRGGBB, which XRGB and ARGB window surfaces both take as they are
    kAbgr,  // 0xAABBGGRR: bytes R, G, B, A in memory, as a canvas's image data
};

struct PixelTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
};

struct SourcePicture {
    const std::uint8_t* indices = nullptr;  // width x height palette indices, row after row
    int width = 0;
    int height = 0;
    const std::array<Rgb6, 256>* palette = nullptr;
};

// Where the 4:3 picture lies in a window, centred, the rest being black bars.
struct PictureArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PictureArea picture_area(int window_width, int window_height);

// A palette colour at 8 bits a component (v * 255 / 63, rounded).
std::uint32_t pixel_colour(Rgb6 colour, PixelWord word = PixelWord::kArgb);

// Turns the indexed picture into window pixels. Every mode fills the same 4:3
// area, so 320x200 pixels come out taller than wide, as on a VGA monitor. The
// picture is enlarged by a whole factor with nearest pixels and then brought
// to the area's size with linear filtering: only the seams between logical
// pixels are blended, so pixels stay sharp and rows of a non-whole height all
// look alike instead of alternating between two heights.
class PictureScaler {
  public:
    explicit PictureScaler(PixelWord word = PixelWord::kArgb) : word_(word) {}

    // Redraws the source pixels in `changed` and whatever target pixels they
    // reach, or everything when the sizes, the palette or the target's
    // contents changed. Returns the target pixels written.
    PixelRect draw(const SourcePicture& source, const PixelRect& changed,
                   const PixelTarget& target);
    // The target lost its pixels: the next draw redraws everything.
    void invalidate() { valid_ = false; }

  private:
    // A target pixel is `first` blended with `weight` / 256 of `second`.
    struct Tap {
        int first = 0;
        int second = 0;
        std::uint32_t weight = 0;
    };
    static std::vector<Tap> build_taps(int source_size, int target_size);
    // The run of target pixels whose taps read any of source pixels
    // [first, past): taps only move forward, so they are one run, found by halving.
    static std::pair<int, int> reached(const std::vector<Tap>& taps, int first, int past);

    void rebuild(const SourcePicture& source, const PixelTarget& target);
    void scale_row(const SourcePicture& source, int row, int first_column, int past_column);
    void blend_rows(const PixelRect& area_rect, const PixelTarget& target) const;
    void fill_bars(const PixelTarget& target) const;

    PixelWord word_;
    bool valid_ = false;
    int source_width_ = 0;
    int source_height_ = 0;
    int target_width_ = 0;
    int target_height_ = 0;
    PictureArea area_;
    std::array<Rgb6, 256> palette_{};
    std::array<std::uint32_t, 256> colours_{};
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
    // Each source row already scaled across, so a change redraws only its rows.
    std::vector<std::uint32_t> scaled_rows_;
};

}  // namespace driftbox::platform
