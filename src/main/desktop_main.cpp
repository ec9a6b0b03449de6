#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/run_program.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/desktop_options.h"
#include "platform/sdl/failure_report.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/standard_streams.h"
#include "platform/sdl/stop_signals.h"
#include "state/program.h"

namespace {

using namespace driftbox;

// `doing` names each step, for the line that says why the program stopped.
int run(const platform::DesktopOptions& options, const char*& doing) {
    doing = "opening the window";
    platform::WindowOptions window;
    window.width = 640 * options.scale;
    window.height = 480 * options.scale;
    window.fullscreen = options.fullscreen;
    platform::SdlHost host(window);

    std::unique_ptr<platform::AudioOutput> audio;
    // Silence needs no audio device at all.
    if (!options.mute && options.volume > 0) {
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
    platform::Machine machine(host);
    Program program(machine);
    doing = "playing";
    run_program(program);
    return 0;
}

// Help and version go to stdout; a write that fails there (a full disk) is an
// error like any other.
int print(std::string_view text) {
    std::cout << text << std::flush;
    if (std::cout) return 0;
    const int error = errno;
    std::cerr << "driftbox: cannot write to standard output: " << std::strerror(error) << '\n';
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::open_missing_standard_streams();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const platform::ParsedOptions parsed = platform::parse_desktop_options(arguments);
    switch (parsed.action) {
        case platform::DesktopAction::kShowHelp:
            return print(platform::desktop_usage() + '\n' + platform::desktop_keys());
        case platform::DesktopAction::kShowVersion:
            return print("driftbox " DRIFTBOX_VERSION "\n");
        case platform::DesktopAction::kRefuse:
            std::cerr << parsed.problem << '\n' << platform::desktop_usage();
            return 2;
        case platform::DesktopAction::kRun:
            break;
    }
    platform::catch_stop_signals();
    const char* doing = "starting";
    try {
        const int code = run(parsed.options, doing);
        // A stop signal that came while the program was ending still counts.
        return platform::stop_signal_exit_code() != 0 ? platform::stop_signal_exit_code() : code;
    } catch (const platform::ProgramExit& exit) {
        return exit.code;
    } catch (...) {
        platform::report_failure(std::cerr, doing);
        return 1;
    }
}
