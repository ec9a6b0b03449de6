// A session whose host origin lies just before midnight and whose start lies
// just after it: the file says the start's time since midnight, modulo a day,
// and the replay gives the clock exactly the readings it had when recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "support/fixture_sessions.h"
#include "support/session_runs.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kMs = 1'000'000;

void type_short_game(platform::HeadlessHost& host) {
    const KeyString space = ordinary_key(key_codes::kSpace);
    const KeyString escape = ordinary_key(key_codes::kEscape);
    host.press_when_idle(space);
    host.press_when_idle(space);
    for (int i = 0; i < 10; ++i) {
        for (const KeyString& key :
             {extended_key(key_codes::kUp), space, extended_key(key_codes::kDown),
              extended_key(key_codes::kRight)}) {
            host.press(key, 150 * kMs);
        }
    }
    for (const KeyString& key : {escape, escape, space, space}) host.press(key, 3000 * kMs);
}

struct MidnightCase {
    const char* what;
    double origin;  // seconds since midnight
    Nanoseconds start;
    bool retrace_visible;
};

TEST(MidnightSession, AStartPastMidnightIsWrittenModuloADayAndReplaysExactly) {
    const std::vector<MidnightCase> cases = {
        {"an origin 4 us before midnight, the start 817 us after it", 86400.0 - 4e-6, 817'124,
         true},
        // The retrace probe then reads the clock for three seconds.
        {"the same without a visible retrace", 86400.0 - 4e-6, 817'124, false},
        {"the BIOS's day ending 6 ms into the session", 86399.9, 817'124, false},
    };
    for (const MidnightCase& c : cases) {
        SCOPED_TRACE(c.what);
        platform::HeadlessHost host(c.origin);
        host.pass_time(c.start);
        type_short_game(host);
        const test_support::RunRecord recorded =
            test_support::record_run(host, {.retrace_visible = c.retrace_visible});
        ASSERT_TRUE(recorded.program_ended);
        const platform::ReadSession read = platform::read_session(recorded.session);
        ASSERT_TRUE(read.record) << read.problem;
        EXPECT_EQ(read.record->start, c.start);
        const auto origin = static_cast<Nanoseconds>(c.origin * 1e9 + 0.5);
        EXPECT_EQ(read.record->clock_at_start, (origin + c.start) % platform::kNanosecondsPerDay);
        test_support::expect_same_run(recorded, test_support::replay_run(recorded.session));
    }
}

// Written before the clock was taken modulo a day: it says 86400 s and more.
TEST(MidnightSession, AFileThatSaysAClockPastMidnightReplaysAsTheMomentAfterIt) {
    const std::string text = test_support::fixture_session(
        "headless_origin_4us_before_midnight_clock_past_a_day.session");
    ASSERT_NE(text.find("\nclock 86400.000813124\n"), std::string::npos);
    const platform::ReadSession read = platform::read_session(text);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->clock_at_start, 813'124);
    EXPECT_NE(platform::session_text(*read.record).find("\nclock 0.000813124\n"),
              std::string::npos);

    const test_support::ReplayRecord replay = test_support::replay_run(text);
    EXPECT_EQ(replay.problem, "");
    EXPECT_TRUE(replay.outcome.program_ended);
    EXPECT_EQ(replay.outcome.landings_checked, read.record->landings.size());
    EXPECT_GT(read.record->landings.size(), 10u);
}

}  // namespace
}  // namespace driftbox
