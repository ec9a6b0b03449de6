/*
 * Feeds a recorded session's keys and jumps back into a machine and throws as soon as the run
 * departs from the recording. One cursor, `next_`, walks the arrivals: jump_at() and
 * deliver_keys() move it on, while wait_deadline() only reads it to decide how long a sleep may
 * last. Landings and the end are compared through digests of the machine's state, with the tones
 * gathered along the way. ReplayDiverged means a mismatch; ReplayEnded is the ordinary stop of a
 * recording without an exit.
 */
#include "session/replay/session_player.h"

#include <algorithm>

#include "session/key_names.h"
#include "session/session_text.h"
#include "session/session_writer.h"

namespace driftbox::platform {

// The record and the machine are held by reference, so both must outlive the player.
SessionPlayer::SessionPlayer(const SessionRecord& record, Machine& machine)
    : record_(record), machine_(machine) {
    machine_.replay_session(*this);
    machine_.watch_session(this);
}

SessionPlayer::~SessionPlayer() {
    machine_.watch_session(nullptr);
}

void SessionPlayer::diverged(std::string_view a, std::string_view b, std::string_view c,
                             std::string_view d, std::string_view e) const {
    std::string text =
        "the replay differs from its recording at " + moment_text(machine_.now()) + ": ";
    // The parts may be views of temporaries made at the call, so they are copied into the text
    // before the throw.
    for (std::string_view part : {a, b, c, d, e}) text += part;
    throw ReplayDiverged(text);
}

const SessionArrival* SessionPlayer::next() const {
    return next_ < record_.arrivals.size() ? &record_.arrivals[next_] : nullptr;
}

void SessionPlayer::expect_reached(const Checkpoint& at) const {
    const SessionArrival* due = next();
    // An arrival due exactly at `at` is still on time; only an earlier one has been missed.
    if (due != nullptr && due->at < at) {
        diverged("the program did not look for keys at ", checkpoint_text(due->at),
                 ", where the recording has its next ",
                 due->kind == SessionArrival::Kind::kJump ? "jump" : "key");
    }
}

Nanoseconds SessionPlayer::jump_at(const Checkpoint& at) {
    expect_reached(at);
    // The end counts only once every arrival is in and the moment is strictly past `end_at`; a
    // look at `end_at` itself still goes ahead.
    if (next() == nullptr && at.at > record_.end_at) {
        if (record_.end == SessionEnd::kExit) {
            diverged("the program goes on past the moment it ended when recorded");
        }
        throw ReplayEnded{};
    }
    const SessionArrival* due = next();
    // -1 means no jump here. A key due at this same look stays under the cursor for
    // deliver_keys().
    if (due == nullptr || due->kind != SessionArrival::Kind::kJump || !(due->at == at)) return -1;
    ++next_;
    return due->to;
}

void SessionPlayer::deliver_keys(const Checkpoint& at, KeyBuffer& keys) {
    while (const SessionArrival* due = next()) {
        if (!(due->at == at) || due->kind != SessionArrival::Kind::kKey) break;
        // The push is tried even for a key recorded as dropped: the buffer has to refuse it again,
        // or its contents already differ.
        const bool dropped = !keys.push(due->key);
        if (dropped != due->dropped) {
            diverged("the key ", key_name(due->key), " at ", checkpoint_text(at),
                     dropped ? " found the key buffer full" : " found room in the key buffer");
        }
        ++next_;
    }
    // One look further on, so that anything still due at this look counts as missed, such as a
    // jump the loop stopped at.
    expect_reached({at.at, at.look + 1});
}

// With now 100, deadline 500 and the next arrival at 300, a sleep that wants a key ends at 300,
// any other at 500. An arrival at 80 gives 100, never a moment before now.
Nanoseconds SessionPlayer::wait_deadline(Nanoseconds now, Nanoseconds deadline, bool wants_key) {
    if (const SessionArrival* due = next()) {
        // A key (or a jump) ended this sleep when it was recorded, or the
        // sleep ran to its deadline first.
        return wants_key ? std::max(now, std::min(deadline, due->at.at)) : deadline;
    }
    // No arrivals are left. After a recorded exit an endless wait could not finish, so it is a
    // divergence. Otherwise the sleep is cut at `end_at` + 1, since jump_at() ends the replay only
    // past `end_at`: with an end at 900, an endless wait wakes at 901.
    if (record_.end == SessionEnd::kExit) {
        if (deadline == kNever) diverged("the program waits for a key the recording does not have");
        return deadline;
    }
    // Past the recording's last moment the replay ends at the next look.
    return std::max(now, std::min(deadline, record_.end_at + 1));
}

void SessionPlayer::program_ended(Nanoseconds at) {
    // Set before the checks, so program_has_ended() holds even when one of them throws.
    ended_ = true;
    if (next() != nullptr) diverged("the program ends itself before the recording's last keys");
    // A recording cut short may end just before the program would have.
    if (record_.end == SessionEnd::kExit && at != record_.end_at) {
        diverged("the program ends itself here; its recording ends at ",
                 moment_text(record_.end_at));
    }
}

namespace {

// What differs between two checks, for a message.
std::string differences(const SessionCheck& seen, const SessionCheck& recorded) {
    // Stays empty when the checks agree, which check_end() relies on.
    std::string what;
    auto add = [&](bool differs, const char* part) {
        if (!differs) return;
        if (!what.empty()) what += ", ";
        what += part;
    };
    add(seen.at != recorded.at, "the moment");
    add(seen.score != recorded.score, "the score");
    add(seen.random_state != recorded.random_state, "the generator state");
    add(seen.tones != recorded.tones || seen.tone_digest != recorded.tone_digest, "the tones");
    add(seen.screen_digest != recorded.screen_digest, "the screen");
    return what;
}

}  // namespace

void SessionPlayer::landed(std::int64_t score) {
    const SessionCheck seen = SessionWriter::check_of(machine_, tones_, score);
    // Kept before it is compared, so its index is the landing's place in the recording: the third
    // landing is checked against `landings[2]`.
    checks_seen_.push_back(seen);
    const std::size_t index = checks_seen_.size() - 1;
    if (index >= record_.landings.size()) {
        // A recording may carry no checks at all; one that has them has one
        // for every landing up to its end.
        const bool past_end = record_.end != SessionEnd::kExit && seen.at > record_.end_at;
        // A replay can run a little past a cut-short end before its next look stops it, so a
        // landing in that gap is let through.
        if (!record_.landings.empty() && !past_end) {
            diverged("landing ", std::to_string(index + 1), " is not in the recording");
        }
        return;
    }
    const SessionCheck& recorded = record_.landings[index];
    if (!(seen == recorded)) {
        diverged("landing ", std::to_string(index + 1), " (recorded at ", moment_text(recorded.at),
                 ") differs in " + differences(seen, recorded));
    }
    // Counts matches only, so it falls behind landings_seen() when the recording has no check for
    // a landing.
    ++landings_checked_;
}

void SessionPlayer::check_end(std::int64_t score, std::int64_t best_score) {
    SessionCheck seen = SessionWriter::check_of(machine_, tones_, score);
    seen.at = machine_.now();
    // Only too few landings need a look here; landed() has already dealt with extra ones.
    if (landings_seen() < record_.landings.size()) {
        diverged("the program ends after ", std::to_string(landings_seen()),
                 " landings; the recording has ", std::to_string(record_.landings.size()));
    }
    std::string what = differences(seen, record_.final_check);
    // The best score is not part of a SessionCheck, so it is compared apart and joins the same
    // message.
    if (best_score != record_.best_score)
        what += what.empty() ? "the best score" : ", the best score";
    if (!what.empty()) diverged("the end differs in ", what);
}

}  // namespace driftbox::platform
