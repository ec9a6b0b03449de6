#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace driftbox::platform {

// A rectangle of pixels; right and bottom are one past its last column and row.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    std::int64_t area() const {
        return empty() ? 0 : static_cast<std::int64_t>(right - left) * (bottom - top);
    }
    bool contains(const PixelRect& other) const {
        return other.left >= left && other.right <= right && other.top >= top &&
               other.bottom <= bottom;
    }
    bool operator==(const PixelRect&) const = default;
};

// The smallest rectangle holding both.
PixelRect bounding_rect(const PixelRect& a, const PixelRect& b);

// Where a picture changed, as a few rectangles that together hold every pixel
// written: a step of a piece in one corner and a score in another stay two
// small rectangles rather than the band of rows between them. Rectangles that
// lie close are joined, since every rectangle costs a request to the window
// system.
class ChangedArea {
  public:
    static constexpr std::size_t kMaxRects = 4;

    void add(const PixelRect& rect);
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    const PixelRect& operator[](std::size_t i) const { return rects_[i]; }
    const PixelRect* begin() const { return rects_.data(); }
    const PixelRect* end() const { return rects_.data() + count_; }

  private:
    void join_into(std::size_t grown);

    std::array<PixelRect, kMaxRects> rects_{};
    std::size_t count_ = 0;
};

}  // namespace driftbox::platform
