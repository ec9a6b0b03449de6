/*
 * Checks the two advert pages by layout and colour rather than by wording. Each page is described
 * as a table of row kinds and a list of frames, and the fixture turns these into checks on
 * characters, colours and single pixels. The tests usually let the key script run dry on the page
 * of interest: exit_advert then throws ScriptExhausted and leaves that page on the display to be
 * examined. A space turns page one and a second space ends page two.
 */
#include "screens/exit_advert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/program_exit.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::cell_character;
using test_support::cells_blank;
using test_support::screen_text;
using test_support::text_colours;

// What stands on a row of an advert page.
enum class Row { kHeading, kProduct, kPrice, kOrdering, kAddress, kEmpty, kTitle, kBand };

struct PageRow {
    int row;
    Row kind;
};

// Expands inclusive row spans into one entry per row: {{3, 7}, Row::kProduct} gives five entries,
// rows 3 to 7. A span whose end lies before its start adds nothing.
std::vector<PageRow> rows_of(std::initializer_list<std::pair<std::pair<int, int>, Row>> spans) {
    std::vector<PageRow> rows;
    for (const auto& [span, kind] : spans) {
        for (int row = span.first; row <= span.second; ++row) rows.push_back({row, kind});
    }
    return rows;
}

// Covers rows 1 to 29 without a gap, so stray text on a row fails its check. Row 30 belongs to the
// prompt and is checked by expect_prompt.
const std::vector<PageRow> kPageOne = rows_of({
    {{1, 1}, Row::kHeading},
    {{2, 2}, Row::kTitle},
    {{3, 7}, Row::kProduct},
    {{8, 8}, Row::kPrice},
    {{9, 9}, Row::kTitle},
    {{10, 13}, Row::kProduct},
    {{14, 14}, Row::kPrice},
    {{15, 15}, Row::kTitle},
    {{16, 22}, Row::kProduct},
    {{23, 23}, Row::kPrice},
    {{24, 24}, Row::kBand},
    {{25, 25}, Row::kEmpty},
    {{26, 27}, Row::kOrdering},
    {{28, 28}, Row::kAddress},
    {{29, 29}, Row::kEmpty},
});

const std::vector<PageRow> kPageTwo = rows_of({
    {{1, 1}, Row::kTitle},
    {{2, 7}, Row::kProduct},
    {{8, 8}, Row::kPrice},
    {{9, 9}, Row::kTitle},
    {{10, 12}, Row::kProduct},
    {{13, 13}, Row::kPrice},
    {{14, 14}, Row::kTitle},
    {{15, 21}, Row::kProduct},
    {{22, 22}, Row::kPrice},
    {{23, 23}, Row::kTitle},
    {{24, 26}, Row::kProduct},
    {{27, 27}, Row::kBand},
    {{28, 28}, Row::kOrdering},
    {{29, 29}, Row::kAddress},
});

// Text rows whose middles carry the top and bottom bands of a frame.
struct Frame {
    int top_row;
    int bottom_row;
};

// Neighbouring frames share a row: 9 is the bottom of the first frame and the top of the second.
// The top rows are the title rows of the page table, and the last bottom row is its band row.
const std::vector<Frame> kPageOneFrames = {{2, 9}, {9, 15}, {15, 24}};
const std::vector<Frame> kPageTwoFrames = {{1, 9}, {9, 14}, {14, 23}, {23, 27}};

const std::string kSpacePrompt = "                            Hit SPACE to continue..";

class ExitAdvertTest : public ::testing::Test {
  protected:
    const platform::VgaDisplay& display() const { return machine.display(); }

    // The first column from 2 on that shows anything (column 1 holds a band).
    int first_inked_column(int row) const {
        for (int column = 2; column <= 80; ++column) {
            if (!cells_blank(display(), row, column, column)) return column;
        }
        // Zero means a blank row. It lies below every lower limit used in expect_row, so a missing
        // line fails there.
        return 0;
    }

    // Text may not reach column 79: the left part of its cell stays dark.
    bool clear_of_right_band(int row) const {
        for (int y = test_support::cell_top(row); y < test_support::cell_top(row) + 16; ++y) {
            // Column 79 starts at pixel 624 and the band takes pixels 627 to 631, so these three
            // are the part of the cell that must stay dark.
            for (int x = 624; x <= 626; ++x) {
                if (display().pixel(x, y) != 0) return false;
            }
        }
        return cells_blank(display(), row, 80, 80);
    }

    void expect_row(const PageRow& r) const {
        // Columns 1 and 79 are left out because the vertical bands there would add their own
        // colours to the set.
        const std::set<int> colours = text_colours(display(), r.row, 2, 78);
        const int first = first_inked_column(r.row);
        SCOPED_TRACE("row " + std::to_string(r.row));
        switch (r.kind) {
            case Row::kHeading:
            case Row::kOrdering:
                EXPECT_EQ(colours, std::set<int>{r.kind == Row::kHeading ? 7 : 6});
                // Heading and ordering lines begin in column 1, outside the frames; the address
                // below them is indented to column 5.
                EXPECT_FALSE(cells_blank(display(), r.row, 1, 1));
                break;
            case Row::kAddress:
                EXPECT_EQ(colours, std::set<int>{6});
                EXPECT_TRUE(cells_blank(display(), r.row, 1, 1));
                EXPECT_EQ(first, 5);
                break;
            case Row::kProduct:
                EXPECT_EQ(colours, std::set<int>{2});
                EXPECT_GE(first, 3);
                EXPECT_LE(first, 5);
                break;
            case Row::kPrice:
                EXPECT_EQ(colours, std::set<int>{10});
                EXPECT_GE(first, 7);
                EXPECT_LE(first, 8);
                break;
            case Row::kEmpty:
                EXPECT_TRUE(cells_blank(display(), r.row, 1, 80));
                break;
            case Row::kTitle:
                // The band shares this row, so other colours are allowed here. The title's own
                // cells are checked for colour 14 alone in expect_centred_title.
                EXPECT_TRUE(colours.count(14));
                expect_centred_title(r.row);
                break;
            case Row::kBand:
                EXPECT_TRUE(std::includes(std::set<int>{7, 8, 15}.begin(),
                                          std::set<int>{7, 8, 15}.end(), colours.begin(),
                                          colours.end()));
                EXPECT_FALSE(colours.empty());
                break;
        }
        // Title and band rows carry the frame's horizontal band across column 79.
        if (r.kind != Row::kTitle && r.kind != Row::kBand) {
            EXPECT_TRUE(clear_of_right_band(r.row));
        }
    }

    // A title cuts the band with blanks at both ends, centred between columns 1 and 79.
    void expect_centred_title(int row) const {
        const std::string text = screen_text(display(), row, 1, 79);
        // Cells crossed by the band read as '?', so the first and last other characters mark the
        // ends of the title. A '?' left between them fails the check below.
        const std::size_t start = text.find_first_not_of('?');
        const std::size_t end = text.find_last_not_of('?');
        ASSERT_NE(start, std::string::npos);
        const std::string title = text.substr(start, end - start + 1);
        // The shortest title that passes is one character between its two blanks.
        EXPECT_GE(title.size(), 3u);
        EXPECT_EQ(title.front(), ' ');
        EXPECT_EQ(title.back(), ' ');
        EXPECT_EQ(title.find('?'), std::string::npos) << title;
        // The size includes both blanks. For 21 characters this gives 28.5 and for 23 it gives
        // 27.5; nearbyint rounds halves to even by default, so both titles must start in column
        // 28. The + 1 below turns the string index into a column.
        const double centre = (1 + 79 - static_cast<double>(title.size()) - 2) / 2;
        EXPECT_EQ(static_cast<double>(start + 1), std::nearbyint(centre)) << title;
        EXPECT_EQ(
            text_colours(display(), row, static_cast<int>(start) + 1, static_cast<int>(end) + 1),
            std::set<int>{14});
    }

    void expect_frames(const std::vector<Frame>& frames) const {
        const int colours[] = {8, 7, 15, 7, 8};
        for (const Frame& f : frames) {
            for (int k = 0; k < 5; ++k) {
                // The five lines of a band sit on pixels 6 to 10 of the 16-pixel cell. For the
                // frame from row 2 to row 9, top runs from 22 to 26 and bottom from 138 down to
                // 134. A frame starting on row 9 has its top on the same 134 to 138, and since the
                // colours are symmetric both frames agree there.
                const int top = 16 * f.top_row - 10 + k;
                const int bottom = 16 * f.bottom_row - 6 - k;
                EXPECT_EQ(display().pixel(1 + k, top), colours[k]) << f.top_row;
                EXPECT_EQ(display().pixel(631 - k, bottom), colours[k]) << f.bottom_row;
                // The sum of top and bottom does not depend on k, so all five samples lie on one
                // pixel row halfway down the left side.
                EXPECT_EQ(display().pixel(1 + k, (top + bottom) / 2), colours[k]) << f.top_row;
            }
        }
    }

    void expect_prompt() const {
        EXPECT_EQ(screen_text(display(), 30, 1, 80),
                  kSpacePrompt + std::string(80 - kSpacePrompt.size(), ' '));
        EXPECT_EQ(text_colours(display(), 30, 1, 80), std::set<int>{7});
    }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(ExitAdvertTest, PageOneLaysOutHeadingPacksAndOrderingWithEscAndCtrlCIgnored) {
    host.press_when_idle(ordinary_key(key_codes::kEscape));
    host.press_when_idle(ordinary_key(key_codes::kCtrlC));
    // Still on page 1 when the keys run out: neither key turned the page.
    EXPECT_THROW(exit_advert(program), platform::ScriptExhausted);

    // The fixture sets no screen mode, so exit_advert must have done it.
    EXPECT_EQ(display().mode().number, 12);
    for (const PageRow& row : kPageOne) expect_row(row);
    expect_frames(kPageOneFrames);
    expect_prompt();
}

TEST_F(ExitAdvertTest, PageTwoFollowsSpaceAndRepeatsTheOrderingDetails) {
    host.press_when_idle(" ");
    host.press_when_idle(ordinary_key(key_codes::kEscape));
    host.press_when_idle(ordinary_key(key_codes::kCtrlC));
    host.press_when_idle(ordinary_key(key_codes::kReturn));
    EXPECT_THROW(exit_advert(program), platform::ScriptExhausted);

    for (const PageRow& row : kPageTwo) expect_row(row);
    expect_frames(kPageTwoFrames);
    expect_prompt();
    // Each prompt plays 40 tones, so 80 shows that both pages prompted once and that the ignored
    // keys did not replay the sweeps.
    EXPECT_EQ(host.tones().size(), 80u);
}

TEST_F(ExitAdvertTest, BothPagesShowTheSamePostageAndAddress) {
    EXPECT_THROW(exit_advert(program), platform::ScriptExhausted);
    const std::string postage = screen_text(display(), 27, 1, 80);
    const std::string address = screen_text(display(), 28, 1, 80);
    // The second call starts again at page one, so one space is enough to reach page two, where
    // both lines stand one row lower.
    host.press_when_idle(" ");
    EXPECT_THROW(exit_advert(program), platform::ScriptExhausted);
    EXPECT_EQ(screen_text(display(), 28, 1, 80), postage);
    EXPECT_EQ(screen_text(display(), 29, 1, 80), address);
}

TEST_F(ExitAdvertTest, EndsAfterSpaceOnEachPage) {
    // The x is passed over on page two, the second space ends the advert, and the y must remain
    // unread.
    for (const KeyString& key : {KeyString(" "), KeyString("x"), KeyString(" "), KeyString("y")}) {
        host.press_when_idle(key);
    }
    EXPECT_NO_THROW(exit_advert(program));
    EXPECT_EQ(host.keys_pending(), 1u);
}

}  // namespace
}  // namespace driftbox
