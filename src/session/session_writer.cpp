/*
 * Records a running machine as session lines, each handed to the sink as its event comes. A writer
 * registers with the machine when built and lets go when destroyed; in between, keys and jumps
 * become lines directly, while landings and the exit add a check of the machine's state and the
 * tones so far. program_ended must come before write_exit, which uses the moment it kept.
 */
#include "session/session_writer.h"

#include "session/session_text.h"

namespace driftbox::platform {

SessionWriter::SessionWriter(LineSink& sink, std::string_view program_version, Machine& machine)
    : sink_(sink), machine_(machine) {
    write_session_header(sink_, program_version, machine.clock_at_start(), machine.start_moment(),
                         machine.options().retrace_visible);
    // Watching begins after the header is out, so no key line can get ahead of it.
    machine_.watch_session(this);
}

SessionWriter::SessionWriter(LineSink& sink, std::string_view program_version, Machine& machine,
                             const SessionStart& starting)
    : sink_(sink), machine_(machine) {
    write_session_header(sink_, program_version, machine.clock_at_start(), machine.start_moment(),
                         machine.options().retrace_visible, starting);
    machine_.watch_session(this);
}

// Writes no header, so the sink's lines need one from elsewhere. The tone count and digest go on
// from `tones`.
SessionWriter::SessionWriter(LineSink& sink, Machine& machine, const ToneDigest& tones)
    : sink_(sink), machine_(machine), tones_(tones) {
    machine_.watch_session(this);
}

// The machine must still exist here; without this call it would keep a pointer to a destroyed
// writer.
SessionWriter::~SessionWriter() {
    machine_.watch_session(nullptr);
}

void SessionWriter::key_arrived(const Checkpoint& at, const KeyString& key, bool dropped) {
    sink_.write_line(key_line(at, key, dropped));
}

void SessionWriter::time_jumped(const Checkpoint& at, Nanoseconds to) {
    sink_.write_line(jump_line(at, to));
}

// Writes nothing yet, for the exit line also needs the scores that write_exit is given.
void SessionWriter::program_ended(Nanoseconds at) {
    ended_at_ = at;
}

SessionCheck SessionWriter::check_of(const Machine& machine, const ToneDigest& tones,
                                     std::int64_t score) {
    SessionCheck check;
    check.at = machine.now();
    check.score = score;
    check.random_state = machine.random().state();
    check.tones = tones.count();
    check.tone_digest = tones.value();
    check.screen_digest = screen_digest(machine.display());
    return check;
}

void SessionWriter::landed(std::int64_t score) {
    const SessionCheck check = check_of(machine_, tones_, score);
    sink_.write_line(land_line(check));
}

void SessionWriter::write_exit(std::int64_t score, std::int64_t best_score) {
    SessionCheck check = check_of(machine_, tones_, score);
    // Replaces the machine's current moment with the one at which the program ended.
    check.at = ended_at_;
    sink_.write_line(exit_line(check, best_score));
}

// Uses the machine's current moment, so no program_ended is needed first.
void SessionWriter::write_closed() {
    sink_.write_line(closed_line(machine_.now()));
}

}  // namespace driftbox::platform
