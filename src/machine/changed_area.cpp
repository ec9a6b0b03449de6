#include "machine/changed_area.h"

#include <algorithm>
#include <limits>

namespace driftbox::platform {

namespace {

// Two rectangles are joined when the bounding rectangle takes in at most this
// many pixels that neither holds: about two text cells of 8x16, far less than
// what a separate request to the window system costs.
constexpr std::int64_t kJoinSlack = 256;

std::int64_t overlap_area(const PixelRect& a, const PixelRect& b) {
    const PixelRect overlap{std::max(a.left, b.left), std::max(a.top, b.top),
                            std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return overlap.area();
}

// The pixels the bounding rectangle holds that neither rectangle does.
std::int64_t waste(const PixelRect& a, const PixelRect& b) {
    return bounding_rect(a, b).area() - a.area() - b.area() + overlap_area(a, b);
}

}  // namespace

PixelRect bounding_rect(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

void ChangedArea::join_into(std::size_t grown) {
    // A grown rectangle may now reach others.
    for (std::size_t i = 0; i < count_;) {
        if (i == grown || waste(rects_[grown], rects_[i]) > kJoinSlack) {
            ++i;
            continue;
        }
        rects_[grown] = bounding_rect(rects_[grown], rects_[i]);
        rects_[i] = rects_[--count_];
        if (grown == count_) grown = i;
        i = 0;
    }
}

void ChangedArea::add(const PixelRect& rect) {
    if (rect.empty()) return;
    // Most drawing lands inside or beside what was drawn just before.
    for (std::size_t i = count_; i-- > 0;) {
        if (rects_[i].contains(rect)) return;
    }
    for (std::size_t i = count_; i-- > 0;) {
        if (waste(rects_[i], rect) <= kJoinSlack) {
            rects_[i] = bounding_rect(rects_[i], rect);
            join_into(i);
            return;
        }
    }
    if (count_ < kMaxRects) {
        rects_[count_++] = rect;
        return;
    }
    // All taken: of every pair, the new rectangle included, join the one that
    // takes in the fewest pixels that nothing wrote.
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    std::size_t best_i = 0;
    std::size_t best_j = count_;  // count_ stands for the new rectangle
    for (std::size_t i = 0; i < count_; ++i) {
        if (const std::int64_t w = waste(rects_[i], rect); w < best) {
            best = w;
            best_i = i;
            best_j = count_;
        }
        for (std::size_t j = i + 1; j < count_; ++j) {
            if (const std::int64_t w = waste(rects_[i], rects_[j]); w < best) {
                best = w;
                best_i = i;
                best_j = j;
            }
        }
    }
    if (best_j == count_) {
        rects_[best_i] = bounding_rect(rects_[best_i], rect);
    } else {
        rects_[best_i] = bounding_rect(rects_[best_i], rects_[best_j]);
        rects_[best_j] = rect;
    }
    join_into(best_i);
}

}  // namespace driftbox::platform
