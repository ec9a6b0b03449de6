#include "main/desktop_session.h"

#include <sys/stat.h>

#include <iostream>
#include <string>

#include "app/run_program.h"
#include "machine/program_exit.h"
#include "main/headless_replay.h"
#include "main/recorded_session.h"
#include "session/replay_host.h"
#include "session/session_file.h"
#include "session/session_player.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

namespace driftbox {

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    if (options_.mode == platform::SessionMode::kReplay) record_ = read_replay_file(options_.path);
    struct stat status {};
    // The file is opened once the window is up; a refusal is best given before.
    if (options_.mode == platform::SessionMode::kRecord && !options_.overwrite &&
        options_.path != platform::kStandardStream &&
        ::lstat(options_.path.c_str(), &status) == 0) {
        throw SessionRefused("driftbox: cannot record to " + options_.path +
                             ": File exists (--force writes over it)");
    }
}

DesktopSession::~DesktopSession() = default;

bool DesktopSession::wants_sound() const {
    return options_.mode != platform::SessionMode::kReplay || options_.speed == 1.0;
}

platform::Host& DesktopSession::host(platform::Host& window) {
    if (options_.mode != platform::SessionMode::kReplay) return window;
    replay_host_ = std::make_unique<platform::ReplayHost>(window, options_.speed);
    return *replay_host_;
}

platform::MachineOptions DesktopSession::machine_options() const {
    platform::MachineOptions options;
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
    run_program(program);
    return 0;
}

int DesktopSession::replay(platform::Machine& machine, Program& program) {
    platform::SessionPlayer player(*record_, machine);
    try {
        const ReplayOutcome outcome = run_replay(program, player);
        std::cout << "replay: " << replay_ending_line(*record_, outcome, machine.now()) << "; "
                  << outcome.landings_checked << " landings as recorded\n";
    } catch (const platform::ReplayDiverged& diverged) {
        std::cerr << "driftbox: " << replay_file_name(options_.path) << ": " << diverged.what()
                  << '\n';
        return kReplayDiffers;
    } catch (const platform::ProgramExit&) {
        std::cout << "replay: " << (replay_host_ && replay_host_->left() ? "left" : "closed")
                  << " before the end (the recording runs to "
                  << platform::moment_text(record_->end_at) << ")\n";
    }
    return 0;
}

}  // namespace driftbox
