/*
 * Times a steered replay from the start of a long session to its last landing. One session is
 * typed and recorded on a headless host, read back from its text, then replayed once per run in an
 * SDL window. A wrapper round that window times the calls that reach it, and an exception thrown
 * from the status callback ends each replay.
 */
#include "seek_speed.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "hosts/headless/headless_host.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/replay/recorded_session.h"
#include "main/replay/steered_replay.h"
#include "session/line_sink.h"
#include "session/session_reader.h"
#include "session/session_writer.h"
#include "state/program.h"
#include "support/session_scripts.h"

namespace driftbox::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Lines scored for half an hour: two pieces every three seconds or so.
constexpr int kLines = 600;

platform::SessionRecord long_session() {
    platform::HeadlessHost host;
    test_support::type_lines(host, kLines);
    platform::Machine machine(host);
    Program program(machine);
    platform::StringLineSink sink;
    {
        // The inner block destroys the writer before the sink's text is read back. ProgramExit
        // counts as an ordinary end here, so what was recorded up to it is kept.
        platform::SessionWriter writer(sink, "bench", machine);
        try {
            run_recorded(program, writer);
        } catch (const platform::ProgramExit&) {
        }
    }
    return *platform::read_session(sink.text()).record;
}

// The window beneath the replay, noting the longest stretch between two of
// its calls while the replay seeks.
class TimedWindow : public platform::Host {
  public:
    explicit TimedWindow(platform::SdlHost& window) : window_(window) {}

    Clock::duration longest_gap() const { return longest_; }

    platform::Nanoseconds now() override { return window_.now(); }
    double seconds_since_midnight_at_origin() override {
        return window_.seconds_since_midnight_at_origin();
    }
    void deliver_events(platform::Nanoseconds now, bool reads_keys,
                        const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        // Noted before forwarding, so a gap runs from call to call and takes in the time spent
        // inside the window's own call. now() and play() leave the gap running.
        note();
        window_.deliver_events(now, reads_keys, display, keys);
    }
    void wait_until(platform::Nanoseconds deadline, bool wake_on_key,
                    const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        note();
        window_.wait_until(deadline, wake_on_key, display, keys);
    }
    void play(const platform::Tone& tone) override { window_.play(tone); }

  private:
    // Calls at 0, 5 and 25 ms give gaps of 5 and 20, so the longest is 20. A default time point
    // means no call yet, so the first call only starts the measuring.
    void note() {
        const Clock::time_point t = Clock::now();
        if (last_ != Clock::time_point{}) longest_ = std::max(longest_, t - last_);
        last_ = t;
    }

    platform::SdlHost& window_;
    Clock::time_point last_{};
    Clock::duration longest_{};
};

// Thrown from the status line once the replay holds at its landing.
struct Held {};

}  // namespace

void measure_seek_speed(int runs, Results& results) {
    const platform::SessionRecord record = long_session();
    const std::size_t last = record.landings.size();
    results.add("seek.session_min",
                static_cast<double>(record.landings.back().at - record.start) / 60e9);
    results.add("seek.landings", static_cast<double>(last));
    for (int run = 0; run < runs; ++run) {
        // Each run opens its own window, before the clock starts, so opening it is not timed.
        platform::SdlHost window(platform::WindowOptions{});
        TimedWindow timed(window);
        SteeredReplayOptions options;
        options.from = last;
        options.show_status = [](const std::string& text) {
            // The suffix is eight characters long. The size is tested first because size() - 8
            // would wrap round on a shorter text.
            if (text.size() > 8 && text.compare(text.size() - 8, 8, ", paused") == 0) throw Held{};
        };
        const Clock::time_point start = Clock::now();
        try {
            run_steered_replay(timed, record, options);
        } catch (const Held&) {
        }
        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
        results.add("seek.back_ms", took.count());
        results.add("seek.window_gap_ms",
                    std::chrono::duration<double, std::milli>(timed.longest_gap()).count());
    }
}

}  // namespace driftbox::bench
