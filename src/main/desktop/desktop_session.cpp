/*
 * Plays, records or replays a session in the window it is given. The constructor does the work
 * that can be refused, reading the replay and opening the recording, before a window is needed.
 * show_notices_with and keep_with then set where notices and records go, and run picks the path by
 * mode. Recording sends one stream of lines to the file, the record keeper or both, while a replay
 * hands the file to the steered replay for a possible takeover. The exit code of a recording goes
 * through finish_recording, where a failed file overrides it.
 */
#include "main/desktop/desktop_session.h"

#include <iostream>
#include <optional>
#include <string>

#include "app/run_program.h"
#include "hosts/desktop/recording/recording_file.h"
#include "hosts/desktop/recording/recording_sink.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/desktop/desktop_keeping.h"
#include "main/records/kept_settings.h"
#include "main/records/record_keeper.h"
#include "main/replay/headless_replay.h"
#include "main/replay/recorded_session.h"
#include "main/replay/steered_replay.h"
#include "session/file/session_file.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

namespace driftbox {

namespace {

// At the end, what a pipe's reader has not taken yet gets this long.
constexpr int kLastLinesWait = 1000;

std::unique_ptr<platform::RecordingFile> open_recording(const std::string& path, bool overwrite) {
    try {
        // Standard output has nothing to overwrite, so the flag matters only for a named file.
        // Either failure becomes a SessionRefused, which main prints before it exits with 2.
        return path == platform::kStandardStream ? platform::RecordingFile::standard_output()
                                                 : platform::RecordingFile::open(path, overwrite);
    } catch (const std::runtime_error& problem) {
        throw SessionRefused(std::string("driftbox: ") + problem.what());
    }
}

}  // namespace

DesktopSession::DesktopSession(const platform::SessionOptions& options) : options_(options) {
    std::optional<std::string> record_to;
    if (options_.mode == platform::SessionMode::kReplay) {
        // The record must be read first, since both landing options are checked against it.
        // replay_record may be empty, and then the replay is not recorded.
        record_ = read_replay_file(options_.path);
        check_landing_option(*record_, "--from", options_.from, options_.path);
        check_landing_option(*record_, "--take-over", options_.take_over, options_.path);
        record_to = options_.replay_record;
    } else if (options_.mode == platform::SessionMode::kRecord) {
        record_to = options_.path;
    }
    // Plain play and an unrecorded replay leave sink_ null; record and finish_recording test for
    // that.
    if (!record_to) return;
    // Before the window opens, so that a refusal (a file that is there, one
    // another program records to) comes before it.
    sink_ =
        std::make_unique<platform::RecordingSink>(open_recording(*record_to, options_.overwrite));
    // show_notice_ is looked up when the recording stops, not now, because it is set after
    // construction and cleared again before the window goes. notice_shown_ is set only if the
    // notice reached the title, so otherwise the replay status goes on being shown.
    sink_->on_stop = [this](const std::string& problem) {
        std::cerr << "driftbox: " << problem << '\n';
        if (show_notice_) {
            show_notice_(problem);
            notice_shown_ = true;
        }
    };
}

// Defined here because the header only declares RecordingSink, and the unique_ptr needs the whole
// type to delete it.
DesktopSession::~DesktopSession() = default;

void DesktopSession::show_notices_with(std::function<void(const std::string&)> show) {
    show_notice_ = std::move(show);
}

void DesktopSession::keep_with(DesktopKeeping& keeping) {
    // A replay leaves keeping_ null. keeps() is then false, so main does not keep the full-screen
    // state of a replay either.
    if (options_.mode != platform::SessionMode::kReplay) keeping_ = &keeping;
}

int DesktopSession::run(platform::SdlHost& window) {
    switch (options_.mode) {
        case platform::SessionMode::kPlay:
            // Play with keeping on takes the recording path even without a file, because the
            // keeper needs the session's lines to make records.
            if (keeping_ != nullptr) return record(window);
            break;
        case platform::SessionMode::kRecord:
            return record(window);
        case platform::SessionMode::kReplay:
            return replay(window);
    }
    platform::Machine machine(window);
    Program program(machine);
    run_program(program);
    return 0;
}

int DesktopSession::finish_recording(int code) {
    if (!sink_) return code;
    // The problem is read only after finish, since the last lines can still fail. A failure
    // replaces any other code: a game that ended with 3 returns 1.
    sink_->finish(kLastLinesWait);
    return sink_->problem().empty() ? code : kRecordingFailed;
}

// Writes the session to its file; while keeping is on, to memory as well (or
// there alone, when no file was asked for), and the program starts from the
// kept settings and best score.
int DesktopSession::record(platform::SdlHost& window) {
    int code = 0;
    {
        // This block ends the writer, the keeper, the program and the machine, in that order,
        // before finish_recording closes the sink they may still use.
        platform::Machine machine(window);
        Program program(machine);
        std::optional<RecordKeeper> keeper;
        if (keeping_ != nullptr) {
            // Must come before the writer is built, because the writer is given the session start
            // worked out from program.starting.
            program.starting = keeping_->starting();
            keeper.emplace(*keeping_, machine, sink_.get());
            // The keeper sees the games under the session's own notes of them.
            program.observer = &*keeper;
        }
        // Without a keeper sink_ is not null: run comes here only with keeping_ set or in record
        // mode, for which the constructor opened the file.
        platform::LineSink& lines = keeper ? static_cast<platform::LineSink&>(*keeper) : *sink_;
        platform::SessionWriter writer(lines, DRIFTBOX_VERSION, machine,
                                       session_start_of(program.starting));
        try {
            // A ProgramExit is held back as a code so that the settings are still kept and the
            // file is still finished below.
            run_recorded(program, writer);
        } catch (const platform::ProgramExit& exit) {
            code = exit.code;
        }
        // The keeper was made after the program and so is destroyed before it; the program must
        // not be left pointing at it.
        program.observer = nullptr;
        if (keeping_ != nullptr) keeping_->game_settings_now(game_settings_of(program));
    }
    // Played, not recorded: the program ends as it does without keeping.
    if (!sink_) throw platform::ProgramExit{code};
    return finish_recording(code);
}

int DesktopSession::replay(platform::SdlHost& window) {
    SteeredReplayOptions steering;
    steering.speed = options_.speed;
    steering.from = options_.from;
    steering.take_over = options_.take_over;
    steering.record_to = sink_.get();
    steering.program_version = DRIFTBOX_VERSION;
    steering.show_status = [this, &window](const std::string& text) {
        if (!notice_shown_) window.set_title(text);
    };
    const SteeredOutcome outcome = run_steered_replay(window, *record_, steering);
    const std::string name = replay_file_name(options_.path);
    switch (outcome.end) {
        case SteeredEnd::kDiffers:
            std::cerr << "driftbox: " << name << ": " << outcome.problem << '\n';
            return kReplayDiffers;
        case SteeredEnd::kAsRecorded:
        case SteeredEnd::kRecordingEnds: {
            // Only program_ended is filled in, to choose the wording. The count of landings comes
            // from outcome itself.
            ReplayOutcome ended;
            ended.program_ended = outcome.end == SteeredEnd::kAsRecorded;
            std::cout << "replay: " << replay_ending_line(*record_, ended, outcome.ended_at)
                      << "; ";
            if (replay_has_checks(*record_)) {
                std::cout << outcome.landings_checked << " landings as recorded\n";
            } else {
                std::cout << kNoChecks << '\n';
            }
            warn_without_checks(*record_, options_.path);
            break;
        }
        // Stopping a replay early is no error: it shares the final return below, which gives 0
        // unless a recording failed.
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
            // Only after a takeover was there a game of the player's own, so only here does an
            // exit code from play count.
            return finish_recording(outcome.exit_code);
    }
    return finish_recording(0);
}

}  // namespace driftbox
