#include "main/desktop_session.h"

#include <sys/stat.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/run_program.h"
#include "hosts/headless/headless_host.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/program_exit.h"
#include "main/landing_lines.h"
#include "main/recorded_session.h"
#include "main/steered_replay.h"
#include "session/session_digest.h"
#include "session/session_file.h"
#include "session/session_player.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

namespace driftbox {

namespace {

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

std::string ending_line(const platform::SessionRecord& record, bool program_ended,
                        platform::Nanoseconds at) {
    if (program_ended) {
        return "the program ended itself at " + platform::moment_text(at) + ", as recorded";
    }
    return std::string("the recording ends at ") + platform::moment_text(record.end_at) + " (" +
           how_it_ended(record) + ")";
}

// --from N and --take-over N name a landing the recording has.
void check_landing(const platform::SessionRecord& record, const char* option,
                   const std::optional<std::size_t>& landing, const std::string& path) {
    const std::size_t landings = record.landings.size();
    if (!landing || *landing <= landings) return;
    throw SessionRefused("driftbox: " + std::string(option) + " " + std::to_string(*landing) +
                         ": " + shown_name(path) + " has " + std::to_string(landings) +
                         (landings == 1 ? " landing" : " landings"));
}

void refuse_an_existing_file(const std::string& path, bool overwrite) {
    struct stat status {};
    // The file is opened once the window is up; a refusal is best given before.
    if (!overwrite && path != platform::kStandardStream && ::lstat(path.c_str(), &status) == 0) {
        throw SessionRefused("driftbox: cannot record to " + path +
                             ": File exists (--force writes over it)");
    }
}

std::unique_ptr<platform::FileLineSink> open_sink(const std::string& path, bool overwrite) {
    try {
        return std::make_unique<platform::FileLineSink>(path, overwrite);
    } catch (const std::runtime_error& problem) {
        throw SessionRefused(std::string("driftbox: ") + problem.what());
    }
}

}  // namespace

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    if (options_.mode == platform::SessionMode::kReplay) {
        record_ = read_or_refuse(options_.path);
        check_landing(*record_, "--from", options_.from, options_.path);
        check_landing(*record_, "--take-over", options_.take_over, options_.path);
        if (options_.replay_record)
            refuse_an_existing_file(*options_.replay_record, options_.overwrite);
    } else if (options_.mode == platform::SessionMode::kRecord) {
        refuse_an_existing_file(options_.path, options_.overwrite);
    }
}

DesktopSession::~DesktopSession() = default;

int DesktopSession::run(platform::SdlHost& window) {
    switch (options_.mode) {
        case platform::SessionMode::kPlay:
            break;
        case platform::SessionMode::kRecord: {
            const std::unique_ptr<platform::FileLineSink> sink =
                open_sink(options_.path, options_.overwrite);
            platform::Machine machine(window);
            Program program(machine);
            platform::SessionWriter writer(*sink, DRIFTBOX_VERSION, machine);
            run_recorded(program, writer);
            return 0;
        }
        case platform::SessionMode::kReplay:
            return replay(window);
    }
    platform::Machine machine(window);
    Program program(machine);
    run_program(program);
    return 0;
}

int DesktopSession::replay(platform::SdlHost& window) {
    std::unique_ptr<platform::FileLineSink> sink;
    if (options_.replay_record) sink = open_sink(*options_.replay_record, options_.overwrite);
    SteeredReplayOptions steering;
    steering.speed = options_.speed;
    steering.from = options_.from;
    steering.take_over = options_.take_over;
    steering.record_to = sink.get();
    steering.program_version = DRIFTBOX_VERSION;
    steering.show_status = [&window](const std::string& text) { window.set_title(text); };
    const SteeredOutcome outcome = run_steered_replay(window, *record_, steering);
    switch (outcome.end) {
        case SteeredEnd::kDiffers:
            std::cerr << "driftbox: " << shown_name(options_.path) << ": " << outcome.problem
                      << '\n';
            return kReplayDiffers;
        case SteeredEnd::kAsRecorded:
        case SteeredEnd::kRecordingEnds:
            std::cout << "replay: "
                      << ending_line(*record_, outcome.end == SteeredEnd::kAsRecorded,
                                     outcome.ended_at)
                      << "; " << outcome.landings_checked << " landings as recorded\n";
            break;
        case SteeredEnd::kLeft:
        case SteeredEnd::kClosed:
            std::cout << "replay: " << (outcome.end == SteeredEnd::kLeft ? "left" : "closed")
                      << " before the end (the recording runs to "
                      << platform::moment_text(record_->end_at) << ")\n";
            break;
        case SteeredEnd::kPlayedOn:
            std::cout << "replay: taken over after landing " << outcome.taken_over_after << ", at "
                      << platform::moment_text(outcome.taken_over_at) << "; "
                      << outcome.landings_checked << " landings as recorded before it\n";
            return outcome.exit_code;
    }
    return 0;
}

int replay_headless(const platform::SessionOptions& options) {
    platform::SessionRecord record;
    try {
        record = read_or_refuse(options.path);
        check_landing(record, "--from", options.from, options.path);
    } catch (const SessionRefused& refused) {
        std::cerr << refused.what() << '\n';
        return 2;
    }
    platform::HeadlessHost host;
    platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    std::optional<LandingLines> lines;
    if (options.landings) {
        lines.emplace(machine, std::cout, options.from.value_or(0));
        program.observer = &*lines;
    }
    platform::SessionPlayer player(record, machine);
    ReplayOutcome outcome;
    try {
        outcome = run_replay(program, player);
    } catch (const platform::ReplayDiverged& diverged) {
        std::cout << std::flush;
        std::cerr << "driftbox: " << shown_name(options.path) << ": " << diverged.what() << '\n';
        return kReplayDiffers;
    }
    std::cout << "ended " << ending_line(record, outcome.program_ended, machine.now()) << '\n'
              << "landings " << outcome.landings_checked << " as recorded\n"
              << "score " << program.score << '\n'
              << "best " << program.high_score << '\n'
              << "random " << platform::hex_text(machine.random().state(), 6) << '\n'
              << "screen " << platform::hex_text(platform::screen_digest(machine.display()), 16)
              << '\n';
    return 0;
}

}  // namespace driftbox
