// Keys that come in with a jump of emulated time (a stall of the host) reach
// the buffer at the look after the jump, at the moment jumped to, and are
// written down there; files that put them at the jump's own checkpoint, as
// older writers did, replay as exactly as before.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "machine/keyboard/key_string.h"
#include "session/session_reader.h"
#include "support/desktop_like_host.h"
#include "support/fixture_sessions.h"
#include "support/session_runs.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;
using platform::SessionArrival;

constexpr Nanoseconds kMs = 1'000'000;

// How many keys a file puts at a jump's own checkpoint, and how many at the
// first checkpoint after it, within a pixel step of the moment jumped to:
// the keys that came in with the jump.
struct KeysAtJumps {
    int at_the_jump = 0;
    int after_it = 0;
};

KeysAtJumps keys_at_jumps(const platform::SessionRecord& record) {
    constexpr Nanoseconds kPixelStep = 28'536'000;
    KeysAtJumps found;
    const SessionArrival* jump = nullptr;
    const SessionArrival* first_after = nullptr;
    for (const SessionArrival& arrival : record.arrivals) {
        if (arrival.kind == SessionArrival::Kind::kJump) {
            jump = &arrival;
            first_after = nullptr;
            continue;
        }
        if (jump == nullptr) continue;
        if (arrival.at == jump->at) {
            ++found.at_the_jump;
            continue;
        }
        if (first_after == nullptr) first_after = &arrival;
        if (arrival.at == first_after->at && arrival.at.at - jump->to < kPixelStep) {
            ++found.after_it;
        }
    }
    return found;
}

TEST(JumpKeys, KeysThatComeInWithAJumpAreWrittenAtTheMomentJumpedTo) {
    // Stalls of up to 0.6 s now and then, and keys typed all the while.
    test_support::DesktopMisbehaviour misbehaviour;
    misbehaviour.stall_one_in = 1500;
    misbehaviour.longest_stall = 600 * kMs;
    test_support::DesktopLikeHost host(1, misbehaviour);
    std::mt19937 random(1);
    Nanoseconds at = 800 * kMs;
    for (const char* key : {" ", " "}) host.type_at(at += 500 * kMs, key);
    const KeyString steering[] = {extended_key(key_codes::kUp), extended_key(key_codes::kDown), " ",
                                  extended_key(key_codes::kRight)};
    for (int i = 0; i < 60; ++i) {
        at += std::uniform_int_distribution<Nanoseconds>(20, 200)(random) * kMs;
        host.type_at(at, steering[random() % 4]);
    }
    for (int round = 0; round < 3; ++round) {
        for (const char* key : {"\x1b", "\x1b", " ", " "}) host.type_at(at += 3000 * kMs, key);
    }
    const test_support::RunRecord recorded = test_support::record_run(host);
    ASSERT_TRUE(recorded.program_ended);
    const platform::ReadSession read = platform::read_session(recorded.session);
    ASSERT_TRUE(read.record) << read.problem;
    const KeysAtJumps found = keys_at_jumps(*read.record);
    EXPECT_EQ(found.at_the_jump, 0);
    EXPECT_GT(found.after_it, 0) << "no key came in with a jump";
    test_support::expect_same_run(recorded, test_support::replay_run(recorded.session));
}

TEST(JumpKeys, AFileWithKeysAtAJumpsOwnCheckpointReplaysExactly) {
    const std::string text = test_support::fixture_session(
        "headless_keys_typed_in_a_stall_at_the_jumps_checkpoint.session");
    const platform::ReadSession read = platform::read_session(text);
    ASSERT_TRUE(read.record) << read.problem;
    ASSERT_GT(keys_at_jumps(*read.record).at_the_jump, 0);
    const test_support::ReplayRecord replay = test_support::replay_run(text);
    EXPECT_EQ(replay.problem, "");
    EXPECT_TRUE(replay.outcome.program_ended);
    EXPECT_EQ(replay.outcome.landings_checked, read.record->landings.size());
}

}  // namespace
}  // namespace driftbox
