/*
 * Runs a program on a virtual clock that moves only when events are delivered, a wait is made or
 * time is passed by hand. Deliveries and waits also type the scripted keys that have come due,
 * stamped with virtual time. A wait that nothing can end throws ScriptExhausted.
 */
#include "hosts/headless/headless_host.h"

#include <algorithm>

namespace driftbox::platform {

HeadlessHost::HeadlessHost(double seconds_since_midnight)
    : start_seconds_(seconds_since_midnight) {}

void HeadlessHost::press(const KeyString& key, Nanoseconds delay) {
    // A negative delay becomes 0, so no key is due before the one ahead of it.
    script_.push_back({key, false, std::max<Nanoseconds>(delay, 0)});
}

void HeadlessHost::press_when_idle(const KeyString& key) {
    script_.push_back({key, true, 0});
}

void HeadlessHost::type_when_idle(std::string_view text) {
    for (char c : text) press_when_idle(ordinary_key(c));
}

void HeadlessHost::advance_to(Nanoseconds t) {
    if (t > time_limit_) throw ScriptExhausted("the run passed its virtual time limit");
    now_ = std::max(now_, t);
}

void HeadlessHost::type_due_keys(Nanoseconds now, KeyInbox& keys) {
    // Strictly from the front, so an idle key holds back those behind it. With last_typed_ 0,
    // delays 5 and 10 and now 12, the first key is stamped 5 and the second, due at 15, stays.
    while (!script_.empty() && !script_.front().when_idle &&
           last_typed_ + script_.front().delay <= now) {
        last_typed_ += script_.front().delay;
        keys.push(script_.front().key, last_typed_);
        script_.pop_front();
    }
}

void HeadlessHost::deliver_events(Nanoseconds now, bool, const VgaDisplay&, KeyInbox& keys) {
    advance_to(now);
    type_due_keys(now, keys);
}

void HeadlessHost::wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay&,
                              KeyInbox& keys) {
    if (wake_on_key && !script_.empty()) {
        const ScriptedKey& next = script_.front();
        if (next.when_idle) {
            // The delay of the key behind this one counts from here.
            last_typed_ = now_;
            keys.push(next.key, now_);
            script_.pop_front();
            return;
        }
        const Nanoseconds typed_at = last_typed_ + next.delay;
        if (typed_at <= deadline) {
            advance_to(typed_at);
            type_due_keys(now_, keys);
            return;
        }
    }
    if (deadline == kNever) {
        throw ScriptExhausted("the program waits for a key and the script has run out");
    }
    advance_to(deadline);
    type_due_keys(now_, keys);
}

}  // namespace driftbox::platform
