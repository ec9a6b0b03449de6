#include "present/pacing.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/timing.h"
#include "play/falling_piece.h"
#include "present/clock_span.h"
#include "support/headless_program.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;
using test_support::HeadlessProgram;

// 449 lines of 32e6 / 1007 ns in the 320x200 mode.
constexpr double kMode13FrameNs = 449 * 32e6 / 1007;

TEST(FramePacingClock, SpanOfTwoReadingsCountsAReadingBelowTheStartAsTheNextDay) {
    EXPECT_DOUBLE_EQ(clock_seconds_between(100.0, 103.5), 3.5);
    EXPECT_DOUBLE_EQ(clock_seconds_between(100.0, 100.0), 0.0);
    EXPECT_DOUBLE_EQ(clock_seconds_between(platform::kSecondsPerDay - 1.0, 0.5), 1.5);
}

TEST(FramePacingProbe, FindsTheEmulatedRetraceWithinOneRefresh) {
    HeadlessProgram game;
    game.machine.set_screen_mode(12);
    const Nanoseconds start = game.machine.now();
    probe_retrace(game.program);
    EXPECT_EQ(game.program.pacing.pace_by_retrace, 1);
    EXPECT_LE(static_cast<double>(game.machine.now() - start), 1e9 / 59.9);
}

class FramePacingDeadRetrace : public ::testing::TestWithParam<double> {};

// At 86399 s the clock falls back to 0 during the probe.
TEST_P(FramePacingDeadRetrace, ProbeGivesUpAfterThreeSecondsOfClock) {
    HeadlessProgram game(GetParam(), platform::MachineOptions{.retrace_visible = false});
    game.host.set_time_limit(10 * platform::kNanosecondsPerSecond);
    probe_retrace(game.program);
    EXPECT_EQ(game.program.pacing.pace_by_retrace, 0);
    const double elapsed = static_cast<double>(game.machine.now()) / 1e9;
    EXPECT_GE(elapsed, 3.0 - platform::kSecondsPerTick);
    EXPECT_LE(elapsed, 3.0 + platform::kSecondsPerTick);
}

INSTANTIATE_TEST_SUITE_P(FramePacing, FramePacingDeadRetrace,
                         ::testing::Values(12 * 3600.0, 86399.0), [](const auto& p) {
                             return p.param > 86000 ? std::string("across_midnight")
                                                    : std::string("at_noon");
                         });

// A repeated reading lets the machine sleep to the next edge; anything done
// in between makes it a fresh look.
bool in_retrace_now(HeadlessProgram& game) {
    game.machine.set_text_colour(15);
    return (game.machine.read_display_status() & 0x08) != 0;
}

TEST(FramePacingRetrace, AFrameEndsAtTheStartOfARetraceAndOneUnderWayDoesNotCount) {
    HeadlessProgram game;
    game.machine.set_screen_mode(13);
    game.program.pacing.pace_by_retrace = 1;
    wait_frames(game.program, 1);  // now at the start of a retrace
    ASSERT_TRUE(in_retrace_now(game));
    game.machine.set_text_colour(15);  // the wait's first reading is a fresh one

    const Nanoseconds start = game.machine.now();
    wait_frames(game.program, 2);
    EXPECT_NEAR(static_cast<double>(game.machine.now() - start), 2 * kMode13FrameNs, 100.0);
    EXPECT_TRUE(in_retrace_now(game));
}

TEST(FramePacingRetrace, NoFramesTakeNoTimeAndNoDraws) {
    for (const std::int16_t by_retrace : {std::int16_t{1}, std::int16_t{0}}) {
        HeadlessProgram game;
        game.machine.set_screen_mode(13);
        game.program.pacing.pace_by_retrace = by_retrace;
        const std::uint32_t state = game.machine.random().state();
        const Nanoseconds start = game.machine.now();
        wait_frames(game.program, 0);
        wait_frames(game.program, -1);
        EXPECT_EQ(game.machine.now(), start);
        EXPECT_EQ(game.draws_since(state), 0);
    }
}

struct BusyCase {
    std::int16_t rounds;
    int frames;
    int draws;
};

class FramePacingBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(FramePacingBusy, EachFrameDrawsBusyWaitRoundsRandomNumbers) {
    HeadlessProgram game(12 * 3600.0, platform::MachineOptions{.retrace_visible = false});
    game.program.pacing.pace_by_retrace = 0;
    game.program.pacing.busy_wait_rounds = GetParam().rounds;
    const std::uint32_t state = game.machine.random().state();
    wait_frames(game.program, GetParam().frames);
    EXPECT_EQ(game.draws_since(state), GetParam().draws);
}

INSTANTIATE_TEST_SUITE_P(FramePacing, FramePacingBusy,
                         ::testing::Values(BusyCase{1000, 1, 1000}, BusyCase{1000, 2, 2000},
                                           BusyCase{7, 3, 21}));

// The busy work stands in for the retrace: a frame of it lasts about as long
// as a frame of the game's mode, and a steerable piece keeps its pace.
TEST(FramePacingBusyCost, TheDefaultBusyWorkOfAFrameLastsAboutOneFrameOfTheGameMode) {
    HeadlessProgram game(12 * 3600.0, platform::MachineOptions{.retrace_visible = false});
    game.program.pacing.pace_by_retrace = 0;
    game.machine.clock_seconds();
    const Nanoseconds start = game.machine.now();
    wait_frames(game.program, 3);
    game.machine.clock_seconds();  // the busy work's time is counted at the next reading
    const double frames = static_cast<double>(game.machine.now() - start) / kMode13FrameNs;
    EXPECT_NEAR(frames, 3.0, 0.01);
}

// A standing bar from column 3 against a wall in column 4: 14 pixel steps of
// two frames each, whichever way the frames are counted.
TEST(FramePacingBusyCost, ASteerablePieceStepLastsAboutTwoFramesPacedEitherWay) {
    for (const bool by_retrace : {true, false}) {
        HeadlessProgram game(12 * 3600.0, platform::MachineOptions{.retrace_visible = by_retrace});
        game.start_game();
        Program& program = game.program;
        program.settings.rogue_pieces = 0;
        program.pacing.pace_by_retrace = by_retrace ? 1 : 0;
        FallingPiece& piece = program.piece;
        piece.shape = 3;
        piece.rotation_offset = 4;
        piece.first_index = 16 * 3 + 4;
        piece.last_index = piece.first_index + 3;
        piece.column = 3;
        piece.row = 5;
        piece.style = 5;
        for (int row = 2; row <= program.geometry.rows - 1; ++row) put_cell(program, 4, row, 9);
        game.machine.clock_seconds();
        const Nanoseconds start = game.machine.now();
        ASSERT_TRUE(run_falling_piece(program));
        game.machine.clock_seconds();
        const double frames_a_step =
            static_cast<double>(game.machine.now() - start) / kMode13FrameNs / 14;
        // Without the retrace the drawing of each step (about 0.8 ms) comes on top.
        EXPECT_GE(frames_a_step, 1.9) << by_retrace;
        EXPECT_LE(frames_a_step, 2.1) << by_retrace;
    }
}

// r * 10 rounded to the nearest: 0 below 0.05 and 10 from 0.95 on, so a
// thousand draws reach both ends of the scratch array.
TEST(FramePacingBusyScratch, ThousandRoundsTouchEveryScratchEntryBothEndsIncluded) {
    HeadlessProgram game;
    game.program.pacing.pace_by_retrace = 0;
    wait_frames(game.program, 1);
    for (std::size_t i = 0; i < game.program.pacing.pacing_scratch.size(); ++i) {
        EXPECT_EQ(game.program.pacing.pacing_scratch[i], 1) << i;
    }
}

}  // namespace
}  // namespace driftbox
