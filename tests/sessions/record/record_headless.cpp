// Records a session on the headless machine from a key script, as the
// desktop program's --record writes one, and says what the run went through.
//   record_headless SCRIPT SESSION
// The script has one item a line ('#' starts a comment):
//   clock SECONDS     the time since midnight at the start (default noon)
//   retrace hidden    a display whose retrace cannot be seen
//   limit SECONDS     stop the run, cut short, once virtual time passes this
//   KEY [MS]          a key (a session file's key word), typed MS ms after the
//                     previous scripted key, or without MS as soon as the
//                     program waits for a key with none waiting
// A run whose script runs out while the program waits for a key is cut
// short there, as a crash would leave its file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/fonts/fonts.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "session/file/session_file.h"
#include "session/key_names.h"
#include "session/session_writer.h"
#include "state/play_observer.h"
#include "state/program.h"

namespace {

using namespace driftbox;

constexpr platform::Nanoseconds kMs = 1'000'000;
constexpr platform::Nanoseconds kSecond = 1000 * kMs;

// The 8x8 text of the game screen at a cell, whatever its colour.
bool shows_text(const platform::VgaDisplay& display, int row, int column, std::string_view text) {
    if (display.width() != 320) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = platform::fonts::glyph_8x8(static_cast<unsigned char>(text[i]));
        const int left = (column - 1 + static_cast<int>(i)) * 8;
        const int top = (row - 1) * 8;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inked = (glyph[y] & (0x80 >> x)) != 0;
                if ((display.pixel(left + x, top + y) != 0) != inked) return false;
            }
        }
    }
    return true;
}

// What the run went through, for the one who recorded it to check: rogue
// pieces (their announcement stands on the game screen until they land) and
// games over (the program waits for SPACE under "Game over").
class NotingHost : public platform::HeadlessHost, public PlayObserver {
  public:
    using HeadlessHost::HeadlessHost;

    void piece_landed(const Program& program) override {
        ++landings;
        if (shows_text(program.machine.display(), 1, 1, "Rogue piece!")) ++rogue_pieces;
    }
    void wait_until(platform::Nanoseconds deadline, bool wake_on_key,
                    const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        const bool over = shows_text(display, 1, 14, "Game over");
        if (over && !over_before_) ++games_over;
        over_before_ = over;
        HeadlessHost::wait_until(deadline, wake_on_key, display, keys);
    }

    int landings = 0;
    int rogue_pieces = 0;
    int games_over = 0;

  private:
    bool over_before_ = false;
};

[[noreturn]] void refuse(const std::string& problem) {
    std::cerr << "record_headless: " << problem << '\n';
    std::exit(2);
}

struct Script {
    double clock = 12 * 3600.0;
    bool retrace_visible = true;
    platform::Nanoseconds limit = platform::kNever;
    std::vector<std::pair<KeyString, long>> keys;  // delay in ms, or -1: when idle
};

Script read_script(const std::string& path) {
    std::ifstream in(path);
    if (!in) refuse("cannot read " + path);
    Script script;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        if (word == "clock") {
            if (!(words >> script.clock)) refuse(where + "clock needs seconds");
        } else if (word == "retrace") {
            words >> word;
            if (word != "hidden" && word != "visible") refuse(where + "retrace hidden or visible");
            script.retrace_visible = word == "visible";
        } else if (word == "limit") {
            double seconds = 0;
            if (!(words >> seconds)) refuse(where + "limit needs seconds");
            script.limit = static_cast<platform::Nanoseconds>(seconds * kSecond);
        } else {
            const std::optional<KeyString> key = platform::key_from_name(word);
            if (!key) refuse(where + "no key is called '" + word + "'");
            long delay = -1;
            if (words >> delay && delay < 0) refuse(where + "a delay is never negative");
            script.keys.emplace_back(*key, delay);
        }
    }
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) refuse("usage: record_headless SCRIPT SESSION");
    const Script script = read_script(argv[1]);
    NotingHost host(script.clock);
    for (const auto& [key, delay] : script.keys) {
        if (delay < 0) {
            host.press_when_idle(key);
        } else {
            host.press(key, delay * kMs);
        }
    }
    host.set_time_limit(script.limit);

    std::unique_ptr<platform::FileLineSink> sink;
    try {
        sink = std::make_unique<platform::FileLineSink>(argv[2], true);
    } catch (const std::runtime_error& problem) {
        refuse(problem.what());
    }
    platform::Machine machine(host, {.retrace_visible = script.retrace_visible});
    Program program(machine);
    program.observer = &host;
    platform::SessionWriter writer(*sink, DRIFTBOX_VERSION, machine);
    const char* end = "cut short";
    try {
        run_recorded(program, writer);
    } catch (const platform::ProgramExit&) {
        end = "exit";
    } catch (const platform::ScriptExhausted&) {
    }
    std::cout << "end " << end << "\nlandings " << host.landings << "\nscore " << program.score
              << "\nbest " << program.high_score << "\nrogue pieces " << host.rogue_pieces
              << "\ngames over " << host.games_over << "\nkeys left " << host.keys_pending()
              << '\n';
    return sink->problem().empty() ? 0 : 1;
}
