// The machine sleeps through polls that cannot see anything new. Its twin
// never does: it answers every read at its own time and lets a little time
// pass between the reads of a loop. The same story, played on both, must come
// out the same: tones, generator, grid and screen at every landing, at every
// return to the title screen and at the end.
//
// The twin sees a change up to one pass of the polling loop after it came,
// and the longest pass (the retrace probe's) reads two kinds, so its times
// may lag by up to two steps; tones and landings are compared within that,
// everything else exactly. The twin replays the keys the sleeping machine's
// story typed at the times it typed them, so its lag never moves a key.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine/timing.h"
#include "support/twin_story.h"

namespace driftbox {
namespace {

using platform::MachineOptions;
using platform::Nanoseconds;
using test_support::StoryRecord;

// Fine enough for the 64 us retrace pulse, coarse enough to poll the story's
// 20 seconds in about a second.
constexpr Nanoseconds kTwinStep = 4'000;
constexpr Nanoseconds kTwinLag = 2 * kTwinStep + 100;

void expect_story_covered(const StoryRecord& run) {
    EXPECT_GT(run.lines, 0);
    EXPECT_GE(run.rogue_pieces, 1);
    EXPECT_EQ(run.pauses, 1);
    EXPECT_EQ(run.shape_prompts, 1);
    EXPECT_EQ(run.games_over, 1);
    EXPECT_EQ(run.titles.size(), 2u);
    EXPECT_TRUE(run.ended_by_program);
}

void expect_twins_agree(double start_seconds, bool retrace_visible, const StoryRecord& sleeper) {
    const StoryRecord twin = test_support::replay_story(
        start_seconds, sleeper,
        MachineOptions{.retrace_visible = retrace_visible, .poll_step = kTwinStep});
    // Without this the comparison could be of two machines that both sleep.
    EXPECT_GT(twin.reads, 100 * sleeper.reads);
    EXPECT_EQ(test_support::differences(sleeper, twin, kTwinLag), "");
}

struct TwinCase {
    const char* name;
    double start_seconds;
    bool retrace_visible;
};

void PrintTo(const TwinCase& c, std::ostream* out) {
    *out << c.name;
}

class PollTwin : public ::testing::TestWithParam<TwinCase> {};

TEST_P(PollTwin, SleepingThroughPollsChangesNothingTheGameSees) {
    const TwinCase& c = GetParam();
    const StoryRecord sleeper = test_support::run_story(
        c.start_seconds, MachineOptions{.retrace_visible = c.retrace_visible});
    expect_story_covered(sleeper);
    expect_twins_agree(c.start_seconds, c.retrace_visible, sleeper);
}

constexpr double kNoon = 12 * 3600.0;
constexpr double kTick = platform::kSecondsPerTick;

// Each start puts the clock at another phase of its tick, which also seeds
// another game. Without a visible retrace the probe polls the clock for three
// seconds; starting two seconds before midnight, it runs across it.
INSTANTIATE_TEST_SUITE_P(
    Twin, PollTwin,
    ::testing::Values(TwinCase{"noon", kNoon, true},
                      TwinCase{"a_third_into_a_tick", kNoon + kTick / 3, true},
                      TwinCase{"two_thirds_into_a_tick", kNoon + 2 * kTick / 3, true},
                      TwinCase{"no_visible_retrace", kNoon + 0.01, false},
                      TwinCase{"probe_across_midnight", platform::kSecondsPerDay - 2.0, false}),
    [](const auto& p) { return std::string(p.param.name); });

// The game, and so the moment of game over, depends on the clock reading that
// seeds it; starts are tried until midnight falls inside the burst.
TEST(PollTwinMidnight, BurstAcrossMidnightComesOutTheSame) {
    double burst_start = 15.0;
    for (int attempt = 0; attempt < 40; ++attempt) {
        const double midnight = burst_start + 1.0;  // seconds after the start
        const double start = platform::kSecondsPerDay - midnight;
        const StoryRecord sleeper = test_support::run_story(start, MachineOptions{});
        burst_start = static_cast<double>(sleeper.burst_start) / 1e9;
        if (burst_start < midnight - 0.2 && midnight + 0.2 < burst_start + 2.0) {
            expect_story_covered(sleeper);
            expect_twins_agree(start, true, sleeper);
            return;
        }
    }
    FAIL() << "no start put midnight inside the burst";
}

}  // namespace
}  // namespace driftbox
