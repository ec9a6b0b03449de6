/*
 * Plays a fixed sequence of key presses into the running game and measures it at each stop. The
 * script sends a key, then blocks on the recording host's state until the game waits for a key,
 * has a steerable piece or has taken the key, and throws if that takes too long. Figures come from
 * differences between usage readings or host snapshots, and from the steps and latencies the host
 * records under the phase set at the time. The steps depend on one another, since each starts on
 * the screen the one before it left.
 */
#include "session_script.h"

#include <unistd.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "process_usage.h"
#include "stats.h"

namespace driftbox::bench {

namespace {

using namespace std::chrono_literals;

constexpr auto kWaitWindow = 10s;
// A screen's tones have died away and the sound device has rested (it does a
// second after the last tone) before its wait is measured.
constexpr auto kSettle = 2s;
// The limit for one wait on the host. The 500 pacing intervals have to fit into it too: at two
// frames each they take at least 1000 frames.
constexpr auto kPatience = 60s;
constexpr int kLatencyKeys = 60;
constexpr std::size_t kPacingIntervals = 500;
constexpr int kPacingDelay = 2;

// Keeps references to what it is given, so those objects must outlive it. The count in idle_
// carries over from step to step, so the private steps cannot be freely reordered.
class Script {
  public:
    Script(RecordingHost& host, const KeySender& keys, KeyLag& lag, pid_t xvfb, double frame_ms,
           Results& results)
        : host_(host),
          keys_(keys),
          lag_(lag),
          xvfb_(xvfb),
          frame_ms_(frame_ms),
          results_(results) {}

    void run() {
        next_idle("the start-up notice");
        measure_wait("notice");
        press_for_idle("space", "the title screen");
        measure_wait("title");
        press_for_idle("F2", "the key set-up");
        measure_wait("keysetup");
        for (const char* key : {"space", "Right", "Up", "Down", "Return"}) {
            press_for_idle(key, "the next key prompt");
        }
        // Needs the title screen to be waiting, which the last key of the set-up has just brought
        // about.
        title_latency();
        press("space");
        pacing();
        play_latency();
        when_steerable();
        press_for_idle("Return", "PAUSE");
        measure_wait("pause");
        press("x");
        when_steerable();
        press_for_idle("s", "the shape prompt");
        measure_wait("shape");
        press("3");
        drop_to_game_over();
        measure_wait("gameover");
        press_for_idle("space", "the title screen after the game");
        // Read after the whole game but before the advert, so the advert cannot add to the peak.
        results_.add("memory.peak_mb", peak_resident_mb());
        press_for_idle("Escape", "the advert");
        measure_wait("advert");
        press_for_idle("space", "the advert's second page");
        press("space");
    }

  private:
    void press(const std::string& key) {
        // The host and the lag record get the same clock reading, so both date the press alike.
        keys_.send(key, [this](long long clock) {
            host_.key_pressed(clock);
            lag_.pressed(clock);
        });
    }

    void expect(bool reached, const std::string& what) const {
        if (!reached) throw std::runtime_error("the game did not reach " + what);
    }

    void next_idle(const std::string& what) {
        // Compares with the count last accounted for, not a fresh one, so a wait that begins
        // between the press and this call is not missed. With idle_ at 4, a count already at 5
        // returns at once.
        const int seen = idle_;
        expect(host_.wait_for([&](const auto& s) { return s.idle_count > seen; }, kPatience), what);
        idle_ = host_.snapshot().idle_count;
    }

    void press_for_idle(const std::string& key, const std::string& what) {
        press(key);
        next_idle(what);
    }

    // The game's own threads: the whole process less this script's thread.
    static Usage game_usage() { return process_usage() - thread_usage(); }

    // Measures CPU (the game's and the X server's) and the game's wakeups
    // over `seconds` from `game_before` and `x_before`, as NAME figures.
    void report_usage(const std::string& name, const Usage& game_before, const Usage& x_before,
                      long long start) {
        // Differences are divided by the time that really passed, not the nominal window: 0.25 s
        // of CPU over 10 s is reported as 2.5 per cent of one processor.
        const double seconds = static_cast<double>(monotonic_ns() - start) / 1e9;
        const Usage game = game_usage() - game_before;
        const Usage x = other_process_usage(xvfb_) - x_before;
        // The whole process less one thread can come out a few microseconds
        // below nothing.
        results_.add("cpu." + name, std::max(0.0, 100 * game.cpu_seconds / seconds));
        results_.add("wakeups." + name,
                     std::max(0.0, static_cast<double>(game.switches) / seconds));
        results_.add("xvfb." + name, 100 * x.cpu_seconds / seconds);
    }

    // Call it only after idle_ has been brought up to date for the present screen.
    void measure_wait(const std::string& name) {
        std::this_thread::sleep_for(kSettle);
        const Usage game_before = game_usage();
        const Usage x_before = other_process_usage(xvfb_);
        const long long start = monotonic_ns();
        std::this_thread::sleep_for(kWaitWindow);
        // If the count has moved, the game left this wait during the window and the usage would
        // mix two screens, so it throws before any figure is added.
        expect(host_.snapshot().idle_count == idle_, "a wait that lasts (it went on by itself)");
        report_usage(name, game_before, x_before, start);
    }

    void pause_a_little() {
        // Uneven gaps keep the presses from falling at the same point of every frame.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(120, 220)(random_)));
    }

    void title_latency() {
        host_.set_phase(Phase::kTitleLatency);
        for (int i = 0; i < kLatencyKeys; ++i) {
            pause_a_little();
            // The keys alternate, thirty of each, so the presses pair off instead of pushing one
            // way sixty times.
            press_for_idle(i % 2 == 0 ? "KP_Add" : "minus", "the title screen after + or -");
        }
        // Leaves time for the last key's effect to be presented before the phase ends.
        std::this_thread::sleep_for(100ms);
        host_.set_phase(Phase::kNone);
        report_latency(Phase::kTitleLatency, "title");
    }

    void when_steerable() {
        expect(host_.wait_for([](const auto& s) { return s.piece_steerable; }, kPatience),
               "a steerable piece");
    }

    void pacing() {
        // The phase and the baselines start only once a piece can be steered, so the lead-in to
        // the game is not counted.
        when_steerable();
        host_.set_phase(Phase::kPacing);
        const Usage game_before = game_usage();
        const Usage x_before = other_process_usage(xvfb_);
        const platform::PresentCounts sent_before = host_.snapshot().presented;
        const long long start = monotonic_ns();
        expect(host_.wait_for(
                   [](const auto& s) {
                       return pacing_intervals_ms(s.steps).size() >= kPacingIntervals;
                   },
                   kPatience),
               "500 steps of steerable pieces");
        const double seconds = static_cast<double>(monotonic_ns() - start) / 1e9;
        host_.set_phase(Phase::kNone);
        report_usage("drift", game_before, x_before, start);
        const RecordingHost::State state = host_.snapshot();
        const platform::PresentCounts& sent = state.presented;
        const auto rects = static_cast<double>(sent.rects - sent_before.rects);
        const auto presents = static_cast<double>(sent.presents - sent_before.presents);
        results_.add("drift.pixels_per_s",
                     static_cast<double>(sent.pixels - sent_before.pixels) / seconds);
        results_.add("drift.presents_per_s", presents / seconds);
        // With no rectangles sent, the averages would divide by zero, so those figures are left
        // out.
        if (rects > 0) {
            results_.add("drift.rects_per_present", rects / presents);
            results_.add("drift.rect_width",
                         static_cast<double>(sent.rect_widths - sent_before.rect_widths) / rects);
            results_.add("drift.rect_height",
                         static_cast<double>(sent.rect_heights - sent_before.rect_heights) / rects);
        }
        std::vector<double> intervals = pacing_intervals_ms(state.steps);
        // Steps may go on arriving between the wait's end and the snapshot. Cutting to 500 gives
        // every run the same sample size.
        intervals.resize(kPacingIntervals);
        results_.add("pacing.mean_ms", mean_of(intervals));
        results_.add("pacing.sd_ms", deviation_of(intervals));
        results_.add("pacing.longest_ms", *std::max_element(intervals.begin(), intervals.end()));
    }

    void play_latency() {
        host_.set_phase(Phase::kPlayLatency);
        for (int i = 0; i < kLatencyKeys; ++i) {
            pause_a_little();
            when_steerable();
            // Read before the press, so that a higher count can only come after it. Waiting for
            // that keeps two keys from being outstanding at once.
            const int taken = host_.snapshot().keys_taken;
            press(i % 2 == 0 ? "Up" : "Down");
            expect(host_.wait_for([&](const auto& s) { return s.keys_taken > taken; }, kPatience),
                   "a step that reads the key");
        }
        std::this_thread::sleep_for(100ms);
        host_.set_phase(Phase::kNone);
        report_latency(Phase::kPlayLatency, "play");
    }

    void report_latency(Phase phase, const std::string& name) {
        std::vector<double> frames;
        for (const LatencySample& sample : host_.snapshot().latencies) {
            // Nanoseconds become milliseconds, then frames: 30,000,000 ns at 20 ms a frame is 1.5.
            if (sample.phase == phase)
                frames.push_back(static_cast<double>(sample.latency) / 1e6 / frame_ms_);
        }
        // Some presses may go without a sample, but fewer than 30 out of 60 is a failure.
        expect(frames.size() >= kLatencyKeys / 2, "the presents of keys' effects (" + name + ")");
        results_.add("latency." + name + ".median", median_of(frames));
        results_.add("latency." + name + ".p99", quantile_of(frames, 0.99));
        results_.add("latency." + name + ".samples", static_cast<double>(frames.size()));
    }

    // Presses Right once for each new steerable piece until the game waits for a key. The piece
    // already counted on entry gets no press.
    void drop_to_game_over() {
        int dropped = host_.snapshot().pieces;
        for (;;) {
            const int seen = idle_;
            expect(host_.wait_for(
                       [&](const auto& s) {
                           return s.idle_count > seen || (s.pieces > dropped && s.piece_steerable);
                       },
                       kPatience),
                   "the next piece or the end of the game");
            const RecordingHost::State state = host_.snapshot();
            // The end is tested first, so no key is sent into the wait that follows the game.
            if (state.idle_count > seen) break;
            dropped = state.pieces;
            press("Right");
        }
        // Brings the count up to date, as measure_wait needs next.
        idle_ = host_.snapshot().idle_count;
        results_.add("game.pieces", static_cast<double>(dropped));
    }

    RecordingHost& host_;
    const KeySender& keys_;
    KeyLag& lag_;
    pid_t xvfb_;
    double frame_ms_;
    Results& results_;
    int idle_ = 0;
    // The fixed seed repeats the same sequence of pauses in each session.
    std::mt19937 random_{20240611};
};

}  // namespace

std::vector<double> pacing_intervals_ms(const std::vector<PieceStep>& steps) {
    std::vector<double> intervals;
    // An interval needs three steps in a row of one piece. Steps of pieces 7, 7, 7, 7, 8, 8, 8 can
    // give three intervals: two from piece 7 and one from piece 8.
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const PieceStep& a = steps[i - 1];
        const PieceStep& b = steps[i];
        // A piece's first step follows its spawn, not a wait: from it to the
        // next retrace but one is anything from one frame to two.
        const bool first_of_piece = i == 1 || steps[i - 2].piece != a.piece;
        if (first_of_piece || a.phase != Phase::kPacing || b.phase != Phase::kPacing ||
            a.piece != b.piece || !a.steerable || !b.steerable || a.step_delay != kPacingDelay ||
            b.step_delay != kPacingDelay) {
            continue;
        }
        intervals.push_back(static_cast<double>(b.time - a.time) / 1e6);
    }
    return intervals;
}

void run_session_script(RecordingHost& host, const KeySender& keys, KeyLag& lag, pid_t xvfb,
                        double frame_ms, Results& results) {
    Script(host, keys, lag, xvfb, frame_ms, results).run();
}

}  // namespace driftbox::bench
