/*
 * Runs two effects on a headless game and judges them by the tones, clock time and random draws
 * they leave behind. The sweep is checked tone by tone against a straight line between two given
 * frequencies. The burst is timed once at noon and once across midnight, then run from a known
 * random state, so that the count of draws reveals how many cells it painted and when it beeped.
 */
#include "play/random_cell_burst.h"
#include "present/sound_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "machine/timing.h"
#include "support/headless_program.h"

namespace driftbox {
namespace {

using test_support::HeadlessProgram;

// For a step p, first is 1000 - 100p and last lies 19 increments of 10p further on. A step of 3
// gives 700 and 700 + 19 * 30 = 1270.
struct SweepCase {
    int step;
    double first;
    double last;
};

class EffectsSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(EffectsSweep, TwentyShortTonesFrom1000Minus100PInStepsOf10P) {
    HeadlessProgram game;
    sound_sweep(game.program, GetParam().step);
    const auto& tones = game.host.tones();
    ASSERT_EQ(tones.size(), 20u);
    // Twenty tones have 19 gaps. The increments here are whole numbers, so the exact comparison
    // below holds in floating point.
    const double increment = (GetParam().last - GetParam().first) / 19;
    for (std::size_t k = 0; k < tones.size(); ++k) {
        EXPECT_EQ(tones[k].frequency, GetParam().first + increment * static_cast<double>(k)) << k;
        EXPECT_EQ(tones[k].length_ticks, 0.1);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectsSweep,
                         ::testing::Values(SweepCase{10, 0, 1900}, SweepCase{0, 1000, 1000},
                                           SweepCase{3, 700, 1270}, SweepCase{-3, 1300, 730},
                                           SweepCase{4, 600, 1360}, SweepCase{-4, 1400, 640}),
                         [](const auto& p) {
                             // Test names may not contain a minus sign, so it is spelled out.
                             const int step = p.param.step;
                             return (step < 0 ? "minus_" : "p_") + std::to_string(std::abs(step));
                         });

class EffectsBurst : public ::testing::TestWithParam<double> {};

// At 86399 s the clock falls back to 0 during the burst.
TEST_P(EffectsBurst, LastsTwoSecondsOfClockEvenAcrossMidnight) {
    HeadlessProgram game(GetParam());
    game.start_game();
    const double before = game.machine.clock_seconds();
    game.machine.set_text_colour(15);  // so the burst's first reading is not a repeat of ours
    const platform::Nanoseconds start = game.machine.now();
    // Bounds the run in case the burst never sees its two seconds pass.
    game.host.set_time_limit(start + 10 * platform::kNanosecondsPerSecond);

    random_cell_burst(game.program);

    game.machine.set_text_colour(15);
    const double after = game.machine.clock_seconds();
    const double elapsed = static_cast<double>(game.machine.now() - start) / 1e9;
    // The clock moves in ticks, so the true duration may be off by up to one tick either way.
    EXPECT_GE(elapsed, 2.0 - platform::kSecondsPerTick);
    EXPECT_LE(elapsed, 2.0 + platform::kSecondsPerTick);
    if (GetParam() > 86000) {
        EXPECT_LT(after, before);  // it did run across midnight
    } else {
        EXPECT_GE(after - before, 2.0);
        EXPECT_LT(after - before, 2.0 + platform::kSecondsPerTick);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectsBurst, ::testing::Values(12 * 3600.0, 86399.0),
                         [](const auto& p) {
                             return p.param > 86000 ? std::string("across_midnight")
                                                    : std::string("at_noon");
                         });

// Each cell takes a style, a column and a row; every 41st cell also a beep.
TEST(EffectsBurstCells, BeepsAfterEvery41stCellAndCoversTheWholeGridWallsIncluded) {
    HeadlessProgram game;
    game.start_game();
    constexpr std::uint32_t kState = 0x123456;
    // Set after start_game, so that draws_since counts only the burst's own draws.
    game.machine.set_random_state(kState);
    game.host.clear_tones();

    random_cell_burst(game.program);

    const auto& tones = game.host.tones();
    const int draws = game.draws_since(kState);
    const int beeps = static_cast<int>(tones.size());
    // A beep costs one draw and a cell three. After 41 cells and one beep there are 124 draws, and
    // (124 - 1) / 3 gives back 41.
    ASSERT_EQ((draws - beeps) % 3, 0);
    const int cells = (draws - beeps) / 3;
    EXPECT_EQ(beeps, cells / 41);
    // Must stop the test here, since tones[0] is read below.
    ASSERT_GT(beeps, 0);

    // The first beep's frequency is the 124th draw: 41 cells of three draws first.
    platform::RandomGenerator reference;
    reference.set_state(kState);
    for (int i = 0; i < 123; ++i) reference.unit();
    // A draw of 0.5 gives 600; draws from 0 up to just under 1 give 100 to 1099.
    EXPECT_EQ(tones[0].frequency, std::floor(reference.unit() * 1000) + 100);
    for (const auto& tone : tones) {
        EXPECT_GE(tone.frequency, 100);
        EXPECT_LE(tone.frequency, 1099);
        EXPECT_EQ(tone.length_ticks, 0.1);
    }

    const Program& program = game.program;
    // A cell still at 0 fails, so the random picks must have reached every empty cell by the end.
    for (int column = 1; column <= program.geometry.columns; ++column) {
        for (int row = 1; row <= program.geometry.rows; ++row) {
            const CellStyle value = cell_at(program, column, row);
            EXPECT_TRUE(value >= 1 && value <= 15) << column << "," << row << ": " << value;
        }
    }
}

}  // namespace
}  // namespace driftbox
