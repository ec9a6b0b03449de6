// libFuzzer target: the whole program on the headless machine, driven by a key
// script made from the input, with the landing invariants checked throughout.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "invariant_checker.h"
#include "key_script.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "machine/tone.h"
#include "state/program.h"

namespace {

// Every run ends: the program either waits for a key after the script, ends
// itself, or passes this much virtual time.
constexpr driftbox::platform::Nanoseconds kVirtualTimeLimit =
    5LL * 60 * driftbox::platform::kNanosecondsPerSecond;

struct Run {
    explicit Run(const driftbox::fuzz::MachineSetUp& set_up)
        : host(set_up.seconds_since_midnight),
          machine(host, set_up.options),
          program(machine),
          checker(host) {
        program.observer = &checker;
    }
    driftbox::fuzz::GameCountingHost host;
    driftbox::platform::Machine machine;
    driftbox::Program program;
    driftbox::fuzz::InvariantChecker checker;
};

// DRIFTBOX_FUZZ_TRACE=1 tells, for each input run, how far it went: the way
// to see that the seed corpus reaches the screens and games it is meant to.
void trace(const Run& run, const char* end) {
    static const bool wanted = std::getenv("DRIFTBOX_FUZZ_TRACE") != nullptr;
    if (!wanted) return;
    std::fprintf(stderr,
                 "games %llu, landings %llu, lines of the last game %lld, best %lld, "
                 "%.1f s virtual, %zu keys left, ended by %s\n",
                 static_cast<unsigned long long>(run.host.games_begun()),
                 static_cast<unsigned long long>(run.checker.landings()),
                 static_cast<long long>(run.checker.lines()),
                 static_cast<long long>(run.program.high_score),
                 static_cast<double>(run.machine.now()) / 1e9, run.host.keys_pending(), end);
}

// Every tone the game plays lies between silence and the highest note of a
// line's chord (2100 + 300 Hz), and lasts a positive time.
void check_tones(const Run& run) {
    for (const driftbox::platform::Tone& tone : run.host.tones()) {
        if (tone.frequency < 0 || tone.frequency > 2400 || tone.length_ticks <= 0 ||
            tone.end <= tone.start) {
            std::fprintf(stderr, "a tone of %.1f Hz for %.2f ticks\n", tone.frequency,
                         tone.length_ticks);
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto run = std::make_unique<Run>(driftbox::fuzz::machine_set_up(bytes));
    driftbox::fuzz::load_script(run->host, bytes);
    run->host.set_time_limit(kVirtualTimeLimit);
    try {
        driftbox::run_program(run->program);
        std::fprintf(stderr, "run_program returned instead of ending the program\n");
        std::abort();
    } catch (const driftbox::platform::ProgramExit& exit) {
        trace(*run, "the program's end");
        if (exit.code != 0) {
            std::fprintf(stderr, "the program ended with code %d\n", exit.code);
            std::abort();
        }
    } catch (const driftbox::platform::ScriptExhausted&) {
        // The script ran out or the time limit passed: an ordinary end here.
        trace(*run, "the end of the script");
    } catch (const std::exception& problem) {
        std::fprintf(stderr, "unexpected exception: %s\n", problem.what());
        std::abort();
    }
    check_tones(*run);
    return 0;
}
