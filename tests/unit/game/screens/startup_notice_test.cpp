/*
 * Runs startup_notice on a headless host and checks its rows, colours, tones and key handling. The
 * space must be queued before the call, because the function returns only after reading it;
 * without one the script runs out and ScriptExhausted is thrown. The finished screen stays on the
 * display after the return, so the checks can read it then.
 */
#include "screens/startup_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/headless/headless_host.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::cells_blank;
using test_support::screen_text;
using test_support::text_colours;

// Sets no screen mode of its own, so the check for mode 12 tests the work of startup_notice.
class StartupNoticeTest : public ::testing::Test {
  protected:
    const platform::VgaDisplay& display() const { return machine.display(); }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(StartupNoticeTest, ShowsNineNoticeLinesTheVgaNoteAndThePrompt) {
    host.press_when_idle(" ");
    startup_notice(program);

    EXPECT_EQ(display().mode().number, 12);
    // The notice is checked by extent and colour, not by wording: each row must show colour 10 and
    // stay out of the last two columns.
    for (int row = 1; row <= 9; ++row) {
        EXPECT_EQ(text_colours(display(), row, 1, 78), std::set<int>{10}) << "row " << row;
        EXPECT_TRUE(cells_blank(display(), row, 79, 80)) << "row " << row;
    }
    EXPECT_TRUE(cells_blank(display(), 10, 1, 80));
    const std::string note = "  PLEASE NOTE - VGA graphics are needed to run this game..";
    EXPECT_EQ(screen_text(display(), 11, 1, 80), note + std::string(80 - note.size(), ' '));
    EXPECT_EQ(text_colours(display(), 11, 1, 80), std::set<int>{10});
    for (int row = 12; row <= 26; ++row) EXPECT_TRUE(cells_blank(display(), row, 1, 80));
    EXPECT_EQ(screen_text(display(), 27, 1, 51),
              "                            Hit SPACE to continue..");
    EXPECT_EQ(text_colours(display(), 27, 1, 80), std::set<int>{15});
    // Two sweeps of 20 tones each, played by one prompt.
    EXPECT_EQ(host.tones().size(), 40u);
}

TEST_F(StartupNoticeTest, OnlyTheSpaceBarLeavesIt) {
    for (const KeyString& key :
         {ordinary_key(key_codes::kEscape), ordinary_key(key_codes::kCtrlC),
          ordinary_key(key_codes::kReturn), KeyString(" "), KeyString("x")}) {
        host.press_when_idle(key);
    }
    startup_notice(program);
    // Everything up to the space was read and passed over; nothing after it.
    EXPECT_EQ(host.keys_pending(), 1u);
}

TEST_F(StartupNoticeTest, WaitsOnWithoutTheSpaceBar) {
    host.press_when_idle(ordinary_key(key_codes::kEscape));
    EXPECT_THROW(startup_notice(program), platform::ScriptExhausted);
}

}  // namespace
}  // namespace driftbox
