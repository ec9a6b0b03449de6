// A recorded session played back gives the same run: the same screen, the
// same generator state and the same tones at every landing, and the same end.
// Sessions are recorded on the headless machine and on a host that misbehaves
// like a desktop (late wakes, slow pictures, stalls, keys at wall-clock
// times), and always replayed on virtual time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "session/session_reader.h"
#include "support/desktop_like_host.h"
#include "support/session_runs.h"
#include "support/session_scripts.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;
using test_support::DesktopLikeHost;
using test_support::expect_same_run;
using test_support::leave;
using test_support::record_run;
using test_support::replay_run;
using test_support::RunRecord;
using test_support::type_lines;

constexpr Nanoseconds kMs = 1'000'000;

const KeyString kSpace = ordinary_key(key_codes::kSpace);
const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kReturn = ordinary_key(key_codes::kReturn);
const KeyString kUp = extended_key(key_codes::kUp);
const KeyString kDown = extended_key(key_codes::kDown);
// The drop is the right arrow, so a drop shows up as right in a session file; the test of changed
// recordings looks for that word.
const KeyString kDrop = extended_key(key_codes::kRight);
const KeyString kF1 = extended_key(key_codes::kF1);
const KeyString kF2 = extended_key(key_codes::kF2);

// What a session file holds that is hard to replay.
struct SessionFeatures {
    int jumps = 0;
    int second_looks = 0;  // keys that came in at a later look at one moment
    int dropped = 0;
};

// A helper that returns a value cannot use ASSERT, which returns nothing, so an unreadable session
// is noted as a failure and counted as zeros instead of reaching into an empty record.
SessionFeatures features_of(const std::string& text) {
    const platform::ReadSession read = platform::read_session(text);
    EXPECT_TRUE(read.record.has_value()) << read.problem;
    SessionFeatures features;
    if (!read.record) return features;
    for (const platform::SessionArrival& arrival : read.record->arrivals) {
        if (arrival.kind == platform::SessionArrival::Kind::kJump) ++features.jumps;
        if (arrival.kind == platform::SessionArrival::Kind::kKey && arrival.at.look > 0) {
            ++features.second_looks;
        }
        if (arrival.dropped) ++features.dropped;
    }
    return features;
}

// Keys a player might type, from the notice to the end: a game steered at
// random (moves, rotations, drops, pauses, chosen shapes, now and then a
// flurry of keys that overfills the buffer), then ESC, ESC, SPACE, SPACE
// until the program has surely ended, whatever screen the game left it on.
class WallClockPlayer {
  public:
    WallClockPlayer(DesktopLikeHost& host, std::uint32_t seed) : host_(host), random_(seed) {}

    void play(int keys) {
        type(800 * kMs, kSpace);  // the notice
        if (one_in(3)) type(300 * kMs, kF1);
        if (one_in(4)) {
            // Own control keys: ROTATE, DROP, UP, DOWN, PAUSE.
            type(300 * kMs, kF2);
            for (const char* key : {"r", "d", "u", "n", "p"}) type(200 * kMs, key);
        }
        type(500 * kMs, kSpace);  // play
        // Arrows and letters are mixed because the keys are queued before the program runs, and
        // which of them steer depends on whether F2 set own keys above. The pick below draws an
        // index from 0 to 7, so it has to change with the list's length.
        const std::vector<KeyString> steering = {kUp, kDown, kSpace, kDrop, "r", "d", "u", "n"};
        for (int i = 0; i < keys; ++i) {
            const Nanoseconds after = between(20, 500) * kMs;
            // The cases are tried in turn, each with its own draw: one key in 25 asks for a shape,
            // one in 40 of the rest pauses, and one in 60 of what is left brings a flurry. Over
            // 250 rounds that is about 10, 6 and 4 times.
            if (one_in(25)) {
                type(after, "s");
                type(between(50, 400) * kMs,
                     std::string(1, static_cast<char>('0' + between(0, 5))));
            } else if (one_in(40)) {
                type(after, kReturn);  // pause, then any key goes on
                type(between(100, 2000) * kMs, kUp);
            } else if (one_in(60)) {
                // Only the first of the 20 keys waits; a delay of 0 gives the others the same
                // moment, so they come in together.
                for (int k = 0; k < 20; ++k) type(k == 0 ? after : 0, kUp);
            } else {
                type(after, steering[static_cast<std::size_t>(between(0, 7))]);
            }
        }
        for (int round = 0; round < 3; ++round) {
            for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) type(3000 * kMs, key);
        }
    }

  private:
    // Turns a delay after the last key into an absolute moment on the host's clock. With no
    // options drawn, the first SPACE is typed at 800 ms and the second, 500 ms later, at 1300 ms;
    // a delay of 0 repeats the moment.
    void type(Nanoseconds after, const KeyString& key) {
        at_ += after;
        host_.type_at(at_, key);
    }
    // Both ends are included, so between(0, 7) can give 7, and low must not exceed high.
    int between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool one_in(int n) { return between(1, n) == 1; }

    DesktopLikeHost& host_;
    std::mt19937 random_;
    Nanoseconds at_ = 0;
};

// For each seed the keys are queued, the run is recorded, and the session text is replayed and
// compared. Seed 3 starts at 86398.5 seconds, so midnight comes 1.5 seconds into the run. Asking
// for more than ten landings keeps the comparison from passing on a game that hardly ran.
TEST(SessionReplay, ADesktopLikeSessionReplaysOnVirtualTimeLandingByLanding) {
    SessionFeatures seen;
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // One seed starts just before midnight, so its clock falls back to 0.
        DesktopLikeHost host(seed, {}, seed == 3 ? 86398.5 : 12 * 3600.0 + 0.123456789);
        WallClockPlayer(host, seed).play(250);
        const RunRecord recorded = record_run(host);
        ASSERT_TRUE(recorded.program_ended) << "the keys should reach the end of the program";
        ASSERT_GT(recorded.landings.size(), 10u);
        expect_same_run(recorded, replay_run(recorded.session));
        const SessionFeatures features = features_of(recorded.session);
        seen.jumps += features.jumps;
        seen.second_looks += features.second_looks;
        seen.dropped += features.dropped;
    }
    // The seeds cover what makes a desktop session hard to replay.
    EXPECT_GT(seen.jumps, 0) << "no stall made emulated time jump";
    EXPECT_GT(seen.second_looks, 0) << "no key came in at a second look at one moment";
    EXPECT_GT(seen.dropped, 0) << "no key found the buffer full";
}

// Keys typed into the headless machine, each `delay` after the one before or
// when the program waits for one.
struct ScriptedSession {
    const char* name;
    std::function<void(platform::HeadlessHost&)> type;
    double midnight_seconds = 12 * 3600.0;
    bool retrace_visible = true;
    // The least best score the run must reach, so that a script meant to get far cannot quietly
    // stop short of it. The rogue session asks for 310 because rogue pieces come only past 300.
    Score best_at_least = 0;
};

// The first two SPACEs go in when the program waits for a key; the 150 keys after them come 150 ms
// apart, 22.5 seconds in all. The midnight session starts 4 seconds before midnight and so crosses
// it while these keys are still coming.
void type_steered_game(platform::HeadlessHost& host) {
    host.press_when_idle(kSpace);
    host.press_when_idle(kSpace);
    for (int i = 0; i < 30; ++i) {
        for (const KeyString& key : {kUp, kSpace, kDown, kDown, kDrop}) host.press(key, 150 * kMs);
    }
    leave(host);
}

const std::vector<ScriptedSession>& scripted_sessions() {
    static const std::vector<ScriptedSession> sessions = {
        {"a steered game", type_steered_game},
        {"lines, rogue pieces and a score past 300",
         [](platform::HeadlessHost& host) { type_lines(host, 40); }, 12 * 3600.0, true, 310},
        {"own control keys, a pause and the shape prompt",
         [](platform::HeadlessHost& host) {
             host.press_when_idle(kSpace);
             host.press_when_idle(kF2);
             for (const char* key : {"r", "d", "u", "n", "p"}) host.press_when_idle(key);
             host.press_when_idle(kSpace);
             // The letters are the own keys set above. p pauses and x is the key that goes on; s
             // asks for a shape, and is followed once by 9 and 2 and once by 5.
             for (const char* key : {"u", "r", "p", "x", "n", "s", "9", "2", "d", "r", "s", "5"}) {
                 host.press(key, 400 * kMs);
             }
             for (int i = 0; i < 10; ++i) host.press("d", 1000 * kMs);
             leave(host);
         }},
        {"dropped pieces to game over and its burst",
         [](platform::HeadlessHost& host) {
             host.press_when_idle(kSpace);
             host.press_when_idle(kF1);
             host.press_when_idle(kSpace);
             for (int i = 0; i < 120; ++i) host.press(kDrop, 300 * kMs);
             host.press(kSpace, 1000 * kMs);  // the game-over prompt, then the burst
             leave(host);
         }},
        {"a steered game across midnight", type_steered_game, 86400.0 - 4.0},
        {"a display without a visible retrace", type_steered_game, 12 * 3600.0, false},
    };
    return sessions;
}

TEST(SessionReplay, AHeadlessSessionReplaysLandingByLanding) {
    for (const ScriptedSession& session : scripted_sessions()) {
        SCOPED_TRACE(session.name);
        platform::HeadlessHost host(session.midnight_seconds);
        session.type(host);
        const RunRecord recorded = record_run(host, {.retrace_visible = session.retrace_visible});
        ASSERT_TRUE(recorded.program_ended);
        ASSERT_GT(recorded.landings.size(), 5u);
        EXPECT_GE(recorded.best, session.best_at_least);
        expect_same_run(recorded, replay_run(recorded.session));
    }
}

// The lines of `text` up to and including line `count`.
std::string first_lines(const std::string& text, std::size_t count) {
    // The position at is where the next line begins: in a\nb\nc\n with a count of 2 it goes to 2
    // and then 4, which gives a\nb\n. A count past the last line gives the whole text. The text
    // must end in a newline, as a failed find plus 1 would wrap round to 0.
    std::size_t at = 0;
    for (std::size_t line = 0; line < count && at < text.size(); ++line) {
        at = text.find('\n', at) + 1;
    }
    return text.substr(0, at);
}

std::size_t line_count(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(SessionReplay, ASessionStartedFromKeptSettingsCarriesThemAndReplaysFromThem) {
    // Rogue pieces come only past a score of 300, so the game runs that far.
    const StartingSettings kept{.object_size = 14,
                                .rogue_pieces = 0,
                                .control_keys = {"u", "n", "d", "r", "p"},
                                .high_score = 5000};
    platform::HeadlessHost host;
    type_lines(host, 40, kept.control_keys);
    const RunRecord recorded = record_run(host, {}, kept);
    ASSERT_TRUE(recorded.program_ended);
    // Without a score past 300, rogue off and rogue on would play alike, and the change tried
    // below would go unnoticed.
    ASSERT_GT(recorded.score, 300);
    EXPECT_EQ(recorded.best, 5000) << "the kept best stands until a game beats it";
    const std::string header = first_lines(recorded.session, 10);
    EXPECT_EQ(header.substr(0, 19), "driftbox-session 2\n");
    EXPECT_NE(header.find("\nsize 14\nrogue off\nkeys u n d r p\nbest 5000\n"), std::string::npos)
        << header;
    expect_same_run(recorded, replay_run(recorded.session));

    // The same keys from another start play another game.
    for (const auto& [line, changed] :
         std::vector<std::pair<std::string, std::string>>{{"size 14", "size 13"},
                                                          {"rogue off", "rogue on"},
                                                          {"keys u n d r p", "keys up n d r p"},
                                                          {"best 5000", "best 0"}}) {
        SCOPED_TRACE(changed);
        std::string text = recorded.session;
        // The search takes in the newline, so the value must match to its end, but only the line's
        // words are replaced. The new values are all valid in a header, so the file still reads
        // and the difference has to show in the replay.
        text.replace(text.find(line + "\n"), line.size(), changed);
        EXPECT_NE(replay_run(text).problem.find("the replay differs"), std::string::npos);
    }
}

TEST(SessionReplay, ARecordingCutShortReplaysUpToWhereItEnds) {
    DesktopLikeHost host(7);
    WallClockPlayer(host, 7).play(200);
    const RunRecord recorded = record_run(host);
    ASSERT_TRUE(recorded.program_ended);
    const std::size_t lines = line_count(recorded.session);
    // Without its end line the keys are all there: the program ends itself.
    for (std::size_t kept : {std::size_t{6}, lines / 4, lines / 2, lines - 1}) {
        SCOPED_TRACE("the first " + std::to_string(kept) + " lines of " + std::to_string(lines));
        const std::string cut = first_lines(recorded.session, kept);
        const test_support::ReplayRecord replay = replay_run(cut);
        EXPECT_EQ(replay.problem, "");
        // The shorter cuts stop in the middle of play, so the program must still be running when
        // the replay ends there.
        EXPECT_EQ(replay.outcome.program_ended, kept == lines - 1);
        const platform::ReadSession read = platform::read_session(cut);
        ASSERT_TRUE(read.record);
        const std::size_t checks = read.record->landings.size();
        EXPECT_EQ(replay.outcome.landings_checked, checks);
        // The replay may land a piece after the last check in the file, so there can be more
        // landings than checks but not fewer; stopping here if there are fewer keeps the loop
        // within the list.
        ASSERT_GE(replay.run.landings.size(), checks);
        for (std::size_t i = 0; i < checks; ++i) {
            EXPECT_TRUE(replay.run.landings[i] == recorded.landings[i]) << "landing " << i + 1;
        }
        // It stops at the program's first look past the recording's last
        // moment (a look for keys, the clock or the retrace).
        EXPECT_GE(replay.run.ended_at, read.record->end_at);
        EXPECT_LT(replay.run.ended_at, read.record->end_at + 1000 * kMs);
    }
}

// Closes the window at a wall-clock moment, as the player might.
class ClosingHost : public DesktopLikeHost {
  public:
    ClosingHost(std::uint32_t seed, Nanoseconds close_at)
        : DesktopLikeHost(seed), close_at_(close_at) {}
    void deliver_events(Nanoseconds now, bool reads_keys, const platform::VgaDisplay& display,
                        platform::KeyInbox& keys) override {
        // The host's own clock decides, not the now passed in. The window closes at the first call
        // at or after close_at_, before that call brings in any keys, by an exception that passes
        // through the running program.
        if (DesktopLikeHost::now() >= close_at_) throw platform::ProgramExit{0};
        DesktopLikeHost::deliver_events(now, reads_keys, display, keys);
    }

  private:
    Nanoseconds close_at_;
};

// 200 keys at 20 to 500 ms apart take about 52 seconds on average, so closing at 30 seconds should
// fall within the game. The replay must stop there too without calling it a difference.
TEST(SessionReplay, ASessionClosedFromOutsideEndsWhereItWasClosed) {
    ClosingHost host(11, 30'000 * kMs);
    WallClockPlayer(host, 11).play(200);
    const RunRecord recorded = record_run(host);
    EXPECT_FALSE(recorded.program_ended);
    const platform::ReadSession read = platform::read_session(recorded.session);
    ASSERT_TRUE(read.record) << read.problem;
    EXPECT_EQ(read.record->end, platform::SessionEnd::kClosed);
    EXPECT_EQ(read.record->end_at, recorded.ended_at);

    const test_support::ReplayRecord replay = replay_run(recorded.session);
    EXPECT_EQ(replay.problem, "");
    EXPECT_FALSE(replay.outcome.program_ended);
    ASSERT_GE(replay.run.landings.size(), recorded.landings.size());
    for (std::size_t i = 0; i < recorded.landings.size(); ++i) {
        EXPECT_TRUE(replay.run.landings[i] == recorded.landings[i]) << "landing " << i + 1;
    }
    EXPECT_EQ(replay.outcome.landings_checked, recorded.landings.size());
}

// One change to a recorded file, and what the replay says of it.
struct Tampering {
    const char* what;
    std::function<std::string(const std::string&)> change;
    const char* said;
};

// When from is absent a failure is noted and the text comes back unchanged, as substr would throw
// on a position of npos. The test of changed recordings then stops at its check that the text did
// change.
std::string replace_first(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return text;
    return text.substr(0, at) + to + text.substr(at + from.size());
}

// The line starting with `start`, the `n`-th such from 1.
std::string line_starting(const std::string& text, const std::string& start, int n = 1) {
    // Searching for the newline before start matches only at a line's beginning, so the file's
    // first line cannot be found. In \nkey 5 a\nkey 9 b\n the second key line gives key 9 b,
    // without its newline.
    std::size_t at = 0;
    for (;;) {
        at = text.find("\n" + start, at);
        if (at == std::string::npos) return "";
        if (--n == 0) break;
        // Steps off the newline just found; the search would otherwise find the same line again.
        ++at;
    }
    const std::size_t end = text.find('\n', at + 1);
    return text.substr(at + 1, end - at - 1);
}

TEST(SessionReplay, AChangedRecordingIsCaughtWhereTheReplayDiffers) {
    platform::HeadlessHost host;
    type_lines(host, 6);
    const RunRecord recorded = record_run(host);
    ASSERT_TRUE(recorded.program_ended);
    const std::string& text = recorded.session;
    // Each change is meant to leave a file that still reads, so it is the replay that must object,
    // and said is a piece of its message.
    const std::vector<Tampering> cases = {
        {"a landing's screen",
         [](const std::string& t) {
             const std::string land = line_starting(t, "land ", 3);
             // The word screen= is 7 characters long, so at is the digest's first digit. A 0
             // becomes 1 and anything else 0, which is a change every time and stays hex.
             const std::size_t at = land.find("screen=") + 7;
             std::string changed = land;
             changed[at] = changed[at] == '0' ? '1' : '0';
             return replace_first(t, land, changed);
         },
         "landing 3 (recorded at"},
        {"a drop that never came",
         [](const std::string& t) {
             // The fifteenth key must be a drop; the check tells if the script has come to put
             // another key there. Taking its newline along removes the line whole.
             const std::string key = line_starting(t, "key ", 15);
             EXPECT_NE(key.find(" right"), std::string::npos) << key;
             return replace_first(t, key + "\n", "");
         },
         "differs"},
        {"a key one look late",
         [](const std::string& t) {
             const std::string key = line_starting(t, "key ", 12);
             // The moment is what lies between key and the next space, so key 5000 up becomes key
             // 5000+7 up. The line must not have a look of its own already. The replay then waits
             // for a look at that moment which the program does not make.
             const std::string moment = key.substr(4, key.find(' ', 4) - 4);
             return replace_first(t, key, "key " + moment + "+7" + key.substr(4 + moment.size()));
         },
         "did not look for keys"},
        {"the best score at the end",
         [](const std::string& t) {
             const std::string end = line_starting(t, "end ");
             // The score ends at the next space, so best=40 random=... becomes best=999 random=...
             // and the rest of the line stays.
             const std::size_t at = end.find("best=");
             return replace_first(t, end,
                                  end.substr(0, at) + "best=999" + end.substr(end.find(' ', at)));
         },
         "the best score"},
        {"an end moment other than the program's",
         [](const std::string& t) {
             const std::string end = line_starting(t, "end ");
             const std::string moment = end.substr(4, end.find(' ', 4) - 4);
             // One nanosecond is the smallest change there is; later, not earlier, keeps the end
             // after the lines above it.
             const std::string later = std::to_string(std::stoll(moment) + 1);
             return replace_first(t, end, "end " + later + end.substr(4 + moment.size()));
         },
         "its recording ends at"},
    };
    for (const Tampering& tampering : cases) {
        SCOPED_TRACE(tampering.what);
        const std::string changed = tampering.change(text);
        ASSERT_NE(changed, text);
        const test_support::ReplayRecord replay = replay_run(changed);
        EXPECT_NE(replay.problem.find(tampering.said), std::string::npos) << replay.problem;
    }
}

TEST(SessionReplay, KeysTheFullBufferDroppedAreRecordedAndDroppedAgain) {
    platform::HeadlessHost host;
    host.press_when_idle(kSpace);
    host.press_when_idle(kSpace);
    // 30 keys, the first after 2 seconds and the rest with no delay. At least 15 must be dropped,
    // so the buffer may take no more than 15 of them.
    for (int i = 0; i < 30; ++i) host.press(kUp, i == 0 ? 2000 * kMs : 0);  // all at once
    for (int i = 0; i < 6; ++i) host.press(kDrop, 1500 * kMs);
    leave(host);
    const RunRecord recorded = record_run(host);
    ASSERT_TRUE(recorded.program_ended);
    EXPECT_GE(features_of(recorded.session).dropped, 15);
    expect_same_run(recorded, replay_run(recorded.session));

    // A file that says a dropped key found room is caught where it is pushed.
    const std::string dropped = line_starting(recorded.session, "key ", 20);
    // The first two key lines are the SPACEs, so the 20th is the 18th UP, past the 15 the buffer
    // can have taken.
    ASSERT_NE(dropped.find(" dropped"), std::string::npos) << dropped;
    // The word dropped with the space before it is 8 characters; cutting them off leaves a valid
    // key line that claims the key went in.
    const std::string changed =
        replace_first(recorded.session, dropped, dropped.substr(0, dropped.size() - 8));
    EXPECT_NE(replay_run(changed).problem.find("found the key buffer full"), std::string::npos);
}

}  // namespace
}  // namespace driftbox
