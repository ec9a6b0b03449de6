#pragma once

#include "machine/checkpoint.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"
#include "machine/tone.h"

namespace driftbox::platform {

// Sees what reaches the program from outside the machine's model, each at the
// checkpoint where the program can first notice it: every key put into the key
// buffer (also one the full buffer dropped) and every jump of emulated time
// after a stall of the host. With the tones played and the program's own end,
// that is enough to write a session down and to check a replay of it.
class SessionWatcher {
  public:
    virtual ~SessionWatcher() = default;
    virtual void key_arrived(const Checkpoint& at, const KeyString& key, bool dropped) = 0;
    virtual void time_jumped(const Checkpoint& at, Nanoseconds to) = 0;
    virtual void tone_started(const Tone& tone) = 0;
    // The program ended itself (end_program) at this moment.
    virtual void program_ended(Nanoseconds at) = 0;
};

}  // namespace driftbox::platform
