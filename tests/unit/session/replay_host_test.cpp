// The replay's host in a window: its clock runs `speed` times the window's,
// SPACE pauses it (emulated time stands still, and the replay still matches
// its recording), ESC leaves, the keys of a request go to the steering, and
// tones are heard only at speed 1.

#include "session/replay/replay_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_buffer.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "machine/vga_display.h"
#include "main/replay/recorded_session.h"
#include "session/replay/session_player.h"
#include "session/session_reader.h"
#include "state/program.h"
#include "support/session_runs.h"

namespace driftbox::platform {
namespace {

constexpr Nanoseconds kMs = 1'000'000;
const KeyString kSpace = ordinary_key(key_codes::kSpace);
const KeyString kEscape = ordinary_key(key_codes::kEscape);

TEST(ReplayHost, ItsClockRunsSpeedTimesTheWindowsAndItsWaitsAreShorterByAsMuch) {
    HeadlessHost window;
    ReplayHost replay(window, 4.0);
    VgaDisplay display;
    KeyInbox keys;
    replay.wait_until(400 * kMs, false, display, keys);
    EXPECT_EQ(window.now(), 100 * kMs);
    EXPECT_EQ(replay.now(), 400 * kMs);
}

TEST(ReplayHost, SpacePausesTheClockUntilTheNextSpaceAndOtherKeysGoNowhere) {
    HeadlessHost window;
    window.press("x", 50 * kMs);
    window.press(kSpace, 50 * kMs);  // at 100 ms: pause
    window.press("y", 500 * kMs);
    window.press(kSpace, 500 * kMs);  // at 1100 ms: go on
    ReplayHost replay(window, 1.0);
    VgaDisplay display;
    KeyInbox keys;
    replay.wait_until(300 * kMs, false, display, keys);
    EXPECT_TRUE(keys.empty()) << "the window's keys reached the buffer";
    EXPECT_FALSE(replay.paused());
    EXPECT_EQ(replay.now(), 300 * kMs);
    EXPECT_EQ(window.now(), 1300 * kMs) << "the pause did not hold the replay's clock";
}

TEST(ReplayHost, EscapeLeavesAndTonesAreHeardOnlyAtSpeedOne) {
    HeadlessHost window;
    window.press(kEscape, 20 * kMs);
    ReplayHost replay(window, 1.0);
    VgaDisplay display;
    KeyInbox keys;
    EXPECT_THROW(replay.wait_until(100 * kMs, false, display, keys), ProgramExit);
    EXPECT_TRUE(replay.left());

    Tone tone;
    tone.frequency = 440;
    replay.play(tone);
    HeadlessHost fast_window;
    ReplayHost fast(fast_window, 2.0);
    fast.play(tone);
    EXPECT_EQ(window.tones().size(), 1u);
    EXPECT_TRUE(fast_window.tones().empty());
}

// Takes a replay's requests as the steering of a replay does: a take-over
// makes the host hand over.
class RequestLog : public ReplaySteering {
  public:
    explicit RequestLog(ReplayHost& host) : host_(host) { host_.steer_with(this); }
    void requested(ReplayRequest request) override {
        requests.push_back(request);
        if (request == ReplayRequest::kTakeOver) host_.hand_over_soon();
    }
    void pace_changed() override { ++pace_changes; }

    std::vector<ReplayRequest> requests;
    int pace_changes = 0;

  private:
    ReplayHost& host_;
};

TEST(ReplayHost, RequestKeysGoToTheSteeringAndKeysTypedAfterTheTakeOverReachTheMachine) {
    HeadlessHost window;
    for (const KeyString& key : {extended_key(key_codes::kPageDown), KeyString("x"),
                                 ordinary_key(key_codes::kTab), extended_key(key_codes::kPageUp)}) {
        window.press(key, 10 * kMs);
    }
    // The player's keys come in one batch with the t that takes over.
    for (const char* key : {"t", "a", "b"}) window.press(key, key[0] == 't' ? 10 * kMs : 0);
    ReplayHost replay(window, 1.0);
    RequestLog steering(replay);
    VgaDisplay display;
    KeyInbox keys;
    replay.wait_until(100 * kMs, false, display, keys);
    EXPECT_EQ(steering.requests, (std::vector<ReplayRequest>{
                                     ReplayRequest::kNextLanding, ReplayRequest::kStep,
                                     ReplayRequest::kPreviousLanding, ReplayRequest::kTakeOver}));
    EXPECT_EQ(replay.pace(), ReplayHost::Pace::kHandingOver);
    EXPECT_LT(window.now(), 100 * kMs) << "a wait before the hand-over did not end at once";
    EXPECT_TRUE(keys.empty());

    replay.go_live(false);
    replay.deliver_events(0, false, display, keys);
    EXPECT_EQ(keys.pop(), "a");
    EXPECT_EQ(keys.pop(), "b");
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(steering.pace_changes, 2);
}

// A session replayed through a ReplayHost, as in the window, against its
// recording's checks at every landing and at the end.
ReplayOutcome replay_through(HeadlessHost& window, double speed, const SessionRecord& record) {
    ReplayHost host(window, speed);
    Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    SessionPlayer player(record, machine);
    return run_replay(program, player);
}

TEST(ReplayHost, AReplayPausedAndSpedUpStillMatchesItsRecording) {
    HeadlessHost recorded_on;
    recorded_on.press_when_idle(kSpace);
    recorded_on.press_when_idle(kSpace);
    for (int i = 0; i < 8; ++i) {
        for (const char* key : {"\0H", "\0M"}) recorded_on.press(std::string(key, 2), 700 * kMs);
    }
    for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace})
        recorded_on.press(key, 1000 * kMs);
    const test_support::RunRecord recorded = test_support::record_run(recorded_on);
    ASSERT_TRUE(recorded.program_ended);
    const ReadSession read = read_session(recorded.session);
    ASSERT_TRUE(read.record) << read.problem;

    for (double speed : {1.0, 3.0, 0.5}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        HeadlessHost window;
        // Pauses during the game, of a second and of a minute.
        window.press(kSpace, 4000 * kMs);
        window.press(kSpace, 1000 * kMs);
        window.press(kSpace, 1000 * kMs);
        window.press(kSpace, 60000 * kMs);
        const ReplayOutcome outcome = replay_through(window, speed, *read.record);
        EXPECT_TRUE(outcome.program_ended);
        EXPECT_EQ(outcome.landings_checked, recorded.landings.size());
        EXPECT_EQ(window.keys_pending(), 0u) << "the replay ended before the pauses";
    }
}

}  // namespace
}  // namespace driftbox::platform
