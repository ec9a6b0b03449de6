/*
 * Drives setup_control_keys and wait_for_space with scripted keys on a headless host, then checks
 * the drawn rows, the tones played and the keys left over. A key reaches the code in one of two
 * ways: press puts it in the buffer before the call, press_when_idle holds it back until the
 * screen waits for input. A wait that finds the script empty ends in ScriptExhausted, and that is
 * how a test proves a screen has not finished.
 */
#include "screens/control_keys_setup.h"
#include "screens/wait_for_space.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::screen_text;

const std::string kSpacePrompt = "                            Hit SPACE to continue..";

class ControlKeySetupTest : public ::testing::Test {
  protected:
    ControlKeySetupTest() { machine.set_screen_mode(12); }

    const platform::VgaDisplay& display() const { return machine.display(); }
    std::string row(int number) const { return screen_text(display(), number, 1, 80); }
    static std::string padded(const std::string& text) {
        // Text may be at most 80 characters long, because the unsigned subtraction would wrap
        // round for a longer one.
        return text + std::string(80 - text.size(), ' ');
    }

    // Members are built in declaration order: the machine takes the host and the program takes the
    // machine, so these three must not be reordered.
    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(ControlKeySetupTest, AsksForTheFiveKeysInOrderAndTakesAnyKey) {
    machine.set_text_cursor(10, 1);
    // Text on row 10 that must be gone at the end, which proves the screen was cleared before the
    // prompts.
    machine.print_text("old screen", true);
    // A marker value: the five answers must not leak into last_key.
    program.last_key = "q";
    const KeyString f5 = extended_key('?');
    for (const KeyString& key :
         {ordinary_key(key_codes::kEscape), KeyString(" "), f5, KeyString("a"), KeyString("a")}) {
        host.press_when_idle(key);
    }
    setup_control_keys(program);

    EXPECT_EQ(program.control_keys.rotate_key, ordinary_key(key_codes::kEscape));
    EXPECT_EQ(program.control_keys.drop_key, " ");
    EXPECT_EQ(program.control_keys.up_key, f5);
    EXPECT_EQ(program.control_keys.down_key, "a");
    EXPECT_EQ(program.control_keys.pause_key, "a");
    EXPECT_EQ(program.last_key, "q");

    EXPECT_EQ(row(1), padded("Hit key for ROTATE.."));
    EXPECT_EQ(row(2), padded("Hit key for DROP.."));
    EXPECT_EQ(row(3), padded("Hit key for UP.."));
    EXPECT_EQ(row(4), padded("Hit key for DOWN.."));
    EXPECT_EQ(row(5), padded("Hit key for PAUSE.."));
    EXPECT_EQ(test_support::text_colours(display(), 1, 1, 80), std::set<int>{10});
    // Cleared first, and no key is echoed.
    EXPECT_EQ(row(6), padded(""));
    EXPECT_EQ(row(10), padded(""));
}

TEST_F(ControlKeySetupTest, KeysTypedAheadAnswerThePromptsInTheOrderTyped) {
    // All five wait in the keyboard buffer before the first prompt appears.
    for (const char* key : {"1", "2", "3", "4", "5"}) host.press(key, 0);
    // One key more than the prompts need. It must still be in the buffer afterwards, so exactly
    // five were read.
    host.press("6", 0);
    setup_control_keys(program);
    EXPECT_EQ(program.control_keys.rotate_key, "1");
    EXPECT_EQ(program.control_keys.drop_key, "2");
    EXPECT_EQ(program.control_keys.up_key, "3");
    EXPECT_EQ(program.control_keys.down_key, "4");
    EXPECT_EQ(program.control_keys.pause_key, "5");
    EXPECT_EQ(machine.read_key(), "6");
}

TEST_F(ControlKeySetupTest, WaitForSpacePromptsWithoutLineEndAndSweepsTwice) {
    machine.set_text_cursor(1, 1);
    machine.print_text("top row", false);
    // Row 30 is the last text row in mode 12, so a line end after the prompt would scroll "top
    // row" off row 1.
    machine.set_text_cursor(30, 1);
    machine.set_text_colour(7);
    host.press_when_idle(" ");
    wait_for_space(program);

    ASSERT_EQ(kSpacePrompt.size(), 51u);
    EXPECT_EQ(row(30), padded(kSpacePrompt));
    EXPECT_EQ(test_support::text_colours(display(), 30, 1, 80), std::set<int>{7});
    // Nothing scrolled.
    EXPECT_EQ(row(1), padded("top row"));
    EXPECT_EQ(machine.display().cursor_row(), 30);

    std::vector<double> expected;
    for (int sweep = 0; sweep < 2; ++sweep) {
        // Each sweep rises from 0 to 1900 in steps of 100, so two sweeps make 40 tones.
        for (int k = 0; k < 20; ++k) expected.push_back(100.0 * k);
    }
    std::vector<double> played;
    for (const platform::Tone& tone : host.tones()) played.push_back(tone.frequency);
    EXPECT_EQ(played, expected);
}

TEST_F(ControlKeySetupTest, WaitForSpaceEndsOnlyOnSpace) {
    for (const KeyString& key :
         {ordinary_key(key_codes::kReturn), ordinary_key(key_codes::kEscape),
          ordinary_key(key_codes::kCtrlC), extended_key(key_codes::kF1), KeyString("x")}) {
        host.press_when_idle(key);
    }
    EXPECT_THROW(wait_for_space(program), platform::ScriptExhausted);
}

TEST_F(ControlKeySetupTest, WaitForSpaceTakesASpaceTypedDuringTheSweepsAndNoMore) {
    // The x is read and dropped, the space ends the wait, and the z has to stay for the next
    // reader.
    host.press("x", 0);
    host.press(" ", 0);
    host.press("z", 0);
    wait_for_space(program);
    EXPECT_EQ(machine.read_key(), "z");
}

}  // namespace
}  // namespace driftbox
