#include "main/desktop_session.h"

#include <sys/stat.h>

#include <iostream>
#include <string>

#include "app/run_program.h"
#include "hosts/desktop/failure_report.h"
#include "hosts/desktop/recording_file.h"
#include "hosts/desktop/recording_sink.h"
#include "hosts/headless/headless_host.h"
#include "machine/program_exit.h"
#include "main/recorded_session.h"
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

// At the end, what a pipe's reader has not taken yet gets this long.
constexpr int kLastLinesWait = 1000;

// How messages name the session being replayed.
std::string shown_name(const std::string& path) {
    return path == platform::kStandardStream ? "standard input" : path;
}

platform::SessionRecord read_or_refuse(const std::string& file_name) {
    const platform::SessionFileText file = platform::read_session_file(file_name);
    const std::string path = shown_name(file_name);
    if (!file.text) throw SessionRefused("driftbox: " + file.problem);
    const platform::ReadSession read = platform::read_session(*file.text);
    if (!read.record) throw SessionRefused("driftbox: " + path + ": " + read.problem);
    if (read.record->program_version != DRIFTBOX_VERSION) {
        std::cerr << "driftbox: warning: " << path << " was recorded by driftbox "
                  << platform::version_text(read.record->program_version) << "; this is "
                  << DRIFTBOX_VERSION << ", which may play it differently\n";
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
    if (outcome.program_ended) {
        return "the program ended itself at " + platform::moment_text(at) + ", as recorded";
    }
    return std::string("the recording ends at ") + platform::moment_text(record.end_at) + " (" +
           how_it_ended(record) + ")";
}

// A file without a land line or an exit line replays, but nothing in it shows
// that the replay is the game played.
bool has_checks(const platform::SessionRecord& record) {
    return !record.landings.empty() || record.end == platform::SessionEnd::kExit;
}

constexpr const char* kNoChecks = "no checks to compare";

void warn_without_checks(const platform::SessionRecord& record, const std::string& file_name) {
    if (has_checks(record)) return;
    std::cerr << "driftbox: warning: " << shown_name(file_name) << " holds " << kNoChecks
              << " (no land line, no end exit line)\n";
}

}  // namespace

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    if (options_.mode == platform::SessionMode::kReplay) record_ = read_or_refuse(options_.path);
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
        std::cout << "replay: " << ending_line(*record_, outcome, machine.now()) << "; ";
        if (has_checks(*record_)) {
            std::cout << outcome.landings_checked << " landings as recorded\n";
        } else {
            std::cout << kNoChecks << '\n';
        }
        warn_without_checks(*record_, options_.path);
    } catch (const platform::ReplayDiverged& diverged) {
        std::cerr << "driftbox: " << shown_name(options_.path) << ": " << diverged.what() << '\n';
        return kReplayDiffers;
    } catch (const platform::ProgramExit&) {
        std::cout << "replay: " << (replay_host_ && replay_host_->left() ? "left" : "closed")
                  << " before the end (the recording runs to "
                  << platform::moment_text(record_->end_at) << ")\n";
    }
    return 0;
}

int replay_headless(const platform::SessionOptions& options) {
    // Each step named for the line that says why the replay stopped.
    const char* doing = "reading the session";
    try {
        const platform::SessionRecord record = read_or_refuse(options.path);
        doing = "replaying the session";
        platform::HeadlessHost host;
        platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
        Program program(machine);
        platform::SessionPlayer player(record, machine);
        const ReplayOutcome outcome = run_replay(program, player);
        doing = "writing the result";
        std::cout << "ended " << ending_line(record, outcome, machine.now()) << '\n';
        if (has_checks(record)) {
            std::cout << "landings " << outcome.landings_checked << " as recorded\n";
        } else {
            std::cout << "landings 0 (" << kNoChecks << ")\n";
        }
        std::cout << "score " << program.score << '\n'
                  << "best " << program.high_score << '\n'
                  << "random " << platform::hex_text(machine.random().state(), 6) << '\n'
                  << "screen " << platform::hex_text(platform::screen_digest(machine.display()), 16)
                  << '\n';
        if (!platform::standard_output_written(std::cout, std::cerr)) return 1;
        warn_without_checks(record, options.path);
        return 0;
    } catch (const SessionRefused& refused) {
        std::cerr << refused.what() << '\n';
        return 2;
    } catch (const platform::ReplayDiverged& diverged) {
        std::cerr << "driftbox: " << shown_name(options.path) << ": " << diverged.what() << '\n';
        return kReplayDiffers;
    } catch (...) {
        platform::report_failure(std::cerr, doing);
        return 1;
    }
}

}  // namespace driftbox
