// A replay a viewer steers: it seeks on and back and steps to the landings
// asked for, showing each paused, and still ends as recorded; taken over, the
// game goes on under the player's keys from exactly the replayed state, and
// the session recorded so replays on its own, its first part the original's.

#include "main/replay/steered_replay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless_host.h"
#include "machine/keyboard/key_string.h"
#include "session/line_sink.h"
#include "session/session_digest.h"
#include "session/session_reader.h"
#include "support/session_runs.h"

namespace driftbox {
namespace {

using platform::Nanoseconds;

constexpr Nanoseconds kMs = 1'000'000;
const KeyString kSpace = ordinary_key(key_codes::kSpace);
const KeyString kEscape = ordinary_key(key_codes::kEscape);
const KeyString kUp = extended_key(key_codes::kUp);
const KeyString kDown = extended_key(key_codes::kDown);
const KeyString kDrop = extended_key(key_codes::kRight);
const KeyString kNext = extended_key(key_codes::kPageDown);
const KeyString kBack = extended_key(key_codes::kPageUp);
const KeyString kStep = ordinary_key(key_codes::kTab);

// The viewer's window: scripted keys on virtual time, and the picture it was
// asked to show each time the replay held still in it.
class ViewerWindow : public platform::HeadlessHost {
  public:
    void wait_until(Nanoseconds deadline, bool wake_on_key, const platform::VgaDisplay& display,
                    platform::KeyInbox& keys) override {
        if (deadline == platform::kNever) {
            const std::uint64_t digest = platform::screen_digest(display);
            if (held_pictures.empty() || held_pictures.back() != digest) {
                held_pictures.push_back(digest);
            }
        }
        HeadlessHost::wait_until(deadline, wake_on_key, display, keys);
    }
    void play(const platform::Tone& tone) override {
        ++tones_heard;
        HeadlessHost::play(tone);
    }

    std::vector<std::uint64_t> held_pictures;
    int tones_heard = 0;
};

// A steered game of some twenty landings, ended through the advert.
std::string recorded_session() {
    platform::HeadlessHost host;
    host.press_when_idle(kSpace);
    host.press_when_idle(kSpace);
    for (int i = 0; i < 20; ++i) {
        for (const KeyString& key : {kUp, kSpace, kDown, kDown, kDrop}) host.press(key, 150 * kMs);
    }
    for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) host.press(key, 3000 * kMs);
    const test_support::RunRecord run = test_support::record_run(host);
    EXPECT_TRUE(run.program_ended);
    EXPECT_GE(run.landings.size(), 12u);
    return run.session;
}

platform::SessionRecord read_record(const std::string& text) {
    const platform::ReadSession read = platform::read_session(text);
    EXPECT_TRUE(read.record) << read.problem;
    return read.record ? *read.record : platform::SessionRecord{};
}

const std::string& session_text() {
    static const std::string text = recorded_session();
    return text;
}

struct Steered {
    SteeredOutcome outcome;
    std::vector<std::string> statuses;
};

Steered steer(ViewerWindow& window, const platform::SessionRecord& record,
              SteeredReplayOptions options) {
    Steered steered;
    options.show_status = [&](const std::string& text) { steered.statuses.push_back(text); };
    steered.outcome = run_steered_replay(window, record, options);
    return steered;
}

// The picture held at landing `n` of a replay started paused there.
std::uint64_t picture_at(const platform::SessionRecord& record, std::size_t n) {
    ViewerWindow window;
    window.press(kEscape, 1000 * kMs);
    steer(window, record, {.from = n});
    EXPECT_EQ(window.held_pictures.size(), 1u);
    return window.held_pictures.empty() ? 0 : window.held_pictures.front();
}

bool has_status(const Steered& steered, const std::string& start) {
    for (const std::string& status : steered.statuses) {
        if (status.rfind(start, 0) == 0) return true;
    }
    return false;
}

TEST(SteeredReplay, SeekingOnAndBackAndSteppingHoldAtTheLandingsAskedForAndEndAsRecorded) {
    const platform::SessionRecord record = read_record(session_text());
    const std::string of = " of " + std::to_string(record.landings.size());
    ViewerWindow window;
    // From 3: on to 4 and 5, back to 4 and 3, a step to 4, and then on to the end.
    for (const KeyString& key : {kNext, kNext, kBack, kBack, kStep}) window.press(key, 500 * kMs);
    window.press(kSpace, 3000 * kMs);
    const Steered steered = steer(window, record, {.from = 3});

    EXPECT_EQ(steered.outcome.end, SteeredEnd::kAsRecorded) << steered.outcome.problem;
    EXPECT_EQ(steered.outcome.landings_checked, record.landings.size());
    const std::uint64_t at_3 = picture_at(record, 3);
    const std::uint64_t at_4 = picture_at(record, 4);
    const std::uint64_t at_5 = picture_at(record, 5);
    EXPECT_NE(at_3, at_4);
    EXPECT_NE(at_4, at_5);
    const std::vector<std::uint64_t> held = {at_3, at_4, at_5, at_4, at_3, at_4};
    EXPECT_EQ(window.held_pictures, held);
    for (const char* landing : {"3", "4", "5"}) {
        EXPECT_TRUE(has_status(steered, "DRIFTBOX replay: landing " + std::string(landing) + of))
            << landing;
    }
    EXPECT_TRUE(has_status(steered, "DRIFTBOX replay: seeking landing 5" + of));
    EXPECT_NE(steered.statuses.back().find("landing " + std::to_string(record.landings.size())),
              std::string::npos)
        << steered.statuses.back();
}

TEST(SteeredReplay, ASeekRunsOnItsOwnClockSilentlyAndLeavesTheWindowsPictureStanding) {
    const platform::SessionRecord record = read_record(session_text());
    const std::size_t last = record.landings.size();
    ViewerWindow window;
    window.press(kEscape, 1000 * kMs);
    const Steered steered = steer(window, record, {.from = last});
    EXPECT_EQ(steered.outcome.end, SteeredEnd::kLeft);
    // The recording took its time to reach its last landing; the seek took none
    // of the window's, heard nothing, and held still once, at the end.
    EXPECT_GT(record.landings.back().at - record.start, 10'000 * kMs);
    EXPECT_EQ(window.now(), 1000 * kMs);
    EXPECT_EQ(window.tones_heard, 0);
    EXPECT_EQ(window.held_pictures.size(), 1u);
}

TEST(SteeredReplay, EscapeDuringASeekLeavesAndNextPastTheLastLandingIsRefused) {
    const platform::SessionRecord record = read_record(session_text());
    ViewerWindow window;
    // Past the last landing Page Down does nothing: the replay stays held.
    window.press(kNext, 500 * kMs);
    window.press(kEscape, 500 * kMs);
    const Steered steered = steer(window, record, {.from = record.landings.size()});
    EXPECT_EQ(steered.outcome.end, SteeredEnd::kLeft);
    EXPECT_EQ(window.held_pictures.size(), 1u);
    EXPECT_FALSE(has_status(
        steered, "DRIFTBOX replay: seeking landing " + std::to_string(record.landings.size() + 1)));
}

// The lines of `text` that start with one of `kinds`, in order.
std::vector<std::string> lines_of(const std::string& text,
                                  std::initializer_list<const char*> kinds) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        for (const char* kind : kinds) {
            if (line.rfind(kind, 0) == 0) lines.push_back(line);
        }
        at = end + 1;
    }
    return lines;
}

struct TakeOver {
    const char* how;
    double speed;
    std::optional<std::size_t> at_landing;  // --take-over N, or t typed...
    Nanoseconds t_after = 0;                // ...this long into the replay
};

TEST(SteeredReplay, ATakenOverSessionReplaysOnItsOwnAndItsFirstPartIsTheOriginals) {
    const std::string& original = session_text();
    const platform::SessionRecord record = read_record(original);
    const TakeOver cases[] = {
        {"--take-over 5, held until the first key", 1.0, 5},
        {"t typed while playing", 1.0, std::nullopt, 9'000 * kMs},
        {"t typed four times as fast", 4.0, std::nullopt, 3'000 * kMs},
    };
    const std::vector<KeyString> player = {kDown, kDrop, kUp, kUp, kDrop, kSpace, kDrop};
    for (const TakeOver& c : cases) {
        SCOPED_TRACE(c.how);
        ViewerWindow window;
        if (!c.at_landing) window.press("t", c.t_after);
        // The player's keys, a long minute after the hand-over for the held
        // case, then out through the advert, past any rogue piece that eats
        // keys it cannot be steered by.
        window.press(player.front(), c.at_landing ? 60'000 * kMs : 300 * kMs);
        for (std::size_t i = 1; i < player.size(); ++i) window.press(player[i], 700 * kMs);
        for (int round = 0; round < 3; ++round) {
            for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) {
                window.press(key, 3000 * kMs);
            }
        }
        platform::StringLineSink sink;
        const Steered steered = steer(window, record,
                                      {.speed = c.speed,
                                       .take_over = c.at_landing,
                                       .record_to = &sink,
                                       .program_version = "test"});
        ASSERT_EQ(steered.outcome.end, SteeredEnd::kPlayedOn) << steered.outcome.problem;
        EXPECT_TRUE(steered.outcome.program_ended);
        const std::size_t before = steered.outcome.taken_over_after;
        if (c.at_landing) {
            EXPECT_EQ(before, *c.at_landing);
        }
        EXPECT_GT(before, 0u);
        EXPECT_LT(before, record.landings.size());
        EXPECT_TRUE(
            has_status(steered, "DRIFTBOX: your game from landing " + std::to_string(before)));

        // On its own, the new session replays exactly, to the program's end.
        const std::string& taken = sink.text();
        const test_support::ReplayRecord replay = test_support::replay_run(taken);
        EXPECT_EQ(replay.problem, "");
        EXPECT_TRUE(replay.outcome.program_ended);

        // Up to the hand-over its keys and jumps are the original's, line for
        // line; the keys after it are the player's, and the game's time ran
        // on from the replay's without a jump.
        const std::vector<std::string> old_lines = lines_of(original, {"key ", "jump "});
        const std::vector<std::string> new_lines = lines_of(taken, {"key ", "jump "});
        std::size_t shared = 0;
        while (shared < old_lines.size() && shared < new_lines.size() &&
               old_lines[shared] == new_lines[shared]) {
            ++shared;
        }
        std::size_t before_hand_over = 0;
        for (const platform::SessionArrival& arrival : record.arrivals) {
            if (arrival.at.at < steered.outcome.taken_over_at) ++before_hand_over;
        }
        EXPECT_GE(shared, before_hand_over);
        const platform::SessionRecord taken_record = read_record(taken);
        std::vector<KeyString> played;
        for (std::size_t i = shared; i < taken_record.arrivals.size(); ++i) {
            const platform::SessionArrival& arrival = taken_record.arrivals[i];
            EXPECT_NE(arrival.kind, platform::SessionArrival::Kind::kJump) << new_lines[i];
            EXPECT_GE(arrival.at.at, steered.outcome.taken_over_at) << new_lines[i];
            played.push_back(arrival.key);
        }
        ASSERT_GE(played.size(), player.size());
        EXPECT_EQ(std::vector<KeyString>(
                      played.begin(), played.begin() + static_cast<std::ptrdiff_t>(player.size())),
                  player);
        if (c.at_landing && shared < taken_record.arrivals.size()) {
            // Held: the first key came at the moment the replay stood still at.
            EXPECT_LT(taken_record.arrivals[shared].at.at - steered.outcome.taken_over_at,
                      100 * kMs);
        }
        for (std::size_t i = 0; i < before; ++i) {
            EXPECT_TRUE(taken_record.landings[i] == record.landings[i]) << "landing " << i + 1;
        }
    }
}

TEST(SteeredReplay, ASessionFromKeptSettingsReplaysAndIsTakenOverFromThem) {
    platform::HeadlessHost host;
    const StartingSettings kept{.object_size = 9,
                                .rogue_pieces = 0,
                                .control_keys = {"u", "n", "d", "r", "p"},
                                .high_score = 70};
    host.press_when_idle(kSpace);
    host.press_when_idle(kSpace);
    for (int i = 0; i < 12; ++i) {
        for (const char* key : {"u", "r", "n", "n", "d"}) host.press(key, 150 * kMs);
    }
    for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) host.press(key, 3000 * kMs);
    const test_support::RunRecord run = test_support::record_run(host, {}, kept);
    const platform::SessionRecord record = read_record(run.session);
    ViewerWindow window;
    EXPECT_EQ(steer(window, record, {.speed = 8.0}).outcome.end, SteeredEnd::kAsRecorded);

    ViewerWindow taking;
    for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) taking.press(key, 3000 * kMs);
    platform::StringLineSink sink;
    const Steered taken =
        steer(taking, record, {.take_over = 3, .record_to = &sink, .program_version = "test"});
    ASSERT_EQ(taken.outcome.end, SteeredEnd::kPlayedOn) << taken.outcome.problem;
    EXPECT_EQ(read_record(sink.text()).starting, record.starting);
    EXPECT_EQ(test_support::replay_run(sink.text()).problem, "");
}

TEST(SteeredReplay, TakenOverWithNothingToRecordTheGameStillPlaysOnToItsOwnEnd) {
    const platform::SessionRecord record = read_record(session_text());
    ViewerWindow window;
    window.press("t", 5'000 * kMs);
    // Out at once: the recording's own keys would have gone on for long.
    for (int round = 0; round < 3; ++round) {
        for (const KeyString& key : {kEscape, kEscape, kSpace, kSpace}) {
            window.press(key, 3000 * kMs);
        }
    }
    const Steered steered = steer(window, record, {});
    EXPECT_EQ(steered.outcome.end, SteeredEnd::kPlayedOn) << steered.outcome.problem;
    EXPECT_EQ(steered.outcome.exit_code, 0);
    EXPECT_LT(steered.outcome.ended_at, record.end_at);
}

}  // namespace
}  // namespace driftbox
