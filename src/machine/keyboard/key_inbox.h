#pragma once

#include <deque>

#include "machine/keyboard/key_buffer.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"

namespace driftbox::platform {

// The keys a host hands over to the machine, each with the moment on the
// host's clock at which it came in: the press itself where the host knows it,
// or the moment the host took it from its window system. A key goes on into
// the key buffer only once emulated time has reached that moment, so that a
// machine trailing its host's clock (after a late wake or a slow picture)
// never finds a key there before it was pressed.
class KeyInbox {
  public:
    // A host hands a key over. Moments never lie ahead of the host's clock
    // as it stands at the hand-over.
    void push(const KeyString& key, Nanoseconds at);
    bool empty() const { return keys_.empty(); }
    std::size_t size() const { return keys_.size(); }
    // The oldest key handed over, or the empty string, for a host that acts
    // on the keys itself (the viewer's keys of a replay).
    KeyString pop();
    // Moves every key into `to`, its moment moved by `shift`: from another
    // host's clock, for a host that hands another's keys on.
    void hand_on(KeyInbox& to, Nanoseconds shift);

    // Moves the keys that came in by `until` (host clock) into `buffer`, in
    // the order they were handed over: a key waits behind an earlier one.
    void deliver(Nanoseconds until, KeyBuffer& buffer);
    // When the oldest key waiting came in; kNever when none waits.
    Nanoseconds next() const { return keys_.empty() ? kNever : keys_.front().at; }
    void clear() { keys_.clear(); }

  private:
    struct HandedKey {
        KeyString key;
        Nanoseconds at;
    };
    std::deque<HandedKey> keys_;
};

}  // namespace driftbox::platform
