// Soak of the machine's sleeping polls: the scripted story of the test suite
// (title, a game with lines, a pause, the shape prompt, a rogue piece, game
// over and its burst, the advert) played from many starts over the day, with
// and without a visible retrace, on the sleeping machine and on its twin that
// polls every read with a 1 us step. Prints one row per start and fails on the
// first run whose tones, generator, grid or screen differ beyond the twin's lag.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "machine/timing.h"
#include "support/twin_story.h"

namespace {

using driftbox::platform::MachineOptions;
using driftbox::platform::Nanoseconds;
using driftbox::test_support::StoryRecord;

constexpr Nanoseconds kTwinStep = 1'000;
constexpr Nanoseconds kTwinLag = 2 * kTwinStep + 100;

Nanoseconds largest_lag(const StoryRecord& sleeper, const StoryRecord& twin) {
    Nanoseconds lag = 0;
    const std::size_t tones = std::min(sleeper.tones.size(), twin.tones.size());
    for (std::size_t i = 0; i < tones; ++i) {
        lag = std::max(lag, twin.tones[i].start - sleeper.tones[i].start);
    }
    return lag;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    if (runs <= 0) {
        std::fprintf(stderr, "usage: driftbox_poll_twin_soak [RUNS]\n");
        return 2;
    }
    std::printf("%5s %12s %8s %9s %6s %9s %9s %9s\n", "run", "start s", "retrace", "landings",
                "lines", "burst s", "lag ns", "seconds");
    const double day = driftbox::platform::kSecondsPerDay;
    for (long run = 0; run < runs; ++run) {
        // Spread over the day at ever other phases of the tick; every fifth
        // start lies up to half a minute before midnight, so that the probe,
        // the title, the game or the burst runs across it.
        double start =
            std::fmod(static_cast<double>(run) * (day / static_cast<double>(runs)) +
                          static_cast<double>(run) * 0.37 * driftbox::platform::kSecondsPerTick,
                      day);
        if (run % 5 == 4) start = day - 2.0 - std::fmod(0.731 * static_cast<double>(run / 5), 28.0);
        const bool visible = run % 3 != 2;
        const auto began = std::chrono::steady_clock::now();
        try {
            const StoryRecord sleeper = driftbox::test_support::run_story(
                start, MachineOptions{.retrace_visible = visible});
            const StoryRecord twin = driftbox::test_support::replay_story(
                start, sleeper, MachineOptions{.retrace_visible = visible, .poll_step = kTwinStep});
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
            const double burst =
                sleeper.burst_start < 0 ? 0 : static_cast<double>(sleeper.burst_start) / 1e9;
            std::printf("%5ld %12.3f %8s %9zu %6d %9.3f %9lld %9.2f\n", run, start,
                        visible ? "visible" : "none", sleeper.landings.size(), sleeper.lines, burst,
                        static_cast<long long>(largest_lag(sleeper, twin)), took.count());
            const std::string differences =
                driftbox::test_support::differences(sleeper, twin, kTwinLag);
            if (!differences.empty() || !sleeper.ended_by_program) {
                std::fprintf(stderr, "poll twin soak: run %ld (start %.3f s) differs:\n%s", run,
                             start, differences.c_str());
                return 1;
            }
        } catch (const std::exception& problem) {
            std::fprintf(stderr, "poll twin soak: run %ld: %s\n", run, problem.what());
            return 1;
        }
    }
    std::printf("\nall %ld runs alike on both machines\n", runs);
    return 0;
}
