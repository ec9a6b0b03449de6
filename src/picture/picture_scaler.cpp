/*
 * Turns a picture of palette indices into opaque 32-bit pixels, stretched over a centred area with
 * black bars around it. Two passes do the work: `scale_row` looks up colours and blends across
 * into the cache `scaled_rows_`, then `blend_rows` mixes pairs of cached rows into the target.
 * Both follow tap tables that `rebuild` makes when a size changes. `draw` starts with a whole
 * redraw, since a partial one relies on the cache, the colour table and the target still holding
 * the rest of the last picture.
 */
#include "picture/picture_scaler.h"

#include <algorithm>
#include <cstring>

namespace driftbox::platform {

namespace {

constexpr std::uint32_t kOpaque = 0xff000000u;
constexpr std::uint32_t kBlack = kOpaque;
constexpr std::uint32_t kWeightOne = 256;

std::uint32_t component(std::uint8_t six_bit) {
    // Adding 31, half of 63 rounded down, makes the division round to nearest: 32 gives 8191 / 63
    // = 130. The mask keeps the result within 255.
    return (static_cast<std::uint32_t>(six_bit & 63) * 255 + 31) / 63;
}

// Two channels at a time: red and blue in one word, green in another; either
// order of red and blue blends alike.
std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = kWeightOne - weight;
    // The two weights add up to 256, so a channel's sum is at most 255 * 256 + 128 = 65408: it
    // stays within its 16 bits and does not carry into the channel above. The 0x80 in each half
    // rounds the shift.
    const std::uint32_t red_blue =
        (((a & 0xff00ffu) * keep + (b & 0xff00ffu) * weight + 0x800080u) >> 8) & 0xff00ffu;
    const std::uint32_t green =
        (((a & 0x00ff00u) * keep + (b & 0x00ff00u) * weight + 0x008000u) >> 8) & 0x00ff00u;
    return kOpaque | red_blue | green;
}

// `blend` for a run of pixels, a byte at a time: a byte's blend fits 16 bits
// and the opaque alpha byte blends to itself, so the result is the same and
// compilers turn the loop into vector code.
void blend_run(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t weight,
               std::uint32_t* out, std::size_t count) {
    const auto* first = reinterpret_cast<const std::uint8_t*>(a);
    const auto* second = reinterpret_cast<const std::uint8_t*>(b);
    auto* blended = reinterpret_cast<std::uint8_t*>(out);
    const auto keep = static_cast<std::uint16_t>(kWeightOne - weight);
    const auto take = static_cast<std::uint16_t>(weight);
    for (std::size_t i = 0; i < count * sizeof *out; ++i) {
        // At most 65408, so narrowing to 16 bits loses nothing; that bound needs a weight from 0
        // to 256.
        const auto sum = static_cast<std::uint16_t>(first[i] * keep + second[i] * take + 0x80);
        blended[i] = static_cast<std::uint8_t>(sum >> 8);
    }
}

}  // namespace

PictureArea picture_area(int window_width, int window_height) {
    if (window_width <= 0 || window_height <= 0) return {};
    PictureArea area;
    // Compares the window's shape with 4:3 without dividing. 1920x1080 is wider, so the height
    // stays 1080, the width becomes (8640 + 3) / 6 = 1440 and x is 240. The 3 is half the divisor,
    // for rounding.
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
    // For 320 pixels on 1440 the factor is 5 and the enlarged size 1600. Target pixel 4 then lies
    // at 12960 / 2880 = 4.5, halfway between enlarged pixels 4 and 5, so it takes source pixels 0
    // and 1 with weight 128.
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
        // When the enlarged size equals the target size, the last pixel has no right neighbour;
        // the clamp keeps its index inside the source.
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
        // A weight of 0 marks a plain copy. Both indices are made equal so that `reached` does not
        // count a source pixel that adds nothing.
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
    // The taps need the area's size, so `area_` is set first. The cached rows are only sized here;
    // `draw` has to scale every source row before they are blended.
    columns_ = build_taps(source.width, area_.width);
    rows_ = build_taps(source.height, area_.height);
    scaled_rows_.assign(static_cast<std::size_t>(source.height) * area_.width, kBlack);
}

// Needs `colours_` to match the palette. Cached columns outside [first_column, past_column) keep
// what an earlier draw left there.
void PictureScaler::scale_row(const SourcePicture& source, int row, int first_column,
                              int past_column) {
    const std::uint8_t* indices = source.indices + static_cast<std::size_t>(row) * source.width;
    std::uint32_t* out = &scaled_rows_[static_cast<std::size_t>(row) * area_.width];
    for (int x = first_column; x < past_column; ++x) {
        const Tap& tap = columns_[static_cast<std::size_t>(x)];
        const std::uint32_t first = colours_[indices[tap.first]];
        out[x] = tap.weight == 0 ? first : blend(first, colours_[indices[tap.second]], tap.weight);
    }
}

// `area_rect` is in the picture area's own coordinates.
void PictureScaler::blend_rows(const PixelRect& area_rect, const PixelTarget& target) const {
    const std::size_t width = static_cast<std::size_t>(area_.width);
    const std::size_t left = static_cast<std::size_t>(area_rect.left);
    const std::size_t count = static_cast<std::size_t>(area_rect.right - area_rect.left);
    for (int j = area_rect.top; j < area_rect.bottom; ++j) {
        const Tap& tap = rows_[static_cast<std::size_t>(j)];
        std::uint32_t* out =
            target.pixels + static_cast<std::size_t>(area_.y + j) * target.pitch + area_.x + left;
        const std::uint32_t* a = &scaled_rows_[static_cast<std::size_t>(tap.first) * width + left];
        if (tap.weight == 0) {
            std::memcpy(out, a, count * sizeof *out);
            continue;
        }
        const std::uint32_t* b = &scaled_rows_[static_cast<std::size_t>(tap.second) * width + left];
        blend_run(a, b, tap.weight, out, count);
    }
}

// Both searches rest on `first` and `second` never decreasing along the taps. With 320 columns on
// 1440, source column 1 is read by target columns 4 to 8, so the result is {4, 9}. When the
// picture is shrunk, a source pixel may have no tap, and the run is then empty.
std::pair<int, int> PictureScaler::reached(const std::vector<Tap>& taps, int first, int past) {
    const auto begin = std::partition_point(taps.begin(), taps.end(),
                                            [&](const Tap& tap) { return tap.second < first; });
    const auto end =
        std::partition_point(begin, taps.end(), [&](const Tap& tap) { return tap.first < past; });
    return {static_cast<int>(begin - taps.begin()), static_cast<int>(end - taps.begin())};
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

PixelRect PictureScaler::draw(const SourcePicture& source, const PixelRect& changed,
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
    // The table is also built when `whole` is already set: it starts as zeros, which lack the
    // opaque alpha even if the palette is all black. A new palette forces a whole redraw because
    // the cached rows hold colours, not indices.
    if (whole || *source.palette != palette_) {
        palette_ = *source.palette;
        for (std::size_t i = 0; i < colours_.size(); ++i)
            colours_[i] = pixel_colour(palette_[i], word_);
        whole = true;
    }
    if (whole) {
        fill_bars(target);
        for (int row = 0; row < source.height; ++row) scale_row(source, row, 0, area_.width);
        blend_rows({0, 0, area_.width, area_.height}, target);
        valid_ = true;
        return {0, 0, target.width, target.height};
    }

    const int left = std::max(changed.left, 0);
    const int right = std::min(changed.right, source.width);
    const int top = std::max(changed.top, 0);
    const int bottom = std::min(changed.bottom, source.height);
    if (left >= right || top >= bottom) return {};
    const auto [first_column, past_column] = reached(columns_, left, right);
    const auto [first_row, past_row] = reached(rows_, top, bottom);
    // Changed rows are rescaled before any blending. A target row on a seam may also read an
    // unchanged neighbour, which the cache still holds.
    for (int row = top; row < bottom; ++row) scale_row(source, row, first_column, past_column);
    const PixelRect written{first_column, first_row, past_column, past_row};
    if (written.empty()) return {};
    blend_rows(written, target);
    return {area_.x + first_column, area_.y + first_row, area_.x + past_column, area_.y + past_row};
}

}  // namespace driftbox::platform
