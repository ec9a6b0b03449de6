/*
 * Plays, records or replays a session on a machine the caller builds, or replays one with no
 * window at all. The constructor loads the recording, then host and machine_options supply what
 * the machine is built from, and run plays on it. A replay is checked against its recording as it
 * goes: a difference returns kReplayDiffers, and otherwise the ending is told on standard output.
 * The headless replay follows the same steps by itself and prints the final state as well.
 */
#include "main/desktop_session.h"

#include <iostream>
#include <string>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "machine/program_exit.h"
#include "main/recorded_session.h"
#include "session/file_access.h"
#include "session/replay_host.h"
#include "session/session_digest.h"
#include "session/session_file.h"
#include "session/session_player.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

namespace driftbox {

namespace {

// An unreadable file and a text that is no session are both refused. Another program version only
// brings a warning, since the replay itself finds out whether the game differs.
platform::SessionRecord read_or_refuse(const std::string& path) {
    const platform::SessionFileText file = platform::read_session_file(path);
    if (!file.text) throw SessionRefused("driftbox: " + file.problem);
    const platform::ReadSession read = platform::read_session(*file.text);
    if (!read.record) throw SessionRefused("driftbox: " + path + ": " + read.problem);
    if (read.record->program_version != DRIFTBOX_VERSION) {
        std::cerr << "driftbox: warning: " << path << " was recorded by driftbox "
                  << read.record->program_version << "; this is " << DRIFTBOX_VERSION
                  << ", which may play it differently\n";
    }
    return *read.record;
}

const char* how_it_ended(const platform::SessionRecord& record) {
    switch (record.end) {
        case platform::SessionEnd::kExit:
            return "the program ended itself";
        case platform::SessionEnd::kClosed:
            return "it was closed there";
        case platform::SessionEnd::kCutShort:
            break;
    }
    return "it was cut short";
}

std::string ending_line(const platform::SessionRecord& record, const ReplayOutcome& outcome,
                        platform::Nanoseconds at) {
    // The given moment is used only when the program ended itself; otherwise the line names the
    // recorded end, and says why the recording stopped there.
    if (outcome.program_ended) {
        return "the program ended itself at " + platform::moment_text(at) + ", as recorded";
    }
    return std::string("the recording ends at ") + platform::moment_text(record.end_at) + " (" +
           how_it_ended(record) + ")";
}

}  // namespace

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    // Only a replay fills record_, so machine_options tests it first, and replay may use it
    // without a test.
    if (options_.mode == platform::SessionMode::kReplay) record_ = read_or_refuse(options_.path);
    // The file is opened once the window is up; a refusal is best given before.
    if (options_.mode == platform::SessionMode::kRecord && !options_.overwrite &&
        platform::path_status(options_.path, false).kind != platform::PathKind::kMissing) {
        throw SessionRefused("driftbox: cannot record to " + options_.path +
                             ": File exists (--force writes over it)");
    }
}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::wants_sound() const {
    // Sound is wanted at the recorded speed only: a replay at 2.0 or 0.5 is silent, while play and
    // recording ignore the speed.
    return options_.mode != platform::SessionMode::kReplay || options_.speed == 1.0;
}

platform::Host& DesktopSession::host(platform::Host& window) {
    if (options_.mode != platform::SessionMode::kReplay) return window;
    // Held as a member because the machine goes on using the returned reference, and replay asks
    // it later how the viewer stopped. A second call would destroy the first host, so call this
    // once per session.
    replay_host_ = std::make_unique<platform::ReplayHost>(window, options_.speed);
    return *replay_host_;
}

platform::MachineOptions DesktopSession::machine_options() const {
    platform::MachineOptions options;
    // The replay must start with the recorded setting, not the default, to meet the same
    // conditions as the recorded game.
    if (record_) options.retrace_visible = record_->retrace_visible;
    return options;
}

int DesktopSession::run(platform::Machine& machine, Program& program) {
    switch (options_.mode) {
        case platform::SessionMode::kPlay:
            break;
        case platform::SessionMode::kRecord: {
            std::unique_ptr<platform::FileLineSink> sink;
            try {
                // Can still refuse after the constructor's check, for instance if the file has
                // appeared since. The try covers only the opening, so a runtime_error during play
                // is not mistaken for a refusal.
                sink = std::make_unique<platform::FileLineSink>(options_.path, options_.overwrite);
            } catch (const std::runtime_error& problem) {
                throw SessionRefused(std::string("driftbox: ") + problem.what());
            }
            platform::SessionWriter writer(*sink, DRIFTBOX_VERSION, machine);
            run_recorded(program, writer);
            return 0;
        }
        case platform::SessionMode::kReplay:
            return replay(machine, program);
    }
    // Only plain play gets here; the other modes have returned.
    run_program(program);
    return 0;
}

int DesktopSession::replay(platform::Machine& machine, Program& program) {
    platform::SessionPlayer player(*record_, machine);
    try {
        const ReplayOutcome outcome = run_replay(program, player);
        std::cout << "replay: " << ending_line(*record_, outcome, machine.now()) << "; "
                  << outcome.landings_checked << " landings as recorded\n";
    } catch (const platform::ReplayDiverged& diverged) {
        std::cerr << "driftbox: " << options_.path << ": " << diverged.what() << '\n';
        // A difference has its own exit code, so a script can tell it from a refused file, which
        // gives 2 in the headless replay.
        return kReplayDiffers;
    } catch (const platform::ProgramExit&) {
        // A ProgramExit here means the viewer stopped the replay early, which is no failure, so
        // the result is still 0. The pointer is tested because replay_host_ exists only once host
        // has been called.
        std::cout << "replay: " << (replay_host_ && replay_host_->left() ? "left" : "closed")
                  << " before the end (the recording runs to "
                  << platform::moment_text(record_->end_at) << ")\n";
    }
    return 0;
}

int replay_headless(const platform::SessionOptions& options) {
    // Declared outside the try because the machine's options and the player need it for the whole
    // replay.
    platform::SessionRecord record;
    try {
        record = read_or_refuse(options.path);
    } catch (const SessionRefused& refused) {
        std::cerr << refused.what() << '\n';
        return 2;
    }
    platform::HeadlessHost host;
    // The same setting that machine_options passes on for a replay in a window, so both start the
    // machine alike.
    platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    platform::SessionPlayer player(record, machine);
    ReplayOutcome outcome;
    try {
        outcome = run_replay(program, player);
    } catch (const platform::ReplayDiverged& diverged) {
        std::cerr << "driftbox: " << options.path << ": " << diverged.what() << '\n';
        return kReplayDiffers;
    }
    // Read after the replay has ended but while program and machine still exist, so score, random
    // state and screen are the final ones. Each fact has its own labelled line, which lets two
    // runs be compared line by line.
    std::cout << "ended " << ending_line(record, outcome, machine.now()) << '\n'
              << "landings " << outcome.landings_checked << " as recorded\n"
              << "score " << program.score << '\n'
              << "best " << program.high_score << '\n'
              << "random " << platform::hex_text(machine.random().state(), 6) << '\n'
              << "screen " << platform::hex_text(platform::screen_digest(machine.display()), 16)
              << '\n';
    return 0;
}

}  // namespace driftbox
