#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "machine/changed_area.h"

namespace driftbox::platform {

// The screen modes the program uses: 3 is the text mode it starts in, 12 is
// 640x480 with 16 colours and 8x16 text cells, 13 is 320x200 with 256 colours
// and 8x8 text cells.
struct ScreenMode {
    int number;
    int width;
    int height;
    int text_columns;
    int text_rows;
    int cell_width;
    int cell_height;
    int colour_mask;  // 16-colour modes keep four bits of a colour
};

const ScreenMode& screen_mode(int number);
bool is_known_screen_mode(int number);

// A palette entry's 6-bit components.
struct Rgb6 {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb6&) const = default;
};

// R + 256 G + 65536 B, each 0..63.
constexpr std::uint32_t palette_value(int red, int green, int blue) {
    return static_cast<std::uint32_t>(red & 63) | static_cast<std::uint32_t>(green & 63) << 8 |
           static_cast<std::uint32_t>(blue & 63) << 16;
}

// The default palette after a mode switch: the sixteen standard colours, a grey
// ramp and colour ramps.
std::array<Rgb6, 256> default_palette();

// What changed on the display since the last call of take_changes.
struct DisplayChanges {
    bool mode = false;
    bool palette = false;
    ChangedArea area;  // every pixel written, in display pixels
    bool any() const { return mode || palette || !area.empty(); }
};

// The framebuffer of palette indices, the palette and the text cursor: a VGA
// card as the program sees it. Drawing is clipped to the screen.
class VgaDisplay {
  public:
    VgaDisplay();

    // Returns false, and changes nothing at all, when the mode is already set.
    bool set_mode(int number);
    const ScreenMode& mode() const { return *mode_; }

    void clear();
    void set_palette_entry(int entry, std::uint32_t value);
    Rgb6 palette_entry(int entry) const { return palette_[static_cast<std::size_t>(entry & 255)]; }
    const std::array<Rgb6, 256>& palette() const { return palette_; }

    void set_text_colour(int colour) { text_colour_ = colour; }
    int text_colour() const { return text_colour_; }
    void set_text_cursor(int row, int column);
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }
    void print_text(std::string_view text, bool line_end);
    // A blank or minus sign, the decimal digits, then one blank.
    void print_number(long long value, bool line_end);

    void draw_line(int x1, int y1, int x2, int y2, int colour);
    void draw_box(int x1, int y1, int x2, int y2, int colour);
    void fill_box(int x1, int y1, int x2, int y2, int colour);
    // Image records: width x 8, height, then one byte a pixel, packed low byte
    // first into 16-bit elements from `element` on. A record that would not fit
    // in the array is not written, and one that does not fit is not drawn.
    void capture_image(int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
                       std::size_t element);
    void draw_image(int x, int y, std::span<const std::int16_t> array, std::size_t element);

    std::uint8_t pixel(int x, int y) const;
    const std::uint8_t* pixels() const { return pixels_.data(); }
    int width() const { return mode_->width; }
    int height() const { return mode_->height; }

    // Counts every pixel written, for the drawing-cost model.
    std::uint64_t pixels_written() const { return pixels_written_; }
    DisplayChanges take_changes();
    // Increases with every visible change.
    std::uint64_t version() const { return version_; }

  private:
    void put_pixel(int x, int y, int colour);
    void put_span(int x1, int x2, int y, int colour);
    void put_character(unsigned char character);
    void new_line();
    void scroll_up();
    void mark(const PixelRect& rect);
    void mark_whole_screen();

    const ScreenMode* mode_;
    std::vector<std::uint8_t> pixels_;
    std::array<Rgb6, 256> palette_;
    int text_colour_ = 7;
    int cursor_row_ = 1;
    int cursor_column_ = 1;
    std::uint64_t pixels_written_ = 0;
    std::uint64_t version_ = 0;
    DisplayChanges changes_;
};

}  // namespace driftbox::platform
