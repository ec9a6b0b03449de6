#pragma once

// Reading the 640x480 text screen back from its pixels: each 8x16 cell is
// matched against the glyphs of the printable characters.

#include <set>
#include <string>

#include "machine/fonts/fonts.h"
#include "machine/vga_display.h"

namespace driftbox::test_support {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;

// Top-left pixel of text cell (row, column), both from 1.
inline int cell_left(int column) {
    return (column - 1) * kCellWidth;
}
inline int cell_top(int row) {
    return (row - 1) * kCellHeight;
}

// The printable character whose glyph the cell's lit pixels show, whatever
// their colour; '?' when the cell shows no glyph (a frame line, say).
inline char cell_character(const platform::VgaDisplay& display, int row, int column) {
    const int left = cell_left(column);
    const int top = cell_top(row);
    for (int c = 32; c < 127; ++c) {
        const std::uint8_t* glyph = platform::fonts::glyph_8x16(static_cast<unsigned char>(c));
        bool same = true;
        for (int y = 0; y < kCellHeight && same; ++y) {
            for (int x = 0; x < kCellWidth && same; ++x) {
                const bool lit = display.pixel(left + x, top + y) != 0;
                const bool inked = (glyph[y] & (0x80 >> x)) != 0;
                same = lit == inked;
            }
        }
        if (same) return static_cast<char>(c);
    }
    return '?';
}

inline std::string screen_text(const platform::VgaDisplay& display, int row, int column,
                               int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += cell_character(display, row, column + i);
    return text;
}

// The colours other than 0 in cells first_column..last_column of a row.
inline std::set<int> text_colours(const platform::VgaDisplay& display, int row, int first_column,
                                  int last_column) {
    std::set<int> colours;
    for (int y = cell_top(row); y < cell_top(row) + kCellHeight; ++y) {
        for (int x = cell_left(first_column); x < cell_left(last_column + 1); ++x) {
            if (display.pixel(x, y) != 0) colours.insert(display.pixel(x, y));
        }
    }
    return colours;
}

inline bool cells_blank(const platform::VgaDisplay& display, int row, int first_column,
                        int last_column) {
    return text_colours(display, row, first_column, last_column).empty();
}

// The character shown in exactly `colour` on colour 0 in text cell (row,
// column) of the current mode (8x8 cells in 320x200, 8x16 otherwise); '?'
// when the cell shows no character that way.
inline char character_in_colour(const platform::VgaDisplay& display, int row, int column,
                                int colour) {
    const platform::ScreenMode& mode = display.mode();
    for (int c = 32; c < 127; ++c) {
        const auto character = static_cast<unsigned char>(c);
        const std::uint8_t* glyph = mode.cell_height == 8 ? platform::fonts::glyph_8x8(character)
                                                          : platform::fonts::glyph_8x16(character);
        bool same = true;
        for (int y = 0; y < mode.cell_height && same; ++y) {
            for (int x = 0; x < mode.cell_width && same; ++x) {
                const int expected = (glyph[y] & (0x80 >> x)) ? colour : 0;
                same = display.pixel((column - 1) * mode.cell_width + x,
                                     (row - 1) * mode.cell_height + y) == expected;
            }
        }
        if (same) return static_cast<char>(c);
    }
    return '?';
}

inline std::string text_in_colour(const platform::VgaDisplay& display, int row, int column,
                                  int length, int colour) {
    std::string text;
    for (int i = 0; i < length; ++i) text += character_in_colour(display, row, column + i, colour);
    return text;
}

}  // namespace driftbox::test_support
