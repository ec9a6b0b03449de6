// libFuzzer target: arbitrary bytes read as a session file. A file that does
// not read gets one line; one that reads writes back to a file that reads the
// same, and replays on the headless machine to an end (as recorded, where the
// recording ends, where it differs, or at a virtual time limit) without a
// crash or a hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "session/replay/session_player.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

namespace {

using driftbox::platform::Nanoseconds;

constexpr Nanoseconds kVirtualTimeLimit = 10LL * 60 * driftbox::platform::kNanosecondsPerSecond;

[[noreturn]] void broken(const char* rule, std::string_view detail = {}) {
    std::fprintf(stderr, "session reader: %s %.*s\n", rule, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

struct Replay {
    explicit Replay(const driftbox::platform::SessionRecord& record)
        : machine(host, {.retrace_visible = record.retrace_visible}),
          program(machine),
          player(record, machine) {
        host.set_time_limit(kVirtualTimeLimit);
    }
    driftbox::platform::HeadlessHost host;
    driftbox::platform::Machine machine;
    driftbox::Program program;
    driftbox::platform::SessionPlayer player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const driftbox::platform::ReadSession read = driftbox::platform::read_session(text);
    if (!read.record) {
        if (read.problem.empty() || read.problem.find('\n') != std::string::npos) {
            broken("a refusal is not one line:", read.problem);
        }
        return 0;
    }
    const std::string written = driftbox::platform::session_text(*read.record);
    const driftbox::platform::ReadSession again = driftbox::platform::read_session(written);
    if (!again.record) broken("a session written back does not read:", again.problem);
    if (!(*again.record == *read.record)) broken("a session written back reads differently");

    auto replay = std::make_unique<Replay>(*read.record);
    try {
        driftbox::run_replay(replay->program, replay->player);
    } catch (const driftbox::platform::ReplayDiverged&) {
    } catch (const driftbox::platform::ScriptExhausted&) {
        // The virtual time limit: a long recording, cut off here.
    } catch (const driftbox::platform::ProgramExit&) {
        broken("a replay ended by a host on virtual time");
    } catch (const std::exception& problem) {
        broken("unexpected exception:", problem.what());
    }
    return 0;
}
