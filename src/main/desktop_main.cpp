/*
 * Turns the command line into a game in an SDL window and its outcome into an exit code. Help,
 * version, refused options and headless replays are dealt with before a window opens. Otherwise
 * main makes the session, and run builds the window, the sound, the machine and the program in
 * turn and lets the session play. Failures travel back to main as exceptions: a refused session
 * gives 2, a ProgramExit its own code and anything else 1.
 */
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/command_line.h"
#include "hosts/desktop/desktop_options.h"
#include "hosts/desktop/failure_report.h"
#include "hosts/desktop/standard_streams.h"
#include "hosts/desktop/stop_signals.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/desktop_session.h"
#include "state/program.h"

namespace {

using namespace driftbox;

// `doing` names each step, for the line that says why the program stopped.
int run(const platform::DesktopOptions& options, DesktopSession& session, const char*& doing) {
    doing = "opening the window";
    platform::WindowOptions window;
    // The picture is 640 by 480 at scale 1, so scale 2 opens a window of 1280 by 960.
    window.width = 640 * options.scale;
    window.height = 480 * options.scale;
    window.fullscreen = options.fullscreen;
    platform::SdlHost host(window);

    // Declared outside the if because the host gets only a plain pointer, and the device has to
    // last while the game plays.
    std::unique_ptr<platform::AudioOutput> audio;
    // Silence needs no audio device at all.
    if (!options.mute && options.volume > 0 && session.wants_sound()) {
        doing = "opening the sound device";
        audio = std::make_unique<platform::AudioOutput>(options.volume);
        if (audio->open()) {
            host.set_audio(audio.get());
        } else {
            // The timing does not depend on the sound, so the game plays on silently.
            std::cerr << "driftbox: warning: " << audio->problem() << '\n';
            audio.reset();
        }
    }

    doing = "setting up the game";
    // Both arguments depend on the mode: for a replay the session puts its own host in front of
    // the window and sets up the machine as it was recorded.
    platform::Machine machine(session.host(host), session.machine_options());
    Program program(machine);
    doing = "playing";
    return session.run(machine, program);
}

// Help and version go to stdout; a write that fails there (a full disk) is an
// error like any other.
int print(std::string_view text) {
    // Flushed at once, so that a full disk shows in the stream's state here and not after the exit
    // code is settled.
    std::cout << text << std::flush;
    if (std::cout) return 0;
    // Saved before the next output, which could change errno.
    const int error = errno;
    std::cerr << "driftbox: cannot write to standard output: " << std::strerror(error) << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::open_missing_standard_streams();
    const std::vector<std::string> words = platform::command_line_arguments(argc, argv);
    // These are views into words, which must therefore live at least as long.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    // Session options come out first; the desktop parser sees only the words left over.
    const platform::SplitOptions split = platform::take_session_options(arguments);
    if (!split.problem.empty()) {
        std::cerr << split.problem << '\n'
                  << platform::desktop_usage() << platform::session_usage();
        return 2;
    }
    const platform::ParsedOptions parsed = platform::parse_desktop_options(split.rest);
    switch (parsed.action) {
        case platform::DesktopAction::kShowHelp:
            return print(platform::desktop_usage() + platform::session_usage() + '\n' +
                         platform::desktop_keys());
        case platform::DesktopAction::kShowVersion:
            return print("driftbox " DRIFTBOX_VERSION "\n");
        case platform::DesktopAction::kRefuse:
            std::cerr << parsed.problem << '\n'
                      << platform::desktop_usage() << platform::session_usage();
            return 2;
        case platform::DesktopAction::kRun:
            break;
    }
    if (split.session.headless) return replay_headless(split.session);
    platform::catch_stop_signals();
    // Lives outside the try so the last handler can still read it; run updates it by reference, so
    // it names the step that failed.
    const char* doing = "starting";
    try {
        DesktopSession session(split.session);
        const int code = run(parsed.options, session, doing);
        // A stop signal that came while the program was ending still counts.
        return platform::stop_signal_exit_code() != 0 ? platform::stop_signal_exit_code() : code;
    } catch (const SessionRefused& refused) {
        std::cerr << refused.what() << '\n';
        return 2;
    } catch (const platform::ProgramExit& exit) {
        return exit.code;
    } catch (...) {
        platform::report_failure(std::cerr, doing);
        return 1;
    }
}
