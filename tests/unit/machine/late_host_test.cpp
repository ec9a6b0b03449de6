#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/session_watcher.h"
#include "present/pacing.h"
#include "state/program.h"

namespace driftbox::platform {
namespace {

// Virtual time that behaves like a real host: every sleep ends `lateness`
// after its deadline, and each delivery of events takes a microsecond. Keys
// typed at moments of its clock are handed over when it next looks at its
// events, with the moment of the press (as an event's own time stamp gives
// it) or with the moment of the hand-over (as a host knows that only learns
// of the key from its window system).
class LateHost : public Host {
  public:
    explicit LateHost(Nanoseconds lateness, bool stamps_presses = true)
        : lateness_(lateness), stamps_presses_(stamps_presses) {}

    // A key typed at `at`; moments must not go back.
    void type_at(Nanoseconds at, const KeyString& key) { typed_.push_back({at, key}); }
    // The run stops at the first look past this moment.
    void stop_at(Nanoseconds at) { stop_at_ = at; }

    Nanoseconds now() override { return now_; }
    double seconds_since_midnight_at_origin() override { return 12 * 3600.0; }
    void deliver_events(Nanoseconds, bool, const VgaDisplay&, KeyInbox& keys) override {
        now_ += 1000;
        if (now_ > stop_at_) throw TimeUp{};
        hand_over(keys);
    }
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay&,
                    KeyInbox& keys) override {
        const Nanoseconds key = typed_.empty() ? kNever : typed_.front().at;
        if (wake_on_key && key <= deadline) deadline = key;
        if (deadline == kNever) throw std::logic_error("waits for a key that never comes");
        now_ = std::max(now_, deadline + lateness_);
        ++waits_;
        hand_over(keys);
    }
    void play(const Tone&) override {}

    int waits() const { return waits_; }
    // Its clock at each key's hand-over.
    const std::vector<Nanoseconds>& handed_over() const { return handed_over_; }

    struct TimeUp {};

  private:
    struct TypedKey {
        Nanoseconds at;
        KeyString key;
    };
    void hand_over(KeyInbox& keys) {
        while (!typed_.empty() && typed_.front().at <= now_) {
            keys.push(typed_.front().key, stamps_presses_ ? typed_.front().at : now_);
            handed_over_.push_back(now_);
            typed_.pop_front();
        }
    }

    Nanoseconds lateness_;
    bool stamps_presses_;
    Nanoseconds now_ = 0;
    Nanoseconds stop_at_ = kNever;
    int waits_ = 0;
    std::deque<TypedKey> typed_;
    std::vector<Nanoseconds> handed_over_;
};

// The moment of the game's time at which each key reached the key buffer.
class Arrivals : public SessionWatcher {
  public:
    std::vector<Nanoseconds> at;
    void key_arrived(const Checkpoint& checkpoint, const KeyString&, bool) override {
        at.push_back(checkpoint.at);
    }
    void time_jumped(const Checkpoint&, Nanoseconds) override {}
    void tone_started(const Tone&) override {}
    void program_ended(Nanoseconds) override {}
};

bool in_retrace(Machine& machine) {
    return (machine.read_display_status() & 0x08) != 0;
}

// The game's frame wait: the end of any retrace under way, then the start of
// the next. Fails instead of hanging when the pulse is never seen.
void wait_frame(Machine& machine, int& reads_left) {
    while (in_retrace(machine)) {
        if (--reads_left < 0) throw std::runtime_error("the retrace never ends");
    }
    while (!in_retrace(machine)) {
        if (--reads_left < 0) throw std::runtime_error("the retrace pulse is never seen");
    }
}

TEST(MachineOnALateHost, SeesEveryRetracePulseHoweverLateTheHostWakes) {
    // 64 us is the pulse itself; a loaded desktop can be milliseconds late.
    const double frame_ns = 449.0 * 32e6 / 1007.0;
    for (Nanoseconds lateness : {0, 10'000, 63'000, 200'000, 3'000'000}) {
        LateHost host(lateness);
        Machine machine(host);
        machine.set_screen_mode(13);
        int settle_reads = 100;
        ASSERT_NO_THROW(wait_frame(machine, settle_reads)) << lateness;  // onto a frame boundary
        const Nanoseconds start = machine.now();
        int reads_left = 10'000;
        for (int frame = 0; frame < 70; ++frame) {
            ASSERT_NO_THROW(wait_frame(machine, reads_left)) << lateness;
        }
        const double frames = static_cast<double>(machine.now() - start) / frame_ns;
        EXPECT_NEAR(frames, 70.0, 0.5) << lateness;
    }
}

// A pixel step of a steerable piece as the game takes it: the key, the
// drawing (about as many pixels as a piece's cells), then the frame waits.
// Notes how far emulated time stood ahead of the host's clock before and
// after the key was read.
struct Lead {
    Nanoseconds before_key = 0;
    Nanoseconds at_key = 0;
};
void pixel_step(Program& program, LateHost& host, int frames, Lead& most) {
    Machine& machine = program.machine;
    most.before_key = std::max(most.before_key, machine.now() - host.now());
    machine.read_key();
    most.at_key = std::max(most.at_key, machine.now() - host.now());
    machine.fill_box(100, 50, 143, 67, 4);
    wait_frames(program, frames);
}

// Each wake of a real host costs CPU. Neither the 64 us to the end of a
// retrace pulse nor a frame edge within a step, where nothing from outside can
// reach the game, is worth one: a step wakes the host once, for up to two
// frames, and the key it reads is not looked for before its moment (less the
// lead that drawing may run ahead by).
TEST(MachineOnALateHost, APixelStepWakesTheHostOnceAndLooksForItsKeyOnTime) {
    constexpr Nanoseconds kLeadAllowed = 2'000'000;
    struct Case {
        int frames;
        Nanoseconds lateness;
        int wakes_per_step;
    };
    Nanoseconds most_ahead_before_key = 0;
    for (const Case c : {Case{1, 0, 1}, Case{2, 0, 1}, Case{3, 0, 2}, Case{1, 200'000, 1},
                         Case{2, 200'000, 1}, Case{1, 3'000'000, 1}, Case{2, 3'000'000, 1}}) {
        LateHost host(c.lateness);
        Machine machine(host);
        Program program(machine);
        program.pacing.pace_by_retrace = 1;
        machine.set_screen_mode(13);
        Lead most;
        pixel_step(program, host, c.frames, most);
        const int waits_before = host.waits();
        for (int step = 0; step < 70; ++step) pixel_step(program, host, c.frames, most);
        EXPECT_EQ(host.waits() - waits_before, 70 * c.wakes_per_step)
            << c.frames << " frames, " << c.lateness << " ns late";
        EXPECT_LE(most.at_key, kLeadAllowed) << c.frames << " frames, " << c.lateness << " ns late";
        most_ahead_before_key = std::max(most_ahead_before_key, most.before_key);
    }
    // Steps did end ahead of the host's clock, so the key reads had to wait.
    EXPECT_GT(most_ahead_before_key, kLeadAllowed);
}

// The probe reads the clock and the retrace in turn, so it sleeps on the clock
// read; the retrace read after a late wake must still see the pulse it woke for.
TEST(MachineOnALateHost, TheRetraceProbeFindsTheRetraceHoweverLateTheHostWakes) {
    for (Nanoseconds lateness : {0, 63'000, 200'000, 3'000'000}) {
        LateHost host(lateness);
        Machine machine(host);
        Program program(machine);
        machine.set_screen_mode(12);
        probe_retrace(program);
        EXPECT_EQ(program.pacing.pace_by_retrace, 1) << lateness;
    }
}

// A host that runs late finds the game's time behind its clock, so a key it
// hands over may be one pressed at a moment the game has not reached. It
// reaches the buffer at the first look at or after that moment, never before
// the press, however late the host wakes; and within a pixel step of its
// hand-over (a drifting piece wakes the host once a step).
TEST(MachineOnALateHost, NoKeyReachesTheBufferBeforeItWasPressed) {
    constexpr Nanoseconds kMs = 1'000'000;
    constexpr Nanoseconds kStep = 2 * 14'268'000;  // two frames
    struct Case {
        Nanoseconds lateness;
        bool stamps_presses;
    };
    for (const Case c : {Case{0, true}, Case{0, false}, Case{200'000, true}, Case{5 * kMs, true},
                         Case{5 * kMs, false}, Case{12 * kMs, false}}) {
        const std::string what = std::to_string(c.lateness) + " ns late, stamping " +
                                 (c.stamps_presses ? "presses" : "hand-overs");
        LateHost host(c.lateness, c.stamps_presses);
        // The notice, the title, then a game steered up and down.
        std::vector<Nanoseconds> pressed = {900 * kMs, 1900 * kMs};
        for (int i = 0; i < 80; ++i) pressed.push_back(2500 * kMs + i * 37 * kMs);
        for (std::size_t i = 0; i < pressed.size(); ++i) {
            host.type_at(pressed[i], i < 2
                                         ? ordinary_key(key_codes::kSpace)
                                         : extended_key(i % 2 ? key_codes::kUp : key_codes::kDown));
        }
        host.stop_at(pressed.back() + 500 * kMs);
        Machine machine(host);
        Program program(machine);
        Arrivals arrivals;
        machine.watch_session(&arrivals);
        EXPECT_THROW(run_program(program), LateHost::TimeUp) << what;
        ASSERT_EQ(arrivals.at.size(), pressed.size()) << what;
        for (std::size_t i = 0; i < pressed.size(); ++i) {
            EXPECT_GE(arrivals.at[i], pressed[i]) << what << ", key " << i;
            EXPECT_LE(arrivals.at[i], host.handed_over()[i] + kStep) << what << ", key " << i;
        }
    }
}

}  // namespace
}  // namespace driftbox::platform
