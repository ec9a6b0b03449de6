#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "state/program.h"
#include "support/screen_text.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;
using test_support::screen_text;

const KeyString kSpace = " ";
const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kCtrlC = ordinary_key(key_codes::kCtrlC);
constexpr Nanoseconds kSecond = 1'000'000'000;

// A headless host that can step into a running game: the test's hook runs at
// every read of the machine while the game screen is shown.
class WatchingHost : public platform::HeadlessHost {
  public:
    std::function<void(const platform::VgaDisplay&)> during_game;
    std::function<void()> while_waiting;  // the program waits for a key
    void deliver_events(Nanoseconds now, bool reads_keys, const platform::VgaDisplay& display,
                        platform::KeyInbox& keys) override {
        HeadlessHost::deliver_events(now, reads_keys, display, keys);
        if (during_game && display.mode().number == 13) during_game(display);
    }
    void wait_until(Nanoseconds deadline, bool wake_on_key, const platform::VgaDisplay& display,
                    platform::KeyInbox& keys) override {
        if (wake_on_key && while_waiting) while_waiting();
        HeadlessHost::wait_until(deadline, wake_on_key, display, keys);
    }
};

struct ProgramRun {
    WatchingHost host;
    platform::Machine machine{host};
    Program program{machine};

    // Runs the whole program; returns the exit code, or -1 when the run ended
    // waiting for a key the script did not have.
    int run() {
        try {
            run_program(program);
        } catch (const platform::ProgramExit& exit) {
            return exit.code;
        } catch (const platform::ScriptExhausted&) {
            return -1;
        }
        ADD_FAILURE() << "run_program returned";
        return -2;
    }
    std::string text(int row, int column, int length) {
        return screen_text(machine.display(), row, column, length);
    }
    bool showing_title() {
        return machine.display().mode().number == 12 &&
               text(26, 27, 29) == "Hit SPACE to play, ESC to end";
    }
    std::string score_row() {
        std::string row = text(1, 25, 40);
        return row.substr(0, row.find_last_not_of(' ') + 1);
    }
};

constexpr std::size_t kSpacePromptTones = 40;  // two sweeps of 20
constexpr std::size_t kTitleTones = 4;

TEST(StartUp, OnlySpaceLeavesTheNotice) {
    ProgramRun r;
    r.host.type_when_idle("x\r");
    r.host.press_when_idle(kEscape);
    r.host.press_when_idle(kCtrlC);
    EXPECT_EQ(r.run(), -1);
    EXPECT_EQ(r.text(11, 1, 58), "  PLEASE NOTE - VGA graphics are needed to run this game..");
    EXPECT_EQ(r.host.tones().size(), kSpacePromptTones);
}

TEST(StartUp, TheFirstTitleScreenShowsNoScoreAndTheDefaults) {
    ProgramRun r;
    r.host.press_when_idle(kSpace);
    EXPECT_EQ(r.run(), -1);
    ASSERT_TRUE(r.showing_title());
    EXPECT_EQ(r.score_row(), "Score: 0      High Score: 0");
    EXPECT_EQ(r.program.object_size(), 14);
    EXPECT_EQ(r.program.geometry.columns, 22);
    EXPECT_EQ(r.program.geometry.rows, 13);
    EXPECT_EQ(r.program.settings.rogue_pieces, 1);
    EXPECT_EQ(r.program.control_keys.drop_key, extended_key(key_codes::kRight));
    EXPECT_EQ(r.program.control_keys.pause_key, ordinary_key(key_codes::kReturn));
    // The retrace of the emulated display is seen at once.
    EXPECT_EQ(r.program.pacing.pace_by_retrace, 1);
    EXPECT_LT(r.machine.now(), 10 * kSecond);
}

TEST(MainLoop, EscapeOnTheFirstTitleGoesStraightToTheAdvertAndEndsWithCodeZero) {
    ProgramRun r;
    r.host.press_when_idle(kSpace);   // notice
    r.host.press_when_idle(kEscape);  // title
    r.host.press_when_idle(kSpace);   // advert, page 1
    r.host.press_when_idle(kSpace);   // advert, page 2
    EXPECT_EQ(r.run(), 0);
    // The notice, the title's four tones and the advert's two prompts: no game.
    EXPECT_EQ(r.host.tones().size(), kSpacePromptTones + kTitleTones + 2 * kSpacePromptTones);
    EXPECT_EQ(r.text(30, 29, 23), "Hit SPACE to continue..");
}

TEST(MainLoop, CtrlCOnTheTitleEndsAtOnceWithoutTheAdvert) {
    ProgramRun r;
    r.host.press_when_idle(kSpace);
    r.host.press_when_idle(kCtrlC);
    EXPECT_EQ(r.run(), 0);
    EXPECT_TRUE(r.showing_title());
    EXPECT_EQ(r.host.tones().size(), kSpacePromptTones + kTitleTones);
}

TEST(MainLoop, EscapeInPlayReturnsToATitleThatWaitsForANewKey) {
    ProgramRun r;
    r.host.press_when_idle(kSpace);
    r.host.press_when_idle(kSpace);
    r.host.press(kEscape, 2 * kSecond);  // while the first piece drifts
    EXPECT_EQ(r.run(), -1);
    EXPECT_TRUE(r.showing_title());
    EXPECT_EQ(r.score_row(), "Score: 0      High Score: 0");
}

TEST(MainLoop, TheBestScoreKeepsTheHighestGameAndTheScoreResetsOnlyWhenPlayStarts) {
    ProgramRun r;
    // Points are put in from outside, as lines would score them.
    const Score points[] = {120, 50, 120};
    int game = 0;
    bool scored = false;
    r.host.during_game = [&](const platform::VgaDisplay&) {
        if (!scored) {
            // Play starts from 0 whatever the last game scored.
            EXPECT_EQ(r.program.score, 0);
            r.program.score = points[game];
            scored = true;
        }
    };
    std::vector<std::string> title_rows;
    r.host.while_waiting = [&] {
        if (!r.showing_title()) return;
        title_rows.push_back(r.score_row());
        if (title_rows.size() > 1) {
            ++game;
            scored = false;
        }
    };
    r.host.press_when_idle(kSpace);  // notice
    for (int i = 0; i < 3; ++i) {
        r.host.press_when_idle(kSpace);
        r.host.press(kEscape, kSecond);
    }
    EXPECT_EQ(r.run(), -1);
    const std::vector<std::string> expected = {
        "Score: 0      High Score: 0",
        "Score: 120      High Score: 120",
        "Score: 50      High Score: 120",
        "Score: 120      High Score: 120",
    };
    EXPECT_EQ(title_rows, expected);
}

TEST(MainLoop, SettingsChosenOnTheTitleHoldForEveryLaterGame) {
    ProgramRun r;
    std::vector<int> columns_in_play;
    r.host.during_game = [&](const platform::VgaDisplay&) {
        if (columns_in_play.empty() || columns_in_play.back() != r.program.geometry.columns) {
            columns_in_play.push_back(r.program.geometry.columns);
        }
    };
    r.host.press_when_idle(kSpace);
    r.host.type_when_idle("+");
    r.host.press_when_idle(extended_key(key_codes::kF1));
    r.host.press_when_idle(kSpace);
    r.host.press(kEscape, kSecond);
    r.host.press_when_idle(kSpace);
    r.host.press(kEscape, kSecond);
    EXPECT_EQ(r.run(), -1);
    EXPECT_EQ(columns_in_play, std::vector<int>{21});  // size 15 in both games
    EXPECT_EQ(r.program.object_size(), 15);
    EXPECT_EQ(r.program.settings.rogue_pieces, 0);
    EXPECT_EQ(r.text(28, 17, 47), "Object size: 15  (+/-)    Rogue pieces OFF (F1)");
    // The walls of the last game were drawn at 15 pixels a cell.
    EXPECT_EQ(r.program.geometry.rows, 12);
}

}  // namespace
}  // namespace driftbox
