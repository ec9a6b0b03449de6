/*
 * Examines the two glyph tables byte by byte and then through the screen. The first tests read
 * glyphs straight from the tables: which characters have pixels, whether shapes repeat, how bits
 * map to columns, and which edges stay dark. The last one prints text through a machine on a
 * headless host and compares each pixel with the table, so it relies on the bit order settled
 * before it. The display is also written out as a picture.
 */
#include "machine/fonts/fonts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_writer.h"
#include "machine/machine.h"

namespace driftbox::platform {
namespace {

// A glyph is one byte per row, top row first. The function returns a bare pointer without a
// length, so rows is what keeps a reader inside the glyph.
struct FontSet {
    const char* name;
    const std::uint8_t* (*glyph)(unsigned char);
    int rows;
};

const FontSet kFontSets[] = {{"8x8", fonts::glyph_8x8, 8}, {"8x16", fonts::glyph_8x16, 16}};

// Blank means that no bit is set in any row of the glyph, 8 or 16 of them depending on the set.
bool is_blank(const FontSet& set, unsigned char character) {
    const std::uint8_t* glyph = set.glyph(character);
    for (int row = 0; row < set.rows; ++row) {
        if (glyph[row] != 0) return false;
    }
    return true;
}

TEST(Fonts, EveryPrintableCharacterButSpaceHasPixelsInBothSets) {
    for (const FontSet& set : kFontSets) {
        for (unsigned character = '!'; character <= '~'; ++character) {
            EXPECT_FALSE(is_blank(set, static_cast<unsigned char>(character)))
                << set.name << " '" << static_cast<char>(character) << "'";
        }
    }
}

TEST(Fonts, SpaceAndCharactersOutsidePrintableAsciiAreBlankInBothSets) {
    for (const FontSet& set : kFontSets) {
        EXPECT_TRUE(is_blank(set, ' ')) << set.name;
        // The counter is wider than a character on purpose: an unsigned char would go from 255
        // back to 0 and the loop would not end.
        for (unsigned character = 0; character < 256; ++character) {
            if (character >= 32 && character <= 126) continue;
            EXPECT_TRUE(is_blank(set, static_cast<unsigned char>(character)))
                << set.name << " character " << character;
        }
    }
}

// Copies the rows out, so that glyphs compare by their bits. The table's pointers would compare by
// address, and two equal shapes would look different.
std::array<std::uint8_t, 8> small_glyph(unsigned char character) {
    const std::uint8_t* glyph = fonts::glyph_8x8(character);
    std::array<std::uint8_t, 8> rows{};
    for (std::size_t row = 0; row < rows.size(); ++row) rows[row] = glyph[row];
    return rows;
}

// Inserting reports false when the same eight rows are already in the set. The space takes part,
// so no other printable character may be blank.
TEST(Fonts, NoTwoPrintableCharactersShareAnEightByEightGlyph) {
    std::set<std::array<std::uint8_t, 8>> seen;
    for (unsigned character = ' '; character <= '~'; ++character) {
        EXPECT_TRUE(seen.insert(small_glyph(static_cast<unsigned char>(character))).second)
            << "'" << static_cast<char>(character) << "' looks like an earlier character";
    }
}

TEST(Fonts, EightByEightGlyphRowsHoldTheLeftmostPixelInTheTopBit) {
    struct Case {
        char character;
        std::array<std::uint8_t, 8> rows;
    };
    // Read as pictures, the binary rows show the letter. The top row of R, 0b11111100, lights the
    // six left pixels and leaves two dark. A table with its bits mirrored would fail, as none of
    // the three looks the same reversed.
    const Case cases[] = {
        {'R',
         {0b11111100, 0b11000110, 0b11000110, 0b11111100, 0b11011000, 0b11001100, 0b11000110,
          0b00000000}},
        {'g',
         {0b00000000, 0b00000000, 0b01111110, 0b11000110, 0b11000110, 0b01111110, 0b00000110,
          0b11111100}},
        {'1',
         {0b00110000, 0b01110000, 0b00110000, 0b00110000, 0b00110000, 0b00110000, 0b11111100,
          0b00000000}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(small_glyph(static_cast<unsigned char>(c.character)), c.rows)
            << "'" << c.character << "'";
    }
}

// Neighbouring cells touch, so a letter that used the last column or row would
// run into the next one.
TEST(Fonts, EightByEightLettersAndDigitsLeaveTheRightColumnAndBottomRowDark) {
    // These letters hang below the line and may use the bottom row, as g does with 0b11111100.
    // Their right column must be dark like that of the others.
    const std::string_view descenders = "gjpqy";
    for (unsigned code = ' '; code <= '~'; ++code) {
        const char character = static_cast<char>(code);
        const bool letter_or_digit = (character >= 'A' && character <= 'Z') ||
                                     (character >= 'a' && character <= 'z') ||
                                     (character >= '0' && character <= '9');
        if (!letter_or_digit) continue;
        const auto rows = small_glyph(static_cast<unsigned char>(code));
        for (std::size_t row = 0; row < rows.size(); ++row) {
            // The lowest bit is the rightmost pixel.
            EXPECT_EQ(rows[row] & 1, 0) << "'" << character << "' row " << row;
        }
        if (descenders.find(character) == std::string_view::npos) {
            EXPECT_EQ(rows[7], 0) << "'" << character << "'";
        }
    }
}

// The game's own lines and every glyph, drawn on the 320x200 screen; the
// picture is kept as a PNG for looking at the glyphs.
TEST(FontsOnScreen, TextOnThe320x200ScreenShowsTheEightByEightGlyphsCellForCell) {
    HeadlessHost host;
    Machine machine(host);
    machine.set_screen_mode(13);
    machine.set_text_colour(15);

    // The 95 printable characters are split at 32 to a string, giving 32, 32 and 31. Each string
    // fits the 40 cells of a 320-pixel line, so none runs on into the next.
    std::string all_glyphs[3];
    for (unsigned code = ' '; code <= '~'; ++code) {
        all_glyphs[(code - ' ') / 32] += static_cast<char>(code);
    }
    const std::string lines[] = {"Score: 120",  "Rogue piece!",          "PAUSE",
                                 "SHAPE 0-5?",  "Game over, Hit SPACE!", "",
                                 all_glyphs[0], all_glyphs[1],           all_glyphs[2]};
    for (std::size_t line = 0; line < std::size(lines); ++line) {
        machine.set_text_cursor(static_cast<int>(line) + 1, 1);
        machine.print_text(lines[line], false);
    }

    const VgaDisplay& display = machine.display();
    for (std::size_t line = 0; line < std::size(lines); ++line) {
        const std::string& text = lines[line];
        for (std::size_t column = 0; column < text.size(); ++column) {
            const std::uint8_t* glyph = fonts::glyph_8x8(static_cast<unsigned char>(text[column]));
            const int left = static_cast<int>(column) * 8;
            const int top = static_cast<int>(line) * 8;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    // Shifting 0x80 right by x picks the column x from the left. A set bit must
                    // show the text colour 15, a clear one the background 0, so stray pixels fail
                    // as well as absent ones.
                    const int expected = (glyph[y] & (0x80 >> x)) ? 15 : 0;
                    ASSERT_EQ(display.pixel(left + x, top + y), expected)
                        << "'" << text[column] << "' at line " << line + 1 << ", pixel " << x << ","
                        << y;
                }
            }
        }
    }

    // The name is fixed and the test does not remove the file, so the picture can be found in the
    // same place after a run.
    const auto path = std::filesystem::temp_directory_path() / "driftbox_font_8x8.png";
    EXPECT_TRUE(write_display_png(display, path.string())) << path;
}

}  // namespace
}  // namespace driftbox::platform
