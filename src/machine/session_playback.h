#pragma once

#include "machine/checkpoint.h"
#include "machine/keyboard/key_buffer.h"
#include "machine/timing.h"

namespace driftbox::platform {

// Brings a recorded session's keys and time jumps into the machine in place of
// the host's, at the checkpoints where they came in when it was recorded. The
// machine then runs on the host's time for pace only: the host's keys do not
// reach the program and the machine makes no jumps of its own.
//
// Implementations may throw to end the replay: where the recording ends, or
// where the program no longer does what was recorded.
class SessionPlayback {
  public:
    virtual ~SessionPlayback() = default;
    // The moment emulated time started at, and the time since midnight then,
    // as recorded.
    virtual Nanoseconds start_moment() const = 0;
    virtual Nanoseconds clock_at_start() const = 0;
    // At each checkpoint, before the host's events: the moment emulated time
    // jumps to here, or -1 for none.
    virtual Nanoseconds jump_at(const Checkpoint& at) = 0;
    // At each checkpoint, after the host's events: push the keys recorded here.
    virtual void deliver_keys(const Checkpoint& at, KeyBuffer& keys) = 0;
    // The program polls and would sleep from `now` until `deadline` (kNever:
    // no time limit), or until a key when `wants_key`. Returns the emulated
    // moment the sleep ends at instead: the next recorded key's, or where the
    // recording ends.
    virtual Nanoseconds wait_deadline(Nanoseconds now, Nanoseconds deadline, bool wants_key) = 0;
    // At each checkpoint, once its keys are in and watched: true hands the
    // keyboard to the host from the next look on (a viewer takes over). The
    // machine then goes on from the state the replay reached, on the host's
    // keys and clock as a live run does, and asks the playback nothing more.
    virtual bool hands_over(const Checkpoint& at) {
        static_cast<void>(at);
        return false;
    }
};

}  // namespace driftbox::platform
