#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "machine/session_playback.h"
#include "machine/session_watcher.h"
#include "session/session_digest.h"
#include "session/session_record.h"

namespace driftbox::platform {

// Thrown where the recording of a session cut short or closed ends: the replay
// is over.
struct ReplayEnded {};

// Thrown where the program no longer does what its recording says: a key or a
// jump due at a point the program never reached, or a check that differs.
struct ReplayDiverged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Plays a session back into the machine it is given and checks the replay
// against the recording as it goes: every key's fate in the buffer, every
// landing's check and the end.
class SessionPlayer : public SessionPlayback, public SessionWatcher {
  public:
    SessionPlayer(const SessionRecord& record, Machine& machine);
    ~SessionPlayer() override;
    SessionPlayer(const SessionPlayer&) = delete;
    SessionPlayer& operator=(const SessionPlayer&) = delete;

    // SessionPlayback.
    Nanoseconds start_moment() const override { return record_.start; }
    Nanoseconds clock_at_start() const override { return record_.clock_at_start; }
    Nanoseconds jump_at(const Checkpoint& at) override;
    void deliver_keys(const Checkpoint& at, KeyBuffer& keys) override;
    Nanoseconds wait_deadline(Nanoseconds now, Nanoseconds deadline, bool wants_key) override;
    bool hands_over(const Checkpoint& at) override { return hand_over_ && hand_over_(at); }

    // Asked at every look whether to hand the keyboard over there; unset, the
    // replay runs to its end. Whoever answers true takes over the watching.
    void hand_over_when(std::function<bool(const Checkpoint&)> ask) { hand_over_ = std::move(ask); }

    // SessionWatcher.
    void key_arrived(const Checkpoint&, const KeyString&, bool) override {}
    void time_jumped(const Checkpoint&, Nanoseconds) override {}
    void tone_started(const Tone& tone) override { tones_.add(tone); }
    void program_ended(Nanoseconds at) override;

    // A piece has landed in the replay; the score as it stands.
    void landed(std::int64_t score);
    // After the program ended itself: the state at its end against the
    // recording's.
    void check_end(std::int64_t score, std::int64_t best_score);
    bool program_has_ended() const { return ended_; }

    std::size_t landings_checked() const { return landings_checked_; }
    std::size_t landings_seen() const { return checks_seen_.size(); }
    // How many of the recording's keys and jumps have come in.
    std::size_t arrivals_delivered() const { return next_; }
    const ToneDigest& tones() const { return tones_; }
    // The replay's own check at each landing so far (the recording's, while
    // they agree).
    const std::vector<SessionCheck>& checks_seen() const { return checks_seen_; }
    const SessionRecord& record() const { return record_; }

  private:
    // The message put together out of line, as each check is made.
    [[noreturn, gnu::noinline]] void diverged(std::string_view a, std::string_view b = {},
                                              std::string_view c = {}, std::string_view d = {},
                                              std::string_view e = {}) const;
    const SessionArrival* next() const;
    // Every key and jump due before `at` has come in.
    void expect_reached(const Checkpoint& at) const;

    const SessionRecord& record_;
    Machine& machine_;
    std::size_t next_ = 0;
    ToneDigest tones_;
    std::vector<SessionCheck> checks_seen_;
    std::size_t landings_checked_ = 0;
    bool ended_ = false;
    std::function<bool(const Checkpoint&)> hand_over_;
};

}  // namespace driftbox::platform
