#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/desktop/failure_report.h"
#include "hosts/desktop/options/command_line.h"
#include "hosts/desktop/program_arguments.h"
#include "hosts/desktop/standard_streams.h"
#include "hosts/desktop/stop_signals.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/program_exit.h"
#include "main/desktop/desktop_keeping.h"
#include "main/desktop/desktop_session.h"
#include "main/replay/headless_replay.h"

namespace {

using namespace driftbox;

// At the end, however the program ends, a switch of full screen the player
// made in the window is kept.
class FullscreenAtExit {
  public:
    FullscreenAtExit(DesktopKeeping& keeping, bool keeps, const platform::SdlHost& host,
                     bool fullscreen)
        : keeping_(keeping), keeps_(keeps), host_(host), fullscreen_(fullscreen) {}
    ~FullscreenAtExit() {
        if (keeps_) keeping_.fullscreen_now(fullscreen_, host_.fullscreen());
    }
    FullscreenAtExit(const FullscreenAtExit&) = delete;
    FullscreenAtExit& operator=(const FullscreenAtExit&) = delete;

  private:
    DesktopKeeping& keeping_;
    bool keeps_;
    const platform::SdlHost& host_;
    bool fullscreen_;
};

// `doing` names each step, for the line that says why the program stopped.
int run(const platform::CommandLine& line, DesktopSession& session, DesktopKeeping& keeping,
        const char*& doing) {
    const platform::DesktopOptions& options = line.desktop;
    doing = "opening the window";
    platform::WindowOptions window;
    window.width = 640 * options.scale;
    window.height = 480 * options.scale;
    window.fullscreen = options.fullscreen;
    window.key_repeat = line.keep.key_repeat;
    platform::SdlHost host(window);
    // The window shows what the player must know, in its title, while it is there.
    struct TitleNotices {
        TitleNotices(DesktopSession& session, platform::SdlHost& host) : session_(session) {
            session_.show_notices_with(
                [&host](const std::string& notice) { host.show_notice(notice); });
        }
        ~TitleNotices() { session_.show_notices_with(nullptr); }
        TitleNotices(const TitleNotices&) = delete;
        TitleNotices& operator=(const TitleNotices&) = delete;
        DesktopSession& session_;
    } notices(session, host);

    std::unique_ptr<platform::AudioOutput> audio;
    // Silence needs no audio device at all. A replay at another speed than
    // its recording's is silent too, but only until someone takes it over.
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

    if (keeping.on()) session.keep_with(keeping);
    const FullscreenAtExit kept(keeping, session.keeps(), host, options.fullscreen);
    doing = "playing";
    return session.run(host);
}

// Help and version go to stdout; a write that fails there (a full disk) is an
// error like any other.
int print(std::string_view text) {
    std::cout << text;
    return platform::standard_output_written(std::cout, std::cerr) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    platform::open_missing_standard_streams();
    const std::vector<std::string> words = platform::program_arguments(argc, argv);
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    platform::CommandLine line = platform::read_command_line(arguments);
    switch (line.action) {
        case platform::ProgramAction::kShowHelp:
            return print(platform::program_usage() + '\n' + platform::desktop_keys());
        case platform::ProgramAction::kShowVersion:
            return print("driftbox " DRIFTBOX_VERSION "\n");
        case platform::ProgramAction::kRefuse:
            std::cerr << line.problem << '\n' << platform::program_usage();
            return 2;
        case platform::ProgramAction::kRun:
            break;
    }
    const auto headless = [&line] {
        std::optional<std::size_t> landings;
        if (line.session.landings) landings = line.session.from.value_or(0);
        return replay_headless(line.session.path, landings);
    };
    if (line.session.headless && line.keep.play_record == 0) return headless();
    DesktopKeeping keeping(line.keep, std::cerr);
    if (line.keep.list_records) return keeping.list_records(std::cout);
    if (line.keep.play_record != 0) {
        const std::optional<std::string> file = keeping.record_file(line.keep.play_record);
        if (!file) return 2;
        line.session.path = *file;
        if (line.session.headless) return headless();
    }
    keeping.apply(line);
    platform::catch_stop_signals();
    const char* doing = "starting";
    try {
        DesktopSession session(line.session);
        const int code = run(line, session, keeping, doing);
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
