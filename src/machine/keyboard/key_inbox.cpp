/*
 * Queues keys with their moments and releases them from the front once due.
 */
#include "machine/keyboard/key_inbox.h"

namespace driftbox::platform {

void KeyInbox::push(const KeyString& key, Nanoseconds at) {
    if (!key.empty()) keys_.push_back({key, at});
}

KeyString KeyInbox::pop() {
    if (keys_.empty()) return {};
    KeyString key = std::move(keys_.front().key);
    keys_.pop_front();
    return key;
}

void KeyInbox::hand_on(KeyInbox& to, Nanoseconds shift) {
    // `to` must be another inbox: appending to the deque being walked invalidates the loop's
    // iterators.
    for (HandedKey& handed : keys_) to.keys_.push_back({std::move(handed.key), handed.at + shift});
    keys_.clear();
}

void KeyInbox::deliver(Nanoseconds until, KeyBuffer& buffer) {
    // With moments 5, 9, 7 and `until` 7, only the first key moves on.
    while (!keys_.empty() && keys_.front().at <= until) {
        // A full buffer drops the key, as the BIOS does.
        buffer.push(keys_.front().key);
        keys_.pop_front();
    }
}

}  // namespace driftbox::platform
