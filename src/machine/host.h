#pragma once

#include "machine/keyboard/key_inbox.h"
#include "machine/timing.h"
#include "machine/tone.h"

namespace driftbox::platform {

class VgaDisplay;

// What a backend supplies beneath the shared machine model: time, sleep,
// events, picture and sound out. Hosts may throw ProgramExit from
// deliver_events and wait_until (the window was closed).
class Host {
  public:
    virtual ~Host() = default;

    // The host's time, counted from an origin of its choice; never goes back.
    virtual Nanoseconds now() = 0;
    // Seconds since local midnight at the origin of now().
    virtual double seconds_since_midnight_at_origin() = 0;
    // Called at every read of a key, the clock or the retrace: hand over the
    // keys that have come in up to emulated time `now`, each with the moment
    // on this host's clock at which it came in (key_inbox.h), and show the
    // display if the host wants to. `reads_keys`: the program reads the key
    // buffer at this look, so a host whose clock may trail emulated time, or
    // that only now and then learns of its keys, makes sure here that it has
    // handed over every key typed until shortly before `now`.
    virtual void deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                                KeyInbox& keys) = 0;
    // Sleep until `deadline` (host time), or, when `wake_on_key`, until a key
    // has been handed over into `keys`. A deadline of kNever comes only with
    // wake_on_key.
    virtual void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                            KeyInbox& keys) = 0;
    virtual void play(const Tone& tone) = 0;
};

}  // namespace driftbox::platform
