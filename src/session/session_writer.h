#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine.h"
#include "machine/session_watcher.h"
#include "session/line_sink.h"
#include "session/session_digest.h"
#include "session/session_record.h"

namespace driftbox::platform {

// Writes a session down as the machine runs it (session_record.h): the header
// at once, then a line for every key and jump as it comes, a check at every
// landing and the end.
class SessionWriter : public SessionWatcher {
  public:
    SessionWriter(LineSink& sink, std::string_view program_version, Machine& machine);
    // `starting`: the settings and best score the program starts with.
    SessionWriter(LineSink& sink, std::string_view program_version, Machine& machine,
                  const SessionStart& starting);
    // Goes on with a session whose lines up to now are in the sink already
    // (a replay taken over), the tones so far counted in `tones`.
    SessionWriter(LineSink& sink, Machine& machine, const ToneDigest& tones);
    ~SessionWriter() override;
    SessionWriter(const SessionWriter&) = delete;
    SessionWriter& operator=(const SessionWriter&) = delete;

    void key_arrived(const Checkpoint& at, const KeyString& key, bool dropped) override;
    void time_jumped(const Checkpoint& at, Nanoseconds to) override;
    void tone_started(const Tone& tone) override { tones_.add(tone); }
    void program_ended(Nanoseconds at) override;

    // A piece has landed; the score as it stands.
    void landed(std::int64_t score);
    // The end: after the program ended itself, with its scores...
    void write_exit(std::int64_t score, std::int64_t best_score);
    // ...or when it was stopped from outside at the machine's present moment.
    void write_closed();
    bool program_has_ended() const { return ended_at_ >= 0; }

    // The check a replay compares with: the machine's state now.
    static SessionCheck check_of(const Machine& machine, const ToneDigest& tones,
                                 std::int64_t score);

  private:
    LineSink& sink_;
    Machine& machine_;
    ToneDigest tones_;
    Nanoseconds ended_at_ = -1;
};

}  // namespace driftbox::platform
