/*
 * Plays a recorded session to its end without a window and reports the result as text on stdout,
 * with warnings and failures on stderr. The machine runs on the headless host, the program on the
 * machine, and the session player drives both from the recording. The exit code tells a script
 * whether the replay matched, failed or was refused.
 */
#include "main/replay/headless_replay.h"

#include <iostream>
#include <optional>

#include "hosts/desktop/failure_report.h"
#include "hosts/headless/headless_host.h"
#include "machine/machine.h"
#include "main/replay/landing_lines.h"
#include "main/replay/recorded_session.h"
#include "main/replay/replay_file.h"
#include "session/replay/session_player.h"
#include "session/session_digest.h"
#include "session/session_text.h"
#include "state/program.h"

namespace driftbox {

namespace {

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

}  // namespace

std::string replay_ending_line(const platform::SessionRecord& record, const ReplayOutcome& outcome,
                               platform::Nanoseconds at) {
    // A program that ended itself is reported at the replay's own moment; otherwise the moment
    // comes from the recording's header of how it ended, and `at` is unused.
    if (outcome.program_ended) {
        return "the program ended itself at " + platform::moment_text(at) + ", as recorded";
    }
    return std::string("the recording ends at ") + platform::moment_text(record.end_at) + " (" +
           how_it_ended(record) + ")";
}

bool replay_has_checks(const platform::SessionRecord& record) {
    return !record.landings.empty() || record.end == platform::SessionEnd::kExit;
}

void warn_without_checks(const platform::SessionRecord& record, const std::string& path) {
    if (replay_has_checks(record)) return;
    std::cerr << "driftbox: warning: " << replay_file_name(path) << " holds " << kNoChecks
              << " (no land line, no end exit line)\n";
}

int replay_headless(const std::string& path, std::optional<std::size_t> landings_from) {
    // Each step named for the line that says why the replay stopped.
    const char* doing = "reading the session";
    try {
        const platform::SessionRecord record = read_replay_file(path);
        check_landing_option(record, "--from", landings_from, path);
        doing = "replaying the session";
        platform::HeadlessHost host;
        platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
        Program program(machine);
        // Outlives the run below, since the program keeps a plain pointer to it.
        std::optional<LandingLines> lines;
        if (landings_from) {
            lines.emplace(machine, std::cout, *landings_from);
            // Set before run_replay, which saves the observer it finds and passes each landing on
            // to it before checking that landing.
            program.observer = &*lines;
        }
        platform::SessionPlayer player(record, machine);
        const ReplayOutcome outcome = run_replay(program, player);
        doing = "writing the result";
        std::cout << "ended " << replay_ending_line(record, outcome, machine.now()) << '\n';
        if (replay_has_checks(record)) {
            std::cout << "landings " << outcome.landings_checked << " as recorded\n";
        } else {
            std::cout << "landings 0 (" << kNoChecks << ")\n";
        }
        std::cout << "score " << program.score << '\n'
                  << "best " << program.high_score << '\n'
                  << "random " << platform::hex_text(machine.random().state(), 6) << '\n'
                  << "screen " << platform::hex_text(platform::screen_digest(machine.display()), 16)
                  << '\n';
        // Checked before success is returned, so that a script does not get 0 for output that was
        // lost.
        if (!platform::standard_output_written(std::cout, std::cerr)) return 1;
        warn_without_checks(record, path);
        return 0;
    } catch (const SessionRefused& refused) {
        // The message already starts with the program's name, so no prefix is added here as it is
        // for a divergence.
        std::cerr << refused.what() << '\n';
        return 2;
    } catch (const platform::ReplayDiverged& diverged) {
        // The landings up to where it differs are out first.
        std::cout << std::flush;
        std::cerr << "driftbox: " << replay_file_name(path) << ": " << diverged.what() << '\n';
        return kReplayDiffers;
    } catch (...) {
        // The last value of `doing` names the step that was under way when the exception left it.
        platform::report_failure(std::cerr, doing);
        return 1;
    }
}

}  // namespace driftbox
