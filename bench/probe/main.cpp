// The desktop bench's probe: the real game on the real desktop host, with a
// recording decorator between them. `make bench` runs it in each mode and
// prints the table.
//
//   driftbox_bench session XVFB_PID    a whole desktop session, typed through X
//   driftbox_bench startup             start-up time and the notice's sound
//   driftbox_bench screen NAME WINDOW COMMAND...
//                                      start-up as the screen shows it
//   driftbox_bench headless RUNS       whole games on the headless machine
//   driftbox_bench seek RUNS           a replay seeking back through half an hour
//   driftbox_bench limit-wait XVFB_PID a window that only waits
//   driftbox_bench limit-draw XVFB_PID FILE
//                                      a window that only sends what the
//                                      sessions in FILE sent while a piece drifted
//   driftbox_bench table FILE          the table of every run's figures

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "after_silence.h"
#include "app/run_program.h"
#include "headless_speed.h"
#include "hosts/sdl/audio_output.h"
#include "hosts/sdl/sdl_host.h"
#include "key_lag.h"
#include "key_sender.h"
#include "limit_programs.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "process_usage.h"
#include "recording_host.h"
#include "results.h"
#include "results_table.h"
#include "screen_startup.h"
#include "seek_speed.h"
#include "session_script.h"
#include "sound_recorder.h"
#include "state/program.h"
#include "stats.h"
#include "tone_analysis.h"

namespace {

using namespace driftbox;
using namespace driftbox::bench;

constexpr int kSampleRate = 48000;

// What the desktop program builds, in its order, with the recorder between
// the machine and the host.
struct DesktopGame {
    explicit DesktopGame(platform::AudioOutput::Listener listener = nullptr) : recording(host) {
        // At full level, where the analyses know the swing of the wave.
        audio = std::make_unique<platform::AudioOutput>(platform::kMaximumVolumePercent);
        if (listener) audio->set_listener(std::move(listener));
        if (!audio->open()) throw std::runtime_error(audio->problem());
        host.set_audio(audio.get());
        recording.watch(program);
    }

    platform::SdlHost host{platform::WindowOptions{}};
    std::unique_ptr<platform::AudioOutput> audio;
    RecordingHost recording;
    platform::Machine machine{recording};
    Program program{machine};
};

SDL_Window* game_window() {
    for (Uint32 id = 1; id < 64; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    throw std::runtime_error("the game has no window");
}

unsigned long x_window(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        throw std::runtime_error("the game's window is not an X window");
    }
    return static_cast<unsigned long>(info.info.x11.window);
}

double host_frame_ms(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    // The host assumes 60 Hz where the display does not say.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1000.0 / mode.refresh_rate;
    }
    return 1000.0 / 60.0;
}

void play(Program& program) {
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
    }
}

void report_after_silence(const SoundRecorder& sound, const RecordingHost::State& state,
                          Results& results) {
    const AfterSilence found = analyse_after_silence(sound.recording(), state.tones, kSampleRate);
    for (double late : found.lateness_ms) results.add("sound.first_tone_late_ms", late);
    for (double difference : found.title_runs) results.add("sound.title.difference", difference);
}

int session(pid_t xvfb) {
    Results results;
    SoundRecorder sound;
    {
        DesktopGame game([&](platform::Nanoseconds handed, const float* samples,
                             std::size_t count) { sound.add(handed, samples, count); });
        SDL_Window* window = game_window();
        const double frame_ms = host_frame_ms(window);
        results.add("host.frame_ms", frame_ms);
        const KeySender keys(x_window(window));
        KeyLag lag(game.host.origin());
        game.machine.watch_session(&lag);
        std::thread script([&] {
            try {
                run_session_script(game.recording, keys, lag, xvfb, frame_ms, results);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "driftbox_bench: %s\n", error.what());
                std::_Exit(3);
            }
        });
        play(game.program);
        script.join();
        game.machine.watch_session(nullptr);
        lag.report(results);
        report_after_silence(sound, game.recording.snapshot(), results);
    }
    return 0;
}

// The medians of the drifting piece's presents, from the sessions' figures.
DrawingLoad drift_load(const char* path) {
    std::ifstream file(path);
    std::map<std::string, std::vector<double>> runs;
    std::string name;
    double value = 0;
    while (file >> name >> value) runs[name].push_back(value);
    for (const char* needed : {"drift.rect_width", "drift.rect_height", "drift.rects_per_present",
                               "drift.presents_per_s"}) {
        if (runs[needed].empty())
            throw std::runtime_error(std::string("no ") + needed + " in " + path);
    }
    DrawingLoad load;
    load.width = static_cast<int>(std::lround(median_of(runs["drift.rect_width"])));
    load.height = static_cast<int>(std::lround(median_of(runs["drift.rect_height"])));
    load.per_present = static_cast<int>(std::lround(median_of(runs["drift.rects_per_present"])));
    load.per_second = median_of(runs["drift.presents_per_s"]);
    return load;
}

std::vector<float> read_stream(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<float> samples;
    float sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) samples.push_back(sample);
    return samples;
}

// Runs as the process the launcher started; `launched` is the monotonic clock
// just before it was started.
int startup_child(long long launched) {
    const char* stream_path = std::getenv("SDL_DISKAUDIOFILE");
    if (stream_path == nullptr) throw std::runtime_error("SDL_DISKAUDIOFILE is not set");
    Results results;
    std::vector<AskedTone> asked;
    {
        DesktopGame game;
        // At the notice's wait for SPACE both sweeps have been played; the
        // stream runs a little behind real time.
        game.recording.set_idle_action([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            throw platform::ProgramExit{0};
        });
        play(game.program);
        const RecordingHost::State state = game.recording.snapshot();
        if (state.first_present < 0) throw std::runtime_error("nothing was presented");
        results.add("startup.ms", static_cast<double>(state.first_present - launched) / 1e6);
        for (const platform::Tone& tone : state.tones)
            asked.push_back({tone.frequency, tone.length_ticks});
    }
    const ToneStreamFigures sound =
        analyse_tone_stream(read_stream(stream_path), kSampleRate, asked);
    if (!sound.problem.empty()) {
        std::fprintf(stderr, "driftbox_bench: the recorded sound: %s\n", sound.problem.c_str());
        if (sound.worst_gap > 0) results.add("sound.gap", sound.worst_gap);
    } else {
        results.add("sound.tones", sound.tones_measured);
        results.add("sound.length_error", sound.worst_length_error);
        results.add("sound.gap", sound.worst_gap);
        results.add("sound.pitch_error", 100 * sound.worst_pitch_error);
        results.add("sound.start_stop_step", sound.start_stop_step);
        results.add("sound.pitch_change_step", sound.pitch_change_step);
    }
    return 0;
}

// The clock is read just before exec, so the child's start-up counts from the
// moment its process began to load.
int startup_launcher(const char* self) {
    const std::string launched = std::to_string(monotonic_ns());
    execl(self, self, "startup-child", launched.c_str(), static_cast<char*>(nullptr));
    std::perror("driftbox_bench: exec");
    return 3;
}

int usage() {
    std::fprintf(stderr,
                 "usage: driftbox_bench session XVFB_PID | startup | headless RUNS | seek RUNS |\n"
                 "       limit-wait XVFB_PID | limit-draw XVFB_PID FILE | table FILE |\n"
                 "       screen NAME WINDOW COMMAND...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    try {
        if (mode == "session" && argc == 3) return session(static_cast<pid_t>(std::atol(argv[2])));
        if (mode == "startup" && argc == 2) return startup_launcher("/proc/self/exe");
        if (mode == "startup-child" && argc == 3) return startup_child(std::atoll(argv[2]));
        if (mode == "headless" && argc == 3) {
            Results results;
            measure_headless_speed(std::atoi(argv[2]), results);
            return 0;
        }
        if (mode == "seek" && argc == 3) {
            Results results;
            measure_seek_speed(std::atoi(argv[2]), results);
            return 0;
        }
        if (mode == "limit-wait" && argc == 3) {
            Results results;
            measure_waiting_limit(static_cast<pid_t>(std::atol(argv[2])), results);
            return 0;
        }
        if (mode == "limit-draw" && argc == 4) {
            Results results;
            measure_drawing_limit(static_cast<pid_t>(std::atol(argv[2])), drift_load(argv[3]),
                                  results);
            return 0;
        }
        if (mode == "table" && argc == 3) return print_results_table(argv[2]) ? 0 : 3;
        if (mode == "screen" && argc >= 5) {
            Results results;
            measure_screen_startup(argv[2], std::vector<std::string>(argv + 4, argv + argc),
                                   std::strtoul(argv[3], nullptr, 0), results);
            return 0;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "driftbox_bench: %s\n", error.what());
        return 3;
    }
    return usage();
}
