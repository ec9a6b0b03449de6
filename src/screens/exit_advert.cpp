/*
 * Shows two full-screen pages of advertising, each held until wait_for_space returns. The pages
 * are constant tables: one lists the text rows with their colours, the other the frames that box
 * groups of those rows. Each page is printed first, then framed, then given its prompt on row 30.
 * Row numbers in the frame tables refer to positions in the text tables, so the two must be
 * changed together.
 */
#include "screens/exit_advert.h"

#include <array>
#include <span>
#include <string_view>

#include "present/frames.h"
#include "present/text_screen.h"
#include "screens/wait_for_space.h"
#include "state/program.h"

namespace driftbox {

namespace {

// These are palette entries. enter_text_screen recolours 2, 10, 6 and 7 but does not touch 14, and
// 7 is also the light line of the bevel frames, so a new shade there changes both.
constexpr int kProduct = 2;
constexpr int kPrice = 10;
constexpr int kOrdering = 6;
constexpr int kHeading = 7;
constexpr int kFrameTitle = 14;
constexpr int kPromptColour = 7;

struct AdvertRow {
    int colour;
    std::string_view text;
};

// Both rows carry a border band, so the framed text lies strictly between them.
struct PackFrame {
    int top_row;
    int bottom_row;
    std::string_view title;
};

// Shared by both pages, so an edit here changes both and must still pass the length check below.
constexpr std::string_view kPostage =
    "Add 1.50 pounds postage to every order. We take cheques and postal orders.";
constexpr std::string_view kAddress =
    "    Moonpuddle Softworks, 7 Treacle Row, Gnarlwick-under-Custard, Loamshire";

// One entry a row, from row 1 down.
constexpr std::array<AdvertRow, 28> kPageOne = {{
    {kHeading, "Enjoyed DRIFTBOX? Moonpuddle Softworks has more shareware packs for you:"},
    {kPrice, ""},
    {kProduct, "  GNOMEHOPPER      - hop a garden gnome across the lily pads before dusk"},
    {kProduct, "  CUSTARD CAVERNS  - forty wobbly mazes, three speeds, one hungry mole"},
    {kProduct, "  TEAPOT TENNIS    - bat and ball for two players on one keyboard"},
    {kProduct, "  PUDDLE GOLF      - nine holes of crazy golf with windmills, ducks and a"},
    {kProduct, "    drawbridge that never quite stays down"},
    {kPrice, "      Rainy Day Pack: all four games on one disk for 9.95 pounds"},
    {kPrice, ""},
    {kProduct, "  SUMS IN SPACE    - arithmetic drills with a rocket that needs the answers"},
    {kProduct, "  WORDY WASP       - a friendly wasp buzzes out words for young spellers"},
    {kProduct, "  CLOCKWORK CLOCK  - learn to tell the time with a clock you can wind"},
    {kProduct, "  MAP MUDDLE       - put the made-up counties of Loamshire back in place"},
    {kPrice, "      Bright Sparks Pack: all four learning programs for 8.50 pounds"},
    {kPrice, ""},
    {kProduct, "  ASTEROID ALLOTMENT - keep the space marrows safe from falling rocks"},
    {kProduct, "  HEDGEHOG HOMEWARD  - lead the hedgehogs home across the busy lanes"},
    {kProduct, "  SUBMARINE SOUP     - a deep-sea chase with sonar pings and squid"},
    {kProduct, "  TIN CAN TUSSLE     - build a tin robot and send it into the ring"},
    {kProduct, "  LASER LOBSTER      - a lobster with a laser, defending the rock pools"},
    {kProduct, "  PINBALL PELICAN    - three tables of flippers, bumpers and bells"},
    {kProduct, "  FROG FORTRESS      - a castle of frogs under siege from the herons"},
    {kPrice, "      Arcade Attic Pack: seven action games on two disks for 14.95 pounds"},
    {kPrice, ""},
    {kPrice, ""},
    {kOrdering, "Support details for every program are in the documentation on its disk."},
    {kOrdering, kPostage},
    {kOrdering, kAddress},
}};

constexpr std::array<PackFrame, 3> kPageOneFrames = {{
    {2, 9, " Rainy Day Pack "},
    {9, 15, " Bright Sparks Pack "},
    {15, 24, " Arcade Attic Pack "},
}};

// The array size is fixed: too many rows fail to compile, but a row removed without lowering the
// count leaves an empty entry at the end. Any row added or removed higher up also shifts the text
// against kPageTwoFrames.
constexpr std::array<AdvertRow, 29> kPageTwo = {{
    {kPrice, ""},
    {kProduct, "  KNIGHTLY NEWT      - chess with a patient coach who never gloats"},
    {kProduct, "  DRAUGHTY HOUSE     - draughts on a board that rattles in the wind"},
    {kProduct, "  DOMINO DUCKS       - dominoes against three crafty ducks"},
    {kProduct, "  BACKGAMMON BARGE   - the old game, played on a canal boat"},
    {kProduct, "  REVERSI ROUNDABOUT - flip the counters before the ride stops"},
    {kProduct, "  SOLITAIRE SHED     - nine patience games for one quiet player"},
    {kPrice, "      Board Game Barn Pack: all six games for 9.95 pounds"},
    {kPrice, ""},
    {kProduct, "  WORDWARBLER hides words in a grid of letters and sings when you find"},
    {kProduct, "    one. Over 2000 puzzles, a puzzle maker for your own word lists and"},
    {kProduct, "    a printed answer book for the stuck"},
    {kPrice, "      Wordwarbler on its own: 6.50 pounds"},
    {kPrice, ""},
    {kProduct, "  DIRECTORY DORMOUSE - tidies your directories and counts your files"},
    {kProduct, "  MENU MAGPIE        - a menu of your programs, started with one key"},
    {kProduct, "  TYPING TORTOISE    - typing lessons at a tortoise's pace, then faster"},
    {kProduct, "  CHEQUEBOOK CHUM    - keeps your accounts and adds up without fuss"},
    {kProduct, "  LABEL LARK         - prints labels for disks, letters and jam jars"},
    {kProduct, "  RECIPE RABBIT      - a card file for recipes, scaled for any party"},
    {kProduct, "  SCREEN SNOOZER     - gentle pictures that rest a screen left alone"},
    {kPrice, "      Toolshed Utilities Pack: all seven programs for 12.50 pounds"},
    {kProduct, ""},
    {kProduct, "  Every Moonpuddle program on one shiny CD-ROM: all the packs above, the"},
    {kProduct, "    full Wordwarbler and a few surprises, with registration included,"},
    {kProduct, "    for just 29.95 pounds"},
    {kOrdering, ""},
    {kOrdering, kPostage},
    {kOrdering, kAddress},
}};

// The borders fall on the blank rows 1, 9, 14, 23 and 27 of kPageTwo, leaving rows 28 and 29 for
// the ordering text below the last frame.
constexpr std::array<PackFrame, 4> kPageTwoFrames = {{
    {1, 9, " Board Game Barn Pack "},
    {9, 14, " Wordwarbler "},
    {14, 23, " Toolshed Utilities Pack "},
    {23, 27, " The Whole Puddle CD-ROM "},
}};

// Column 79 carries the frames' right band, so text stops one short of it.
constexpr std::size_t kLongestLine = 78;

// A template because the two pages differ in length, 28 and 29 rows, and constexpr so that an
// overlong line stops the build instead of spoiling the screen. Rows outside the frames are held
// to the same limit.
template <std::size_t N>
constexpr bool fits(const std::array<AdvertRow, N>& rows) {
    for (const AdvertRow& row : rows) {
        if (row.text.size() > kLongestLine) return false;
    }
    return true;
}
static_assert(fits(kPageOne) && fits(kPageTwo), "an advert line runs under the frame");

// Columns 1 and 79 give a frame from pixel 1 to pixel 631. Its left band, pixels 1 to 5, lies in
// text column 1, which is why framed rows begin with blanks.
constexpr int kFrameLeft = 1;
constexpr int kFrameRight = 79;
constexpr int kPromptRow = 30;

// The second page ends on row 29 without a line end; the prompt is placed on
// row 30 by the cursor, and nothing may move the screen up.
void print_rows(platform::Machine& machine, std::span<const AdvertRow> rows, bool end_last_row) {
    // No cursor is set here, so printing must start at the top left, straight after a clear, for
    // the rows to match the frame tables.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        machine.set_text_colour(rows[i].colour);
        // With end_last_row false, 29 rows get 28 line ends, and the cursor does not go on to row
        // 30.
        machine.print_text(rows[i].text, end_last_row || i + 1 < rows.size());
    }
}

// After the text, so that each title cuts through its frame's top band.
void draw_frames(Program& program, std::span<const PackFrame> frames) {
    program.machine.set_text_colour(kFrameTitle);
    for (const PackFrame& frame : frames) {
        // The blanks around a title count towards its centring: the 16 characters of the first one
        // start at column (1 + 79 - 16 - 2) / 2 = 31.
        titled_frame(program, kFrameLeft, frame.top_row, kFrameRight, frame.bottom_row,
                     frame.title);
    }
}

// The cursor and colour are set first because the titles drawn just before have moved the cursor
// and left colour 14 in force.
void wait_on_prompt_row(Program& program) {
    program.machine.set_text_cursor(kPromptRow, 1);
    program.machine.set_text_colour(kPromptColour);
    wait_for_space(program);
}

}  // namespace

void exit_advert(Program& program) {
    enter_text_screen(program);
    print_rows(program.machine, kPageOne, true);
    draw_frames(program, kPageOneFrames);
    wait_on_prompt_row(program);

    // A clear is enough between the pages, as the mode and palette set for the first page still
    // hold.
    program.machine.clear_screen();
    print_rows(program.machine, kPageTwo, false);
    draw_frames(program, kPageTwoFrames);
    wait_on_prompt_row(program);
}

}  // namespace driftbox
