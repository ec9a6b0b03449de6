/*
 * Keeps one buffer of palette indices, big enough for the largest listed mode, and draws text,
 * lines, boxes and image records into it with the current mode's width as the row stride. Drawing
 * calls keep their writes on the screen, add to the running pixel count and mark the touched
 * rectangle, which also raises the version. Mode and palette changes set flags beside that marked
 * area. take_changes hands over everything gathered and starts again from nothing, so one caller's
 * take leaves none of it for another.
 */
#include "machine/vga_display.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/fonts/fonts.h"

namespace driftbox::platform {

namespace {

constexpr ScreenMode kModes[] = {
    {3, 640, 400, 80, 25, 8, 16, 15},
    {12, 640, 480, 80, 30, 8, 16, 15},
    {13, 320, 200, 40, 25, 8, 8, 255},
};
constexpr std::size_t kLargestFramebuffer = 640 * 480;

Rgb6 rgb(int r, int g, int b) {
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

}  // namespace

// An unknown number falls back to mode 3, so callers that must reject one ask is_known_screen_mode
// first, as set_mode does. The reference points into a static table and stays valid.
const ScreenMode& screen_mode(int number) {
    for (const ScreenMode& mode : kModes) {
        if (mode.number == number) return mode;
    }
    return kModes[0];
}

bool is_known_screen_mode(int number) {
    return std::any_of(std::begin(kModes), std::end(kModes),
                       [number](const ScreenMode& mode) { return mode.number == number; });
}

std::array<Rgb6, 256> default_palette() {
    std::array<Rgb6, 256> palette{};
    const int standard[16][3] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                 {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                 {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                 {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) palette[i] = rgb(standard[i][0], standard[i][1], standard[i][2]);
    for (int i = 0; i < 16; ++i) {
        // Adding 7 before dividing by 15 rounds to the nearest level: 0 gives 0, 1 gives 4 and 15
        // gives 63.
        const int level = (i * 63 + 7) / 15;
        palette[16 + i] = rgb(level, level, level);
    }
    // Nine blocks of 24 hues: three brightnesses, three saturations each.
    int entry = 32;
    for (int brightness : {63, 28, 16}) {
        for (int saturation = 0; saturation < 3; ++saturation) {
            // The weakest component of the block's hues. A higher saturation index raises it and
            // makes the hues paler: brightness 63 gives 0, 21 and 35.
            const int low =
                brightness * saturation * 2 / 9 + (saturation == 0 ? 0 : brightness / 9);
            for (int hue = 0; hue < 24; ++hue) {
                // The 24 hues form a circle of six sectors with four steps each: blue, magenta,
                // red, yellow, green, cyan and back to blue. In a sector one component stays at
                // full brightness, one stays low and one moves.
                const int sector = hue / 4;
                const int step = hue % 4;
                // With low 0 and brightness 63, rise runs 0, 15, 31, 47 and fall runs 63, 48, 32,
                // 16. The end value itself is left to the first step of the next sector, so no hue
                // appears twice in a row.
                const int rise = low + (brightness - low) * step / 4;
                const int fall = brightness - (brightness - low) * step / 4;
                int r = 0, g = 0, b = 0;
                switch (sector) {
                    case 0:
                        r = rise;
                        g = low;
                        b = brightness;
                        break;
                    case 1:
                        r = brightness;
                        g = low;
                        b = fall;
                        break;
                    case 2:
                        r = brightness;
                        g = rise;
                        b = low;
                        break;
                    case 3:
                        r = fall;
                        g = brightness;
                        b = low;
                        break;
                    case 4:
                        r = low;
                        g = brightness;
                        b = rise;
                        break;
                    default:
                        r = low;
                        g = fall;
                        b = brightness;
                        break;
                }
                palette[static_cast<std::size_t>(entry++)] = rgb(r, g, b);
            }
        }
    }
    return palette;  // 248..255 stay black
}

// Everything is flagged as changed at the start, so the first take_changes yields a full picture.
// The buffer is sized once for the largest mode, and mode switches do not reallocate it.
VgaDisplay::VgaDisplay()
    : mode_(&screen_mode(3)), pixels_(kLargestFramebuffer, 0), palette_(default_palette()) {
    changes_.mode = true;
    changes_.palette = true;
    mark_whole_screen();
}

bool VgaDisplay::set_mode(int number) {
    // This test comes before any change: setting the current mode again keeps the picture,
    // palette, cursor and text colour.
    if (number == mode_->number || !is_known_screen_mode(number)) return false;
    mode_ = &screen_mode(number);
    std::fill(pixels_.begin(), pixels_.end(), 0);
    palette_ = default_palette();
    text_colour_ = 15;
    cursor_row_ = 1;
    cursor_column_ = 1;
    changes_.mode = true;
    changes_.palette = true;
    // Must follow the assignment of mode_, because the marked rectangle takes its size from the
    // new mode.
    mark_whole_screen();
    return true;
}

// Blanks the visible part and homes the cursor; palette and text colour stay as they are.
void VgaDisplay::clear() {
    std::fill(pixels_.begin(), pixels_.begin() + mode_->width * mode_->height, 0);
    pixels_written_ += static_cast<std::uint64_t>(mode_->width * mode_->height);
    cursor_row_ = 1;
    cursor_column_ = 1;
    mark_whole_screen();
}

void VgaDisplay::set_palette_entry(int entry, std::uint32_t value) {
    // Red sits in the lowest byte: 5439 = 63 + 256 * 21 sets red 63, green 21, blue 0. Bits above
    // the low six of each byte are dropped.
    const Rgb6 colour = rgb(static_cast<int>(value & 63), static_cast<int>((value >> 8) & 63),
                            static_cast<int>((value >> 16) & 63));
    Rgb6& slot = palette_[static_cast<std::size_t>(entry & 255)];
    // Rewriting the same colour must not raise the version. A real change sets only the palette
    // flag, since the pixels hold indices and stay as they are.
    if (slot == colour) return;
    slot = colour;
    changes_.palette = true;
    ++version_;
}

void VgaDisplay::set_text_cursor(int row, int column) {
    cursor_row_ = std::clamp(row, 1, mode_->text_rows);
    cursor_column_ = std::clamp(column, 1, mode_->text_columns);
}

void VgaDisplay::print_text(std::string_view text, bool line_end) {
    for (char c : text) put_character(static_cast<unsigned char>(c));
    if (line_end) new_line();
}

void VgaDisplay::print_number(long long value, bool line_end) {
    std::string text = value < 0 ? "-" : " ";
    // Negating in unsigned arithmetic keeps the most negative value defined, where -value would
    // overflow.
    const unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
    text += std::to_string(magnitude);
    text += ' ';
    print_text(text, line_end);
}

void VgaDisplay::put_character(unsigned char character) {
    // Wrapping waits until another character comes. Filling the last column leaves the cursor one
    // past it, so 80 characters and a line end in an 80-column mode move down one row, not two.
    if (cursor_column_ > mode_->text_columns) new_line();
    const int cell_w = mode_->cell_width;
    const int cell_h = mode_->cell_height;
    const std::uint8_t* glyph =
        cell_h == 8 ? fonts::glyph_8x8(character) : fonts::glyph_8x16(character);
    // No clipping is needed here: the cursor is kept within the mode's rows and columns, and the
    // cells of each mode fit inside its screen.
    const int left = (cursor_column_ - 1) * cell_w;
    const int top = (cursor_row_ - 1) * cell_h;
    const int colour = text_colour_ & mode_->colour_mask;
    for (int y = 0; y < cell_h; ++y) {
        std::uint8_t* row = &pixels_[static_cast<std::size_t>((top + y) * mode_->width + left)];
        for (int x = 0; x < cell_w; ++x) {
            // Bit 7 is the leftmost pixel. Clear bits write 0, so a character replaces what was
            // behind it.
            row[x] = (glyph[y] & (0x80 >> x)) ? static_cast<std::uint8_t>(colour) : 0;
        }
    }
    pixels_written_ += static_cast<std::uint64_t>(cell_w * cell_h);
    mark({left, top, left + cell_w, top + cell_h});
    ++cursor_column_;
}

void VgaDisplay::new_line() {
    cursor_column_ = 1;
    if (cursor_row_ < mode_->text_rows) {
        ++cursor_row_;
    } else {
        scroll_up();
    }
}

void VgaDisplay::scroll_up() {
    const std::size_t row_bytes = static_cast<std::size_t>(mode_->width * mode_->cell_height);
    const std::size_t screen_bytes = static_cast<std::size_t>(mode_->width * mode_->height);
    // The ranges overlap, which std::copy allows because the destination begins before the source.
    // In mode 13 a text row is 320 * 8 = 2560 bytes of the screen's 64000.
    std::copy(pixels_.begin() + static_cast<std::ptrdiff_t>(row_bytes),
              pixels_.begin() + static_cast<std::ptrdiff_t>(screen_bytes), pixels_.begin());
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(screen_bytes - row_bytes),
              pixels_.begin() + static_cast<std::ptrdiff_t>(screen_bytes), 0);
    pixels_written_ += screen_bytes;
    mark_whole_screen();
}

void VgaDisplay::put_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return;
    pixels_[static_cast<std::size_t>(y * mode_->width + x)] =
        static_cast<std::uint8_t>(colour & mode_->colour_mask);
    ++pixels_written_;
    mark({x, y, x + 1, y + 1});
}

// Both ends are inclusive and may come in either order. They are sorted before clipping, so in
// mode 13 a span from 400 to -5 fills 0 to 319; one wholly off the screen marks and counts
// nothing.
void VgaDisplay::put_span(int x1, int x2, int y, int colour) {
    if (y < 0 || y >= mode_->height) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, mode_->width - 1);
    if (x1 > x2) return;
    std::uint8_t* row = &pixels_[static_cast<std::size_t>(y * mode_->width)];
    std::fill(row + x1, row + x2 + 1, static_cast<std::uint8_t>(colour & mode_->colour_mask));
    pixels_written_ += static_cast<std::uint64_t>(x2 - x1 + 1);
    mark({x1, y, x2 + 1, y + 1});
}

void VgaDisplay::draw_line(int x1, int y1, int x2, int y2, int colour) {
    // A horizontal line goes out as one span, with one mark instead of one for each pixel.
    if (y1 == y2) {
        put_span(x1, x2, y1, colour);
        return;
    }
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Bresenham's method for all directions, with dy held negative. From (0,0) to (3,1) the error
    // starts at 3 - 1 = 2 and the pixels are (0,0), (1,0), (2,1), (3,1).
    int error = dx + dy;
    for (;;) {
        put_pixel(x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        // Taken once per step so that both tests below see the same error; when both pass, the
        // step is diagonal.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

// The sides share their corners, which are written and counted twice: a visible 10 by 10 outline
// counts 40 pixels, not 36.
void VgaDisplay::draw_box(int x1, int y1, int x2, int y2, int colour) {
    draw_line(x1, y1, x2, y1, colour);
    draw_line(x1, y2, x2, y2, colour);
    draw_line(x1, y1, x1, y2, colour);
    draw_line(x2, y1, x2, y2, colour);
}

void VgaDisplay::fill_box(int x1, int y1, int x2, int y2, int colour) {
    // Only the rows need sorting here, as put_span sorts the columns itself.
    if (y1 > y2) std::swap(y1, y2);
    for (int y = y1; y <= y2; ++y) put_span(x1, x2, y, colour);
}

void VgaDisplay::capture_image(int x1, int y1, int x2, int y2, std::span<std::int16_t> array,
                               std::size_t element) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const std::size_t w = static_cast<std::size_t>(x2 - x1 + 1);
    const std::size_t h = static_cast<std::size_t>(y2 - y1 + 1);
    // Four header bytes plus the pixels, rounded up to whole elements: 3 by 3 pixels need (4 + 9 +
    // 1) / 2 = 7.
    const std::size_t elements = (4 + w * h + 1) / 2;
    // The width times 8 must fit a signed 16-bit element, which allows at most 4095 pixels.
    // Testing element against the size first keeps the subtraction from wrapping.
    if (w * 8 > 32767 || element > array.size() || array.size() - element < elements) return;
    array[element] = static_cast<std::int16_t>(w * 8);
    array[element + 1] = static_cast<std::int16_t>(h);
    std::size_t i = 0;
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x, ++i) {
            // Positions off the screen are recorded as 0, so the record keeps its full size.
            const std::uint8_t value = pixel(x1 + static_cast<int>(x), y1 + static_cast<int>(y));
            // Elements hold their pixels low byte first, whatever the host's byte order.
            const std::size_t slot = element + 2 + i / 2;
            auto word = static_cast<std::uint16_t>(array[slot]);
            // Only one half of the element is replaced; with an odd pixel count the high byte of
            // the last element keeps its old value.
            word = (i % 2 == 0) ? static_cast<std::uint16_t>((word & 0xFF00u) | value)
                                : static_cast<std::uint16_t>((word & 0x00FFu) | value << 8);
            array[slot] = static_cast<std::int16_t>(word);
        }
    }
}

void VgaDisplay::draw_image(int x, int y, std::span<const std::int16_t> array,
                            std::size_t element) {
    if (element + 2 > array.size()) return;
    const int w = array[element] / 8;
    const int h = array[element + 1];
    if (w <= 0 || h <= 0) return;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (array.size() - element - 2 < (count + 1) / 2) return;
    // Sprites are drawn thousands of times a second of play: a record that lies
    // wholly on a 256-colour screen is copied row by row, its bytes being the
    // pixels in order when the words are stored low byte first.
    if (std::endian::native == std::endian::little && mode_->colour_mask == 0xFF && x >= 0 &&
        y >= 0 && x + w <= mode_->width && y + h <= mode_->height) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(array.data() + element + 2);
        for (int v = 0; v < h; ++v) {
            std::memcpy(&pixels_[static_cast<std::size_t>((y + v) * mode_->width + x)],
                        bytes + static_cast<std::size_t>(v) * static_cast<std::size_t>(w),
                        static_cast<std::size_t>(w));
        }
        pixels_written_ += count;
        mark({x, y, x + w, y + h});
        return;
    }
    std::size_t i = 0;
    for (int v = 0; v < h; ++v) {
        const int py = y + v;
        for (int u = 0; u < w; ++u, ++i) {
            const auto word = static_cast<std::uint16_t>(array[element + 2 + i / 2]);
            const int value = (i % 2 == 0) ? (word & 0xFF) : (word >> 8);
            const int px = x + u;
            // Skipping still advances i through the loop header, which keeps the record in step
            // with the position on the screen.
            if (px < 0 || py < 0 || px >= mode_->width || py >= mode_->height) continue;
            pixels_[static_cast<std::size_t>(py * mode_->width + px)] =
                static_cast<std::uint8_t>(value & mode_->colour_mask);
        }
        if (py >= 0 && py < mode_->height) {
            pixels_written_ += static_cast<std::uint64_t>(w);
            mark({std::max(x, 0), py, std::min(x + w, mode_->width), py + 1});
        }
    }
}

std::uint8_t VgaDisplay::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return 0;
    return pixels_[static_cast<std::size_t>(y * mode_->width + x)];
}

// The version rises with each mark, even if the pixels got the values they already had. An image
// may raise it once or once per row, so compare versions only for a difference.
void VgaDisplay::mark(const PixelRect& rect) {
    changes_.area.add(rect);
    ++version_;
}

void VgaDisplay::mark_whole_screen() {
    // The full rectangle replaces whatever was gathered before, including areas measured in a
    // previous mode's size.
    changes_.area.clear();
    mark({0, 0, mode_->width, mode_->height});
}

DisplayChanges VgaDisplay::take_changes() {
    DisplayChanges taken = changes_;
    // Only the gathered changes are reset; the version and the pixel count run on.
    changes_ = {};
    return taken;
}

}  // namespace driftbox::platform
