/*
 * Draws a palette-indexed picture as opaque 32-bit pixels in a centred area with black around it,
 * redrawing by whole rows. `draw` renews the tap tables when a size changes and the colour table
 * when the palette does, has `scale_row` stretch source rows across into `scaled_rows_`, and has
 * `blend_rows` mix those into target rows. A partial redraw builds on what the last whole one left
 * in the cache and the target, so it is taken only while `valid_` is set.
 */
#include "platform/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace driftbox::platform {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;
constexpr std::uint32_t kBlack = kOpaque;
constexpr std::uint32_t kWeightOne = 256;

std::uint32_t component(std::uint8_t six_bit) {
    // The 31 rounds to nearest: 10 gives 2581 / 63 = 40, and 63 gives 255. Bits above the low six
    // are ignored.
    return (static_cast<std::uint32_t>(six_bit & 63) * 255 + 31) / 63;
}

// Two channels at a time: red and blue in one word, green in another; either
// order of red and blue blends alike.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = kWeightOne - weight;
    // Red and blue sit 16 bits apart, which leaves room for each product as long as the weight is
    // at most 256. Mixing 0 and 255 at weight 64 gives (16320 + 128) >> 8 = 64.
    const std::uint32_t red_blue =
        (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight + 0x800080u) >> 8) & 0xff00ffu;
    const std::uint32_t green =
        (((a & 0x00ff00u) * keep + (b & 0x00ff00u) * weight + 0x008000u) >> 8) & 0x00ff00u;
    return kOpaque | red_blue | green;
}

}  // namespace

PictureArea picture_area(int window_width, int window_height) {
    if (window_width <= 0 || window_height <= 0) return {};
    PictureArea area;
    // Cross-multiplied to stay in integers. A 600x800 window is narrower than 4:3, so the width
    // stays 600, the height becomes (3600 + 4) / 8 = 450 and y is 175.
    if (window_width * 3 >= window_height * 4) {
        area.height = window_height;
        area.width = std::max(1, (window_height * 8 + 3) / 6);
    } else {
        area.width = window_width;
        area.height = std::max(1, (window_width * 6 + 4) / 8);
    }
    area.width = std::min(area.width, window_width);
    area.height = std::min(area.height, window_height);
    area.x = (window_width - area.width) / 2;
    area.y = (window_height - area.height) / 2;
    return area;
}

std::uint32_t pixel_colour(Rgb6 colour, PixelWord word) {
    const std::uint32_t red = component(colour.red);
    const std::uint32_t blue = component(colour.blue);
    const std::uint32_t high = word == PixelWord::kArgb ? red : blue;
    const std::uint32_t low = word == PixelWord::kArgb ? blue : red;
    return kOpaque | high << 16 | component(colour.green) << 8 | low;
}

std::vector<PictureScaler::Tap> PictureScaler::build_taps(int source_size, int target_size) {
    // The whole factor that first reaches the target size; the linear step
    // after it then only shrinks, by less than a factor of two.
    const std::int64_t factor = std::max(1, (target_size + source_size - 1) / source_size);
    // For 200 rows on 1080 the factor is 6 and the enlarged size 1200. Target row 5 lies at 12120
    // / 2160, between enlarged rows 5 and 6, so it takes source rows 0 and 1 with weight 156. If
    // the enlarged size equals the target size, every weight is 0 and pixels are plain copies.
    const std::int64_t enlarged = factor * source_size;
    std::vector<Tap> taps(static_cast<std::size_t>(target_size));
    for (int j = 0; j < target_size; ++j) {
        // The centre of target pixel j in enlarged pixels, less one half: a
        // fraction of 2 * target_size, kept exact in integers.
        const std::int64_t numerator = (2 * j + 1) * enlarged - target_size;
        const std::int64_t denominator = 2 * static_cast<std::int64_t>(target_size);
        std::int64_t left = 0;
        std::int64_t weight = 0;
        if (numerator > 0) {
            left = numerator / denominator;
            weight = ((numerator % denominator) * kWeightOne + denominator / 2) / denominator;
        }
        // Without the clamp, the last target pixel could point one past the source.
        const std::int64_t right = std::min(left + 1, enlarged - 1);
        Tap& tap = taps[static_cast<std::size_t>(j)];
        tap.first = static_cast<int>(left / factor);
        tap.second = static_cast<int>(right / factor);
        tap.weight = static_cast<std::uint32_t>(weight);
        // Rounding can give a whole weight to either side.
        if (tap.weight == kWeightOne) {
            tap.first = tap.second;
            tap.weight = 0;
        }
        // Two taps on the same source pixel need no blending, so they become a plain copy too.
        // Equal indices also keep `draw` from redrawing rows for a source row they do not use.
        if (tap.weight == 0 || tap.first == tap.second) {
            tap.weight = 0;
            tap.second = tap.first;
        }
    }
    return taps;
}

void PictureScaler::rebuild(const SourcePicture& source, const PixelTarget& target) {
    source_width_ = source.width;
    source_height_ = source.height;
    target_width_ = target.width;
    target_height_ = target.height;
    area_ = picture_area(target.width, target.height);
    columns_ = build_taps(source.width, area_.width);
    rows_ = build_taps(source.height, area_.height);
    // One row for each source row, at the area's width. The black is a placeholder that `draw`
    // overwrites in the whole redraw that follows.
    scaled_rows_.assign(static_cast<std::size_t>(source.height) * area_.width, kBlack);
}

void PictureScaler::scale_row(const SourcePicture& source, int row) {
    const std::uint8_t* indices = source.indices + static_cast<std::size_t>(row) * source.width;
    std::uint32_t* out = &scaled_rows_[static_cast<std::size_t>(row) * area_.width];
    for (const Tap& tap : columns_) {
        const std::uint32_t first = colours_[indices[tap.first]];
        *out++ = tap.weight == 0 ? first : blend(first, colours_[indices[tap.second]], tap.weight);
    }
}

void PictureScaler::blend_rows(int first, int last, const PixelTarget& target) const {
    const std::size_t width = static_cast<std::size_t>(area_.width);
    for (int j = first; j < last; ++j) {
        const Tap& tap = rows_[static_cast<std::size_t>(j)];
        std::uint32_t* out =
            target.pixels + static_cast<std::size_t>(area_.y + j) * target.pitch + area_.x;
        const std::uint32_t* a = &scaled_rows_[static_cast<std::size_t>(tap.first) * width];
        // The target row lies within one source row, so its cached pixels are copied as they are.
        if (tap.weight == 0) {
            std::memcpy(out, a, width * sizeof *out);
            continue;
        }
        const std::uint32_t* b = &scaled_rows_[static_cast<std::size_t>(tap.second) * width];
        for (std::size_t x = 0; x < width; ++x) out[x] = blend(a[x], b[x], tap.weight);
    }
}

void PictureScaler::fill_bars(const PixelTarget& target) const {
    for (int y = 0; y < target.height; ++y) {
        std::uint32_t* row = target.pixels + static_cast<std::size_t>(y) * target.pitch;
        if (y < area_.y || y >= area_.y + area_.height) {
            std::fill(row, row + target.width, kBlack);
        } else {
            std::fill(row, row + area_.x, kBlack);
            std::fill(row + area_.x + area_.width, row + target.width, kBlack);
        }
    }
}

RowSpan PictureScaler::draw(const SourcePicture& source, RowSpan changed,
                            const PixelTarget& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) {
        return {};
    }
    bool whole = !valid_;
    if (source.width != source_width_ || source.height != source_height_ ||
        target.width != target_width_ || target.height != target_height_) {
        rebuild(source, target);
        whole = true;
    }
    // A changed palette makes every cached row stale, since the rows hold finished colours. After
    // a size change the table is rebuilt as well, even if the palette is the same.
    if (whole || *source.palette != palette_) {
        palette_ = *source.palette;
        for (std::size_t i = 0; i < colours_.size(); ++i)
            colours_[i] = pixel_colour(palette_[i], word_);
        whole = true;
    }
    if (whole) {
        fill_bars(target);
        for (int row = 0; row < source.height; ++row) scale_row(source, row);
        blend_rows(0, area_.height, target);
        valid_ = true;
        return {0, target.height};
    }

    const int top = std::max(changed.top, 0);
    const int bottom = std::min(changed.bottom, source.height);
    if (top >= bottom) return {};
    // All changed rows are rescaled first, because one target row may blend two of them.
    for (int row = top; row < bottom; ++row) scale_row(source, row);
    // Taps only move forward down the picture, so the target rows that read a
    // changed row are one run.
    const auto reads_changed = [&](const Tap& tap) { return tap.second >= top; };
    // With 200 rows on 1080, source row 1 is read by target rows 5 to 10: row 5 shares it with
    // source row 0 and row 10 with source row 2, so both seams are redrawn.
    const auto first = std::find_if(rows_.begin(), rows_.end(), reads_changed) - rows_.begin();
    const auto past = std::find_if(rows_.begin() + first, rows_.end(),
                                   [&](const Tap& tap) { return tap.first >= bottom; }) -
                      rows_.begin();
    blend_rows(static_cast<int>(first), static_cast<int>(past), target);
    return {area_.y + static_cast<int>(first), area_.y + static_cast<int>(past)};
}

}  // namespace driftbox::platform
