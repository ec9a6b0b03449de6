/*
 * Checks the status line on row 28, and the grid geometry that goes with the object size. The show
 * helper stores both settings in the program and then calls show_status_line, so each test reads
 * back a line drawn from known values. The line takes 47 columns, 17 to 63, and the tests make
 * sure that redrawing neither leaves old characters inside that span nor touches the row outside
 * it.
 */
#include "screens/status_line.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/headless_host.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::screen_text;

class StatusLineTest : public ::testing::Test {
  protected:
    StatusLineTest() { machine.set_screen_mode(12); }

    std::string row_28() const { return screen_text(machine.display(), 28, 1, 80); }

    void show(int size, int rogue) {
        program.object_size() = static_cast<std::int16_t>(size);
        program.settings.rogue_pieces = static_cast<std::int16_t>(rogue);
        show_status_line(program);
    }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(StatusLineTest, ShowsSizeAndRogueSwitchFromColumn17InLightCyan) {
    struct Case {
        int size;
        int rogue;
        std::string text;
        int columns;
        int rows;
    };
    // The expected columns are 320 divided by the size, rounded down: size 14 gives 22.
    const Case cases[] = {
        {8, 0, "Object size: 8  (+/-)    Rogue pieces OFF (F1)", 40, 24},
        {10, 1, "Object size: 10  (+/-)    Rogue pieces ON  (F1)", 32, 19},
        {14, 1, "Object size: 14  (+/-)    Rogue pieces ON  (F1)", 22, 13},
        {20, 0, "Object size: 20  (+/-)    Rogue pieces OFF (F1)", 16, 9},
    };
    for (const Case& c : cases) {
        // Without this the previous case's line would still be on the row.
        machine.clear_screen();
        show(c.size, c.rogue);
        const std::string expected = std::string(16, ' ') + c.text;
        EXPECT_EQ(row_28(), expected + std::string(80 - expected.size(), ' ')) << c.size;
        EXPECT_EQ(test_support::text_colours(machine.display(), 28, 17, 63), std::set<int>{11});
        EXPECT_EQ(program.geometry.cell_height, c.size);
        EXPECT_EQ(program.geometry.cell_area, c.size * c.size);
        EXPECT_EQ(program.geometry.columns, c.columns) << c.size;
        EXPECT_EQ(program.geometry.rows, c.rows) << c.size;
    }
}

TEST_F(StatusLineTest, ShorterLineLeavesNoStrayCharacterAndSparesTheRestOfTheRow) {
    // Marks on both sides of the line, which it must leave alone.
    machine.set_text_cursor(28, 1);
    machine.print_text(std::string(80, '#'), false);
    show(10, 1);
    // Size 9 needs one digit less, so the text ends in column 62. The trailing blank in the
    // expected line must overwrite the bracket that size 10 left in column 63.
    show(9, 1);
    const std::string line = "Object size: 9  (+/-)    Rogue pieces ON  (F1) ";
    EXPECT_EQ(row_28(), std::string(16, '#') + line + std::string(17, '#'));
}

TEST_F(StatusLineTest, FlippingTheSwitchChangesOnlyItsThreeCharacters) {
    show(14, 1);
    const std::string on = row_28();
    show(14, 0);
    const std::string off = row_28();
    const std::size_t label = on.find("Rogue pieces ");
    ASSERT_NE(label, std::string::npos);
    // The label is 13 characters long, which puts this index on the first letter of ON or OFF. ON
    // carries a blank to fill three characters, so "(F1)" does not move.
    const std::size_t at = label + 13;
    EXPECT_EQ(on.substr(0, at), off.substr(0, at));
    EXPECT_EQ(on.substr(at, 3), "ON ");
    EXPECT_EQ(off.substr(at, 3), "OFF");
    EXPECT_EQ(on.substr(at + 3), off.substr(at + 3));
}

}  // namespace
}  // namespace driftbox
