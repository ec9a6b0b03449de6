// The keyboard under stress, on the whole program: a thousand keys at once
// fill the fifteen-key buffer and the rest are dropped, and a key held down
// in a game repeats like a typed key and moves the piece each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_buffer.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "play/chamber_grid.h"
#include "state/program.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kMs = 1'000'000;
constexpr int kFlood = 1000;

const KeyString kSpace = ordinary_key(key_codes::kSpace);
const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kUp = extended_key(key_codes::kUp);
const KeyString kDown = extended_key(key_codes::kDown);
const KeyString kDrop = extended_key(key_codes::kRight);

enum class Ending { kProgramEnded, kWaitingForKeys };

// The whole program from start-up, on keys typed at set times. Every screen
// waits long before its key comes: the notice at 1 s, the title screen at 2 s.
class ScriptedRun {
  public:
    // Scripted delays count from the key before, so the script keeps its own
    // clock to place keys at absolute times.
    void press_at(Nanoseconds at, const KeyString& key) {
        host.press(key, at - scripted_until);
        scripted_until = at;
    }

    void flood_at(Nanoseconds at, const KeyString& first_keys, int first_count,
                  const KeyString& rest) {
        for (int i = 0; i < kFlood; ++i) press_at(at, i < first_count ? first_keys : rest);
    }

    void start_a_game() {
        press_at(1000 * kMs, kSpace);  // the notice
        press_at(2000 * kMs, kSpace);  // the title screen
    }

    Ending run() {
        try {
            run_program(program);
        } catch (const platform::ProgramExit& exit) {
            EXPECT_EQ(exit.code, 0);
            return Ending::kProgramEnded;
        } catch (const platform::ScriptExhausted&) {
            return Ending::kWaitingForKeys;
        }
        ADD_FAILURE() << "run_program returned";
        return Ending::kProgramEnded;
    }

    // The highest and lowest inner rows holding a landed cell.
    std::pair<int, int> filled_rows() const {
        int top = 0;
        int bottom = 0;
        for (int row = 2; row <= program.geometry.rows - 1; ++row) {
            for (int column = 2; column <= program.geometry.columns - 1; ++column) {
                if (cell_at(program, column, row) == 0) continue;
                if (top == 0) top = row;
                bottom = row;
            }
        }
        return {top, bottom};
    }

    platform::HeadlessHost host;
    platform::Machine machine{host};
    Program program{machine};

  private:
    Nanoseconds scripted_until = 0;
};

TEST(KeyFlood, OnTheTitleScreenOnlyTheFirstFifteenKeysAreTaken) {
    ScriptedRun r;
    r.press_at(1000 * kMs, kSpace);
    // Fifteen keys the screen ignores fill the buffer; had any "+" got in, the
    // object size would have grown.
    r.flood_at(2000 * kMs, "q", 15, "+");
    r.press_at(3000 * kMs, kEscape);
    r.press_at(4000 * kMs, kSpace);  // advert page 1
    r.press_at(5000 * kMs, kSpace);  // advert page 2

    EXPECT_EQ(r.run(), Ending::kProgramEnded);
    EXPECT_EQ(r.machine.keys().dropped(), static_cast<std::size_t>(kFlood - 15));
    EXPECT_EQ(r.program.object_size(), 14);
    // Each key after the flood was answered at once: the advert's last SPACE
    // came at 5 s and the program ended right after it.
    EXPECT_LT(r.machine.now(), 5100 * kMs);
}

TEST(KeyFlood, DuringPlayFifteenKeysAreTakenOneAStepAndTheRestDropped) {
    ScriptedRun r;
    r.start_a_game();
    // Fifteen cursor-down keys, far more than the chamber has rows: the piece
    // ends on the bottom wall. The rest of the flood would rotate it if kept.
    r.flood_at(2500 * kMs, kDown, 15, kSpace);
    r.press_at(3500 * kMs, kDrop);
    r.press_at(4500 * kMs, kEscape);  // the next piece: the game ends

    EXPECT_EQ(r.run(), Ending::kWaitingForKeys);
    EXPECT_EQ(r.machine.keys().dropped(), static_cast<std::size_t>(kFlood - 15));
    EXPECT_EQ(r.filled_rows().second, r.program.geometry.rows - 1);
    // Back on the title screen, waiting, soon after the ESC.
    EXPECT_EQ(r.machine.display().mode().number, 12);
    EXPECT_LT(r.machine.now(), 5500 * kMs);
}

struct HeldKeyCase {
    const char* name;
    KeyString key;
    bool towards_bottom;
};

// The keyboard repeats a held key after half a second, about 30 times a
// second; a steerable piece reads a key every step of 2 frames (about 35
// a second), so it takes every repeat and moves on each one.
TEST(KeyFlood, AHeldCursorKeyRepeatsAndThePieceFollowsItToTheWall) {
    const HeldKeyCase cases[] = {{"held down", kDown, true}, {"held up", kUp, false}};
    for (const HeldKeyCase& held : cases) {
        SCOPED_TRACE(held.name);
        ScriptedRun r;
        r.start_a_game();
        Nanoseconds at = 2500 * kMs;
        r.press_at(at, held.key);
        at += 500 * kMs;
        for (int repeat = 0; repeat < 20; ++repeat, at += 33 * kMs) r.press_at(at, held.key);
        r.press_at(at + 200 * kMs, kDrop);
        r.press_at(at + 1200 * kMs, kEscape);

        EXPECT_EQ(r.run(), Ending::kWaitingForKeys);
        EXPECT_EQ(r.machine.keys().dropped(), 0u);
        const auto [top, bottom] = r.filled_rows();
        if (held.towards_bottom) {
            EXPECT_EQ(bottom, r.program.geometry.rows - 1);
        } else {
            EXPECT_EQ(top, 2);
        }
    }
}

}  // namespace
}  // namespace driftbox
