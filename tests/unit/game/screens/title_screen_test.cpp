/*
 * Plays scripted keys into title_screen and checks the drawn page, the greeting tones and the
 * settings the keys change. Most tests go through run, which queues the keys and calls the screen
 * once; Esc or space ends it and is left in last_key, while Ctrl+C throws ProgramExit. Program and
 * host live for the whole test, so a second run starts from the settings the first one left. The
 * status line on row 28 serves as the visible proof of size and rogue changes.
 */
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/program_exit.h"
#include "present/frames.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using test_support::screen_text;
using test_support::text_colours;

const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kF1 = extended_key(key_codes::kF1);
const KeyString kF2 = extended_key(key_codes::kF2);

// The text as it stands from column 1. Each line begins with at least two blanks, which is where
// the frame covers columns 1 and 2.
const std::array<std::string, 15> kHelpLines = {
    "        DRIFTBOX is one step beyond TUMBLO! The object of the game is to",
    "      form complete lines of pieces on the 'floor', without any gaps. ",
    "      When you do this, the line is taken out and the pieces 'collapse'",
    "      to the right 1 line, and your score is incremented. If you fill",
    "      up the chamber, you lose the game, so it is important to keep making",
    "      lines. As the game progresses, the game gets faster, and you will",
    "      get ROGUE pieces which can not be stopped! Note that DRIFTBOX drops",
    "      pieces left-to-right, to make full use of the screen.",
    "        Use the CURSOR UP/DOWN keys to position the piece, the SPACE BAR",
    "      to rotate it, and the CURSOR RIGHT to drop it fast. Hit ESC to ",
    "      abort the game. Hit RETURN to PAUSE the game. You can select the",
    "      piece size NOW with the +/- keys. You can disable ROGUE pieces with",
    "      F1 now, or set up your own control keys with F2.",
    "      If you hit S, you can get a cheat mode, which allows you to",
    "      select a shape of your choice - select 0-5.",
};
const std::string kPrompt = "                          Hit SPACE to play, ESC to end";

class TitleScreenTest : public ::testing::Test {
  protected:
    const platform::VgaDisplay& display() const { return machine.display(); }

    // Columns 3 to 78 of a row: the part the frame leaves free.
    std::string inside(int row) const { return screen_text(display(), row, 3, 76); }
    static std::string padded_inside(const std::string& line) {
        // Drops columns 1 and 2, which lie under the frame, and fills up to column 78. A line must
        // have from 2 to 78 characters: a shorter one makes substr throw, a longer one makes the
        // padding length wrap round.
        std::string text = line.substr(2);
        return text + std::string(76 - text.size(), ' ');
    }

    // Runs the screen on the given keys, each typed when the screen waits.
    void run(const std::vector<KeyString>& keys) {
        // The list has to end with a key that leaves the screen, or the call cannot return
        // normally.
        for (const KeyString& key : keys) host.press_when_idle(key);
        title_screen(program);
    }

    std::vector<double> tone_frequencies() const {
        std::vector<double> frequencies;
        for (const platform::Tone& tone : host.tones()) frequencies.push_back(tone.frequency);
        return frequencies;
    }

    // Reads the full 47 columns, so with a one-digit size the result ends in a blank.
    std::string status_line() const { return screen_text(display(), 28, 17, 47); }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};
};

TEST_F(TitleScreenTest, ShowsScoresCaptionNoticeHelpPromptAndStatusInTheirColours) {
    program.score = 120;
    program.high_score = 450;
    run({kEscape});

    EXPECT_EQ(display().mode().number, 12);
    // The score text is 32 characters long, and 24 blanks on each side fill the 80 columns.
    EXPECT_EQ(screen_text(display(), 1, 1, 80),
              std::string(24, ' ') + "Score: 120      High Score: 450 " + std::string(24, ' '));
    EXPECT_EQ(text_colours(display(), 1, 1, 80), std::set<int>{6});

    EXPECT_EQ(screen_text(display(), 5, 31, 17), " D R I F T B O X ");
    EXPECT_EQ(text_colours(display(), 5, 31, 47), std::set<int>{14});

    // The maker's notice: some text on row 8, clear of the frame.
    EXPECT_NE(inside(8), std::string(76, ' '));
    EXPECT_EQ(text_colours(display(), 8, 3, 78), std::set<int>{5});

    EXPECT_EQ(inside(9), std::string(76, ' '));
    for (int i = 0; i < 15; ++i) {
        const int row = 10 + i;
        EXPECT_EQ(inside(row), padded_inside(kHelpLines[static_cast<std::size_t>(i)]))
            << "row " << row;
        EXPECT_EQ(text_colours(display(), row, 3, 78), std::set<int>{10}) << "row " << row;
    }
    EXPECT_EQ(inside(25), std::string(76, ' '));
    EXPECT_EQ(inside(26), padded_inside(kPrompt));
    EXPECT_EQ(text_colours(display(), 26, 3, 78), std::set<int>{7});
    EXPECT_EQ(inside(27), std::string(76, ' '));
    // A new program starts with size 14 and rogue pieces on; several tests below count from these
    // values.
    EXPECT_EQ(status_line(), "Object size: 14  (+/-)    Rogue pieces ON  (F1)");
    EXPECT_EQ(text_colours(display(), 28, 17, 63), std::set<int>{11});
}

TEST_F(TitleScreenTest, DoubleFrameIsDrawnLastAndNoTextLiesUnderIt) {
    run({kEscape});

    // The same frame alone on a blank screen.
    platform::HeadlessHost other_host;
    platform::Machine other_machine{other_host};
    Program other{other_machine};
    // The second machine needs the same mode before the frame is drawn, so that the two displays
    // can be compared pixel by pixel.
    other_machine.set_screen_mode(12);
    draw_bevel_frame(other, 1, 17, 639, 479, true);

    // Text columns 1-2 and 79-80 of rows 2 to 30, and row 30 whole.
    int differing = 0;
    // Starts at pixel row 16 because row 1 holds the scores above the frame.
    for (int y = 16; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool band = x < 16 || x >= 624 || y >= 464;
            // Counting the differences gives one failed check instead of one for each wrong pixel.
            if (band && display().pixel(x, y) != other_machine.display().pixel(x, y)) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
    // Two blank screens would also match, so these samples prove that a frame is there. Offsets 2
    // and 7 from the outer corner both show 15, and offsets 0 and 9 both show 8, as two nested
    // bands of five lines do.
    EXPECT_EQ(display().pixel(1, 17), 8);
    EXPECT_EQ(display().pixel(3, 19), 15);
    EXPECT_EQ(display().pixel(8, 24), 15);
    EXPECT_EQ(display().pixel(639 - 9, 479 - 9), 8);
}

TEST_F(TitleScreenTest, GreetsWithFourOneTickTones) {
    run({kEscape});
    EXPECT_EQ(tone_frequencies(), (std::vector<double>{500, 1000, 500, 1000}));
    for (const platform::Tone& tone : host.tones()) EXPECT_EQ(tone.length_ticks, 1.0);
}

TEST_F(TitleScreenTest, LeavesWithEscOrSpaceInLastKey) {
    run({kEscape});
    EXPECT_EQ(program.last_key, kEscape);
    // The second run must replace the Esc that the first one left in last_key.
    run({" "});
    EXPECT_EQ(program.last_key, " ");
}

TEST_F(TitleScreenTest, SpaceStartsPlayEvenWhenRotationMovedToAnotherKey) {
    program.control_keys.rotate_key = "r";
    // The r now means rotation in play, but here it must neither start the game nor leave the
    // screen. An empty queue shows that both keys were read.
    run({"r", " "});
    EXPECT_EQ(program.last_key, " ");
    EXPECT_EQ(host.keys_pending(), 0u);
}

TEST_F(TitleScreenTest, CtrlCEndsTheProgramAtOnce) {
    host.press_when_idle(ordinary_key(key_codes::kCtrlC));
    host.press_when_idle(kEscape);
    EXPECT_THROW(title_screen(program), platform::ProgramExit);
    // The Esc is still queued, so the program ended on Ctrl+C without reading further.
    EXPECT_EQ(host.keys_pending(), 1u);
}

TEST_F(TitleScreenTest, ObjectSizeStaysWithin8And20) {
    // Six steps lead from 14 to 20, and the seventh must change nothing.
    run({"+", "+", "+", "+", "+", "+", "+", kEscape});
    EXPECT_EQ(program.object_size(), 20);
    EXPECT_EQ(program.geometry.columns, 16);
    EXPECT_EQ(status_line(), "Object size: 20  (+/-)    Rogue pieces ON  (F1)");

    // Starts from the 20 left by the first run: twelve steps reach 8 and the thirteenth must
    // change nothing.
    run({"-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", "-", kEscape});
    EXPECT_EQ(program.object_size(), 8);
    EXPECT_EQ(program.geometry.columns, 40);
    EXPECT_EQ(program.geometry.rows, 24);
    EXPECT_EQ(status_line(), "Object size: 8  (+/-)    Rogue pieces ON  (F1) ");
}

TEST_F(TitleScreenTest, SizeChangesShowAtOnceWithoutStrayCharacters) {
    program.object_size() = 10;
    run({"-", kEscape});
    EXPECT_EQ(program.object_size(), 9);
    EXPECT_EQ(program.geometry.rows, 21);
    // Reads the row between the frame sides. The 16 closing blanks include column 63, where the
    // bracket stood while the size was 10.
    EXPECT_EQ(screen_text(display(), 28, 3, 76),
              std::string(14, ' ') + "Object size: 9  (+/-)    Rogue pieces ON  (F1)" +
                  std::string(16, ' '));
}

TEST_F(TitleScreenTest, EqualsAndUnderscoreDoNothing) {
    // On a US keyboard = and _ share their keys with + and -, so this shows that the typed
    // character counts and not the key.
    run({"=", "_", extended_key(key_codes::kF12), kEscape});
    EXPECT_EQ(program.object_size(), 14);
    EXPECT_EQ(program.settings.rogue_pieces, 1);
    EXPECT_EQ(program.last_key, kEscape);
    EXPECT_EQ(status_line(), "Object size: 14  (+/-)    Rogue pieces ON  (F1)");
}

TEST_F(TitleScreenTest, F1FlipsRoguePiecesEachTime) {
    struct Case {
        int presses;
        int rogue;
        std::string shown;
    };
    const Case cases[] = {{1, 0, "OFF"}, {2, 1, "ON "}, {3, 0, "OFF"}};
    for (const Case& c : cases) {
        // Each case starts with the switch on, so an odd number of presses must end with it off.
        program.settings.rogue_pieces = 1;
        std::vector<KeyString> keys(static_cast<std::size_t>(c.presses), kF1);
        keys.push_back(kEscape);
        run(keys);
        EXPECT_EQ(program.settings.rogue_pieces, c.rogue) << c.presses;
        // With a two-digit size, 39 characters come before ON or OFF.
        EXPECT_EQ(status_line().substr(39, 3), c.shown) << c.presses;
    }
}

TEST_F(TitleScreenTest, F2SetsUpKeysThenRebuildsTheWholeScreenKeepingSettings) {
    program.score = 30;
    program.high_score = 70;
    // F2 hands the next five keys to the key setup, in the order rotate, drop, up, down, pause.
    // The Esc comes after them and therefore reaches the rebuilt title screen.
    run({"+", kF1, kF2, "a", "b", "c", "d", "e", kEscape});

    EXPECT_EQ(program.control_keys.rotate_key, "a");
    EXPECT_EQ(program.control_keys.drop_key, "b");
    EXPECT_EQ(program.control_keys.up_key, "c");
    EXPECT_EQ(program.control_keys.down_key, "d");
    EXPECT_EQ(program.control_keys.pause_key, "e");
    EXPECT_EQ(program.object_size(), 15);
    EXPECT_EQ(program.settings.rogue_pieces, 0);
    EXPECT_EQ(program.score, 30);
    EXPECT_EQ(program.high_score, 70);

    // The greeting is heard twice, once for each time the screen is built.
    EXPECT_EQ(tone_frequencies(),
              (std::vector<double>{500, 1000, 500, 1000, 500, 1000, 500, 1000}));
    // The key prompts are gone under the rebuilt screen.
    EXPECT_EQ(screen_text(display(), 1, 25, 30), "Score: 30      High Score: 70 ");
    EXPECT_EQ(inside(10), padded_inside(kHelpLines[0]));
    EXPECT_EQ(status_line(), "Object size: 15  (+/-)    Rogue pieces OFF (F1)");
}

}  // namespace
}  // namespace driftbox
