// Emulated time runs on its own: a host that runs late does not move it, a
// machine that has fallen behind runs without sleeping until it has caught up,
// and only a stall past kLongestLag makes it jump, which a session watcher is
// told of. Keys come in at checkpoints: the n-th look outside at a moment.

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/session_watcher.h"
#include "support/desktop_like_host.h"

namespace driftbox::platform {
namespace {

constexpr Nanoseconds kMs = 1'000'000;

// Wall-clock time that the test moves on; sleeps end exactly at their
// deadline, and keys handed in come in at the next delivery of events, as
// pressed then or at `pressed_at`.
class ControlledHost : public Host {
  public:
    Nanoseconds clock = 5 * kMs;
    int sleeps = 0;
    std::deque<KeyString> handed_in;
    Nanoseconds pressed_at = -1;

    Nanoseconds now() override { return clock; }
    double seconds_since_midnight_at_origin() override { return 1000.0; }
    void deliver_events(Nanoseconds, bool, const VgaDisplay&, KeyInbox& keys) override {
        while (!handed_in.empty()) {
            keys.push(handed_in.front(), pressed_at >= 0 ? pressed_at : clock);
            handed_in.pop_front();
        }
    }
    void wait_until(Nanoseconds deadline, bool, const VgaDisplay&, KeyInbox&) override {
        if (deadline == kNever) throw std::logic_error("waits for a key that never comes");
        if (deadline > clock) {
            clock = deadline;
            ++sleeps;
        }
    }
    void play(const Tone&) override {}
};

struct Jump {
    Checkpoint at;
    Nanoseconds to;
};

struct ArrivedKey {
    Checkpoint at;
    KeyString key;
    bool dropped;
};

class Watcher : public SessionWatcher {
  public:
    std::vector<Jump> jumps;
    std::vector<ArrivedKey> keys;
    void key_arrived(const Checkpoint& at, const KeyString& key, bool dropped) override {
        keys.push_back({at, key, dropped});
    }
    void time_jumped(const Checkpoint& at, Nanoseconds to) override { jumps.push_back({at, to}); }
    void tone_started(const Tone&) override {}
    void program_ended(Nanoseconds) override {}
};

bool in_retrace(Machine& machine) {
    return (machine.read_display_status() & 0x08) != 0;
}

// The game's frame wait, with the moments of the edges it saw, counted from
// the machine's start.
void wait_frames(Machine& machine, int frames, std::vector<Nanoseconds>& edges) {
    for (int frame = 0; frame < frames; ++frame) {
        while (in_retrace(machine)) {
        }
        while (!in_retrace(machine)) {
        }
        edges.push_back(machine.now() - machine.start_moment());
    }
}

TEST(MachineCatchUp, EmulatedTimeIsTheSameOnAHostThatRunsLateAndSlow) {
    HeadlessHost exact;
    Machine reference(exact);
    reference.set_screen_mode(13);
    std::vector<Nanoseconds> expected;
    wait_frames(reference, 200, expected);

    // Late wakes, slow pictures and costly calls, but no stall.
    test_support::DesktopMisbehaviour misbehaviour;
    misbehaviour.stall_one_in = 0;
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        test_support::DesktopLikeHost late(seed, misbehaviour);
        Machine machine(late);
        machine.set_screen_mode(13);
        std::vector<Nanoseconds> edges;
        wait_frames(machine, 200, edges);
        EXPECT_EQ(edges, expected) << "seed " << seed;
    }
}

TEST(MachineCatchUp, ABehindMachineRunsWithoutSleepingUntilItHasCaughtUp) {
    ControlledHost host;
    Machine machine(host);
    machine.set_screen_mode(13);
    std::vector<Nanoseconds> edges;
    wait_frames(machine, 1, edges);
    // A picture that took 100 ms: seven frames of 14.27 ms are behind.
    host.clock += 100 * kMs;
    const int sleeps_before = host.sleeps;
    const Nanoseconds emulated_before = machine.now();
    wait_frames(machine, 7, edges);
    EXPECT_EQ(host.sleeps, sleeps_before) << "slept while behind";
    EXPECT_GT(machine.now(), emulated_before + 99 * kMs);
    // Caught up, it sleeps again, to the emulated edges.
    wait_frames(machine, 2, edges);
    EXPECT_GT(host.sleeps, sleeps_before);
    EXPECT_EQ(edges.size(), 10u);
}

TEST(MachineCatchUp, OnlyAStallPastTheLongestLagMakesEmulatedTimeJump) {
    ControlledHost host;
    Machine machine(host);
    Watcher watcher;
    machine.watch_session(&watcher);
    // Emulated time starts where the host's clock stands.
    const Nanoseconds start = host.clock;
    EXPECT_EQ(machine.now(), start);
    // A read between other work, so that no read is a repeat that sleeps.
    auto read_clock = [&] {
        machine.random_unit();
        return machine.clock_seconds();
    };
    const double at_start = read_clock();

    host.clock += kLongestLag;  // behind by exactly the bound: no jump
    read_clock();
    EXPECT_EQ(machine.now(), start);
    EXPECT_TRUE(watcher.jumps.empty());

    host.clock += 1;
    const double after_stall = read_clock();
    ASSERT_EQ(watcher.jumps.size(), 1u);
    EXPECT_EQ(watcher.jumps[0].at, (Checkpoint{start, 2}));
    EXPECT_EQ(watcher.jumps[0].to, host.clock);
    EXPECT_EQ(machine.now(), host.clock);
    // The clock the program reads has moved on with it.
    EXPECT_NEAR(after_stall - at_start, static_cast<double>(kLongestLag) / 1e9, 0.06);
}

// A key handed over at the look that jumps reaches the buffer at the next
// look, at the moment jumped to, and is told there.
TEST(MachineCatchUp, AKeyThatComesInWithAJumpArrivesAtTheMomentJumpedTo) {
    ControlledHost host;
    Machine machine(host);
    Watcher watcher;
    machine.watch_session(&watcher);
    machine.set_screen_mode(12);
    EXPECT_EQ(machine.read_key(), "");
    const Nanoseconds stalled_at = machine.now();
    host.clock += kLongestLag + 100 * kMs;
    host.handed_in = {"k"};
    EXPECT_EQ(machine.read_key(), "");  // the look that jumps
    EXPECT_EQ(machine.read_key(), "k");
    ASSERT_EQ(watcher.jumps.size(), 1u);
    EXPECT_EQ(watcher.jumps[0].at.at, stalled_at);
    ASSERT_EQ(watcher.keys.size(), 1u);
    EXPECT_EQ(watcher.keys[0].at, (Checkpoint{watcher.jumps[0].to, 0}));
}

TEST(MachineCatchUp, KeysComeInAtTheLookWhereTheHostHandedThemOver) {
    ControlledHost host;
    Machine machine(host);
    Watcher watcher;
    machine.watch_session(&watcher);
    machine.set_screen_mode(12);
    EXPECT_EQ(machine.read_key(), "");  // look 0
    machine.read_display_status();      // look 1
    host.handed_in = {"a", "b"};
    EXPECT_EQ(machine.read_key(), "a");  // look 2
    for (int i = 0; i < 20; ++i) host.handed_in.push_back("c");
    machine.clock_seconds();  // look 3: "b" and fourteen "c" fill the fifteen slots
    ASSERT_EQ(watcher.keys.size(), 22u);
    EXPECT_EQ(watcher.keys[0].at, (Checkpoint{machine.now(), 2}));
    EXPECT_EQ(watcher.keys[1].key, "b");
    EXPECT_EQ(watcher.keys[2].at, (Checkpoint{machine.now(), 3}));
    int dropped = 0;
    for (const ArrivedKey& key : watcher.keys) dropped += key.dropped ? 1 : 0;
    EXPECT_EQ(dropped, 6);
    EXPECT_FALSE(watcher.keys[15].dropped);
    EXPECT_TRUE(watcher.keys[16].dropped);
}

// A machine behind its host's clock is handed a key pressed at a moment it
// has not reached: the key waits for that moment, and a poll that sleeps for
// a key wakes at it (a host that has handed a key over does not wake for it
// again). So does the twin that polls every read.
TEST(MachineCatchUp, AKeyPressedAheadOfEmulatedTimeComesInAtItsMoment) {
    for (const Nanoseconds poll_step : {Nanoseconds{0}, Nanoseconds{4000}}) {
        SCOPED_TRACE(poll_step == 0 ? "sleeping" : "polling every read");
        ControlledHost host;
        Machine machine(host, {.poll_step = poll_step});
        Watcher watcher;
        machine.watch_session(&watcher);
        machine.set_screen_mode(12);
        EXPECT_EQ(machine.read_key(), "");
        // A slow picture: the host's clock is 100 ms on, the key pressed 40
        // ms after where emulated time stands.
        const Nanoseconds behind_at = machine.now();
        host.clock += 100 * kMs;
        host.pressed_at = behind_at + 40 * kMs;
        host.handed_in = {"k"};
        KeyString key;
        while ((key = machine.read_key()).empty()) {
        }
        EXPECT_EQ(key, "k");
        ASSERT_EQ(watcher.keys.size(), 1u);
        EXPECT_EQ(watcher.keys[0].at.at, host.pressed_at);
        EXPECT_EQ(machine.now(), host.pressed_at);
    }
}

}  // namespace
}  // namespace driftbox::platform
