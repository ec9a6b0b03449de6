#include "main/desktop_session.h"

#include <iostream>
#include <string>

#include "app/run_program.h"
#include "hosts/desktop/recording_file.h"
#include "hosts/desktop/recording_sink.h"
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

namespace {

// At the end, what a pipe's reader has not taken yet gets this long.
constexpr int kLastLinesWait = 1000;

}  // namespace

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    if (options_.mode == platform::SessionMode::kReplay) record_ = read_replay_file(options_.path);
    if (options_.mode != platform::SessionMode::kRecord) return;
    // Before the window opens, so that a refusal (a file that is there, one
    // another program records to) comes before it.
    std::unique_ptr<platform::RecordingFile> file;
    try {
        file = options_.path == platform::kStandardStream
                   ? platform::RecordingFile::standard_output()
                   : platform::RecordingFile::open(options_.path, options_.overwrite);
    } catch (const std::runtime_error& problem) {
        throw SessionRefused(std::string("driftbox: ") + problem.what());
    }
    sink_ = std::make_unique<platform::RecordingSink>(std::move(file));
    sink_->on_stop = [this](const std::string& problem) {
        std::cerr << "driftbox: " << problem << '\n';
        if (show_notice_) show_notice_(problem);
    };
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

void DesktopSession::show_notices_with(std::function<void(const std::string&)> show) {
    show_notice_ = std::move(show);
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
        case platform::SessionMode::kRecord:
            return record(machine, program);
        case platform::SessionMode::kReplay:
            return replay(machine, program);
    }
    run_program(program);
    return 0;
}

int DesktopSession::record(platform::Machine& machine, Program& program) {
    int code = 0;
    {
        platform::SessionWriter writer(*sink_, DRIFTBOX_VERSION, machine);
        try {
            run_recorded(program, writer);
        } catch (const platform::ProgramExit& exit) {
            code = exit.code;
        }
    }
    sink_->finish(kLastLinesWait);
    return sink_->problem().empty() ? code : kRecordingFailed;
}

int DesktopSession::replay(platform::Machine& machine, Program& program) {
    platform::SessionPlayer player(*record_, machine);
    try {
        const ReplayOutcome outcome = run_replay(program, player);
        std::cout << "replay: " << replay_ending_line(*record_, outcome, machine.now()) << "; ";
        if (replay_has_checks(*record_)) {
            std::cout << outcome.landings_checked << " landings as recorded\n";
        } else {
            std::cout << kNoChecks << '\n';
        }
        warn_without_checks(*record_, options_.path);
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
